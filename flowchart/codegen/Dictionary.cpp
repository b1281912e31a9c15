/*
 * Holds every piece of target syntax as one constant table of rows, each a key with one text per
 * language, and serves lookups from a hash map built from that table on first use. Every lookup
 * goes through Dictionary(), whose function-local static is built once; InitLangDefinitions only
 * forces that build early. Many texts are templates whose "%s" slots are filled in order by
 * FillTemplate and AppendTemplate: "@program" takes five, "@b-for" several, and rows marked "&"
 * are call templates for built-in functions. GetLangDefinition is strict and throws on an unknown
 * key. LookupLangDefinition instead falls back to the key itself, so names the table lacks are
 * written through unchanged.
 */
#include "flowchart/codegen/Dictionary.h"

#include <functional>
#include <stdexcept>
#include <unordered_map>

namespace {

// Columns: FreePascal, C++, C#, Java, JavaScript, Python.
// clang-format off
constexpr TTVCBLangDefinitionRow Rows[] = {
    // Layout and statement templates.
    {"@indent", {"  ", "  ", "\t", "\t", "  ", "    "}},
    {"@//", {"//", "//", "//", "//", "//", "#"}},
    {"@{", {"{", "/*", "/*", "/*", "/*", "\"\"\""}},
    {"@}", {"}", "*/", "*/", "*/", "*/", "\"\"\""}},
    {"@line-ending", {";", ";", ";", ";", ";", ""}},
    {"@b-if", {"if %s then", "if (%s)", "if (%s)", "if (%s)", "if (%s)", "if %s"}},
    {"@b-else", {"else", "else", "else", "else", "else", "else"}},
    {"@b-while", {"while %s do", "while (%s)", "while (%s)", "while (%s)", "while (%s)", "while %s"}},
    {"@b-for",
     {"for %s := %s %s %s do", "for (%s = %s; %s %s %s; %s%s)", "for (%s = %s; %s %s %s; %s%s)",
      "for (%s = %s; %s %s %s; %s%s)", "for (%s = %s; %s %s %s; %s%s)", "for %s in range(%s, %s, %s)"}},
    {"@b-repeat", {"repeat", "do", "do", "do", "do", "while True :"}},
    {"@b-until", {"until %s", "while (!%s)", "while (!%s)", "while (!%s)", "while (!%s)", "if %s: break"}},
    {"@b-begin", {"begin", "{", "{", "{", "{", ":"}},
    {"@b-end", {"end", "}", "}", "}", "}", ""}},
    {"@b-endp", {";", "", "", "", "", ""}},

    // Literals, built-in constants and type names.
    {"true", {"True", "true", "true", "true", "true", "True"}},
    {"false", {"False", "false", "false", "false", "false", "False"}},
    {"v:pi", {"pi", "M_PI", "Math.PI", "Math.PI", "Math.PI", "math.pi"}},
    {"v:nan", {"NaN", "NAN", "Double.NaN", "Double.NaN", "NaN", "math.nan"}},
    {"v:infinity",
     {"Infinity", "numeric_limits<double>::infinity()", "Double.PositiveInfinity", "Double.POSITIVE_INFINITY",
      "Number.POSITIVE_INFINITY", "math.inf"}},
    {"v:neginfinity",
     {"NegInfinity", "-numeric_limits<double>::infinity()", "Double.NegativeInfinity",
      "Double.NEGATIVE_INFINITY", "Number.NEGATIVE_INFINITY", "-math.inf"}},
    {"boolean", {"Boolean", "bool", "bool", "bool", "<!>", "bool"}},
    {"integer", {"Int64", "long", "long", "long", "<!>", "int"}},
    {"real", {"Double", "double", "double", "double", "<!>", "float"}},
    {"char", {"Char", "char", "char", "char", "<!>", "chr"}},
    {"string", {"String", "string", "String", "String", "<!>", "str"}},

    // Operators and quotes.
    {":=", {":=", "=", "=", "=", "=", "="}},
    {"c:not", {"not", "!", "!", "!", "!", "not"}},
    {"d:not", {"not", "~", "~", "~", "~", "~"}},
    {"xor", {"xor", "^", "^", "^", "^", "^"}},
    {"c:and", {"and", "&&", "&&", "&&", "&&", "and"}},
    {"d:and", {"and", "&", "&", "&", "&", "&"}},
    {"c:or", {"or", "||", "||", "||", "||", "or"}},
    {"d:or", {"or", "|", "|", "|", "|", "|"}},
    {"=", {"=", "==", "==", "==", "===", "=="}},
    {"<>", {"<>", "!=", "!=", "!=", "!==", "!="}},
    {"div", {"div", "/", "/", "/", "&Math.trunc(%s / %s)", "&int_div(%s, %s)"}},
    {"mod", {"mod", "%", "%", "%", "%", "&int_mod(%s, %s)"}},
    {"**", {"**", "", "", "", "", "**"}},
    {"q_str", {"'", "\"", "\"", "\"", "\"", "\""}},
    {"q_chr", {"'", "'", "'", "'", "'", "'"}},

    // Built-in functions: a name, or a template ("&") whose %s take the arguments in order.
    {"f:aschar", {"chr", "(char)", "Convert.ToChar", "(char)", "String.fromCharCode", "chr"}},
    {"f:ascharcode", {"ord", "(long long)", "Convert.ToInt64", "(long)", "&%s.charCodeAt(0)", "ord"}},
    {"f:asinteger", {"StrToInt64", "stol", "Convert.ToInt64", "Long.parseLong", "Number", "int"}},
    {"f:asdouble", {"StrToFloat", "stod", "Convert.ToDouble", "Double.parseDouble", "parseFloat", "float"}},
    {"f:asstring",
     {"RealToStr", "real_to_string", "RealToString", "NodrelRuntime.realToString", "realToString", "real_to_string"}},
    {"f:slength", {"Length", "&(long long)string(%s).length()", "&%s.Length", "&%s.length()", "&%s.length", "len"}},
    {"f:alength",
     {"Length", "&(long long)extent<decltype(%s)>::value", "&%s.GetLength(0)", "&%s.length", "&%s.length", "len"}},
    {"f:charat", {"CharAt", "char_at", "CharAt", "NodrelRuntime.charAt", "&%s.charAt(%s - 1)", "char_at"}},
    {"f:abs", {"abs", "abs", "Math.Abs", "Math.abs", "Math.abs", "abs"}},
    {"f:power", {"power", "pow", "Math.Pow", "Math.pow", "Math.pow", "math.pow"}},
    // FreePascal's sin, cos and tan and C#'s Sin, Cos and Tan are the C library's on Linux, declared
    // by the program, and the language's own elsewhere (see RuntimeHelpers.cpp).
    {"f:sin", {"sin", "sin", "Sin", "Math.sin", "Math.sin", "math.sin"}},
    {"f:cos", {"cos", "cos", "Cos", "Math.cos", "Math.cos", "math.cos"}},
    {"f:tan", {"tan", "tan", "Tan", "Math.tan", "Math.tan", "math.tan"}},
    {"f:arcsin", {"arcsin", "asin", "Math.Asin", "Math.asin", "Math.asin", "math.asin"}},
    {"f:arccos", {"arccos", "acos", "Math.Acos", "Math.acos", "Math.acos", "math.acos"}},
    {"f:arctan", {"arctan", "atan", "Math.Atan", "Math.atan", "Math.atan", "math.atan"}},
    {"f:sinh", {"sinh", "sinh", "Math.Sinh", "Math.sinh", "Math.sinh", "math.sinh"}},
    {"f:cosh", {"cosh", "cosh", "Math.Cosh", "Math.cosh", "Math.cosh", "math.cosh"}},
    {"f:tanh", {"tanh", "tanh", "Math.Tanh", "Math.tanh", "Math.tanh", "math.tanh"}},
    {"f:degtorad",
     {"&(%s * Double(0.017453292519943295))", "&(%s * (M_PI / 180))", "&(%s * (Math.PI / 180))", "Math.toRadians", "&(%s * (Math.PI / 180))",
      "math.radians"}},
    {"f:radtodeg",
     {"&(%s * Double(57.29577951308232))", "&(%s * (180 / M_PI))", "&(%s * (180 / Math.PI))", "Math.toDegrees", "&(%s * (180 / Math.PI))",
      "math.degrees"}},
    {"f:cot", {"&(1 / Double(tan(%s)))", "&(1 / tan(%s))", "&(1 / Tan(%s))", "&(1 / Math.tan(%s))", "&(1 / Math.tan(%s))", "&(1 / math.tan(%s))"}},
    {"f:sqr", {"sqr", "&pow(%s, 2)", "&Math.Pow(%s, 2)", "&Math.pow(%s, 2)", "&Math.pow(%s, 2)", "&(%s ** 2)"}},
    {"f:sqrt", {"sqrt", "sqrt", "Math.Sqrt", "Math.sqrt", "Math.sqrt", "math.sqrt"}},
    {"f:log10", {"log10", "log10", "Math.Log10", "Math.log10", "Math.log10", "math.log10"}},
    {"f:log2", {"log2", "log2", "&Math.Log(%s, 2)", "&(Math.log(%s) / Math.log(2))", "Math.log2", "math.log2"}},
    // The translation writes logn as ln(y) / ln(x) of "f:ln", the interpreter's order of operations.
    {"f:logn",
     {"logn", "&(1 / log(%s) * log(%s))", "&(1 / Math.Log(%s) * Math.Log(%s))", "&(1 / Math.log(%s) * Math.log(%s))",
      "&(1 / Math.log(%s) * Math.log(%s))", "&(1 / math.log(%s) * math.log(%s))"}},
    {"f:ln", {"ln", "log", "Math.Log", "Math.log", "Math.log", "math.log"}},
    {"f:exp", {"exp", "exp", "Math.Exp", "Math.exp", "Math.exp", "math.exp"}},
    {"f:min", {"min", "min", "Math.Min", "Math.min", "Math.min", "min"}},
    {"f:max", {"max", "max", "Math.Max", "Math.max", "Math.max", "max"}},
    {"f:isnan", {"isnan", "isnan", "Double.IsNaN", "Double.isNaN", "Number.isNaN", "math.isnan"}},
    {"f:isinfinite",
     {"isinfinite", "isinf", "Double.IsInfinity", "Double.isInfinite", "&(Math.abs(%s) === Infinity)", "math.isinf"}},
    {"f:round", {"Round", "&(long long)nearbyint(%s)", "&ToLong(Math.Round(%s, MidpointRounding.ToEven))", "&(long)Math.rint(%s)", "roundHalfEven", "round"}},
    {"f:ceil", {"ceil64", "&(long long)ceil(%s)", "&ToLong(Math.Ceiling(%s))", "&(long)Math.ceil(%s)", "Math.ceil", "math.ceil"}},
    {"f:floor", {"floor64", "&(long long)floor(%s)", "&ToLong(Math.Floor(%s))", "&(long)Math.floor(%s)", "Math.floor", "math.floor"}},
    {"f:trunc", {"trunc", "&(long long)trunc(%s)", "&ToLong(Math.Truncate(%s))", "&(long)(%s)", "Math.trunc", "math.trunc"}},
    {"f:random",
     {"random", "Random", "(new Random()).NextDouble", "(new Random()).nextDouble", "Math.random", "random.random"}},
    {"f:sign", {"sign", "&(long long)Sign(%s)", "Math.Sign", "(long)Math.signum", "Math.sign", "sign"}},
    {"f:fileexists",
     {"FileExists", "file_exists", "File.Exists", "&(new File(%s)).exists()", "&require(\"fs\").existsSync(%s)",
      "&pathlib.Path(%s).is_file()"}},
    {"f:loadtext",
     {"LoadText", "load_text", "&File.ReadAllText(%s, Encoding.UTF8)",
      "&(new String(Files.readAllBytes(Paths.get(%s)), StandardCharsets.UTF_8))",
      "&require(\"fs\").readFileSync(%s, \"utf8\")", "&pathlib.Path(%s).read_text()"}},

    // The conversion functions, which every generated program carries as helpers (Java reaches
    // them through the helper class).
    {"f:tointeger", {"tointeger", "tointeger", "tointeger", "NodrelRuntime.tointeger", "tointeger", "tointeger"}},
    {"f:todouble", {"todouble", "todouble", "todouble", "NodrelRuntime.todouble", "todouble", "todouble"}},
    {"f:toboolean", {"toboolean", "toboolean", "toboolean", "NodrelRuntime.toboolean", "toboolean", "toboolean"}},
    {"f:tostring", {"tostring", "tostring", "tostring", "NodrelRuntime.tostring", "tostring", "tostring"}},
    {"f:tochar", {"tochar", "tochar", "tochar", "NodrelRuntime.tochar", "tochar", "tochar"}},

    // Program templates: the frame of a whole program (five %s) and its modules text.
    {"@program",
     {"program %s;\n"
      "\n"
      "{$mode objfpc}{$H+}\n"
      "{ Real literals as doubles, as the flowchart reads them. }\n"
      "{$MINFPCONSTPREC 64}\n"
      "\n"
      "%s\n"
      "\n"
      "%s\n"
      "\n"
      "%s\n"
      "\n"
      "begin\n"
      "  Randomize;\n"
      "\n"
      "%s\n"
      "end.",
      // C++
      "// %s\n"
      "\n"
      "%s\n"
      "\n"
      "%s\n"
      "\n"
      "%s\n"
      "\n"
      "int main() {\n"
      "  srand(time(NULL));\n"
      "\n"
      "%s\n"
      "\n"
      "  return 0;\n"
      "}",
      // C#
      "%s\n"
      "\n"
      "namespace %s \n"
      "{\n"
      "\n"
      "class Program\n"
      "{\n"
      "%s\n"
      "\n"
      "%s\n"
      "\n"
      "\tpublic static void Main(string[] args)\n"
      "\t{\n"
      "%s\n"
      "\t}\n"
      "}\n"
      "\n"
      "}",
      // Java
      "%s\n"
      "\n"
      "class %s\n"
      "{\n"
      "%s\n"
      "\n"
      "%s\n"
      "\n"
      "\tpublic static void main(String[] args) throws Exception \n"
      "\t{\n"
      "%s\n"
      "\t}\n"
      "\n"
      "}",
      // JavaScript
      "// %s\n"
      "\n"
      "%s\n"
      "\n"
      "%s\n"
      "\n"
      "%s\n"
      "\n"
      "%s",
      // Python
      "# %s\n"
      "\n"
      "%s\n"
      "\n"
      "%s\n"
      "\n"
      "%s\n"
      "\n"
      "%s"}},
    // What every program of the language needs; the helpers and imports a program uses are
    // added to it as it is assembled (see RuntimeHelpers.h).
    {"@modules",
     {"uses\n"
      "  SysUtils;",
      "#include <iostream>\n"
      "#include <string>\n"
      "#include <cstdlib>\n"
      "#include <ctime>",
      "using System;", "", "", ""}},
};
// clang-format on

// Hashed, and looked up by string_view without building a key string: block code asks for its
// layout texts a few times per line, in every language.
struct TKeyHash {
  using is_transparent = void;
  // With is_transparent and std::equal_to<>, find() accepts a string_view directly. Stored
  // std::string keys are hashed through the same string_view hash, so both sides of a lookup give
  // equal hashes for equal text.
  std::size_t operator()(std::string_view key) const noexcept { return std::hash<std::string_view>{}(key); }
};
using TDictionary = std::unordered_map<std::string, TTVCBProgrammingLangsDefinition, TKeyHash, std::equal_to<>>;

// The lambda runs once, on the first call; C++ guarantees a single initialisation of a
// function-local static even when several threads make that first call.
const TDictionary& Dictionary()
{
  static const TDictionary map = [] {
    TDictionary m;
    // Reserving one slot per row avoids rehashing while the map is filled.
    m.reserve(std::size(Rows));
    for (const auto& row : Rows) {
      TTVCBProgrammingLangsDefinition def;
      for (int i = 0; i < ProgrammingLanguageCount; ++i)
        def.Texts[i] = std::string(row.Texts[i]);
      // emplace keeps the first row of a key and drops a later duplicate without any error.
      m.emplace(std::string(row.Key), std::move(def));
    }
    return m;
  }();
  return map;
}

}  // namespace

// clang-format off
const TTVCBProgrammingLanguageArray ProgrammingLanguageNames = {
    "FreePascal (≥ 3.0.4)", "C++ (≥ 11)", "C# (≥ 7.0)", "Java SE (≥ 17)", "JavaScript (≥ ES5)", "Python (≥ 3.8)"};
// clang-format on

void InitLangDefinitions() { Dictionary(); }

// The span covers the static source table itself, not the map, so the rows keep their written
// order.
std::span<const TTVCBLangDefinitionRow> LangDefinitionRows() { return Rows; }

// This equals the number of rows only while all keys are distinct, since a duplicate row is
// dropped when the map is built.
std::size_t LangDefinitionCount() { return Dictionary().size(); }

// Every call to Dictionary() returns the same map, so comparing an iterator from one call with
// end() from another is valid.
bool HasLangDefinition(std::string_view key) { return Dictionary().find(key) != Dictionary().end(); }

const std::string& GetLangDefinition(std::string_view key, TTVCBProgrammingLanguage language)
{
  const auto it = Dictionary().find(key);
  // The exception text names the missing key.
  if (it == Dictionary().end())
    throw std::out_of_range("No code-generation text for the key \"" + std::string(key) + "\".");
  // at() also throws std::out_of_range for a language number outside 0..5.
  return it->second.Texts.at(static_cast<std::size_t>(language));
}

std::string LookupLangDefinition(std::string_view key, TTVCBProgrammingLanguage language)
{
  const auto it = Dictionary().find(key);
  // Returns a copy of the text, unlike GetLangDefinition, which returns a reference.
  if (it != Dictionary().end()) return it->second.Texts.at(static_cast<std::size_t>(language));
  // Example: "f:myfunc", which is not in the table, gives "myfunc"; "x" gives "x". A key whose
  // second character is not ':' is returned whole.
  if (key.size() >= 2 && key[1] == ':') return std::string(key.substr(2));
  return std::string(key);
}

// Example: "if (%s)" with the single argument "a > b" gives "if (a > b)".
std::string FillTemplate(std::string_view text, std::span<const std::string> args)
{
  std::string out;
  AppendTemplate(out, text, args);
  return out;
}

void AppendTemplate(std::string& out, std::string_view text, std::span<const std::string> args)
{
  // Room for every argument at once: a program's body may be megabytes long.
  std::size_t size = out.size() + text.size();
  // The reserve counts each argument once, whether or not its "%s" is reached, so it may overshoot
  // but is never too small.
  for (const std::string& arg : args)
    size += arg.size();
  out.reserve(size);
  // Index of the argument that the next "%s" takes.
  std::size_t next = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // A '%' at the very end, or one followed by any character other than 's' or '%', is copied as
    // is: "5%d" stays "5%d".
    if (text[i] == '%' && i + 1 < text.size()) {
      if (text[i + 1] == 's') {
        // On this throw, out already holds the text written so far.
        if (next >= args.size())
          throw std::invalid_argument("Missing argument for the template \"" + std::string(text) + "\".");
        // Arguments are inserted verbatim and never scanned again, so a "%s" inside an argument
        // stays literal.
        out += args[next++];
        ++i;
        continue;
      }
      // Example: "100%%" gives "100%".
      if (text[i + 1] == '%') {
        out += '%';
        ++i;
        continue;
      }
    }
    out += text[i];
  }
}
