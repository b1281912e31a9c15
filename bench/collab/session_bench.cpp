// A class of 200 against a teacher's session on loopback: everyone logs in and hands in at once.
// The students run on a thread of their own, so the teacher's (GUI) thread does only the teacher's
// work; a 10 ms timer on it measures the longest stall ("max_stall_ms").

#include "BenchApplication.h"
#include "collab/Credentials.h"
#include "collab/Database.h"
#include "collab/PasswordEntry.h"
#include "collab/ProtocolConnection.h"
#include "collab/Session.h"
#include "flowchart/model/AlgorithmProject.h"
#include "flowchart/model/AssignBlock.h"
#include "flowchart/model/FunctionFlowchart.h"
#include "flowchart/model/HeadlessEditor.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QHostAddress>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QtConcurrent/QtConcurrentMap>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int StudentCount = 200;

// The program's data folder and TEMP in a folder of the benchmark's own, for the whole run.
const QTemporaryDir& Folders()
{
  static QTemporaryDir folder;
  static const bool set = [] {
    qputenv("APPDATA", folder.path().toUtf8());
    qputenv("TEMP", folder.path().toUtf8());
    return true;
  }();
  (void)set;
  return folder;
}

// A valid project document of at least MINBYTES bytes, its own for each SEED: assignment blocks
// (about 320 bytes each) added in batches of half the gap, so it ends at most a block over.
std::string DistinctProject(int seed, std::size_t minBytes)
{
  TTVCBHeadlessEditor editor;
  TTVCBAlgorithmProject& project = *editor.Project();
  project.Name = "student " + std::to_string(seed);
  TTVCBFunctionFlowchart& main = *project.Flowcharts->MainFlowchart();
  std::string text = project.SaveToString();
  int blocks = 0;
  while (text.size() < minBytes) {
    const std::size_t batch = (minBytes - text.size()) / 640 + 1;
    for (std::size_t i = 0; i < batch; ++i, ++blocks) {
      std::string expression = "v";
      expression.append(std::to_string(seed)).append("_").append(std::to_string(blocks));
      expression.append(" := ").append(std::to_string(blocks));
      main.Root->Body->Add(new TTVCBProjectObjectAssign(expression));
    }
    main.Root->SetEditor(&editor);
    text = project.SaveToString();
  }
  return text;
}

struct TStudentData {
  QByteArray Login;
  QString Digest;
  QString Project;
};

// A teacher's database of 200 students in one group, each with a salted entry of its own of the
// given strength, written to a file of its own; and what each student sends.
class TClassroom {
public:
  explicit TClassroom(std::int32_t iterations)
  {
    Db.SetFileName(Folders().filePath(QStringLiteral("class-%1.nddb").arg(iterations)));
    // Made cheap here; the real entries are made below, all cores at once.
    Db.PasswordIterations = 1;
    Db.CreateDefault(QStringLiteral("nodrel-admin"));
    Db.AddUser(QStringLiteral("Tom"), QStringLiteral("Teacher"), QStringLiteral("teacher"), QStringLiteral("teach123"),
               1, 0, -1);
    TNDDatabaseNode* group = Db.AddGroup(QStringLiteral("class"), QStringLiteral("teacher"), 0);
    GroupId = group->Id;
    std::vector<TNDDatabaseNode*> users;
    for (int i = 0; i < StudentCount; ++i) {
      const QString login = QStringLiteral("s%1").arg(i, 3, 10, QLatin1Char('0'));
      const QString password = QStringLiteral("pw%1").arg(i);
      TNDDatabaseNode* user = Db.AddUser(QStringLiteral("First%1").arg(i), QStringLiteral("Last%1").arg(i), login,
                                         password, 0, 0, static_cast<std::int32_t>(GroupId));
      group->Links.Add(user->Id);
      users.push_back(user);
      const std::size_t size = 2048 + static_cast<std::size_t>(i) * (18 * 1024 - 1024) / StudentCount;
      Students.push_back({login.toUtf8(), PasswordHash(password), QString::fromStdString(DistinctProject(i, size))});
    }
    if (iterations > 1) {
      std::vector<QString> digests;
      for (const TStudentData& student : Students)
        digests.push_back(student.Digest);
      const QList<QByteArray> entries = QtConcurrent::blockingMapped<QList<QByteArray>>(
          digests, [iterations](const QString& digest) { return MakePasswordEntry(digest, iterations); });
      for (int i = 0; i < StudentCount; ++i)
        Db.StorePasswordEntry(*users[static_cast<std::size_t>(i)], entries[i]);
    }
    Db.PasswordIterations = iterations;
    Db.Save();
  }

  TNDDatabase Db;
  std::uint32_t GroupId = 0;
  std::vector<TStudentData> Students;
};

// The students' side: bare connections that log in, hand in once accepted when asked to, and
// close at the end of the test. Lives on the students' thread.
class TCrowd : public QObject {
public:
  TCrowd(const std::vector<TStudentData>& students, bool handIn) : FStudents(students), FHandIn(handIn) {}

  void Start(quint16 port)
  {
    for (const TStudentData& student : FStudents) {
      TNDProtocolConnection* connection = TNDProtocolConnection::ConnectTo(QHostAddress::LocalHost, port, this);
      connect(connection, &TNDProtocolConnection::Connected, connection, [connection, &student] {
        QString error;
        connection->Send(TNDLoginMessage{student.Login, student.Digest}, error);
      });
      connect(connection, &TNDProtocolConnection::MessageReceived, connection,
              [this, connection, &student](const TNDProtocolMessage& message) {
                QString error;
                if (const auto* accept = std::get_if<TNDAcceptMessage>(&message)) {
                  if (FHandIn) connection->Send(TNDSolutionMessage{accept->UserId, student.Project}, error);
                } else if (std::holds_alternative<TNDEndTestMessage>(message)) {
                  connection->Socket()->disconnectFromHost();
                }
              });
    }
  }

  // Every connection gone, before the thread ends.
  void Stop() { qDeleteAll(findChildren<TNDProtocolConnection*>(Qt::FindDirectChildrenOnly)); }

private:
  const std::vector<TStudentData>& FStudents;
  bool FHandIn;
};

// The longest gap between the ticks of a 10 ms timer on the calling thread while it lives, and
// the most events noted between two ticks (what one pass of the event loop did at once).
class TStallMeter {
public:
  TStallMeter()
  {
    FClock.start();
    QObject::connect(&FTimer, &QTimer::timeout, [this] { Tick(); });
    FTimer.setTimerType(Qt::PreciseTimer);
    FTimer.start(10);
  }

  void Note() { ++FEvents; }

  double MaxStallMs()
  {
    Tick();
    return static_cast<double>(FMaxGap) / 1e6;
  }
  int MaxBatch() const { return FMaxBatch; }

private:
  void Tick()
  {
    const qint64 now = FClock.nsecsElapsed();
    FMaxGap = std::max(FMaxGap, now - FLast);
    FLast = now;
    FMaxBatch = std::max(FMaxBatch, FEvents);
    FEvents = 0;
  }

  QElapsedTimer FClock;
  QTimer FTimer;
  qint64 FLast = 0;
  qint64 FMaxGap = 0;
  int FEvents = 0;
  int FMaxBatch = 0;
};

// One whole test: the teacher hosts it, the crowd logs in (and hands in); the time from the first
// connect until COUNT of the teacher's signal SIGNAL have come, then the test is ended untimed.
template <typename Signal>
void RunClass(benchmark::State& state, TClassroom& classroom, bool handIn, Signal signal)
{
  TTVCBHeadlessEditor source;
  TNDSession teacher;
  teacher.SetDatabase(&classroom.Db);
  teacher.ListenAddress = QHostAddress::LocalHost;
  teacher.Application.ProjectEditor = [&source]() -> ITVCBAlgorithmEditor* { return &source; };
  if (!teacher.TeacherLogin(QStringLiteral("teacher"), QStringLiteral("teach123"))) {
    state.SkipWithError(qPrintable(teacher.LastError));
    return;
  }
  TNDSessionTestSetup setup;
  setup.Name = "Load";
  setup.Duration = 600;
  setup.Port = 0;
  TNDSessionTestSection section;
  section.TargetId = classroom.GroupId;
  setup.Sections.push_back(section);
  teacher.StartTest(setup);
  if (!teacher.Running) {
    state.SkipWithError(qPrintable(teacher.LastError));
    return;
  }
  int done = 0;
  QString error;
  TStallMeter* meter = nullptr;
  QEventLoop loop;
  QObject::connect(&teacher, signal, [&done, &meter, &loop] {
    ++done;
    if (meter != nullptr) meter->Note();
    if (done == StudentCount) loop.quit();
  });
  QObject::connect(&teacher, &TNDSession::ErrorReported, [&error](const QString& e) { error = e; });

  QThread studentsThread;
  TCrowd crowd(classroom.Students, handIn);
  crowd.moveToThread(&studentsThread);
  studentsThread.start();

  for (auto _ : state) {
    TStallMeter stall;
    meter = &stall;
    QElapsedTimer clock;
    clock.start();
    QMetaObject::invokeMethod(&crowd, [&crowd, port = teacher.Tcp.Port()] { crowd.Start(port); });
    QTimer::singleShot(120000, &loop, &QEventLoop::quit);
    loop.exec();
    state.SetIterationTime(static_cast<double>(clock.nsecsElapsed()) / 1e9);
    state.counters["max_stall_ms"] = stall.MaxStallMs();
    // The most hand-ins (or acceptances) the teacher's thread handled between two ticks.
    state.counters["max_batch"] = stall.MaxBatch();
    state.counters["done"] = done;
    meter = nullptr;
    if (done < StudentCount)
      state.SkipWithError(qPrintable(QStringLiteral("%1 of %2; %3").arg(done).arg(StudentCount).arg(error)));
  }
  teacher.StopWaitMs = 10000;
  teacher.StopTest();
  QMetaObject::invokeMethod(
      &crowd, [&crowd] { crowd.Stop(); }, Qt::BlockingQueuedConnection);
  studentsThread.quit();
  studentsThread.wait();
  // What the signals report into goes before the teacher does.
  QObject::disconnect(&teacher, nullptr, nullptr, nullptr);
}

// Entries of one iteration: the time from the first connect until the last hand-in is on disk.
void BM_SessionClassHandsInAtOnce(benchmark::State& state)
{
  EnsureBenchApplication();
  static TClassroom classroom(1);
  RunClass(state, classroom, true, &TNDSession::HandInSaved);
}
BENCHMARK(BM_SessionClassHandsInAtOnce)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

// Entries of the default strength, made once: the time until every student is accepted.
void BM_SessionClassLogsInAtDefaultStrength(benchmark::State& state)
{
  EnsureBenchApplication();
  static TClassroom classroom(DefaultPasswordIterations);
  RunClass(state, classroom, false, &TNDSession::StudentAccepted);
}
BENCHMARK(BM_SessionClassLogsInAtDefaultStrength)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
