/*
 * Tests the expression parser in TTVCBAlgExpression. Each ParseCase row is set into an expression
 * with SetExpression, and the resulting Postfix deque is turned into text by RpnText. That text,
 * the ErrorReporter kind and the ErrorReporter position are then compared with the row. Other
 * tests call Parse directly, once after a forced tokenizer error and once with no tokens at all.
 * The file also covers the bounds checks of the token deque and stack, and the GetPrecedence value
 * for a sample of token kinds.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "ExprTestUtil.h"
#include "expr/Expression.h"
#include "tests/support/RowNames.h"

namespace {

// With the defaults ekNone and -1, the row expects no error.
struct ParseCase {
  const char* Text;
  const char* Rpn;  // expected notation without positions, or "" with an error
  TTVCBAlgErrorKind Error = ekNone;
  std::int64_t Position = -1;
};

// Each row of kParseCases runs as its own test instance.
class ParserTest : public ::testing::TestWithParam<ParseCase> {};

// Tokens are joined by single spaces without positions. Function tokens also get "/" and their
// argument count, so "max(1, 2)" renders as "Integer(1) Integer(2) Function('max')/2".
std::string RpnText(const TTVCBAlgTokenDeque& rpn)
{
  std::string s;
  for (const TTVCBAlgToken& t : rpn) {
    if (!s.empty()) s += ' ';
    s += TokenText(t, false);
    if (t.Kind == atkFunction) s += "/" + IntToText(t.ArgCount);
  }
  return s;
}

TEST_P(ParserTest, NotationAndErrors)
{
  const ParseCase& c = GetParam();
  TTVCBAlgExpression e;
  e.SetExpression(c.Text);
  EXPECT_EQ(RpnText(e.Postfix), c.Rpn) << c.Text;
  EXPECT_EQ(e.ErrorReporter.Kind, c.Error) << c.Text;
  EXPECT_EQ(e.ErrorReporter.Position, c.Position) << c.Text;
  // State is 1 after SetExpression for every row, the error rows included.
  EXPECT_EQ(e.State, 1);
}

// The count in "max(1 2)" is /1 although two values are written. "-2 ** 2" shows Power binding
// tighter than the unary Minus.
const ParseCase kParseCases[] = {
    {"1 + 2 * 3", "Integer(1) Integer(2) Integer(3) Multiply Add"},
    {"(1 + 2) * 3", "Integer(1) Integer(2) Add Integer(3) Multiply"},
    {"1 - 2 - 3", "Integer(1) Integer(2) Substract Integer(3) Substract"},
    {"2 ** 3 ** 2", "Integer(2) Integer(3) Integer(2) Power Power"},
    {"-2 ** 2", "Integer(2) Integer(2) Power Minus"},
    {"-2 * 3", "Integer(2) Minus Integer(3) Multiply"},
    {"not not x", "Variable('x') Not Not"},
    // Comparisons bind more loosely than and/or.
    {"a < b and c", "Variable('a') Variable('b') Variable('c') And Less"},
    {"x := 1 + 2", "Variable('x') Integer(1) Integer(2) Add Assignment"},
    // Calls follow their arguments and carry the number written.
    {"max(1, 2)", "Integer(1) Integer(2) Function('max')/2"},
    {"random()", "Function('random')/0"},
    {"max(1 2)", "Integer(1) Integer(2) Function('max')/1"},
    {"sin(cos(x) + 1)", "Variable('x') Function('cos')/1 Integer(1) Add Function('sin')/1"},
    {"f((1), g(2, 3))", "Integer(1) Integer(2) Integer(3) Function('g')/2 Function('f')/2"},
    {"-f(1)", "Integer(1) Function('f')/1 Minus"},
    // Indexing keeps both array brackets.
    {"a[i]", "Variable('a') ArrayOpenElement Variable('i') ArrayCloseElement"},
    {"m[1][2]", "Variable('m') ArrayOpenElement Integer(1) ArrayCloseElement ArrayOpenElement Integer(2) "
                "ArrayCloseElement"},
    {"a[i + 1] * 2",
     "Variable('a') ArrayOpenElement Variable('i') Integer(1) Add ArrayCloseElement Integer(2) Multiply"},
    {"a[b[0]] := 5", "Variable('a') ArrayOpenElement Variable('b') ArrayOpenElement Integer(0) ArrayCloseElement "
                     "ArrayCloseElement Integer(5) Assignment"},
    {"max(a[1], 2)", "Variable('a') ArrayOpenElement Integer(1) ArrayCloseElement Integer(2) Function('max')/2"},
    // Errors: reported at the token after the one being handled, else at the last token.
    {"(1 + 2", "", ekBracketMismatch, 6},
    {"1 + 2) * 3", "", ekBracketMismatch, 8},
    {"1)", "", ekBracketMismatch, 2},
    {"1, 2", "", ekInvalidSyntax, 4},
    {"1]", "", ekBracketMismatch, 2},
    {"a[1", "", ekBracketMismatch, 3},
    {"a[(1]", "", ekBracketMismatch, 5},
    {"(a[1)]", "", ekBracketMismatch, 6},
    {"a[1, 2]", "", ekInvalidSyntax, 6},
    {"max(1,)", "", ekInvalidSyntax, 7},
    {"max(, 1)", "", ekInvalidSyntax, 7},
    {"max(1,,2)", "", ekInvalidSyntax, 8},
};

// RowNames builds each instance's name from the row's Text.
INSTANTIATE_TEST_SUITE_P(Lines, ParserTest, ::testing::ValuesIn(kParseCases),
                         NodrelTest::RowNames(kParseCases, &ParseCase::Text));

TEST(Parser, DoesNothingAfterATokenizerErrorOrForNoTokens)
{
  TTVCBAlgExpression e;
  e.SetExpression("1 + 2");
  ASSERT_FALSE(e.Postfix.IsEmpty());
  // Reporting an error and resetting State to 0 simulates a failed tokenize. Parse must then empty
  // Postfix while keeping the error and State.
  e.ErrorReporter.Report(ekInvalidNumber, 3, "");
  e.State = 0;
  e.Parse(e.Tokenize("1 + 2"));
  EXPECT_TRUE(e.Postfix.IsEmpty());
  EXPECT_EQ(e.ErrorReporter.Kind, ekInvalidNumber);
  EXPECT_EQ(e.State, 0);

  TTVCBAlgExpression f;
  // With an empty token deque, Postfix stays empty, no error is reported, and State stays 0.
  f.Parse(TTVCBAlgTokenDeque());
  EXPECT_TRUE(f.Postfix.IsEmpty());
  EXPECT_EQ(f.ErrorReporter.Kind, ekNone);
  EXPECT_EQ(f.State, 0);
}

TEST(Parser, TokenizerErrorLeavesAnEmptyNotation)
{
  TTVCBAlgExpression e;
  // Positions count from 1, so the '#' in "1 + # 2" is at position 5.
  e.SetExpression("1 + # 2");
  EXPECT_TRUE(e.Postfix.IsEmpty());
  EXPECT_EQ(e.ErrorReporter.Kind, ekUnknownIdentifier);
  EXPECT_EQ(e.ErrorReporter.Position, 5);
}

TEST(TokenContainers, FrontRemovalAndBoundsChecks)
{
  TTVCBAlgTokenDeque d;
  EXPECT_TRUE(d.IsEmpty());
  // Popping an empty deque throws std::out_of_range.
  EXPECT_THROW(d.PopFront(), std::out_of_range);
  for (int k = 1; k <= 3; ++k) {
    TTVCBAlgToken t;
    t.Kind = atkInteger;
    t.Position = k;
    d.Append(t);
  }
  EXPECT_EQ(d.PopFront().Position, 1);
  EXPECT_EQ(d.Size(), 2u);
  // After PopFront, index 0 names the former second token. Size drops to 2, which makes Get(2) out
  // of range.
  EXPECT_EQ(d.Get(0).Position, 2);  // indices follow the front
  EXPECT_THROW(d.Get(2), std::out_of_range);
  // ItemRef returns a writable reference, so the change shows through Get.
  d.ItemRef(1).Value = TVariant::Int8(1);
  EXPECT_EQ(d.Get(1).Value, TVariant::Int8(1));

  TTVCBAlgTokenStack st;
  EXPECT_TRUE(st.IsEmpty());
  EXPECT_THROW(st.Pop(), std::out_of_range);
  st.Push(d.Get(0));
  st.Push(d.Get(1));
  // The stack is last-in first-out, so Position 3, pushed last, comes back first.
  EXPECT_EQ(st.Top().Position, 3);
  EXPECT_EQ(st.Pop().Position, 3);
  EXPECT_EQ(st.Pop().Position, 2);
  EXPECT_TRUE(st.IsEmpty());
}

TEST(Parser, Precedence)
{
  const struct {
    TTVCBAlgTokenKind Kind;
    std::uint16_t Want;
  } cases[] = {{atkFunction, 10},        {atkMinus, 9},        {atkNot, 9},        {atkPower, 9},  {atkAnd, 8},
               {atkModulo, 8},           {atkShiftLeft, 8},    {atkOr, 7},         {atkXor, 7},    {atkAdd, 7},
               {atkArrayOpenElement, 6}, {atkGreaterEqual, 5}, {atkAssignment, 0}, {atkInteger, 0}};
  for (const auto& c : cases) {
    TTVCBAlgToken t;
    t.Kind = c.Kind;
    // AlgTokenKindName labels which kind failed.
    EXPECT_EQ(GetPrecedence(t), c.Want) << AlgTokenKindName(c.Kind);
  }
}

}  // namespace
