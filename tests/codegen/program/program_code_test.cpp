// Whole programs: the template filled with the name, modules, declarations, functions and body,
// and the collapse of blank lines.

#include "ProgramTestUtil.h"
#include "Toolchains.h"

#include "flowchart/codegen/Dictionary.h"
#include "flowchart/codegen/program/ProgramCode.h"
#include "flowchart/model/AssignBlock.h"
#include "flowchart/model/InputBlock.h"
#include "flowchart/model/OutputBlock.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// One left-to-right pass replaces each run of three line breaks with one, so five breaks become
// one plus the two left over, giving three. Every line ends with a break, and empty text stays
// empty.
TEST(ProgramLines, CollapseBlankLines)
{
  const struct {
    const char* Text;
    const char* Expected;
  } cases[] = {
      {"", ""},
      {"a", "a\n"},
      {"a\nb\n", "a\nb\n"},
      {"a\n\nb", "a\n\nb\n"},
      {"a\n\n\nb", "a\nb\n"},          // 3 line breaks become 1
      {"a\n\n\n\nb", "a\n\nb\n"},      // 4 become 2
      {"a\n\n\n\n\nb", "a\n\n\nb\n"},  // 5 become 3, not scanned again
      {"a\n\n\n\n\n\nb", "a\n\nb\n"},  // 6 become 2
      {"a\n\n\nb\rc", "a\nb\nc\n"},    // LF and CR end lines too
  };
  for (const auto& c : cases)
    EXPECT_EQ(CollapseBlankLines(c.Text), c.Expected) << c.Text;
}

// Same setup as the function tests, with shortcuts to the main memory manager and to generating a
// whole program.
class ProgramCode : public testing::Test {
protected:
  void SetUp() override
  {
    ResetBlockTexts();
    FEditor = NewCodeEditor();
  }
  TTVCBAlgorithmProject& Project() { return *FEditor->Project(); }
  TTVCBAlgMemoryManager& Main() { return *Project().Flowcharts->MainFlowchart()->MemoryManager; }
  // Generates the complete program of the editor's project in one language.
  std::string Program(TTVCBProgrammingLanguage language) { return GenerateProgram(*FEditor, language); }

  std::unique_ptr<TTVCBHeadlessScriptEditor> FEditor;
};

// An unnamed project is called App, and the language's @modules definition is copied verbatim
// between the header and the main block.
TEST_F(ProgramCode, AnEmptyProjectIsTheFrameAroundTheModules)
{
  const std::string& modules = GetLangDefinition("@modules", tvFreePascal);
  EXPECT_EQ(Program(tvFreePascal), "program App;\n\n{$mode objfpc}{$H+}\n{ Real literals as doubles, as the flowchart "
                                   "reads them. }\n{$MINFPCONSTPREC 64}\n\n"
                                       + modules + "\n\nbegin\n  Randomize;\nend.\n");
  const std::string cpp = Program(tvCpp);
  // The C++ program must start with the name comment; the modules and main are looked for anywhere
  // after it.
  EXPECT_EQ(cpp.rfind("// App\n\n", 0), 0u);
  EXPECT_NE(
      cpp.find(GetLangDefinition("@modules", tvCpp) + "\n\nint main() {\n  srand(time(NULL));\n\n  return 0;\n}\n"),
      std::string::npos);
  EXPECT_NE(Program(tvCSharp).find("\nnamespace App \n{\n"), std::string::npos);
  // Java opens directly with the class, because an empty program uses no runtime helpers.
  EXPECT_EQ(Program(tvJava).rfind("class App\n{\n", 0), 0u);  // no imports, no helper class
  // In Python an empty program is only the name comment, the modules and two line breaks.
  EXPECT_EQ(Program(tvPython), "# App\n\n" + GetLangDefinition("@modules", tvPython) + "\n\n");
}

TEST_F(ProgramCode, NameDeclarationsFunctionsAndBody)
{
  // The spaces in the name become underscores in the Pascal program header.
  Project().Name = "Moja gra 1";
  // A parameter of the main flowchart is never written in any language, as the loop at the end
  // checks.
  Declare(Main().Parameters, "unused", mvkInteger, TVariant::Int64(0));
  Declare(Main().Variables, "x", mvkInteger, TVariant::Int64(3));
  Declare(Main().Constants, "K", mvkInteger, TVariant::Int64(5));
  // The main body reads both the variable x and the constant K.
  Project().Flowcharts->MainFlowchart()->Root->Body->Add(std::make_unique<TTVCBProjectObjectAssign>("x := x + K"));
  // The cast only marks f as unused; the function itself is what the test needs.
  TTVCBFunctionFlowchart& f = AddFunction(Project(), "f", mrkInteger, "1");
  (void)f;
  AddFunction(Project(), "g", mrkNone);

  const std::string pascal = Program(tvFreePascal);
  EXPECT_EQ(pascal.rfind("program Moja_gra_1;\n", 0), 0u) << pascal;
  // Constants before variables, each under its head, right after the modules; an initialised
  // global cannot count a Pascal for loop, so x gets its value as the program begins.
  EXPECT_NE(pascal.find(GetLangDefinition("@modules", tvFreePascal)
                        + "\nconst \n  k: Int64 = 5;\nvar \n  x: Int64;\n"
                          "function f: Int64;\n"),
            std::string::npos);
  // Functions follow one another in the order they were added, with a blank line between them.
  EXPECT_NE(pascal.find("end;\n\nprocedure g;\n"), std::string::npos);
  EXPECT_NE(pascal.find("begin\n  Randomize;\n\n  x := 3;\n  x := (x + k);\nend.\n"), std::string::npos) << pascal;

  const std::string cs = Program(tvCSharp);
  // C# puts the globals in class Program as static fields: the constant as readonly, and the
  // variable with its initial value.
  EXPECT_NE(cs.find("class Program\n{\n\n\tstatic readonly long k = 5;\n\tstatic long x = 3;\n"
                    "\tpublic static long f() {\n"),
            std::string::npos);
  EXPECT_NE(cs.find("\t{\n\t\tx = (x + k);\n\t}\n}\n\n}\n"), std::string::npos);

  const std::string python = Program(tvPython);
  // Python writes the constant as k: Final and the variable as a plain module-level assignment.
  EXPECT_NE(python.find("\nk: Final = 5\nx = 3\ndef f():\n"), std::string::npos);
  EXPECT_NE(python.find("\nx = (x + k)\n"), std::string::npos);
  for (auto language : AllProgrammingLanguages)
    EXPECT_EQ(Program(language).find("unused"), std::string::npos);
}

// A program carries the helpers its code calls and nothing else.
TEST_F(ProgramCode, CarriesOnlyTheHelpersItUses)
{
  // Reading an integer and printing it with a format pulls in the input, integer-reading and
  // formatting helpers, but none for reals or files.
  Declare(Main().Variables, "x", mvkInteger, TVariant::Int64(0));
  auto input = std::make_unique<TTVCBProjectObjectInput>();
  input->Variables = {"x"};
  auto output = std::make_unique<TTVCBProjectObjectOutput>();
  output->Format = "%d";
  output->Expressions = {"x"};
  Project().Flowcharts->MainFlowchart()->Root->Body->Add(std::move(input));
  Project().Flowcharts->MainFlowchart()->Root->Body->Add(std::move(output));
  const struct {
    TTVCBProgrammingLanguage Language;
    std::vector<std::string> Present, Absent;
  } cases[] = {
      {tvFreePascal,
       {"uses\n  SysUtils;", "function ReadText:", "function ReadInteger:"},
       {"ReadReal", "tointeger", "LoadText"}},
      {tvCpp,
       {"#include <cstdio>", "inline std::string read_text()", "read_integer()", "format_text("},
       {"#include <cmath>", "read_real", "tostring", "load_text"}},
      {tvCSharp,
       {"using static NodrelRuntime;", "static class NodrelRuntime", "ReadInteger()", "PrintF("},
       {"ReadReal", "tostring", "System.IO"}},
      {tvJava,
       {"final class NodrelRuntime", "static long readInteger()", "static String printf("},
       {"readReal", "tostring", "java.nio.file"}},
      {tvJavaScript, {"function readText()", "function readInteger()", "function printf(f)"}, {"readReal", "tostring"}},
      {tvPython, {"import sys", "def read_integer():", "def format_text("}, {"import math", "read_real", "tostring"}},
  };
  // Each language is generated once; every Present text must occur and no Absent text may, and any
  // failure prints the text along with the whole program.
  for (const auto& c : cases) {
    const std::string program = Program(c.Language);
    for (const std::string& text : c.Present)
      EXPECT_NE(program.find(text), std::string::npos) << text << "\n" << program;
    for (const std::string& text : c.Absent)
      EXPECT_EQ(program.find(text), std::string::npos) << text << "\n" << program;
  }
}

// FreePascal and C++ declare a function ahead when one above calls it; the programs compile.
TEST_F(ProgramCode, AFunctionCalledBeforeItsDefinitionIsDeclaredAhead)
{
  // f calls g before g is defined; main stores f() in r and prints it, and (3 + 1) * 2 is 8, the
  // output each compiled program must give.
  TTVCBFunctionFlowchart& f = AddFunction(Project(), "f", mrkInteger, "g(3) * 2");
  (void)f;
  TTVCBFunctionFlowchart& g = AddFunction(Project(), "g", mrkInteger, "n + 1");
  Declare(g.MemoryManager->Parameters, "n", mvkInteger, TVariant::Int64(0));
  Declare(Main().Variables, "r", mvkInteger, TVariant::Int64(0));
  Project().Flowcharts->MainFlowchart()->Root->Body->Add(std::make_unique<TTVCBProjectObjectAssign>("r := f()"));
  auto output = std::make_unique<TTVCBProjectObjectOutput>();
  output->Format = "%d";
  output->Expressions = {"r"};
  Project().Flowcharts->MainFlowchart()->Root->Body->Add(std::move(output));

  const std::string pascal = Program(tvFreePascal);
  EXPECT_NE(pascal.find("\nfunction g(n: Int64): Int64; forward;\n\nfunction f: Int64;"), std::string::npos)
      << pascal;
  const std::string cpp = Program(tvCpp);
  EXPECT_NE(cpp.find("\nlong long g(long long n);\n\nlong long f() {"), std::string::npos) << cpp;
  // Each toolchain builds in its own subfolder of the scratch directory, which is removed when the
  // test ends; the empty input.txt serves as standard input.
  const QTemporaryDir scratch;
  ASSERT_TRUE(scratch.isValid());
  const std::filesystem::path root(scratch.path().toStdString());
  std::ofstream(root / "input.txt") << "";
  // Only the Pascal and C++ toolchains run here, because they are the two that declare functions
  // ahead.
  for (const TToolchain& chain : Toolchains)
    if (chain.Language == tvFreePascal || chain.Language == tvCpp)
      EXPECT_EQ(CompileAndRun(chain, Program(chain.Language), root / chain.Name, root / "input.txt"), "8")
          << chain.Name;
  // Nothing is declared ahead where no call goes ahead, nor in the other languages.
  EXPECT_EQ(Program(tvJava).find("long g(long n);"), std::string::npos);
  // Once item 1's return expression is set to 3, the test expects no forward declaration at all,
  // so none is written when no call comes before its target.
  Project().Flowcharts->GetItem(1)->MemoryManager->ReturnExpression = "3";
  EXPECT_EQ(Program(tvFreePascal).find("forward;"), std::string::npos);
  EXPECT_EQ(Program(tvCpp).find("long long g(long long n);"), std::string::npos);
}

TEST_F(ProgramCode, SourcesOfAllLanguagesMatchTheSingleOnes)
{
  // The initial value holds both kinds of quote, so the string literal must be escaped differently
  // in each language.
  Declare(Main().Variables, "s", mvkString, TVariant::String("a'b\"c"));
  // GenerateSources produces every language at once and must give the same text as generating each
  // one separately.
  const TTVCBProgrammingLanguageArray sources = GenerateSources(*FEditor);
  for (auto language : AllProgrammingLanguages)
    EXPECT_EQ(sources[language], Program(language)) << language;
}

}  // namespace
