#include "flowchart/codegen/Dictionary.h"

#include <functional>
#include <stdexcept>
#include <unordered_map>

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
    {"f:aschar", {"chr", "(char)", "(char)", "(char)", "String.fromCharCode", "chr"}},
    {"f:ascharcode", {"ord", "(int)", "(int)", "(int)", "&%s.charCodeAt(0)", "ord"}},
    {"f:asinteger", {"StrToInt64", "stol", "Convert.ToInt64", "Long.parseLong", "Number", "int"}},
    {"f:asdouble", {"StrToFloat", "stod", "Convert.ToDouble", "Double.parseDouble", "parseFloat", "float"}},
    {"f:asstring",
     {"RealToStr", "real_to_string", "RealToString", "NodrelRuntime.realToString", "realToString", "real_to_string"}},
    {"f:slength", {"Length", "&(int)string(%s).length()", "&%s.Length", "&%s.length()", "&%s.length", "len"}},
    {"f:alength",
     {"Length", "&(int)extent<decltype(%s)>::value", "&%s.GetLength(0)", "&%s.length", "&%s.length", "len"}},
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
    {"f:degtorad",
     {"degtorad", "&(%s * (M_PI / 180))", "&(%s * (Math.PI / 180))", "Math.toRadians", "&(%s * (Math.PI / 180))",
      "math.radians"}},
    {"f:radtodeg",
     {"radtodeg", "&(%s * (180 / M_PI))", "&(%s * (180 / Math.PI))", "Math.toDegrees", "&(%s * (180 / Math.PI))",
      "math.degrees"}},
    {"f:cot", {"cot", "&(1 / tan(%s))", "&(1 / Math.Tan(%s))", "&(1 / Math.tan(%s))", "&(1 / Math.tan(%s))", "&(1 / math.tan(%s))"}},
    {"f:sqr", {"sqr", "&pow(%s, 2)", "&Math.Pow(%s, 2)", "&Math.pow(%s, 2)", "&Math.pow(%s, 2)", "&(%s ** 2)"}},
    {"f:sqrt", {"sqrt", "sqrt", "Math.Sqrt", "Math.sqrt", "Math.sqrt", "math.sqrt"}},
    {"f:log10", {"log10", "log10", "Math.Log10", "Math.log10", "Math.log10", "math.log10"}},
    {"f:log2", {"log2", "log2", "&Math.Log(%s, 2)", "&(Math.log(%s) / Math.log(2))", "Math.log2", "math.log2"}},
    {"f:logn",
     {"logn", "&(1 / log(%s) * log(%s))", "&(1 / Math.Log(%s, %s))", "&(1 / Math.log(%s) * Math.log(%s))",
      "&(1 / Math.log(%s) * Math.log(%s))", "&(1 / math.log(%s) * math.log(%s))"}},
    {"f:ln", {"ln", "log", "Math.Log", "Math.log", "Math.log", "math.log"}},
    {"f:exp", {"exp", "exp", "Math.Exp", "Math.exp", "Math.exp", "math.exp"}},
    {"f:min", {"min", "min", "Math.Min", "Math.min", "Math.min", "min"}},
    {"f:max", {"max", "max", "Math.Max", "Math.max", "Math.max", "max"}},
    {"f:isnan", {"isnan", "std::isnan", "Double.IsNaN", "Double.isNaN", "Number.isNaN", "math.isnan"}},
    {"f:isinfinite",
     {"isinfinite", "std::isinf", "Double.IsInfinity", "Double.isInfinite", "&(Math.abs(%s) === Infinity)", "math.isinf"}},
    {"f:round", {"Round", "&(int)nearbyint(%s)", "&(int)Math.Round(%s, MidpointRounding.ToEven)", "&(int)Math.rint(%s)", "roundHalfEven", "round"}},
    {"f:ceil", {"ceil64", "&(int)ceil(%s)", "&(int)Math.Ceiling(%s)", "&(int)Math.ceil(%s)", "Math.ceil", "math.ceil"}},
    {"f:floor", {"floor64", "&(int)floor(%s)", "&(int)Math.Floor(%s)", "&(int)Math.floor(%s)", "Math.floor", "math.floor"}},
    {"f:trunc", {"trunc", "&(int)trunc(%s)", "&(int)Math.Truncate(%s)", "&(int)(%s)", "Math.trunc", "math.trunc"}},
    {"f:random",
     {"random", "random", "(new Random()).NextDouble", "(new Random()).nextDouble", "Math.random", "random.random"}},
    {"f:sign", {"sign", "sign", "Math.Sign", "(int)Math.signum", "Math.sign", "sign"}},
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
    // The modules text of every language also carries the helpers the generated statements call:
    // line-wise typed input and the flowchart's own output format rules; nothing is imported
    // that a plain installation of the language lacks.
    {"@modules",
     {
      // FreePascal
      "uses\r\n"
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
      "end;\r\n"
      "\r\n"
      "{ One console line per value, as the flowchart reads them; a text may be typed in quotes. }\r\n"
      "function ReadText: string;\r\n"
      "begin\r\n"
      "  Result := '';\r\n"
      "  if not EOF(Input) then ReadLn(Result);\r\n"
      "  Result := Trim(Result);\r\n"
      "  if (Length(Result) >= 2) and (Result[1] = '''') and (Result[Length(Result)] = '''') then\r\n"
      "    Result := Copy(Result, 2, Length(Result) - 2);\r\n"
      "end;\r\n"
      "\r\n"
      "function ReadChar: Char;\r\n"
      "var\r\n"
      "  S: string;\r\n"
      "begin\r\n"
      "  S := ReadText;\r\n"
      "  if S = '' then Result := #0 else Result := S[1];\r\n"
      "end;\r\n"
      "\r\n"
      "function ReadInteger: Int64;\r\n"
      "begin\r\n"
      "  Result := StrToInt64(ReadText);\r\n"
      "end;\r\n"
      "\r\n"
      "function ReadReal: Double;\r\n"
      "var\r\n"
      "  Settings: TFormatSettings;\r\n"
      "begin\r\n"
      "  Settings := DefaultFormatSettings;\r\n"
      "  Settings.DecimalSeparator := '.';\r\n"
      "  Result := StrToFloat(ReadText, Settings);\r\n"
      "end;\r\n"
      "\r\n"
      "function ReadBoolean: Boolean;\r\n"
      "begin\r\n"
      "  Result := LowerCase(ReadText) = 'true';\r\n"
      "end;\r\n"
      "\r\n"
      "{ The flowchart's conversion functions. }\r\n"
      "function tointeger(V: Int64): Int64; overload; begin Result := V; end;\r\n"
      "function tointeger(V: Double): Int64; overload; begin Result := Round(V); end;\r\n"
      "function tointeger(V: Boolean): Int64; overload; begin Result := Ord(V); end;\r\n"
      "function tointeger(const V: string): Int64; overload; begin Result := StrToInt64(Trim(V)); end;\r\n"
      "function todouble(V: Double): Double; overload; begin Result := V; end;\r\n"
      "function todouble(const V: string): Double; overload;\r\n"
      "var\r\n"
      "  Settings: TFormatSettings;\r\n"
      "begin\r\n"
      "  Settings := DefaultFormatSettings;\r\n"
      "  Settings.DecimalSeparator := '.';\r\n"
      "  Result := StrToFloat(Trim(V), Settings);\r\n"
      "end;\r\n"
      "function tostring(V: Int64): string; overload; begin Result := IntToStr(V); end;\r\n"
      "function tostring(V: Double): string; overload;\r\n"
      "var\r\n"
      "  Settings: TFormatSettings;\r\n"
      "begin\r\n"
      "  Settings := DefaultFormatSettings;\r\n"
      "  Settings.DecimalSeparator := '.';\r\n"
      "  Result := FloatToStr(V, Settings);\r\n"
      "end;\r\n"
      "function tostring(V: Boolean): string; overload; begin Result := LowerCase(BoolToStr(V, True)); end;\r\n"
      "function tostring(const V: string): string; overload; begin Result := V; end;\r\n"
      "function toboolean(V: Boolean): Boolean; overload; begin Result := V; end;\r\n"
      "function toboolean(V: Int64): Boolean; overload; begin Result := V <> 0; end;\r\n"
      "function toboolean(const V: string): Boolean; overload; begin Result := LowerCase(Trim(V)) = 'true'; end;\r\n"
      "function tochar(const V: string): Char; overload; begin if V = '' then Result := #0 else Result := V[1]; end;\r\n"
      "function tochar(V: Int64): Char; overload; begin Result := tochar(IntToStr(V)); end;\r\n"
      "function RealToStr(V: Double): string; begin Result := tostring(V); end;\r\n"
      "function CharAt(const S: string; I: Integer): string; begin if (I >= 1) and (I <= Length(S)) then Result := S[I] else Result := ''; end;\r\n"
      "function FirstChar(const S: string): Char; begin if S = '' then Result := #0 else Result := S[1]; end;\r\n"
      "function TextToBoolean(const S: string): Boolean; begin Result := LowerCase(Trim(S)) = 'true'; end;",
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
      "#include <cctype>\r\n"
      "#include <initializer_list>\r\n"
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
      "// One console line per value, as the flowchart reads them; a text may be typed in quotes.\r\n"
      "inline std::string read_text() {\r\n"
      "  std::string _line;\r\n"
      "  if (!std::getline(std::cin, _line)) _line = \"\";\r\n"
      "  const std::size_t _a = _line.find_first_not_of(\" \\t\\r\\n\");\r\n"
      "  const std::size_t _b = _line.find_last_not_of(\" \\t\\r\\n\");\r\n"
      "  _line = _a == std::string::npos ? \"\" : _line.substr(_a, _b - _a + 1);\r\n"
      "  if (_line.size() >= 2 && _line.front() == '\\'' && _line.back() == '\\'') _line = _line.substr(1, _line.size() - 2);\r\n"
      "  return _line;\r\n"
      "}\r\n"
      "inline long long read_integer() { return std::stoll(read_text()); }\r\n"
      "inline double read_real() { return std::stod(read_text()); }\r\n"
      "inline char read_char() { const std::string _t = read_text(); return _t.empty() ? '\\0' : _t[0]; }\r\n"
      "inline bool read_boolean() {\r\n"
      "  std::string _t = read_text();\r\n"
      "  for (char& _c : _t) _c = (char)std::tolower((unsigned char)_c);\r\n"
      "  return _t == \"true\";\r\n"
      "}\r\n"
      "\r\n"
      "// The flowchart's format rules: %d %x %f %e %g %s with \"-\", width and precision.\r\n"
      "struct format_value {\r\n"
      "  int kind; long long i; double d; std::string s;\r\n"
      "  format_value(int v) : kind(0), i(v), d(0) {}\r\n"
      "  format_value(long v) : kind(0), i(v), d(0) {}\r\n"
      "  format_value(long long v) : kind(0), i(v), d(0) {}\r\n"
      "  format_value(unsigned v) : kind(0), i(v), d(0) {}\r\n"
      "  format_value(unsigned long v) : kind(0), i((long long)v), d(0) {}\r\n"
      "  format_value(unsigned long long v) : kind(0), i((long long)v), d(0) {}\r\n"
      "  format_value(double v) : kind(1), i(0), d(v) {}\r\n"
      "  format_value(bool v) : kind(2), i(0), d(0), s(v ? \"true\" : \"false\") {}\r\n"
      "  format_value(char v) : kind(2), i(0), d(0), s(1, v) {}\r\n"
      "  format_value(const std::string& v) : kind(2), i(0), d(0), s(v) {}\r\n"
      "  format_value(const char* v) : kind(2), i(0), d(0), s(v) {}\r\n"
      "};\r\n"
      "inline std::string format_list(const std::string& f, std::initializer_list<format_value> values) {\r\n"
      "  std::string out;\r\n"
      "  const format_value* arg = values.begin();\r\n"
      "  for (std::size_t i = 0; i < f.size(); ++i) {\r\n"
      "    if (f[i] != '%' || i + 1 >= f.size()) { out += f[i]; continue; }\r\n"
      "    if (f[++i] == '%') { out += '%'; continue; }\r\n"
      "    bool left = false; int width = 0, precision = -1;\r\n"
      "    if (f[i] == '-') { left = true; ++i; }\r\n"
      "    while (i < f.size() && std::isdigit((unsigned char)f[i])) width = width * 10 + (f[i++] - '0');\r\n"
      "    if (i < f.size() && f[i] == '.') { precision = 0; ++i; while (i < f.size() && std::isdigit((unsigned char)f[i])) precision = precision * 10 + (f[i++] - '0'); }\r\n"
      "    const char type = (char)std::tolower((unsigned char)f[i]);\r\n"
      "    std::string text; char buffer[512];\r\n"
      "    const format_value v = arg != values.end() ? *arg++ : format_value(0);\r\n"
      "    const double real = v.kind == 1 ? v.d : (double)v.i;\r\n"
      "    if (type == 'd') { text = std::to_string(v.kind == 1 ? (long long)v.d : v.i); if (precision > (int)text.size()) text.insert(0, precision - text.size(), '0'); }\r\n"
      "    else if (type == 'x') { std::snprintf(buffer, sizeof buffer, \"%llX\", (unsigned long long)v.i); text = buffer; }\r\n"
      "    else if (type == 'f' || type == 'n') { std::snprintf(buffer, sizeof buffer, \"%.*f\", precision < 0 ? 2 : precision, real); text = buffer; }\r\n"
      "    else if (type == 'e') { std::snprintf(buffer, sizeof buffer, \"%.*E\", (precision < 0 ? 15 : precision) - 1, real); text = buffer; }\r\n"
      "    else if (type == 'g') { std::snprintf(buffer, sizeof buffer, \"%.*G\", precision < 0 ? 15 : precision, real); text = buffer; }\r\n"
      "    else { text = v.kind == 2 ? v.s : v.kind == 1 ? std::to_string(v.d) : std::to_string(v.i); if (precision >= 0 && (int)text.size() > precision) text.resize(precision); }\r\n"
      "    if ((int)text.size() < width) text = left ? text + std::string(width - text.size(), ' ') : std::string(width - text.size(), ' ') + text;\r\n"
      "    out += text;\r\n"
      "  }\r\n"
      "  return out;\r\n"
      "}\r\n"
      "template <typename... T> std::string format_text(const std::string& f, const T&... values) { return format_list(f, {format_value(values)...}); }\r\n"
      "\r\n"
      "// The flowchart's conversion functions.\r\n"
      "inline long long tointeger(long long v) { return v; }\r\n"
      "inline long long tointeger(int v) { return v; }\r\n"
      "inline long long tointeger(double v) { return (long long)std::nearbyint(v); }\r\n"
      "inline long long tointeger(bool v) { return v ? 1 : 0; }\r\n"
      "inline long long tointeger(const std::string& v) { return std::stoll(v); }\r\n"
      "inline double todouble(double v) { return v; }\r\n"
      "inline double todouble(const std::string& v) { return std::stod(v); }\r\n"
      "inline std::string tostring(long long v) { return std::to_string(v); }\r\n"
      "inline std::string tostring(int v) { return std::to_string(v); }\r\n"
      "inline std::string tostring(double v) { char _b[64]; std::snprintf(_b, sizeof _b, \"%.15g\", v); return _b; }\r\n"
      "inline std::string tostring(bool v) { return v ? \"true\" : \"false\"; }\r\n"
      "inline std::string tostring(char v) { return std::string(1, v); }\r\n"
      "inline std::string tostring(const std::string& v) { return v; }\r\n"
      "inline bool toboolean(bool v) { return v; }\r\n"
      "inline bool toboolean(long long v) { return v != 0; }\r\n"
      "inline bool toboolean(int v) { return v != 0; }\r\n"
      "inline bool toboolean(const std::string& v) { return v == \"true\" || v == \"True\" || v == \"TRUE\"; }\r\n"
      "inline char tochar(const std::string& v) { return v.empty() ? '\\0' : v[0]; }\r\n"
      "inline char tochar(char v) { return v; }\r\n"
      "inline char tochar(long long v) { return tochar(std::to_string(v)); }\r\n"
      "inline char tochar(int v) { return tochar(std::to_string(v)); }\r\n"
      "inline std::string real_to_string(double v) { char _b[64]; std::snprintf(_b, sizeof _b, \"%.15G\", v); return _b; }\r\n"
      "inline std::string char_at(const std::string& s, int i) { return i >= 1 && i <= (int)s.size() ? s.substr(i - 1, 1) : std::string(); }\r\n"
      "inline char first_char(const std::string& s) { return s.empty() ? '\\0' : s[0]; }\r\n"
      "inline bool text_to_boolean(const std::string& s) { return s == \"true\"; }\r\n"
      "\r\n"
      "std::mt19937 __randomizer(std::time(NULL));\r\n"
      "#define random() std::uniform_real_distribution<double> (0.0, 1.0)(__randomizer)\r\n"
      "#define sign(x) ((x > 0) - (x < 0))\r\n"
      "\r\n"
      "// Only the names the generated code uses, so that a variable such as count does not collide\r\n"
      "// with a function of the standard library.\r\n"
      "using std::string;\r\n"
      "using std::cin;\r\n"
      "using std::cout;\r\n"
      "using std::numeric_limits;\r\n"
      "using std::extent;\r\n"
      "using std::stol;\r\n"
      "using std::stod;\r\n"
      "using std::to_string;\r\n"
      "using std::min;\r\n"
      "using std::max;",
      // C#
      "using System;\r\n"
      "using System.IO;\r\n"
      "using System.Text;\r\n"
      "using System.Globalization;\r\n"
      "using static NodrelRuntime;\r\n"
      "\r\n"
      "// Reading and writing as the flowchart does: one console line per value (a text may be typed in\r\n"
      "// quotes), and the flowchart's format rules (%d %x %f %e %g %s with \"-\", width and precision).\r\n"
      "static class NodrelRuntime\r\n"
      "{\r\n"
      "\tpublic static string ReadText()\r\n"
      "\t{\r\n"
      "\t\tstring line = (Console.ReadLine() ?? \"\").Trim();\r\n"
      "\t\tif (line.Length >= 2 && line[0] == '\\'' && line[line.Length - 1] == '\\'') line = line.Substring(1, line.Length - 2);\r\n"
      "\t\treturn line;\r\n"
      "\t}\r\n"
      "\tpublic static int ReadInteger() { return int.Parse(ReadText(), CultureInfo.InvariantCulture); }\r\n"
      "\tpublic static double ReadReal() { return double.Parse(ReadText(), CultureInfo.InvariantCulture); }\r\n"
      "\tpublic static bool ReadBoolean() { return ReadText().ToLowerInvariant() == \"true\"; }\r\n"
      "\tpublic static char ReadChar() { string t = ReadText(); return t.Length > 0 ? t[0] : '\\0'; }\r\n"
      "\t// The flowchart's conversion functions.\r\n"
      "\tpublic static int tointeger(object v)\r\n"
      "\t{\r\n"
      "\t\tif (v is string) return int.Parse(((string)v).Trim(), CultureInfo.InvariantCulture);\r\n"
      "\t\tif (v is bool) return (bool)v ? 1 : 0;\r\n"
      "\t\tif (v is double) return (int)Math.Round((double)v);\r\n"
      "\t\treturn Convert.ToInt32(v, CultureInfo.InvariantCulture);\r\n"
      "\t}\r\n"
      "\tpublic static double todouble(object v)\r\n"
      "\t{\r\n"
      "\t\tif (v is string) return double.Parse(((string)v).Trim(), CultureInfo.InvariantCulture);\r\n"
      "\t\treturn Convert.ToDouble(v, CultureInfo.InvariantCulture);\r\n"
      "\t}\r\n"
      "\tpublic static string tostring(object v)\r\n"
      "\t{\r\n"
      "\t\tif (v is bool) return (bool)v ? \"true\" : \"false\";\r\n"
      "\t\tif (v is double) return ((double)v).ToString(\"G15\", CultureInfo.InvariantCulture);\r\n"
      "\t\treturn Convert.ToString(v, CultureInfo.InvariantCulture);\r\n"
      "\t}\r\n"
      "\tpublic static bool toboolean(object v)\r\n"
      "\t{\r\n"
      "\t\tif (v is string) return ((string)v).Trim().ToLowerInvariant() == \"true\";\r\n"
      "\t\treturn Convert.ToBoolean(v, CultureInfo.InvariantCulture);\r\n"
      "\t}\r\n"
      "\tpublic static char tochar(object v) { string t = tostring(v); return t.Length > 0 ? t[0] : '\\0'; }\r\n"
      "\tpublic static string RealToString(double v) { return v.ToString(\"G15\", CultureInfo.InvariantCulture); }\r\n"
      "\tpublic static string CharAt(string s, int i) { return i >= 1 && i <= s.Length ? s.Substring(i - 1, 1) : \"\"; }\r\n"
      "\tpublic static char FirstChar(string s) { return s.Length > 0 ? s[0] : '\\0'; }\r\n"
      "\tpublic static bool TextToBoolean(string s) { return s.Trim().ToLowerInvariant() == \"true\"; }\r\n"
      "\tpublic static string PrintF(string f, params object[] args)\r\n"
      "\t{\r\n"
      "\t\tvar culture = CultureInfo.InvariantCulture;\r\n"
      "\t\tvar output = new StringBuilder();\r\n"
      "\t\tint next = 0;\r\n"
      "\t\tfor (int i = 0; i < f.Length; i++)\r\n"
      "\t\t{\r\n"
      "\t\t\tif (f[i] != '%' || i + 1 >= f.Length) { output.Append(f[i]); continue; }\r\n"
      "\t\t\tif (f[++i] == '%') { output.Append('%'); continue; }\r\n"
      "\t\t\tbool left = false; int width = 0, precision = -1;\r\n"
      "\t\t\tif (f[i] == '-') { left = true; i++; }\r\n"
      "\t\t\twhile (i < f.Length && char.IsDigit(f[i])) width = width * 10 + (f[i++] - '0');\r\n"
      "\t\t\tif (i < f.Length && f[i] == '.') { precision = 0; i++; while (i < f.Length && char.IsDigit(f[i])) precision = precision * 10 + (f[i++] - '0'); }\r\n"
      "\t\t\tchar type = char.ToLowerInvariant(f[i]);\r\n"
      "\t\t\tobject v = next < args.Length ? args[next++] : 0;\r\n"
      "\t\t\tstring text;\r\n"
      "\t\t\tif (type == 'd') { text = Convert.ToInt64(v, culture).ToString(culture); if (precision > text.Length) text = text.PadLeft(precision, '0'); }\r\n"
      "\t\t\telse if (type == 'x') text = Convert.ToInt64(v, culture).ToString(\"X\", culture);\r\n"
      "\t\t\telse if (type == 'f' || type == 'n') text = Convert.ToDouble(v, culture).ToString(\"F\" + (precision < 0 ? 2 : precision), culture);\r\n"
      "\t\t\telse if (type == 'e') text = Convert.ToDouble(v, culture).ToString(\"E\" + ((precision < 0 ? 15 : precision) - 1), culture);\r\n"
      "\t\t\telse if (type == 'g') text = Convert.ToDouble(v, culture).ToString(\"G\" + (precision < 0 ? 15 : precision), culture);\r\n"
      "\t\t\telse\r\n"
      "\t\t\t{\r\n"
      "\t\t\t\ttext = v is bool ? ((bool)v ? \"true\" : \"false\") : Convert.ToString(v, culture);\r\n"
      "\t\t\t\tif (precision >= 0 && text.Length > precision) text = text.Substring(0, precision);\r\n"
      "\t\t\t}\r\n"
      "\t\t\toutput.Append(left ? text.PadRight(width) : text.PadLeft(width));\r\n"
      "\t\t}\r\n"
      "\t\treturn output.ToString();\r\n"
      "\t}\r\n"
      "}",
      // Java
      "import java.lang.*;\r\n"
      "import java.util.*;\r\n"
      "import java.io.*;\r\n"
      "import java.nio.file.*;\r\n"
      "import java.nio.charset.StandardCharsets;\r\n"
      "\r\n"
      "// Reading and writing as the flowchart does: one console line per value (a text may be typed in\r\n"
      "// quotes), and the flowchart's format rules (%d %x %f %e %g %s with \"-\", width and precision).\r\n"
      "final class NodrelRuntime\r\n"
      "{\r\n"
      "\tprivate static BufferedReader input = new BufferedReader(new InputStreamReader(System.in, StandardCharsets.UTF_8));\r\n"
      "\tstatic String readText()\r\n"
      "\t{\r\n"
      "\t\tString line = null;\r\n"
      "\t\ttry { line = input.readLine(); } catch (IOException e) { }\r\n"
      "\t\tline = line == null ? \"\" : line.trim();\r\n"
      "\t\tif (line.length() >= 2 && line.charAt(0) == '\\'' && line.charAt(line.length() - 1) == '\\'') line = line.substring(1, line.length() - 1);\r\n"
      "\t\treturn line;\r\n"
      "\t}\r\n"
      "\tstatic int readInteger() { return Integer.parseInt(readText()); }\r\n"
      "\tstatic double readReal() { return Double.parseDouble(readText()); }\r\n"
      "\tstatic boolean readBoolean() { return readText().equalsIgnoreCase(\"true\"); }\r\n"
      "\tstatic char readChar() { String t = readText(); return t.isEmpty() ? '\\0' : t.charAt(0); }\r\n"
      "\t// The flowchart's conversion functions.\r\n"
      "\tstatic int tointeger(Object v)\r\n"
      "\t{\r\n"
      "\t\tif (v instanceof String) return Integer.parseInt(((String) v).trim());\r\n"
      "\t\tif (v instanceof Boolean) return ((Boolean) v) ? 1 : 0;\r\n"
      "\t\tif (v instanceof Character) return Integer.parseInt(v.toString());\r\n"
      "\t\tif (v instanceof Double || v instanceof Float) return (int) Math.rint(((Number) v).doubleValue());\r\n"
      "\t\treturn ((Number) v).intValue();\r\n"
      "\t}\r\n"
      "\tstatic double todouble(Object v)\r\n"
      "\t{\r\n"
      "\t\tif (v instanceof String || v instanceof Character) return Double.parseDouble(v.toString().trim());\r\n"
      "\t\treturn ((Number) v).doubleValue();\r\n"
      "\t}\r\n"
      "\tstatic String tostring(Object v)\r\n"
      "\t{\r\n"
      "\t\tif (v instanceof Double || v instanceof Float)\r\n"
      "\t\t\treturn new java.math.BigDecimal(((Number) v).doubleValue()).round(new java.math.MathContext(15)).stripTrailingZeros().toPlainString();\r\n"
      "\t\treturn String.valueOf(v);\r\n"
      "\t}\r\n"
      "\tstatic boolean toboolean(Object v)\r\n"
      "\t{\r\n"
      "\t\tif (v instanceof Boolean) return (Boolean) v;\r\n"
      "\t\tif (v instanceof Number) return ((Number) v).longValue() != 0;\r\n"
      "\t\treturn v.toString().trim().equalsIgnoreCase(\"true\");\r\n"
      "\t}\r\n"
      "\tstatic char tochar(Object v) { String t = tostring(v); return t.isEmpty() ? '\\0' : t.charAt(0); }\r\n"
      "\tstatic String realToString(double v) { return tostring(v); }\r\n"
      "\tstatic String charAt(String s, int i) { return i >= 1 && i <= s.length() ? s.substring(i - 1, i) : \"\"; }\r\n"
      "\tstatic char firstChar(String s) { return s.isEmpty() ? '\\0' : s.charAt(0); }\r\n"
      "\tstatic boolean textToBoolean(String s) { return s.trim().equalsIgnoreCase(\"true\"); }\r\n"
      "\tstatic String printf(String f, Object... args)\r\n"
      "\t{\r\n"
      "\t\tStringBuilder output = new StringBuilder();\r\n"
      "\t\tint next = 0;\r\n"
      "\t\tfor (int i = 0; i < f.length(); i++)\r\n"
      "\t\t{\r\n"
      "\t\t\tif (f.charAt(i) != '%' || i + 1 >= f.length()) { output.append(f.charAt(i)); continue; }\r\n"
      "\t\t\tif (f.charAt(++i) == '%') { output.append('%'); continue; }\r\n"
      "\t\t\tboolean left = false; int width = 0, precision = -1;\r\n"
      "\t\t\tif (f.charAt(i) == '-') { left = true; i++; }\r\n"
      "\t\t\twhile (i < f.length() && Character.isDigit(f.charAt(i))) width = width * 10 + (f.charAt(i++) - '0');\r\n"
      "\t\t\tif (i < f.length() && f.charAt(i) == '.') { precision = 0; i++; while (i < f.length() && Character.isDigit(f.charAt(i))) precision = precision * 10 + (f.charAt(i++) - '0'); }\r\n"
      "\t\t\tchar type = Character.toLowerCase(f.charAt(i));\r\n"
      "\t\t\tObject v = next < args.length ? args[next++] : (Object) 0;\r\n"
      "\t\t\tdouble real = v instanceof Number ? ((Number) v).doubleValue() : 0;\r\n"
      "\t\t\tlong whole = v instanceof Number ? ((Number) v).longValue() : 0;\r\n"
      "\t\t\tString text;\r\n"
      "\t\t\tif (type == 'd') { text = Long.toString(whole); while (text.length() < precision) text = \"0\" + text; }\r\n"
      "\t\t\telse if (type == 'x') text = Long.toHexString(whole).toUpperCase();\r\n"
      "\t\t\telse if (type == 'f' || type == 'n') text = String.format(Locale.ROOT, \"%.\" + (precision < 0 ? 2 : precision) + \"f\", real);\r\n"
      "\t\t\telse if (type == 'e') text = String.format(Locale.ROOT, \"%.\" + ((precision < 0 ? 15 : precision) - 1) + \"E\", real);\r\n"
      "\t\t\telse if (type == 'g') text = new java.math.BigDecimal(real).round(new java.math.MathContext(precision < 0 ? 15 : precision)).stripTrailingZeros().toPlainString();\r\n"
      "\t\t\telse { text = String.valueOf(v); if (precision >= 0 && text.length() > precision) text = text.substring(0, precision); }\r\n"
      "\t\t\twhile (text.length() < width) text = left ? text + \" \" : \" \" + text;\r\n"
      "\t\t\toutput.append(text);\r\n"
      "\t\t}\r\n"
      "\t\treturn output.toString();\r\n"
      "\t}\r\n"
      "}",
      // JavaScript
      "// Reading and writing as the flowchart does, in Node: one line of standard input per value (a\r\n"
      "// text may be typed in quotes), and the flowchart's format rules (%d %x %f %e %g %s with \"-\",\r\n"
      "// width and precision).\r\n"
      "var inputLines = null;\r\n"
      "function readText() {\r\n"
      "  if (inputLines === null) inputLines = require(\"fs\").readFileSync(0, \"utf8\").split(/\\r?\\n/);\r\n"
      "  var line = (inputLines.length > 0 ? inputLines.shift() : \"\").trim();\r\n"
      "  if (line.length >= 2 && line[0] === \"'\" && line[line.length - 1] === \"'\") line = line.substring(1, line.length - 1);\r\n"
      "  return line;\r\n"
      "}\r\n"
      "function readInteger() { return parseInt(readText(), 10); }\r\n"
      "function readReal() { return parseFloat(readText()); }\r\n"
      "function readBoolean() { return readText().toLowerCase() === \"true\"; }\r\n"
      "function readChar() { return readText().charAt(0); }\r\n"
      "function printf(f) {\r\n"
      "  var output = \"\", next = 1;\r\n"
      "  for (var i = 0; i < f.length; i++) {\r\n"
      "    if (f[i] !== \"%\" || i + 1 >= f.length) { output += f[i]; continue; }\r\n"
      "    if (f[++i] === \"%\") { output += \"%\"; continue; }\r\n"
      "    var left = false, width = 0, precision = -1;\r\n"
      "    if (f[i] === \"-\") { left = true; i++; }\r\n"
      "    while (i < f.length && f[i] >= \"0\" && f[i] <= \"9\") width = width * 10 + (f.charCodeAt(i++) - 48);\r\n"
      "    if (i < f.length && f[i] === \".\") { precision = 0; i++; while (i < f.length && f[i] >= \"0\" && f[i] <= \"9\") precision = precision * 10 + (f.charCodeAt(i++) - 48); }\r\n"
      "    var type = f[i].toLowerCase(), v = next < arguments.length ? arguments[next++] : 0, text;\r\n"
      "    if (type === \"d\") { text = String(Math.trunc(v)); var sign = text[0] === \"-\" ? \"-\" : \"\"; text = text.replace(\"-\", \"\"); while (text.length < precision) text = \"0\" + text; text = sign + text; }\r\n"
      "    else if (type === \"x\") text = Math.trunc(v).toString(16).toUpperCase();\r\n"
      "    else if (type === \"f\" || type === \"n\") text = Number(v).toFixed(precision < 0 ? 2 : precision);\r\n"
      "    else if (type === \"e\") text = Number(v).toExponential((precision < 0 ? 15 : precision) - 1).toUpperCase();\r\n"
      "    else if (type === \"g\") text = String(Number(Number(v).toPrecision(precision < 0 ? 15 : precision)));\r\n"
      "    else { text = String(v); if (precision >= 0) text = text.substring(0, precision); }\r\n"
      "    while (text.length < width) text = left ? text + \" \" : \" \" + text;\r\n"
      "    output += text;\r\n"
      "  }\r\n"
      "  return output;\r\n"
      "}\r\n"
      "// The flowchart's conversion functions.\r\n"
      "function tointeger(v) {\r\n"
      "  if (typeof v === \"string\") return parseInt(v.trim(), 10);\r\n"
      "  if (typeof v === \"boolean\") return v ? 1 : 0;\r\n"
      "  var r = Math.round(v);\r\n"
      "  return Math.abs(v % 1) === 0.5 ? 2 * Math.round(v / 2) : r;\r\n"
      "}\r\n"
      "function todouble(v) { return typeof v === \"string\" ? parseFloat(v) : Number(v); }\r\n"
      "function tostring(v) { return typeof v === \"number\" ? String(Number(v.toPrecision(15))) : String(v); }\r\n"
      "function toboolean(v) { return typeof v === \"string\" ? v.trim().toLowerCase() === \"true\" : Boolean(v); }\r\n"
      "function tochar(v) { return tostring(v).charAt(0); }\r\n"
      "function realToString(v) { return String(Number(v.toPrecision(15))); }\r\n"
      "function roundHalfEven(v) { var r = Math.round(v); return Math.abs(v % 1) === 0.5 ? 2 * Math.round(v / 2) : r; }\r\n"
      "function textToBoolean(s) { return s.trim().toLowerCase() === \"true\"; }",
      // Python
      "import math\r\n"
      "import random\r\n"
      "import pathlib\r\n"
      "import sys\r\n"
      "from typing import Final\r\n"
      "\r\n"
      "# Reading and writing as the flowchart does: one console line per value (a text may be typed in\r\n"
      "# quotes), and the flowchart's format rules (%d %x %f %e %g %s with \"-\", width and precision).\r\n"
      "def read_text():\r\n"
      "    line = sys.stdin.readline().strip()\r\n"
      "    if len(line) >= 2 and line[0] == \"'\" and line[-1] == \"'\":\r\n"
      "        line = line[1:-1]\r\n"
      "    return line\r\n"
      "\r\n"
      "def read_integer():\r\n"
      "    return int(read_text())\r\n"
      "\r\n"
      "def read_real():\r\n"
      "    return float(read_text())\r\n"
      "\r\n"
      "def read_boolean():\r\n"
      "    return read_text().lower() == \"true\"\r\n"
      "\r\n"
      "def read_char():\r\n"
      "    return read_text()[:1]\r\n"
      "\r\n"
      "def format_text(f, *values):\r\n"
      "    output, i, n = \"\", 0, 0\r\n"
      "    while i < len(f):\r\n"
      "        if f[i] != \"%\" or i + 1 >= len(f):\r\n"
      "            output += f[i]\r\n"
      "            i += 1\r\n"
      "            continue\r\n"
      "        i += 1\r\n"
      "        if f[i] == \"%\":\r\n"
      "            output += \"%\"\r\n"
      "            i += 1\r\n"
      "            continue\r\n"
      "        j = i\r\n"
      "        while f[i] in \"-0123456789.\":\r\n"
      "            i += 1\r\n"
      "        field, kind = f[j:i], f[i].lower()\r\n"
      "        i += 1\r\n"
      "        v = values[n] if n < len(values) else 0\r\n"
      "        n += 1\r\n"
      "        left, field = field.startswith(\"-\"), field.lstrip(\"-\")\r\n"
      "        width, _, precision = field.partition(\".\")\r\n"
      "        width = int(width) if width else 0\r\n"
      "        precision = int(precision) if precision else (-1 if not _ else 0)\r\n"
      "        if kind == \"d\":\r\n"
      "            text = str(int(v))\r\n"
      "            if precision > 0:\r\n"
      "                text = (\"-\" if text[0] == \"-\" else \"\") + text.lstrip(\"-\").zfill(precision)\r\n"
      "        elif kind == \"x\":\r\n"
      "            text = \"%X\" % int(v)\r\n"
      "        elif kind in \"fn\":\r\n"
      "            text = \"%.*f\" % (2 if precision < 0 else precision, v)\r\n"
      "        elif kind == \"e\":\r\n"
      "            text = \"%.*E\" % ((15 if precision < 0 else precision) - 1, v)\r\n"
      "        elif kind == \"g\":\r\n"
      "            text = \"%.*G\" % (15 if precision < 0 else precision, v)\r\n"
      "        else:\r\n"
      "            text = (\"true\" if v else \"false\") if isinstance(v, bool) else str(v)\r\n"
      "            if precision >= 0:\r\n"
      "                text = text[:precision]\r\n"
      "        output += text.ljust(width) if left else text.rjust(width)\r\n"
      "    return output\r\n"
      "\r\n"
      "def sign(x):\r\n"
      "    return (x > 0) - (x < 0)\r\n"
      "\r\n"
      "# Integer division and remainder as the flowchart computes them: the quotient truncated toward\r\n"
      "# zero (Python's // and % round toward minus infinity).\r\n"
      "def int_div(a, b):\r\n"
      "    q = abs(a) // abs(b)\r\n"
      "    return q if (a >= 0) == (b >= 0) else -q\r\n"
      "\r\n"
      "def int_mod(a, b):\r\n"
      "    return a - b * int_div(a, b)\r\n"
      "\r\n"
      "# The flowchart's conversion functions.\r\n"
      "def tointeger(v):\r\n"
      "    if isinstance(v, str):\r\n"
      "        return int(v.strip())\r\n"
      "    return int(round(v))\r\n"
      "\r\n"
      "def todouble(v):\r\n"
      "    return float(v)\r\n"
      "\r\n"
      "def tostring(v):\r\n"
      "    if isinstance(v, bool):\r\n"
      "        return \"true\" if v else \"false\"\r\n"
      "    if isinstance(v, float):\r\n"
      "        return \"%.15g\" % v\r\n"
      "    return str(v)\r\n"
      "\r\n"
      "def toboolean(v):\r\n"
      "    return v.strip().lower() == \"true\" if isinstance(v, str) else bool(v)\r\n"
      "\r\n"
      "def tochar(v):\r\n"
      "    return tostring(v)[:1]\r\n"
      "\r\n"
      "def real_to_string(v):\r\n"
      "    return \"%.15g\" % v\r\n"
      "\r\n"
      "def char_at(s, i):\r\n"
      "    return s[i - 1] if 1 <= i <= len(s) else \"\"\r\n"
      "\r\n"
      "def text_to_boolean(s):\r\n"
      "    return s.strip().lower() == \"true\""}},
};

// Hashed, and looked up by string_view without building a key string: block code asks for its
// layout texts a few times per line, in every language.
struct TKeyHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view key) const noexcept { return std::hash<std::string_view>{}(key); }
};
using TDictionary = std::unordered_map<std::string, TTVCBProgrammingLangsDefinition, TKeyHash, std::equal_to<>>;

const TDictionary& Dictionary() {
  static const TDictionary map = [] {
    TDictionary m;
    m.reserve(std::size(Rows));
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
  AppendTemplate(out, text, args);
  return out;
}

void AppendTemplate(std::string& out, std::string_view text, std::span<const std::string> args) {
  // Room for every argument at once: a program's body may be megabytes long.
  std::size_t size = out.size() + text.size();
  for (const std::string& arg : args) size += arg.size();
  out.reserve(size);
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
}
