// One interpreter step, driven directly as ndrun drives it, on loop programs whose main program
// declares 20 variables (every evaluated line declares and writes back all of them), and the
// same step at the bottom of a recursion of depth 1, 100 and 1000.
//
//   interp_bench --benchmark_repetitions=5 --benchmark_report_aggregates_only=true

#include "flowchart/interp/HeadlessScriptEditor.h"
#include "flowchart/model/AlgorithmProject.h"
#include "flowchart/model/AssignBlock.h"
#include "flowchart/model/CallBlock.h"
#include "flowchart/model/ForBlock.h"
#include "flowchart/model/IfBlock.h"
#include "flowchart/model/WhileBlock.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

void Declare(TTVCBAlgMemoryVarList& list, const std::string& name)
{
  list.Add(std::make_unique<TTVCBAlgMemoryVar>(name, mvkInteger, TVariant::Int64(0), TVariant::Int64(0)));
}

std::unique_ptr<TTVCBHeadlessScriptEditor> LoopProgram(const std::string& loopKind)
{
  auto editor = std::make_unique<TTVCBHeadlessScriptEditor>();
  TTVCBFunctionFlowchart& main = *editor->Project()->Flowcharts->MainFlowchart();
  for (int i = 0; i < 18; ++i) {
    Declare(main.MemoryManager->Variables, "v" + std::to_string(i));
  }
  Declare(main.MemoryManager->Variables, "i");
  Declare(main.MemoryManager->Variables, "s");
  TTVCBProjectObjects* body = nullptr;
  if (loopKind == "for") {
    auto loop = std::make_unique<TTVCBProjectObjectFor>();
    loop->Iterator = "i";
    loop->RangeFrom = "1";
    loop->RangeTo = "1000000000";
    body = loop->Body.get();
    main.Root->Body->Add(std::move(loop));
  } else {
    auto loop = std::make_unique<TTVCBProjectObjectWhile>();
    loop->Condition = "i < 1000000000";
    body = loop->Body.get();
    main.Root->Body->Add(std::move(loop));
    body->Add(std::make_unique<TTVCBProjectObjectAssign>("i := i + 1"));
  }
  body->Add(std::make_unique<TTVCBProjectObjectAssign>("s := s + i * 2"));
  if (loopKind == "call") {
    TTVCBFunctionFlowchart& twice = *editor->Project()->Flowcharts->AddNew();
    twice.MemoryManager->Name = "twice";
    twice.MemoryManager->ReturnKind = mrkInteger;
    twice.MemoryManager->ReturnExpression = "a * 2";
    Declare(twice.MemoryManager->Parameters, "a");
    body->Add(std::make_unique<TTVCBProjectObjectCall>("twice(i)", "v1"));
  }
  return editor;
}

void RunSteps(benchmark::State& state, const std::string& loopKind)
{
  auto editor = LoopProgram(loopKind);
  TTVCBAlgoScript& script = *editor->Script();
  script.SetStepMode(false);
  script.Run();
  for (int i = 0; i < 100; ++i) {
    script.Step();  // past the start terminal, into the loop
  }
  for (auto _ : state) {
    script.Step();
  }
  if (!script.IsRunning() || !script.LastError().empty()) {
    state.SkipWithError("the loop program stopped");
  }
  script.Stop();
}

void BM_StepWhileLoop(benchmark::State& state) { RunSteps(state, "while"); }
void BM_StepForLoop(benchmark::State& state) { RunSteps(state, "for"); }
void BM_StepLoopWithCall(benchmark::State& state) { RunSteps(state, "call"); }

// What can be measured of a step on screen before the editor control exists: the step, the
// variable watch filled again, and a 200-block chart painted into an editor-sized image (the
// model's own painting, the chart laid out once as the editor does between edits).
void BM_StepWatchAndPaint200Blocks(benchmark::State& state)
{
  auto editor = LoopProgram("while");
  TTVCBFunctionFlowchart& main = *editor->Project()->Flowcharts->MainFlowchart();
  auto* loop = static_cast<TTVCBProjectObjectWhile*>(main.Root->Body->GetItem(0));
  while (loop->Body->Count() < 198) {
    loop->Body->Add(
        std::make_unique<TTVCBProjectObjectAssign>("v" + std::to_string(loop->Body->Count() % 18) + " := i"));
  }
  int blocks = 0;
  main.Root->ForEach([&](TTVCBProjectObject*) { ++blocks; });
  state.counters["blocks"] = blocks;
  main.Layout(0, 0, 1.0);
  QImage view(1000, 700, QImage::Format_ARGB32_Premultiplied);
  std::vector<TTVCBWatchNode> watch;
  TTVCBAlgoScript& script = *editor->Script();
  script.SetStepMode(false);
  script.Run();
  for (int i = 0; i < 100; ++i) {
    script.Step();
  }
  for (auto _ : state) {
    script.Step();
    editor->Project()->Flowcharts->FillWatchTree(watch);
    view.fill(Qt::white);
    QPainter surface(&view);
    surface.setClipRect(view.rect());  // as the editor's paint event clips to its viewport
    main.Paint(surface);
  }
  if (!script.IsRunning() || !script.LastError().empty()) {
    state.SkipWithError("the loop program stopped");
  }
  script.Stop();
}

// A loop run at the bottom of a recursion: rec(n) calls rec(n - 1) until n is 0, which loops for
// ever on "s := s + 1". The steps are measured at the given call depth; a step must cost the
// same at depth 1000 as at depth 1.
void BM_StepAtCallDepth(benchmark::State& state)
{
  const std::int64_t depth = state.range(0);
  auto editor = std::make_unique<TTVCBHeadlessScriptEditor>();
  TTVCBFunctionFlowchart& main = *editor->Project()->Flowcharts->MainFlowchart();
  for (int i = 0; i < 18; ++i) {
    Declare(main.MemoryManager->Variables, "v" + std::to_string(i));
  }
  Declare(main.MemoryManager->Variables, "s");
  TTVCBFunctionFlowchart& rec = *editor->Project()->Flowcharts->AddNew();
  rec.MemoryManager->Name = "rec";
  Declare(rec.MemoryManager->Parameters, "n");
  auto decision = std::make_unique<TTVCBProjectObjectIf>();
  decision->Condition = "n > 0";
  decision->TrueBody->Add(std::make_unique<TTVCBProjectObjectCall>("rec(n - 1)", ""));
  auto loop = std::make_unique<TTVCBProjectObjectWhile>();
  loop->Condition = "true";
  loop->Body->Add(std::make_unique<TTVCBProjectObjectAssign>("s := s + 1"));
  decision->ElseBody->Add(std::move(loop));
  rec.Root->Body->Add(std::move(decision));
  main.Root->Body->Add(std::make_unique<TTVCBProjectObjectCall>("rec(" + std::to_string(depth - 1) + ")", ""));

  TTVCBAlgoScript& script = *editor->Script();
  script.SetStepMode(false);
  script.Run();
  while (script.IsRunning() && static_cast<std::int64_t>(script.CallStack().size()) <= depth) {
    script.Step();
  }
  for (int i = 0; i < 10; ++i) {
    script.Step();  // into the loop
  }
  for (auto _ : state) {
    script.Step();
  }
  if (!script.IsRunning() || !script.LastError().empty()
      || static_cast<std::int64_t>(script.CallStack().size()) != depth + 1) {
    state.SkipWithError("the recursion did not reach its loop");
  }
  state.counters["depth"] = static_cast<double>(depth);
  script.Stop();
}

BENCHMARK(BM_StepWhileLoop);
BENCHMARK(BM_StepWatchAndPaint200Blocks);
BENCHMARK(BM_StepForLoop);
BENCHMARK(BM_StepLoopWithCall);
// A run of a million steps at each depth.
BENCHMARK(BM_StepAtCallDepth)->Arg(1)->Arg(100)->Arg(1000)->Iterations(1000000)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv)
{
  // The interpreter's timer needs an application object and painting needs fonts; no event loop
  // runs and no window opens.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
  }
  QGuiApplication application(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
