#include <gtest/gtest.h>

#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "expr/BuiltIns.h"
#include "expr/Expression.h"
#include "flowchart/codegen/Dictionary.h"

namespace {

struct TExpectedRow {
  const char* Key;
  const char* Texts[ProgrammingLanguageCount];
};

// Rows that were wrong once, with the texts that mended them (FreePascal, C++, C#, Java,
// JavaScript, Python): a library call that does not exist or takes other arguments, a result
// that is not an integer where the language's is, a module that is not there offline, a browser
// object where Node runs the program. The rules below hold for every row.
// clang-format off
const TExpectedRow MendedRows[] = {
    {"@indent", {"  ", "  ", "\t", "\t", "  ", "    "}},
    {"v:nan", {"NaN", "NAN", "Double.NaN", "Double.NaN", "NaN", "math.nan"}},  // no numpy offline
    {"v:infinity", {"Infinity", "numeric_limits<double>::infinity()", "Double.PositiveInfinity", "Double.POSITIVE_INFINITY", "Number.POSITIVE_INFINITY", "math.inf"}},
    {"v:neginfinity", {"NegInfinity", "-numeric_limits<double>::infinity()", "Double.NegativeInfinity", "Double.NEGATIVE_INFINITY", "Number.NEGATIVE_INFINITY", "-math.inf"}},
    {"div", {"div", "/", "/", "/", "&Math.trunc(%s / %s)", "&int_div(%s, %s)"}},
    {"mod", {"mod", "%", "%", "%", "%", "&int_mod(%s, %s)"}},
    {"f:ascharcode", {"ord", "(long long)", "Convert.ToInt64", "(long)", "&%s.charCodeAt(0)", "ord"}},
    {"f:asstring", {"RealToStr", "real_to_string", "RealToString", "NodrelRuntime.realToString", "realToString", "real_to_string"}},
    {"f:slength", {"Length", "&(long long)string(%s).length()", "&%s.Length", "&%s.length()", "&%s.length", "len"}},
    {"f:alength", {"Length", "&(long long)extent<decltype(%s)>::value", "&%s.GetLength(0)", "&%s.length", "&%s.length", "len"}},
    {"f:charat", {"CharAt", "char_at", "CharAt", "NodrelRuntime.charAt", "&%s.charAt(%s - 1)", "char_at"}},
    {"f:abs", {"abs", "abs", "Math.Abs", "Math.abs", "Math.abs", "abs"}},
    {"f:degtorad", {"&(%s * Double(0.017453292519943295))", "&(%s * (M_PI / 180))", "&(%s * (Math.PI / 180))", "Math.toRadians", "&(%s * (Math.PI / 180))", "math.radians"}},
    {"f:radtodeg", {"&(%s * Double(57.29577951308232))", "&(%s * (180 / M_PI))", "&(%s * (180 / Math.PI))", "Math.toDegrees", "&(%s * (180 / Math.PI))", "math.degrees"}},
    // The C library's, declared by the program: Free Pascal's and Mono's own lose the argument's
    // place near a multiple of pi and beyond 2^63.
    {"f:sin", {"sin", "sin", "Sin", "Math.sin", "Math.sin", "math.sin"}},
    {"f:cos", {"cos", "cos", "Cos", "Math.cos", "Math.cos", "math.cos"}},
    {"f:tan", {"tan", "tan", "Tan", "Math.tan", "Math.tan", "math.tan"}},
    {"f:cot", {"&(1 / Double(tan(%s)))", "&(1 / tan(%s))", "&(1 / Tan(%s))", "&(1 / Math.tan(%s))", "&(1 / Math.tan(%s))", "&(1 / math.tan(%s))"}},
    {"f:sqr", {"sqr", "&pow(%s, 2)", "&Math.Pow(%s, 2)", "&Math.pow(%s, 2)", "&Math.pow(%s, 2)", "&(%s ** 2)"}},
    {"f:log2", {"log2", "log2", "&Math.Log(%s, 2)", "&(Math.log(%s) / Math.log(2))", "Math.log2", "math.log2"}},
    {"f:logn", {"logn", "&(1 / log(%s) * log(%s))", "&(1 / Math.Log(%s) * Math.Log(%s))", "&(1 / Math.log(%s) * Math.log(%s))", "&(1 / Math.log(%s) * Math.log(%s))", "&(1 / math.log(%s) * math.log(%s))"}},
    {"f:min", {"min", "min", "Math.Min", "Math.min", "Math.min", "min"}},
    {"f:max", {"max", "max", "Math.Max", "Math.max", "Math.max", "max"}},
    {"f:isnan", {"isnan", "isnan", "Double.IsNaN", "Double.isNaN", "Number.isNaN", "math.isnan"}},
    {"f:isinfinite", {"isinfinite", "isinf", "Double.IsInfinity", "Double.isInfinite", "&(Math.abs(%s) === Infinity)", "math.isinf"}},
    {"f:round", {"Round", "&(long long)nearbyint(%s)", "&ToLong(Math.Round(%s, MidpointRounding.ToEven))", "&(long)Math.rint(%s)", "roundHalfEven", "round"}},
    {"f:ceil", {"ceil64", "&(long long)ceil(%s)", "&ToLong(Math.Ceiling(%s))", "&(long)Math.ceil(%s)", "Math.ceil", "math.ceil"}},
    {"f:floor", {"floor64", "&(long long)floor(%s)", "&ToLong(Math.Floor(%s))", "&(long)Math.floor(%s)", "Math.floor", "math.floor"}},
    {"f:trunc", {"trunc", "&(long long)trunc(%s)", "&ToLong(Math.Truncate(%s))", "&(long)(%s)", "Math.trunc", "math.trunc"}},
    {"f:sign", {"sign", "&(long long)Sign(%s)", "Math.Sign", "(long)Math.signum", "Math.sign", "sign"}},
    {"f:fileexists", {"FileExists", "file_exists", "File.Exists", "&(new File(%s)).exists()", "&require(\"fs\").existsSync(%s)",  // Node, not a browser
     "&pathlib.Path(%s).is_file()"}},
    {"f:loadtext", {"LoadText", "load_text", "&File.ReadAllText(%s, Encoding.UTF8)", "&(new String(Files.readAllBytes(Paths.get(%s)), StandardCharsets.UTF_8))", "&require(\"fs\").readFileSync(%s, \"utf8\")", "&pathlib.Path(%s).read_text()"}},
};
// clang-format on

// The keys that are not built-ins: layout, statements, literals, type names and operators.
// clang-format off
const char* const LanguageKeys[] = {
    "@indent", "@//", "@{", "@}", "@line-ending", "@b-if", "@b-else", "@b-while", "@b-for", "@b-repeat", "@b-until",
    "@b-begin", "@b-end", "@b-endp", "true", "false", "boolean", "integer", "real", "char", "string", ":=", "c:not",
    "d:not", "xor", "c:and", "d:and", "=", "<>", "div", "mod", "**", "q_str", "q_chr", "c:or", "d:or"
};
// clang-format on

std::size_t Placeholders(std::string_view text)
{
  std::size_t count = 0;
  for (std::size_t at = text.find("%s"); at != std::string_view::npos; at = text.find("%s", at + 2))
    ++count;
  return count;
}

// Round and square brackets close in the order they open.
bool BracketsBalance(std::string_view text)
{
  std::string open;
  for (const char c : text) {
    if (c == '(' || c == '[') open += c;
    if (c == ')' || c == ']') {
      if (open.empty() || open.back() != (c == ')' ? '(' : '[')) return false;
      open.pop_back();
    }
  }
  return open.empty();
}

std::string Lines(const std::vector<std::string>& lines)
{
  std::string out;
  for (std::size_t i = 0; i < lines.size(); ++i)
    out += (i ? "\n" : "") + lines[i];
  return out;
}

TEST(Dictionary, MendedRowsKeepTheirTexts)
{
  for (const auto& row : MendedRows)
    for (auto lang : AllProgrammingLanguages)
      EXPECT_EQ(GetLangDefinition(row.Key, lang), row.Texts[lang]) << row.Key << " in language " << lang;
}

// A template ("&" then the text with a "%s" per argument) takes exactly the built-in's
// arguments: one fewer throws when the program is generated, one more drops an argument.
// Any other text is a name the arguments follow in brackets.
TEST(Dictionary, EachFunctionTemplateTakesAsManyArgumentsAsItsBuiltIn)
{
  std::size_t functions = 0;
  for (const auto& builtIn : AlgBuiltInFunctions()) {
    ++functions;
    const std::string key = std::string("f:") + builtIn.Name;
    for (auto lang : AllProgrammingLanguages) {
      const std::string& text = GetLangDefinition(key, lang);
      ASSERT_FALSE(text.empty()) << key << " in language " << lang;
      if (text[0] == '&')
        EXPECT_EQ(Placeholders(text), static_cast<std::size_t>(builtIn.Arity)) << key << " in language " << lang;
      else
        EXPECT_EQ(Placeholders(text), 0u) << key << " in language " << lang;
      EXPECT_TRUE(BracketsBalance(text)) << key << " in language " << lang << ": " << text;
    }
  }
  EXPECT_EQ(functions, 46u);
}

// div and mod are an operator or a template of the two operands; the block templates take the
// condition, and the for loop its parts: counter, start, direction and end in FreePascal;
// counter, start and end plus one, and the step in Python; the three clauses in the C family.
TEST(Dictionary, OperatorAndBlockTemplatesTakeTheirParts)
{
  for (auto lang : AllProgrammingLanguages) {
    for (const char* op : {"div", "mod"}) {
      const std::string& text = GetLangDefinition(op, lang);
      EXPECT_EQ(Placeholders(text), text[0] == '&' ? 2u : 0u) << op << " in language " << lang;
      EXPECT_TRUE(BracketsBalance(text)) << op << " in language " << lang;
    }
    for (const char* block : {"@b-if", "@b-while", "@b-until"})
      EXPECT_EQ(Placeholders(GetLangDefinition(block, lang)), 1u) << block << " in language " << lang;
    const std::size_t forParts = lang == tvFreePascal || lang == tvPython ? 4 : 7;
    EXPECT_EQ(Placeholders(GetLangDefinition("@b-for", lang)), forParts) << lang;
  }
  for (const char* key : LanguageKeys) {
    const std::string k = key;
    if (k == "div" || k == "mod" || k == "@b-if" || k == "@b-while" || k == "@b-until" || k == "@b-for") continue;
    for (auto lang : AllProgrammingLanguages)
      EXPECT_EQ(Placeholders(GetLangDefinition(key, lang)), 0u) << key << " in language " << lang;
  }
}

// A text is empty only where the language has no such piece: no statement end in Python, no
// power operator in the C family, no block end in Python, no ";" after a block outside
// FreePascal.
TEST(Dictionary, OnlyPiecesALanguageLacksAreEmpty)
{
  std::set<std::pair<std::string, int>> empty;
  for (const auto& row : LangDefinitionRows())
    for (auto lang : AllProgrammingLanguages)
      if (row.Texts[lang].empty()) empty.insert({std::string(row.Key), lang});
  const std::set<std::pair<std::string, int>> lacking = {{"@line-ending", tvPython}, {"**", tvCpp},
                                                         {"**", tvCSharp},           {"**", tvJava},
                                                         {"**", tvJavaScript},       {"@b-end", tvPython},
                                                         {"@b-endp", tvCpp},         {"@b-endp", tvCSharp},
                                                         {"@b-endp", tvJava},        {"@b-endp", tvJavaScript},
                                                         {"@b-endp", tvPython},      {"@modules", tvJava},
                                                         {"@modules", tvJavaScript}, {"@modules", tvPython}};
  EXPECT_EQ(empty, lacking);
}

// JavaScript declares no types: its type names are the "<!>" mark, which nothing else uses.
TEST(Dictionary, OnlyJavaScriptTypeNamesAreUnwritable)
{
  const std::set<std::string> types = {"boolean", "integer", "real", "char", "string"};
  for (const auto& row : LangDefinitionRows())
    for (auto lang : AllProgrammingLanguages) {
      const bool jsType = lang == tvJavaScript && types.count(std::string(row.Key));
      EXPECT_EQ(row.Texts[lang] == "<!>", jsType) << row.Key << " in language " << lang;
    }
}

// The generated programs run with the languages' own libraries: no numpy (not there offline).
TEST(Dictionary, NoTextNeedsAModuleMissingOffline)
{
  for (const auto& row : LangDefinitionRows())
    for (auto lang : AllProgrammingLanguages)
      EXPECT_EQ(row.Texts[lang].find("numpy"), std::string_view::npos) << row.Key << " in language " << lang;
}

// The conversions are helpers every generated program carries, named as the built-ins; Java
// reaches them through its helper class.
TEST(Dictionary, ConversionsNameTheirHelpers)
{
  for (const char* name : {"tointeger", "todouble", "toboolean", "tostring", "tochar"})
    for (auto lang : AllProgrammingLanguages)
      EXPECT_EQ(GetLangDefinition(std::string("f:") + name, lang),
                lang == tvJava ? std::string("NodrelRuntime.") + name : std::string(name))
          << name << " in language " << lang;
}

TEST(Dictionary, HoldsExactlyTheListedKeysOnce)
{
  InitLangDefinitions();
  std::set<std::string> expected{"@program", "@modules"};
  for (const char* key : LanguageKeys)
    EXPECT_TRUE(expected.insert(key).second) << key;
  for (const auto& builtIn : AlgBuiltInFunctions())
    EXPECT_TRUE(expected.insert(std::string("f:") + builtIn.Name).second) << builtIn.Name;
  for (const auto& constant : AlgBuiltInConstants())
    EXPECT_TRUE(expected.insert(std::string("v:") + constant.Name).second) << constant.Name;
  EXPECT_EQ(expected.size(), 88u);
  EXPECT_EQ(LangDefinitionCount(), 88u);
  EXPECT_EQ(LangDefinitionRows().size(), 88u);
  std::set<std::string> seen;
  for (const auto& row : LangDefinitionRows()) {
    EXPECT_TRUE(expected.count(std::string(row.Key))) << row.Key;
    EXPECT_TRUE(seen.insert(std::string(row.Key)).second) << row.Key << " twice";
  }
}

TEST(Dictionary, ProgramFrames)
{
  const std::vector<std::vector<std::string>> frames = {
      {"program %s;", "", "{$mode objfpc}{$H+}", "{ Real literals as doubles, as the flowchart reads them. }",
       "{$MINFPCONSTPREC 64}", "", "%s", "", "%s", "", "%s", "", "begin", "  Randomize;", "", "%s", "end."},
      {"// %s", "", "%s", "", "%s", "", "%s", "", "int main() {", "  srand(time(NULL));", "", "%s", "", "  return 0;",
       "}"},
      {"%s", "", "namespace %s ", "{", "", "class Program", "{", "%s", "", "%s", "",
       "\tpublic static void Main(string[] args)", "\t{", "%s", "\t}", "}", "", "}"},
      {"%s", "", "class %s", "{", "%s", "", "%s", "", "\tpublic static void main(String[] args) throws Exception ",
       "\t{", "%s", "\t}", "", "}"},
      {"// %s", "", "%s", "", "%s", "", "%s", "", "%s"},
      {"# %s", "", "%s", "", "%s", "", "%s", "", "%s"},
  };
  const std::size_t lineCounts[] = {17, 15, 18, 14, 9, 9};
  for (auto lang : AllProgrammingLanguages) {
    EXPECT_EQ(frames[lang].size(), lineCounts[lang]);
    EXPECT_EQ(GetLangDefinition("@program", lang), Lines(frames[lang])) << lang;
  }
}

// The modules texts hold only what every program needs; helpers and further imports come from
// the runtime pieces a program uses.
TEST(Dictionary, ModuleTexts)
{
  const char* const expected[] = {"uses\n  SysUtils;",
                                  "#include <iostream>\n#include <string>\n#include <cstdlib>\n#include <ctime>",
                                  "using System;",
                                  "",
                                  "",
                                  ""};
  for (auto lang : AllProgrammingLanguages)
    EXPECT_EQ(GetLangDefinition("@modules", lang), expected[lang]) << lang;
}

// Every built-in of the expression language has its text (the five conversions name helpers the
// generated programs carry); and every function key names a built-in.
TEST(Dictionary, FunctionKeysMatchTheBuiltIns)
{
  const TTVCBAlgExpression expression;
  std::size_t builtIns = 0;
  for (const auto& [name, entry] : expression.Functions) {
    ++builtIns;
    EXPECT_TRUE(HasLangDefinition("f:" + name)) << name;
  }
  EXPECT_EQ(builtIns, 46u);
  for (const auto& row : LangDefinitionRows()) {
    if (row.Key.substr(0, 2) == "f:") {
      EXPECT_NE(expression.Functions.Find(row.Key.substr(2)), nullptr) << row.Key;
    }
  }
  for (const char* constant : {"pi", "nan", "infinity", "neginfinity"}) {
    std::string key;
    EXPECT_TRUE(expression.FindConstant(constant, key)) << constant;
    EXPECT_TRUE(HasLangDefinition(std::string("v:") + constant)) << constant;
  }
}

TEST(Dictionary, LenientLookup)
{
  struct TCase {
    const char* Key;
    TTVCBProgrammingLanguage Language;
    const char* Text;
  };
  const TCase cases[] = {
      {"f:tolower", tvCpp, "tolower"},    // no entry: the prefix goes
      {"v:limit", tvJava, "limit"},       // a user constant keeps its name
      {"xor", tvPython, "^"},             // a key without prefix that exists
      {"foo", tvCSharp, "foo"},           // missing, no ":" in second place: unchanged
      {"f:sqrt", tvCSharp, "Math.Sqrt"},  // an existing function key
      {"V:PI", tvCpp, "PI"},              // keys are case-sensitive
      {"v:", tvCpp, ""},                  // a bare prefix leaves nothing
      {"a:", tvCpp, ""},
      {"ab:c", tvCpp, "ab:c"},         // ":" elsewhere does not count
      {"@line-ending", tvPython, ""},  // an empty text is a valid value
      {"f:ascharcode", tvJavaScript, "&%s.charCodeAt(0)"},
      {"f:ascharcode", tvJava, "(long)"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(LookupLangDefinition(c.Key, c.Language), c.Text) << c.Key;
}

TEST(Dictionary, StrictLookupOfAMissingKeyFails)
{
  EXPECT_FALSE(HasLangDefinition("V:PI"));
  EXPECT_TRUE(HasLangDefinition("v:pi"));
  EXPECT_THROW(GetLangDefinition("f:tolower", tvCpp), std::out_of_range);
}

TEST(Dictionary, LanguageNames)
{
  const char* names[] = {"FreePascal (≥ 3.0.4)", "C++ (≥ 11)",         "C# (≥ 7.0)",
                         "Java SE (≥ 17)",       "JavaScript (≥ ES5)", "Python (≥ 3.8)"};
  for (auto lang : AllProgrammingLanguages)
    EXPECT_EQ(ProgrammingLanguageNames[lang], names[lang]);
}

TEST(Dictionary, FillTemplate)
{
  struct TCase {
    const char* Template;
    std::vector<std::string> Args;
    const char* Text;
  };
  const TCase cases[] = {
      {"&%s[%s - 1]", {"s", "i"}, "&s[i - 1]"},
      {"if (%s)", {"a > b"}, "if (a > b)"},
      {"for (%s = %s; %s %s %s; %s%s)", {"i", "1", "i", "<=", "n", "i", "++"}, "for (i = 1; i <= n; i++)"},
      {"100%% %s", {"x"}, "100% x"},
      {"%s", {"50% of %s"}, "50% of %s"},  // arguments are not read as templates
      {"plain", {}, "plain"},
      {"%d %s", {"x"}, "%d x"},  // only %s is a placeholder
  };
  for (const auto& c : cases)
    EXPECT_EQ(FillTemplate(c.Template, c.Args), c.Text) << c.Template;
  EXPECT_THROW(FillTemplate("%s and %s", std::vector<std::string>{"one"}), std::invalid_argument);
}

}  // namespace
