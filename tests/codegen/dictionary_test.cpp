#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "expr/Expression.h"
#include "flowchart/codegen/Dictionary.h"

namespace {

struct TExpectedRow {
  const char* Key;
  const char* Texts[ProgrammingLanguageCount];
};

// Every single-line key with its text in FreePascal, C++, C#, Java, JavaScript and Python.
const TExpectedRow ExpectedRows[] = {
    {"@indent", {"  ", "  ", "\t", "\t", "  ", "    "}},
    {"@//", {"//", "//", "//", "//", "//", "#"}},
    {"@{", {"{", "/*", "/*", "/*", "/*", "\"\"\""}},
    {"@}", {"}", "*/", "*/", "*/", "*/", "\"\"\""}},
    {"@line-ending", {";", ";", ";", ";", ";", ""}},
    {"@b-if", {"if %s then", "if (%s)", "if (%s)", "if (%s)", "if (%s)", "if %s"}},
    {"@b-else", {"else", "else", "else", "else", "else", "else"}},
    {"@b-while", {"while %s do", "while (%s)", "while (%s)", "while (%s)", "while (%s)", "while %s"}},
    {"@b-for", {"for %s := %s %s %s do", "for (%s = %s; %s %s %s; %s%s)", "for (%s = %s; %s %s %s; %s%s)", "for (%s = %s; %s %s %s; %s%s)", "for (%s = %s; %s %s %s; %s%s)", "for %s in range(%s, %s, %s)"}},
    {"@b-repeat", {"repeat", "do", "do", "do", "do", "while True :"}},
    {"@b-until", {"until %s", "while (!%s)", "while (!%s)", "while (!%s)", "while (!%s)", "if %s: break"}},
    {"@b-begin", {"begin", "{", "{", "{", "{", ":"}},
    {"@b-end", {"end", "}", "}", "}", "}", ""}},
    {"@b-endp", {";", "", "", "", "", ""}},
    {"true", {"True", "true", "true", "true", "true", "True"}},
    {"false", {"False", "false", "false", "false", "false", "False"}},
    {"v:pi", {"pi", "M_PI", "Math.PI", "Math.PI", "Math.PI", "math.pi"}},
    {"v:nan", {"NaN", "NAN", "Double.NaN", "Double.NaN", "NaN", "math.nan"}},  // no numpy offline
    {"v:infinity", {"Infinity", "numeric_limits<double>::infinity()", "Double.PositiveInfinity", "Double.POSITIVE_INFINITY", "Number.POSITIVE_INFINITY", "math.inf"}},
    {"v:neginfinity", {"NegInfinity", "-numeric_limits<double>::infinity()", "Double.NegativeInfinity", "Double.NEGATIVE_INFINITY", "Number.NEGATIVE_INFINITY", "-math.inf"}},
    {"boolean", {"Boolean", "bool", "bool", "bool", "<!>", "bool"}},
    {"integer", {"Int64", "long", "long", "long", "<!>", "int"}},
    {"real", {"Double", "double", "double", "double", "<!>", "float"}},
    {"char", {"Char", "char", "char", "char", "<!>", "chr"}},
    {"string", {"String", "string", "String", "String", "<!>", "str"}},
    {":=", {":=", "=", "=", "=", "=", "="}},
    {"c:not", {"not", "!", "!", "!", "!", "not"}},
    {"d:not", {"not", "~", "~", "~", "~", "~"}},
    {"xor", {"xor", "^", "^", "^", "^", "^"}},
    {"c:and", {"and", "&&", "&&", "&&", "&&", "and"}},
    {"d:and", {"and", "&", "&", "&", "&", "&"}},
    {"=", {"=", "==", "==", "==", "===", "=="}},
    {"<>", {"<>", "!=", "!=", "!=", "!==", "!="}},
    // JavaScript and Python need the quotient truncated toward zero, as the language computes it.
    {"div", {"div", "/", "/", "/", "&Math.trunc(%s / %s)", "&int_div(%s, %s)"}},
    {"mod", {"mod", "%", "%", "%", "%", "&int_mod(%s, %s)"}},
    {"**", {"**", "", "", "", "", "**"}},
    {"q_str", {"'", "\"", "\"", "\"", "\"", "\""}},
    {"q_chr", {"'", "'", "'", "'", "'", "'"}},
    {"f:aschar", {"chr", "(char)", "(char)", "(char)", "String.fromCharCode", "chr"}},
    {"f:ascharcode", {"ord", "(int)", "(int)", "(int)", "&%s.charCodeAt(0)", "ord"}},
    {"f:asinteger", {"StrToInt64", "stol", "Convert.ToInt64", "Long.parseLong", "Number", "int"}},
    {"f:asdouble", {"StrToFloat", "stod", "Convert.ToDouble", "Double.parseDouble", "parseFloat", "float"}},
    {"f:asstring", {"RealToStr", "real_to_string", "RealToString", "NodrelRuntime.realToString", "realToString", "real_to_string"}},
    {"f:slength", {"Length", "&(int)string(%s).length()", "&%s.Length", "&%s.length()", "&%s.length", "len"}},
    {"f:alength", {"Length", "&(int)extent<decltype(%s)>::value", "&%s.GetLength(0)", "&%s.length", "&%s.length", "len"}},
    {"f:charat", {"CharAt", "char_at", "CharAt", "NodrelRuntime.charAt", "&%s.charAt(%s - 1)", "char_at"}},
    {"f:abs", {"abs", "abs", "Math.Abs", "Math.abs", "Math.abs", "abs"}},
    {"f:power", {"power", "pow", "Math.Pow", "Math.pow", "Math.pow", "math.pow"}},
    {"f:sin", {"sin", "sin", "Math.Sin", "Math.sin", "Math.sin", "math.sin"}},
    {"f:cos", {"cos", "cos", "Math.Cos", "Math.cos", "Math.cos", "math.cos"}},
    {"f:tan", {"tan", "tan", "Math.Tan", "Math.tan", "Math.tan", "math.tan"}},
    {"f:arcsin", {"arcsin", "asin", "Math.Asin", "Math.asin", "Math.asin", "math.asin"}},
    {"f:arccos", {"arccos", "acos", "Math.Acos", "Math.acos", "Math.acos", "math.acos"}},
    {"f:arctan", {"arctan", "atan", "Math.Atan", "Math.atan", "Math.atan", "math.atan"}},
    {"f:sinh", {"sinh", "sinh", "Math.Sinh", "Math.sinh", "Math.sinh", "math.sinh"}},
    {"f:cosh", {"cosh", "cosh", "Math.Cosh", "Math.cosh", "Math.cosh", "math.cosh"}},
    {"f:tanh", {"tanh", "tanh", "Math.Tanh", "Math.tanh", "Math.tanh", "math.tanh"}},
    {"f:degtorad", {"degtorad", "&(%s * (M_PI / 180))", "&(%s * (Math.PI / 180))", "Math.toRadians", "&(%s * (Math.PI / 180))", "math.radians"}},
    {"f:radtodeg", {"radtodeg", "&(%s * (180 / M_PI))", "&(%s * (180 / Math.PI))", "Math.toDegrees", "&(%s * (180 / Math.PI))", "math.degrees"}},
    {"f:cot", {"cot", "&(1 / tan(%s))", "&(1 / Math.Tan(%s))", "&(1 / Math.tan(%s))", "&(1 / Math.tan(%s))", "&(1 / math.tan(%s))"}},
    {"f:sqr", {"sqr", "&pow(%s, 2)", "&Math.Pow(%s, 2)", "&Math.pow(%s, 2)", "&Math.pow(%s, 2)", "&(%s ** 2)"}},
    {"f:sqrt", {"sqrt", "sqrt", "Math.Sqrt", "Math.sqrt", "Math.sqrt", "math.sqrt"}},
    {"f:log10", {"log10", "log10", "Math.Log10", "Math.log10", "Math.log10", "math.log10"}},
    {"f:log2", {"log2", "log2", "&Math.Log(%s, 2)", "&(Math.log(%s) / Math.log(2))", "Math.log2", "math.log2"}},
    {"f:logn", {"logn", "&(1 / log(%s) * log(%s))", "&(1 / Math.Log(%s) * Math.Log(%s))", "&(1 / Math.log(%s) * Math.log(%s))", "&(1 / Math.log(%s) * Math.log(%s))", "&(1 / math.log(%s) * math.log(%s))"}},
    {"f:ln", {"ln", "log", "Math.Log", "Math.log", "Math.log", "math.log"}},
    {"f:exp", {"exp", "exp", "Math.Exp", "Math.exp", "Math.exp", "math.exp"}},
    {"f:min", {"min", "min", "Math.Min", "Math.min", "Math.min", "min"}},
    {"f:max", {"max", "max", "Math.Max", "Math.max", "Math.max", "max"}},
    {"f:isnan", {"isnan", "isnan", "Double.IsNaN", "Double.isNaN", "Number.isNaN", "math.isnan"}},
    {"f:isinfinite", {"isinfinite", "isinf", "Double.IsInfinity", "Double.isInfinite", "&(Math.abs(%s) === Infinity)", "math.isinf"}},
    // Rounding functions give integers rounded as the language rounds (half to even).
    {"f:round", {"Round", "&(int)nearbyint(%s)", "&(int)Math.Round(%s, MidpointRounding.ToEven)", "&(int)Math.rint(%s)", "roundHalfEven", "round"}},
    {"f:ceil", {"ceil64", "&(int)ceil(%s)", "&(int)Math.Ceiling(%s)", "&(int)Math.ceil(%s)", "Math.ceil", "math.ceil"}},
    {"f:floor", {"floor64", "&(int)floor(%s)", "&(int)Math.Floor(%s)", "&(int)Math.floor(%s)", "Math.floor", "math.floor"}},
    {"f:trunc", {"trunc", "&(int)trunc(%s)", "&(int)Math.Truncate(%s)", "&(int)(%s)", "Math.trunc", "math.trunc"}},
    {"f:random", {"random", "random", "(new Random()).NextDouble", "(new Random()).nextDouble", "Math.random", "random.random"}},
    {"f:sign", {"sign", "sign", "Math.Sign", "(int)Math.signum", "Math.sign", "sign"}},
    // The conversion functions are helpers every generated program carries.
    {"f:tointeger", {"tointeger", "tointeger", "tointeger", "NodrelRuntime.tointeger", "tointeger", "tointeger"}},
    {"f:todouble", {"todouble", "todouble", "todouble", "NodrelRuntime.todouble", "todouble", "todouble"}},
    {"f:toboolean", {"toboolean", "toboolean", "toboolean", "NodrelRuntime.toboolean", "toboolean", "toboolean"}},
    {"f:tostring", {"tostring", "tostring", "tostring", "NodrelRuntime.tostring", "tostring", "tostring"}},
    {"f:tochar", {"tochar", "tochar", "tochar", "NodrelRuntime.tochar", "tochar", "tochar"}},
    {"f:fileexists", {"FileExists", "file_exists", "File.Exists", "&(new File(%s)).exists()", "&require(\"fs\").existsSync(%s)",  // Node, not a browser
     "&pathlib.Path(%s).is_file()"}},
    {"f:loadtext", {"LoadText", "load_text", "&File.ReadAllText(%s, Encoding.UTF8)", "&(new String(Files.readAllBytes(Paths.get(%s)), StandardCharsets.UTF_8))", "&require(\"fs\").readFileSync(%s, \"utf8\")", "&pathlib.Path(%s).read_text()"}},
    {"c:or", {"or", "||", "||", "||", "||", "or"}},
    {"d:or", {"or", "|", "|", "|", "|", "|"}},
};

std::string Lines(const std::vector<std::string>& lines) {
  std::string out;
  for (std::size_t i = 0; i < lines.size(); ++i) out += (i ? "\n" : "") + lines[i];
  return out;
}

TEST(Dictionary, EveryCellHoldsItsText) {
  for (const auto& row : ExpectedRows)
    for (auto lang : AllProgrammingLanguages)
      EXPECT_EQ(GetLangDefinition(row.Key, lang), row.Texts[lang]) << row.Key << " in language " << lang;
}

TEST(Dictionary, HoldsExactlyTheListedKeysOnce) {
  InitLangDefinitions();
  std::set<std::string> expected{"@program", "@modules"};
  for (const auto& row : ExpectedRows) EXPECT_TRUE(expected.insert(row.Key).second) << row.Key;
  EXPECT_EQ(expected.size(), 88u);
  EXPECT_EQ(LangDefinitionCount(), 88u);
  EXPECT_EQ(LangDefinitionRows().size(), 88u);
  for (const auto& row : LangDefinitionRows()) EXPECT_TRUE(expected.count(std::string(row.Key))) << row.Key;
}

TEST(Dictionary, ProgramFrames) {
  const std::vector<std::vector<std::string>> frames = {
      {"program %s;", "", "{$mode objfpc}{$H+}", "{ Real literals as doubles, as the flowchart reads them. }", "{$MINFPCONSTPREC 64}", "", "%s", "", "%s", "", "%s", "", "begin", "  Randomize;", "",
       "%s", "end."},
      {"// %s", "", "%s", "", "%s", "", "%s", "", "int main() {", "  srand(time(NULL));", "", "%s", "",
       "  return 0;", "}"},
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
TEST(Dictionary, ModuleTexts) {
  const char* const expected[] = {
      "uses\n  SysUtils;",
      "#include <iostream>\n#include <string>\n#include <cstdlib>\n#include <ctime>",
      "using System;", "", "", ""};
  for (auto lang : AllProgrammingLanguages) EXPECT_EQ(GetLangDefinition("@modules", lang), expected[lang]) << lang;
}

// Every built-in of the expression language has its text (the five conversions name helpers the
// generated programs carry); and every function key names a built-in.
TEST(Dictionary, FunctionKeysMatchTheBuiltIns) {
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

TEST(Dictionary, LenientLookup) {
  struct TCase {
    const char* Key;
    TTVCBProgrammingLanguage Language;
    const char* Text;
  };
  const TCase cases[] = {
      {"f:tolower", tvCpp, "tolower"},       // no entry: the prefix goes
      {"v:limit", tvJava, "limit"},          // a user constant keeps its name
      {"xor", tvPython, "^"},                // a key without prefix that exists
      {"foo", tvCSharp, "foo"},              // missing, no ":" in second place: unchanged
      {"f:sqrt", tvCSharp, "Math.Sqrt"},     // an existing function key
      {"V:PI", tvCpp, "PI"},                 // keys are case-sensitive
      {"v:", tvCpp, ""},                     // a bare prefix leaves nothing
      {"a:", tvCpp, ""},
      {"ab:c", tvCpp, "ab:c"},               // ":" elsewhere does not count
      {"@line-ending", tvPython, ""},        // an empty text is a valid value
      {"f:ascharcode", tvJavaScript, "&%s.charCodeAt(0)"},
      {"f:ascharcode", tvJava, "(int)"},
  };
  for (const auto& c : cases) EXPECT_EQ(LookupLangDefinition(c.Key, c.Language), c.Text) << c.Key;
}

TEST(Dictionary, StrictLookupOfAMissingKeyFails) {
  EXPECT_FALSE(HasLangDefinition("V:PI"));
  EXPECT_TRUE(HasLangDefinition("v:pi"));
  EXPECT_THROW(GetLangDefinition("f:tolower", tvCpp), std::out_of_range);
}

TEST(Dictionary, LanguageNames) {
  const char* names[] = {"FreePascal (≥ 3.0.4)", "C++ (≥ 11)",         "C# (≥ 7.0)",
                         "Java SE (≥ 17)",       "JavaScript (≥ ES5)", "Python (≥ 3.8)"};
  for (auto lang : AllProgrammingLanguages) EXPECT_EQ(ProgrammingLanguageNames[lang], names[lang]);
}

TEST(Dictionary, FillTemplate) {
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
      {"%d %s", {"x"}, "%d x"},            // only %s is a placeholder
  };
  for (const auto& c : cases) EXPECT_EQ(FillTemplate(c.Template, c.Args), c.Text) << c.Template;
  EXPECT_THROW(FillTemplate("%s and %s", std::vector<std::string>{"one"}), std::invalid_argument);
}

}  // namespace
