#include "flowchart/codegen/Dictionary.h"

#include <map>
#include <stdexcept>

namespace {

// Columns: FreePascal, C++, C#, Java, JavaScript, Python.
constexpr TTVCBLangDefinitionRow Rows[] = {
    // Layout and statement templates.
    {"@indent", {"  ", "  ", "\t", "\t", "  ", "\t"}},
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
    {"v:nan", {"NaN", "NAN", "Double.NaN", "Double.NaN", "NaN", "numpy.nan"}},
    {"v:infinity",
     {"Infinity", "numeric_limits<double>::infinity()", "Double.PositiveInfinity", "Double.POSITIVE_INFINITY",
      "Number.POSITIVE_INFINITY", "numpy.inf"}},
    {"v:neginfinity",
     {"NegInfinity", "-numeric_limits<double>::infinity()", "Double.NegativeInfinity",
      "Double.NEGATIVE_INFINITY", "Number.NEGATIVE_INFINITY", "-numpy.inf"}},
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
    {"div", {"div", "/", "/", "/", "/", "//"}},
    {"mod", {"mod", "%", "%", "%", "%", "%"}},
    {"**", {"**", "", "", "", "", "**"}},
    {"q_str", {"'", "\"", "\"", "\"", "\"", "\""}},
    {"q_chr", {"'", "'", "'", "'", "'", "'"}},

    // Built-in functions: a name, or a template ("&") whose %s take the arguments in order.
    {"f:aschar", {"chr", "(char)", "(char)", "(char)", "String.fromCharCode", "chr"}},
    {"f:ascharcode", {"ord", "(int)", "(int)", "Character.getNumericValue", "&%s.charCodeAt(0)", "ord"}},
    {"f:asinteger", {"StrToInt64", "stol", "Convert.ToInt64", "Long.parseLong", "Number", "int"}},
    {"f:asdouble", {"StrToFloat", "stod", "Convert.ToDouble", "Double.parseDouble", "parseFloat", "float"}},
    {"f:asstring", {"FloatToStr", "to_string", "Double.ToString", "Double.toString", "String", "str"}},
    {"f:slength", {"Length", "&string(%s).length()", "&%s.Length", "&String(%s).length()", "&%s.length", "len"}},
    {"f:alength",
     {"Length", "&extent<decltype(%s)>::value", "&%s.GetLength(0)", "&%s.length", "&%s.length", "len"}},
    {"f:charat", {"&%s[%s]", "&%s[%s - 1]", "&%s[%s - 1]", "&%s[%s - 1]", "&%s[%s - 1]", "&%s[%s - 1]"}},
    {"f:abs", {"abs", "abs", "Math.Abs", "Math.abs", "Math.abs", "math.abs"}},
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
    {"f:degtorad",
     {"degtorad", "&(%s * M_PI / 180.0)", "&(%s * Math.PI / 180.0)", "Math.toRadians", "&(%s * Math.PI / 180.0)",
      "math.radians"}},
    {"f:radtodeg",
     {"radtodeg", "&(%s * 180.0 / M_PI)", "&(%s * 180.0 / Math.PI)", "Math.toDegrees", "&(%s * 180.0 / Math.PI)",
      "math.degrees"}},
    {"f:cot", {"cot", "&(1 / tan(%s))", "Math.Cot", "&(1 / Math.tan(%s))", "&(1 / Math.tan(%s))", "&(1 / math.tan(%s))"}},
    {"f:sqr", {"sqr", "&pow(%s, 2)", "&Math.Pow(%s, 2)", "&Math.pow(%s, 2)", "&Math.pow(%s, 2)", "&math.pow(%s, 2)"}},
    {"f:sqrt", {"sqrt", "sqrt", "Math.Sqrt", "Math.sqrt", "Math.sqrt", "math.sqrt"}},
    {"f:log10", {"log10", "log10", "Math.Log10", "Math.log10", "Math.log10", "math.log10"}},
    {"f:log2", {"log2", "log2", "Math.Log2", "Math.log2", "Math.log2", "math.log2"}},
    {"f:logn",
     {"logn", "&(1 / log(%s) * log(%s))", "&(1 / Math.Log(%s, %s))", "&(1 / Math.log(%s) * Math.log(%s))",
      "&(1 / Math.log(%s) * Math.log(%s))", "&(1 / math.log(%s) * math.log(%s))"}},
    {"f:ln", {"ln", "log", "Math.Log", "Math.log", "Math.log", "math.log"}},
    {"f:exp", {"exp", "exp", "Math.Exp", "Math.exp", "Math.exp", "math.exp"}},
    {"f:min", {"min", "min", "Math.Min", "Math.min", "Math.min", "math.min"}},
    {"f:max", {"max", "max", "Math.Max", "Math.max", "Math.max", "math.max"}},
    {"f:isnan", {"isnan", "isnan", "Double.IsNaN", "Double.isNaN", "Number.isNaN", "math.isnan"}},
    {"f:isinfinite", {"isinfinite", "isinf", "Double.IsInfinity", "Double.isInfinite", "!Number.isFinite", "math.isinf"}},
    {"f:round", {"round", "round", "Math.Round", "round", "Math.round", "math.round"}},
    {"f:ceil", {"ceil64", "ceil", "Math.Ceil", "ceil", "Math.ceil", "math.ceil"}},
    {"f:floor", {"floor64", "floor", "Math.Floor", "floor", "Math.floor", "math.floor"}},
    {"f:trunc", {"trunc", "trunc", "Math.Trunc", "floor", "Math.trunc", "math.trunc"}},
    {"f:random",
     {"random", "random", "(new Random()).NextDouble", "(new Random()).nextDouble", "Math.random", "random.random"}},
    {"f:sign", {"sign", "sign", "Math.Sign", "(int)Math.signum", "Math.sign", "numpy.sign"}},
    {"f:fileexists",
     {"FileExists", "file_exists", "File.Exists", "&(new File(%s)).exists()", "&(new File(%s)).open(\"r\")",
      "&pathlib.Path(%s).is_file()"}},
    {"f:loadtext",
     {"LoadText", "load_text", "&File.ReadAllText(%s, Encoding.UTF8)",
      "&(new String(Files.readAllBytes(Paths.get(%s)), StandardCharsets.UTF_8))",
      "&(new FileReader()).readAsText(%s).result", "&pathlib.Path(%s).read_text()"}},

    // Program templates: the frame of a whole program (five %s) and its modules text.
    {"@program",
     {"program %s;\r\n"
      "\r\n"
      "{$mode objfpc}{$H+}\r\n"
      "\r\n"
      "%s\r\n"
      "\r\n"
      "%s\r\n"
      "\r\n"
      "%s\r\n"
      "\r\n"
      "begin\r\n"
      "  Randomize;\r\n"
      "\r\n"
      "%s\r\n"
      "end.",
      // C++
      "// %s\r\n"
      "\r\n"
      "%s\r\n"
      "\r\n"
      "%s\r\n"
      "\r\n"
      "%s\r\n"
      "\r\n"
      "int main() {\r\n"
      "  srand(time(NULL));\r\n"
      "\r\n"
      "%s\r\n"
      "\r\n"
      "  return 0;\r\n"
      "}",
      // C#
      "%s\r\n"
      "\r\n"
      "namespace %s \r\n"
      "{\r\n"
      "\r\n"
      "class Program\r\n"
      "{\r\n"
      "%s\r\n"
      "\r\n"
      "%s\r\n"
      "\r\n"
      "\tpublic static void Main(string[] args)\r\n"
      "\t{\r\n"
      "%s\r\n"
      "\t}\r\n"
      "}\r\n"
      "\r\n"
      "}",
      // Java
      "%s\r\n"
      "\r\n"
      "class %s\r\n"
      "{\r\n"
      "%s\r\n"
      "\r\n"
      "%s\r\n"
      "\r\n"
      "\tpublic static void main(String[] args) throws Exception \r\n"
      "\t{\r\n"
      "%s\r\n"
      "\t}\r\n"
      "\r\n"
      "}",
      // JavaScript
      "// %s\r\n"
      "\r\n"
      "%s\r\n"
      "\r\n"
      "%s\r\n"
      "\r\n"
      "%s\r\n"
      "\r\n"
      "%s",
      // Python
      "# %s\r\n"
      "\r\n"
      "%s\r\n"
      "\r\n"
      "%s\r\n"
      "\r\n"
      "%s\r\n"
      "\r\n"
      "%s"}},
    {"@modules",
     {"uses\r\n"
      "  Sysutils, Classes, math;\r\n"
      "\r\n"
      "function LoadText(const AFileName: string): string;\r\n"
      "begin\r\n"
      "  with TStringList.Create do\r\n"
      "  try\r\n"
      "    if FileExists(AFileName) then begin\r\n"
      "      LoadFromFile(AFileName);\r\n"
      "      Result := Text;\r\n"
      "    end else Result := '';\r\n"
      "  finally\r\n"
      "    Free;\r\n"
      "  end;\r\n"
      "end;",
      // C++
      "#include <iostream>\r\n"
      "#include <cmath>\r\n"
      "#include <string>\r\n"
      "#include <cstdlib>\r\n"
      "#include <cstdio>\r\n"
      "#include <ctime>\r\n"
      "#include <algorithm>\r\n"
      "#include <limits>\r\n"
      "#include <type_traits>\r\n"
      "#include <random>\r\n"
      "#include <fstream>\r\n"
      "#include <streambuf>\r\n"
      "\r\n"
      "inline bool file_exists(const std::string AFileName) {\r\n"
      "  std::ifstream _f(AFileName);\r\n"
      "  bool _r = _f.good();\r\n"
      "  _f.close();\r\n"
      "  return _r;\r\n"
      "}\r\n"
      "\r\n"
      "std::string load_text(const std::string AFileName) {\r\n"
      "  std::ifstream _txt(AFileName);\r\n"
      "  std::string _str((std::istreambuf_iterator<char>(_txt)), std::istreambuf_iterator<char>());\r\n"
      "  _txt.close();\r\n"
      "  return _str;\r\n"
      "}\r\n"
      "\r\n"
      "std::mt19937 __randomizer(std::time(NULL));\r\n"
      "#define random() std::uniform_real_distribution<double> (0.0, 1.0)(__randomizer)\r\n"
      "#define sign(x) ((x > 0) - (x < 0))\r\n"
      "\r\n"
      "using namespace std;",
      // C#
      "using System;\r\n"
      "using System.IO;\r\n"
      "using System.Text;\r\n"
      "using static SprintfNET.StringFormatter; // https://www.nuget.org/packages/SprintfNET/",
      // Java
      "import java.lang.*;\r\n"
      "import java.util.*;\r\n"
      "import java.io.*;\r\n"
      "import java.nio.file.*;",
      // JavaScript
      "var printf = require(\"printf\"); // npm install printf",
      // Python
      "import math\r\n"
      "import random\r\n"
      "import numpy\r\n"
      "import pathlib\r\n"
      "from typing import Final"}},
};

using TDictionary = std::map<std::string, TTVCBProgrammingLangsDefinition, std::less<>>;

const TDictionary& Dictionary() {
  static const TDictionary map = [] {
    TDictionary m;
    for (const auto& row : Rows) {
      TTVCBProgrammingLangsDefinition def;
      for (int i = 0; i < ProgrammingLanguageCount; ++i) def.Texts[i] = std::string(row.Texts[i]);
      m.emplace(std::string(row.Key), std::move(def));
    }
    return m;
  }();
  return map;
}

}  // namespace

const TTVCBProgrammingLanguageArray ProgrammingLanguageNames = {
    "FreePascal (≥ 3.0.4)", "C++ (≥ 11)", "C# (≥ 7.0)", "Java SE (≥ 17)", "JavaScript (≥ ES5)", "Python (≥ 3.8)"};

void InitLangDefinitions() { Dictionary(); }

std::span<const TTVCBLangDefinitionRow> LangDefinitionRows() { return Rows; }

std::size_t LangDefinitionCount() { return Dictionary().size(); }

bool HasLangDefinition(std::string_view key) { return Dictionary().find(key) != Dictionary().end(); }

const std::string& GetLangDefinition(std::string_view key, TTVCBProgrammingLanguage language) {
  const auto it = Dictionary().find(key);
  if (it == Dictionary().end()) throw std::out_of_range("No code-generation text for the key \"" + std::string(key) + "\".");
  return it->second.Texts.at(static_cast<std::size_t>(language));
}

std::string LookupLangDefinition(std::string_view key, TTVCBProgrammingLanguage language) {
  const auto it = Dictionary().find(key);
  if (it != Dictionary().end()) return it->second.Texts.at(static_cast<std::size_t>(language));
  if (key.size() >= 2 && key[1] == ':') return std::string(key.substr(2));
  return std::string(key);
}

std::string FillTemplate(std::string_view text, std::span<const std::string> args) {
  std::string out;
  out.reserve(text.size());
  std::size_t next = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%' && i + 1 < text.size()) {
      if (text[i + 1] == 's') {
        if (next >= args.size())
          throw std::invalid_argument("Missing argument for the template \"" + std::string(text) + "\".");
        out += args[next++];
        ++i;
        continue;
      }
      if (text[i + 1] == '%') {
        out += '%';
        ++i;
        continue;
      }
    }
    out += text[i];
  }
  return out;
}
