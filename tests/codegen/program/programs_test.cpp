// The differential suite: every sample program under tests/data/programs is run by the
// interpreter and, translated into each of the six languages, compiled or run by that language's
// real toolchain with the same standard input; the outputs must be identical.
//
// A missing toolchain fails the test: the setup script installs all of them (fpc, g++, mono-mcs
// with mono-runtime, default-jdk-headless, nodejs, python3).
//
// Recursive programs are kept out of the samples on purpose: the interpreter keeps one set of
// variables per function, so a recursive call overwrites its caller's values, while compiled
// code gives every call its own.

#include "ProgramTestUtil.h"
#include "Toolchains.h"

#include "flowchart/codegen/RuntimeHelpers.h"
#include "flowchart/codegen/program/ProgramCode.h"
#include "flowchart/interp/HeadlessRun.h"
#include "flowchart/interp/StreamConsole.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <fstream>
#include <future>
#include <regex>
#include <sstream>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The first eight are a learner's programs; the others are faults the differential test found,
// each cut down to the expression that showed it (see the folder's README).
const char* const Samples[] = {"io_types",
                               "arithmetic",
                               "texts",
                               "conditions",
                               "loops",
                               "arrays",
                               "functions",
                               "statistics",
                               "call_of_function_further_down",
                               "char_equals_text",
                               "char_plus_char",
                               "charat_of_one_letter_literal",
                               "e_format_exponent",
                               "integer_power_is_real",
                               "min_of_integer_and_real",
                               "text_ordering",
                               "tochar_of_real",
                               "trunc_of_integer",
                               "loop_end_changed_in_body",
                               "conversions_as_the_interpreter_does",
                               "return_reads_main_variables",
                               "sixty_four_bit_integers",
                               "factorial_of_twenty",
                               "loop_to_real_not_reached",
                               "char_at_its_default",
                               "integer_power_beyond_2_53",
                               "thirty_two_bit_operands",
                               "square_of_random"};

// Samples a language is not held to, by a difference the README keeps.
struct TLeftOut {
  const char* Sample;
  TTVCBProgrammingLanguage Language;
};
const TLeftOut LeftOut[] = {
    {"factorial_of_twenty", tvJavaScript},  // beyond 2^53, where JavaScript's numbers are no longer exact
    {"integer_power_beyond_2_53", tvJavaScript},
};

bool IsLeftOut(const std::string& sample, TTVCBProgrammingLanguage language)
{
  return std::any_of(std::begin(LeftOut), std::end(LeftOut),
                     [&](const TLeftOut& l) { return sample == l.Sample && language == l.Language; });
}

// What the interpreter prints for the project with the input, as ndrun writes it.
std::string InterpreterOutput(const std::string& project, const std::string& input, std::string& problem)
{
  TTVCBHeadlessScriptEditor editor;
  editor.Project()->LoadFromFile(project);
  std::ostringstream out;
  TTVCBStreamConsole console(out, false);
  editor.Script()->Console = &console;
  std::istringstream lines(input);
  const TTVCBRunOutcome outcome = RunHeadless(
      *editor.Script(), [&](std::string& line) { return static_cast<bool>(std::getline(lines, line)); }, 10'000'000);
  if (outcome != TTVCBRunOutcome::roFinished) problem = "the interpreter did not finish the program: " + out.str();
  return out.str();
}

class GeneratedPrograms : public testing::TestWithParam<const char*> {};

TEST_P(GeneratedPrograms, PrintWhatTheFlowchartPrints)
{
  const std::string name = GetParam();
  const std::string project = NodrelTest::DataPath("programs/" + name + ".ndproj");
  const fs::path input = NodrelTest::DataPath("programs/" + name + ".in");
  ASSERT_TRUE(fs::exists(project)) << project;
  ASSERT_TRUE(fs::exists(input)) << input;

  std::string problem;
  const std::string expected = InterpreterOutput(project, NodrelTest::ReadFileText(input), problem);
  ASSERT_TRUE(problem.empty()) << problem;
  ASSERT_FALSE(expected.empty());
  // Where the sample keeps what the interpreter printed when it was cut, the interpreter still does.
  const fs::path recorded = NodrelTest::DataPath("programs/" + name + ".out");
  if (fs::exists(recorded)) EXPECT_EQ(expected, NodrelTest::ReadFileText(recorded));

  auto editor = NewCodeEditor();
  editor->Project()->LoadFromFile(project);
  const TTVCBProgrammingLanguageArray sources = GenerateSources(*editor);

  // Declared before the runs, so it outlives them; it takes the toolchains' files with it.
  const QTemporaryDir scratch;
  ASSERT_TRUE(scratch.isValid());
  const fs::path root = fs::path(scratch.path().toStdString()) / name;
  std::vector<std::future<std::string>> runs;
  for (const TToolchain& chain : Toolchains)
    if (!IsLeftOut(name, chain.Language))
      runs.push_back(std::async(std::launch::async, CompileAndRun, std::cref(chain), std::cref(sources[chain.Language]),
                                root / chain.Name, input));
  std::size_t run = 0;
  for (const TToolchain& chain : Toolchains) {
    if (IsLeftOut(name, chain.Language)) continue;
    const std::string output = runs[run++].get();
    EXPECT_EQ(output, expected) << chain.Name << " program of " << name << "\n" << sources[chain.Language];
  }
}

INSTANTIATE_TEST_SUITE_P(Samples, GeneratedPrograms, testing::ValuesIn(Samples),
                         [](const testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

// Every project of the samples folder is part of the suite.
TEST(GeneratedProgramsFolder, EverySampleIsListed)
{
  std::vector<std::string> found;
  for (const auto& entry : fs::directory_iterator(NodrelTest::DataPath("programs")))
    if (entry.path().extension() == ".ndproj") found.push_back(entry.path().stem().string());
  EXPECT_GE(found.size(), 8u);
  for (const std::string& name : found)
    EXPECT_NE(std::find_if(std::begin(Samples), std::end(Samples), [&](const char* s) { return name == s; }),
              std::end(Samples))
        << name;
}

// Comments that steer the project's own tools; a generated program is the learner's and holds none.
const char* const ToolingMarkers[] = {"clang-format", "clang-tidy", "NOLINT", "IWYU pragma"};

void ExpectNoToolingMarker(const std::string& text, const std::string& what)
{
  for (const char* marker : ToolingMarkers) {
    const std::size_t at = text.find(marker);
    if (at == std::string::npos) continue;
    const std::size_t start = text.rfind('\n', at) + 1;  // npos + 1 is 0
    ADD_FAILURE() << what << " holds \"" << marker << "\": " << text.substr(start, text.find('\n', at) - start);
  }
}

// Every sample in every language, and every helper a program may carry.
TEST(GeneratedProgramsFolder, NoProgramHoldsAMarkerOfTheProjectsTools)
{
  for (const char* name : Samples) {
    auto editor = NewCodeEditor();
    editor->Project()->LoadFromFile(NodrelTest::DataPath(std::string("programs/") + name + ".ndproj"));
    const TTVCBProgrammingLanguageArray sources = GenerateSources(*editor);
    for (const TToolchain& chain : Toolchains)
      ExpectNoToolingMarker(sources[chain.Language], std::string(chain.Name) + " program of " + name);
  }
  for (const TRuntimePiece& piece : RuntimePieces())
    ExpectNoToolingMarker(RuntimePieceText(piece), "runtime piece " + std::string(piece.Name));
}

}  // namespace
