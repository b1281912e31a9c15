#pragma once

// The real toolchains of the six languages, and building and running one program with them.
// A missing toolchain is reported as a failure: the setup script installs all of them.

#include "ProgramTestUtil.h"

#include "flowchart/codegen/Languages.h"
#include "flowchart/codegen/program/ProgramCode.h"
#include "tests/support/TestSupport.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

struct TToolchain {
  TTVCBProgrammingLanguage Language;
  const char* Name;
  const char* Tools[2];    // programs that must be installed
  const char* SourceFile;  // "%c": the program's class name (Java)
  const char* Build;       // empty: no build step
  const char* Run;
};

// Commands run in the language's own temporary folder.
inline const TToolchain Toolchains[] = {
    {tvFreePascal, "pascal", {"fpc", nullptr}, "program.pas", "fpc -v0 -oprogram program.pas", "./program"},
    {tvCpp, "cpp", {"g++", nullptr}, "program.cpp", "g++ -std=c++11 -w -o program program.cpp", "./program"},
    {tvCSharp,
     "csharp",
     {"mcs", "mono"},
     "program.cs",
     "mcs -nowarn:162,168,219,414 -out:program.exe program.cs",
     "mono program.exe"},
    {tvJava, "java", {"javac", "java"}, "%c.java", "javac -nowarn %c.java", "java -cp . %c"},
    {tvJavaScript, "javascript", {"node", nullptr}, "program.js", "", "node program.js"},
    {tvPython, "python", {"python3", nullptr}, "program.py", "", "python3 program.py"},
};

inline bool Installed(const char* tool)
{
  return std::system(("command -v " + std::string(tool) + " > /dev/null 2>&1").c_str()) == 0;
}

inline std::string Replace(std::string text, const std::string& className)
{
  for (std::size_t at = text.find("%c"); at != std::string::npos; at = text.find("%c"))
    text.replace(at, 2, className);
  return text;
}

// Builds and runs one program in its folder; the result is its output, or a description of
// what went wrong, starting with "!".
inline std::string CompileAndRun(const TToolchain& chain, const std::string& source,
                                 const std::filesystem::path& folder, const std::filesystem::path& input)
{
  for (const char* tool : chain.Tools)
    if (tool != nullptr && !Installed(tool)) return std::string("!") + tool + " is not installed";
  std::smatch match;
  const std::string className =
      std::regex_search(source, match, std::regex("\nclass (\\w+)")) ? match[1].str() : "Program";
  std::filesystem::create_directories(folder);
  std::ofstream(folder / Replace(chain.SourceFile, className), std::ios::binary) << source;
  const std::string cd = "cd '" + folder.string() + "' && ";
  if (*chain.Build != '\0' && std::system((cd + Replace(chain.Build, className) + " > build.txt 2>&1").c_str()) != 0)
    return "!build failed:\n" + NodrelTest::ReadFileText(folder / "build.txt");
  if (std::system(
          (cd + Replace(chain.Run, className) + " < '" + input.string() + "' > output.txt 2> errors.txt").c_str())
      != 0)
    return "!run failed:\n" + NodrelTest::ReadFileText(folder / "errors.txt") + "\noutput:\n"
           + NodrelTest::ReadFileText(folder / "output.txt");
  return NodrelTest::ReadFileText(folder / "output.txt");
}

// Builds and runs every language's program of SOURCES at once, each in its own folder under
// ROOT with INPUT as its standard input; the outputs, or what went wrong, in the order of Toolchains.
inline std::vector<std::string> RunEveryLanguage(const TTVCBProgrammingLanguageArray& sources,
                                                 const std::filesystem::path& root, const std::string& input = {})
{
  std::ofstream(root / "input.txt") << input;
  std::vector<std::future<std::string>> runs;
  for (const TToolchain& chain : Toolchains)
    runs.push_back(std::async(std::launch::async, CompileAndRun, std::cref(chain), std::cref(sources[chain.Language]),
                              root / chain.Name, root / "input.txt"));
  std::vector<std::string> outputs;
  for (auto& run : runs)
    outputs.push_back(run.get());
  return outputs;
}

// The program of EDITOR's project, built and run in each language with INPUT, prints EXPECTED.
inline void ExpectEveryLanguagePrints(ITVCBAlgorithmEditor& editor, const std::string& expected,
                                      const std::string& input = {})
{
  const TTVCBProgrammingLanguageArray sources = GenerateSources(editor);
  const QTemporaryDir scratch;
  ASSERT_TRUE(scratch.isValid());
  const std::vector<std::string> outputs =
      RunEveryLanguage(sources, std::filesystem::path(scratch.path().toStdString()), input);
  for (std::size_t i = 0; i < std::size(Toolchains); ++i)
    EXPECT_EQ(outputs[i], expected) << Toolchains[i].Name << " program:\n" << sources[Toolchains[i].Language];
}

// The chart that BUILD makes prints PRINTED in the interpreter, and its program prints the same in
// each language.
inline void ExpectChartPrintsEverywhere(void (*build)(TTVCBAlgorithmProject& project), const std::string& printed)
{
  auto editor = NewCodeEditor();
  build(*editor->Project());
  std::string problem;
  const std::string expected = InterpreterOutput(*editor, problem);
  ASSERT_TRUE(problem.empty()) << problem;
  ASSERT_EQ(expected, printed);
  ExpectEveryLanguagePrints(*editor, expected);
}
