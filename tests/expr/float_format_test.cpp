/*
 * Checks the locale-independent conversion between doubles and text. FloatToText writes the
 * general format with 15 significant digits, and TextToFloat reads a fixed format back, leaving
 * its output as it was when it refuses the text. One shared table of values and texts drives both
 * the writing test and the round-trip test, so a new row checks both directions. A last test pins
 * the separators and names held by FixedFormatSettings.
 */
#include "expr/FloatFormat.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>

namespace {

// One row of the shared table: a value and the exact text FloatToText must give for it. The
// round-trip test below reads the same rows back.
struct FloatCase {
  double Value;
  const char* Text;
};

// Reference texts of the general format with 15 significant digits.
const FloatCase kFloatCases[] = {
    {2.5, "2.5"},
    {1.0 / 3.0, "0.333333333333333"},
    {1e20, "1E20"},
    {std::numeric_limits<double>::quiet_NaN(), "Nan"},
    {std::numeric_limits<double>::infinity(), "+Inf"},
    {-std::numeric_limits<double>::infinity(), "-Inf"},
    {0.0, "0"},
    {-0.0, "0"},
    {5.0, "5"},
    {100.0, "100"},
    {-2.5, "-2.5"},
    {0.1, "0.1"},
    {0.1 + 0.2, "0.3"},
    {3.141592653589793, "3.14159265358979"},
    {1e14, "100000000000000"},
    {123456789012345.0, "123456789012345"},
    {1e15, "1E15"},  // exponent reaches the precision
    {1234567890123456.0, "1.23456789012346E15"},
    {999999999999999.5, "1E15"},  // rounding carries into a new digit
    {12345678901234.5, "12345678901234.5"},
    {1.5e15, "1.5E15"},
    {-1e20, "-1E20"},
    {1e100, "1E100"},
    {1.5e300, "1.5E300"},
    {1.7976931348623157e308, "1.79769313486232E308"},
    {0.0001, "0.0001"},
    {0.00001, "0.00001"},  // the smallest magnitude still written plainly
    {2e-5, "0.00002"},
    {1.5e-5, "0.000015"},
    {0.000012345678901234, "0.000012345678901234"},
    {1e-6, "1E-6"},
    {1.23456e-6, "1.23456E-6"},
    {-1.5e-7, "-1.5E-7"},
    {1e-100, "1E-100"},
    {5e-324, "4.94065645841247E-324"},
    {0.000123456789, "0.000123456789"},
    {1234.5678, "1234.5678"},
};

TEST(FloatToText, GeneralFormatWith15Digits)
{
  // The expected text is streamed on failure, so a failing row can be told apart from the others
  // in the loop.
  for (const FloatCase& c : kFloatCases)
    EXPECT_EQ(FloatToText(c.Value), c.Text) << c.Text;
}

TEST(FloatToText, IgnoresTheProcessLocale)
{
  // A locale with a decimal comma, when one is installed, must not leak into the text.
  const char* old = std::setlocale(LC_NUMERIC, nullptr);
  // setlocale with a null name only queries the current locale. The result is copied because a
  // later setlocale call may overwrite the buffer it points to.
  const std::string saved = old ? old : "C";
  // Either locale with a decimal comma will do. When neither is installed, the test is skipped and
  // the locale has not been changed.
  if (!std::setlocale(LC_NUMERIC, "pl_PL.UTF-8") && !std::setlocale(LC_NUMERIC, "de_DE.UTF-8"))
    GTEST_SKIP() << "no locale with a decimal comma installed";
  EXPECT_EQ(FloatToText(2.5), "2.5");
  double d = 0;
  // TextToFloat must also read the point under the comma locale, not only FloatToText write it.
  EXPECT_TRUE(TextToFloat("2.5", d));
  EXPECT_EQ(d, 2.5);
  // EXPECT failures do not return early, so this restore still runs and later tests start under
  // the locale they had before.
  std::setlocale(LC_NUMERIC, saved.c_str());
}

struct ReadCase {
  const char* Text;
  bool Ok;
  double Value;
};

TEST(TextToFloat, ReadsTheFixedFormat)
{
  const double inf = std::numeric_limits<double>::infinity();
  // Rows cover blanks around the number, missing digits on either side of the point, signs,
  // exponents and infinities in any case. Underflow to zero is accepted and overflow to infinity
  // is refused. A comma, hex, a doubled point or sign, and the word infinity are all refused.
  const ReadCase cases[] = {
      {"1.5", true, 1.5},   {" 1.5", true, 1.5},   {"1.5 ", true, 1.5}, {".5", true, 0.5},          {"5.", true, 5.0},
      {"+1e3", true, 1000}, {"1E+2", true, 100},   {"-0", true, -0.0},  {"-2.5e-3", true, -0.0025}, {"inf", true, inf},
      {"-INF", true, -inf}, {"1e-400", true, 0.0}, {"1e", false, 0},    {"1,5", false, 0},          {"1e400", false, 0},
      {"", false, 0},       {"  ", false, 0},      {"$10", false, 0},   {"1.5x", false, 0},         {".", false, 0},
      {"0x10", false, 0},   {"1..2", false, 0},    {"--1", false, 0},   {"infinity", false, 0},
  };
  for (const ReadCase& c : cases) {
    // A sentinel starting value shows that a refused text leaves the output untouched.
    double d = 12345;
    EXPECT_EQ(TextToFloat(c.Text, d), c.Ok) << c.Text;
    if (c.Ok)
      EXPECT_EQ(d, c.Value) << c.Text;
    else
      EXPECT_EQ(d, 12345) << c.Text;
  }
  // NaN is checked apart because it never compares equal, so the table's EXPECT_EQ could not hold
  // it.
  double n = 0;
  EXPECT_TRUE(TextToFloat("NaN", n));
  EXPECT_TRUE(std::isnan(n));
}

TEST(TextToFloat, ReadsBackEveryWrittenText)
{
  for (const FloatCase& c : kFloatCases) {
    double d = 0;
    ASSERT_TRUE(TextToFloat(FloatToText(c.Value), d)) << c.Text;
    // For NaN it is enough that the written text parses again; no comparison is possible.
    if (std::isnan(c.Value)) continue;
    if (std::isinf(c.Value)) {
      EXPECT_EQ(d, c.Value);
      continue;
    }
    // 15 digits: equal within the rounding of the 15th digit.
    EXPECT_NEAR(d, c.Value, std::fabs(c.Value) * 1e-14) << c.Text;
  }
}

// Expects the neutral separators and English names. ShortDayNames starts at Sunday with index 0,
// and LongMonthNames ends at December with index 11.
TEST(FixedFormatSettings, HoldsTheNeutralSeparators)
{
  EXPECT_EQ(FixedFormatSettings.DecimalSeparator, '.');
  EXPECT_EQ(FixedFormatSettings.ThousandSeparator, ',');
  EXPECT_EQ(FixedFormatSettings.DateSeparator, '-');
  EXPECT_EQ(FixedFormatSettings.TimeSeparator, ':');
  EXPECT_EQ(FixedFormatSettings.ListSeparator, ',');
  EXPECT_STREQ(FixedFormatSettings.ShortDayNames[0], "Sun");
  EXPECT_STREQ(FixedFormatSettings.LongMonthNames[11], "December");
}

}  // namespace
