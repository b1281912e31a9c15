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
#include "TeacherProcess.h"
#include "collab/ProtocolConnection.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QHostAddress>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

using namespace bench_sign_in;

void BM_ClassSignsInAtOnceAgainstATeacherProcess(benchmark::State& state)
{
  EnsureBenchApplication();
#ifndef NDCLASS_PATH
  state.SkipWithError("built without ndclass");
  return;
#else
  const bool pinned = state.range(0) == 1;
  const bool earlierEntries = state.range(1) == 1;
  TTeacherFolder folder(earlierEntries ? EarlierIterations : DefaultPasswordIterations);
  TTeacherProcess teacher;
  if (const QByteArray problem = teacher.Start(QStringLiteral(NDCLASS_PATH), folder, pinned); !problem.isEmpty()) {
    state.SkipWithError(problem.constData());
    return;
  }
  const quint16 port = teacher.Port;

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
  teacher.End();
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
