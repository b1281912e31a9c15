// The teacher's queue of sign-ins under the lesson's two troubles, against `ndclass teacher` pinned
// to cores 0 and 1 (`taskset -c 0,1`), with the students and the guesser kept on the other cores
// and every student on a loopback address of its own (127.0.0.2 and up):
// - BM_ClassSignsInWhileAPeerGuesses: 200 students sign in at once while a classmate's script on
//   127.0.1.1 guesses their passwords as fast as it can for the whole time, either connecting,
//   sending one wrong password and closing in a loop (open=0), or keeping 250 connections open,
//   each guessing again as soon as it is refused and reconnecting when closed (open=250). Reports
//   the time until the last student is accepted, how many waited past a student's 8 s, the
//   guesses sent and the teacher's CPU seconds from the guesser's start to the last acceptance.
// - BM_FirstTestAfterAnUpdateWithStudentsWhoRetry: 200 students whose entries are still at the
//   210,000 iterations of earlier versions, each giving up after 8 s and trying again 1 s later, up
//   to 10 tries. Reports the students accepted, the largest number of tries, all tries, the time
//   until the last acceptance, and how many entries are at the current strength once the test has
//   ended.

#include "BenchApplication.h"
#include "ClassSignIn.h"

#include <QEventLoop>
#include <QTcpSocket>
#include <QThread>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <memory>
#include <vector>

namespace {

using namespace bench_sign_in;

constexpr int GuessingConnections = 250;
// The connect-guess-close loop runs this many chains side by side, so the guesser is never
// waiting for one connection.
constexpr int GuessingChains = 16;
const QHostAddress GuesserAddress(QStringLiteral("127.0.1.1"));

// A classmate's script on a thread of its own: wrong passwords for the class's logins, in turn.
class TGuesser : public QObject {
public:
  TGuesser(quint16 port, const std::vector<TStudentLogin>& students, int openConnections)
      : FPort(port), FOpen(openConnections)
  {
    for (const TStudentLogin& student : students)
      FLogins.push_back(student.Login);
  }

  void Start()
  {
    const int chains = FOpen > 0 ? FOpen : GuessingChains;
    for (int i = 0; i < chains; ++i)
      Connect();
  }

  void Stop()
  {
    FStopped = true;
    for (TNDProtocolConnection* connection : findChildren<TNDProtocolConnection*>())
      connection->Socket()->abort();
  }

  std::atomic<long long> Sent{0};

private:
  void Connect()
  {
    if (FStopped) return;
    TNDProtocolConnection* connection =
        TNDProtocolConnection::ConnectTo(QHostAddress::LocalHost, FPort, GuesserAddress, this);
    connect(connection, &TNDProtocolConnection::Connected, connection, [this, connection] {
      Guess(connection);
      // The loop does not wait for an answer.
      if (FOpen == 0) connection->Socket()->disconnectFromHost();
    });
    connect(connection, &TNDProtocolConnection::MessageReceived, connection,
            [this, connection](const TNDProtocolMessage& message) {
              if (std::holds_alternative<TNDRejectMessage>(message)) Guess(connection);
            });
    connect(connection, &TNDProtocolConnection::Closed, this, [this, connection] {
      connection->deleteLater();
      // Queued: a connection refused at once must not recurse.
      QTimer::singleShot(0, this, [this] { Connect(); });
    });
  }

  void Guess(TNDProtocolConnection* connection)
  {
    if (FStopped) return;
    const QByteArray& login = FLogins[static_cast<std::size_t>(FNext++ % static_cast<long long>(FLogins.size()))];
    QString error;
    if (connection->Send(TNDLoginMessage{login, PasswordHash(QStringLiteral("guess%1").arg(FNext))}, error)) ++Sent;
  }

  quint16 FPort;
  int FOpen;
  std::vector<QByteArray> FLogins;
  long long FNext = 0;
  bool FStopped = false;
};

void BM_ClassSignsInWhileAPeerGuesses(benchmark::State& state)
{
  EnsureBenchApplication();
#ifndef NDCLASS_PATH
  state.SkipWithError("built without ndclass");
  return;
#else
  const int openConnections = static_cast<int>(state.range(0));
  TTeacherFolder folder(DefaultPasswordIterations);
  TTeacherProcess teacher;
  if (const QByteArray problem = teacher.Start(QStringLiteral(NDCLASS_PATH), folder, true); !problem.isEmpty()) {
    state.SkipWithError(problem.constData());
    return;
  }
  for (auto _ : state) {
    const TStudentsOffCores offCores(true);
    QThread thread;
    auto* guesser = new TGuesser(teacher.Port, folder.Students, openConnections);
    guesser->moveToThread(&thread);
    QObject::connect(&thread, &QThread::finished, guesser, &QObject::deleteLater);
    thread.start();
    const double cpuBefore = teacher.CpuSeconds();
    QMetaObject::invokeMethod(guesser, [guesser] { guesser->Start(); });
    // The guessing is in full swing when the class arrives.
    QEventLoop settle;
    QTimer::singleShot(1000, &settle, &QEventLoop::quit);
    settle.exec();

    const std::vector<qint64> acceptedAt = SignInClass(teacher.Port, folder.Students, 60000, StudentAddress);
    const double cpu = teacher.CpuSeconds() - cpuBefore;
    QMetaObject::invokeMethod(
        guesser, [guesser] { guesser->Stop(); }, Qt::BlockingQueuedConnection);
    const long long sent = guesser->Sent;
    thread.quit();
    thread.wait();

    const int accepted = ReportClass(state, acceptedAt);
    state.counters["guesses"] = static_cast<double>(sent);
    state.counters["teacher_cpu_s"] = cpu;
    if (accepted < StudentCount) state.SkipWithError("not every student was accepted within a minute");
  }
  teacher.End();
#endif
}
BENCHMARK(BM_ClassSignsInWhileAPeerGuesses)
    ->ArgNames({"open"})
    ->Arg(0)
    ->Arg(GuessingConnections)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// A student's copy that gives up after 8 s and signs in again 1 s later, up to MaxTries times.
class TRetryingStudent {
public:
  static constexpr int MaxTries = 10;

  TRetryingStudent(quint16 port, const QHostAddress& from, const TStudentLogin& login, std::function<void()> accepted)
      : FPort(port), FFrom(from), FLogin(login), FOnAccepted(std::move(accepted))
  {
    FGiveUp.setSingleShot(true);
    QObject::connect(&FGiveUp, &QTimer::timeout, [this] {
      FConnection.reset();
      if (Tries < MaxTries) QTimer::singleShot(1000, [this] { Try(); });
    });
  }

  void Try()
  {
    ++Tries;
    FConnection.reset(TNDProtocolConnection::ConnectTo(QHostAddress::LocalHost, FPort, FFrom));
    TNDProtocolConnection* connection = FConnection.get();
    QObject::connect(connection, &TNDProtocolConnection::Connected, connection, [this, connection] {
      QString error;
      connection->Send(TNDLoginMessage{FLogin.Login, FLogin.Digest}, error);
    });
    QObject::connect(connection, &TNDProtocolConnection::MessageReceived, connection,
                     [this](const TNDProtocolMessage& message) {
                       if (!std::holds_alternative<TNDAcceptMessage>(message) || Accepted) return;
                       Accepted = true;
                       FGiveUp.stop();
                       FOnAccepted();
                     });
    FGiveUp.start(static_cast<int>(StudentWaitMs));
  }

  int Tries = 0;
  bool Accepted = false;

private:
  quint16 FPort;
  QHostAddress FFrom;
  TStudentLogin FLogin;
  std::function<void()> FOnAccepted;
  QTimer FGiveUp;
  std::unique_ptr<TNDProtocolConnection> FConnection;
};

void BM_FirstTestAfterAnUpdateWithStudentsWhoRetry(benchmark::State& state)
{
  EnsureBenchApplication();
#ifndef NDCLASS_PATH
  state.SkipWithError("built without ndclass");
  return;
#else
  for (auto _ : state) {
    TTeacherFolder folder(EarlierIterations);
    TTeacherProcess teacher;
    if (const QByteArray problem = teacher.Start(QStringLiteral(NDCLASS_PATH), folder, true); !problem.isEmpty()) {
      state.SkipWithError(problem.constData());
      return;
    }
    const TStudentsOffCores offCores(true);
    const double cpuBefore = teacher.CpuSeconds();
    int accepted = 0;
    QEventLoop loop;
    QElapsedTimer clock;
    clock.start();
    qint64 last = -1;
    std::vector<std::unique_ptr<TRetryingStudent>> students;
    for (int i = 0; i < StudentCount; ++i)
      students.push_back(std::make_unique<TRetryingStudent>(teacher.Port, StudentAddress(i),
                                                            folder.Students[static_cast<std::size_t>(i)], [&] {
                                                              last = clock.elapsed();
                                                              if (++accepted == StudentCount) loop.quit();
                                                            }));
    for (auto& student : students)
      student->Try();
    // Ten tries of 9 s each at most.
    QTimer::singleShot(100000, &loop, &QEventLoop::quit);
    loop.exec();
    const double cpu = teacher.CpuSeconds() - cpuBefore;
    int mostTries = 0;
    int allTries = 0;
    for (const auto& student : students) {
      mostTries = std::max(mostTries, student->Tries);
      allTries += student->Tries;
    }
    students.clear();
    teacher.End();
    state.SetIterationTime(static_cast<double>(std::max<qint64>(last, 0)) / 1000.0);
    state.counters["accepted"] = accepted;
    state.counters["most_tries"] = mostTries;
    state.counters["all_tries"] = allTries;
    state.counters["last_ms"] = static_cast<double>(last);
    state.counters["teacher_cpu_s"] = cpu;
    state.counters["entries_at_current"] = folder.EntriesAt(DefaultPasswordIterations);
    if (accepted < StudentCount) state.SkipWithError("not every student was accepted within ten tries");
  }
#endif
}
BENCHMARK(BM_FirstTestAfterAnUpdateWithStudentsWhoRetry)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
