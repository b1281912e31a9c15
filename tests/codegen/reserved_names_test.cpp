// The names a language's program cannot give a chart name, and the names it writes instead.

#include "flowchart/codegen/ReservedNames.h"

#include "flowchart/codegen/RuntimeHelpers.h"

#include <gtest/gtest.h>

#include <map>

namespace {

struct TRenameCase {
  const char* What;
  TTVCBProgrammingLanguage Language;
  std::vector<std::string> ChartNames;
  std::string ProgramName;
  std::map<std::string, std::string> Changed;
  std::string WrittenProgramName;
};

const TRenameCase RenameCases[] = {
    {"names no language keeps stay", tvCpp, {"x", "total", "count", "road"}, "road", {}, "road"},
    {"the next number not taken by another name", tvCpp, {"int", "int_1"}, "App", {{"int", "int_2"}}, "App"},
    {"each clashing name its own number",
     tvJava,
     {"int", "double", "int_1", "double_2"},
     "App",
     {{"int", "int_2"}, {"double", "double_1"}},
     "App"},
    {"no double underscore after a name ending in one",
     tvCpp,
     {"__attribute__"},
     "App",
     {{"__attribute__", "__attribute__1"}},
     "App"},
    {"C++ header names and GNU macros",
     tvCpp,
     {"time", "y1", "j0", "errno", "linux", "unix", "sqr", "main"},
     "App",
     {{"time", "time_1"},
      {"y1", "y1_1"},
      {"j0", "j0_1"},
      {"errno", "errno_1"},
      {"linux", "linux_1"},
      {"unix", "unix_1"},
      {"sqr", "sqr_1"},
      {"main", "main_1"}},
     "App"},
    {"C++ names of namespace std alone stay", tvCpp, {"count", "find", "distance", "vector"}, "App", {}, "App"},
    {"Pascal without regard to case",
     tvFreePascal,
     {"double", "result", "math", "doublevalue", "formattext"},
     "App",
     {{"double", "double_1"},
      {"result", "result_1"},
      {"math", "math_1"},
      {"doublevalue", "doublevalue_1"},
      {"formattext", "formattext_1"}},
     "App"},
    {"Pascal program named like a variable", tvFreePascal, {"road"}, "road", {{"road", "road_1"}}, "road"},
    {"Pascal program name compared without case", tvFreePascal, {"road"}, "Road", {{"road", "road_1"}}, "Road"},
    {"a taken program name changes first",
     tvJava,
     {"int", "int_1"},
     "int",
     {{"int", "int_2"}, {"int_1", "int_1_1"}},
     "int_1"},
    {"C# names",
     tvCSharp,
     {"args", "await", "string", "tointeger", "sin"},
     "System",
     {{"args", "args_1"}, {"await", "await_1"}, {"string", "string_1"}, {"tointeger", "tointeger_1"}},
     "System_1"},
    {"a comment's program name is no name", tvPython, {"road"}, "road", {}, "road"},
    {"Python builtins the program uses",
     tvPython,
     {"print", "len", "int", "math", "sqr", "sum", "match"},
     "App",
     {{"print", "print_1"}, {"len", "len_1"}, {"int", "int_1"}, {"math", "math_1"}, {"sqr", "sqr_1"}},
     "App"},
    {"JavaScript globals and helpers",
     tvJavaScript,
     {"console", "process", "require", "sqr", "printf", "let"},
     "App",
     {{"console", "console_1"},
      {"process", "process_1"},
      {"require", "require_1"},
      {"sqr", "sqr_1"},
      {"printf", "printf_1"},
      {"let", "let_1"}},
     "App"},
    {"Java package and main's parameter",
     tvJava,
     {"java", "args", "_", "var"},
     "App",
     {{"java", "java_1"}, {"args", "args_1"}, {"_", "_1"}},
     "App"},
    {"a name met twice is changed once", tvCpp, {"int", "x", "int"}, "App", {{"int", "int_1"}}, "App"},
};

class WrittenNames : public testing::TestWithParam<TRenameCase> {};

TEST_P(WrittenNames, ChangeOnlyWhatTheLanguageKeeps)
{
  const TRenameCase& c = GetParam();
  const TTVCBWrittenNames names = MakeWrittenNames(c.ChartNames, c.ProgramName, c.Language);
  using TMap = std::map<std::string, std::string>;
  EXPECT_EQ(TMap(names.Changed.begin(), names.Changed.end()), c.Changed);
  EXPECT_EQ(names.ProgramName, c.WrittenProgramName);
  for (const std::string& name : c.ChartNames)
    EXPECT_EQ(names.Of(name), c.Changed.count(name) != 0 ? c.Changed.at(name) : name);
}

void PrintTo(const TRenameCase& c, std::ostream* out) { *out << c.What; }

INSTANTIATE_TEST_SUITE_P(Cases, WrittenNames, testing::ValuesIn(RenameCases),
                         [](const testing::TestParamInfo<TRenameCase>& info) {
                           std::string name;
                           for (const char ch : std::string(info.param.What))
                             name += std::isalnum(static_cast<unsigned char>(ch)) != 0 ? ch : '_';
                           return name;
                         });

// Every helper a program may carry is kept from the chart, whether this program carries it or
// not; so is every name the language's "@modules" part and dictionary call.
TEST(ReservedNames, EveryRuntimeHelperIsKept)
{
  for (const TRuntimePiece& piece : RuntimePieces()) {
    if (piece.Name.starts_with('<')) continue;  // an include
    const std::string name(piece.Name.substr(0, piece.Name.find('.')));
    EXPECT_TRUE(IsReservedName(name, piece.Language)) << name << " in language " << piece.Language;
  }
  for (const char* name : {"format_digits", "format_list", "format_value", "__randomizer", "file_exists"})
    EXPECT_TRUE(IsReservedName(name, tvCpp)) << name;
  EXPECT_TRUE(IsReservedName("FORMATTEXT", tvFreePascal));
  EXPECT_TRUE(IsReservedName("inputLines", tvJavaScript));
  for (const TTVCBProgrammingLanguage language : AllProgrammingLanguages)
    EXPECT_FALSE(IsReservedName("total", language)) << language;
}

}  // namespace
