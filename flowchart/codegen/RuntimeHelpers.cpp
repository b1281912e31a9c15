#include "flowchart/codegen/RuntimeHelpers.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>
#include <functional>
#include <string_view>
#include <unordered_map>

#include "flowchart/codegen/Basics.h"
#include "flowchart/codegen/Dictionary.h"

namespace {

// Raw texts start on the line after their opening, so the first line break is dropped.
#define CODE(text) std::string_view(text).substr(1)

// Columns: language, name, triggers, section, needs, code. Within a language the rows are in
// the order the program writes them.
const TRuntimePiece Pieces[] = {
    // ---------------------------------------------------------------- FreePascal
    {tvFreePascal, "Classes", "TStringList TStrings", rsUnit, "", "Classes"},
    {tvFreePascal, "Math",
     "power arcsin arccos arctan2 sinh cosh tanh degtorad radtodeg cot log10 log2 logn ceil64 floor64 ceil floor sign "
     "isnan isinfinite nan infinity neginfinity min max **",
     rsUnit, "", "Math"},
    {tvFreePascal, "LoadText", "", rsHelper, "Classes", CODE(R"~(
function LoadText(const AFileName: string): string;
begin
  with TStringList.Create do
  try
    if FileExists(AFileName) then begin
      LoadFromFile(AFileName);
      Result := Text;
    end else Result := '';
  finally
    Free;
  end;
end;)~")},
    {tvFreePascal, "ReadText", "", rsHelper, "", CODE(R"~(
{ One console line per value, as the flowchart reads them; a text may be typed in quotes. }
function ReadText: string;
begin
  Result := '';
  if not EOF(Input) then ReadLn(Result);
  Result := Trim(Result);
  if (Length(Result) >= 2) and (Result[1] = '''') and (Result[Length(Result)] = '''') then
    Result := Copy(Result, 2, Length(Result) - 2);
end;)~")},
    {tvFreePascal, "ReadChar", "", rsHelper, "ReadText", CODE(R"~(
function ReadChar: Char;
var
  S: string;
begin
  S := ReadText;
  if S = '' then Result := #0 else Result := S[1];
end;)~")},
    {tvFreePascal, "ReadInteger", "", rsHelper, "ReadText", CODE(R"~(
function ReadInteger: Int64;
begin
  Result := StrToInt64(ReadText);
end;)~")},
    {tvFreePascal, "ReadReal", "", rsHelper, "ReadText", CODE(R"~(
function ReadReal: Double;
var
  Settings: TFormatSettings;
begin
  Settings := DefaultFormatSettings;
  Settings.DecimalSeparator := '.';
  Result := StrToFloat(ReadText, Settings);
end;)~")},
    {tvFreePascal, "ReadBoolean", "", rsHelper, "ReadText", CODE(R"~(
function ReadBoolean: Boolean;
begin
  Result := LowerCase(ReadText) = 'true';
end;)~")},
    {tvFreePascal, "tointeger", "", rsHelper, "", CODE(R"~(
function tointeger(V: Int64): Int64; overload; begin Result := V; end;
function tointeger(V: Double): Int64; overload; begin Result := Round(V); end;
function tointeger(V: Boolean): Int64; overload; begin Result := Ord(V); end;
function tointeger(const V: string): Int64; overload; begin Result := StrToInt64(Trim(V)); end;)~")},
    {tvFreePascal, "todouble", "", rsHelper, "", CODE(R"~(
function todouble(V: Double): Double; overload; begin Result := V; end;
function todouble(const V: string): Double; overload;
var
  Settings: TFormatSettings;
begin
  Settings := DefaultFormatSettings;
  Settings.DecimalSeparator := '.';
  Result := StrToFloat(Trim(V), Settings);
end;)~")},
    {tvFreePascal, "tostring", "", rsHelper, "", CODE(R"~(
function tostring(V: Int64): string; overload; begin Result := IntToStr(V); end;
function tostring(V: Double): string; overload;
var
  Settings: TFormatSettings;
begin
  Settings := DefaultFormatSettings;
  Settings.DecimalSeparator := '.';
  Result := FloatToStr(V, Settings);
end;
function tostring(V: Boolean): string; overload; begin Result := LowerCase(BoolToStr(V, True)); end;
function tostring(const V: string): string; overload; begin Result := V; end;)~")},
    {tvFreePascal, "toboolean", "", rsHelper, "", CODE(R"~(
function toboolean(V: Boolean): Boolean; overload; begin Result := V; end;
function toboolean(V: Int64): Boolean; overload; begin Result := V <> 0; end;
function toboolean(const V: string): Boolean; overload; begin Result := LowerCase(Trim(V)) = 'true'; end;)~")},
    {tvFreePascal, "tochar", "", rsHelper, "", CODE(R"~(
function tochar(const V: string): Char; overload; begin if V = '' then Result := #0 else Result := V[1]; end;
function tochar(V: Int64): Char; overload; begin Result := tochar(IntToStr(V)); end;)~")},

    {tvFreePascal, "RealToStr", "", rsHelper, "Math", CODE(R"~(
{ A real as the flowchart writes it: Precision (at most 15) significant digits, plain unless very
  small or large, and Nan, +Inf, -Inf. }
function RealToStr(X: Double; Precision: Integer = 15): string;
var
  Settings: TFormatSettings;
  S, Digits: string;
  P, Exponent: Integer;
begin
  if IsNan(X) then Exit('Nan');
  if IsInfinite(X) then begin
    if X > 0 then Exit('+Inf') else Exit('-Inf');
  end;
  if X = 0 then Exit('0');
  Precision := Max(1, Min(15, Precision));
  Settings := DefaultFormatSettings;
  Settings.DecimalSeparator := '.';
  S := FloatToStrF(Abs(X), ffExponent, Precision, 0, Settings);
  P := Pos('E', S);
  Exponent := 0;
  if P > 0 then begin
    Exponent := StrToInt(Copy(S, P + 1, MaxInt));
    S := Copy(S, 1, P - 1);
  end;
  Digits := StringReplace(S, '.', '', []);
  while (Length(Digits) > 1) and (Digits[Length(Digits)] = '0') do Delete(Digits, Length(Digits), 1);
  if (Abs(X) < 0.00001) or (Exponent >= Precision) then begin
    Result := Digits[1];
    if Length(Digits) > 1 then Result := Result + '.' + Copy(Digits, 2, MaxInt);
    Result := Result + 'E' + IntToStr(Exponent);
  end else if Exponent < 0 then
    Result := '0.' + StringOfChar('0', -Exponent - 1) + Digits
  else if Length(Digits) <= Exponent + 1 then
    Result := Digits + StringOfChar('0', Exponent + 1 - Length(Digits))
  else
    Result := Copy(Digits, 1, Exponent + 1) + '.' + Copy(Digits, Exponent + 2, MaxInt);
  if X < 0 then Result := '-' + Result;
end;)~")},
    {tvFreePascal, "CharAt", "", rsHelper, "", CODE(R"~(
{ The character at position I (from 1) as a text; empty outside the text. }
function CharAt(const S: string; I: Int64): string;
begin
  if (I < 1) or (I > Length(S)) then Result := '' else Result := S[I];
end;)~")},
    {tvFreePascal, "FirstChar", "", rsHelper, "", CODE(R"~(
function FirstChar(const S: string): Char;
begin
  if S = '' then Result := #0 else Result := S[1];
end;)~")},
    {tvFreePascal, "TextToBoolean", "", rsHelper, "", CODE(R"~(
{ A text as a truth value: true or false in any case, else a number that is not 0. }
function TextToBoolean(const S: string): Boolean;
var
  T: string;
  Settings: TFormatSettings;
begin
  T := LowerCase(Trim(S));
  if T = 'true' then Exit(True);
  if T = 'false' then Exit(False);
  if (T = 'nan') or (T = 'inf') or (T = '+inf') or (T = '-inf') then Exit(True);
  Settings := DefaultFormatSettings;
  Settings.DecimalSeparator := '.';
  Result := StrToFloat(T, Settings) <> 0;
end;)~")},

    // ---------------------------------------------------------------- C++
    {tvCpp, "<cmath>",
     "sin cos tan asin acos atan atan2 sinh cosh tanh pow sqrt log log10 log2 exp ceil floor trunc round nearbyint "
     "fabs fmod fmin fmax abs M_PI NAN INFINITY signbit",
     rsImport, "", "#include <cmath>"},
    {tvCpp, "<cstdio>", "snprintf printf sprintf", rsImport, "", "#include <cstdio>"},
    {tvCpp, "<algorithm>", "", rsImport, "", "#include <algorithm>"},
    {tvCpp, "<limits>", "", rsImport, "", "#include <limits>"},
    {tvCpp, "<type_traits>", "", rsImport, "", "#include <type_traits>"},
    {tvCpp, "<random>", "mt19937 uniform_real_distribution", rsImport, "", "#include <random>"},
    {tvCpp, "<fstream>", "ifstream ofstream", rsImport, "", "#include <fstream>"},
    {tvCpp, "<iterator>", "istreambuf_iterator", rsImport, "", "#include <iterator>"},
    {tvCpp, "<cctype>", "tolower toupper isdigit isspace", rsImport, "", "#include <cctype>"},
    {tvCpp, "<initializer_list>", "initializer_list", rsImport, "", "#include <initializer_list>"},
    {tvCpp, "<stdexcept>", "invalid_argument runtime_error", rsImport, "", "#include <stdexcept>"},
    // Only the names the generated code uses, so that a variable such as count does not collide
    // with a function of the standard library.
    {tvCpp, "string", "", rsImport, "", "using std::string;"},
    {tvCpp, "cin", "", rsImport, "", "using std::cin;"},
    {tvCpp, "cout", "", rsImport, "", "using std::cout;"},
    {tvCpp, "numeric_limits", "", rsImport, "<limits>", "using std::numeric_limits;"},
    {tvCpp, "extent", "", rsImport, "<type_traits>", "using std::extent;"},
    {tvCpp, "stol", "", rsImport, "", "using std::stol;"},
    {tvCpp, "stoll", "", rsImport, "", "using std::stoll;"},
    {tvCpp, "stod", "", rsImport, "", "using std::stod;"},
    {tvCpp, "stoi", "", rsImport, "", "using std::stoi;"},
    {tvCpp, "isnan", "", rsImport, "<cmath>", "using std::isnan;"},
    {tvCpp, "isinf", "", rsImport, "<cmath>", "using std::isinf;"},
    {tvCpp, "to_string", "", rsImport, "", "using std::to_string;"},
    {tvCpp, "min", "", rsImport, "<algorithm>", "using std::min;"},
    {tvCpp, "max", "", rsImport, "<algorithm>", "using std::max;"},
    {tvCpp, "file_exists", "", rsHelper, "<fstream>", CODE(R"~(
inline bool file_exists(const std::string AFileName) {
  std::ifstream _f(AFileName);
  bool _r = _f.good();
  _f.close();
  return _r;
})~")},
    {tvCpp, "load_text", "", rsHelper, "<fstream> <iterator>", CODE(R"~(
std::string load_text(const std::string AFileName) {
  std::ifstream _txt(AFileName);
  std::string _str((std::istreambuf_iterator<char>(_txt)), std::istreambuf_iterator<char>());
  _txt.close();
  return _str;
})~")},
    {tvCpp, "read_text", "", rsHelper, "", CODE(R"~(
// One console line per value, as the flowchart reads them; a text may be typed in quotes.
inline std::string read_text() {
  std::string _line;
  if (!std::getline(std::cin, _line)) _line = "";
  const std::size_t _a = _line.find_first_not_of(" \t\r\n");
  const std::size_t _b = _line.find_last_not_of(" \t\r\n");
  _line = _a == std::string::npos ? "" : _line.substr(_a, _b - _a + 1);
  if (_line.size() >= 2 && _line.front() == '\'' && _line.back() == '\'') _line = _line.substr(1, _line.size() - 2);
  return _line;
})~")},
    {tvCpp, "read_integer", "", rsHelper, "read_text", "inline long long read_integer() { return std::stoll(read_text()); }"},
    {tvCpp, "read_real", "", rsHelper, "read_text", "inline double read_real() { return std::stod(read_text()); }"},
    {tvCpp, "read_char", "", rsHelper, "read_text",
     "inline char read_char() { const std::string _t = read_text(); return _t.empty() ? '\\0' : _t[0]; }"},
    {tvCpp, "read_boolean", "", rsHelper, "read_text <cctype>", CODE(R"~(
inline bool read_boolean() {
  std::string _t = read_text();
  for (char& _c : _t) _c = (char)std::tolower((unsigned char)_c);
  return _t == "true";
})~")},
    {tvCpp, "format_text", "", rsHelper, "<cstdio> <cctype> <initializer_list>", CODE(R"~(
// The flowchart's format rules: %d %x %f %e %g %s with "-", width and precision.
struct format_value {
  int kind; long long i; double d; std::string s;
  format_value(int v) : kind(0), i(v), d(0) {}
  format_value(long v) : kind(0), i(v), d(0) {}
  format_value(long long v) : kind(0), i(v), d(0) {}
  format_value(unsigned v) : kind(0), i(v), d(0) {}
  format_value(unsigned long v) : kind(0), i((long long)v), d(0) {}
  format_value(unsigned long long v) : kind(0), i((long long)v), d(0) {}
  format_value(double v) : kind(1), i(0), d(v) {}
  format_value(bool v) : kind(2), i(0), d(0), s(v ? "true" : "false") {}
  format_value(char v) : kind(2), i(0), d(0), s(1, v) {}
  format_value(const std::string& v) : kind(2), i(0), d(0), s(v) {}
  format_value(const char* v) : kind(2), i(0), d(0), s(v) {}
};
inline std::string format_list(const std::string& f, std::initializer_list<format_value> values) {
  std::string out;
  const format_value* arg = values.begin();
  for (std::size_t i = 0; i < f.size(); ++i) {
    if (f[i] != '%' || i + 1 >= f.size()) { out += f[i]; continue; }
    if (f[++i] == '%') { out += '%'; continue; }
    bool left = false; int width = 0, precision = -1;
    if (f[i] == '-') { left = true; ++i; }
    while (i < f.size() && std::isdigit((unsigned char)f[i])) width = width * 10 + (f[i++] - '0');
    if (i < f.size() && f[i] == '.') { precision = 0; ++i; while (i < f.size() && std::isdigit((unsigned char)f[i])) precision = precision * 10 + (f[i++] - '0'); }
    const char type = (char)std::tolower((unsigned char)f[i]);
    std::string text; char buffer[512];
    const format_value v = arg != values.end() ? *arg++ : format_value(0);
    const double real = v.kind == 1 ? v.d : (double)v.i;
    if (type == 'd') { text = std::to_string(v.kind == 1 ? (long long)v.d : v.i); if (precision > (int)text.size()) text.insert(0, precision - text.size(), '0'); }
    else if (type == 'x') { std::snprintf(buffer, sizeof buffer, "%llX", (unsigned long long)v.i); text = buffer; }
    else if (type == 'f' || type == 'n') { std::snprintf(buffer, sizeof buffer, "%.*f", precision < 0 ? 2 : precision, real); text = buffer; }
    else if (type == 'e') { std::snprintf(buffer, sizeof buffer, "%.*E", (precision < 0 ? 15 : precision) - 1, real); text = buffer; }
    else if (type == 'g') { std::snprintf(buffer, sizeof buffer, "%.*G", precision < 0 ? 15 : precision, real); text = buffer; }
    else { text = v.kind == 2 ? v.s : v.kind == 1 ? std::to_string(v.d) : std::to_string(v.i); if (precision >= 0 && (int)text.size() > precision) text.resize(precision); }
    if ((int)text.size() < width) text = left ? text + std::string(width - text.size(), ' ') : std::string(width - text.size(), ' ') + text;
    out += text;
  }
  return out;
}
template <typename... T> std::string format_text(const std::string& f, const T&... values) { return format_list(f, {format_value(values)...}); })~")},
    {tvCpp, "tointeger", "", rsHelper, "<cmath>", CODE(R"~(
inline long long tointeger(long long v) { return v; }
inline long long tointeger(int v) { return v; }
inline long long tointeger(double v) { return (long long)std::nearbyint(v); }
inline long long tointeger(bool v) { return v ? 1 : 0; }
inline long long tointeger(const std::string& v) { return std::stoll(v); })~")},
    {tvCpp, "todouble", "", rsHelper, "", CODE(R"~(
inline double todouble(double v) { return v; }
inline double todouble(const std::string& v) { return std::stod(v); })~")},
    {tvCpp, "tostring", "", rsHelper, "<cstdio>", CODE(R"~(
inline std::string tostring(long long v) { return std::to_string(v); }
inline std::string tostring(int v) { return std::to_string(v); }
inline std::string tostring(double v) { char _b[64]; std::snprintf(_b, sizeof _b, "%.15g", v); return _b; }
inline std::string tostring(bool v) { return v ? "true" : "false"; }
inline std::string tostring(char v) { return std::string(1, v); }
inline std::string tostring(const std::string& v) { return v; })~")},
    {tvCpp, "toboolean", "", rsHelper, "", CODE(R"~(
inline bool toboolean(bool v) { return v; }
inline bool toboolean(long long v) { return v != 0; }
inline bool toboolean(int v) { return v != 0; }
inline bool toboolean(const std::string& v) { return v == "true" || v == "True" || v == "TRUE"; })~")},
    {tvCpp, "tochar", "", rsHelper, "", CODE(R"~(
inline char tochar(const std::string& v) { return v.empty() ? '\0' : v[0]; }
inline char tochar(char v) { return v; }
inline char tochar(long long v) { return tochar(std::to_string(v)); }
inline char tochar(int v) { return tochar(std::to_string(v)); })~")},
    {tvCpp, "real_to_string", "", rsHelper, "<cmath> <cstdio>", CODE(R"~(
// A real as the flowchart writes it: precision (at most 15) significant digits, plain unless very
// small or large, and Nan, +Inf, -Inf.
inline std::string real_to_string(double x, int precision = 15) {
  if (std::isnan(x)) return "Nan";
  if (std::isinf(x)) return x > 0 ? "+Inf" : "-Inf";
  if (x == 0) return "0";
  precision = precision < 1 ? 1 : precision > 15 ? 15 : precision;
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.*e", precision - 1, std::fabs(x));
  std::string digits;
  const char* p = buffer;
  for (; *p != 'e'; ++p)
    if (*p != '.') digits += *p;
  const int exponent = std::atoi(p + 1);
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
  std::string text;
  if (std::fabs(x) < 0.00001 || exponent >= precision) {
    text = digits.substr(0, 1);
    if (digits.size() > 1) text += "." + digits.substr(1);
    text += "E" + std::to_string(exponent);
  } else if (exponent < 0) {
    text = "0." + std::string(-exponent - 1, '0') + digits;
  } else if ((int)digits.size() <= exponent + 1) {
    text = digits + std::string(exponent + 1 - digits.size(), '0');
  } else {
    text = digits.substr(0, exponent + 1) + "." + digits.substr(exponent + 1);
  }
  return x < 0 ? "-" + text : text;
})~")},
    {tvCpp, "char_at", "", rsHelper, "", CODE(R"~(
// The character at position i (from 1) as a text; empty outside the text.
inline std::string char_at(const std::string& s, long long i) {
  return i < 1 || i > (long long)s.size() ? std::string() : s.substr(i - 1, 1);
})~")},
    {tvCpp, "first_char", "", rsHelper, "", "inline char first_char(const std::string& s) { return s.empty() ? '\\0' : s[0]; }"},
    {tvCpp, "text_to_boolean", "", rsHelper, "<cctype> <stdexcept>", CODE(R"~(
// A text as a truth value: true or false in any case, else a number that is not 0.
inline bool text_to_boolean(const std::string& s) {
  std::string t;
  for (char c : s) t += (char)std::tolower((unsigned char)c);
  const std::size_t a = t.find_first_not_of(" \t\r\n"), b = t.find_last_not_of(" \t\r\n");
  t = a == std::string::npos ? "" : t.substr(a, b - a + 1);
  if (t == "true") return true;
  if (t == "false") return false;
  if (t == "nan" || t == "inf" || t == "+inf" || t == "-inf") return true;
  std::size_t used = 0;
  const double d = std::stod(t, &used);
  if (used != t.size()) throw std::invalid_argument("\"" + s + "\" is no Boolean");
  return d != 0;
})~")},
    {tvCpp, "random", "", rsHelper, "<random>", CODE(R"~(
std::mt19937 __randomizer(std::time(NULL));
#define random() std::uniform_real_distribution<double> (0.0, 1.0)(__randomizer))~")},
    {tvCpp, "sign", "", rsHelper, "", "#define sign(x) ((x > 0) - (x < 0))"},

    // ---------------------------------------------------------------- C#
    {tvCSharp, "System.IO", "File Directory Path StreamReader StreamWriter", rsImport, "", "using System.IO;"},
    {tvCSharp, "System.Text", "Encoding StringBuilder", rsImport, "", "using System.Text;"},
    {tvCSharp, "System.Globalization", "CultureInfo NumberStyles", rsImport, "", "using System.Globalization;"},
    {tvCSharp, "ReadText", "", rsMember, "", CODE(R"~(
  // One console line per value, as the flowchart reads them; a text may be typed in quotes.
  public static string ReadText()
  {
    string line = (Console.ReadLine() ?? "").Trim();
    if (line.Length >= 2 && line[0] == '\'' && line[line.Length - 1] == '\'') line = line.Substring(1, line.Length - 2);
    return line;
  })~")},
    {tvCSharp, "ReadInteger", "", rsMember, "ReadText System.Globalization",
     "  public static int ReadInteger() { return int.Parse(ReadText(), CultureInfo.InvariantCulture); }"},
    {tvCSharp, "ReadReal", "", rsMember, "ReadText System.Globalization",
     "  public static double ReadReal() { return double.Parse(ReadText(), CultureInfo.InvariantCulture); }"},
    {tvCSharp, "ReadBoolean", "", rsMember, "ReadText",
     "  public static bool ReadBoolean() { return ReadText().ToLowerInvariant() == \"true\"; }"},
    {tvCSharp, "ReadChar", "", rsMember, "ReadText",
     "  public static char ReadChar() { string t = ReadText(); return t.Length > 0 ? t[0] : '\\0'; }"},
    {tvCSharp, "tointeger", "", rsMember, "System.Globalization", CODE(R"~(
  public static int tointeger(object v)
  {
    if (v is string) return int.Parse(((string)v).Trim(), CultureInfo.InvariantCulture);
    if (v is bool) return (bool)v ? 1 : 0;
    if (v is double) return (int)Math.Round((double)v);
    return Convert.ToInt32(v, CultureInfo.InvariantCulture);
  })~")},
    {tvCSharp, "todouble", "", rsMember, "System.Globalization", CODE(R"~(
  public static double todouble(object v)
  {
    if (v is string) return double.Parse(((string)v).Trim(), CultureInfo.InvariantCulture);
    return Convert.ToDouble(v, CultureInfo.InvariantCulture);
  })~")},
    {tvCSharp, "tostring", "", rsMember, "System.Globalization", CODE(R"~(
  public static string tostring(object v)
  {
    if (v is bool) return (bool)v ? "true" : "false";
    if (v is double) return ((double)v).ToString("G15", CultureInfo.InvariantCulture);
    return Convert.ToString(v, CultureInfo.InvariantCulture);
  })~")},
    {tvCSharp, "toboolean", "", rsMember, "System.Globalization", CODE(R"~(
  public static bool toboolean(object v)
  {
    if (v is string) return ((string)v).Trim().ToLowerInvariant() == "true";
    return Convert.ToBoolean(v, CultureInfo.InvariantCulture);
  })~")},
    {tvCSharp, "tochar", "", rsMember, "tostring",
     "  public static char tochar(object v) { string t = tostring(v); return t.Length > 0 ? t[0] : '\\0'; }"},
    {tvCSharp, "RealToString", "", rsMember, "System.Globalization", CODE(R"~(
  // A real as the flowchart writes it: precision (at most 15) significant digits, plain unless
  // very small or large, and Nan, +Inf, -Inf.
  public static string RealToString(double x, int precision = 15)
  {
    if (double.IsNaN(x)) return "Nan";
    if (double.IsInfinity(x)) return x > 0 ? "+Inf" : "-Inf";
    if (x == 0) return "0";
    precision = Math.Max(1, Math.Min(15, precision));
    string s = Math.Abs(x).ToString("E" + (precision - 1), CultureInfo.InvariantCulture);
    int e = s.IndexOf('E');
    int exponent = int.Parse(s.Substring(e + 1), CultureInfo.InvariantCulture);
    string digits = s.Substring(0, e).Replace(".", "").TrimEnd('0');
    string text;
    if (Math.Abs(x) < 0.00001 || exponent >= precision)
      text = digits.Substring(0, 1) + (digits.Length > 1 ? "." + digits.Substring(1) : "") + "E" + exponent;
    else if (exponent < 0)
      text = "0." + new string('0', -exponent - 1) + digits;
    else if (digits.Length <= exponent + 1)
      text = digits + new string('0', exponent + 1 - digits.Length);
    else
      text = digits.Substring(0, exponent + 1) + "." + digits.Substring(exponent + 1);
    return x < 0 ? "-" + text : text;
  })~")},
    {tvCSharp, "CharAt", "", rsMember, "", CODE(R"~(
  // The character at position i (from 1) as a text; empty outside the text.
  public static string CharAt(string s, long i) { return i < 1 || i > s.Length ? "" : s[(int)i - 1].ToString(); })~")},
    {tvCSharp, "FirstChar", "", rsMember, "", "  public static char FirstChar(string s) { return s.Length > 0 ? s[0] : '\\0'; }"},
    {tvCSharp, "TextToBoolean", "", rsMember, "System.Globalization", CODE(R"~(
  // A text as a truth value: true or false in any case, else a number that is not 0.
  public static bool TextToBoolean(string s)
  {
    string t = s.Trim().ToLowerInvariant();
    if (t == "true") return true;
    if (t == "false") return false;
    if (t == "nan" || t == "inf" || t == "+inf" || t == "-inf") return true;
    return double.Parse(t, NumberStyles.Float, CultureInfo.InvariantCulture) != 0;
  })~")},
    {tvCSharp, "PrintF", "", rsMember, "System.Text System.Globalization", CODE(R"~(
  // The flowchart's format rules: %d %x %f %e %g %s with "-", width and precision.
  public static string PrintF(string f, params object[] args)
  {
    var culture = CultureInfo.InvariantCulture;
    var output = new StringBuilder();
    int next = 0;
    for (int i = 0; i < f.Length; i++)
    {
      if (f[i] != '%' || i + 1 >= f.Length) { output.Append(f[i]); continue; }
      if (f[++i] == '%') { output.Append('%'); continue; }
      bool left = false; int width = 0, precision = -1;
      if (f[i] == '-') { left = true; i++; }
      while (i < f.Length && char.IsDigit(f[i])) width = width * 10 + (f[i++] - '0');
      if (i < f.Length && f[i] == '.') { precision = 0; i++; while (i < f.Length && char.IsDigit(f[i])) precision = precision * 10 + (f[i++] - '0'); }
      char type = char.ToLowerInvariant(f[i]);
      object v = next < args.Length ? args[next++] : 0;
      string text;
      if (type == 'd') { text = Convert.ToInt64(v, culture).ToString(culture); if (precision > text.Length) text = text.PadLeft(precision, '0'); }
      else if (type == 'x') text = Convert.ToInt64(v, culture).ToString("X", culture);
      else if (type == 'f' || type == 'n') text = Convert.ToDouble(v, culture).ToString("F" + (precision < 0 ? 2 : precision), culture);
      else if (type == 'e') text = Convert.ToDouble(v, culture).ToString("E" + ((precision < 0 ? 15 : precision) - 1), culture);
      else if (type == 'g') text = Convert.ToDouble(v, culture).ToString("G" + (precision < 0 ? 15 : precision), culture);
      else
      {
        text = v is bool ? ((bool)v ? "true" : "false") : Convert.ToString(v, culture);
        if (precision >= 0 && text.Length > precision) text = text.Substring(0, precision);
      }
      output.Append(left ? text.PadRight(width) : text.PadLeft(width));
    }
    return output.ToString();
  })~")},

    // ---------------------------------------------------------------- Java
    {tvJava, "java.util", "Random Locale Arrays Scanner List ArrayList Collections", rsImport, "", "import java.util.*;"},
    {tvJava, "java.io", "File BufferedReader InputStreamReader IOException", rsImport, "", "import java.io.*;"},
    {tvJava, "java.nio.file", "Files Paths Path", rsImport, "", "import java.nio.file.*;"},
    {tvJava, "java.nio.charset", "StandardCharsets", rsImport, "", "import java.nio.charset.StandardCharsets;"},
    {tvJava, "NodrelRuntime.readText", "", rsMember, "java.io java.nio.charset", CODE(R"~(
  // One console line per value, as the flowchart reads them; a text may be typed in quotes.
  private static BufferedReader input = new BufferedReader(new InputStreamReader(System.in, StandardCharsets.UTF_8));
  static String readText()
  {
    String line = null;
    try { line = input.readLine(); } catch (IOException e) { }
    line = line == null ? "" : line.trim();
    if (line.length() >= 2 && line.charAt(0) == '\'' && line.charAt(line.length() - 1) == '\'') line = line.substring(1, line.length() - 1);
    return line;
  })~")},
    {tvJava, "NodrelRuntime.readInteger", "", rsMember, "NodrelRuntime.readText",
     "  static int readInteger() { return Integer.parseInt(readText()); }"},
    {tvJava, "NodrelRuntime.readReal", "", rsMember, "NodrelRuntime.readText",
     "  static double readReal() { return Double.parseDouble(readText()); }"},
    {tvJava, "NodrelRuntime.readBoolean", "", rsMember, "NodrelRuntime.readText",
     "  static boolean readBoolean() { return readText().equalsIgnoreCase(\"true\"); }"},
    {tvJava, "NodrelRuntime.readChar", "", rsMember, "NodrelRuntime.readText",
     "  static char readChar() { String t = readText(); return t.isEmpty() ? '\\0' : t.charAt(0); }"},
    {tvJava, "NodrelRuntime.tointeger", "", rsMember, "", CODE(R"~(
  static int tointeger(Object v)
  {
    if (v instanceof String) return Integer.parseInt(((String) v).trim());
    if (v instanceof Boolean) return ((Boolean) v) ? 1 : 0;
    if (v instanceof Character) return Integer.parseInt(v.toString());
    if (v instanceof Double || v instanceof Float) return (int) Math.rint(((Number) v).doubleValue());
    return ((Number) v).intValue();
  })~")},
    {tvJava, "NodrelRuntime.todouble", "", rsMember, "", CODE(R"~(
  static double todouble(Object v)
  {
    if (v instanceof String || v instanceof Character) return Double.parseDouble(v.toString().trim());
    return ((Number) v).doubleValue();
  })~")},
    {tvJava, "NodrelRuntime.tostring", "", rsMember, "", CODE(R"~(
  static String tostring(Object v)
  {
    if (v instanceof Double || v instanceof Float)
      return new java.math.BigDecimal(((Number) v).doubleValue()).round(new java.math.MathContext(15)).stripTrailingZeros().toPlainString();
    return String.valueOf(v);
  })~")},
    {tvJava, "NodrelRuntime.toboolean", "", rsMember, "", CODE(R"~(
  static boolean toboolean(Object v)
  {
    if (v instanceof Boolean) return (Boolean) v;
    if (v instanceof Number) return ((Number) v).longValue() != 0;
    return v.toString().trim().equalsIgnoreCase("true");
  })~")},
    {tvJava, "NodrelRuntime.tochar", "", rsMember, "NodrelRuntime.tostring",
     "  static char tochar(Object v) { String t = tostring(v); return t.isEmpty() ? '\\0' : t.charAt(0); }"},
    {tvJava, "NodrelRuntime.realToString", "", rsMember, "", CODE(R"~(
  // A real as the flowchart writes it: precision (at most 15) significant digits, plain unless
  // very small or large, and Nan, +Inf, -Inf.
  static String realToString(double x) { return realToString(x, 15); }
  static String realToString(double x, int precision)
  {
    if (Double.isNaN(x)) return "Nan";
    if (Double.isInfinite(x)) return x > 0 ? "+Inf" : "-Inf";
    if (x == 0) return "0";
    precision = Math.max(1, Math.min(15, precision));
    java.math.BigDecimal d = new java.math.BigDecimal(Math.abs(x)).round(new java.math.MathContext(precision, java.math.RoundingMode.HALF_EVEN));
    String digits = d.unscaledValue().toString();
    int exponent = digits.length() - d.scale() - 1;
    digits = digits.replaceAll("(?<=.)0+$", "");
    String text;
    if (Math.abs(x) < 0.00001 || exponent >= precision)
      text = digits.substring(0, 1) + (digits.length() > 1 ? "." + digits.substring(1) : "") + "E" + exponent;
    else if (exponent < 0)
      text = "0." + "0".repeat(-exponent - 1) + digits;
    else if (digits.length() <= exponent + 1)
      text = digits + "0".repeat(exponent + 1 - digits.length());
    else
      text = digits.substring(0, exponent + 1) + "." + digits.substring(exponent + 1);
    return x < 0 ? "-" + text : text;
  })~")},
    {tvJava, "NodrelRuntime.charAt", "", rsMember, "", CODE(R"~(
  // The character at position i (from 1) as a text; empty outside the text.
  static String charAt(String s, long i) { return i < 1 || i > s.length() ? "" : String.valueOf(s.charAt((int) i - 1)); })~")},
    {tvJava, "NodrelRuntime.firstChar", "", rsMember, "", "  static char firstChar(String s) { return s.isEmpty() ? '\\0' : s.charAt(0); }"},
    {tvJava, "NodrelRuntime.textToBoolean", "", rsMember, "", CODE(R"~(
  // A text as a truth value: true or false in any case, else a number that is not 0.
  static boolean textToBoolean(String s)
  {
    String t = s.trim().toLowerCase();
    if (t.equals("true")) return true;
    if (t.equals("false")) return false;
    if (t.equals("nan") || t.equals("inf") || t.equals("+inf") || t.equals("-inf")) return true;
    return Double.parseDouble(t) != 0;
  })~")},
    {tvJava, "NodrelRuntime.printf", "", rsMember, "java.util", CODE(R"~(
  // The flowchart's format rules: %d %x %f %e %g %s with "-", width and precision.
  static String printf(String f, Object... args)
  {
    StringBuilder output = new StringBuilder();
    int next = 0;
    for (int i = 0; i < f.length(); i++)
    {
      if (f.charAt(i) != '%' || i + 1 >= f.length()) { output.append(f.charAt(i)); continue; }
      if (f.charAt(++i) == '%') { output.append('%'); continue; }
      boolean left = false; int width = 0, precision = -1;
      if (f.charAt(i) == '-') { left = true; i++; }
      while (i < f.length() && Character.isDigit(f.charAt(i))) width = width * 10 + (f.charAt(i++) - '0');
      if (i < f.length() && f.charAt(i) == '.') { precision = 0; i++; while (i < f.length() && Character.isDigit(f.charAt(i))) precision = precision * 10 + (f.charAt(i++) - '0'); }
      char type = Character.toLowerCase(f.charAt(i));
      Object v = next < args.length ? args[next++] : (Object) 0;
      double real = v instanceof Number ? ((Number) v).doubleValue() : 0;
      long whole = v instanceof Number ? ((Number) v).longValue() : 0;
      String text;
      if (type == 'd') { text = Long.toString(whole); while (text.length() < precision) text = "0" + text; }
      else if (type == 'x') text = Long.toHexString(whole).toUpperCase();
      else if (type == 'f' || type == 'n') text = String.format(Locale.ROOT, "%." + (precision < 0 ? 2 : precision) + "f", real);
      else if (type == 'e') text = String.format(Locale.ROOT, "%." + ((precision < 0 ? 15 : precision) - 1) + "E", real);
      else if (type == 'g') text = new java.math.BigDecimal(real).round(new java.math.MathContext(precision < 0 ? 15 : precision)).stripTrailingZeros().toPlainString();
      else { text = String.valueOf(v); if (precision >= 0 && text.length() > precision) text = text.substring(0, precision); }
      while (text.length() < width) text = left ? text + " " : " " + text;
      output.append(text);
    }
    return output.toString();
  })~")},

    // ---------------------------------------------------------------- JavaScript
    {tvJavaScript, "readText", "", rsHelper, "", CODE(R"~(
// One line of standard input per value, as the flowchart reads them; a text may be typed in quotes.
var inputLines = null;
function readText() {
  if (inputLines === null) inputLines = require("fs").readFileSync(0, "utf8").split(/\r?\n/);
  var line = (inputLines.length > 0 ? inputLines.shift() : "").trim();
  if (line.length >= 2 && line[0] === "'" && line[line.length - 1] === "'") line = line.substring(1, line.length - 1);
  return line;
})~")},
    {tvJavaScript, "readInteger", "", rsHelper, "readText", "function readInteger() { return parseInt(readText(), 10); }"},
    {tvJavaScript, "readReal", "", rsHelper, "readText", "function readReal() { return parseFloat(readText()); }"},
    {tvJavaScript, "readBoolean", "", rsHelper, "readText",
     "function readBoolean() { return readText().toLowerCase() === \"true\"; }"},
    {tvJavaScript, "readChar", "", rsHelper, "readText", "function readChar() { return readText().charAt(0); }"},
    {tvJavaScript, "printf", "", rsHelper, "", CODE(R"~(
// The flowchart's format rules: %d %x %f %e %g %s with "-", width and precision.
function printf(f) {
  var output = "", next = 1;
  for (var i = 0; i < f.length; i++) {
    if (f[i] !== "%" || i + 1 >= f.length) { output += f[i]; continue; }
    if (f[++i] === "%") { output += "%"; continue; }
    var left = false, width = 0, precision = -1;
    if (f[i] === "-") { left = true; i++; }
    while (i < f.length && f[i] >= "0" && f[i] <= "9") width = width * 10 + (f.charCodeAt(i++) - 48);
    if (i < f.length && f[i] === ".") { precision = 0; i++; while (i < f.length && f[i] >= "0" && f[i] <= "9") precision = precision * 10 + (f.charCodeAt(i++) - 48); }
    var type = f[i].toLowerCase(), v = next < arguments.length ? arguments[next++] : 0, text;
    if (type === "d") { text = String(Math.trunc(v)); var sign = text[0] === "-" ? "-" : ""; text = text.replace("-", ""); while (text.length < precision) text = "0" + text; text = sign + text; }
    else if (type === "x") text = Math.trunc(v).toString(16).toUpperCase();
    else if (type === "f" || type === "n") text = Number(v).toFixed(precision < 0 ? 2 : precision);
    else if (type === "e") text = Number(v).toExponential((precision < 0 ? 15 : precision) - 1).toUpperCase();
    else if (type === "g") text = String(Number(Number(v).toPrecision(precision < 0 ? 15 : precision)));
    else { text = String(v); if (precision >= 0) text = text.substring(0, precision); }
    while (text.length < width) text = left ? text + " " : " " + text;
    output += text;
  }
  return output;
})~")},
    {tvJavaScript, "realToString", "", rsHelper, "", CODE(R"~(
// A real as the flowchart writes it: precision (at most 15) significant digits, plain unless very
// small or large, and Nan, +Inf, -Inf.
function realToString(x, precision) {
  if (isNaN(x)) return "Nan";
  if (!isFinite(x)) return x > 0 ? "+Inf" : "-Inf";
  if (x === 0) return "0";
  precision = Math.max(1, Math.min(15, precision === undefined ? 15 : precision));
  var s = Math.abs(x).toExponential(precision - 1), e = s.indexOf("e");
  var exponent = parseInt(s.substring(e + 1), 10), digits = s.substring(0, e).replace(".", "").replace(/(.)0+$/, "$1");
  var text;
  if (Math.abs(x) < 0.00001 || exponent >= precision)
    text = digits[0] + (digits.length > 1 ? "." + digits.substring(1) : "") + "E" + exponent;
  else if (exponent < 0)
    text = "0." + new Array(-exponent).join("0") + digits;
  else if (digits.length <= exponent + 1)
    text = digits + new Array(exponent + 2 - digits.length).join("0");
  else
    text = digits.substring(0, exponent + 1) + "." + digits.substring(exponent + 1);
  return x < 0 ? "-" + text : text;
})~")},
    {tvJavaScript, "textToBoolean", "", rsHelper, "", CODE(R"~(
// A text as a truth value: true or false in any case, else a number that is not 0.
function textToBoolean(s) {
  var t = s.trim().toLowerCase();
  if (t === "true") return true;
  if (t === "false") return false;
  if (t === "nan" || t === "inf" || t === "+inf" || t === "-inf") return true;
  var d = Number(t);
  if (t === "" || isNaN(d)) throw new Error("\"" + s + "\" is no Boolean");
  return d !== 0;
})~")},
    {tvJavaScript, "roundHalfEven", "", rsHelper, "", CODE(R"~(
// Rounds to the nearest whole number, a half to the even one.
function roundHalfEven(x) {
  return Math.abs(x % 1) === 0.5 ? 2 * Math.round(x / 2) : Math.round(x);
})~")},
    {tvJavaScript, "tointeger", "", rsHelper, "", CODE(R"~(
function tointeger(v) {
  if (typeof v === "string") return parseInt(v.trim(), 10);
  if (typeof v === "boolean") return v ? 1 : 0;
  var r = Math.round(v);
  return Math.abs(v % 1) === 0.5 ? 2 * Math.round(v / 2) : r;
})~")},
    {tvJavaScript, "todouble", "", rsHelper, "",
     "function todouble(v) { return typeof v === \"string\" ? parseFloat(v) : Number(v); }"},
    {tvJavaScript, "tostring", "", rsHelper, "",
     "function tostring(v) { return typeof v === \"number\" ? String(Number(v.toPrecision(15))) : String(v); }"},
    {tvJavaScript, "toboolean", "", rsHelper, "",
     "function toboolean(v) { return typeof v === \"string\" ? v.trim().toLowerCase() === \"true\" : Boolean(v); }"},
    {tvJavaScript, "tochar", "", rsHelper, "tostring", "function tochar(v) { return tostring(v).charAt(0); }"},

    // ---------------------------------------------------------------- Python
    {tvPython, "math", "", rsImport, "", "import math"},
    {tvPython, "random", "", rsImport, "", "import random"},
    {tvPython, "pathlib", "", rsImport, "", "import pathlib"},
    {tvPython, "sys", "", rsImport, "", "import sys"},
    {tvPython, "Final", "", rsImport, "", "from typing import Final"},
    {tvPython, "read_text", "", rsHelper, "sys", CODE(R"~(
# One console line per value, as the flowchart reads them; a text may be typed in quotes.
def read_text():
  line = sys.stdin.readline().strip()
  if len(line) >= 2 and line[0] == "'" and line[-1] == "'":
    line = line[1:-1]
  return line)~")},
    {tvPython, "read_integer", "", rsHelper, "read_text", CODE(R"~(
def read_integer():
  return int(read_text()))~")},
    {tvPython, "read_real", "", rsHelper, "read_text", CODE(R"~(
def read_real():
  return float(read_text()))~")},
    {tvPython, "read_boolean", "", rsHelper, "read_text", CODE(R"~(
def read_boolean():
  return read_text().lower() == "true")~")},
    {tvPython, "read_char", "", rsHelper, "read_text", CODE(R"~(
def read_char():
  return read_text()[:1])~")},
    {tvPython, "format_text", "", rsHelper, "", CODE(R"~(
# The flowchart's format rules: %d %x %f %e %g %s with "-", width and precision.
def format_text(f, *values):
  output, i, n = "", 0, 0
  while i < len(f):
    if f[i] != "%" or i + 1 >= len(f):
      output += f[i]
      i += 1
      continue
    i += 1
    if f[i] == "%":
      output += "%"
      i += 1
      continue
    j = i
    while f[i] in "-0123456789.":
      i += 1
    field, kind = f[j:i], f[i].lower()
    i += 1
    v = values[n] if n < len(values) else 0
    n += 1
    left, field = field.startswith("-"), field.lstrip("-")
    width, _, precision = field.partition(".")
    width = int(width) if width else 0
    precision = int(precision) if precision else (-1 if not _ else 0)
    if kind == "d":
      text = str(int(v))
      if precision > 0:
        text = ("-" if text[0] == "-" else "") + text.lstrip("-").zfill(precision)
    elif kind == "x":
      text = "%X" % int(v)
    elif kind in "fn":
      text = "%.*f" % (2 if precision < 0 else precision, v)
    elif kind == "e":
      text = "%.*E" % ((15 if precision < 0 else precision) - 1, v)
    elif kind == "g":
      text = "%.*G" % (15 if precision < 0 else precision, v)
    else:
      text = ("true" if v else "false") if isinstance(v, bool) else str(v)
      if precision >= 0:
        text = text[:precision]
    output += text.ljust(width) if left else text.rjust(width)
  return output)~")},
    {tvPython, "sign", "", rsHelper, "", CODE(R"~(
def sign(x):
  return (x > 0) - (x < 0))~")},
    {tvPython, "int_div", "", rsHelper, "", CODE(R"~(
# Integer division and remainder as the flowchart computes them: the quotient truncated toward
# zero (Python's // and % round toward minus infinity).
def int_div(a, b):
  q = abs(a) // abs(b)
  return q if (a >= 0) == (b >= 0) else -q)~")},
    {tvPython, "int_mod", "", rsHelper, "int_div", CODE(R"~(
def int_mod(a, b):
  return a - b * int_div(a, b))~")},
    {tvPython, "real_to_string", "", rsHelper, "math", CODE(R"~(
# A real as the flowchart writes it: precision (at most 15) significant digits, plain unless very
# small or large, and Nan, +Inf, -Inf.
def real_to_string(x, precision=15):
  if math.isnan(x):
    return "Nan"
  if math.isinf(x):
    return "+Inf" if x > 0 else "-Inf"
  if x == 0:
    return "0"
  precision = max(1, min(15, precision))
  mantissa, _, exponent = ("%.*e" % (precision - 1, abs(x))).partition("e")
  exponent = int(exponent)
  digits = mantissa.replace(".", "").rstrip("0")
  if abs(x) < 0.00001 or exponent >= precision:
    text = digits[0] + ("." + digits[1:] if len(digits) > 1 else "") + "E" + str(exponent)
  elif exponent < 0:
    text = "0." + "0" * (-exponent - 1) + digits
  elif len(digits) <= exponent + 1:
    text = digits + "0" * (exponent + 1 - len(digits))
  else:
    text = digits[:exponent + 1] + "." + digits[exponent + 1:]
  return "-" + text if x < 0 else text)~")},
    {tvPython, "char_at", "", rsHelper, "", CODE(R"~(
# The character at position i (from 1) as a text; empty outside the text.
def char_at(s, i):
  return s[i - 1] if 1 <= i <= len(s) else "")~")},
    {tvPython, "text_to_boolean", "", rsHelper, "", CODE(R"~(
# A text as a truth value: true or false in any case, else a number that is not 0.
def text_to_boolean(s):
  t = s.strip().lower()
  if t in ("true", "false"):
    return t == "true"
  return float(t) != 0)~")},
    {tvPython, "tointeger", "", rsHelper, "", CODE(R"~(
def tointeger(v):
  if isinstance(v, str):
    return int(v.strip())
  return int(round(v)))~")},
    {tvPython, "todouble", "", rsHelper, "", CODE(R"~(
def todouble(v):
  return float(v))~")},
    {tvPython, "tostring", "", rsHelper, "", CODE(R"~(
def tostring(v):
  if isinstance(v, bool):
    return "true" if v else "false"
  if isinstance(v, float):
    return "%.15g" % v
  return str(v))~")},
    {tvPython, "toboolean", "", rsHelper, "", CODE(R"~(
def toboolean(v):
  return v.strip().lower() == "true" if isinstance(v, str) else bool(v))~")},
    {tvPython, "tochar", "", rsHelper, "tostring", CODE(R"~(
def tochar(v):
  return tostring(v)[:1])~")},
};

#undef CODE

bool IsNameChar(char c)
{
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

std::string Lower(std::string_view text)
{
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// Calls fn with each space-separated word of the list.
template <typename F>
void ForEachWord(std::string_view list, F fn)
{
  std::size_t start = 0;
  while (start < list.size()) {
    std::size_t end = list.find(' ', start);
    if (end == std::string_view::npos) end = list.size();
    if (end > start) fn(list.substr(start, end - start));
    start = end + 1;
  }
}

// Looked up by string_view: a program's text has hundreds of thousands of names to try.
struct TWordHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view word) const noexcept { return std::hash<std::string_view>{}(word); }
};

// Name or trigger (FreePascal: in lower case) to the index of its piece, per language; and the
// lengths the words have, so that most of a program's names (x, i, total) need no lookup.
struct TTriggerMap {
  std::unordered_map<std::string, std::size_t, TWordHash, std::equal_to<>> Words;
  std::uint64_t Lengths = 0;  // bit n: a word of n characters (63: longer)

  static int LengthBit(std::size_t length) { return static_cast<int>(std::min<std::size_t>(length, 63)); }
  bool MayHold(std::size_t length) const { return (Lengths >> LengthBit(length) & 1u) != 0; }
  auto find(std::string_view word) const { return Words.find(word); }
  auto end() const { return Words.end(); }
};

const TTriggerMap& Triggers(TTVCBProgrammingLanguage language)
{
  static const std::array<TTriggerMap, ProgrammingLanguageCount> maps = [] {
    std::array<TTriggerMap, ProgrammingLanguageCount> m;
    for (std::size_t i = 0; i < std::size(Pieces); ++i) {
      const TRuntimePiece& piece = Pieces[i];
      const auto add = [&](std::string_view word) {
        TTriggerMap& map = m[piece.Language];
        map.Words.emplace(piece.Language == tvFreePascal ? Lower(word) : std::string(word), i);
        map.Lengths |= std::uint64_t{1} << TTriggerMap::LengthBit(word.size());
      };
      add(piece.Name);
      ForEachWord(piece.Triggers, add);
    }
    return m;
  }();
  return maps[language];
}

// The position after the quoted text starting at `start`, or after its quote alone when the line
// has no closing one.
std::size_t SkipQuoted(std::string_view code, std::size_t start, bool escapes)
{
  const char quote = code[start];
  for (std::size_t i = start + 1; i < code.size(); ++i) {
    const char c = code[i];
    if (c == '\n' || c == '\r') break;
    if (escapes && c == '\\') {
      ++i;
      continue;
    }
    if (c == quote) return i + 1;
  }
  return start + 1;
}

void Need(std::size_t index, std::vector<bool>& needed)
{
  if (needed[index]) return;
  needed[index] = true;
  const TRuntimePiece& piece = Pieces[index];
  ForEachWord(piece.Needs, [&](std::string_view name) {
    for (std::size_t i = 0; i < std::size(Pieces); ++i)
      if (Pieces[i].Language == piece.Language && Pieces[i].Name == name) Need(i, needed);
  });
}

std::string JoinTexts(const std::vector<const TRuntimePiece*>& pieces, TRuntimeSection section, const char* between)
{
  std::string text;
  for (const TRuntimePiece* piece : pieces) {
    if (piece->Section != section) continue;
    if (!text.empty()) text += between;
    text += RuntimePieceText(*piece);
  }
  return text;
}

}  // namespace

std::span<const TRuntimePiece> RuntimePieces() { return Pieces; }

const TRuntimePiece* FindRuntimePiece(TTVCBProgrammingLanguage language, std::string_view name)
{
  for (const TRuntimePiece& piece : Pieces)
    if (piece.Language == language && piece.Name == name) return &piece;
  return nullptr;
}

std::vector<const TRuntimePiece*> NeededRuntimePieces(std::initializer_list<std::string_view> texts,
                                                      TTVCBProgrammingLanguage language)
{
  const TTriggerMap& triggers = Triggers(language);
  std::vector<bool> needed(std::size(Pieces), false);
  std::string word;
  for (const std::string_view code : texts) {
    // Every dotted name ("math.sqrt", "NodrelRuntime.readText") and each of its leading parts.
    std::size_t i = 0;
    while (i < code.size()) {
      const char c = code[i];
      if (c == '"' || c == '\'') {
        // A quoted text names nothing: skipped to its closing quote on the same line (an
        // apostrophe in a comment has none and is passed over).
        i = SkipQuoted(code, i, language != tvFreePascal);
        continue;
      }
      if (!IsNameChar(c)) {
        // An operator may need a piece too: FreePascal's "**" is declared in its Math unit.
        if (c == '*' && i + 1 < code.size() && code[i + 1] == '*') {
          const auto found = triggers.find("**");
          if (found != triggers.end()) Need(found->second, needed);
          ++i;
        }
        ++i;
        continue;
      }
      const bool number = std::isdigit(static_cast<unsigned char>(c)) != 0;
      // A member or a name qualified by its namespace is not one of the program's own calls.
      const bool afterDot = i > 0 && (code[i - 1] == '.' || code[i - 1] == ':');
      std::size_t end = i;
      word.clear();
      while (end < code.size()) {
        while (end < code.size() && IsNameChar(code[end])) ++end;
        if (!number && !afterDot && triggers.MayHold(end - i)) {
          std::string_view candidate = code.substr(i, end - i);
          if (language == tvFreePascal) {
            word = Lower(candidate);
            candidate = word;
          }
          const auto found = triggers.find(candidate);
          if (found != triggers.end()) Need(found->second, needed);
        }
        if (end + 1 < code.size() && code[end] == '.' && IsNameChar(code[end + 1]))
          ++end;
        else
          break;
      }
      i = end;
    }
  }
  std::vector<const TRuntimePiece*> pieces;
  for (std::size_t k = 0; k < std::size(Pieces); ++k)
    if (needed[k]) pieces.push_back(&Pieces[k]);
  return pieces;
}

std::string RuntimePieceText(const TRuntimePiece& piece)
{
  const std::string& step = GetLangDefinition("@indent", piece.Language);
  std::string text;
  bool lineStart = true;
  for (std::size_t i = 0; i < piece.Code.size(); ++i) {
    const char c = piece.Code[i];
    if (c == '\n') {
      text += LineBreak;
      lineStart = true;
      continue;
    }
    if (lineStart && c == ' ' && i + 1 < piece.Code.size() && piece.Code[i + 1] == ' ') {
      text += step;
      ++i;
      continue;
    }
    lineStart = false;
    text += c;
  }
  return text;
}

std::string RuntimeModules(std::initializer_list<std::string_view> texts, TTVCBProgrammingLanguage language)
{
  const std::vector<const TRuntimePiece*> pieces = NeededRuntimePieces(texts, language);
  std::string text = GetLangDefinition("@modules", language);
  const std::string lines = std::string(LineBreak);
  const std::string blank = lines + LineBreak;

  // FreePascal has one uses clause: the units go into the one of "@modules".
  const std::string units = JoinTexts(pieces, rsUnit, ", ");
  if (!units.empty()) {
    const std::size_t end = text.find(';');
    text.insert(end == std::string::npos ? text.size() : end, ", " + units);
  }

  std::string imports = JoinTexts(pieces, rsImport, lines.c_str());
  const std::string members = JoinTexts(pieces, rsMember, lines.c_str());
  if (!members.empty() && language == tvCSharp) imports += (imports.empty() ? "" : lines) + "using static NodrelRuntime;";
  if (!imports.empty()) text += (text.empty() ? "" : lines) + imports;

  std::string helpers = JoinTexts(pieces, rsHelper, blank.c_str());
  if (!members.empty()) {
    if (!helpers.empty()) helpers += blank;
    helpers += std::string(language == tvCSharp ? "static class" : "final class") + " NodrelRuntime" + lines + "{" +
               lines + members + lines + "}";
  }
  if (!helpers.empty()) text += (text.empty() ? "" : blank) + helpers;
  return text;
}
