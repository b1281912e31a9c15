/*
 * Checks FormatText, a printf-like formatter over a vector of typed arguments, and FormatVariants,
 * which feeds it TVariant values. Each table row pairs a format and its arguments with the exact
 * result. Check runs a row and turns an ETVCBConvertError into a recorded failure, so one bad row
 * does not stop the rest. The tables cover integer, real, text and boolean conversions, argument
 * indices, "*" for width and precision, and the exact error texts for wrong types, missing
 * arguments and malformed specifiers.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "expr/FormatText.h"

namespace {

using A = TFormatArg;

// One formatting row. Args are taken in order unless a specifier names an index.
struct TCase {
  const char* Format;
  std::vector<TFormatArg> Args;
  const char* Expected;
};

// Only ETVCBConvertError is caught, the type the error test expects from FormatText. Any other
// exception escapes and aborts the test.
void Check(const TCase& c)
{
  try {
    EXPECT_EQ(FormatText(c.Format, c.Args), c.Expected) << "format " << c.Format;
  } catch (const ETVCBConvertError& e) {
    ADD_FAILURE() << "format " << c.Format << " failed: " << e.what();
  }
}

TEST(FormatText, IntegerTypes)
{
  // Width pads with spaces on the left, or on the right after "-". Precision pads the digits with
  // zeros after the sign, so %8.5d of -42 gives two spaces, the sign and 00042. %u and %x show the
  // 64-bit two's complement of a negative value, so -255 in hex is FFFFFFFFFFFFFF01.
  const TCase cases[] = {
      {"%d", {A::OfInteger(42)}, "42"},
      {"%d", {A::OfInteger(-5)}, "-5"},
      {"%D", {A::OfInteger(42)}, "42"},
      {"%5d|", {A::OfInteger(42)}, "   42|"},
      {"%-5d|", {A::OfInteger(42)}, "42   |"},
      {"%.5d|", {A::OfInteger(42)}, "00042|"},
      {"%.5d|", {A::OfInteger(-42)}, "-00042|"},  // the sign is not a digit
      {"%8.5d|", {A::OfInteger(-42)}, "  -00042|"},
      {"%-8.5d|", {A::OfInteger(-42)}, "-00042  |"},
      {"%05d|", {A::OfInteger(42)}, "   42|"},  // a leading 0 is part of the width, no flag
      {"%3d|", {A::OfInteger(123456)}, "123456|"},
      {"%.0d|%.d", {A::OfInteger(0), A::OfInteger(7)}, "0|7"},
      {"%d", {A::OfInteger(std::numeric_limits<std::int64_t>::min())}, "-9223372036854775808"},
      {"%u", {A::OfInteger(42)}, "42"},
      {"%u", {A::OfInteger(-1)}, "18446744073709551615"},
      {"%.10u", {A::OfInteger(7)}, "0000000007"},
      {"%x", {A::OfInteger(42)}, "2A"},
      {"%X", {A::OfInteger(255)}, "FF"},
      {"%x", {A::OfInteger(-1)}, "FFFFFFFFFFFFFFFF"},
      {"%x", {A::OfInteger(-255)}, "FFFFFFFFFFFFFF01"},
      {"%.3x|%8x|%-8x|", {A::OfInteger(255), A::OfInteger(255), A::OfInteger(255)}, "0FF|      FF|FF      |"},
  };
  for (const auto& c : cases)
    Check(c);
}

TEST(FormatText, RealTypes)
{
  const double pi = 3.14159;
  // %f defaults to two decimals. %e defaults to 15 significant digits with a signed three-digit
  // exponent, and its precision counts significant digits, so %.3e of pi is 3.14E+000. %n groups
  // thousands with commas, and %m also appends "$". Rounding goes half away from zero on the
  // written digits, so 999.96 with one decimal carries to 1000.0. Nan and the signed infinities
  // keep their own texts under every real type.
  const TCase cases[] = {
      {"%f", {A::OfFloat(pi)}, "3.14"},
      {"%.3f", {A::OfFloat(pi)}, "3.142"},
      {"%.0f|%.f", {A::OfFloat(12345.678), A::OfFloat(pi)}, "12346|3"},
      {"%.2f", {A::OfFloat(2.675)}, "2.68"},  // rounds the written digits, half away from zero
      {"%.2f", {A::OfFloat(0.125)}, "0.13"},
      {"%.2f", {A::OfFloat(-0.125)}, "-0.13"},
      {"%.2f", {A::OfFloat(-0.001)}, "0.00"},  // no sign on a value that rounds to zero
      {"%.1f", {A::OfFloat(999.96)}, "1000.0"},
      {"%f", {A::OfFloat(1e20)}, "100000000000000000000.00"},
      {"%.5f", {A::OfFloat(0.1)}, "0.10000"},
      {"%.20f", {A::OfFloat(12345.678)}, "12345.67800000000000000000"},
      {"%e", {A::OfFloat(pi)}, "3.14159000000000E+000"},
      {"%.3e", {A::OfFloat(pi)}, "3.14E+000"},
      {"%.1e|%.0e", {A::OfFloat(12345.678), A::OfFloat(12345.678)}, "1.2E+004|1.2E+004"},  // at least two digits
      {"%e", {A::OfFloat(0.0)}, "0.00000000000000E+000"},
      {"%e", {A::OfFloat(-1234567.891)}, "-1.23456789100000E+006"},
      {"%.4e", {A::OfFloat(999.96)}, "1.000E+003"},
      {"%.3e", {A::OfFloat(1e-300)}, "1.00E-300"},
      {"%g", {A::OfFloat(pi)}, "3.14159"},
      {"%.3g", {A::OfFloat(pi)}, "3.14"},
      {"%g", {A::OfFloat(1e20)}, "1E20"},
      {"%g", {A::OfFloat(1.0 / 3.0)}, "0.333333333333333"},
      {"%g", {A::OfFloat(0.00001)}, "0.00001"},
      {"%g", {A::OfFloat(0.000001)}, "1E-6"},
      {"%.3g", {A::OfFloat(123456.0)}, "1.23E5"},
      {"%.0g|%.1g", {A::OfFloat(12345.678), A::OfFloat(12345.678)}, "1.2E4|1.2E4"},  // at least two digits
      {"%.20g", {A::OfFloat(1.0 / 3.0)}, "0.333333333333333"},                       // no more than a double holds
      {"%n", {A::OfFloat(1234567.891)}, "1,234,567.89"},
      {"%.0n", {A::OfFloat(1234567.891)}, "1,234,568"},
      {"%n", {A::OfFloat(-999.999)}, "-1,000.00"},
      {"%n", {A::OfFloat(123.0)}, "123.00"},
      {"%m", {A::OfFloat(1234567.891)}, "1,234,567.89$"},
      {"%m", {A::OfFloat(-1234567.891)}, "-1,234,567.89$"},
      {"%.0m", {A::OfFloat(-1234567.891)}, "-1,234,568$"},
      {"%10.3e|%-12.1f|%8.1n|", {A::OfFloat(pi), A::OfFloat(pi), A::OfFloat(pi)}, " 3.14E+000|3.1         |     3.1|"},
      {"%f|%e|%g", {A::OfFloat(NAN), A::OfFloat(INFINITY), A::OfFloat(-INFINITY)}, "Nan|+Inf|-Inf"},
  };
  for (const auto& c : cases)
    Check(c);
}

TEST(FormatText, TextsAndBooleans)
{
  // A precision on %s cuts the text to that many characters, with a multi-byte UTF-8 letter
  // counted as one. The width is then measured in characters as well, so "zażółć" gets two spaces
  // of padding in eight.
  const TCase cases[] = {
      {"%s", {A::OfText("abc")}, "abc"},
      {"%S", {A::OfText("abc")}, "abc"},
      {"%5s|%-5s|", {A::OfText("abc"), A::OfText("abc")}, "  abc|abc  |"},
      {"%.2s|%.s|%.9s", {A::OfText("abc"), A::OfText("abc"), A::OfText("abc")}, "ab||abc"},
      {"%5.1s|", {A::OfText("hello")}, "    h|"},
      {"%.3s|%8s|", {A::OfText("zażółć"), A::OfText("zażółć")}, "zaż|  zażółć|"},  // characters, not bytes
      {"%s %s", {A::OfBoolean(true), A::OfBoolean(false)}, "true false"},
      {"%s", {A::OfText("")}, ""},
  };
  for (const auto& c : cases)
    Check(c);
}

TEST(FormatText, IndexWidthAndPrecisionSpecifiers)
{
  // An "n:" index picks the argument for this specifier, and the next specifier without an index
  // continues from n+1, so "%1:s %s" gives "b c". A "*" takes the width or precision from an
  // integer argument. In "%1:*d" the index selects 5 as the width, and 42 is formatted from the
  // argument after it, giving three spaces and 42.
  const TCase cases[] = {
      {"%1:s %0:s", {A::OfText("a"), A::OfText("x")}, "x a"},
      {"%1:s %s", {A::OfText("a"), A::OfText("b"), A::OfText("c")}, "b c"},
      {"%0:s %s %1:s %s", {A::OfText("a"), A::OfText("b"), A::OfText("c")}, "a b b c"},
      {"%0:s%0:s", {A::OfText("ab")}, "abab"},
      {"%0:-5d|", {A::OfInteger(42)}, "42   |"},
      {"%*d|", {A::OfInteger(6), A::OfInteger(42)}, "    42|"},
      {"%-*d|", {A::OfInteger(6), A::OfInteger(42)}, "42    |"},
      {"%*d|", {A::OfInteger(-6), A::OfInteger(42)}, "    42|"},  // the size of a negative width counts
      {"%.*f|", {A::OfInteger(3), A::OfFloat(3.14159)}, "3.142|"},
      {"%.*d|", {A::OfInteger(-3), A::OfInteger(42)}, "42|"},  // a negative precision means none
      {"%*.*f|", {A::OfInteger(9), A::OfInteger(3), A::OfFloat(3.14159)}, "    3.142|"},
      {"%*:s", {A::OfInteger(1), A::OfText("q"), A::OfText("r")}, "q"},
      {"%1:*d|", {A::OfInteger(9), A::OfInteger(5), A::OfInteger(42)}, "   42|"},
      {"%%|100%%", {}, "%|100%"},
      {"a%d", {A::OfInteger(1), A::OfInteger(2)}, "a1"},  // surplus arguments are ignored
      {"no specifiers", {}, "no specifiers"},
      {"", {}, ""},
  };
  for (const auto& c : cases)
    Check(c);
}

TEST(FormatText, Errors)
{
  // Both messages are followed by the whole format in double quotes, which the comparison at the
  // end of the loop appends.
  const std::string specifier = "Invalid format specifier : ";
  const std::string argument = "Invalid argument index in format ";
  struct TErrorCase {
    const char* Format;
    std::vector<TFormatArg> Args;
    std::string Message;
  };
  // %d, %x and %e refuse a boolean even though %s accepts one. An index or a "*" that runs past
  // the list counts as a missing argument. The index must come before the "-" flag, and only one
  // "-" is allowed.
  const TErrorCase cases[] = {
      // an argument that does not fit its type
      {"%d", {A::OfFloat(2.0)}, argument},
      {"%f", {A::OfInteger(2)}, argument},
      {"%s", {A::OfInteger(2)}, argument},
      {"%d", {A::OfText("2")}, argument},
      {"%x", {A::OfFloat(1.5)}, argument},
      {"%d", {A::OfBoolean(true)}, argument},
      {"%e", {A::OfBoolean(true)}, argument},
      {"%p", {A::OfInteger(1)}, argument},
      // missing arguments and indices beyond the list
      {"%d", {}, argument},
      {"%d %d", {A::OfInteger(1)}, argument},
      {"%2:s", {A::OfText("a")}, argument},
      {"%*d|", {A::OfInteger(6)}, argument},
      // malformed specifiers
      {"%", {}, specifier},
      {"abc%", {}, specifier},
      {"%d%", {A::OfInteger(1)}, specifier},
      {"%k", {A::OfInteger(1)}, specifier},
      {"%-", {A::OfInteger(1)}, specifier},
      {"%5", {A::OfInteger(1)}, specifier},
      {"%.", {A::OfInteger(1)}, specifier},
      {"%-0:5d", {A::OfInteger(1)}, specifier},  // the index comes first
      {"%--5d", {A::OfInteger(1)}, specifier},
      {"%*d", {A::OfFloat(1.0), A::OfInteger(1)}, specifier},  // "*" needs an integer
      {"%*d", {A::OfText("a"), A::OfInteger(1)}, specifier},
      {"%999999999d", {A::OfInteger(1)}, specifier},  // no gigabytes of padding
      {"%*d", {A::OfInteger(1000000000), A::OfInteger(1)}, specifier},
  };
  // A row that formats without throwing is a failure in itself, and the produced text is reported
  // to help find it.
  for (const auto& c : cases) {
    try {
      const std::string text = FormatText(c.Format, c.Args);
      ADD_FAILURE() << "format " << c.Format << " gave " << text;
    } catch (const ETVCBConvertError& e) {
      EXPECT_EQ(e.what(), c.Message + "\"" + c.Format + "\"");
    }
  }
}

TEST(FormatVariants, ConvertsValuesAndLineBreaks)
{
  // The two-character sequence % followed by \n in the format, escaped in C++ source, becomes a
  // carriage return and line feed, with or without arguments.
  const std::vector<TVariant> values = {TVariant(std::int64_t{7}), TVariant("text")};
  EXPECT_EQ(FormatVariants("a=%d%\\nb=%s", values), "a=7\r\nb=text");
  EXPECT_EQ(FormatVariants("%\\n%\\n", {}), "\r\n\r\n");

  struct TValueCase {
    const char* Format;
    TVariant Value;
    const char* Expected;
  };
  // Each value is formatted alone through FormatVariants. Integers of every width arrive as 64
  // bits, a double is written with a point whatever the locale, and under %d an array, an
  // unassigned value or a null formats as 0.
  const TValueCase cases[] = {
      {"%d", TVariant(std::int64_t{-12}), "-12"},
      {"%d", TVariant::Int32(-1), "-1"},
      {"%x", TVariant::Int32(-1), "FFFFFFFFFFFFFFFF"},  // every integer is passed as 64 bits
      {"%d", TVariant::Int8(-1), "-1"},                 // sign() of a negative number
      {"%d", TVariant::UInt8(200), "200"},
      {"%.2f", TVariant(2.5), "2.50"},  // "." whatever the locale
      {"%g", TVariant(0.1), "0.1"},
      {"%s", TVariant(true), "true"},
      {"%s", TVariant("x"), "x"},                                        // a character is a text of one byte
      {"%d", TVariant::NewArray(1, 3, TVariant(std::int64_t{5})), "0"},  // anything else is 0
      {"%d", TVariant(), "0"},
      {"%d", TVariant::Null(), "0"},
  };
  for (const auto& c : cases) {
    const std::vector<TVariant> one = {c.Value};
    EXPECT_EQ(FormatVariants(c.Format, one), c.Expected) << c.Format << " " << c.Value.KindName();
  }
  // The same array that formats as 0 under %d is refused under %s.
  const std::vector<TVariant> array = {TVariant::NewArray(1, 3, TVariant(std::int64_t{5}))};
  EXPECT_THROW(FormatVariants("%s", array), ETVCBConvertError);
}

}  // namespace
