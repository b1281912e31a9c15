// Trigonometry and the printing of reals in generated programs: one chart, compiled and run by
// every language's real toolchain, must print what the interpreter prints. Its sin, cos, tan
// and cot take their argument from a variable (a literal argument the compiler may fold), over
// the multiples of pi/12 a class tabulates first and over arguments far beyond 2^53; its reals
// lie on or next to a tie of their 15th digit.

#include "ProgramTestUtil.h"
#include "Toolchains.h"

#include "flowchart/codegen/program/ProgramCode.h"
#include "flowchart/interp/HeadlessRun.h"
#include "flowchart/interp/StreamConsole.h"
#include "flowchart/model/AssignBlock.h"
#include "flowchart/model/ForBlock.h"
#include "flowchart/model/IfBlock.h"
#include "flowchart/model/OutputBlock.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <map>
#include <set>
#include <sstream>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The functions whose last digit may print otherwise in a language, as the README lists them:
// the language's own mathematics, not the C library's. Every other line must be equal.
const std::map<TTVCBProgrammingLanguage, std::set<std::string>> OwnMathematics = {
    {tvJava, {"sin", "cos", "tan", "cot"}},
    {tvJavaScript, {"sin", "cos", "tan", "cot"}},
};

const char* const LargeArguments[] = {"1e10", "1e15", "1e19", "1e22", "1e300"};

struct TTieCase {
  const char* Assignment;  // of y, a real
  const char* Expression;
  const char* Printed;  // what the interpreter prints
};

const TTieCase Ties[] = {
    {"y := 100000000000000.5", "tostring(y)", "100000000000000"},
    {"y := 100000000000001.5", "tostring(y)", "100000000000002"},
    {"y := -100000000000002.5", "tostring(y)", "-100000000000002"},
    {"y := 1e15", "tostring(y + 5)", "1E15"},
    {"y := 1e15", "tostring(y + 15)", "1.00000000000002E15"},
    {"y := 1162738047275325", "tostring(y)", "1.16273804727532E15"},
    {"y := pi", "tostring(cot(y))", "-8.16561967659768E15"},
    {"y := 0", "tostring(cot(pi))", "-8.16561967659768E15"},
    // 9.88344746135223499...: below the tie its 17 digits ...2350 would show.
    {"y := 9.883447461352235", "tostring(y)", "9.88344746135223"},
    {"y := 9.883447461352235", "asstring(y)", "9.88344746135223"},
    {"y := 123456789 / 1024", "tostring(y)", "120563.270507812"},  // ...8125 exactly
};

std::unique_ptr<TTVCBProjectObjectOutput> Output(std::string format, std::vector<std::string> expressions)
{
  auto output = std::make_unique<TTVCBProjectObjectOutput>();
  output->Format = std::move(format);
  output->Expressions = std::move(expressions);
  return output;
}

// The four functions of x, each on a line "name label value".
std::unique_ptr<TTVCBProjectObjectOutput> FourFunctions(const std::string& label, bool withCot)
{
  std::string format;
  std::vector<std::string> expressions;
  for (const char* f : {"sin", "cos", "tan", "cot"}) {
    if (std::string(f) == "cot" && !withCot) break;
    format += std::string(f) + " %s %s%\\n";
    expressions.push_back(label);
    expressions.push_back(std::string("tostring(") + f + "(x))");
  }
  return Output(format, expressions);
}

// k from -96 to 96, x := k * pi / 12; cot only where tan is not 0. Then the large arguments,
// then the ties.
void BuildChart(TTVCBHeadlessScriptEditor& editor)
{
  TTVCBFunctionFlowchart& main = *editor.Project()->Flowcharts->MainFlowchart();
  TTVCBAlgMemoryVarList& variables = main.MemoryManager->Variables;
  Declare(variables, "k", mvkInteger, TVariant::Int64(0));
  Declare(variables, "x", mvkReal, TVariant(0.0));
  Declare(variables, "y", mvkReal, TVariant(0.0));
  TTVCBProjectObjects& body = *main.Root->Body;

  auto loop = std::make_unique<TTVCBProjectObjectFor>();
  loop->Iterator = "k";
  loop->RangeFrom = "-96";
  loop->RangeTo = "96";
  loop->Body->Add(std::make_unique<TTVCBProjectObjectAssign>("x := k * pi / 12"));
  loop->Body->Add(FourFunctions("tostring(k)", false));
  auto ifNotZero = std::make_unique<TTVCBProjectObjectIf>();
  ifNotZero->Condition = "tan(x) <> 0";
  ifNotZero->TrueBody->Add(Output("cot %s %s%\\n", {"tostring(k)", "tostring(cot(x))"}));
  loop->Body->Add(std::move(ifNotZero));
  body.Add(std::move(loop));

  for (const char* argument : LargeArguments) {
    body.Add(std::make_unique<TTVCBProjectObjectAssign>(std::string("x := ") + argument));
    body.Add(FourFunctions("'" + std::string(argument) + "'", true));
  }

  for (const TTieCase& c : Ties) {
    body.Add(std::make_unique<TTVCBProjectObjectAssign>(c.Assignment));
    body.Add(Output("tie %s%\\n", {c.Expression}));
  }
}

std::vector<std::string> Lines(const std::string& text)
{
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);)
    lines.push_back(line);
  return lines;
}

// Two reals printed with 15 significant digits, one unit of the last digit apart at most.
bool LastDigitApart(const std::string& a, const std::string& b)
{
  char* endA = nullptr;
  char* endB = nullptr;
  const double x = std::strtod(a.c_str(), &endA);
  const double y = std::strtod(b.c_str(), &endB);
  if (*endA != '\0' || *endB != '\0' || !std::isfinite(x) || !std::isfinite(y) || x == 0) return false;
  const double unit = std::pow(10.0, std::floor(std::log10(std::fabs(x))) - 14);
  return std::fabs(x - y) <= unit * 1.000001;
}

TEST(TrigonometryPrograms, PrintWhatTheInterpreterPrints)
{
  auto editor = NewCodeEditor();
  BuildChart(*editor);
  std::string problem;
  const std::vector<std::string> expected = Lines(InterpreterOutput(*editor, problem));
  ASSERT_TRUE(problem.empty()) << problem;
  ASSERT_EQ(expected.size(), 193u * 3 + 192 + std::size(LargeArguments) * 4 + std::size(Ties));
  // What the interpreter itself prints: the C library's values, ties to even.
  const std::size_t ties = expected.size() - std::size(Ties);
  for (std::size_t i = 0; i < std::size(Ties); ++i)
    EXPECT_EQ(expected[ties + i], std::string("tie ") + Ties[i].Printed) << Ties[i].Expression;
  // Four lines for each k but 0, which has no cot.
  EXPECT_EQ(expected[96 * 4], "sin 0 0");
  EXPECT_EQ(expected[108 * 4 - 1], "sin 12 1.22464679914735E-16");  // sin(pi), pi of 53 bits

  const TTVCBProgrammingLanguageArray sources = GenerateSources(*editor);
  const QTemporaryDir scratch;
  ASSERT_TRUE(scratch.isValid());
  const fs::path root = fs::path(scratch.path().toStdString());
  const std::vector<std::string> outputs = RunEveryLanguage(sources, root);
  for (std::size_t i = 0; i < std::size(Toolchains); ++i) {
    const TToolchain& chain = Toolchains[i];
    const std::string& output = outputs[i];
    ASSERT_NE(output.substr(0, 1), "!") << chain.Name << ": " << output;
    const std::vector<std::string> got = Lines(output);
    ASSERT_EQ(got.size(), expected.size()) << chain.Name;
    const auto own = OwnMathematics.find(chain.Language);
    for (std::size_t line = 0; line < expected.size(); ++line) {
      if (got[line] == expected[line]) continue;
      // "name label value": the name and label must agree; the value may be one digit off
      // where the language computes the function itself.
      const std::size_t nameEnd = expected[line].find(' ');
      const std::size_t valueAt = expected[line].rfind(' ') + 1;
      const std::string name = expected[line].substr(0, nameEnd);
      const bool mayDiffer = own != OwnMathematics.end() && own->second.count(name) == 1
                             && got[line].compare(0, valueAt, expected[line], 0, valueAt) == 0
                             && LastDigitApart(expected[line].substr(valueAt), got[line].substr(valueAt));
      EXPECT_TRUE(mayDiffer) << chain.Name << " line " << line + 1 << ": expected [" << expected[line] << "] got ["
                             << got[line] << "]";
    }
  }
}

// Away from Linux: the programs must not depend on the C library's file or its name there.

// A chart that prints name and value of each function of x, for each argument.
std::unique_ptr<TTVCBHeadlessScriptEditor> FunctionsOf(const std::vector<const char*>& functions,
                                                       const std::vector<const char*>& arguments)
{
  auto editor = NewCodeEditor();
  TTVCBFunctionFlowchart& main = *editor->Project()->Flowcharts->MainFlowchart();
  Declare(main.MemoryManager->Variables, "x", mvkReal, TVariant(0.0));
  for (const char* argument : arguments) {
    main.Root->Body->Add(std::make_unique<TTVCBProjectObjectAssign>(std::string("x := ") + argument));
    for (const char* f : functions)
      main.Root->Body->Add(
          Output(std::string(f) + " " + argument + " %s%\\n", {std::string("tostring(") + f + "(x))"}));
  }
  return editor;
}

// The lines "name argument value" of the interpreter and of the program: the same names and
// arguments, values within the relative tolerance.
void ExpectClose(const std::string& expectedText, const std::string& gotText, double tolerance)
{
  const std::vector<std::string> expected = Lines(expectedText);
  const std::vector<std::string> got = Lines(gotText);
  ASSERT_EQ(got.size(), expected.size()) << gotText;
  for (std::size_t line = 0; line < expected.size(); ++line) {
    const std::size_t valueAt = expected[line].rfind(' ') + 1;
    ASSERT_EQ(got[line].substr(0, valueAt), expected[line].substr(0, valueAt));
    const double want = std::strtod(expected[line].c_str() + valueAt, nullptr);
    const double have = std::strtod(got[line].c_str() + valueAt, nullptr);
    EXPECT_NEAR(have, want, std::fabs(want) * tolerance) << got[line];
  }
}

struct TMonoMapping {
  const char* Name;
  const char* Config;  // program.exe.config
};

// Mono's own mapping of a library and its entry points stands in for a system without libm.so.6.
const TMonoMapping MonoMappings[] = {
    {"LibraryAbsent", R"(<configuration><dllmap dll="libm.so.6" target="libnodrel-absent.so.9" /></configuration>)"},
    {"EntryPointAbsent", R"(<configuration><dllmap dll="libm.so.6"><dllentry dll="libm.so.6" name="sin" )"
                         R"(target="nodrel_absent_sin" /></dllmap></configuration>)"},
};

class CSharpWithoutTheCLibrary : public ::testing::TestWithParam<TMonoMapping> {};

TEST_P(CSharpWithoutTheCLibrary, FallsBackOnTheLanguagesOwnFunctions)
{
  auto editor = FunctionsOf({"sin", "cos", "tan"}, {"0.5"});
  std::string problem;
  const std::string expected = InterpreterOutput(*editor, problem);
  ASSERT_TRUE(problem.empty()) << problem;
  ASSERT_EQ(Lines(expected).size(), 3u);
  const QTemporaryDir scratch;
  ASSERT_TRUE(scratch.isValid());
  const fs::path folder = fs::path(scratch.path().toStdString()) / "csharp";
  fs::create_directories(folder);
  std::ofstream(folder / "program.exe.config") << GetParam().Config;
  std::ofstream(folder / "input.txt") << "";
  const std::string output =
      CompileAndRun(Toolchains[tvCSharp], GenerateProgram(*editor, tvCSharp), folder, folder / "input.txt");
  ASSERT_NE(output.substr(0, 1), "!") << output;
  ExpectClose(expected, output, 1e-12);
}

INSTANTIATE_TEST_SUITE_P(Mappings, CSharpWithoutTheCLibrary, ::testing::ValuesIn(MonoMappings),
                         [](const auto& info) { return std::string(info.param.Name); });

// Built as for a system other than Linux, the Pascal program takes the language's own functions
// (tan from the Math unit, which nothing else of this chart brings in) and no C library.
TEST(PascalAwayFromLinux, BuildsAndRunsWithItsOwnFunctions)
{
  auto editor = FunctionsOf({"tan", "cot"}, {"0.5", "1", "2", "1000"});
  std::string problem;
  const std::string expected = InterpreterOutput(*editor, problem);
  ASSERT_TRUE(problem.empty()) << problem;
  ASSERT_EQ(Lines(expected).size(), 8u);
  const QTemporaryDir scratch;
  ASSERT_TRUE(scratch.isValid());
  const fs::path folder = fs::path(scratch.path().toStdString()) / "pascal";
  TToolchain chain = Toolchains[tvFreePascal];
  chain.Build = "fpc -v0 -uLINUX -uUNIX -oprogram program.pas";
  fs::create_directories(folder);
  std::ofstream(folder / "input.txt") << "";
  const std::string output = CompileAndRun(chain, GenerateProgram(*editor, tvFreePascal), folder, folder / "input.txt");
  ASSERT_NE(output.substr(0, 1), "!") << output;
  ExpectClose(expected, output, 1e-12);
  ASSERT_EQ(std::system(("cd '" + folder.string() + "' && readelf -d program > needs.txt 2>&1").c_str()), 0);
  EXPECT_EQ(NodrelTest::ReadFileText(folder / "needs.txt").find("libm"), std::string::npos)
      << NodrelTest::ReadFileText(folder / "needs.txt");
}

}  // namespace
