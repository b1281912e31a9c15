// Random token soup through the whole pipeline: whatever the line, the expression object must
// neither crash nor hit undefined behaviour (the sanitizer build aborts on both), and an error
// must always come with a kind, a position inside the text and the 8-bit 0 as result.

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "expr/Expression.h"

namespace {

const char* const kPieces[] = {
    "(",         ")",
    "[",         "]",
    ",",         "+",
    "-",         "*",
    "/",         "**",
    "div",       "mod",
    "shl",       "shr",
    "and",       "or",
    "xor",       "not",
    ":=",        "=",
    "<>",        "<",
    "<=",        ">",
    ">=",        "1",
    "0",         "-1",
    "2.5",       "1e3",
    "$FF",       "%101",
    "&7",        "9223372036854775807",
    "'ab'",      "'c'",
    "''",        "true",
    "false",     "i",
    "r",         "s",
    "b",         "a",
    "m",         "pi",
    "nan",       "max",
    "min",       "sqrt",
    "round",     "tointeger",
    "asinteger", "charat",
    "random",    "abs",
    "alength",   "nosuch",
    "x",         " ",
    "#",         ".",
    "1..2",      "'open",
};

TEST(Robustness, RandomLinesNeverCrash)
{
  std::mt19937 gen(20261214);
  std::uniform_int_distribution<std::size_t> piece(0, std::size(kPieces) - 1);
  std::uniform_int_distribution<int> length(1, 14);
  int errors = 0, values = 0;
  for (int line = 0; line < 20000; ++line) {
    std::string text;
    for (int k = length(gen); k > 0; --k) {
      text += kPieces[piece(gen)];
      if (gen() % 2) text += ' ';
    }
    TTVCBAlgExpression e;
    e.SetVariable("i", TVariant::Int64(3));
    e.SetVariable("r", TVariant::Double(-0.5));
    e.SetVariable("s", TVariant("xyz"));
    e.SetVariable("b", TVariant(false));
    e.SetVariable("a", TVariant::NewArray(1, 4, TVariant::Int64(1)));
    e.SetVariable("m", TVariant::NewArray(2, 2, TVariant(true)));
    e.SetExpression(text);
    const TVariant v = e.Evaluate();
    if (e.HasError()) {
      ++errors;
      EXPECT_NE(e.ErrorReporter.Kind, ekNone) << text;
      EXPECT_GE(e.ErrorReporter.Position, 1) << text;
      EXPECT_LE(e.ErrorReporter.Position, static_cast<std::int64_t>(text.size()) + 1) << text;
      EXPECT_EQ(v, TVariant::Int8(0)) << text;
      EXPECT_FALSE(e.GetErrorMessage().empty());
    } else {
      ++values;
      // An empty notation (a blank line, "()") yields the empty text without evaluating.
      if (e.Postfix.IsEmpty())
        EXPECT_EQ(v, TVariant(std::string())) << text;
      else
        EXPECT_EQ(e.State, 2) << text;
    }
  }
  // The soup must exercise both outcomes, or it tests nothing.
  EXPECT_GT(errors, 1000);
  EXPECT_GT(values, 100);
}

}  // namespace
