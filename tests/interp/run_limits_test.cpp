// Where a run meets a limit: calls of names that are no function, calls nested too deep,
// counting loops at the ends of the integer range, too many array elements and lack of memory.
// Each ends with a clear message instead of a wrong one, a hang or a crash.

#include "InterpTestUtil.h"

#include "expr/AlgTables.h"
#include "flowchart/interp/ScriptMessages.h"
#include "flowchart/model/AssignBlock.h"
#include "flowchart/model/CallBlock.h"
#include "flowchart/model/ForBlock.h"
#include "flowchart/model/IfBlock.h"

#include <gtest/gtest.h>

#include <new>

namespace {

// A project built in code, its console into a string.
struct TBuiltRun {
  TBuiltRun() : Console(Out, false) { Script().Console = &Console; }

  TTVCBAlgoScript& Script() { return *Editor.Script(); }
  TTVCBFunctionFlowchart& Main() { return *Editor.Project()->Flowcharts->MainFlowchart(); }
  TTVCBFunctionFlowchart& AddFunction(const std::string& name)
  {
    TTVCBFunctionFlowchart& f = *Editor.Project()->Flowcharts->AddNew();
    f.MemoryManager->Name = name;
    return f;
  }
  TTVCBRunOutcome RunAll(std::int64_t maxSteps) { return RunHeadless(Script(), {}, maxSteps); }
  // The console as the user reads it, CR LF written as LF.
  std::string Text() const { return Out.str(); }

  TTVCBHeadlessScriptEditor Editor;
  std::ostringstream Out;
  TTVCBStreamConsole Console;
};

std::string ErrorReport(const std::string& message) { return MsgErrorHeading + ": \n\n" + message + "\n"; }

TEST(RunLimits, ACallOfANameThatIsNoFunctionReportsAnUnknownFunction)
{
  // With or without arguments; "f" was renamed "g" and the call still names f.
  const char* const calls[] = {"nope()", "nope(1)", "nope(x, 2)", "f(x)"};
  for (const char* call : calls) {
    TBuiltRun run;
    AddDeclaration(run.Main().MemoryManager->Variables, "x", mvkInteger, TVariant::Int64(0));
    TTVCBFunctionFlowchart& g = run.AddFunction("g");
    AddDeclaration(g.MemoryManager->Parameters, "a", mvkInteger, TVariant::Int64(0));
    run.Main().Root->Body->Add(std::make_unique<TTVCBProjectObjectCall>(call, ""));
    EXPECT_EQ(run.RunAll(100), TTVCBRunOutcome::roError) << call;
    EXPECT_EQ(run.Text(), ErrorReport(MsgInvalidCall + "\n[1] " + AlgErrorMessages[ekUnknownFunction])) << call;
  }
}

// rec(n): when n > 0, the call block rec(n - 1); counts its visits in the main program's d.
TBuiltRun& Recursion(TBuiltRun& run, const std::string& start)
{
  AddDeclaration(run.Main().MemoryManager->Variables, "d", mvkInteger, TVariant::Int64(0));
  TTVCBFunctionFlowchart& rec = run.AddFunction("rec");
  AddDeclaration(rec.MemoryManager->Parameters, "n", mvkInteger, TVariant::Int64(0));
  auto decision = std::make_unique<TTVCBProjectObjectIf>();
  decision->Condition = "n > 0";
  decision->TrueBody->Add(std::make_unique<TTVCBProjectObjectAssign>("d := d + 1"));
  decision->TrueBody->Add(std::make_unique<TTVCBProjectObjectCall>("rec(n - 1)", ""));
  rec.Root->Body->Add(std::move(decision));
  run.Main().Root->Body->Add(std::make_unique<TTVCBProjectObjectCall>("rec(" + start + ")", ""));
  return run;
}

TEST(RunLimits, CallsNestedDeeperThanTheLimitEndTheRun)
{
  const std::int64_t limit = static_cast<std::int64_t>(TTVCBAlgoScript::MaxCallDepth);
  {
    // rec(limit - 1) is the limit-th nested call: it still runs, and the run ends normally.
    TBuiltRun run;
    Recursion(run, std::to_string(limit - 1));
    EXPECT_EQ(run.RunAll(-1), TTVCBRunOutcome::roFinished) << run.Text();
    EXPECT_EQ(run.Main().MemoryManager->Variables.GetItem(0)->GetValue(), TVariant::Int64(limit - 1));
  }
  {
    // One more level, and a recursion without an end, stop with the message, not a crash.
    for (const std::string start : {std::to_string(limit), std::string("-1 + 2 * 1000000000")}) {
      TBuiltRun run;
      Recursion(run, start);
      // Unbounded recursion would take for ever at each step's full stack walk.
      EXPECT_EQ(run.RunAll(20 * limit), TTVCBRunOutcome::roError) << start;
      EXPECT_EQ(run.Text(), ErrorReport(MsgCallDepthExceeded)) << start;
      EXPECT_EQ(run.Main().MemoryManager->Variables.GetItem(0)->GetValue(), TVariant::Int64(limit)) << start;
      EXPECT_FALSE(run.Script().IsRunning());
    }
  }
}

TEST(RunLimits, ACountingLoopEndsAtTheLargestAndTheSmallestInteger)
{
  const struct {
    const char* From;
    const char* To;
    bool Down;
    std::int64_t Passes;
    std::int64_t Last;
  } cases[] = {
      {"9223372036854775805", "9223372036854775807", false, 3, INT64_MAX},
      {"9223372036854775807", "9223372036854775807", false, 1, INT64_MAX},
      {"-9223372036854775806", "-9223372036854775807 - 1", true, 3, INT64_MIN},
      {"-9223372036854775807 - 1", "-9223372036854775807 - 1", true, 1, INT64_MIN},
      // Away from the ends nothing changes.
      {"1", "3", false, 3, 3},
      {"3", "2", false, 0, 3},
      {"3", "1", true, 3, 1},
  };
  for (const auto& c : cases) {
    TBuiltRun run;
    AddDeclaration(run.Main().MemoryManager->Variables, "i", mvkInteger, TVariant::Int64(0));
    AddDeclaration(run.Main().MemoryManager->Variables, "c", mvkInteger, TVariant::Int64(0));
    auto loop = std::make_unique<TTVCBProjectObjectFor>();
    loop->Iterator = "i";
    loop->RangeFrom = c.From;
    loop->RangeTo = c.To;
    loop->IsDownTo = c.Down;
    loop->Body->Add(std::make_unique<TTVCBProjectObjectAssign>("c := c + 1"));
    run.Main().Root->Body->Add(std::move(loop));
    // A loop that wraps past the end would still run when the budget is used up.
    EXPECT_EQ(run.RunAll(1000), TTVCBRunOutcome::roFinished) << c.From << " " << c.To << run.Text();
    const TTVCBAlgMemoryVarList& variables = run.Main().MemoryManager->Variables;
    EXPECT_EQ(variables.GetItem(1)->GetValue(), TVariant::Int64(c.Passes)) << c.From << " " << c.To;
    EXPECT_EQ(variables.GetItem(0)->GetValue(), TVariant::Int64(c.Last)) << c.From << " " << c.To;
  }
}

TEST(RunLimits, ARunDoesNotStartWithMoreArrayElementsThanItMayHold)
{
  // Eleven variables share one array of a million elements: no memory is spent until the run's
  // reset would make each of them its own.
  TBuiltRun run;
  const TVariant shared = TTVCBAlgMemoryVar::NewArray(1, 1000000, TVariant::Int64(0));
  const std::int64_t arrays = MemoryMaxProjectArrayElements / 1000000 + 1;
  for (std::int64_t k = 0; k < arrays; ++k) {
    TTVCBAlgMemoryVarList& list =
        k % 2 == 0 ? run.Main().MemoryManager->Variables : run.Main().MemoryManager->Parameters;
    auto variable =
        std::make_unique<TTVCBAlgMemoryVar>("a" + std::to_string(k), mvkArrayOfInteger, shared, TVariant::Int64(1));
    list.Add(std::move(variable));
  }
  EXPECT_EQ(run.RunAll(10), TTVCBRunOutcome::roError);
  EXPECT_EQ(run.Text(), ErrorReport(MsgTooManyArrayElements));
  EXPECT_FALSE(run.Script().IsRunning());
  EXPECT_TRUE(run.Main().MemoryManager->Variables.GetItem(0)->GetValue().SharesArrayWith(shared))
      << "refused before any array was reset";
}

TEST(RunLimits, LackOfMemoryIsReportedInTheInterfaceLanguage)
{
  TBuiltRun run;
  run.Main().Root->Body->Add(std::make_unique<TTVCBProjectObjectAssign>(""));
  // Single-step runs follow every block on screen; that is where the allocation fails here.
  int scrolls = 0;
  run.Script().OnScrollIntoView = [&](std::int64_t, TTVCBProjectObject*) {
    if (++scrolls == 2) {
      throw std::bad_alloc();
    }
  };
  const std::string stored = AlgOutOfMemoryMessage;
  AlgOutOfMemoryMessage = "Out of memory.";
  run.Script().SetStepMode(true);
  for (int tick = 0; tick < 3 && run.Script().LastError().empty(); ++tick) {
    run.Script().Run();
    run.Script().DoTimer();
  }
  AlgOutOfMemoryMessage = stored;
  EXPECT_EQ(run.Text(), ErrorReport("Out of memory."));
  EXPECT_FALSE(run.Script().IsRunning());
}

}  // namespace
