// The import of users from a CSV text: 10,000 rows into a database that already holds 10,000
// users, with entries of one iteration (what the row checks and the adding cost: no look-up per
// row may walk all users), and 300 rows at the default strength (what a teacher importing a year
// waits for, the entries derived on every core).
#include "collab/CsvReader.h"
#include "collab/Database.h"
#include "collab/PasswordEntry.h"
#include "collab/UsersImport.h"

#include <QByteArray>

#include <benchmark/benchmark.h>

namespace {

QByteArray ClassText(int rows, const char* prefix)
{
  QByteArray text;
  for (int r = 0; r < rows; ++r)
    text += QStringLiteral("%1%2;First%2;\"Last; %2\";%3;%4;pass%2word\r\n")
                .arg(QLatin1String(prefix))
                .arg(r)
                .arg(r % 2)
                .arg(r % 600)
                .toUtf8();
  return text;
}

void Seed(TNDDatabase& db, int users)
{
  db.PasswordIterations = 1;
  db.CreateDefault(QStringLiteral("nodrel-admin"));
  for (int u = 0; u < users; ++u)
    db.AddUser("F", "L", QStringLiteral("old%1").arg(u), "password", 0, 0, -1);
}

void RunImport(benchmark::State& state, int rows, std::int32_t iterations)
{
  const QByteArray text = ClassText(rows, "new");
  for (auto _ : state) {
    state.PauseTiming();
    TNDDatabase db;
    Seed(db, iterations == 1 ? 10000 : 100);
    db.PasswordIterations = iterations;
    state.ResumeTiming();
    const TNDUsersImportResult result = ImportUsers(db, ParseCsv(text));
    if (result.Added != rows) state.SkipWithError("not every row was added");
    benchmark::DoNotOptimize(result);
  }
  state.counters["rows"] = rows;
}

void BM_Import10000RowsOneIteration(benchmark::State& state) { RunImport(state, 10000, 1); }
BENCHMARK(BM_Import10000RowsOneIteration)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Import300RowsDefaultStrength(benchmark::State& state) { RunImport(state, 300, DefaultPasswordIterations); }
BENCHMARK(BM_Import300RowsDefaultStrength)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

}  // namespace
