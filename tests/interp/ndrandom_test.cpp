// Drives the ndrandom tool: a seed always gives the same project, the project loads, the
// interpreter runs it to its end without input, and a few dozen seeds together use every part
// of the language that the differential test is meant to exercise.

#include "InterpTestUtil.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <algorithm>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include <sys/wait.h>

#ifndef NDRANDOM_PATH
// An empty path is the signal each test below checks first, so a build without the tools reports
// the tests as skipped rather than failed.
#define NDRANDOM_PATH ""  // tools not built: the tests skip
#endif
#ifndef NDRUN_PATH
#define NDRUN_PATH ""
#endif

namespace {

// Runs a shell command with standard input empty; the exit status, -1 when it did not exit.
int RunCommand(const std::string& command)
{
  // Appending the redirect means a tool that tries to read gets end of input at once instead of
  // blocking the test on the terminal; std::system hands back the raw wait status, decoded below.
  const int status = std::system((command + " < /dev/null").c_str());
  // A run ended by a signal yields -1, which matches none of the statuses these tests expect, so
  // it fails the comparison.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Wraps a path in single quotes so that spaces or other shell characters in the temporary
// directory do not split the command.
std::string Quoted(const std::string& path) { return "'" + path + "'"; }

class NdrandomSeed : public ::testing::TestWithParam<int> {};

TEST_P(NdrandomSeed, SameBytesLoadsAndRunsToItsEnd)
{
  // Both tools are needed: ndrandom to produce the project and ndrun to execute it.
  if (std::string(NDRANDOM_PATH).empty() || std::string(NDRUN_PATH).empty()) {
    GTEST_SKIP() << "ndrandom or ndrun is not built";
  }
  // The scratch directory and the files written into it are removed when the test ends, so seeds
  // do not see each other's output.
  const QTemporaryDir scratch;
  ASSERT_TRUE(scratch.isValid());
  const std::string dir = scratch.path().toStdString();
  const std::string seed = std::to_string(GetParam());
  const std::string first = dir + "/first.ndproj";
  const std::string second = dir + "/second.ndproj";
  // The same seed is run twice into separate files, so the comparison below checks that generation
  // depends on nothing but the seed.
  ASSERT_EQ(RunCommand(Quoted(NDRANDOM_PATH) + " --seed " + seed + " > " + Quoted(first)), 0);
  ASSERT_EQ(RunCommand(Quoted(NDRANDOM_PATH) + " --seed " + seed + " > " + Quoted(second)), 0);
  const std::string text = ReadFileText(first);
  // Without this check two empty outputs would compare equal and pass the determinism test.
  ASSERT_FALSE(text.empty());
  EXPECT_EQ(text, ReadFileText(second));

  TTVCBHeadlessScriptEditor editor;
  // The generated file must load into a headless editor's project without throwing, hold at least
  // one flowchart, and name the main chart's memory manager main.
  ASSERT_NO_THROW(editor.Project()->LoadFromFile(first));
  ASSERT_GE(editor.Project()->Flowcharts->Count(), 1);
  EXPECT_EQ(editor.Project()->Flowcharts->MainFlowchart()->MemoryManager->Name, "main");

  const std::string out = dir + "/out.txt";
  // Standard error is merged into the captured file so that a nonzero exit shows the tool's
  // message next to the failure; RunCommand gives ndrun empty input, so the project must finish
  // without reading anything.
  EXPECT_EQ(RunCommand(Quoted(NDRUN_PATH) + " " + Quoted(first) + " > " + Quoted(out) + " 2>&1"), 0)
      << ReadFileText(out);
  // A run that exits 0 but prints nothing would pass the status check, so some output is required
  // as well.
  EXPECT_FALSE(ReadFileText(out).empty());
}

// The name generator turns each seed into the test's suffix, so a failure names the seed to
// replay, for example 404.
INSTANTIATE_TEST_SUITE_P(Seeds, NdrandomSeed, ::testing::Values(1, 2, 17, 404, 9001),
                         [](const auto& info) { return std::to_string(info.param); });

TEST(Ndrandom, SeedsDifferAndBadArgumentsAreRefused)
{
  if (std::string(NDRANDOM_PATH).empty()) {
    GTEST_SKIP() << "ndrandom is not built";
  }
  const QTemporaryDir scratch;
  ASSERT_TRUE(scratch.isValid());
  const std::string dir = scratch.path().toStdString();
  ASSERT_EQ(RunCommand(Quoted(NDRANDOM_PATH) + " --seed 5 > " + Quoted(dir + "/a.ndproj")), 0);
  ASSERT_EQ(RunCommand(Quoted(NDRANDOM_PATH) + " --seed 6 > " + Quoted(dir + "/b.ndproj")), 0);
  // Two neighbouring seeds must not produce the same project, which would mean the seed is
  // ignored.
  EXPECT_NE(ReadFileText(dir + "/a.ndproj"), ReadFileText(dir + "/b.ndproj"));
  // Output is discarded here because only the exit status matters for the refused arguments.
  const std::string quiet = " > /dev/null 2>&1";
  // Status 2 is expected for a missing seed, a seed that is not a number and a block count of
  // zero.
  EXPECT_EQ(RunCommand(Quoted(NDRANDOM_PATH) + quiet), 2);
  EXPECT_EQ(RunCommand(Quoted(NDRANDOM_PATH) + " --seed x" + quiet), 2);
  EXPECT_EQ(RunCommand(Quoted(NDRANDOM_PATH) + " --seed 1 --blocks 0" + quiet), 2);
}

// What forty seeds together must hold: each block kind but input, each operator, each built-in
// but random, fileexists and loadtext, each kind of variable, parameter and result, a call of a
// function further down the list, and each output conversion with its flags.
TEST(Ndrandom, SeedsTogetherCoverTheLanguage)
{
  if (std::string(NDRANDOM_PATH).empty()) {
    GTEST_SKIP() << "ndrandom is not built";
  }
  const QTemporaryDir scratch;
  ASSERT_TRUE(scratch.isValid());
  std::vector<std::string> lines;
  bool forwardCall = false;
  // Each seed adds its lines to one pool, so a feature needs to appear in only one of the forty
  // projects; any single project may lack most of them.
  for (int seed = 1; seed <= 40; ++seed) {
    const std::string file = scratch.path().toStdString() + "/" + std::to_string(seed) + ".ndproj";
    ASSERT_EQ(RunCommand(Quoted(NDRANDOM_PATH) + " --seed " + std::to_string(seed) + " > " + Quoted(file)), 0);
    const std::string text = ReadFileText(file);
    // f1 calls f2 or f3, which come after it in the list.
    const std::size_t f1 = text.find("<memory-manager name=\"f1\">");
    if (f1 != std::string::npos) {
      // The slice runs from f1's memory manager to the next flowchart tag; when none follows, find
      // returns npos and substr takes the rest of the text.
      const std::string chart = text.substr(f1, text.find("<flowchart ", f1) - f1);
      // The flag is sticky across seeds, so one seed where f1's section holds a call naming f2 or
      // f3 is enough.
      forwardCall = forwardCall || chart.find("<name-and-params>f2(") != std::string::npos
                    || chart.find("<name-and-params>f3(") != std::string::npos;
    }
    // Splitting into lines means each pattern below must match within a single line of the XML; a
    // construct spread over two lines is not found.
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
      lines.push_back(line);
  }
  // Comparisons appear as &lt; and &gt; because the project is XML; the [^a-z] prefixes keep sin,
  // cos and tan from matching inside arcsin, arccos and arctan; the dollar pattern wants two
  // uppercase hex digits; the format patterns accept optional flags, widths and precisions, so
  // %-5d satisfies the first d entry and %3d the second.
  const char* const wanted[] = {R"(<assign-block)",
                                R"(<call-block)",
                                R"(<output-block)",
                                R"(<if-block)",
                                R"(<while-block)",
                                R"(<repeat-block)",
                                R"(<comment-block)",
                                R"(<breakpoint-block)",
                                R"(<is-down-to value="0")",
                                R"(<is-down-to value="1")",
                                R"( \+ )",
                                R"( - )",
                                R"( \* )",
                                R"( / )",
                                R"( div )",
                                R"( mod )",
                                R"( \*\* )",
                                R"( shl )",
                                R"( shr )",
                                R"( and )",
                                R"( or )",
                                R"( xor )",
                                R"(not \()",
                                R"(\(-[a-z(])",
                                R"(\(\+)",
                                R"( = )",
                                R"( &lt;&gt; )",
                                R"( &lt; )",
                                R"( &lt;= )",
                                R"( &gt; )",
                                R"( &gt;= )",
                                R"(\$[0-9A-F]{2})",
                                R"(tointeger\()",
                                R"(todouble\()",
                                R"(toboolean\()",
                                R"(tostring\()",
                                R"(tochar\()",
                                R"(aschar\()",
                                R"(ascharcode\()",
                                R"(asinteger\()",
                                R"(asdouble\()",
                                R"(asstring\()",
                                R"(slength\()",
                                R"(alength\()",
                                R"(charat\()",
                                R"(abs\()",
                                R"(power\()",
                                R"([^a-z]sin\()",
                                R"([^a-z]cos\()",
                                R"([^a-z]tan\()",
                                R"(cot\()",
                                R"(arcsin\()",
                                R"(arccos\()",
                                R"(arctan\()",
                                R"(sinh\()",
                                R"(cosh\()",
                                R"(tanh\()",
                                R"(degtorad\()",
                                R"(radtodeg\()",
                                R"(sqr\()",
                                R"(sqrt\()",
                                R"([^a-z]ln\()",
                                R"(log2\()",
                                R"(log10\()",
                                R"(logn\()",
                                R"(exp\()",
                                R"(min\()",
                                R"(max\()",
                                R"(isnan\()",
                                R"(isinfinite\()",
                                R"(round\()",
                                R"(ceil\()",
                                R"(floor\()",
                                R"(trunc\()",
                                R"(sign\()",
                                R"(:= '[^']')",
                                R"(ą|ę|ł|ż|ź|ó|ś|ć|ń)",
                                R"(ä|ö|ü|ß)",
                                R"(kind="mvkChar")",
                                R"(kind="mvkArrayOfInteger")",
                                R"(kind="mvkArrayOfReal")",
                                R"(<returns type="0")",
                                R"(<returns type="1")",
                                R"(<returns type="2")",
                                R"(<returns type="3")",
                                R"(<returns type="4")",
                                R"(<returns type="5")",
                                R"(<data name="p0" kind="mvkBoolean")",
                                R"(<data name="p1" kind="mvkChar")",
                                R"(%-[0-9]*d)",
                                R"(%[0-9]+d)",
                                R"(%\.[0-9]d)",
                                R"(%-?[0-9]*x)",
                                R"(%[0-9]*\.[0-9]f)",
                                R"(%-?[0-9]*(\.[0-9])?e)",
                                R"(%-?[0-9]*(\.[0-9])?g)",
                                R"(%-?[0-9]+\.[0-9]s)",
                                R"(%%)"};
  // Each pattern is compiled once and searched in every pooled line; the pattern text is streamed
  // on failure so the missing feature is named.
  for (const char* pattern : wanted) {
    const std::regex expression(pattern);
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [&](const std::string& line) {
      return std::regex_search(line, expression);
    })) << pattern;
  }
  // No seed may produce an input block, since the run test feeds ndrun empty input and expects it
  // to finish with status 0.
  EXPECT_TRUE(std::none_of(lines.begin(), lines.end(),
                           [](const std::string& line) { return line.find("<input-block") != std::string::npos; }));
  EXPECT_TRUE(forwardCall) << "no function calls one further down the list";
}

// What forty seeds of the extended charts together must hold besides: character codes under not
// (alone and combined) and under both shifts, and real built-ins under trunc, subtraction and
// ordering against the same value computed with products.
TEST(Ndrandom, ExtendedSeedsTogetherReachCharacterCodesAndRealBuiltIns)
{
  if (std::string(NDRANDOM_PATH).empty()) {
    GTEST_SKIP() << "ndrandom is not built";
  }
  const QTemporaryDir scratch;
  ASSERT_TRUE(scratch.isValid());
  std::vector<std::string> lines;
  // The extended generator is asked for the same forty seeds; only the features it adds are
  // checked, against a filtered pool.
  for (int seed = 1; seed <= 40; ++seed) {
    const std::string file = scratch.path().toStdString() + "/" + std::to_string(seed) + ".ndproj";
    ASSERT_EQ(RunCommand(Quoted(NDRANDOM_PATH) + " --extended --seed " + std::to_string(seed) + " > " + Quoted(file)),
              0);
    std::istringstream in(ReadFileText(file));
    // Only lines holding ascharcode, trunc( or 2) are kept, so a pattern below can only match on a
    // line that also holds one of these three strings.
    for (std::string line; std::getline(in, line);)
      if (line.find("ascharcode") != std::string::npos || line.find("trunc(") != std::string::npos
          || line.find("2)") != std::string::npos)
        lines.push_back(line);
  }
  // [^<]* lets a match span argument text but not run past the next XML tag on the line; the
  // patterns ask for not over one character code and over an and, or or xor of two, shifts by a
  // single digit, trunc over squares written with power or ** and over several real built-ins, and
  // squares subtracted from or compared with a parenthesised product.
  const char* const wanted[] = {R"(not ascharcode\()",
                                R"(not \(ascharcode\([^<]* (and|or|xor) ascharcode\()",
                                R"(ascharcode\([^<]*\) shl [0-9])",
                                R"(ascharcode\([^<]*\) shr [0-9])",
                                R"(trunc\(power\([^<]*, 2\) \* 100)",
                                R"(trunc\(\(\([^<]*\) \*\* 2\) \*)",
                                R"(trunc\((sin|cos|arctan|tanh|sqrt)\()",
                                R"(, 2\) - \(\()",
                                R"(\) - (power\(|\(\())",
                                R"((, 2\)|\*\* 2\)) (&lt;|&gt;)=? \(\()"};
  // As above, any kept line of any seed may satisfy a pattern, and the failing pattern is printed.
  for (const char* pattern : wanted) {
    const std::regex expression(pattern);
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [&](const std::string& line) {
      return std::regex_search(line, expression);
    })) << pattern;
  }
}

}  // namespace
