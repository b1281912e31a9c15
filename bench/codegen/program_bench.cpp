// Speed of whole-program generation: all six languages for a project of 10,000 blocks, as the
// code preview generates them on every opening (target: under 200 ms for all six), and for
// charts nested 250, 500 and 1,000 levels deep (target: well under 100 ms at 1,000 levels).

#include <benchmark/benchmark.h>

#include <QCoreApplication>

#include "expr/MemoryManager.h"
#include "flowchart/codegen/program/ProgramCode.h"
#include "flowchart/interp/HeadlessScriptEditor.h"
#include "flowchart/model/AlgorithmProject.h"
#include "flowchart/model/AssignBlock.h"
#include "flowchart/model/CallBlock.h"
#include "flowchart/model/ForBlock.h"
#include "flowchart/model/IfBlock.h"
#include "flowchart/model/InputBlock.h"
#include "flowchart/model/OutputBlock.h"
#include "flowchart/model/WhileBlock.h"

namespace {

void Declare(TTVCBAlgMemoryVarList& list, const char* name, TTVCBAlgMemoryVarKind kind, TVariant value)
{
  list.Add(std::make_unique<TTVCBAlgMemoryVar>(name, kind, value, value));
}

// Ten blocks, nested as a learner's program nests them.
void AddGroup(TTVCBProjectObjects& list)
{
  list.Add(std::make_unique<TTVCBProjectObjectAssign>("x := x + 1\r\ny := y * 2 - x div 3"));
  auto input = std::make_unique<TTVCBProjectObjectInput>();
  input->Variables = {"x", "r"};
  list.Add(std::move(input));
  auto loop = std::make_unique<TTVCBProjectObjectFor>();
  loop->Iterator = "i";
  loop->RangeFrom = "1";
  loop->RangeTo = "n";
  auto test = std::make_unique<TTVCBProjectObjectIf>();
  test->Condition = "(i mod 2 = 0) and flag";
  test->TrueBody->Add(std::make_unique<TTVCBProjectObjectAssign>("r := r + sqrt(i) / 2"));
  test->ElseBody->Add(std::make_unique<TTVCBProjectObjectAssign>("s := s + 'x'"));
  loop->Body->Add(std::move(test));
  list.Add(std::move(loop));
  auto repeat = std::make_unique<TTVCBProjectObjectWhile>();
  repeat->Condition = "y > 100";
  repeat->Body->Add(std::make_unique<TTVCBProjectObjectAssign>("y := y div 2"));
  list.Add(std::move(repeat));
  auto output = std::make_unique<TTVCBProjectObjectOutput>();
  output->Format = "x=%d r=%.2f s=%s%\\n";
  output->Expressions = {"x", "r", "s"};
  list.Add(std::move(output));
  list.Add(std::make_unique<TTVCBProjectObjectCall>("twice(x)", "y"));
  list.Add(std::make_unique<TTVCBProjectObjectAssign>("flag := not flag"));
}

// The editor's project, emptied and named.
TTVCBAlgorithmProject& NewBenchProject(TTVCBHeadlessScriptEditor& editor, const char* name)
{
  TTVCBAlgorithmProject& project = *editor.Project();
  project.Reset();
  project.Name = name;
  return project;
}

// Generates the six programs once per iteration; the size of the last set of texts.
std::size_t MeasureGeneration(benchmark::State& state, TTVCBHeadlessScriptEditor& editor)
{
  std::size_t bytes = 0;
  for (auto _ : state) {
    const TTVCBProgrammingLanguageArray sources = GenerateSources(editor);
    bytes = 0;
    for (const std::string& text : sources)
      bytes += text.size();
    benchmark::DoNotOptimize(bytes);
  }
  return bytes;
}

void BM_GenerateSixLanguages(benchmark::State& state)
{
  TTVCBHeadlessScriptEditor editor;
  TTVCBAlgorithmProject& project = NewBenchProject(editor, "benchmark");
  TTVCBFunctionFlowchart& main = *project.Flowcharts->MainFlowchart();
  TTVCBAlgMemoryManager& vars = *main.MemoryManager;
  Declare(vars.Variables, "x", mvkInteger, TVariant::Int64(0));
  Declare(vars.Variables, "y", mvkInteger, TVariant::Int64(1));
  Declare(vars.Variables, "i", mvkInteger, TVariant::Int64(0));
  Declare(vars.Variables, "r", mvkReal, TVariant::Double(0));
  Declare(vars.Variables, "s", mvkString, TVariant::String(""));
  Declare(vars.Variables, "flag", mvkBoolean, TVariant::Boolean(true));
  Declare(vars.Constants, "n", mvkInteger, TVariant::Int64(10));
  TTVCBFunctionFlowchart& twice = *project.Flowcharts->AddNew();
  twice.MemoryManager->Name = "twice";
  twice.MemoryManager->ReturnKind = mrkInteger;
  twice.MemoryManager->ReturnExpression = "v * 2";
  Declare(twice.MemoryManager->Parameters, "v", mvkInteger, TVariant::Int64(0));
  const int groups = static_cast<int>(state.range(0)) / 10;
  for (int g = 0; g < groups; ++g)
    AddGroup(*main.Root->Body);

  const std::size_t bytes = MeasureGeneration(state, editor);
  state.counters["blocks"] = groups * 10;
  state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_GenerateSixLanguages)->Arg(10000)->Unit(benchmark::kMillisecond);

// A chart nested `depth` containers deep, each level a statement and a loop or condition around
// the next: the generated text grows with the square of the depth (each line is indented once per
// level), and the time must grow with the text, not faster.
void BM_GenerateDeepChart(benchmark::State& state)
{
  TTVCBHeadlessScriptEditor editor;
  TTVCBAlgorithmProject& project = NewBenchProject(editor, "deep");
  TTVCBFunctionFlowchart& main = *project.Flowcharts->MainFlowchart();
  Declare(main.MemoryManager->Variables, "x", mvkInteger, TVariant::Int64(0));
  Declare(main.MemoryManager->Variables, "i", mvkInteger, TVariant::Int64(0));
  const int depth = static_cast<int>(state.range(0));
  TTVCBProjectObjects* list = main.Root->Body.get();
  for (int level = 0; level < depth; ++level) {
    list->Add(std::make_unique<TTVCBProjectObjectAssign>("x := x + 1"));
    switch (level % 3) {
      case 0: {
        auto loop = std::make_unique<TTVCBProjectObjectWhile>();
        loop->Condition = "x < 10";
        TTVCBProjectObjects* body = loop->Body.get();
        list->Add(std::move(loop));
        list = body;
        break;
      }
      case 1: {
        auto test = std::make_unique<TTVCBProjectObjectIf>();
        test->Condition = "x mod 2 = 0";
        test->ElseBody->Add(std::make_unique<TTVCBProjectObjectAssign>("x := 0"));
        TTVCBProjectObjects* body = test->TrueBody.get();
        list->Add(std::move(test));
        list = body;
        break;
      }
      default: {
        auto loop = std::make_unique<TTVCBProjectObjectFor>();
        loop->Iterator = "i";
        loop->RangeFrom = "1";
        loop->RangeTo = "3";
        TTVCBProjectObjects* body = loop->Body.get();
        list->Add(std::move(loop));
        list = body;
        break;
      }
    }
  }
  list->Add(std::make_unique<TTVCBProjectObjectAssign>("x := 0"));

  const std::size_t bytes = MeasureGeneration(state, editor);
  state.counters["depth"] = depth;
  state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_GenerateDeepChart)->Arg(250)->Arg(500)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
  // The interpreter behind the editor keeps a timer, which needs an application object.
  QCoreApplication application(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
