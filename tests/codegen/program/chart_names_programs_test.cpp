// Charts whose names are the words the six languages keep to themselves: their keywords and type
// names, the names of the libraries and runtime helpers their programs are written with, and the
// words a project file may hold although the project manager refuses them. One chart per role a
// name can have (variable, constant, array, parameter, function), each holding every name of
// the table once; every language's program must compile and print what the interpreter prints.

#include "ProgramTestUtil.h"
#include "Toolchains.h"

#include "expr/BuiltIns.h"
#include "expr/TextHelpers.h"
#include "flowchart/codegen/ReservedNames.h"
#include "flowchart/codegen/RuntimeHelpers.h"
#include "flowchart/codegen/program/ProgramCode.h"
#include "flowchart/codegen/program/TranslationScope.h"
#include "flowchart/model/AlgorithmProject.h"
#include "flowchart/model/AssignBlock.h"
#include "flowchart/model/CallBlock.h"
#include "flowchart/model/ForBlock.h"
#include "flowchart/model/InputBlock.h"
#include "flowchart/model/OutputBlock.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <set>

namespace {

// Each language's keywords and type names, and the names the generated programs are written with.
constexpr std::string_view Words = R"(
absolute and array as asm begin case class const constref constructor destructor div do downto else end
except exports false file finalization finally for function generic goto if implementation in inherited
initialization inline interface is label library mod nil not object of on operator or otherwise out
packed procedure program property raise record reintroduce repeat resourcestring self set shl shr
specialize string then threadvar to true try type unit until uses var while with xor external public
export cvar result integer int64 double boolean char real extended byte word longint system sysutils
classes math randomize writeln halt stderr round ord chr length ceil64 floor64 strtoint64 inttostr
alignas alignof and_eq auto bitand bitor bool break catch char8_t char16_t char32_t compl concept
consteval constexpr constinit const_cast continue co_await co_return co_yield decltype default delete
dynamic_cast enum explicit extern float friend long mutable namespace new noexcept not_eq nullptr or_eq
private protected register reinterpret_cast requires return short signed sizeof static static_assert
static_cast struct switch template this thread_local throw typedef typeid typename union unsigned using
virtual void volatile wchar_t while xor_eq main std cin cout time remove random abs y0 y1 j0 jn errno linux
unix printf sqrt pow exit getline
base checked decimal delegate event fixed foreach implicit internal lock null params readonly ref sbyte
sealed stackalloc struct typeof uint ulong unchecked unsafe ushort args
assert extends final implements import instanceof native package strictfp super synchronized throws
transient yield java
debugger let await arguments eval undefined nan infinity console process require parseint parsefloat
none def del elif global lambda nonlocal pass print len input range str sys pathlib numpy final format
int int_1 sqr sin cos tan doublevalue
bitpacked cppclass __arglist __makeref __reftype __refvalue __builtins__ wait notify notifyall clone finalize getclass
hashcode equals tostring
)";

// Names the flowchart language reads as operators or literals: declared only, never used.
const std::set<std::string> DeclaredOnly = {"and", "or",   "not",   "xor", "div",      "mod",         "shl",
                                            "shr", "true", "false", "nan", "infinity", "neginfinity", "pi"};

bool IsBuiltIn(const std::string& name)
{
  for (const TTVCBAlgBuiltInInfo& f : AlgBuiltInFunctions())
    if (name == f.Name) return true;
  return false;
}

// The table: the words above, each runtime helper's name (each part of a dotted one), and the
// words the project manager refuses; each once, whatever its case.
std::vector<std::string> NameTable()
{
  std::vector<std::string> names;
  std::set<std::string> seen;
  const auto add = [&](std::string_view word) {
    if (word.empty() || std::isdigit(static_cast<unsigned char>(word[0])) != 0) return;
    if (seen.insert(LowerCaseText(std::string(word))).second) names.emplace_back(word);
  };
  const auto addWords = [&](std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
      const std::size_t end = text.find_first_of(" \n.<>", i);
      add(text.substr(i, end == std::string_view::npos ? std::string_view::npos : end - i));
      if (end == std::string_view::npos) break;
      i = end + 1;
    }
  };
  addWords(Words);
  // Spelled as the helpers are, so that Sin, Sqr and DoubleValue meet their helpers in every case.
  for (const TRuntimePiece& piece : RuntimePieces())
    addWords(piece.Name);
  for (const char* word : IdentifierReservedWords)
    add(word);
  return names;
}

using TChart = void (*)(TTVCBAlgorithmProject& project, const std::vector<std::string>& names);

void Print(TTVCBProjectObjects& body, const std::vector<std::string>& expressions)
{
  // Ten values a line.
  for (std::size_t i = 0; i < expressions.size(); i += 10) {
    auto output = std::make_unique<TTVCBProjectObjectOutput>();
    for (std::size_t j = i; j < expressions.size() && j < i + 10; ++j) {
      output->Format += (j > i ? " %d" : "%d");
      output->Expressions.push_back(expressions[j]);
    }
    output->Format += "%\\n";
    body.Add(std::move(output));
  }
}

// Every name a variable of the main program, each changed and printed; the project is named
// like one of them.
void Variables(TTVCBAlgorithmProject& project, const std::vector<std::string>& names)
{
  project.Name = "road";
  TTVCBFunctionFlowchart& main = *project.Flowcharts->MainFlowchart();
  std::vector<std::string> used;
  std::string assignments;
  for (std::size_t k = 0; k < names.size(); ++k) {
    Declare(main.MemoryManager->Variables, names[k], mvkInteger, TVariant::Int64(static_cast<std::int64_t>(k)));
    if (DeclaredOnly.count(LowerCaseText(names[k])) != 0) continue;
    used.push_back(names[k]);
    assignments += (assignments.empty() ? "" : "\n") + names[k] + " := " + names[k] + " * 2 + 1";
  }
  Declare(main.MemoryManager->Variables, "road", mvkInteger, TVariant::Int64(7));
  used.push_back("road");
  main.Root->Body->Add(std::make_unique<TTVCBProjectObjectAssign>(assignments));
  Print(*main.Root->Body, used);
}

// Every name a constant of the main program; the project is named like one of them.
void Constants(TTVCBAlgorithmProject& project, const std::vector<std::string>& names)
{
  project.Name = "int";
  TTVCBFunctionFlowchart& main = *project.Flowcharts->MainFlowchart();
  std::vector<std::string> used;
  for (std::size_t k = 0; k < names.size(); ++k) {
    Declare(main.MemoryManager->Constants, names[k], mvkInteger, TVariant::Int64(static_cast<std::int64_t>(k) + 5));
    if (DeclaredOnly.count(LowerCaseText(names[k])) == 0) used.push_back(names[k] + " - 1");
  }
  Print(*main.Root->Body, used);
}

// Every name an array of the main program, one element set and printed.
void Arrays(TTVCBAlgorithmProject& project, const std::vector<std::string>& names)
{
  TTVCBFunctionFlowchart& main = *project.Flowcharts->MainFlowchart();
  std::vector<std::string> used;
  std::string assignments;
  for (std::size_t k = 0; k < names.size(); ++k) {
    main.MemoryManager->Variables.Add(std::make_unique<TTVCBAlgMemoryVar>(
        names[k], mvkArrayOfInteger, TTVCBAlgMemoryVar::NewArray(1, 3, TVariant::Int64(0)), TVariant::Int64(0)));
    if (DeclaredOnly.count(LowerCaseText(names[k])) != 0) continue;
    assignments += (assignments.empty() ? "" : "\n") + names[k] + "[1] := " + std::to_string(k * 3);
    used.push_back(names[k] + "[1] + " + names[k] + "[2]");
  }
  main.Root->Body->Add(std::make_unique<TTVCBProjectObjectAssign>(assignments));
  Print(*main.Root->Body, used);
}

// Every name a parameter, forty to a procedure that prints them; the main program calls each.
void Parameters(TTVCBAlgorithmProject& project, const std::vector<std::string>& names)
{
  TTVCBFunctionFlowchart& main = *project.Flowcharts->MainFlowchart();
  for (std::size_t first = 0, n = 1; first < names.size(); first += 40, ++n) {
    const std::string procedure = "show" + std::to_string(n);
    TTVCBFunctionFlowchart& show = AddFunction(project, procedure, mrkNone);
    std::vector<std::string> used;
    std::string arguments;
    for (std::size_t k = first; k < names.size() && k < first + 40; ++k) {
      Declare(show.MemoryManager->Parameters, names[k], mvkInteger, TVariant::Int64(0));
      arguments += (arguments.empty() ? "" : ", ") + std::to_string(k * 7 % 100);
      if (DeclaredOnly.count(LowerCaseText(names[k])) == 0) used.push_back(names[k]);
    }
    Print(*show.Root->Body, used);
    main.Root->Body->Add(std::make_unique<TTVCBProjectObjectCall>(procedure + "(" + arguments + ")"));
  }
}

// Every name a function giving a number of its own; the main program calls each into a variable
// with a name of the table too, and prints it (the built-in functions' names call the built-ins
// and are only declared).
void Functions(TTVCBAlgorithmProject& project, const std::vector<std::string>& names)
{
  TTVCBFunctionFlowchart& main = *project.Flowcharts->MainFlowchart();
  const std::string target = "len";
  Declare(main.MemoryManager->Variables, target, mvkInteger, TVariant::Int64(0));
  for (std::size_t k = 0; k < names.size(); ++k) {
    const std::string lower = LowerCaseText(names[k]);
    if (lower == target || lower == "main") continue;  // the main program is "Main"
    AddFunction(project, names[k], mrkInteger, std::to_string(k * 11));
    if (DeclaredOnly.count(lower) != 0 || IsBuiltIn(lower)) continue;
    main.Root->Body->Add(std::make_unique<TTVCBProjectObjectCall>(names[k] + "()", target));
    auto output = std::make_unique<TTVCBProjectObjectOutput>();
    output->Format = "%d%\\n";
    output->Expressions = {target};
    main.Root->Body->Add(std::move(output));
  }
}

struct TRole {
  const char* Name;
  TChart Build;
};

const TRole Roles[] = {{"Variables", Variables},
                       {"Constants", Constants},
                       {"Arrays", Arrays},
                       {"Parameters", Parameters},
                       {"Functions", Functions}};

// The rows by their role's name, not their bytes.
void PrintTo(const TRole& role, std::ostream* out) { *out << role.Name; }

class ChartNamePrograms : public testing::TestWithParam<TRole> {};

TEST_P(ChartNamePrograms, EveryLanguagePrintsWhatTheInterpreterPrints)
{
  const std::vector<std::string> names = NameTable();
  auto editor = NewCodeEditor();
  GetParam().Build(*editor->Project(), names);
  std::string problem;
  const std::string expected = InterpreterOutput(*editor, problem);
  ASSERT_TRUE(problem.empty()) << problem;
  ASSERT_FALSE(expected.empty());

  ExpectEveryLanguagePrints(*editor, expected);
}

INSTANTIATE_TEST_SUITE_P(Roles, ChartNamePrograms, testing::ValuesIn(Roles),
                         [](const testing::TestParamInfo<TRole>& info) { return std::string(info.param.Name); });

// A counting loop whose body changes its end keeps the end in a variable of its own, named after
// the counter: never the name of a variable of the chart (the C family would read the wrong one,
// or refuse a second declaration in a function).
TEST(ChartNamePrograms, LoopEndsAreNamedPastTheChartsNames)
{
  auto editor = NewCodeEditor();
  TTVCBAlgorithmProject& project = *editor->Project();
  TTVCBFunctionFlowchart& main = *project.Flowcharts->MainFlowchart();
  Declare(main.MemoryManager->Variables, "i", mvkInteger, TVariant::Int64(0));
  Declare(main.MemoryManager->Variables, "n", mvkInteger, TVariant::Int64(3));
  Declare(main.MemoryManager->Variables, "i_end", mvkInteger, TVariant::Int64(100));
  TTVCBFunctionFlowchart& count = AddFunction(project, "count", mrkNone);
  Declare(count.MemoryManager->Variables, "j", mvkInteger, TVariant::Int64(0));
  Declare(count.MemoryManager->Variables, "m", mvkInteger, TVariant::Int64(2));
  Declare(count.MemoryManager->Variables, "j_end", mvkInteger, TVariant::Int64(50));
  const auto loop = [](const char* counter, const char* end, const char* body) {
    auto block = std::make_unique<TTVCBProjectObjectFor>();
    block->Iterator = counter;
    block->RangeFrom = "1";
    block->RangeTo = end;
    block->Body->Add(std::make_unique<TTVCBProjectObjectAssign>(body));
    return block;
  };
  const auto print = [](const char* format, std::vector<std::string> values) {
    auto output = std::make_unique<TTVCBProjectObjectOutput>();
    output->Format = format;
    output->Expressions = std::move(values);
    return output;
  };
  count.Root->Body->Add(loop("j", "m", "m := m + 1\nj_end := j_end - j"));
  count.Root->Body->Add(print("%d %d%\\n", {"m", "j_end"}));
  main.Root->Body->Add(loop("i", "n + 1", "n := n + 1\ni_end := i_end - i"));
  main.Root->Body->Add(print("%d %d%\\n", {"n", "i_end"}));
  main.Root->Body->Add(std::make_unique<TTVCBProjectObjectCall>("count()"));

  std::string problem;
  const std::string expected = InterpreterOutput(*editor, problem);
  ASSERT_TRUE(problem.empty()) << problem;
  ASSERT_EQ(expected, "7 90\n4 47\n");
  ExpectEveryLanguagePrints(*editor, expected);
}

// A project named like a word that cannot name a Java class (the program's class there).
class ProgramNamePrograms : public testing::TestWithParam<const char*> {};

TEST_P(ProgramNamePrograms, EveryLanguagePrintsWhatTheInterpreterPrints)
{
  auto editor = NewCodeEditor();
  TTVCBAlgorithmProject& project = *editor->Project();
  project.Name = GetParam();
  TTVCBFunctionFlowchart& main = *project.Flowcharts->MainFlowchart();
  Declare(main.MemoryManager->Variables, GetParam(), mvkInteger, TVariant::Int64(3));
  AddFunction(project, "twice", mrkInteger, std::string(GetParam()) + " * 2");
  main.Root->Body->Add(std::make_unique<TTVCBProjectObjectCall>("twice()", GetParam()));
  Print(*main.Root->Body, {GetParam()});
  std::string problem;
  const std::string expected = InterpreterOutput(*editor, problem);
  ASSERT_TRUE(problem.empty()) << problem;
  ASSERT_EQ(expected, "6\n");
  ExpectEveryLanguagePrints(*editor, expected);
}

INSTANTIATE_TEST_SUITE_P(Names, ProgramNamePrograms, testing::Values("record", "sealed", "permits", "var"),
                         [](const testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

// A project named like a routine, type or unit that the program's helpers or main part call: the
// project's name names the program (Pascal), its namespace (C#) or its class (Java), where it
// would hide that name. Each chart reads a number, as an input block makes the helpers read
// ("program input;" hides Pascal's Input there).
class LibraryNamedPrograms : public testing::TestWithParam<const char*> {};

TEST_P(LibraryNamedPrograms, EveryLanguagePrintsWhatTheInterpreterPrints)
{
  auto editor = NewCodeEditor();
  TTVCBAlgorithmProject& project = *editor->Project();
  project.Name = GetParam();
  TTVCBFunctionFlowchart& main = *project.Flowcharts->MainFlowchart();
  Declare(main.MemoryManager->Variables, "n", mvkInteger, TVariant::Int64(0));
  Declare(main.MemoryManager->Variables, "m", mvkInteger, TVariant::Int64(0));
  auto input = std::make_unique<TTVCBProjectObjectInput>();
  input->Variables = {"m"};
  main.Root->Body->Add(std::move(input));
  main.Root->Body->Add(std::make_unique<TTVCBProjectObjectAssign>("n := 7"));
  Print(*main.Root->Body, {"n", "n + m"});
  std::string problem;
  const std::string expected = InterpreterOutput(*editor, problem, "5\n");
  ASSERT_TRUE(problem.empty()) << problem;
  ASSERT_EQ(expected, "7 12\n");
  ExpectEveryLanguagePrints(*editor, expected, "5\n");
}

// Pascal's (one in another case, as Pascal reads it; LineEnding the main part writes), then C#'s
// and Java's classes.
INSTANTIATE_TEST_SUITE_P(Names, LibraryNamedPrograms,
                         testing::Values("input", "odd", "Copy", "lineending", "BitConverter", "NodrelRuntime",
                                         "StringBuilder", "Object"),
                         [](const testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

// A project named like something the compiler brings in without the program naming it: a unit
// Free Pascal links into the program (unix through SysUtils, in any spelling; fpintres and si_prc
// into every program), a namespace of C#'s default assemblies whose last part the program writes
// (Mono.Math, which Math.Sqrt of a namespace Mono would mean). A variable of the name beside it.
class CompilerNamedPrograms : public testing::TestWithParam<const char*> {};

TEST_P(CompilerNamedPrograms, EveryLanguagePrintsWhatTheInterpreterPrints)
{
  auto editor = NewCodeEditor();
  TTVCBAlgorithmProject& project = *editor->Project();
  project.Name = GetParam();
  TTVCBFunctionFlowchart& main = *project.Flowcharts->MainFlowchart();
  Declare(main.MemoryManager->Variables, GetParam(), mvkInteger, TVariant::Int64(0));
  main.Root->Body->Add(std::make_unique<TTVCBProjectObjectAssign>(std::string(GetParam()) + " := 7"));
  Print(*main.Root->Body, {GetParam(), "round(sqrt(" + std::string(GetParam()) + " + 9))"});
  std::string problem;
  const std::string expected = InterpreterOutput(*editor, problem);
  ASSERT_TRUE(problem.empty()) << problem;
  ASSERT_EQ(expected, "7 4\n");
  ExpectEveryLanguagePrints(*editor, expected);
}

INSTANTIATE_TEST_SUITE_P(Names, CompilerNamedPrograms,
                         testing::Values("unix", "Unix", "UNIX", "baseunix", "types", "fpintres", "si_prc", "Mono"),
                         [](const testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

// The names of a program's code, as ForEachCodeName of ReservedNames.cpp reads them, written
// anew: none in a comment or a quoted text, no member after ".", no number.
std::set<std::string> CodeNames(const std::string& code, TTVCBProgrammingLanguage language)
{
  const bool pascal = language == tvFreePascal;
  const std::regex token(pascal
                             ? R"(//[^\n]*|\{[^}]*\}|\(\*[\s\S]*?\*\)|'[^']*'|\.?[A-Za-z_]\w*|[0-9]\w*)"
                             : R"(//[^\n]*|/\*[\s\S]*?\*/|"(\\.|[^"\\])*"|'(\\.|[^'\\])*'|\.?[A-Za-z_]\w*|[0-9]\w*)");
  std::set<std::string> names;
  for (auto at = std::sregex_iterator(code.begin(), code.end(), token); at != std::sregex_iterator(); ++at) {
    const std::string word = at->str();
    if (std::isalpha(static_cast<unsigned char>(word[0])) != 0 || word[0] == '_') names.insert(word);
  }
  return names;
}

// Every name a program of Pascal, C# or Java writes, but for the chart's own, is kept from the
// project's name: the sample programs (every kind of block, input of every kind, most built-ins
// and formats) and every runtime helper of the language. A name the generator starts to write
// in a statement or a helper without it fails here.
TEST(ProgramNames, NoProjectNameHidesANameTheProgramWrites)
{
  const TTVCBProgrammingLanguage languages[] = {tvFreePascal, tvCSharp, tvJava};
  std::vector<std::string> samples;
  for (const auto& entry : std::filesystem::directory_iterator(NodrelTest::DataPath("programs")))
    if (entry.path().extension() == ".ndproj") samples.push_back(entry.path().string());
  ASSERT_GE(samples.size(), 20u);
  std::set<std::pair<TTVCBProgrammingLanguage, std::string>> failed;
  for (const std::string& sample : samples) {
    auto editor = NewCodeEditor();
    editor->Project()->LoadFromFile(sample);
    const TTVCBProgrammingLanguageArray sources = GenerateSources(*editor);
    const auto written = MakeProjectWrittenNames(*editor->Project());
    for (const TTVCBProgrammingLanguage language : languages) {
      const TTVCBWrittenNames& names = WrittenNamesOf(written, language);
      for (const std::string& name : CodeNames(sources[language], language)) {
        if (names.Taken.count(LowerCaseText(name)) != 0 || IsReservedProgramName(name, language)) continue;
        // The generator's own temporaries, a chart name with "_end" or "_result", keep apart from
        // every name of the program, its own included.
        std::smatch made;
        if (std::regex_match(name, made, std::regex(R"((\w+)_(end|result)\d*)"))
            && names.Taken.count(LowerCaseText(made[1].str())) != 0)
          continue;
        if (failed.emplace(language, name).second)
          ADD_FAILURE() << name << " of the program of " << sample << " in language " << language;
      }
    }
  }
  for (const TRuntimePiece& piece : RuntimePieces()) {
    if (std::find(std::begin(languages), std::end(languages), piece.Language) == std::end(languages)) continue;
    for (const std::string& name : CodeNames(RuntimePieceText(piece), piece.Language))
      EXPECT_TRUE(IsReservedProgramName(name, piece.Language)) << name << " of the helper " << piece.Name;
  }
  // A name no program writes stays as it is.
  for (const TTVCBProgrammingLanguage language : languages)
    EXPECT_FALSE(IsReservedProgramName("road", language)) << language;
}

// Charts a project file can hold although the project manager refuses them, each with what the
// interpreter prints: names it keeps apart (a function and a variable of one name) are written
// apart, names it takes as one (differing only in case, a variable beside a parameter or a
// constant of its name) are declared once, as the declaration it reads.
struct TClashChart {
  const char* Name;
  void (*Build)(TTVCBAlgorithmProject& project);
  const char* Expected;
};

std::unique_ptr<TTVCBProjectObjectOutput> Output(const char* format, std::vector<std::string> expressions)
{
  auto output = std::make_unique<TTVCBProjectObjectOutput>();
  output->Format = format;
  output->Expressions = std::move(expressions);
  return output;
}

// cnt(p) and use(q)'s local cnt that receives cnt(q); v(p) and the main program's v; sq(sq);
// own(p) with a local own.
void FunctionsAndVariablesOfOneName(TTVCBAlgorithmProject& project)
{
  TTVCBFunctionFlowchart& main = *project.Flowcharts->MainFlowchart();
  Declare(main.MemoryManager->Variables, "r", mvkInteger, TVariant::Int64(0));
  Declare(main.MemoryManager->Variables, "v", mvkInteger, TVariant::Int64(2));
  TTVCBFunctionFlowchart& cnt = AddFunction(project, "cnt", mrkInteger, "p + 1");
  Declare(cnt.MemoryManager->Parameters, "p", mvkInteger, TVariant::Int64(0));
  TTVCBFunctionFlowchart& use = AddFunction(project, "use", mrkInteger, "cnt * 2");
  Declare(use.MemoryManager->Parameters, "q", mvkInteger, TVariant::Int64(0));
  Declare(use.MemoryManager->Variables, "Cnt", mvkInteger, TVariant::Int64(0));
  use.Root->Body->Add(std::make_unique<TTVCBProjectObjectCall>("cnt(q)", "cnt"));
  TTVCBFunctionFlowchart& v = AddFunction(project, "V", mrkInteger, "p * 10");
  Declare(v.MemoryManager->Parameters, "p", mvkInteger, TVariant::Int64(0));
  TTVCBFunctionFlowchart& sq = AddFunction(project, "sq", mrkInteger, "sq * sq");
  Declare(sq.MemoryManager->Parameters, "sq", mvkInteger, TVariant::Int64(0));
  TTVCBFunctionFlowchart& own = AddFunction(project, "own", mrkInteger, "own + p");
  Declare(own.MemoryManager->Parameters, "p", mvkInteger, TVariant::Int64(0));
  Declare(own.MemoryManager->Variables, "own", mvkInteger, TVariant::Int64(5));
  own.Root->Body->Add(std::make_unique<TTVCBProjectObjectAssign>("own := own * p"));
  main.Root->Body->Add(std::make_unique<TTVCBProjectObjectCall>("use(4)", "r"));
  main.Root->Body->Add(Output("%d ", {"r"}));
  main.Root->Body->Add(std::make_unique<TTVCBProjectObjectCall>("v(v)", "v"));
  main.Root->Body->Add(std::make_unique<TTVCBProjectObjectAssign>("v := v + 1"));
  main.Root->Body->Add(std::make_unique<TTVCBProjectObjectCall>("sq(5)", "r"));
  main.Root->Body->Add(Output("%d %d ", {"v", "r"}));
  main.Root->Body->Add(std::make_unique<TTVCBProjectObjectCall>("own(3)", "r"));
  main.Root->Body->Add(Output("%d%\\n", {"r"}));
}

// X = 1 listed before x = 2; a real y before an integer Y; an integer Int before a real int.
void VariablesDifferingInCase(TTVCBAlgorithmProject& project)
{
  TTVCBFunctionFlowchart& main = *project.Flowcharts->MainFlowchart();
  TTVCBAlgMemoryVarList& variables = main.MemoryManager->Variables;
  Declare(variables, "X", mvkInteger, TVariant::Int64(1));
  Declare(variables, "x", mvkInteger, TVariant::Int64(2));
  Declare(variables, "y", mvkReal, TVariant::Double(1.5));
  Declare(variables, "Y", mvkInteger, TVariant::Int64(2));
  Declare(variables, "Int", mvkInteger, TVariant::Int64(1));
  Declare(variables, "int", mvkReal, TVariant::Double(2.5));
  main.Root->Body->Add(std::make_unique<TTVCBProjectObjectAssign>("y := 7.5\nINT := Int * 2"));
  main.Root->Body->Add(Output("%d %d %d %d %.1f %.1f%\\n", {"X", "x", "Y", "y", "int", "Int"}));
}

// f(x) with a local x; the main program's k beside a constant K; g's constant c beside its variable C.
void VariablesBesideParametersAndConstants(TTVCBAlgorithmProject& project)
{
  TTVCBFunctionFlowchart& main = *project.Flowcharts->MainFlowchart();
  Declare(main.MemoryManager->Variables, "r", mvkInteger, TVariant::Int64(0));
  Declare(main.MemoryManager->Variables, "k", mvkInteger, TVariant::Int64(3));
  Declare(main.MemoryManager->Constants, "K", mvkReal, TVariant::Double(4.5));
  TTVCBFunctionFlowchart& f = AddFunction(project, "f", mrkInteger, "x * 2");
  Declare(f.MemoryManager->Parameters, "x", mvkInteger, TVariant::Int64(0));
  Declare(f.MemoryManager->Variables, "X", mvkInteger, TVariant::Int64(3));
  TTVCBFunctionFlowchart& g = AddFunction(project, "g", mrkInteger, "C + 1");
  Declare(g.MemoryManager->Constants, "c", mvkInteger, TVariant::Int64(1));
  Declare(g.MemoryManager->Variables, "C", mvkInteger, TVariant::Int64(7));
  main.Root->Body->Add(std::make_unique<TTVCBProjectObjectCall>("f(5)", "r"));
  main.Root->Body->Add(Output("%d %d ", {"r", "k"}));
  main.Root->Body->Add(std::make_unique<TTVCBProjectObjectAssign>("k := k + 1"));
  main.Root->Body->Add(std::make_unique<TTVCBProjectObjectCall>("g()", "r"));
  main.Root->Body->Add(Output("%d %d%\\n", {"K", "r"}));
}

const TClashChart ClashCharts[] = {
    {"FunctionsAndVariablesOfOneName", FunctionsAndVariablesOfOneName, "10 21 25 18\n"},
    {"VariablesDifferingInCase", VariablesDifferingInCase, "2 2 8 8 5.0 5.0\n"},
    {"VariablesBesideParametersAndConstants", VariablesBesideParametersAndConstants, "6 3 4 8\n"},
};

void PrintTo(const TClashChart& chart, std::ostream* out) { *out << chart.Name; }

class ClashingNamePrograms : public testing::TestWithParam<TClashChart> {};

TEST_P(ClashingNamePrograms, EveryLanguagePrintsWhatTheInterpreterPrints)
{
  ExpectChartPrintsEverywhere(GetParam().Build, GetParam().Expected);
}

INSTANTIATE_TEST_SUITE_P(Charts, ClashingNamePrograms, testing::ValuesIn(ClashCharts),
                         [](const testing::TestParamInfo<TClashChart>& info) { return std::string(info.param.Name); });

// The table holds the names it is meant to, each once.
TEST(ChartNameTable, HoldsEveryKindOfNameOnce)
{
  const std::vector<std::string> names = NameTable();
  std::set<std::string> lower;
  for (const std::string& name : names)
    EXPECT_TRUE(lower.insert(LowerCaseText(name)).second) << name;
  for (const char* name : {"int", "int_1", "class", "begin", "result", "args", "print", "len", "time", "y1", "linux",
                           "math", "sqr", "sin", "doublevalue", "readtext", "format_text", "nodrelruntime"})
    EXPECT_EQ(lower.count(name), 1u) << name;
  EXPECT_GE(names.size(), 300u);
}

}  // namespace
