/*
 * Tests the expression object's own behaviour: the built-in tables it starts with, keys folded to
 * lower case, lookup of scope-suffixed names, and user function handlers with the errors they can
 * raise. It also covers Clear and RegisterBuiltIns, functions and constants that belong to one
 * object only, the error reporter's text and callbacks, the replaceable global text tables, real
 * division by zero, and how State changes from step to step.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <new>
#include <stdexcept>
#include <vector>

#include "expr/AlgTables.h"
#include "expr/BuiltIns.h"
#include "expr/Expression.h"

namespace {

TEST(ExpressionObject, StartsWithTheBuiltIns)
{
  TTVCBAlgExpression e;
  EXPECT_EQ(e.State, 0);
  EXPECT_EQ(e.ScopeHash, 0);
  EXPECT_EQ(e.MainScopeHash, 0);
  EXPECT_FALSE(e.ScopedNames);
  EXPECT_TRUE(e.Variables.IsEmpty());
  // A new object holds 4 built-in constants and 46 built-in functions, and no variables.
  EXPECT_EQ(e.Constants.Size(), 4u);
  EXPECT_EQ(e.Functions.Size(), 46u);
  EXPECT_EQ(AlgBuiltInFunctions().size(), 46u);
  // Lookups ignore case, so PI and MAX find the built-ins. GetFunction gives a pair whose Second
  // is the arity and whose First is empty for an unknown name.
  EXPECT_EQ(e.GetConstant("PI"), TVariant(3.141592653589793));
  EXPECT_EQ(e.GetFunction("MAX").Second, 2);
  EXPECT_EQ(e.GetFunction("random").Second, 0);
  EXPECT_FALSE(static_cast<bool>(e.GetFunction("nosuch").First));
  EXPECT_EQ(e.Functions.Size(), 46u);  // an absent name is not inserted
}

TEST(ExpressionObject, GetInsertsZeroForAnAbsentKey)
{
  TTVCBAlgExpression e;
  // GetVariable and GetConstant insert the 8-bit zero under the lower-cased key when the name is
  // absent, so later lookups succeed.
  const TVariant v = e.GetVariable("Never");
  EXPECT_EQ(v, TVariant::Int8(0));
  std::string key;
  EXPECT_TRUE(e.FindVariable("never", key));
  EXPECT_EQ(key, "never");
  EXPECT_EQ(e.GetConstant("k0"), TVariant::Int8(0));
  EXPECT_TRUE(e.Constants.Contains("k0"));
  // GetVariableRef returns null for an absent name and adds nothing to the map.
  EXPECT_EQ(e.GetVariableRef("nothing"), nullptr);  // no insertion here
  EXPECT_FALSE(e.Variables.Contains("nothing"));
}

TEST(ExpressionObject, KeysAreLowerCase)
{
  TTVCBAlgExpression e;
  e.SetVariable("x", TVariant::Int64(1));
  // Both spellings fold to the key "x", so the second call replaces the first value.
  e.SetVariable("X", TVariant::Int64(2));  // replaces
  std::string key;
  ASSERT_TRUE(e.FindVariable("X", key));
  EXPECT_EQ(key, "x");
  EXPECT_EQ(e.GetVariable("X"), TVariant::Int64(2));
  EXPECT_EQ(e.Variables.Size(), 1u);
  ASSERT_NE(e.GetVariableRef("X"), nullptr);
  *e.GetVariableRef("X") = TVariant(true);
  EXPECT_EQ(e.GetVariable("x"), TVariant(true));
}

TEST(ExpressionObject, ScopeLookup)
{
  TTVCBAlgExpression e;
  e.ScopedNames = true;
  e.ScopeHash = 255;
  e.MainScopeHash = 0x1A2B;
  // A suffix is an underscore and the hash as 16 lower-case hex digits, zero-padded, so 255 gives
  // ff with 14 zeros in front.
  EXPECT_EQ(e.LocalScopeSuffix(), "_00000000000000ff");
  EXPECT_EQ(e.MainScopeSuffix(), "_0000000000001a2b");
  e.SetVariable("v_00000000000000ff", TVariant::Int64(1));
  e.SetVariable("v", TVariant::Int64(2));
  e.SetVariable("v_0000000000001a2b", TVariant::Int64(3));
  e.SetVariable("w", TVariant::Int64(4));
  e.SetVariable("m_0000000000001a2b", TVariant::Int64(5));
  e.SetConstant("c_00000000000000ff", TVariant::Int64(6));

  const struct {
    const char* Name;
    bool Found;
    const char* Key;
  } cases[] = {
      {"v", true, "v_00000000000000ff"},  // the function's own first
      {"V", true, "v_00000000000000ff"},
      {"w", true, "w"},                   // then the bare name
      {"m", true, "m_0000000000001a2b"},  // then the main program
      {"c", false, ""},                   // constants are another map
      {"q", false, ""},
  };
  for (const auto& c : cases) {
    // Starts with junk to show that a failed lookup sets the key to empty text.
    std::string key = "junk";
    EXPECT_EQ(e.FindVariable(c.Name, key), c.Found) << c.Name;
    EXPECT_EQ(key, c.Key) << c.Name;
  }
  std::string key;
  EXPECT_TRUE(e.FindConstant("C", key));
  EXPECT_EQ(key, "c_00000000000000ff");
  // The built-in pi is stored without a suffix and is still found while scoped names are on.
  EXPECT_TRUE(e.FindConstant("pi", key));  // built-ins are unscoped
  EXPECT_EQ(key, "pi");

  // Without scoped names every step tries the bare name only.
  e.ScopedNames = false;
  EXPECT_EQ(e.LocalScopeSuffix(), "");
  // m exists only with the main suffix, so without scoped names it is not found, while v is found
  // by its bare name.
  EXPECT_FALSE(e.FindVariable("m", key));
  EXPECT_TRUE(e.FindVariable("v", key));
  EXPECT_EQ(key, "v");
}

TEST(ExpressionObject, NegativeHashesUseAllSixteenDigits)
{
  TTVCBAlgExpression e;
  e.ScopedNames = true;
  // The hash is printed as its unsigned 64-bit pattern, so -1 gives sixteen f digits.
  e.ScopeHash = -1;
  EXPECT_EQ(e.LocalScopeSuffix(), "_ffffffffffffffff");
}

TEST(ExpressionObject, UserFunctionsThroughTheHandlers)
{
  std::vector<std::string> calls;
  // The first handler computes a call's result and the second gives a function's arity.
  TTVCBAlgExpression e(
      [&](TVariant& result, const std::string& name, std::span<const TVariant> args) {
        calls.push_back(name);
        if (name == "boom") throw std::runtime_error("it broke");
        if (name == "own") throw ETVCBAlgException("own failure");
        // The result is the argument count times 10 plus the first argument, so Two(3, 4) gives
        // 23; adding max(1, 2) = 2 gives 25.
        result = TVariant::Int64(static_cast<std::int64_t>(args.size()) * 10 + args[0].AsInt64());
      },
      [](const std::string& name) { return name == "two" ? 2 : 1; });
  EXPECT_TRUE(e.FunctionExists("anything"));  // whenever a handler is assigned

  e.SetExpression("Two(3, 4) + max(1, 2)");
  EXPECT_EQ(e.Evaluate(), TVariant::Int64(25));
  EXPECT_EQ(calls, (std::vector<std::string>{"two"}));  // built-ins never reach the handler

  // An exception thrown by the handler becomes ekCustom, holding its what() text, at the position
  // of the call's name: 5 in "1 + boom(2)".
  e.SetExpression("1 + boom(2)");
  EXPECT_EQ(e.Evaluate(), TVariant::Int8(0));
  EXPECT_EQ(e.ErrorReporter.Kind, ekCustom);
  EXPECT_EQ(e.ErrorReporter.Position, 5);
  EXPECT_EQ(e.ErrorReporter.Message, "it broke");
  // The message layout is the position in brackets, the error kind, the message, the expression
  // text on its own line, and a caret under the failing column.
  EXPECT_EQ(e.GetErrorMessage(), "(5) Error #ekCustom it broke: \r\n1 + boom(2)\r\n    ^");

  // The language's own exception from a handler is reported too, never silently swallowed.
  e.SetExpression("own(1)");
  EXPECT_EQ(e.Evaluate(), TVariant::Int8(0));
  EXPECT_EQ(e.ErrorReporter.Kind, ekCustom);
  EXPECT_EQ(e.ErrorReporter.Message, "own failure");

  // The call is written with one argument while the arity handler says two, which gives a count
  // error.
  e.SetExpression("two(1)");  // written count differs from the handler's arity
  e.Evaluate();
  EXPECT_EQ(e.ErrorReporter.Kind, ekInvalidParametersCount);
}

TEST(ExpressionObject, ANegativeArityMeansNoSuchFunction)
{
  // The handler knows "none" (no parameters) and "one"; every other name is unknown to it, with
  // or without arguments, and is never called.
  int called = 0;
  TTVCBAlgExpression e(
      [&](TVariant& result, const std::string&, std::span<const TVariant>) {
        ++called;
        result = TVariant::Int64(1);
      },
      [](const std::string& name) { return name == "none"  ? 0
                                           : name == "one" ? 1
                                                           : -1; });
  const struct {
    const char* Text;
    TTVCBAlgErrorKind Kind;
    std::int64_t Position;
  } cases[] = {
      {"none()", ekNone, -1},
      {"one(5)", ekNone, -1},
      {"one()", ekInvalidParametersCount, 1},
      {"renamed()", ekUnknownFunction, 1},
      {"renamed(1)", ekUnknownFunction, 1},
      {"2 * renamed(1, 2)", ekUnknownFunction, 5},
      // Not a function, so assigning to it is assigning to an unknown name.
      {"renamed := 1", ekUnknownIdentifier, 1},
      {"one := 1", ekInvalidAssignment, 1},
  };
  for (const auto& c : cases) {
    called = 0;
    e.SetExpression(c.Text);
    e.Evaluate();
    EXPECT_EQ(e.ErrorReporter.Kind, c.Kind) << c.Text;
    EXPECT_EQ(e.ErrorReporter.Position, c.Position) << c.Text;
    // The call handler runs only for calls that pass the checks; every failing case must leave
    // called at 0.
    EXPECT_EQ(called, c.Kind == ekNone ? 1 : 0) << c.Text;
  }
  // FunctionExists asks the arity handler, and any name with a negative arity counts as absent;
  // ONE matches one regardless of case.
  EXPECT_TRUE(e.FunctionExists("ONE"));
  EXPECT_FALSE(e.FunctionExists("renamed"));
  // A handler that refuses by throwing also means no such function.
  e.OnFunctionArity = [](const std::string&) -> int { throw std::runtime_error("no"); };
  EXPECT_FALSE(e.FunctionExists("one"));
  // Built-ins are still found when the arity handler throws.
  EXPECT_TRUE(e.FunctionExists("sqr"));
}

TEST(ExpressionObject, LackOfMemoryIsReportedWithTheLocalisedText)
{
  TTVCBAlgExpression e([](TVariant&, const std::string&, std::span<const TVariant>) { throw std::bad_alloc(); },
                       [](const std::string&) { return 0; });
  const std::string stored = AlgOutOfMemoryMessage;
  // Replaces the global out-of-memory text for this test; it is restored right after evaluating so
  // later tests see the stored text.
  AlgOutOfMemoryMessage = "Out of memory.";
  e.SetExpression("1 + grow()");
  EXPECT_EQ(e.Evaluate(), TVariant::Int8(0));
  AlgOutOfMemoryMessage = stored;
  EXPECT_EQ(e.ErrorReporter.Kind, ekCustom);
  EXPECT_EQ(e.ErrorReporter.Position, 5);
  EXPECT_EQ(e.ErrorReporter.Message, "Out of memory.");
}

TEST(ExpressionObject, UnknownFunctionWithoutHandler)
{
  TTVCBAlgExpression e;
  EXPECT_FALSE(e.FunctionExists("nosuch"));
  TVariant result;
  const TVariant args[] = {TVariant(1)};
  // Called directly, outside any evaluation, the unknown name is reported at position 0 and the
  // result stays empty.
  e.CallFunction(result, "nosuch", args);
  EXPECT_EQ(e.ErrorReporter.Kind, ekUnknownFunction);
  EXPECT_EQ(e.ErrorReporter.Position, 0);
  EXPECT_FALSE(e.HasError());  // position 0 gives no text
  EXPECT_TRUE(result.IsEmpty());

  // A built-in can be called directly by name, ignoring case; the square of 1 is the integer 1.
  e.CallFunction(result, "SQR", args);
  EXPECT_EQ(result, TVariant::Int64(1));
}

TEST(ExpressionObject, ClearDropsEverythingUntilRegisteredAgain)
{
  TTVCBAlgExpression e;
  e.SetVariable("x", TVariant(1));
  e.SetExpression("x + ");
  // Clear also drops the built-in constants and functions, the notation and the pending error.
  e.Clear();
  EXPECT_TRUE(e.Variables.IsEmpty());
  EXPECT_TRUE(e.Constants.IsEmpty());
  EXPECT_TRUE(e.Functions.IsEmpty());
  EXPECT_TRUE(e.Postfix.IsEmpty());
  EXPECT_FALSE(e.HasError());
  e.SetExpression("pi");
  e.Evaluate();
  EXPECT_EQ(e.ErrorReporter.Kind, ekUnknownIdentifier);
  e.SetExpression("sin(1)");
  e.Evaluate();
  EXPECT_EQ(e.ErrorReporter.Kind, ekUnknownFunction);
  // RegisterBuiltIns puts the built-ins back after Clear. sin(pi) is compared within a tolerance
  // because floating point does not give exactly 0.
  e.RegisterBuiltIns();
  e.SetExpression("sin(pi)");
  EXPECT_NEAR(e.Evaluate().AsDouble(), 0.0, 1e-15);
  EXPECT_FALSE(e.HasError());
}

TEST(ExpressionObject, OwnFunctionsDoNotChangeTheSharedBuiltIns)
{
  TTVCBAlgExpression a;
  // SetFunction takes a callable and its arity. Replacing SIN here changes this object only, so
  // sin(0) + twice(4) gives 7 + 8 = 15.
  a.SetFunction("SIN", {[](std::span<const TVariant>) { return TVariant::Int64(7); }, 1});
  a.SetFunction("twice", {[](std::span<const TVariant> v) { return TVariant::Int64(v[0].AsInt64() * 2); }, 1});
  a.SetExpression("sin(0) + twice(4)");
  EXPECT_EQ(a.Evaluate(), TVariant::Int64(15));
  TTVCBAlgExpression b;
  b.SetExpression("sin(0)");
  // A second object still has the real sin and has no twice.
  EXPECT_EQ(b.Evaluate(), TVariant::Double(0.0));
  EXPECT_FALSE(b.FunctionExists("twice"));
}

TEST(ExpressionObject, OwnConstantsDoNotChangeOtherObjects)
{
  TTVCBAlgExpression a;
  // SetConstant folds PI to lower case and replaces the built-in value in this object only.
  a.SetConstant("PI", TVariant::Int64(3));
  a.SetConstant("k", TVariant::Int64(1));
  EXPECT_EQ(a.GetConstant("pi"), TVariant::Int64(3));
  TTVCBAlgExpression b;
  EXPECT_EQ(b.GetConstant("pi"), TVariant(3.141592653589793));
  EXPECT_FALSE(b.Constants.Contains("k"));
  EXPECT_EQ(b.Constants.Size(), 4u);
}

TEST(ErrorReporter, DefaultMessageText)
{
  TTVCBAlgErrorReporter r;
  EXPECT_EQ(r.Kind, ekNone);
  // A new reporter holds no error at position -1, with empty message text.
  EXPECT_EQ(r.Position, -1);
  EXPECT_EQ(r.GetMessage(), "");
  r.Expression = "a + + b";
  r.Report(ekInvalidSyntax, 5, "");
  // The caret follows position - 1 spaces, so position 5 puts four spaces before it.
  EXPECT_EQ(r.GetMessage(), "(5) Error #ekInvalidSyntax: \r\na + + b\r\n    ^");
  r.Report(ekBracketMismatch, 1, "");
  EXPECT_EQ(r.GetMessage(), "(1) Error #ekBracketMismatch: \r\na + + b\r\n^");
  // A caller's position far past the text does not build a huge caret line.
  r.Report(ekInvalidSyntax, 1'000'000'000'000, "");
  EXPECT_LT(r.GetMessage().size(), 100u);

  // ekNone, or position 0 with any kind, gives empty text.
  r.Report(ekNone, 7, "");
  EXPECT_EQ(r.GetMessage(), "");  // no error whatever the position
  r.Report(ekInvalidValue, 0, "");
  EXPECT_EQ(r.GetMessage(), "");
  r.Report(ekCustom, 2, "bad");
  // Clear resets the kind, position and expression text; Message keeps its value.
  r.Clear();
  EXPECT_EQ(r.GetMessage(), "");
  EXPECT_EQ(r.Position, -1);
  EXPECT_EQ(r.Expression, "");
  EXPECT_EQ(r.Message, "bad");  // kept by Clear
}

TEST(ErrorReporter, Callbacks)
{
  TTVCBAlgErrorReporter r;
  int seen = 0;
  // OnError is called once for each Report with the kind, position and message given to it.
  r.OnError = [&](TTVCBAlgErrorKind k, std::int64_t p, const std::string& m) {
    ++seen;
    EXPECT_EQ(k, ekCustom);
    EXPECT_EQ(p, 3);
    EXPECT_EQ(m, "why");
  };
  // OnFormat replaces the whole built-in text; here it uses the table entry except for ekCustom.
  r.OnFormat = [](std::string& text, TTVCBAlgErrorKind k, std::int64_t p, const std::string& m) {
    text = "[" + std::to_string(p) + "] " + (k == ekCustom ? m : AlgErrorMessages[k]);
  };
  r.Report(ekCustom, 3, "why");
  EXPECT_EQ(seen, 1);
  EXPECT_EQ(r.GetMessage(), "[3] why");
  // With OnError removed, Report still works and OnFormat still shapes the text, here with the
  // stored Polish message.
  r.OnError = nullptr;
  r.Report(ekInvalidSyntax, 4, "");
  EXPECT_EQ(r.GetMessage(), "[4] Nieprawidłowa składnia.");
}

TEST(AlgTables, PolishDefaultsOverwritableEntryByEntry)
{
  // Error messages are indexed by error kind; ekNone and ekCustom have no text of their own.
  EXPECT_EQ(AlgErrorMessages[ekNone], "");
  EXPECT_EQ(AlgErrorMessages[ekCustom], "");
  EXPECT_EQ(AlgErrorMessages[ekBracketMismatch], "Niezgodność nawiasów.");
  EXPECT_EQ(AlgErrorMessages[ekAssignedValuesTypesNotCompatible],
            "Typ przypisywanego wyrażenia nie jest zgodny z typem zmiennej.");
  EXPECT_EQ(AlgTypeNames[0], "Z");
  EXPECT_EQ(AlgTypeNames[9], "tablica[tekst]");
  EXPECT_EQ(AlgTypeNames[12], "dowolny");
  EXPECT_EQ(AlgKeywordNames[kkConst], "stała");
  EXPECT_EQ(AlgReturnKindNames[2], "liczba zmiennoprzecinkowa");
  EXPECT_STREQ(AlgErrorKindName(ekMaxOneAssignmentAllowedOnly), "ekMaxOneAssignmentAllowedOnly");

  // Entries can be overwritten one at a time without changing the others. This test has no
  // fixture, so it calls ResetAlgTables itself before it ends.
  AlgErrorMessages[ekInvalidSyntax] = "Invalid syntax.";
  AlgTypeNames[1] = "real";
  EXPECT_EQ(AlgErrorMessages[ekInvalidValue], "Niepoprawna wartość.");  // others untouched
  ResetAlgTables();
  EXPECT_EQ(AlgErrorMessages[ekInvalidSyntax], "Nieprawidłowa składnia.");
  EXPECT_EQ(AlgTypeNames[1], "R");
}

TEST(ExpressionModule, RealDivisionByZeroGivesInfinityWithoutATrap)
{
  TTVCBAlgExpression e;
  // Real division follows IEEE rules: 5 / 0 gives +Inf, 0 / 0 gives NaN and -1 / 0.0 gives -Inf,
  // and none of them raises an error.
  e.SetExpression("5 / 0");
  const TVariant v = e.Evaluate();
  EXPECT_FALSE(e.HasError());
  ASSERT_TRUE(v.IsFloating());
  EXPECT_TRUE(std::isinf(v.AsDouble()) && v.AsDouble() > 0);
  e.SetExpression("0 / 0");
  EXPECT_TRUE(std::isnan(e.Evaluate().AsDouble()));
  e.SetExpression("-1 / 0.0");
  EXPECT_EQ(e.Evaluate(), TVariant(-HUGE_VAL));
}

TEST(ExpressionObject, StateFollowsTheSteps)
{
  TTVCBAlgExpression e;
  e.SetExpression("1 +");
  // State is 1 once a text is set, whether or not setting it succeeded, and a failed evaluation
  // leaves it at 1.
  EXPECT_EQ(e.State, 1);
  e.Evaluate();
  EXPECT_EQ(e.State, 1);  // failed evaluation
  e.SetExpression("1 + 1");
  EXPECT_EQ(e.State, 1);
  e.Evaluate();
  // A successful evaluation moves State to 2.
  EXPECT_EQ(e.State, 2);
  e.SetExpression("   ");
  // A blank text drops the notation and sets State to 0.
  EXPECT_EQ(e.State, 0);
  EXPECT_EQ(e.Evaluate(), TVariant(""));  // a blank text never runs the previous notation
}

}  // namespace
