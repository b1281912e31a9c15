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
  std::vector<std::string> FunctionNames = {};
  std::map<std::string, std::string> ChangedFunctions = {};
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
    {"Pascal keywords of the objfpc mode",
     tvFreePascal,
     {"bitpacked", "CppClass", "otherwise"},
     "App",
     {{"bitpacked", "bitpacked_1"}, {"CppClass", "CppClass_1"}, {"otherwise", "otherwise_1"}},
     "App"},
    {"C# keywords of mcs",
     tvCSharp,
     {"__arglist", "__makeref", "__reftype", "__refvalue"},
     "App",
     {{"__arglist", "__arglist_1"},
      {"__makeref", "__makeref_1"},
      {"__reftype", "__reftype_1"},
      {"__refvalue", "__refvalue_1"}},
     "App"},
    {"Python names with two underscores on each side",
     tvPython,
     {"__builtins__", "__x__", "__init", "x__", "____"},
     "App",
     {{"__builtins__", "__builtins__1"}, {"__x__", "__x__1"}},
     "App"},
    {"Java functions named like the methods of Object",
     tvJava,
     {"wait", "p"},
     "App",
     {},
     "App",
     {"wait", "notify", "clone", "finalize", "equals", "notifyall", "hashcode", "tostring", "getclass", "total"},
     {{"wait", "wait_1"},
      {"notify", "notify_1"},
      {"clone", "clone_1"},
      {"finalize", "finalize_1"},
      {"equals", "equals_1"}}},
    {"Java functions like Object's methods elsewhere", tvCSharp, {}, "App", {}, "App", {"wait", "clone", "equals"}, {}},
    {"Java class names that are restricted identifiers",
     tvJava,
     {"record", "var", "sealed", "permits"},
     "record",
     {},
     "record_1"},
    {"Java class name var", tvJava, {}, "var", {}, "var_1"},
    {"Java class name sealed", tvJava, {}, "Sealed", {}, "Sealed"},
    {"restricted identifiers name a C# namespace", tvCSharp, {}, "record", {}, "record"},
    {"a variable named like a function is written apart",
     tvCpp,
     {"cnt", "v", "sq", "q"},
     "App",
     {{"cnt", "cnt_1"}, {"v", "v_1"}, {"sq", "sq_1"}},
     "App",
     {"cnt", "v", "sq", "use"},
     {}},
    {"a renamed function past the chart's names, its variable kept",
     tvJava,
     {"wait", "wait_1", "p"},
     "App",
     {},
     "App",
     {"wait"},
     {{"wait", "wait_2"}}},
};

class WrittenNames : public testing::TestWithParam<TRenameCase> {};

TEST_P(WrittenNames, ChangeOnlyWhatTheLanguageKeeps)
{
  const TRenameCase& c = GetParam();
  const TTVCBWrittenNames names = MakeWrittenNames(c.ChartNames, c.ProgramName, c.Language, c.FunctionNames);
  using TMap = std::map<std::string, std::string>;
  EXPECT_EQ(TMap(names.Changed.begin(), names.Changed.end()), c.Changed);
  EXPECT_EQ(TMap(names.ChangedFunctions.begin(), names.ChangedFunctions.end()), c.ChangedFunctions);
  EXPECT_EQ(names.ProgramName, c.WrittenProgramName);
  for (const std::string& name : c.ChartNames)
    EXPECT_EQ(names.Of(name), c.Changed.count(name) != 0 ? c.Changed.at(name) : name);
  for (const std::string& name : c.FunctionNames)
    EXPECT_EQ(names.OfFunction(name), c.ChangedFunctions.count(name) != 0 ? c.ChangedFunctions.at(name) : name);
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

// Each language's complete list of keywords, as its compiler and mode know them, is kept from the
// chart: FreePascal 3.2's in the objfpc mode, mcs's (the C# compiler the programs are built with),
// javac 17's with its literals and "_", Python's, and C++'s with its alternative tokens.
TEST(ReservedNames, EveryKeywordOfTheCompilersIsKept)
{
  const std::pair<TTVCBProgrammingLanguage, std::string_view> keywords[] = {
      {tvFreePascal,
       "and array as asm begin bitpacked case class const constructor cppclass destructor dispinterface div do "
       "downto else end except exports file finalization finally for function goto if implementation in "
       "inherited initialization interface is label library mod nil not object of operator or otherwise "
       "packed procedure program property raise record repeat resourcestring set shl shr string then "
       "threadvar to try type unit until uses var while with xor"},
      {tvCSharp,
       "__arglist __makeref __reftype __refvalue abstract as base bool break byte case catch char checked class "
       "const continue decimal default delegate do double else enum event explicit extern false finally fixed "
       "float for foreach goto if implicit in int interface internal is lock long namespace new null object "
       "operator out override params private protected public readonly ref return sbyte sealed short sizeof "
       "stackalloc static string struct switch this throw true try typeof uint ulong unchecked unsafe ushort "
       "using virtual void volatile while"},
      {tvJava, "abstract assert boolean break byte case catch char class const continue default do double else enum "
               "extends final finally float for goto if implements import instanceof int interface long native new "
               "package private protected public return short static strictfp super switch synchronized this throw "
               "throws transient try void volatile while true false null _"},
      {tvPython, "False None True and as assert async await break class continue def del elif else except finally for "
                 "from global if import in is lambda nonlocal not or pass raise return try while with yield"},
      {tvCpp, "alignas alignof and and_eq asm auto bitand bitor bool break case catch char char8_t char16_t char32_t "
              "class compl concept const consteval constexpr constinit const_cast continue co_await co_return co_yield "
              "decltype default delete do double dynamic_cast else enum explicit export extern false float for friend "
              "goto if inline int long mutable namespace new noexcept not not_eq nullptr operator or or_eq private "
              "protected public register reinterpret_cast requires return short signed sizeof static static_assert "
              "static_cast struct switch template this thread_local throw true try typedef typeid typename union "
              "unsigned using virtual void volatile wchar_t while xor xor_eq"},
  };
  for (const auto& [language, list] : keywords) {
    std::size_t count = 0;
    for (std::size_t at = 0; at < list.size();) {
      const std::size_t end = std::min(list.find(' ', at), list.size());
      const std::string word(list.substr(at, end - at));
      EXPECT_TRUE(IsReservedName(word, language)) << word << " in language " << language;
      ++count;
      at = end + 1;
    }
    EXPECT_GT(count, 30u) << language;
  }
}

}  // namespace
