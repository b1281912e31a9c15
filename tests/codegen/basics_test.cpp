/*
 * Checks three small helpers of the code generator: repeating a text, filling a fixed table of six
 * language entries, and comparing a version text against a fixed one. It also checks that texts
 * which are not a plain number are refused with a conversion error.
 */
#include <gtest/gtest.h>

#include "flowchart/codegen/Basics.h"

namespace {

TEST(Basics, RepeatString)
{
  struct TCase {
    const char* Text;
    std::int64_t Count;
    const char* Expected;
  };
  // Any count of zero or below gives an empty result, and so does an empty text with any count.
  const TCase cases[] = {
      {"ab", 3, "ababab"}, {"\t", 2, "\t\t"}, {"ab", 1, "ab"}, {"ab", 0, ""}, {"ab", -3, ""}, {"", 5, ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(RepeatString(c.Text, c.Count), c.Expected) << c.Text << " x" << c.Count;
}

TEST(Basics, MakeLanguageArrayMarksMissingEntries)
{
  const auto four = MakeLanguageArray({"a", "b", "c", "d"});
  // Four entries are padded with "<!>" to six, no entries give six "<!>" marks, and seven entries
  // are cut to the first six.
  EXPECT_EQ(four, (TTVCBProgrammingLanguageArray{"a", "b", "c", "d", "<!>", "<!>"}));
  const auto none = MakeLanguageArray({});
  for (const auto& entry : none)
    EXPECT_EQ(entry, "<!>");
  const auto extra = MakeLanguageArray({"1", "2", "3", "4", "5", "6", "7"});
  EXPECT_EQ(extra, (TTVCBProgrammingLanguageArray{"1", "2", "3", "4", "5", "6"}));
}

TEST(Basics, CompareVersion)
{
  struct TCase {
    const char* Text;
    int Expected;
  };
  // The rows fit comparing the digits with the dots removed against 120. "1.2.0" and "...120" read
  // as 120 and give 0, "1.1.9" (119) and "2.0" (20) give -1, and "1.10.0" (1100) and "1.2.1" (121)
  // give 1.
  const TCase cases[] = {
      {"1.2.0", 0}, {"120", 0}, {"1.1.9", -1}, {"2.0", -1}, {"1.10.0", 1}, {"1.2.1", 1}, {"0", -1}, {"...120", 0},
  };
  for (const auto& c : cases)
    EXPECT_EQ(CompareVersion(c.Text), c.Expected) << c.Text;
}

TEST(Basics, CompareVersionRejectsTextsThatAreNoNumber)
{
  // Each text must throw ETVCBConvertError: an empty text, a suffix, a letter, a leading space, a
  // sign, and a number too large for 64 bits.
  for (const char* text : {"", "1.2.0-beta", "v1", " 1.2", "-1", "99999999999999999999999"}) {
    try {
      CompareVersion(text);
      ADD_FAILURE() << "accepted " << text;
    } catch (const ETVCBConvertError& e) {
      EXPECT_NE(std::string(e.what()).find("is an invalid integer"), std::string::npos) << e.what();
    }
  }
}

}  // namespace
