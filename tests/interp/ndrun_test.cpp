// Drives the ndrun tool through a shell and compares its standard output and exit status with
// the recorded transcripts.

#include "InterpTestUtil.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

#ifndef NDRUN_PATH
// An empty path makes every test here skip instead of fail.
#define NDRUN_PATH ""  // tools not built: the tests skip
#endif

namespace {

struct TToolResult {
  std::string Out;
  std::string Err;
  int Status = -1;
};

// Writes the given input to a file, runs ndrun through the shell with standard input, output and
// error redirected to files, and returns both streams and the exit status; the three files are
// removed before returning.
TToolResult RunTool(const std::string& args, const std::string& input)
{
  // The process id keeps separate test processes apart; calls within one process run one after
  // another and reuse the same three names.
  const auto base = std::filesystem::temp_directory_path() / ("nodrel_ndrun_" + std::to_string(::getpid()));
  const std::string in = base.string() + ".in";
  const std::string out = base.string() + ".out";
  const std::string err = base.string() + ".err";
  // The temporary stream is flushed and closed at the end of this statement, before the shell
  // opens the file.
  std::ofstream(in, std::ios::binary) << input;
  const std::string command =
      std::string("'") + NDRUN_PATH + "' " + args + " < '" + in + "' > '" + out + "' 2> '" + err + "'";
  const int status = std::system(command.c_str());
  TToolResult result;
  result.Status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  result.Out = ReadFileText(out);
  result.Err = ReadFileText(err);
  std::remove(in.c_str());
  std::remove(out.c_str());
  std::remove(err.c_str());
  return result;
}

class NdrunTranscript : public ::testing::TestWithParam<TRunCase> {};

TEST_P(NdrunTranscript, MatchesRecordedOutputAndStatus)
{
  if (std::string(NDRUN_PATH).empty()) {
    GTEST_SKIP() << "ndrun is not built";
  }
  const TRunCase& c = GetParam();
  std::string args = "'" + RunPath(std::string(c.Project) + ".ndproj") + "'";
  if (c.Echo) {
    args += " --echo";
  }
  if (c.Vars) {
    args += " --vars";
  }
  // A negative step count means the case sets no limit, so the option is left out.
  if (c.Steps >= 0) {
    args += " --steps " + std::to_string(c.Steps);
  }
  const TToolResult result = RunTool(args, c.Input);
  EXPECT_EQ(result.Status, c.ExitCode);
  // Only standard output is compared with the recorded transcript; standard error is read but not
  // checked here.
  EXPECT_EQ(result.Out, ReadFileText(RunPath(std::string(c.Name) + ".out")));
}

INSTANTIATE_TEST_SUITE_P(Fixtures, NdrunTranscript, ::testing::ValuesIn(RunCases()),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST(Ndrun, ReportsEndOfInputAndUnreadableFiles)
{
  if (std::string(NDRUN_PATH).empty()) {
    GTEST_SKIP() << "ndrun is not built";
  }
  // sum_input given an empty input must end with status 1 and say on standard error that standard
  // input ended.
  const TToolResult ended = RunTool("'" + RunPath("sum_input.ndproj") + "'", "");
  EXPECT_EQ(ended.Status, 1);
  EXPECT_NE(ended.Err.find("standard input ended"), std::string::npos);

  // Each case must be refused with status 2, nothing on standard output and a message on standard
  // error; Why labels the failing case.
  const struct {
    std::string Args;
    const char* Why;
  } unreadable[] = {
      {"'" + RunPath("no_such_file.ndproj") + "'", "missing file"},
      {"'" + RunPath("sum_input.out") + "'", "not a project"},
      {"", "no file"},
      {"'" + RunPath("empty.ndproj") + "' --steps x", "bad step count"},
      {"'" + RunPath("empty.ndproj") + "' --fast", "unknown option"},
  };
  for (const auto& u : unreadable) {
    const TToolResult result = RunTool(u.Args, "");
    EXPECT_EQ(result.Status, 2) << u.Why;
    EXPECT_TRUE(result.Out.empty()) << u.Why;
    EXPECT_FALSE(result.Err.empty()) << u.Why;
  }
}

}  // namespace
