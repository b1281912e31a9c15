// Drives the ndeval tool through a shell: declarations on the command line, lines on standard
// input, one output line per input line.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

// Status holds the raw result of pclose, or stays -1 when popen fails. Lines holds the output
// split at each newline.
struct TRun {
  int Status = -1;
  std::vector<std::string> Lines;
};

#ifndef NDEVAL_PATH
// An empty path makes SetUp skip every test in the fixture.
#define NDEVAL_PATH ""  // tools not built: the tests skip
#endif

TRun RunNdeval(const std::string& args, const std::vector<std::string>& input)
{
  // The process id in the name keeps separate test processes from sharing one input file.
  const std::filesystem::path in =
      std::filesystem::temp_directory_path() / ("nodrel_ndeval_" + std::to_string(::getpid()) + ".txt");
  {
    // The inner scope closes the stream, so the file is flushed before the shell reads it.
    std::ofstream f(in, std::ios::binary);
    for (const std::string& l : input)
      f << l << '\n';
  }
  // The tool path and input file are single-quoted so spaces in them survive. Args are pasted
  // unquoted, so the shell splits them and a caller can append redirections such as 2>/dev/null.
  const std::string cmd = std::string("'") + NDEVAL_PATH + "' " + args + " < '" + in.string() + "'";
  TRun run;
  if (FILE* p = ::popen(cmd.c_str(), "r")) {
    std::string out;
    char buf[4096];
    for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;)
      out.append(buf, n);
    // pclose waits for the shell and returns its wait status, which is 0 only on a clean exit.
    run.Status = ::pclose(p);
    std::size_t start = 0;
    // Only text ended by a newline becomes a line, so an output of "a\nb" yields just "a".
    for (std::size_t nl; (nl = out.find('\n', start)) != std::string::npos; start = nl + 1)
      run.Lines.push_back(out.substr(start, nl - start));
  }
  // The input file is removed whether or not popen succeeded.
  std::filesystem::remove(in);
  return run;
}

class Ndeval : public ::testing::Test {
protected:
  void SetUp() override
  {
    if (std::string(NDEVAL_PATH).empty()) GTEST_SKIP() << "ndeval is not built";
  }
};

// Each expected line is status, type and value, followed by the type and value of the --after
// variable i. Every input line starts from the declared values, so "i := i + 1" shows 6 but all
// later rows show i as 5.
TEST_F(Ndeval, OneOutputLinePerInputLine)
{
  const struct {
    const char* In;
    const char* Out;
  } cases[] = {
      {"i := i + 1", "ok\tint64\t6\tint64\t6"},        // each line starts from the declared values
      {"a[1] := a[1] + i", "ok\tint64\t7\tint64\t5"},  // filled with i-3
      {"a", "ok\tarray\t3\tint64\t5"},
      {"m", "ok\tarray\t2x2\tint64\t5"},
      {"s + 'x'", "ok\tstring\tabcx\tint64\t5"},
      {"e[0]", "error\tekArrayElementDoesNotExist\t4\tOdwołanie się do nieistniejącego elementu w tablicy.\tint64\t5"},
      {"7 / 2", "ok\tdouble\t3.5\tint64\t5"},
      {"1 / 3", "ok\tdouble\t0.3333333333333333\tint64\t5"},
      {"0.1 + 0.2", "ok\tdouble\t0.30000000000000004\tint64\t5"},
      {"-1 / 0", "ok\tdouble\t-inf\tint64\t5"},
      {"0 / 0", "ok\tdouble\tnan\tint64\t5"},
      {"2.5e300 * 1e10", "ok\tdouble\tinf\tint64\t5"},
      {"max(1 2)", "error\tekInvalidParametersCount\t1\tNieprawidłowa liczba parametrów.\tint64\t5"},
      {"'tab\tand\\back'", "ok\tstring\ttab\\tand\\\\back\tint64\t5"},
      {"true and false", "ok\tbool\tfalse\tint64\t5"},
      {"$FFFFFFFF", "ok\tint32\t-1\tint64\t5"},
      {"ascharcode('a')", "ok\tuint8\t97\tint64\t5"},
      {"sign(-3)", "ok\tint8\t-1\tint64\t5"},
      {"m[1][1]", "ok\tdouble\t1.5\tint64\t5"},
      {"i = 1 := 2", "error\tekInvalidAssignment\t7\tNieprawidłowe przypisanie.\tint64\t5"},
      {"", "ok\tstring\t\tint64\t5"},
      {"asinteger('zz')", "error\tekCustom\t1\t\"zz\" is an invalid integer\tint64\t5"},
  };
  std::vector<std::string> input;
  for (const auto& c : cases)
    input.push_back(c.In);
  const TRun run =
      RunNdeval("--let i=5 --let \"s='abc'\" --array a=1:3:i-3 --array e=1:2: --array m=2:2:1.5 --after i", input);
  EXPECT_EQ(run.Status, 0);
  // ASSERT stops the test here, so the loop below never indexes past cases.
  ASSERT_EQ(run.Lines.size(), std::size(cases));
  for (std::size_t k = 0; k < run.Lines.size(); ++k)
    EXPECT_EQ(run.Lines[k], cases[k].Out) << cases[k].In;
}

TEST_F(Ndeval, WithoutAfterAndLaterDeclarationsSeeEarlierOnes)
{
  // Without --after, lines carry only status, type and value. k is declared after n, so n*2
  // evaluates to 8.
  const TRun run = RunNdeval("--let n=4 --let k=n*2 --array z=2:3:", {"k", "z", "z[0][0]"});
  EXPECT_EQ(run.Status, 0);
  EXPECT_EQ(run.Lines,
            (std::vector<std::string>{
                "ok\tint64\t8", "ok\tarray\t3x3",
                "error\tekArrayElementDoesNotExist\t7\tOdwołanie się do nieistniejącego elementu w tablicy."}));
}

TEST_F(Ndeval, RejectsBadOptions)
{
  for (const char* args :
       {"--let", "--let x", "--let =1", "--let x=1+", "--array a=1:3", "--array a=x:3:0", "--bogus"}) {
    // Stderr is discarded. Each bad option must give a nonzero status and no stdout lines, even
    // though an input line is supplied.
    const TRun run = RunNdeval(std::string(args) + " 2>/dev/null", {"1"});
    EXPECT_NE(run.Status, 0) << args;
    EXPECT_TRUE(run.Lines.empty()) << args;
  }
}

}  // namespace
