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
#include "ClassSignIn.h"

#include <benchmark/benchmark.h>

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
    const std::vector<qint64> acceptedAt = SignInClass(
        port, folder.Students, 120000, [](int) { return QHostAddress(QHostAddress::LocalHost); });
    if (ReportClass(state, acceptedAt) < StudentCount)
      state.SkipWithError("not every student was accepted within two minutes");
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
