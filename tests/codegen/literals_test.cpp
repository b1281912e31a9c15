#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "flowchart/codegen/Literals.h"

namespace {

struct TLiteralCase {
  std::string Text;
  bool AsChar;
  const char* Expected[ProgrammingLanguageCount];  // FreePascal, C++, C#, Java, JavaScript, Python
};

TEST(Literals, TextsKeepTheirContentInEveryLanguage)
{
  const TLiteralCase cases[] = {
      {"abc", false, {"'abc'", "\"abc\"", "\"abc\"", "\"abc\"", "\"abc\"", "\"abc\""}},
      {"", false, {"''", "\"\"", "\"\"", "\"\"", "\"\"", "\"\""}},
      {"x", true, {"'x'", "'x'", "'x'", "'x'", "'x'", "'x'"}},
      {"it's", false, {"'it''s'", "\"it's\"", "\"it's\"", "\"it's\"", "\"it's\"", "\"it's\""}},
      {"'", true, {"''''", "'\\''", "'\\''", "'\\''", "'\\''", "'\\''"}},
      {"a\"b", false, {"'a\"b'", "\"a\\\"b\"", "\"a\\\"b\"", "\"a\\\"b\"", "\"a\\\"b\"", "\"a\\\"b\""}},
      {"a\\b", false, {"'a\\b'", "\"a\\\\b\"", "\"a\\\\b\"", "\"a\\\\b\"", "\"a\\\\b\"", "\"a\\\\b\""}},
      {"a\r\nb\t",
       false,
       {"'a'#13#10'b'#9", "\"a\\r\\nb\\t\"", "\"a\\r\\nb\\t\"", "\"a\\r\\nb\\t\"", "\"a\\r\\nb\\t\"",
        "\"a\\r\\nb\\t\""}},
      {"\r\n", false, {"#13#10", "\"\\r\\n\"", "\"\\r\\n\"", "\"\\r\\n\"", "\"\\r\\n\"", "\"\\r\\n\""}},
      // other control characters, with a digit after them that must stay a digit
      {"\x01"
       "7",
       false,
       {"#1'7'", "\"\\0017\"", "\"\\u00017\"", "\"\\0017\"", "\"\\x017\"", "\"\\x017\""}},
      {std::string(1, '\0'), true, {"#0", "'\\000'", "'\\u0000'", "'\\000'", "'\\x00'", "'\\x00'"}},
      {"zażółć", false, {"'zażółć'", "\"zażółć\"", "\"zażółć\"", "\"zażółć\"", "\"zażółć\"", "\"zażółć\""}},
      // line and paragraph separators end a line in ES5 and C# texts
      {"a\u2028b\u2029",
       false,
       {"'a\u2028b\u2029'", "\"a\u2028b\u2029\"", "\"a\\u2028b\\u2029\"", "\"a\u2028b\u2029\"", "\"a\\u2028b\\u2029\"",
        "\"a\u2028b\u2029\""}},
      // "??=" is a trigraph in C++11 ("\?" spells a question mark here to keep this file free of them)
      {"?\?=", false, {"'?\?='", "\"?\\?=\"", "\"?\?=\"", "\"?\?=\"", "\"?\?=\"", "\"?\?=\""}},
  };
  for (const auto& c : cases)
    for (auto lang : AllProgrammingLanguages)
      EXPECT_EQ(TextLiteral(c.Text, c.AsChar, lang), c.Expected[lang]) << "[" << c.Text << "] in language " << lang;
}

TEST(Literals, Numbers)
{
  EXPECT_EQ(IntegerLiteral(42, tvJava), "42");
  EXPECT_EQ(IntegerLiteral(-2147483648LL, tvJava), "-2147483648");
  EXPECT_EQ(IntegerLiteral(2147483648LL, tvJava), "2147483648L");
  EXPECT_EQ(IntegerLiteral(std::numeric_limits<std::int64_t>::min(), tvJava), "-9223372036854775808L");
  EXPECT_EQ(IntegerLiteral(2147483648LL, tvCSharp), "2147483648L");

  struct TReal {
    double Value;
    bool KeepPoint;
    TTVCBProgrammingLanguage Language;
    const char* Expected;
  };
  const TReal reals[] = {
      {2.5, false, tvCpp, "2.5"},
      {2.0, false, tvCpp, "2"},
      {2.0, true, tvCpp, "2.0"},
      {-3.0, true, tvPython, "-3.0"},
      {1e20, true, tvJava, "1E20"},
      {1.5e-7, true, tvJava, "1.5E-7"},
      // a value that fifteen digits do not give back is written with as many as it needs
      {1.0 / 3.0, true, tvCSharp, "0.3333333333333333"},
      {1.7976931348623157e308, true, tvJava, "1.7976931348623157E+308"},
      {0.1, true, tvCpp, "0.1"},
      {std::nan(""), true, tvCpp, "NAN"},
      {INFINITY, false, tvJavaScript, "Number.POSITIVE_INFINITY"},
      {-INFINITY, false, tvFreePascal, "NegInfinity"},
  };
  for (const auto& r : reals)
    EXPECT_EQ(RealLiteral(r.Value, r.KeepPoint, r.Language), r.Expected) << r.Value;

  EXPECT_EQ(BooleanLiteral(true, tvFreePascal), "True");
  EXPECT_EQ(BooleanLiteral(false, tvJavaScript), "false");
}

TEST(Literals, CommentTextCannotCloseItsComment)
{
  struct TComment {
    const char* Line;
    const char* Expected[ProgrammingLanguageCount];
  };
  const TComment cases[] = {
      {"plain text", {"plain text", "plain text", "plain text", "plain text", "plain text", "plain text"}},
      {"a } b", {"a ) b", "a } b", "a } b", "a } b", "a } b", "a } b"}},
      {"x */ y", {"x */ y", "x * / y", "x * / y", "x * / y", "x * / y", "x */ y"}},
      {"say \"\"\" \\n",
       {"say \"\"\" \\n", "say \"\"\" \\n", "say \"\"\" \\n", "say \"\"\" \\n", "say \"\"\" \\n",
        "say \\\"\\\"\\\" \\\\n"}},
      {"C:\\users", {"C:\\users", "C:\\users", "C:\\users", "C:\\ users", "C:\\users", "C:\\\\users"}},
  };
  for (const auto& c : cases)
    for (auto lang : AllProgrammingLanguages)
      EXPECT_EQ(CommentText(c.Line, lang), c.Expected[lang]) << c.Line << " in language " << lang;
}

}  // namespace
