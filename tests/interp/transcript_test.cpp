// The fixture programs run through the interpreter's own interface, driven tick by tick without
// a timer, against the same transcripts the ndrun tool must produce.

#include "InterpTestUtil.h"

#include <gtest/gtest.h>

namespace {

class ApiTranscript : public ::testing::TestWithParam<TRunCase> {};

TEST_P(ApiTranscript, MatchesRecordedOutput)
{
  const TRunCase& c = GetParam();
  TRunner runner(c.Project, c.Echo);
  std::istringstream input(c.Input);
  const TTVCBRunOutcome outcome = RunHeadless(
      runner.Script(), [&](std::string& line) { return static_cast<bool>(std::getline(input, line)); }, c.Steps);
  EXPECT_EQ(outcome == TTVCBRunOutcome::roError || outcome == TTVCBRunOutcome::roInputEnded, c.ExitCode == 1);
  if (c.Vars) {
    runner.Console.EndLine();
    for (const TTVCBFunctionFlowchart* flowchart : *runner.Project().Flowcharts) {
      const TTVCBAlgMemoryManager& manager = *flowchart->MemoryManager;
      for (const TTVCBAlgMemoryVarList* list : {&manager.Parameters, &manager.Variables}) {
        for (const TTVCBAlgMemoryVar* variable : *list) {
          runner.Out << manager.Name << "." << variable->GetName() << " = " << WatchValueText(*variable) << "\n";
        }
      }
    }
  }
  EXPECT_EQ(runner.Out.str(), ReadFileText(RunPath(std::string(c.Name) + ".out")));
  // However it ended, the interpreter is idle and holds no block.
  EXPECT_FALSE(runner.Script().IsRunning());
  EXPECT_TRUE(runner.Script().BlockStack().empty());
  EXPECT_EQ(runner.Script().LastBlock(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Fixtures, ApiTranscript, ::testing::ValuesIn(RunCases()),
                         [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
