/*
 * Times the user database at scale: saving and loading one filled with 10,000 users in 100 groups,
 * adding 10,000 users to a fresh default database, and checking one password entry at the default
 * strength. Fill builds the shared data with one-iteration entries, and each benchmark works on a
 * file in its own temporary folder.
 */
#include "collab/Credentials.h"
#include "collab/Database.h"
#include "collab/PasswordEntry.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int Users = 10000;
constexpr int Groups = 100;

// The default database plus 100 groups and 10,000 users, each a member of one group (linked
// both ways, as the users manager links them), with password entries of one iteration.
void Fill(TNDDatabase& db)
{
  db.PasswordIterations = 1;
  db.CreateDefault(QStringLiteral("nodrel-admin"));
  std::vector<TNDDatabaseNode*> groups;
  for (int g = 0; g < Groups; ++g)
    groups.push_back(db.AddGroup(QStringLiteral("group %1").arg(g), QStringLiteral("admin"), 0));
  for (int u = 0; u < Users; ++u) {
    // The modulo spreads users evenly: user 250 goes to group 50, so each group ends with 100
    // members.
    TNDDatabaseNode* group = groups[u % Groups];
    TNDDatabaseNode* user =
        db.AddUser(QStringLiteral("First%1").arg(u), QStringLiteral("Last%1").arg(u), QStringLiteral("user%1").arg(u),
                   QStringLiteral("pass%1").arg(u), 0, 0, static_cast<std::int32_t>(group->Id));
    group->Links.Add(user->Id);
  }
}

void BM_Save(benchmark::State& state)
{
  QTemporaryDir temp;
  TNDDatabase db;
  db.SetFileName(temp.filePath(QStringLiteral("nodreldb.nddb")));
  Fill(db);
  for (auto _ : state)
    db.Save();
  // The size of the file as the last timed save left it.
  state.counters["bytes"] = static_cast<double>(QFileInfo(db.FileName()).size());
}
BENCHMARK(BM_Save)->Unit(benchmark::kMillisecond);

void BM_Load(benchmark::State& state)
{
  QTemporaryDir temp;
  TNDDatabase db;
  db.SetFileName(temp.filePath(QStringLiteral("nodreldb.nddb")));
  Fill(db);
  // Saved once before the loop, so every iteration reloads the same file.
  db.Save();
  for (auto _ : state)
    db.Load();
  state.counters["nodes"] = db.Nodes.Count();
}
BENCHMARK(BM_Load)->Unit(benchmark::kMillisecond);

void BM_AddUser10000(benchmark::State& state)
{
  QTemporaryDir temp;
  std::unique_ptr<TNDDatabase> db;
  for (auto _ : state) {
    // The previous round's database is freed here too, outside the timing.
    state.PauseTiming();
    db = std::make_unique<TNDDatabase>();
    db->SetFileName(temp.filePath(QStringLiteral("nodreldb.nddb")));
    db->PasswordIterations = 1;
    db->CreateDefault(QStringLiteral("nodrel-admin"));
    state.ResumeTiming();
    // Only these calls are timed; the database is new each round, so the logins user0 to user9999
    // never repeat within it.
    for (int u = 0; u < Users; ++u)
      db->AddUser(QStringLiteral("First"), QStringLiteral("Last"), QStringLiteral("user%1").arg(u),
                  QStringLiteral("password"), 0, 0, -1);
  }
  // Counts the last round's nodes, which include the default database's nodes as well as the
  // users.
  state.counters["nodes"] = db->Nodes.Count();
}
BENCHMARK(BM_AddUser10000)->Unit(benchmark::kMillisecond);

void BM_PasswordCheckDefaultStrength(benchmark::State& state)
{
  const QString digest = PasswordHash(QStringLiteral("nodrel-admin"));
  // The entry is derived once here, so the loop times only the check.
  const QByteArray entry = MakePasswordEntry(digest, DefaultPasswordIterations);
  for (auto _ : state)
    benchmark::DoNotOptimize(CheckPasswordEntry(entry, digest, DefaultPasswordIterations).Accepted);
}
BENCHMARK(BM_PasswordCheckDefaultStrength)->Unit(benchmark::kMillisecond);

}  // namespace
