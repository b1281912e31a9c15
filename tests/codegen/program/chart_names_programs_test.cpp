// Charts whose names are the words the six languages keep to themselves: their keywords and type
// names, the names of the libraries and runtime helpers their programs are written with, and the
// words a project file may hold although the project manager refuses them. One chart per role a
// name can have (variable, constant, array, parameter, function), each holding every name of
// the table once; every language's program must compile and print what the interpreter prints.

#include "ProgramTestUtil.h"
#include "Toolchains.h"

#include "expr/BuiltIns.h"
#include "expr/TextHelpers.h"
#include "flowchart/codegen/RuntimeHelpers.h"
#include "flowchart/codegen/program/ProgramCode.h"
#include "flowchart/model/AlgorithmProject.h"
#include "flowchart/model/AssignBlock.h"
#include "flowchart/model/CallBlock.h"
#include "flowchart/model/ForBlock.h"
#include "flowchart/model/OutputBlock.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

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
