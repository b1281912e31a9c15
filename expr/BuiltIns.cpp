/*
 * Implements the language's built-in functions as plain functions over a span of argument values.
 * It lists them with their arities in a name-sorted array and installs that array and four
 * constants into an expression object. Each function checks its own argument count and types and
 * returns a neutral empty or zero value when they do not match. Input of the right type that
 * cannot be read throws instead, and the evaluator turns the exception into a reported error. The
 * function table is built once and shared by every expression, and one process-wide generator
 * feeds random().
 */
#include "expr/BuiltIns.h"

#include <chrono>
#include <cmath>
#include <filesystem>
#include <limits>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>

#include "expr/Expression.h"
#include "expr/FloatFormat.h"
#include "expr/TextFile.h"
#include "expr/TextHelpers.h"
#include "expr/WrappingArithmetic.h"

namespace {

using TArgs = std::span<const TVariant>;

// Neutral results of a built-in whose arguments do not match.
TVariant NeutralText() { return TVariant(std::string()); }
TVariant NeutralInt() { return TVariant::Int8(0); }
TVariant NeutralReal() { return TVariant::Double(0.0); }
TVariant NeutralBool() { return TVariant(false); }

// Constructed on first use with a fixed seed, so until SeedAlgRandom is called every run yields
// the same sequence; all callers share this one generator.
std::mt19937& Generator()
{
  static std::mt19937 gen(0x9E3779B9u);
  return gen;
}


// A real as Int64 where an integer is required; NaN, infinities and values beyond Int64 are an
// invalid value, never a garbage number.
std::int64_t RealToInt64(double r)
{
  // Checked before the cast, since converting an out-of-range double to an Int64 is undefined in
  // C++; Evaluate reports the thrown vekRange as ekInvalidValue at the call's position.
  if (!std::isfinite(r) || r >= TwoPow63 || r < -TwoPow63)
    throw EVariantError(TVariantErrorKind::vekRange,
                        "Invalid floating point value " + FloatToText(r) + " for an integer");
  return static_cast<std::int64_t>(r);
}

// ---- conversions ------------------------------------------------------------------------------

TVariant ToInteger(TArgs a) { return a.size() == 1 ? TVariant::Int64(a[0].ToInt64()) : NeutralText(); }
// Like the integer conversion above, each of these three leaves the conversion to TVariant and
// accepts any single argument; any other argument count yields the empty text.
TVariant ToDoubleFn(TArgs a) { return a.size() == 1 ? TVariant::Double(a[0].ToDouble()) : NeutralText(); }
TVariant ToBooleanFn(TArgs a) { return a.size() == 1 ? TVariant(a[0].ToBoolean()) : NeutralText(); }
TVariant ToStringFn(TArgs a) { return a.size() == 1 ? TVariant(a[0].ToText()) : NeutralText(); }

TVariant ToChar(TArgs a)
{
  if (a.size() != 1) return NeutralText();
  // Takes the first byte of the value's text form, not a character code; aschar is the function
  // that turns a code into a byte.
  const std::string t = a[0].ToText();
  return TVariant(t.substr(0, 1));  // empty text gives the empty text
}

TVariant AsChar(TArgs a)
{
  if (a.size() != 1 || !a[0].IsIntegral()) return NeutralText();
  // Keeps only the low 8 bits, so 321 gives the byte 65 and -1 gives the byte 255.
  const auto low = static_cast<std::uint8_t>(static_cast<std::uint32_t>(a[0].AsInt64()) & 0xFFu);
  return TVariant(std::string(1, static_cast<char>(low)));
}

TVariant AsCharCode(TArgs a)
{
  // Only a text of exactly one byte has a code; the byte is read unsigned, so bytes above 127 give
  // 128..255, never negative values.
  if (a.size() != 1 || !a[0].IsString() || a[0].AsString().size() != 1) return NeutralInt();
  return TVariant::UInt8(static_cast<std::uint8_t>(a[0].AsString()[0]));
}

TVariant AsInteger(TArgs a)
{
  if (a.size() != 1 || !a[0].IsString()) return NeutralInt();
  std::int64_t v = 0;
  // Unreadable text throws instead of giving a neutral value; Evaluate catches std::exception and
  // reports its text as an ekCustom error at the call's position.
  if (!TryTextToInt(a[0].AsString(), v)) throw std::runtime_error("\"" + a[0].AsString() + "\" is an invalid integer");
  return TVariant::Int64(v);
}

TVariant AsDouble(TArgs a)
{
  if (a.size() != 1 || !a[0].IsString()) return NeutralReal();
  double d = 0;
  if (!TextToFloat(a[0].AsString(), d)) throw std::runtime_error("\"" + a[0].AsString() + "\" is an invalid float");
  return TVariant::Double(d);
}

TVariant AsString(TArgs a)
{
  if (a.size() != 1 || !a[0].IsNumeric()) return NeutralText();
  // Integers are formatted through their double value as well.
  return TVariant(FloatToText(a[0].AsDouble()));
}

// ---- texts and arrays ---------------------------------------------------------------------------

TVariant SLength(TArgs a)
{
  if (a.size() != 1 || !a[0].IsString()) return NeutralInt();
  // Counts bytes, not characters.
  return TVariant::Int64(static_cast<std::int64_t>(a[0].AsString().size()));
}

TVariant ALength(TArgs a)
{
  if (a.size() != 1 || a[0].DimCount() < 1) return NeutralInt();
  // Only the element count of the first dimension, whatever the array's other dimensions are.
  return TVariant::Int64(a[0].Bounds(0).Count());
}

TVariant CharAt(TArgs a)
{
  if (a.size() != 2 || !a[0].IsString() || !a[1].IsIntegral()) return NeutralText();
  const std::string& s = a[0].AsString();
  const std::int64_t y = a[1].AsInt64();
  // Positions are 1-based: charat("abc", 1) is "a", and 0 or 4 give the empty text.
  if (y < 1 || y > static_cast<std::int64_t>(s.size())) return NeutralText();
  return TVariant(std::string(1, s[static_cast<std::size_t>(y - 1)]));
}

// ---- numbers ---------------------------------------------------------------------------------

TVariant Abs(TArgs a)
{
  if (a.size() != 1 || !a[0].IsNumeric()) return NeutralInt();
  if (a[0].IsFloating()) return TVariant::Double(std::fabs(a[0].AsDouble()));
  const std::int64_t v = a[0].AsInt64();
  // The absolute value of the smallest Int64 wraps to itself, as 64-bit negation does.
  return TVariant::Int64(v < 0 ? static_cast<std::int64_t>(0 - static_cast<std::uint64_t>(v)) : v);
}

TVariant Power(TArgs a)
{
  if (a.size() != 2 || !a[0].IsNumeric() || !a[1].IsNumeric()) return NeutralInt();
  const double x = a[0].AsDouble(), y = a[1].AsDouble();
  // Any base to the power 0 gives 1, even NaN, and 0 to a positive power gives 0; both cases are
  // decided here before std::pow is called.
  if (y == 0) return TVariant::Double(1.0);
  if (x == 0 && y > 0) return TVariant::Double(0.0);
  return TVariant::Double(std::pow(x, y));
}

// Wraps a one-argument double function: integer arguments are widened to double and the result is
// always a Double.
template <double (*F)(double)>
TVariant RealFn(TArgs a)
{
  if (a.size() != 1 || !a[0].IsNumeric()) return NeutralInt();
  return TVariant::Double(F(a[0].AsDouble()));
}

double Sin(double x) { return std::sin(x); }
double Cos(double x) { return std::cos(x); }
double Tan(double x) { return std::tan(x); }
// tan(0) is 0, so cot(0) divides by zero and gives an infinity, not an error.
double Cot(double x) { return 1.0 / std::tan(x); }
double ArcSin(double x) { return std::asin(x); }
double ArcCos(double x) { return std::acos(x); }
double ArcTan(double x) { return std::atan(x); }
double Sinh(double x) { return std::sinh(x); }
double Cosh(double x) { return std::cosh(x); }
double Tanh(double x) { return std::tanh(x); }
// Multiplies by pi/180; the next line multiplies by 180/pi.
double DegToRad(double x) { return x * 0.017453292519943295; }
double RadToDeg(double x) { return x * 57.29577951308232; }
double Sqrt(double x) { return std::sqrt(x); }
double Log10(double x) { return std::log10(x); }
double Log2(double x) { return std::log2(x); }
double Ln(double x) { return std::log(x); }
double Exp(double x) { return std::exp(x); }

TVariant Sqr(TArgs a)
{
  if (a.size() != 1 || !a[0].IsNumeric()) return NeutralInt();
  if (a[0].IsFloating()) {
    const double x = a[0].AsDouble();
    return TVariant::Double(x * x);
  }
  // Integer squares wrap like 64-bit multiplication, so sqr(2^32) gives 0.
  const std::int64_t v = a[0].AsInt64();
  return TVariant::Int64(WrapMul(v, v));
}

TVariant LogN(TArgs a)
{
  if (a.size() != 2 || !a[0].IsNumeric() || !a[1].IsNumeric()) return NeutralInt();
  // The base comes first and the value second: logn(2, 8) is ln 8 / ln 2 = 3.
  return TVariant::Double(std::log(a[1].AsDouble()) / std::log(a[0].AsDouble()));
}

TVariant Min(TArgs a)
{
  if (a.size() != 2 || !a[0].IsNumeric() || !a[1].IsNumeric()) return NeutralInt();
  // Two integers stay Int64; a single real operand makes the result a Double.
  if (a[0].IsFloating() || a[1].IsFloating()) {
    const double x = a[0].AsDouble(), y = a[1].AsDouble();
    // When either value is NaN the second one is returned, so min(NaN, 1) is 1 and min(1, NaN) is
    // NaN.
    return TVariant::Double(y <= x || std::isnan(x) || std::isnan(y) ? y : x);
  }
  const std::int64_t x = a[0].AsInt64(), y = a[1].AsInt64();
  return TVariant::Int64(y < x ? y : x);
}

TVariant Max(TArgs a)
{
  if (a.size() != 2 || !a[0].IsNumeric() || !a[1].IsNumeric()) return NeutralInt();
  if (a[0].IsFloating() || a[1].IsFloating()) {
    const double x = a[0].AsDouble(), y = a[1].AsDouble();
    // A comparison with NaN is false, so here too the second value wins when either value is NaN.
    return TVariant::Double(y < x ? x : y);
  }
  const std::int64_t x = a[0].AsInt64(), y = a[1].AsInt64();
  return TVariant::Int64(y > x ? y : x);
}

TVariant IsNan(TArgs a)
{
  if (a.size() != 1 || !a[0].IsNumeric()) return NeutralBool();
  // An integral argument is never NaN or infinite, so it gives false.
  return TVariant(a[0].IsFloating() && std::isnan(a[0].AsDouble()));
}

TVariant IsInfinite(TArgs a)
{
  if (a.size() != 1 || !a[0].IsNumeric()) return NeutralBool();
  return TVariant(a[0].IsFloating() && std::isinf(a[0].AsDouble()));
}

// round, ceil, floor, trunc: integers pass unchanged (no trip through a double).
template <double (*F)(double)>
TVariant ToWhole(TArgs a)
{
  if (a.size() != 1 || !a[0].IsNumeric()) return NeutralInt();
  if (!a[0].IsFloating()) return TVariant::Int64(a[0].AsInt64());
  // round goes through nearbyint, so round(2.5) is 2 and round(3.5) is 4; a result outside Int64
  // throws through RealToInt64.
  return TVariant::Int64(RealToInt64(F(a[0].AsDouble())));
}

double RoundHalfEven(double x) { return std::nearbyint(x); }  // default mode: ties to even
double Ceil(double x) { return std::ceil(x); }
double Floor(double x) { return std::floor(x); }
double Trunc(double x) { return std::trunc(x); }

TVariant Random(TArgs a)
{
  if (!a.empty()) return NeutralReal();
  // Scales the 32-bit draw by 2^-32, so the result lies in [0, 1): the largest draw gives (2^32 -
  // 1) / 2^32.
  return TVariant::Double(static_cast<double>(AlgRandom32()) * (1.0 / 4294967296.0));
}

TVariant Sign(TArgs a)
{
  if (a.size() != 1 || !a[0].IsNumeric()) return NeutralInt();
  if (a[0].IsFloating()) {
    const double x = a[0].AsDouble();
    // Results are the Int8 values -1, 0 or 1; NaN is neither above nor below 0, so its sign is 0.
    return TVariant::Int8(static_cast<std::int8_t>(x > 0 ? 1 : x < 0 ? -1 : 0));
  }
  const std::int64_t v = a[0].AsInt64();
  return TVariant::Int8(static_cast<std::int8_t>(v > 0 ? 1 : v < 0 ? -1 : 0));
}

// ---- files -----------------------------------------------------------------------------------

bool IsExistingFile(const std::string& path)
{
  // The error-code overload makes a missing path or a permission failure give false instead of
  // throwing.
  std::error_code ec;
  const auto st = std::filesystem::status(path, ec);  // follows links
  return !ec && std::filesystem::exists(st) && !std::filesystem::is_directory(st);
}

TVariant FileExists(TArgs a)
{
  if (a.size() != 1 || !a[0].IsString()) return NeutralBool();
  return TVariant(IsExistingFile(a[0].AsString()));
}

TVariant LoadText(TArgs a)
{
  if (a.size() != 1 || !a[0].IsString()) return NeutralText();
  const std::string& path = a[0].AsString();
  if (!IsExistingFile(path)) return NeutralText();
  // A device, a pipe or a huge file exists but is no text to read: the evaluation fails with
  // the reason, as for a file that cannot be read, instead of hanging or filling the memory.
  const std::string raw = ReadRegularFile(path);
  // Every line, whatever its break (CR LF, LF, CR), comes back followed by CR LF.
  std::string out;
  // Reserves room for the added CR bytes and the final break on the guess of about one break per
  // 16 bytes; the string still grows past that if needed.
  out.reserve(raw.size() + raw.size() / 16 + 2);
  std::size_t i = 0;
  // pending is true while the current line has text that is not yet followed by a break.
  bool pending = false;
  while (i < raw.size()) {
    const char c = raw[i];
    if (c == '\r' || c == '\n') {
      out += "\r\n";
      // A CR directly followed by LF counts as one break: "a\r\n\nb" gives "a", CR LF, an empty
      // line, then "b" with a CR LF added at the end.
      if (c == '\r' && i + 1 < raw.size() && raw[i + 1] == '\n') ++i;
      pending = false;
    } else {
      out += c;
      pending = true;
    }
    ++i;
  }
  // A last line without a break gets one; an empty file stays empty.
  if (pending) out += "\r\n";
  return TVariant(std::move(out));
}

// Sorted by name: the shared function table is built from this array in order.
constexpr TTVCBAlgBuiltInInfo kFunctions[] = {
    {"abs", 1, Abs},
    {"alength", 1, ALength},
    {"arccos", 1, RealFn<ArcCos>},
    {"arcsin", 1, RealFn<ArcSin>},
    {"arctan", 1, RealFn<ArcTan>},
    {"aschar", 1, AsChar},
    {"ascharcode", 1, AsCharCode},
    {"asdouble", 1, AsDouble},
    {"asinteger", 1, AsInteger},
    {"asstring", 1, AsString},
    {"ceil", 1, ToWhole<Ceil>},
    {"charat", 2, CharAt},
    {"cos", 1, RealFn<Cos>},
    {"cosh", 1, RealFn<Cosh>},
    {"cot", 1, RealFn<Cot>},
    {"degtorad", 1, RealFn<DegToRad>},
    {"exp", 1, RealFn<Exp>},
    {"fileexists", 1, FileExists},
    {"floor", 1, ToWhole<Floor>},
    {"isinfinite", 1, IsInfinite},
    {"isnan", 1, IsNan},
    {"ln", 1, RealFn<Ln>},
    {"loadtext", 1, LoadText},
    {"log10", 1, RealFn<Log10>},
    {"log2", 1, RealFn<Log2>},
    {"logn", 2, LogN},
    {"max", 2, Max},
    {"min", 2, Min},
    {"power", 2, Power},
    {"radtodeg", 1, RealFn<RadToDeg>},
    {"random", 0, Random},
    {"round", 1, ToWhole<RoundHalfEven>},
    {"sign", 1, Sign},
    {"sin", 1, RealFn<Sin>},
    {"sinh", 1, RealFn<Sinh>},
    {"slength", 1, SLength},
    {"sqr", 1, Sqr},
    {"sqrt", 1, RealFn<Sqrt>},
    {"tan", 1, RealFn<Tan>},
    {"tanh", 1, RealFn<Tanh>},
    {"toboolean", 1, ToBooleanFn},
    {"tochar", 1, ToChar},
    {"todouble", 1, ToDoubleFn},
    {"tointeger", 1, ToInteger},
    {"tostring", 1, ToStringFn},
    {"trunc", 1, ToWhole<Trunc>},
};
// Ties the array to the count of 46 that the header states and that the completion documentation
// also lists.
static_assert(std::size(kFunctions) == 46);

// Read both by Register and by the completion list, which shows these values in its hints.
const TTVCBAlgBuiltInConstant kConstants[] = {
    {"pi", 3.141592653589793},
    // Stored as single-precision values in the original tables; as doubles they are the same.
    {"nan", static_cast<double>(std::numeric_limits<float>::quiet_NaN())},
    {"infinity", static_cast<double>(std::numeric_limits<float>::infinity())},
    {"neginfinity", static_cast<double>(-std::numeric_limits<float>::infinity())},
};

const std::shared_ptr<const TTVCBAlgFunctionMap::TTable>& SharedFunctionTable()
{
  // Built once, on the first call, as a table of name, callable and arity in kFunctions order; C++
  // runs this static initialisation only once, even when threads race.
  static const std::shared_ptr<const TTVCBAlgFunctionMap::TTable> table = [] {
    auto t = std::make_shared<TTVCBAlgFunctionMap::TTable>();
    t->reserve(std::size(kFunctions));
    for (const TTVCBAlgBuiltInInfo& f : kFunctions)
      t->emplace_back(f.Name, TTVCBAlgFunctionEntry{TTVCBAlgFunction(f.Function), f.Arity});
    // Converted to a pointer to const, so expressions that adopt it share it but cannot change it.
    return std::shared_ptr<const TTVCBAlgFunctionMap::TTable>(std::move(t));
  }();
  return table;
}

}  // namespace

// Both spans view static arrays, so they stay valid for the whole program.
std::span<const TTVCBAlgBuiltInInfo> AlgBuiltInFunctions() { return kFunctions; }
std::span<const TTVCBAlgBuiltInConstant> AlgBuiltInConstants() { return kConstants; }

void TTVCBAlgExpressionBuiltIns::Register(TTVCBAlgExpression& expression)
{
  // An object without constants of its own shares one prepared table (no allocation).
  static const TTVCBAlgVariableMap shared = [] {
    // The prepared map is built once and holds the four constants as Doubles.
    TTVCBAlgVariableMap m;
    for (const TTVCBAlgBuiltInConstant& c : kConstants)
      m.Set(c.Name, TVariant::Double(c.Value));
    return m;
  }();
  // An expression that already holds constants keeps them and gets each built-in constant set by
  // name; an empty one is assigned the prepared map.
  if (expression.Constants.IsEmpty())
    expression.Constants = shared;
  else
    for (const TTVCBAlgBuiltInConstant& c : kConstants)
      expression.SetConstant(c.Name, TVariant::Double(c.Value));
  // Functions adopts the one table built by SharedFunctionTable instead of receiving entries of
  // its own.
  expression.Functions.Adopt(SharedFunctionTable());
}

void SeedAlgRandom()
{
  // Folds the upper 32 bits of the clock count into the lower ones, so both the fast-changing and
  // the slow-changing parts of the time affect the seed.
  const auto now = std::chrono::high_resolution_clock::now().time_since_epoch().count();
  Generator().seed(static_cast<std::uint32_t>(now ^ (now >> 32)));
}

// A fixed seed makes the following random() values repeat from run to run.
void SeedAlgRandom(std::uint32_t seed) { Generator().seed(seed); }

// mt19937 produces 32-bit values, so the cast loses nothing.
std::uint32_t AlgRandom32() { return static_cast<std::uint32_t>(Generator()()); }
