/*
 * Checks the text helpers that integer parsing, repetition, code-point counting and slicing,
 * substring search, white-space tests, trimming and lower-casing rest on. The integer cases fix
 * the run-time syntax: optional leading white space, an optional sign, the prefixes $, 0x, x, %
 * and &, and rejection of anything after the digits or beyond 64 bits. Text positions and lengths
 * count UTF-8 code points from 1, and each byte of a broken sequence counts as one. Starts outside
 * the text give empty text or 0.
 */
#include "expr/TextHelpers.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

namespace {

TEST(TextHelpers, IntToText)
{
  EXPECT_EQ(IntToText(0), "0");
  EXPECT_EQ(IntToText(-42), "-42");
  // The int64 minimum has a magnitude that no int64 can hold, yet it must still come out with all
  // 19 digits.
  EXPECT_EQ(IntToText(std::numeric_limits<std::int64_t>::min()), "-9223372036854775808");
}

TEST(TextHelpers, TextToIntReadsTheRunTimeIntegerSyntax)
{
  const struct {
    const char* Text;
    bool Ok;
    std::int64_t Value;
  } cases[] = {
      {"12", true, 12},
      {" 12", true, 12},
      {"\t7", true, 7},
      {"+5", true, 5},
      {"-12", true, -12},
      {"$ff", true, 255},
      {"0x1F", true, 31},
      {"0X1f", true, 31},
      {"x1f", true, 31},
      {"X10", true, 16},
      {"%101", true, 5},
      {"&17", true, 15},
      {"-$10", true, -16},
      {"$FFFFFFFFFFFFFFFF", true, -1},
      {"9223372036854775807", true, std::numeric_limits<std::int64_t>::max()},
      {"-9223372036854775808", true, std::numeric_limits<std::int64_t>::min()},
      {"9223372036854775808", false, 0},
      {"$10000000000000000", false, 0},
      {"", false, 0},
      {"-", false, 0},
      {"$", false, 0},
      {"12 ", false, 0},
      {"12a", false, 0},
      {"1.5", false, 0},
      {"%12", false, 0},
      {"&8", false, 0},
      {" - 1", false, 0},
  };
  // TextToInt gives 0 for every failing case. A text of "0" therefore looks the same as a failure,
  // and only TryTextToInt can tell the two apart.
  for (const auto& c : cases) {
    // v starts at 99, so a success that never writes v would show up as a mismatch.
    std::int64_t v = 99;
    EXPECT_EQ(TryTextToInt(c.Text, v), c.Ok) << c.Text;
    if (c.Ok) EXPECT_EQ(v, c.Value) << c.Text;
    EXPECT_EQ(TextToInt(c.Text), c.Ok ? c.Value : 0) << c.Text;
  }
  EXPECT_EQ(TextToInt(std::string(256, '1')), 0);  // longer than 255 characters
  // 254 zeros plus one digit make 255 characters, which is still accepted, and the leading zeros
  // do not change the value.
  EXPECT_EQ(TextToInt(std::string(254, '0') + "7"), 7);
}

TEST(TextHelpers, RepeatText)
{
  EXPECT_EQ(RepeatText("ab", 3), "ababab");
  // A zero or negative count yields empty text rather than an error.
  EXPECT_EQ(RepeatText("ab", 0), "");
  EXPECT_EQ(RepeatText("ab", -2), "");
  EXPECT_EQ(RepeatText("", 5), "");
}

// "zażółć": z, a, two-byte ż, two-byte ó, two-byte ł, two-byte ć.
const std::string kPolish = "za\xC5\xBC\xC3\xB3\xC5\x82\xC4\x87";
// Four bytes but three code points, so code point 3 is b even though b is the fourth byte.
const std::string kMid = "a\xC5\xBC"
                         "b";  // a, ż, b

TEST(TextHelpers, CodePointCountingAndCopy)
{
  EXPECT_EQ(TextLength(""), 0);
  EXPECT_EQ(TextLength("\xC5\xBC"), 1);
  EXPECT_EQ(TextLength(kPolish), 6);
  EXPECT_EQ(TextLength("\xF0\x9F\x98\x80x"), 2);  // four-byte code point
  EXPECT_EQ(TextLength("\xC5"
                       "a"),
            2);  // broken sequence: one per byte
  // Two bytes that cannot start any UTF-8 sequence count one each.
  EXPECT_EQ(TextLength("\xFF\xFE"), 2);

  const struct {
    std::string Text;
    std::int64_t Start, Count;
    std::string Want;
  } copies[] = {
      {kMid, 2, 1, "\xC5\xBC"}, {kMid, 1, 2, "a\xC5\xBC"}, {kMid, 3, 5, "b"},     {kMid, 4, 1, ""},
      {kMid, 0, 2, ""},         {kMid, 2, 0, ""},          {"abc", 1, 99, "abc"},
  };
  // TextCopy takes a 1-based code-point start and a count. In kMid, start 2 with count 1 gives
  // both bytes of ż, and a count past the end stops at the end. Start 0, a start past the end or a
  // count of 0 give empty text.
  for (const auto& c : copies)
    EXPECT_EQ(TextCopy(c.Text, c.Start, c.Count), c.Want) << c.Start << "," << c.Count;
  EXPECT_EQ(TextCopyFrom(kPolish, 3), "\xC5\xBC\xC3\xB3\xC5\x82\xC4\x87");
  // Code point 6 is ć, the last of kPolish, and 7 lies past the end.
  EXPECT_EQ(TextCharAt(kPolish, 6), "\xC4\x87");
  EXPECT_EQ(TextCharAt(kPolish, 7), "");
}

TEST(TextHelpers, TextPosCountsCodePoints)
{
  const struct {
    std::string Text, Sub;
    std::int64_t Start, Want;
  } cases[] = {
      {kPolish, "\xC3\xB3", 1, 4}, {kPolish, "\xC3\xB3", 4, 4}, {kPolish, "\xC3\xB3", 5, 0},
      {kPolish, "z", 1, 1},        {"abcabc", "bc", 3, 5},      {"abc", "", 1, 0},
      {"abc", "a", 0, 0},          {"abc", "a", 9, 0},          {"abc", "x", 1, 0},
  };
  // TextPos returns the 1-based code-point position of the first match at or after Start, or 0
  // when there is none. In kPolish, ó begins at byte 5 but is code point 4, so a search from 5
  // finds nothing. An empty Sub also gives 0, and TextContains must agree with TextPos > 0.
  for (const auto& c : cases) {
    EXPECT_EQ(TextPos(c.Text, c.Sub, c.Start), c.Want) << c.Sub << " from " << c.Start;
    EXPECT_EQ(TextContains(c.Text, c.Sub, c.Start), c.Want > 0);
  }
}

TEST(TextHelpers, WhiteSpaceRule)
{
  // All 256 byte values are checked: only tab, line feed, form feed, carriage return and space
  // count as white space.
  for (int b = 0; b < 256; ++b) {
    const bool want = b == 9 || b == 10 || b == 12 || b == 13 || b == 32;
    EXPECT_EQ(IsWhiteSpaceChar(static_cast<char>(b)), want) << b;
  }
  // IsWhiteSpaceAt takes a 1-based position: 2 is the space in "a b", and positions 0 and 4 lie
  // outside the text.
  EXPECT_FALSE(IsWhiteSpaceAt("a b", 0));
  EXPECT_TRUE(IsWhiteSpaceAt("a b", 2));
  EXPECT_FALSE(IsWhiteSpaceAt("a b", 4));
  EXPECT_FALSE(IsWhiteSpaceAt("a\x0B", 2));  // vertical tab
}

TEST(TextHelpers, TrimAndLowerCase)
{
  // The leading control byte 0x01 is stripped as well, so trimming removes more than
  // IsWhiteSpaceChar accepts.
  EXPECT_EQ(TrimText(" \t\x01x y\r\n"), "x y");
  EXPECT_EQ(TrimText("  "), "");
  EXPECT_EQ(LowerCaseText("AbC_\xC5\xBB"), "abc_\xC5\xBB");  // ASCII only
  EXPECT_EQ(TTVFuncs<std::string>::NewArray({"a", "b"}), (std::vector<std::string>{"a", "b"}));
}

}  // namespace
