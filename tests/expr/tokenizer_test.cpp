/*
 * Table-driven tests of the tokenizer on its own. Each case tokenizes one line and compares two
 * things: the token list, written by TokensText as Kind(value)@position with 1-based positions,
 * and the error kind and position left in the reporter. Every failing case expects an empty token
 * list, so no partial list survives an error. The table fixes how sign runs fold into a unary Plus
 * or Minus and when Integer or Real is chosen. It also covers $, % and & literals, whose token
 * keeps the low 32 bits, so $100000000 becomes 0 while more than 64 significant bits is an invalid
 * number. Finally it covers how strings and names are read and which characters are unknown.
 */
#include <gtest/gtest.h>

#include "ExprTestUtil.h"
#include "expr/Expression.h"
#include "tests/support/RowNames.h"

namespace {

// Position defaults to -1, which is the reporter's position when no error was raised, so clean
// lines need not state it.
struct TokenCase {
  const char* Text;
  const char* Tokens;  // expected tokens, or "" with an error
  TTVCBAlgErrorKind Error = ekNone;
  std::int64_t Position = -1;
};

class TokenizerTest : public ::testing::TestWithParam<TokenCase> {};

TEST_P(TokenizerTest, KindsValuesPositionsAndErrors)
{
  const TokenCase& c = GetParam();
  TTVCBAlgExpression e;
  // Tokenize is called directly rather than through SetExpression, so the reporter's text is set
  // here by hand.
  e.ErrorReporter.Expression = c.Text;
  // Tokenize returns a deque even when it fails; for each error case in the table that deque is
  // empty.
  const TTVCBAlgTokenDeque tokens = e.Tokenize(c.Text);
  EXPECT_EQ(TokensText(tokens), c.Tokens) << c.Text;
  EXPECT_EQ(e.ErrorReporter.Kind, c.Error) << c.Text;
  EXPECT_EQ(e.ErrorReporter.Position, c.Position) << c.Text;
}

// Worked cases: in "--x" the two minuses fold into one Plus at 1, and "- + - x" folds three signs
// into Plus. A minus right after an operand, such as a bracket, array close, char, real or
// Boolean, is the binary Substract. "1e3" and "1E+2" stay Integer, while "1e-2" or a value past
// the int64 maximum becomes Real. "'it''s'" splits into two literals because quotes have no
// escape. "'\xC5\xBC'" is a String, not a Char, because its length is two bytes.
const TokenCase kTokenCases[] = {
    // Blank texts and trailing white space.
    {"", ""},
    {" \t\r\n\f", ""},
    {"x \t\r\n", "Variable('x')@1"},
    // Assignment and the one-assignment rule.
    {"x:=1", "Variable('x')@1 Assignment@2 Integer(1)@4"},
    {"x := 1 := 2", "", ekMaxOneAssignmentAllowedOnly, 8},
    {"x : 1", "", ekInvalidSyntax, 3},
    {"x:", "", ekInvalidSyntax, 2},
    // Operators, with both spellings of the shifts and case-insensitive keywords.
    {"a<<2", "Variable('a')@1 ShiftLeft@2 Integer(2)@4"},
    {"a shl 2", "Variable('a')@1 ShiftLeft@3 Integer(2)@7"},
    {"a SHL 2", "Variable('a')@1 ShiftLeft@3 Integer(2)@7"},
    {"a>>b", "Variable('a')@1 ShiftRight@2 Variable('b')@4"},
    {"1<=2<>3>=4<5>6=7", "Integer(1)@1 LessEqual@2 Integer(2)@4 NotEqual@5 Integer(3)@7 GreaterEqual@8 Integer(4)@10 "
                         "Less@11 Integer(5)@12 Greater@13 Integer(6)@14 Equal@15 Integer(7)@16"},
    {"2**3*4/5", "Integer(2)@1 Power@2 Integer(3)@4 Multiply@5 Integer(4)@6 RDivide@7 Integer(5)@8"},
    {"a Div b MOD c", "Variable('a')@1 IDivide@3 Variable('b')@7 Modulo@9 Variable('c')@13"},
    {"not a and b or c xor d",
     "Not@1 Variable('a')@5 And@7 Variable('b')@11 Or@13 Variable('c')@16 Xor@18 Variable('d')@22"},
    {"True or FALSE", "Boolean(true)@1 Or@6 Boolean(false)@9"},
    // Signs: binary after an operand, unary elsewhere, runs folded into one token.
    {"max(1, -2)", "Function('max')@1 BracketOpen@4 Integer(1)@5 Comma@6 Minus@8 Integer(2)@9 BracketClose@10"},
    {"a[-1]", "Variable('a')@1 ArrayOpenElement@2 Minus@3 Integer(1)@4 ArrayCloseElement@5"},
    {"--x", "Plus@1 Variable('x')@3"},
    {"- + - x", "Plus@1 Variable('x')@7"},
    {"1 - -2", "Integer(1)@1 Substract@3 Minus@5 Integer(2)@6"},
    {"1 - - - 2", "Integer(1)@1 Substract@3 Plus@5 Integer(2)@9"},
    {"(1)-a[0]-f(x)-'s'-2.5-true-x",
     "BracketOpen@1 Integer(1)@2 BracketClose@3 Substract@4 Variable('a')@5 ArrayOpenElement@6 "
     "Integer(0)@7 ArrayCloseElement@8 Substract@9 Function('f')@10 BracketOpen@11 Variable('x')@12 "
     "BracketClose@13 Substract@14 Char('s')@15 Substract@18 Real(2.5r)@19 Substract@22 "
     "Boolean(true)@23 Substract@27 Variable('x')@28"},
    // Numbers.
    {"1e3", "Integer(1000)@1"},
    {"2.0", "Real(2r)@1"},
    {"1e-2", "Real(0.01r)@1"},
    {"1E+2", "Integer(100)@1"},
    {"5.", "Real(5r)@1"},
    {"1..2", "", ekInvalidNumber, 3},
    {"1e", "", ekInvalidSyntax, 3},
    {"1e+", "", ekInvalidSyntax, 4},
    {"9223372036854775807", "Integer(9223372036854775807)@1"},
    {"9007199254740993", "Integer(9007199254740993)@1"},  // beyond 2^53, still exact
    {"9223372036854775808", "Real(9.22337203685478E18r)@1"},
    {"1e19", "Real(1E19r)@1"},
    {"$FF", "Integer(255i32)@1"},
    {"$FFFFFFFF", "Integer(-1i32)@1"},
    {"$100000000", "Integer(0i32)@1"},
    {"$0000000000000000000001", "Integer(1i32)@1"},  // leading zeros are not significant
    {"$FFFFFFFFFFFFFFFF", "Integer(-1i32)@1"},
    {"$10000000000000000", "", ekInvalidNumber, 1},
    {"%102", "Integer(2i32)@1 Integer(2)@4"},
    {"&17", "Integer(15i32)@1"},
    {"$G", "", ekInvalidNumber, 1},
    {"x + %2", "", ekInvalidNumber, 5},
    {"&8", "", ekInvalidNumber, 1},
    // Strings: no escapes, an open literal runs to the end, length decides string or char.
    {"'ab'", "String('ab')@1"},
    {"''", "Char('')@1"},
    {"'a'", "Char('a')@1"},
    {"'\xC5\xBC'", "String('\xC5\xBC')@1"},
    {"'it''s'", "String('it')@1 Char('s')@5"},
    {"'open", "String('open')@1"},
    {"'", "Char('')@1"},
    // Names: lower-cased, a name followed by blanks and "(" is a call.
    {"MyVar_1", "Variable('myvar_1')@1"},
    {"_x", "Variable('_x')@1"},
    {"Sin (x)", "Function('sin')@1 BracketOpen@5 Variable('x')@6 BracketClose@7"},
    {"a # b", "", ekUnknownIdentifier, 3},
    {"1.5.3", "", ekUnknownIdentifier, 4},
    {"x;", "", ekUnknownIdentifier, 2},
    {"\"s\"", "", ekUnknownIdentifier, 1},
    {"\xC5\xBC", "", ekUnknownIdentifier, 1},
    {"a\x0B", "", ekUnknownIdentifier, 2},  // vertical tab is no white space
};

// The name generator is built from each case's Text field.
INSTANTIATE_TEST_SUITE_P(Lines, TokenizerTest, ::testing::ValuesIn(kTokenCases),
                         NodrelTest::RowNames(kTokenCases, &TokenCase::Text));

}  // namespace
