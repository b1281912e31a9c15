// Drives the ndrandom tool: a seed always gives the same project, the project loads, and the
// interpreter runs it to its end without input.

#include "InterpTestUtil.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <sys/wait.h>

#ifndef NDRANDOM_PATH
#define NDRANDOM_PATH "" // tools not built: the tests skip
#endif
#ifndef NDRUN_PATH
#define NDRUN_PATH ""
#endif

namespace {

// Runs a shell command with standard input empty; the exit status, -1 when it did not exit.
int RunCommand(const std::string& command)
{
  const int status = std::system((command + " < /dev/null").c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string Quoted(const std::string& path) { return "'" + path + "'"; }

class NdrandomSeed : public ::testing::TestWithParam<int> {};

TEST_P(NdrandomSeed, SameBytesLoadsAndRunsToItsEnd)
{
  if (std::string(NDRANDOM_PATH).empty() || std::string(NDRUN_PATH).empty()) {
    GTEST_SKIP() << "ndrandom or ndrun is not built";
  }
  const QTemporaryDir scratch;
  ASSERT_TRUE(scratch.isValid());
  const std::string dir = scratch.path().toStdString();
  const std::string seed = std::to_string(GetParam());
  const std::string first = dir + "/first.ndproj";
  const std::string second = dir + "/second.ndproj";
  ASSERT_EQ(RunCommand(Quoted(NDRANDOM_PATH) + " --seed " + seed + " > " + Quoted(first)), 0);
  ASSERT_EQ(RunCommand(Quoted(NDRANDOM_PATH) + " --seed " + seed + " > " + Quoted(second)), 0);
  const std::string text = ReadFileText(first);
  ASSERT_FALSE(text.empty());
  EXPECT_EQ(text, ReadFileText(second));

  TTVCBHeadlessScriptEditor editor;
  ASSERT_NO_THROW(editor.Project()->LoadFromFile(first));
  ASSERT_GE(editor.Project()->Flowcharts->Count(), 1);
  EXPECT_EQ(editor.Project()->Flowcharts->MainFlowchart()->MemoryManager->Name, "main");

  const std::string out = dir + "/out.txt";
  EXPECT_EQ(RunCommand(Quoted(NDRUN_PATH) + " " + Quoted(first) + " > " + Quoted(out) + " 2>&1"), 0)
      << ReadFileText(out);
  EXPECT_FALSE(ReadFileText(out).empty());
}

INSTANTIATE_TEST_SUITE_P(Seeds, NdrandomSeed, ::testing::Values(1, 2, 17, 404, 9001));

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
  EXPECT_NE(ReadFileText(dir + "/a.ndproj"), ReadFileText(dir + "/b.ndproj"));
  const std::string quiet = " > /dev/null 2>&1";
  EXPECT_EQ(RunCommand(Quoted(NDRANDOM_PATH) + quiet), 2);
  EXPECT_EQ(RunCommand(Quoted(NDRANDOM_PATH) + " --seed x" + quiet), 2);
  EXPECT_EQ(RunCommand(Quoted(NDRANDOM_PATH) + " --seed 1 --blocks 0" + quiet), 2);
}

} // namespace
