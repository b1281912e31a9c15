/*
 * Runs table-driven expression texts through TTVCBAlgExpression with a fixed set of variables.
 * Each case is compared as one line of text: the result's kind and value, or the error kind and
 * its 1-based position. Other tests check what each assignment stores, that writing an element
 * reuses the storage of a solely owned array, that long joins of text give the right result and
 * leave their operands unchanged, which operator tokens are marked, and how suffixed names resolve
 * in scopes. Every case builds a new object, so variables changed by one case never reach another.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "ExprTestUtil.h"
#include "expr/Expression.h"
#include "expr/FloatFormat.h"
#include "tests/support/RowNames.h"

namespace {

// "int64:7", "double:3.5", "bool:true", "string:abc", "array:3", or "ekKind@position".
std::string Render(const TTVCBAlgExpression& e, const TVariant& v)
{
  // The error takes precedence over the value. The position counts from 1 and points at the
  // failing token, so "5 div 0" reports 3, where div starts.
  if (e.HasError())
    return std::string(AlgErrorKindName(e.ErrorReporter.Kind)) + "@" + IntToText(e.ErrorReporter.Position);
  // An array renders only the element count of its first dimension. An empty or null value renders
  // only its kind and the colon.
  std::string s = v.KindName();
  s += ':';
  if (v.IsArray())
    s += IntToText(v.Bounds(0).Count());
  else if (!v.IsEmpty() && !v.IsNull())
    s += v.ToText();
  return s;
}

// The variables every case sees.
void Declare(TTVCBAlgExpression& e)
{
  // h is 32-bit so cases can check widening; r is real and s is text.
  e.SetVariable("i", TVariant::Int64(5));
  e.SetVariable("n", TVariant::Int64(3));
  e.SetVariable("r", TVariant::Double(2.5));
  e.SetVariable("b", TVariant(true));
  e.SetVariable("s", TVariant("abc"));
  e.SetVariable("h", TVariant::Int32(7));
  // The first NewArray argument is the number of dimensions and the second the length of each, so
  // a holds three zeros and m is a 3 by 3 array filled with 1.5.
  e.SetVariable("a", TVariant::NewArray(1, 3, TVariant::Int64(0)));
  e.SetVariable("m", TVariant::NewArray(2, 3, TVariant::Double(1.5)));
  // Elements of u are never assigned, so reading u[0] fails even though the index is in range.
  e.SetVariable("u", TVariant::NewArray(1, 2));  // unassigned elements
  // Every element of bi is 2, so a[bi[0]] means a[2].
  TVariant idx = TVariant::NewArray(1, 2, TVariant::Int64(2));
  e.SetVariable("bi", idx);
}

struct EvalCase {
  const char* Text;
  const char* Want;
};

class EvaluatorTest : public ::testing::TestWithParam<EvalCase> {};

TEST_P(EvaluatorTest, ValueOrError)
{
  const EvalCase& c = GetParam();
  TTVCBAlgExpression e;
  Declare(e);
  e.SetExpression(c.Text);
  const TVariant v = e.Evaluate();
  EXPECT_EQ(Render(e, v), c.Want) << c.Text;
  // A failed evaluation must return the 8-bit zero and leave State at 1.
  if (e.HasError()) {
    EXPECT_EQ(v, TVariant::Int8(0)) << c.Text;
    EXPECT_EQ(e.State, 1);
  }
}

// The cases cover integer and real arithmetic, wrap-around at the 64-bit limits, logical and
// bitwise operators, comparisons of text, numbers and Booleans, array indexing and its failures,
// assignment targets, and syntax errors the evaluator has to catch. As the cases show, div
// truncates towards zero and mod takes the sign of the left operand (-7 mod 2 is -1). True acts as
// -1 in integer arithmetic. A failing right operand of and or or is skipped only when the left
// operand already decides the result.
const EvalCase kEvalCases[] = {
    // Arithmetic and its types.
    {"7 / 2", "double:3.5"},
    {"7 div 2", "int64:3"},
    {"-7 div 2", "int64:-3"},
    {"-7 mod 2", "int64:-1"},
    {"7 mod -2", "int64:1"},
    {"5 div 0", "ekIntegerDivisionByZero@3"},
    {"5 mod 0", "ekIntegerDivisionByZero@3"},
    {"5 / 0", "double:+Inf"},
    {"1 + 2.5", "double:3.5"},
    {"1 + 2", "int64:3"},
    {"h + h", "int64:14"},  // 32-bit operands give a 64-bit result
    {"'ab' + 'c'", "string:abc"},
    {"1 + 'a'", "ekInvalidConversion@3"},
    {"'a' * 2", "ekInvalidConversion@5"},
    {"2.5 div 2", "ekInvalidConversion@5"},
    {"b + 1", "int64:0"},  // True counts as -1
    {"-b", "int64:1"},
    {"-r", "double:-2.5"},
    {"+s", "ekInvalidOperation@1"},
    {"1e3 + 1", "int64:1001"},
    {"2 ** 10", "int64:1024"},
    {"2 ** 0.5", "double:1.4142135623731"},
    {"2 ** -1", "int64:0"},
    {"-1 ** 3", "int64:-1"},
    {"(-1) ** -3", "int64:-1"},
    {"1 ** -5", "int64:1"},
    {"0 ** -1", "ekInvalidValue@3"},
    {"2 ** 4294967296", "ekInvalidValue@3"},
    {"3 ** 40", "int64:-6289078614652622815"},  // exact, wrapped
    {"1 shl 3", "int64:8"},
    {"-1 shl 1", "ekInvalidValue@4"},
    {"1 shl -1", "ekInvalidValue@3"},
    {"1 shl 64", "int64:1"},  // by R mod 64
    {"1 shl 63", "int64:-9223372036854775808"},
    {"256 shr 4", "int64:16"},
    {"1.5 shl 1", "ekInvalidConversion@5"},
    // Exact 64-bit integers with wrap-around, no undefined behaviour.
    {"9223372036854775807 + 1", "int64:-9223372036854775808"},
    {"-9223372036854775807 - 2", "int64:9223372036854775807"},
    {"4611686018427387904 * 4", "int64:0"},
    {"(-9223372036854775807 - 1) div -1", "int64:-9223372036854775808"},
    {"(-9223372036854775807 - 1) mod -1", "int64:0"},
    {"-(-9223372036854775807 - 1)", "int64:-9223372036854775808"},
    {"9007199254740993 div 1", "int64:9007199254740993"},
    {"9007199254740993 mod 10", "int64:3"},
    // Logical and bitwise.
    {"true and false", "bool:false"},
    {"6 and 3", "int64:2"},
    {"6 or 3", "int64:7"},
    {"6 xor 3", "int64:5"},
    {"true xor true", "bool:false"},
    {"b and 1", "int64:1"},  // Boolean with integer: bitwise
    {"not 0", "int64:-1"},
    {"not true", "bool:false"},
    {"not not b", "bool:true"},
    {"not 1.5", "ekInvalidOperation@1"},
    {"'a' and true", "ekInvalidConversion@5"},
    // Comparisons.
    {"1 < 2", "bool:true"},
    {"2 = 2.0", "bool:true"},
    {"9007199254740993 = 9007199254740992", "bool:false"},
    {"'ab' < 'b'", "bool:true"},
    {"'ab' < 'abc'", "bool:true"},
    {"'B' < 'a'", "bool:true"},  // bytes, case-sensitive
    {"nan = nan", "bool:false"},
    {"nan <> nan", "bool:true"},
    {"true = -1", "bool:true"},
    {"'1' = 1", "ekInvalidOperation@5"},
    {"1 < 2 and 3", "bool:true"},  // and binds first: 2 and 3 = 2, then 1 < 2
    {"(1 < 2) and (3 < 4)", "bool:true"},
    // Arrays.
    {"a", "array:3"},
    {"a[0]", "int64:0"},
    {"a[3]", "ekArrayElementDoesNotExist@4"},
    {"a[-1]", "ekArrayElementDoesNotExist@5"},
    {"a[4294967296]", "ekArrayElementDoesNotExist@13"},
    {"a[1.5]", "ekInvalidArrayOperation@6"},
    {"a['x']", "ekInvalidArrayOperation@6"},
    {"a[b]", "ekArrayElementDoesNotExist@4"},  // True is -1
    {"m[1][2]", "double:1.5"},
    {"m[1]", "ekArrayElementDoesNotExist@4"},
    {"m[1][2][0]", "ekArrayElementDoesNotExist@10"},
    {"i[0]", "ekArrayElementDoesNotExist@4"},
    {"u[0]", "ekArrayElementDoesNotExist@4"},
    {"a[bi[0]]", "int64:0"},
    {"(2 > 5) and (a[3] = 1)", "bool:false"},
    {"(2 < 5) or (a[3] = 1)", "bool:true"},
    {"(2 < 5) and (a[3] = 1)", "ekArrayElementDoesNotExist@17"},
    {"(2 > 5) or (a[3] = 1)", "ekArrayElementDoesNotExist@16"},
    {"(2 > 5) xor (a[3] = 1)", "ekArrayElementDoesNotExist@17"},
    {"(i < n) and (a[i] > 0)", "bool:false"},
    {"a[3]", "ekArrayElementDoesNotExist@4"},
    // Assignments.
    {"i := 'text'", "ekAssignedValuesTypesNotCompatible@3"},
    {"b := 1", "int64:1"},
    {"s := 'x' + s", "string:xabc"},
    {"r := 1", "int64:1"},
    {"pi := 1", "ekInvalidAssignment@1"},
    {"sin := 1", "ekInvalidAssignment@1"},
    {"nosuch := 1", "ekUnknownIdentifier@1"},
    {"1 := 2", "ekInvalidAssignment@3"},
    {"i + 1 := 2", "ekInvalidAssignment@7"},
    {"i = 1 := 2", "ekInvalidAssignment@7"},
    {"a[0] * 3 := 4", "ekInvalidAssignment@10"},
    {"-i := 2", "ekInvalidAssignment@4"},
    {"i 5 := 2", "ekInvalidAssignment@5"},
    {"abs(i) := 2", "ekInvalidAssignment@8"},
    {"(i) := 6", "int64:6"},
    {"a[3] := 1", "ekArrayElementDoesNotExist@4"},
    {"a[0] := 'x'", "ekAssignedValuesTypesNotCompatible@6"},
    {"u[0] := 1", "ekArrayElementDoesNotExist@4"},
    {"a := 1", "ekAssignedValuesTypesNotCompatible@3"},
    {"i := max(1 2)", "ekInvalidParametersCount@6"},
    {"i := max(1, 2, 3)", "ekInvalidParametersCount@6"},
    {"i := 1 2", "ekInvalidAssignment@3"},
    // Syntax left for the evaluator.
    {"-", "ekInvalidSyntax@1"},
    {"1 2", "ekInvalidSyntax@3"},
    {"(1, 2)", "ekInvalidSyntax@5"},
    {"max(1 2)", "ekInvalidParametersCount@1"},
    {"max(1, 2, 3)", "ekInvalidParametersCount@1"},
    {"1 + max(2)", "ekInvalidParametersCount@5"},
    {"random(1)", "ekInvalidParametersCount@1"},
    {"nosuch(1)", "ekUnknownFunction@1"},
    {"zz", "ekUnknownIdentifier@1"},
    {"", "string:"},
    {"  \t", "string:"},
};

// Names each instantiated case after its expression text, so a failing row can be recognised in
// the output.
INSTANTIATE_TEST_SUITE_P(Lines, EvaluatorTest, ::testing::ValuesIn(kEvalCases),
                         NodrelTest::RowNames(kEvalCases, &EvalCase::Text));

// Key is the variable to read back after evaluation. Indices, when given, pick one element of it,
// one index per dimension.
struct StoreCase {
  const char* Text;
  const char* Key;
  std::vector<std::int64_t> Indices;  // element of the stored array, or none
  TVariant Want;
};

TEST(Evaluator, AssignmentsStoreExactlyTheTarget)
{
  // Declare starts i at 5 and every element of a at 0, so a rejected line must leave exactly those
  // values.
  const StoreCase cases[] = {
      {"i := i + 1", "i", {}, TVariant::Int64(6)},
      {"I := 2.5", "i", {}, TVariant::Double(2.5)},  // no conversion by the variable's type
      {"a[1] := 7", "a", {1}, TVariant::Int64(7)},
      {"a[bi[0]] := 5", "a", {2}, TVariant::Int64(5)},
      {"m[2][0] := m[1][1] + 1", "m", {2, 0}, TVariant::Double(2.5)},
      {"a[1] := a[1] + 1", "a", {1}, TVariant::Int64(1)},
      // Nothing is stored by a rejected target or a wrong call.
      {"i + 1 := 2", "i", {}, TVariant::Int64(5)},
      {"i := max(1 2)", "i", {}, TVariant::Int64(5)},
      {"i := max(1, 2, 3)", "i", {}, TVariant::Int64(5)},
      {"i := 1 2", "i", {}, TVariant::Int64(5)},
      {"a[0] * 3 := 4", "a", {0}, TVariant::Int64(0)},
  };
  for (const StoreCase& c : cases) {
    TTVCBAlgExpression e;
    Declare(e);
    e.SetExpression(c.Text);
    e.Evaluate();
    const TVariant* stored = e.GetVariableRef(c.Key);
    ASSERT_NE(stored, nullptr) << c.Text;
    // ElementAt takes the whole index list and returns null when there is no such element; the
    // next assert checks for that.
    const TVariant* v = c.Indices.empty() ? stored : stored->ElementAt(c.Indices);
    ASSERT_NE(v, nullptr) << c.Text;
    // The error message is printed with the failure, so an unexpected error shows up directly.
    EXPECT_EQ(*v, c.Want) << c.Text << " -> " << e.GetErrorMessage();
  }
}

TEST(Evaluator, ElementWriteDoesNotCopyASolelyOwnedArray)
{
  TTVCBAlgExpression e;
  // The array is large, so copying it would be noticeable, and the variable holds the only
  // reference to it.
  e.SetVariable("a", TVariant::NewArray(1, 1000, TVariant::Int64(0)));
  e.SetVariable("i", TVariant::Int64(3));
  // Keeps the address of element 0; if the write had copied the array, this address would differ
  // afterwards.
  const TVariant* before = e.GetVariableRef("a")->ElementAt({0});
  e.SetExpression("a[i] := a[i] + 1");
  e.Evaluate();
  EXPECT_EQ(*e.GetVariableRef("a")->ElementAt({3}), TVariant::Int64(1));
  EXPECT_EQ(e.GetVariableRef("a")->ElementAt({0}), before);  // same storage

  // A copy held outside keeps its own values.
  const TVariant outside = *e.GetVariableRef("a");
  // Evaluates the same notation again, so a[3] rises from 1 to 2 in the variable while outside
  // still holds 1.
  e.Evaluate();
  EXPECT_EQ(*e.GetVariableRef("a")->ElementAt({3}), TVariant::Int64(2));
  EXPECT_EQ(*outside.ElementAt({3}), TVariant::Int64(1));
}

TEST(Evaluator, JoinsGrowOneTextAndLeaveTheirOperandsAlone)
{
  TTVCBAlgExpression e;
  e.SetVariable("s", TVariant("ab"));
  e.SetVariable("t", TVariant(""));
  // A long chain, built here: each join appends to the text the previous one made.
  std::string line = "t := s";
  std::string want = "ab";
  for (int k = 0; k < 2000; ++k) {
    // An even k appends the literal and an odd k appends s, matching what is added to want on the
    // next line.
    line += k % 2 ? " + s" : " + 'x'";
    want += k % 2 ? "ab" : "x";
  }
  e.SetExpression(line);
  EXPECT_EQ(e.Evaluate(), TVariant(want));
  EXPECT_EQ(*e.GetVariableRef("t"), TVariant(want));
  // The variable and the literals the chain started from keep their texts.
  EXPECT_EQ(*e.GetVariableRef("s"), TVariant("ab"));
  EXPECT_EQ(e.Evaluate(), TVariant(want)) << "the same notation again gives the same text";
  // A join with the empty literal must not drop or repeat any of the text around it.
  e.SetExpression("s + s + '' + s");
  EXPECT_EQ(e.Evaluate(), TVariant("ababab"));
  EXPECT_EQ(*e.GetVariableRef("s"), TVariant("ab"));
}

TEST(Evaluator, MarksLogicalAndBitwiseTokens)
{
  TTVCBAlgExpression e;
  Declare(e);
  // Mixes Boolean operands (b, true and comparisons) with integer ones (6, 3 and 2) so that both
  // kinds of each operator appear.
  e.SetExpression("not (b and true) or (6 xor 3 = 5) and not 2 = -3");
  e.Evaluate();
  ASSERT_FALSE(e.HasError()) << e.GetErrorMessage();
  std::string marks;
  // Collects only not, and, or and xor, in postfix order, with each token's value as TokenText
  // prints it.
  for (const TTVCBAlgToken& t : e.Postfix)
    if (t.Kind == atkNot || t.Kind == atkAnd || t.Kind == atkOr || t.Kind == atkXor) marks += TokenText(t, false) + " ";
  // Notation order: b true and(0) not(0) 6 3 5 = xor ... the comparisons bind last.
  EXPECT_EQ(marks, "And(0i8) Not(0i8) Xor(1i8) Not(1i8) And(1i8) Or(1i8) ");

  // Tokens after the point of failure keep their previous value.
  TTVCBAlgExpression f;
  // Division by zero fails before and and or run, so their tokens are never given a value.
  f.SetExpression("(1 div 0) and (true or false)");
  f.Evaluate();
  for (const TTVCBAlgToken& t : f.Postfix)
    if (t.Kind == atkAnd || t.Kind == atkOr) EXPECT_TRUE(t.Value.IsEmpty());
}

TEST(Evaluator, PendingErrorAndEmptyNotation)
{
  TTVCBAlgExpression e;
  // The unclosed bracket is reported by SetExpression; Evaluate then returns the 8-bit zero
  // without running anything.
  e.SetExpression("1 + (");
  EXPECT_EQ(e.Evaluate(), TVariant::Int8(0));
  TTVCBAlgExpression f;
  // An object with no expression set evaluates to empty text, and this is not an error.
  EXPECT_EQ(f.Evaluate(), TVariant(""));
  EXPECT_FALSE(f.HasError());
}

TEST(Evaluator, CanRunTheSameNotationAgain)
{
  TTVCBAlgExpression e;
  e.SetVariable("i", TVariant::Int64(0));
  e.SetExpression("i := i + 1");
  // Each run reuses the stored notation, so i goes up by one per call and ends at 3.
  for (int k = 0; k < 3; ++k)
    e.Evaluate();
  EXPECT_EQ(e.GetVariable("i"), TVariant::Int64(3));
  // State 2 marks a successful evaluation.
  EXPECT_EQ(e.State, 2);
}

TEST(Evaluator, ScopeLookupPrefersTheRunningFunctionsConstant)
{
  TTVCBAlgExpression e;
  // With ScopedNames on, names are looked up with a suffix made from the scope hashes: the running
  // function's hash first, then the main program's.
  e.ScopedNames = true;
  e.ScopeHash = 0x10;
  e.MainScopeHash = 0x20;
  e.SetConstant("k_0000000000000010", TVariant::Int64(1));  // the function's constant
  e.SetVariable("k_0000000000000020", TVariant::Int64(2));  // a main-program variable
  e.SetVariable("v_0000000000000020", TVariant::Int64(3));
  e.SetExpression("k * 10 + v");
  // k resolves to the function's constant 1 and v to the main variable 3, so k * 10 + v gives 13.
  EXPECT_EQ(e.Evaluate(), TVariant::Int64(13));
  e.SetExpression("k := 5");  // the name means the constant here
  e.Evaluate();
  EXPECT_EQ(e.ErrorReporter.Kind, ekInvalidAssignment);
  // The rejected assignment leaves the main-program variable with the same bare name at 2.
  EXPECT_EQ(*e.Variables.Find("k_0000000000000020"), TVariant::Int64(2));
  e.SetExpression("v := k");
  EXPECT_EQ(e.Evaluate(), TVariant::Int64(1));
  // The assignment stores into the main variable that v resolved to, and returns the assigned
  // value.
  EXPECT_EQ(*e.Variables.Find("v_0000000000000020"), TVariant::Int64(1));
}

}  // namespace
