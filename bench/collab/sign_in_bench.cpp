// A class of 200 signs in at the same moment against a teacher that is a process of its own
// (`ndclass teacher` on 127.0.0.1), as on a teacher's laptop: the time from the first connect until
// the last student is accepted, and how many waited longer than a student's 8-second wait. Run
// with the teacher pinned to two cores (`taskset -c 0,1`, the students then kept off them) and
// unpinned; the third run has every entry at the 210,000 iterations of earlier versions, re-derived
// at the current strength as the class signs in (a class's first test after the update).
//
// Arguments: pinned (1: the teacher on cores 0 and 1, the students on the others), older_entries
// (1: every entry at 210,000 iterations).

#include "BenchApplication.h"
#include "collab/Credentials.h"
#include "collab/Database.h"
#include "collab/PasswordEntry.h"
#include "collab/ProtocolConnection.h"
#include "flowchart/model/FunctionFlowchart.h"
#include "flowchart/model/HeadlessEditor.h"
#include "flowchart/model/SectionBlock.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QHostAddress>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QtConcurrent/QtConcurrentMap>

#include <benchmark/benchmark.h>

#include <sched.h>
#include <thread>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

constexpr int StudentCount = 200;
constexpr qint64 StudentWaitMs = 8000;
constexpr std::int32_t EarlierIterations = 210000;

struct TStudentLogin {
  QByteArray Login;
  QString Digest;
};

// The data folder of a teacher: 200 students of the group "class" with entries of the given
// strength, and a project whose main function holds one test section.
class TTeacherFolder {
public:
  explicit TTeacherFolder(std::int32_t iterations)
  {
    TNDDatabase db;
    db.SetFileName(Folder.filePath(QStringLiteral("nodrel-data/nodreldb.nddb")));
    db.PasswordIterations = 1;
    db.CreateDefault(QStringLiteral("nodrel-admin"));
    db.AddUser(QStringLiteral("Tom"), QStringLiteral("Teacher"), QStringLiteral("teacher"), QStringLiteral("teach123"),
               1, 0, -1);
    TNDDatabaseNode* group = db.AddGroup(QStringLiteral("class"), QStringLiteral("teacher"), 0);
    std::vector<TNDDatabaseNode*> users;
    for (int i = 0; i < StudentCount; ++i) {
      const QString login = QStringLiteral("s%1").arg(i, 3, 10, QLatin1Char('0'));
      const QString password = QStringLiteral("pw%1").arg(i);
      TNDDatabaseNode* user = db.AddUser(QStringLiteral("First%1").arg(i), QStringLiteral("Last%1").arg(i), login,
                                         password, 0, 0, static_cast<std::int32_t>(group->Id));
      group->Links.Add(user->Id);
      users.push_back(user);
      Students.push_back({login.toUtf8(), PasswordHash(password)});
    }
    std::vector<QString> digests;
    for (const TStudentLogin& student : Students)
      digests.push_back(student.Digest);
    const QList<QByteArray> entries = QtConcurrent::blockingMapped<QList<QByteArray>>(
        digests, [iterations](const QString& digest) { return MakePasswordEntry(digest, iterations); });
    for (int i = 0; i < StudentCount; ++i)
      db.StorePasswordEntry(*users[static_cast<std::size_t>(i)], entries[i]);
    db.Save();

    TTVCBHeadlessEditor editor;
    TTVCBFunctionFlowchart& main = *editor.Project()->Flowcharts->MainFlowchart();
    main.Root->Body->Add(new TTVCBProjectObjectSection(main.Root.get()));
    main.Root->SetEditor(&editor);
    editor.Project()->Name = "SignIn";
    Project = Folder.filePath(QStringLiteral("test.ndproj"));
    editor.Project()->SaveToFile(Project.toStdString());
  }

  QTemporaryDir Folder;
  QString Project;
  std::vector<TStudentLogin> Students;
};

// Keeps the calling process (the students) on the cores the teacher does not use, while it lives.
class TStudentsOffCores {
public:
  explicit TStudentsOffCores(bool apply)
  {
    if (!apply || sched_getaffinity(0, sizeof FOld, &FOld) != 0) return;
    cpu_set_t others;
    CPU_ZERO(&others);
    for (int cpu = 2; cpu < CPU_SETSIZE; ++cpu)
      if (CPU_ISSET(cpu, &FOld)) CPU_SET(cpu, &others);
    FApplied = CPU_COUNT(&others) > 0 && sched_setaffinity(0, sizeof others, &others) == 0;
  }
  ~TStudentsOffCores()
  {
    if (FApplied) sched_setaffinity(0, sizeof FOld, &FOld);
  }
  TStudentsOffCores(const TStudentsOffCores&) = delete;
  TStudentsOffCores& operator=(const TStudentsOffCores&) = delete;

private:
  cpu_set_t FOld{};
  bool FApplied = false;
};

void BM_ClassSignsInAtOnceAgainstATeacherProcess(benchmark::State& state)
{
  EnsureBenchApplication();
#ifndef NDCLASS_PATH
  state.SkipWithError("built without ndclass");
  return;
#else
  const bool pinned = state.range(0) == 1;
  const bool earlierEntries = state.range(1) == 1;
  if (pinned && QStandardPaths::findExecutable(QStringLiteral("taskset")).isEmpty()) {
    state.SkipWithError("taskset is not installed");
    return;
  }
  TTeacherFolder folder(earlierEntries ? EarlierIterations : DefaultPasswordIterations);

  QProcess teacher;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert(QStringLiteral("APPDATA"), folder.Folder.path());
  environment.insert(QStringLiteral("TEMP"), folder.Folder.path());
  teacher.setProcessEnvironment(environment);
  QStringList arguments = {QStringLiteral("teacher"),
                           QStringLiteral("--login"),
                           QStringLiteral("teacher"),
                           QStringLiteral("--password"),
                           QStringLiteral("teach123"),
                           QStringLiteral("--project"),
                           folder.Project,
                           QStringLiteral("--function"),
                           QStringLiteral("0"),
                           QStringLiteral("--section"),
                           QStringLiteral("0=class"),
                           QStringLiteral("--address"),
                           QStringLiteral("127.0.0.1")};
  if (pinned) {
    arguments.prepend(QStringLiteral(NDCLASS_PATH));
    arguments = QStringList{QStringLiteral("-c"), QStringLiteral("0,1")} + arguments;
    teacher.start(QStringLiteral("taskset"), arguments);
  } else {
    teacher.start(QStringLiteral(NDCLASS_PATH), arguments);
  }
  quint16 port = 0;
  QByteArray output;
  QElapsedTimer started;
  started.start();
  while (port == 0 && started.elapsed() < 30000 && teacher.waitForReadyRead(30000)) {
    output += teacher.readAllStandardOutput();
    const qsizetype at = output.indexOf("listening ");
    const qsizetype end = output.indexOf('\n', at);
    if (at >= 0 && end > at) port = static_cast<quint16>(output.mid(at + 10, end - at - 10).toUInt());
  }
  if (port == 0) {
    state.SkipWithError(("the teacher did not start: " + output + teacher.readAllStandardError()).constData());
    return;
  }

  for (auto _ : state) {
    const TStudentsOffCores offCores(pinned);
    std::vector<std::unique_ptr<TNDProtocolConnection>> connections;
    std::vector<qint64> acceptedAt(StudentCount, -1);
    int accepted = 0;
    QEventLoop loop;
    QElapsedTimer clock;
    clock.start();
    for (int i = 0; i < StudentCount; ++i) {
      connections.emplace_back(TNDProtocolConnection::ConnectTo(QHostAddress::LocalHost, port));
      TNDProtocolConnection* connection = connections.back().get();
      const TStudentLogin& student = folder.Students[static_cast<std::size_t>(i)];
      QObject::connect(connection, &TNDProtocolConnection::Connected, connection, [connection, &student] {
        QString error;
        connection->Send(TNDLoginMessage{student.Login, student.Digest}, error);
      });
      QObject::connect(connection, &TNDProtocolConnection::MessageReceived, connection,
                       [&, i](const TNDProtocolMessage& message) {
                         if (!std::holds_alternative<TNDAcceptMessage>(message) || acceptedAt[i] >= 0) return;
                         acceptedAt[i] = clock.elapsed();
                         if (++accepted == StudentCount) loop.quit();
                       });
    }
    QTimer::singleShot(120000, &loop, &QEventLoop::quit);
    loop.exec();
    const qint64 last = *std::max_element(acceptedAt.begin(), acceptedAt.end());
    state.SetIterationTime(static_cast<double>(last) / 1000.0);
    state.counters["accepted"] = accepted;
    state.counters["over_8s"] = static_cast<double>(
        std::count_if(acceptedAt.begin(), acceptedAt.end(), [](qint64 at) { return at < 0 || at > StudentWaitMs; }));
    state.counters["last_ms"] = static_cast<double>(last);
    if (accepted < StudentCount) state.SkipWithError("not every student was accepted within two minutes");
  }
  teacher.closeWriteChannel();
  if (!teacher.waitForFinished(30000)) teacher.kill();
#endif
}
BENCHMARK(BM_ClassSignsInAtOnceAgainstATeacherProcess)
    ->ArgNames({"pinned", "older_entries"})
    ->Args({1, 0})
    ->Args({0, 0})
    ->Args({1, 1})
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
