// How the flowchart's declarations enter an expression object and come back out of it, how user
// functions are reached from an expression, and how errors become text.

#include "InterpTestUtil.h"

#include "expr/AlgTables.h"
#include "flowchart/interp/ScopeBridge.h"
#include "flowchart/interp/ScriptMessages.h"
#include "flowchart/model/CallBlock.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// A project of a main program and two functions, each with an x of its own kind.
class Bridge : public ::testing::Test {
protected:
  void SetUp() override
  {
    TTVCBFunctionFlowchartList& list = *Editor.Project()->Flowcharts;
    Main = list.MainFlowchart();
    AddDeclaration(Main->MemoryManager->Variables, "X", mvkInteger, TVariant::Int64(1));
    AddDeclaration(Main->MemoryManager->Variables, "only", mvkReal, TVariant::Double(0.5));
    AddDeclaration(Main->MemoryManager->Variables, "t", mvkArrayOfInteger, TVariant::Int64(0));
    AddDeclaration(Main->MemoryManager->Constants, "LIMIT", mvkInteger, TVariant::Int64(10));
    Second = list.AddNew();
    Second->MemoryManager->Name = "Second";
    AddDeclaration(Second->MemoryManager->Parameters, "p", mvkReal, TVariant::Double(0));
    AddDeclaration(Second->MemoryManager->Variables, "x", mvkString, TVariant::String("inner"));
    Third = list.AddNew();
    Third->MemoryManager->Name = "third";
  }

  TVariant Eval(TTVCBAlgExpression& expression, const std::string& text, std::string* error = nullptr)
  {
    expression.SetExpression(text);
    TVariant value = expression.Evaluate();
    if (error != nullptr) {
      *error = expression.GetErrorMessage();
    }
    return value;
  }

  TTVCBHeadlessScriptEditor Editor;
  TTVCBAlgoScript& Script = *Editor.Script();
  TTVCBFunctionFlowchart* Main = nullptr;
  TTVCBFunctionFlowchart* Second = nullptr;
  TTVCBFunctionFlowchart* Third = nullptr;
};

TEST(BridgeText, FormatErrorWritesPositionAndText)
{
  const struct {
    TTVCBAlgErrorKind Kind;
    std::int64_t Position;
    const char* Message;
    std::string Expected;
  } cases[] = {
      {ekNone, 5, "ignored", ""},
      {ekCustom, 3, "abc", "[3] abc"},
      {ekUnknownIdentifier, 5, "", "[5] " + AlgErrorMessages[ekUnknownIdentifier]},
      {ekIntegerDivisionByZero, 12, "x", "[12] " + AlgErrorMessages[ekIntegerDivisionByZero]},
  };
  for (const auto& c : cases) {
    std::string text = "stale";
    TTVCBAlgoScript::FormatError(text, c.Kind, c.Position, c.Message);
    EXPECT_EQ(text, c.Expected);
  }
}

TEST_F(Bridge, ScopeKeysAndLookupOrder)
{
  const std::string suffix = GetScopeSuffix(*Main);
  ASSERT_EQ(suffix.size(), 17u);
  EXPECT_EQ(suffix[0], '_');
  EXPECT_EQ(suffix.find_first_not_of("0123456789abcdef", 1), std::string::npos);

  TTVCBAlgExpression expression;
  Script.DeclareAllVariables(expression, 1);
  EXPECT_NE(expression.Variables.Find("x" + suffix), nullptr);  // stored in lower case
  EXPECT_NE(expression.Constants.Find("limit" + suffix), nullptr);
  // Inside the second function x is its own; names it lacks come from the main program.
  EXPECT_EQ(Eval(expression, "x"), TVariant::String("inner"));
  EXPECT_EQ(Eval(expression, "only + LIMIT"), TVariant::Double(10.5));

  TTVCBAlgExpression fromThird;
  Script.DeclareAllVariables(fromThird, 2);
  EXPECT_EQ(Eval(fromThird, "X"), TVariant::Int64(1));

  // Index 0 and indexes out of range mean the shown function.
  Editor.Project()->Flowcharts->SetActiveIndex(1);
  for (const std::int64_t index : {0, 7, -1}) {
    TTVCBAlgExpression shown;
    Script.DeclareAllVariables(shown, index);
    EXPECT_EQ(Eval(shown, "x"), TVariant::String("inner")) << index;
  }
}

TEST_F(Bridge, ValuesComeBackConvertedToTheirKind)
{
  TTVCBAlgExpression expression;
  Script.DeclareAllVariables(expression, 0);
  std::string error;
  for (const char* line : {"x := 2.5", "only := 3", "t[1] := 2.5", "t[2] := 3.5"}) {
    Eval(expression, line, &error);
    ASSERT_TRUE(error.empty()) << line << ": " << error;
  }
  // A constant changed inside the object is never written back.
  expression.Constants.Set("limit" + GetScopeSuffix(*Main), TVariant::Int64(99));
  Script.UpdateFlowchartVariables(expression, 7);  // out of range: the main program

  TTVCBAlgMemoryVarList& vars = Main->MemoryManager->Variables;
  EXPECT_EQ(vars.GetItem(0)->GetValue(), TVariant::Int64(2));  // half to even
  EXPECT_EQ(vars.GetItem(1)->GetValue(), TVariant::Double(3.0));
  const TVariant array = vars.GetItem(2)->GetValue();
  EXPECT_EQ(*array.ElementAt({1}), TVariant::Int64(2));
  EXPECT_EQ(*array.ElementAt({2}), TVariant::Int64(4));
  EXPECT_EQ(*array.ElementAt({0}), TVariant::Int64(0));
  EXPECT_EQ(Main->MemoryManager->Constants.GetItem(0)->GetValue(), TVariant::Int64(10));

  // A value no integer can hold stops with the evaluator's text instead of storing garbage.
  TTVCBAlgExpression nan;
  Script.DeclareAllVariables(nan, 0);
  Eval(nan, "x := 0.0 / 0.0", &error);
  ASSERT_TRUE(error.empty()) << error;
  try {
    Script.UpdateFlowchartVariables(nan, 0);
    FAIL() << "no exception";
  } catch (const ETVCBAlgException& failure) {
    EXPECT_EQ(std::string(failure.what()), AlgErrorMessages[ekInvalidValue]);
  }
}

TEST_F(Bridge, UserFunctionHandlers)
{
  EXPECT_EQ(Script.UserFunctionArity("SECOND"), 1);
  // Negative for a name that is no callable function: the main program is never callable.
  EXPECT_EQ(Script.UserFunctionArity("main"), -1);
  EXPECT_EQ(Script.UserFunctionArity("nobody"), -1);
  EXPECT_EQ(Script.UserFunctionArityStrict("Third"), 0);
  EXPECT_THROW(Script.UserFunctionArityStrict("main"), ETVCBAlgCallError);

  TVariant result;
  const TVariant one[] = {TVariant::Int64(1)};
  Script.CheckUserFunction(result, "second", one);
  EXPECT_EQ(result, TVariant::Boolean(true));
  EXPECT_THROW(Script.CheckUserFunction(result, "second", {}), ETVCBAlgCallError);
  EXPECT_THROW(Script.CheckUserFunction(result, "sin", one), ETVCBAlgCallError);

  // Raised inside an evaluation, the check's failure reaches the line's error text.
  TTVCBAlgExpression expression([this](TVariant& r, const std::string& name,
                                       std::span<const TVariant> args) { Script.CheckUserFunction(r, name, args); },
                                [this](const std::string& name) { return Script.UserFunctionArityStrict(name); });
  Script.DeclareAllVariables(expression, 0);
  std::string error;
  EXPECT_EQ(Eval(expression, "second(2)", &error), TVariant::Boolean(true));
  EXPECT_TRUE(error.empty()) << error;
  Eval(expression, "missing(2)", &error);
  EXPECT_EQ(error, "[1] " + MsgInvalidCall);
}

TEST_F(Bridge, ACallBindsConvertedArgumentsAndGivesTheIndex)
{
  Script.Run();
  TVariant result;
  const TVariant args[] = {TVariant::Int64(4)};
  Script.CallUserFunction(result, "SECOND", args);
  EXPECT_EQ(result, TVariant::Int64(1));
  EXPECT_EQ(Script.CallStack(), (std::vector<std::int64_t>{0, 1}));
  EXPECT_EQ(Second->MemoryManager->Parameters.GetItem(0)->GetValue(), TVariant::Double(4.0));

  Script.CallUserFunction(result, "nobody", {});
  EXPECT_EQ(result, TVariant::Int64(0));
  EXPECT_EQ(Script.CallStack().size(), 2u);
  EXPECT_THROW(Script.CallUserFunction(result, "second", {}), ETVCBAlgCallError);
  Script.Stop();
}

// A function's result reaches the caller's target through a name of its own; a variable the
// user happened to give that name does not capture it.
TEST_F(Bridge, AResultIsNotCapturedByADeclaredName)
{
  AddDeclaration(Main->MemoryManager->Variables, "nodrel_result", mvkInteger, TVariant::Int64(1));
  Third->MemoryManager->ReturnKind = mrkReal;
  Third->MemoryManager->ReturnExpression = "only * 5";
  Main->Root->Body->Add(std::make_unique<TTVCBProjectObjectCall>("third()", "only"));
  EXPECT_EQ(RunHeadless(Script, {}, -1), TTVCBRunOutcome::roFinished);
  EXPECT_EQ(Main->MemoryManager->Variables.GetItem(1)->GetValue(), TVariant::Double(2.5));
  EXPECT_EQ(Main->MemoryManager->Variables.GetItem(3)->GetValue(), TVariant::Int64(1));
}

TEST(BridgeMessages, ALanguageChangeShowsAtTheNextReport)
{
  MsgErrorHeading = "An error occurred";
  MsgConditionNotBoolean = "Not a Boolean.";
  TRunner runner("err_condition");
  RunHeadless(runner.Script(), {}, -1);
  EXPECT_EQ(runner.Out.str(), "An error occurred: \n\nNot a Boolean.\n");
  ResetScriptMessages();
  EXPECT_EQ(MsgErrorHeading, "Wystąpił błąd");
  EXPECT_EQ(MsgConditionNotBoolean, "Typ wartości wyrażenia w warunku nie jest typem logicznym.");
}

}  // namespace
