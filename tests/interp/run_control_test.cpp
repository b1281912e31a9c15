// Run, pause, stop, single-step mode, breakpoints, the timer and console input.

#include "InterpTestUtil.h"

#include "flowchart/model/AssignBlock.h"
#include "flowchart/model/IfBlock.h"
#include "flowchart/model/WhileBlock.h"

#include <QCoreApplication>
#include <QEventLoop>

#include <gtest/gtest.h>

namespace {

TTVCBProjectObjectStartStop& MainRoot(TRunner& runner) { return *runner.Project().Flowcharts->MainFlowchart()->Root; }

TVariant MainValue(TRunner& runner, int index)
{
  return runner.Project().Flowcharts->MainFlowchart()->MemoryManager->Variables.GetItem(index)->GetValue();
}

// Every block of every function is back at rest.
bool AllBlocksAtRest(TRunner& runner)
{
  bool rest = true;
  for (TTVCBFunctionFlowchart* flowchart : *runner.Project().Flowcharts) {
    flowchart->Root->ForEach(
        [&](TTVCBProjectObject* block) { rest = rest && !block->Executing && block->RunState == -1; });
  }
  return rest;
}

TEST(RunControl, EmptyMainProgramTakesThreeTicks)
{
  TRunner runner("empty");
  runner.Script().SetStepMode(false);
  runner.Script().Run();
  ASSERT_TRUE(runner.Script().IsTimerActive());
  // The root carries the mark at both terminals, so the editor shows where the run is.
  const struct {
    int RootState;
    bool Running;
    bool Marked;
  } ticks[] = {{0, true, true}, {1, true, true}, {-1, false, false}};
  for (const auto& tick : ticks) {
    runner.Script().DoTimer();
    EXPECT_EQ(MainRoot(runner).RunState, tick.RootState);
    EXPECT_EQ(runner.Script().IsRunning(), tick.Running);
    EXPECT_EQ(MainRoot(runner).Executing, tick.Marked) << tick.RootState;
  }
  EXPECT_TRUE(runner.Script().LastError().empty());
}

TEST(RunControl, SingleStepModeRunsOneBlockPerRun)
{
  TRunner runner("breakpoints");
  TTVCBAlgoScript& script = runner.Script();
  script.SetStepMode(true);
  // Output a, enabled breakpoint, output b, disabled breakpoint, output c, comment. Entering the
  // body runs its first block in the same tick.
  const struct {
    const char* Output;
    TTVCBProjectObjectKind Executing;
  } ticks[] = {
      {"", pokStartStop},    {"a", pokOutput},   {"a", pokBreakpoint}, {"ab", pokOutput},
      {"ab", pokBreakpoint}, {"abc", pokOutput}, {"abc", pokComment},
  };
  for (const auto& tick : ticks) {
    script.Run();
    ASSERT_EQ(script.TimerInterval(), 1);
    script.DoTimer();
    EXPECT_TRUE(script.IsPaused());
    EXPECT_FALSE(script.IsTimerActive());
    EXPECT_EQ(runner.Out.str(), tick.Output);
    int executing = 0;
    MainRoot(runner).ForEach([&](TTVCBProjectObject* block) {
      if (block->Executing) {
        ++executing;
        EXPECT_EQ(block->Kind, tick.Executing);
      }
    });
    EXPECT_EQ(executing, 1);
  }
  script.Run();
  script.DoTimer();  // the stop terminal
  EXPECT_EQ(MainRoot(runner).RunState, 1);
  script.Run();
  script.DoTimer();
  EXPECT_FALSE(script.IsRunning());
  EXPECT_TRUE(AllBlocksAtRest(runner));
}

TEST(RunControl, BreakpointPausesAndRunResumesAfterIt)
{
  TRunner runner("breakpoints");
  TTVCBAlgoScript& script = runner.Script();
  script.SetStepMode(false);
  script.Run();
  const int changes = runner.Editor.ChangeCount;
  TickUntilHalt(script);
  EXPECT_TRUE(script.IsPaused());
  EXPECT_TRUE(script.IsRunning());
  EXPECT_EQ(runner.Out.str(), "a");
  EXPECT_GT(runner.Editor.ChangeCount, changes);  // pausing marks the project modified
  runner.Project().Modified = false;
  script.Run();
  EXPECT_FALSE(script.IsPaused());
  TickUntilHalt(script);
  EXPECT_FALSE(script.IsRunning());
  EXPECT_EQ(runner.Out.str(), "abc");      // the disabled one does not stop
  EXPECT_TRUE(runner.Project().Modified);  // stopping marks it too
}

TEST(RunControl, PauseKeepsThePlaceAndStopStartsOver)
{
  TRunner runner("endless");
  TTVCBAlgoScript& script = runner.Script();
  script.SetStepMode(false);
  script.Run();
  for (int i = 0; i < 21; ++i) {
    script.DoTimer();
  }
  const std::int64_t reached = MainValue(runner, 0).AsInt64();
  ASSERT_GT(reached, 5);

  script.Pause();
  EXPECT_TRUE(script.IsPausedOrWaiting());
  script.Run();  // resumes without a reset
  script.DoTimer();
  script.DoTimer();
  EXPECT_EQ(MainValue(runner, 0).AsInt64(), reached + 1);

  // Run while running only numbers the functions again.
  const std::size_t depth = script.BlockStack().size();
  script.Run();
  EXPECT_EQ(script.BlockStack().size(), depth);
  EXPECT_EQ(MainValue(runner, 0).AsInt64(), reached + 1);

  script.Stop();
  EXPECT_FALSE(script.IsRunning());
  EXPECT_TRUE(script.BlockStack().empty());
  EXPECT_EQ(script.LastBlock(), nullptr);
  EXPECT_TRUE(AllBlocksAtRest(runner));
  EXPECT_EQ(MainValue(runner, 0).AsInt64(), reached + 1);  // the watch keeps what was reached

  script.Run();
  EXPECT_EQ(MainValue(runner, 0).AsInt64(), 0);
  EXPECT_EQ(script.BlockStack().size(), 1u);
  EXPECT_EQ(script.CallStack(), std::vector<std::int64_t>{0});
  script.Stop();
}

TEST(RunControl, TheViewFollowsOnlyWatchableSpeeds)
{
  const struct {
    int Interval;
    bool StepMode;
    bool Scrolls;
  } cases[] = {{10, false, false}, {11, false, true}, {1000, false, true}, {10, true, true}};
  for (const auto& c : cases) {
    TRunner runner("nested_loops");
    int scrolls = 0;
    runner.Script().OnScrollIntoView = [&](std::int64_t, TTVCBProjectObject*) { ++scrolls; };
    runner.Script().SetInterval(c.Interval);
    runner.Script().SetStepMode(c.StepMode);
    runner.Script().Run();
    for (int i = 0; i < 5; ++i) {
      runner.Script().Run();  // resumes in single-step mode
      runner.Script().DoTimer();
    }
    EXPECT_EQ(scrolls > 0, c.Scrolls) << c.Interval << " ms, step mode " << c.StepMode;
    runner.Script().Stop();
  }
}

TEST(RunControl, TheIntervalChangesAtTheNextRun)
{
  TRunner runner("endless");
  TTVCBAlgoScript& script = runner.Script();
  EXPECT_EQ(script.GetInterval(), 1000);
  script.SetStepMode(false);
  script.SetInterval(50);
  script.Run();
  EXPECT_EQ(script.TimerInterval(), 50);
  script.SetInterval(5);
  EXPECT_EQ(script.TimerInterval(), 50);
  script.Pause();
  script.Run();
  EXPECT_EQ(script.TimerInterval(), 5);
  script.Stop();
}

TEST(RunControl, InputTakesOneLinePerTargetAndRefusesLinesNobodyWaitsFor)
{
  TRunner runner("sum_input");
  TTVCBAlgoScript& script = runner.Script();
  EXPECT_FALSE(script.SubmitInput("5"));
  script.SetStepMode(false);
  script.Run();
  EXPECT_FALSE(script.SubmitInput("5"));  // running, but no input block reached yet
  EXPECT_EQ(MainValue(runner, 0).AsInt64(), 0);

  TickUntilHalt(script);
  ASSERT_TRUE(script.IsWaitingForInput());
  EXPECT_TRUE(script.SubmitInput(""));  // an empty line is taken but changes nothing
  EXPECT_TRUE(script.IsWaitingForInput());
  EXPECT_TRUE(script.SubmitInput("2 + 3"));  // a typed line is an expression
  EXPECT_EQ(MainValue(runner, 0), TVariant::Int64(5));
  EXPECT_FALSE(script.IsWaitingForInput());

  TickUntilHalt(script);
  ASSERT_TRUE(script.IsWaitingForInput());
  EXPECT_TRUE(script.SubmitInput("3"));
  EXPECT_TRUE(script.IsWaitingForInput());  // b is still to come
  EXPECT_EQ(script.InputData().Position, 1);
  EXPECT_EQ(MainValue(runner, 3), TVariant::Int64(3));
  EXPECT_TRUE(script.SubmitInput("4.4"));  // converted to the integer b
  EXPECT_FALSE(script.IsWaitingForInput());
  EXPECT_EQ(MainValue(runner, 4), TVariant::Int64(4));
  TickUntilHalt(script);
  EXPECT_FALSE(script.IsRunning());
  EXPECT_EQ(runner.Out.str(), "Podaj n: \nSuma=15\n3 * 4 = 12\n");
}

TEST(RunControl, InputInSingleStepModeIsTakenWhilePaused)
{
  TRunner runner("sum_input");
  TTVCBAlgoScript& script = runner.Script();
  script.SetStepMode(true);
  for (int i = 0; i < 10 && !script.IsWaitingForInput(); ++i) {
    script.Run();
    script.DoTimer();
  }
  ASSERT_TRUE(script.IsWaitingForInput());
  EXPECT_TRUE(script.IsPaused());
  EXPECT_TRUE(script.SubmitInput("4"));
  EXPECT_FALSE(script.IsWaitingForInput());
  EXPECT_EQ(MainValue(runner, 0), TVariant::Int64(4));
  script.Stop();
}

TEST(RunControl, TheTimerDrivesARunAtOneMillisecond)
{
  TRunner runner("counting");
  TTVCBAlgoScript& script = runner.Script();
  script.SetStepMode(false);
  script.SetInterval(1);
  script.Run();
  EXPECT_EQ(script.TimerInterval(), 1);
  while (script.IsRunning()) {
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  }
  EXPECT_EQ(runner.Out.str(), ReadFileText(RunPath("counting.out")));
}

TEST(RunControl, WithoutAConsoleOutputIsDropped)
{
  for (const char* project : {"functions", "err_division", "err_input"}) {
    TRunner runner(project);
    runner.Script().Console = nullptr;
    RunHeadless(
        runner.Script(),
        [](std::string& line) {
          line = "abc";
          return true;
        },
        -1);
    EXPECT_FALSE(runner.Script().IsRunning()) << project;
    EXPECT_TRUE(runner.Out.str().empty()) << project;
  }
}

TEST(RunControl, NothingFreedIsTouchedAfterAStopOrAReplacedChart)
{
  TRunner runner("recursion");
  TTVCBAlgoScript& script = runner.Script();
  script.SetStepMode(false);
  script.Run();
  for (int i = 0; i < 30; ++i) {
    script.DoTimer();
  }
  ASSERT_GT(script.CallStack().size(), 1u);  // inside a function
  script.Stop();
  // Opening another project and undoing edits free every block the run went through.
  runner.Project().LoadFromFile(RunPath("counting.ndproj"));
  runner.Project().Flowcharts->MainFlowchart()->Undo();
  EXPECT_EQ(RunHeadless(script, {}, -1), TTVCBRunOutcome::roFinished);

  // A chart replaced under a paused run: stopping must not reach into the freed blocks.
  script.Run();
  for (int i = 0; i < 8; ++i) {
    script.DoTimer();
  }
  script.Pause();
  runner.Project().LoadFromFile(RunPath("empty.ndproj"));
  script.Stop();
  EXPECT_TRUE(script.BlockStack().empty());
  EXPECT_EQ(script.LastBlock(), nullptr);
}

// While a run is paused the user may look at another function; the resumed run still takes its
// names from the function it is executing.
TEST(RunControl, AResumedRunKeepsTheScopeOfTheRunningFunction)
{
  TRunner runner("functions");
  TTVCBAlgoScript& script = runner.Script();
  script.SetStepMode(true);
  for (int i = 0; i < 50; ++i) {
    script.Run();
    script.DoTimer();
    if (script.CallStack().back() == 2 && runner.Project().Flowcharts->ActiveIndex == 2) {
      break;
    }
  }
  ASSERT_EQ(runner.Project().Flowcharts->ActiveIndex, 2);  // inside greet
  runner.Project().Flowcharts->SetActiveIndex(0);
  EXPECT_EQ(RunHeadless(script, {}, -1), TTVCBRunOutcome::roFinished);
  EXPECT_EQ(runner.Out.str(), ReadFileText(RunPath("functions.out")).substr(0, runner.Out.str().size()));
  EXPECT_NE(runner.Out.str().find("Hello, Ala!"), std::string::npos);
  EXPECT_EQ(runner.Project().Flowcharts->ActiveIndex, 0);  // the end shows the main program
}

// The watch is refreshed after the steps that may change what it shows, not after decisions.
TEST(RunControl, WatchRefreshFollowsTheBlockKind)
{
  TTVCBHeadlessScriptEditor editor;
  TTVCBProjectObjects& body = *editor.Project()->Flowcharts->MainFlowchart()->Root->Body;
  body.Add(std::make_unique<TTVCBProjectObjectAssign>(""));
  auto decision = std::make_unique<TTVCBProjectObjectIf>();
  decision->Condition = "true";
  body.Add(std::move(decision));
  auto loop = std::make_unique<TTVCBProjectObjectWhile>();
  loop->Condition = "false";
  body.Add(std::move(loop));
  body.Add(std::make_unique<TTVCBProjectObjectAssign>(""));
  TTVCBAlgoScript& script = *editor.Script();
  script.SetStepMode(false);
  script.Run();
  script.DoTimer();  // enter the main program
  script.DoTimer();  // start terminal, then the first assign in the same tick
  const struct {
    const char* Block;
    bool Refreshes;
  } ticks[] = {{"if", false}, {"while, false at once", true}, {"assign", true}};
  for (const auto& tick : ticks) {
    const int before = editor.RefreshCount;
    script.DoTimer();
    EXPECT_EQ(editor.RefreshCount > before, tick.Refreshes) << tick.Block;
  }
  script.Stop();
}

}  // namespace
