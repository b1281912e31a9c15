// The teacher's server at its limit on open files, against `ndclass teacher` pinned to cores 0 and 1
// with the students and the flood kept on the other cores:
// - BM_ClassSignsInWhileAnAddressHoldsAllItCan: the teacher's limit at 1,024 (soft and hard, as
//   `prlimit --nofile=1024:1024`); one address (127.0.1.1) keeps `flood` connections open, each
//   opened again as soon as it is closed, and sends nothing on them; a second after it starts, a
//   class of 200 (127.0.0.2 to 127.0.0.201) signs in at once. Reports the time until the last
//   student is accepted, how many waited past a student's 8 s, the flood's connections open when
//   the class arrived and the connections the teacher closed meanwhile.
// - BM_StudentSignsInAfterAFloodUnderALimitOf96: the teacher's limit at 96; 200 idle connections
//   from 127.0.0.9 fill it and are then closed (open=0) or left open (open=1); one student signs
//   in. Reports the time until he is accepted.

#include "BenchApplication.h"
#include "ClassSignIn.h"

#include <QEventLoop>
#include <QTcpSocket>
#include <QThread>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <atomic>
#include <memory>
#include <vector>

namespace {

using namespace bench_sign_in;

const QHostAddress FloodAddress(QStringLiteral("127.0.1.1"));

// One address holding all the connections it can: each one closed is opened again at once.
class TFlood : public QObject {
public:
  TFlood(quint16 port, int connections) : FPort(port), FConnections(connections) {}

  void Start()
  {
    for (int i = 0; i < FConnections; ++i)
      Connect();
  }

  void Stop()
  {
    FStopped = true;
    for (QTcpSocket* socket : findChildren<QTcpSocket*>())
      socket->abort();
  }

  std::atomic<int> Open{0};
  std::atomic<long long> Opened{0};

private:
  void Connect()
  {
    if (FStopped) return;
    auto* socket = new QTcpSocket(this);
    socket->bind(FloodAddress, 0);
    connect(socket, &QTcpSocket::connected, this, [this] {
      ++Open;
      ++Opened;
    });
    connect(socket, &QTcpSocket::disconnected, this, [this] { --Open; });
    connect(socket, &QTcpSocket::stateChanged, this, [this, socket](QAbstractSocket::SocketState state) {
      if (state != QAbstractSocket::UnconnectedState) return;
      socket->deleteLater();
      // Queued: a connection refused at once must not recurse.
      QTimer::singleShot(0, this, [this] { Connect(); });
    });
    socket->connectToHost(QHostAddress::LocalHost, FPort);
  }

  quint16 FPort;
  int FConnections;
  bool FStopped = false;
};

// The "closed" lines the teacher printed: connections it closed.
int ClosedLines(const QByteArray& output)
{
  int count = 0;
  for (const QByteArray& line : output.split('\n'))
    if (line.startsWith("closed ")) ++count;
  return count;
}

void BM_ClassSignsInWhileAnAddressHoldsAllItCan(benchmark::State& state)
{
  EnsureBenchApplication();
#ifndef NDCLASS_PATH
  state.SkipWithError("built without ndclass");
  return;
#else
  const int connections = static_cast<int>(state.range(0));
  TTeacherFolder folder(DefaultPasswordIterations);
  TTeacherProcess teacher;
  teacher.FileLimit = 1024;
  if (const QByteArray problem = teacher.Start(QStringLiteral(NDCLASS_PATH), folder, true); !problem.isEmpty()) {
    state.SkipWithError(problem.constData());
    return;
  }
  for (auto _ : state) {
    const TStudentsOffCores offCores(true);
    QThread thread;
    auto* flood = new TFlood(teacher.Port, connections);
    flood->moveToThread(&thread);
    QObject::connect(&thread, &QThread::finished, flood, &QObject::deleteLater);
    thread.start();
    QMetaObject::invokeMethod(flood, [flood] { flood->Start(); });
    // The flood is in full swing when the class arrives.
    QEventLoop settle;
    QTimer::singleShot(1000, &settle, &QEventLoop::quit);
    settle.exec();
    const int openAtArrival = flood->Open;

    const std::vector<qint64> acceptedAt = SignInClass(teacher.Port, folder.Students, 120000, StudentAddress);
    QMetaObject::invokeMethod(
        flood, [flood] { flood->Stop(); }, Qt::BlockingQueuedConnection);
    const long long opened = flood->Opened;
    thread.quit();
    thread.wait();

    const int accepted = ReportClass(state, acceptedAt);
    state.counters["flood_open_at_arrival"] = openAtArrival;
    state.counters["flood_opened"] = static_cast<double>(opened);
    if (accepted < StudentCount) state.SkipWithError("not every student was accepted within two minutes");
  }
  teacher.End();
  state.counters["teacher_closed"] = ClosedLines(teacher.Process.readAllStandardOutput());
#endif
}
BENCHMARK(BM_ClassSignsInWhileAnAddressHoldsAllItCan)
    ->ArgNames({"flood"})
    ->Arg(3000)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

void BM_StudentSignsInAfterAFloodUnderALimitOf96(benchmark::State& state)
{
  EnsureBenchApplication();
#ifndef NDCLASS_PATH
  state.SkipWithError("built without ndclass");
  return;
#else
  const bool leftOpen = state.range(0) != 0;
  TTeacherFolder folder(DefaultPasswordIterations);
  for (auto _ : state) {
    TTeacherProcess teacher;
    teacher.FileLimit = 96;
    if (const QByteArray problem = teacher.Start(QStringLiteral(NDCLASS_PATH), folder, true); !problem.isEmpty()) {
      state.SkipWithError(problem.constData());
      return;
    }
    std::vector<std::unique_ptr<QTcpSocket>> flood;
    for (int i = 0; i < 200; ++i) {
      flood.push_back(std::make_unique<QTcpSocket>());
      flood.back()->bind(QHostAddress(QStringLiteral("127.0.0.9")), 0);
      flood.back()->connectToHost(QHostAddress::LocalHost, teacher.Port);
    }
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
      for (const auto& socket : flood)
        if (socket->state() == QAbstractSocket::ConnectingState) return;
      loop.quit();
    });
    poll.start(10);
    loop.exec();
    if (!leftOpen) flood.clear();

    const std::vector<qint64> acceptedAt =
        SignInClass(teacher.Port, {folder.Students.front()}, 60000, [](int) { return StudentAddress(0); });
    const qint64 at = acceptedAt.front();
    state.SetIterationTime(static_cast<double>(std::max<qint64>(at, 0)) / 1000.0);
    state.counters["accepted"] = at >= 0 ? 1 : 0;
    state.counters["ms"] = static_cast<double>(at);
    flood.clear();
    teacher.End();
    state.counters["teacher_closed"] = ClosedLines(teacher.Process.readAllStandardOutput());
    if (at < 0) state.SkipWithError("the student was not accepted within a minute");
  }
#endif
}
BENCHMARK(BM_StudentSignsInAfterAFloodUnderALimitOf96)
    ->ArgNames({"open"})
    ->Arg(0)
    ->Arg(1)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
