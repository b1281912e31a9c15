#include <gtest/gtest.h>

#include <clocale>
#include <memory>
#include <regex>

#include "flowchart/codegen/Translation.h"

namespace {

constexpr auto P = tvFreePascal;
constexpr auto CPP = tvCpp;
constexpr auto CS = tvCSharp;
constexpr auto JAVA = tvJava;
constexpr auto JS = tvJavaScript;
constexpr auto PY = tvPython;

// An expression evaluated against a small set of declared names, as the code generator
// prepares it: integers a b x i j n z, reals r, Booleans c flag, texts s t ch, arrays arr grid
// flags, the constant max, and a user function f of two parameters when callbacks are wanted.
std::unique_ptr<TTVCBAlgExpression> Evaluated(const std::string& text, bool withCallbacks = false,
                                              bool mustSucceed = true)
{
  auto e =
      withCallbacks ? std::make_unique<TTVCBAlgExpression>(
          [](TVariant& result, const std::string&, std::span<const TVariant>) { result = TVariant(std::int64_t{1}); },
          [](const std::string& name) {
            if (name != "f") throw ETVCBAlgException("Invalid call.");  // no such function
            return 2;
          })
                    : std::make_unique<TTVCBAlgExpression>();
  const std::pair<const char*, std::int64_t> integers[] = {{"a", 6}, {"b", 3}, {"x", 1}, {"i", 1},
                                                           {"j", 0}, {"n", 3}, {"z", 0}};
  for (const auto& [name, value] : integers)
    e->SetVariable(name, TVariant(value));
  e->SetVariable("r", TVariant(1.5));
  e->SetVariable("c", TVariant(true));
  e->SetVariable("flag", TVariant(false));
  e->SetVariable("s", TVariant("abc"));
  e->SetVariable("t", TVariant("12"));
  e->SetVariable("ch", TVariant("z"));
  e->SetVariable("arr", TVariant::NewArray(1, 3, TVariant(std::int64_t{2})));
  e->SetVariable("grid", TVariant::NewArray(2, 2, TVariant(std::int64_t{2})));
  e->SetVariable("flags", TVariant::NewArray(1, 3, TVariant(true)));
  e->SetConstant("max", TVariant(std::int64_t{10}));
  e->SetExpression(text);
  e->Evaluate();
  if (mustSucceed) {
    EXPECT_FALSE(e->HasError()) << text << ": " << e->GetErrorMessage();
  }
  return e;
}

struct TTranslationCase {
  const char* Text;
  TTVCBProgrammingLanguage Language;
  const char* Expected;
};

void CheckAll(std::initializer_list<TTranslationCase> cases, bool withCallbacks = false)
{
  for (const auto& c : cases) {
    auto e = Evaluated(c.Text, withCallbacks);
    EXPECT_EQ(TranslateExpression(*e, c.Language), c.Expected) << c.Text << " in language " << c.Language;
    // All six at once give the same text as one language at a time.
    EXPECT_EQ(TranslateExpressionAllLanguages(*e).Texts[c.Language], c.Expected)
        << c.Text << " in language " << c.Language;
  }
}

TEST(Translation, ArithmeticAndAssignment)
{
  CheckAll({
      {"x := a + b * 2", CPP, "x = (a + (b * 2))"},
      {"x := a + b * 2", P, "x := (a + (b * 2))"},
      {"x := a + b * 2", PY, "x = (a + (b * 2))"},
      // "/" divides as reals; C++ and Java cast the right operand so integers are not cut (C#: see
      // CSharpConvertsWithoutACast).
      {"(a - b) / r", JAVA, "((a - b) / r)"},
      {"(a - b) / b", JAVA, "((a - b) / (double) b)"},
      {"7 / 2", CPP, "(7 / (double) 2)"},
      {"7 / 2", JS, "(7 / 2)"},
      {"7 div 2", CPP, "(7LL / 2)"},
      // div and mod truncate toward zero: JavaScript and Python through a template.
      {"7 div 2", PY, "int_div(7, 2)"},
      {"-7 mod 2", PY, "int_mod(-7, 2)"},
      {"7 div 2", JS, "Math.trunc(7 / 2)"},
      {"7 mod 2", JS, "(7 % 2)"},
      {"7 div 2", P, "(7 div 2)"},
      {"7 mod 2", CPP, "(7LL % 2)"},
      {"7 mod 2", P, "(7 mod 2)"},
      {"2 ** 10", CPP, "integer_power(2, 10)"},  // an integer power stays an exact integer
      {"2 ** -1", JS, "Math.trunc(Math.pow(2, -1))"},
      {"2 ** -1", PY, "int(2 ** -1)"},
      {"2 ** r", PY, "math.pow(2, r)"},
      {"r ** 2", CPP, "pow(r, 2)"},
      {"2 ** 10", CS, "IntegerPower(2, 10)"},
      {"2 ** 10", JAVA, "NodrelRuntime.integerPower(2, 10)"},
      {"2 ** 10", JS, "Math.pow(2, 10)"},
      {"2 ** 10", P, "IntegerPower(2, 10)"},
      {"r ** 2", P, "(r ** 2)"},
      {"2 ** 10", PY, "(2 ** 10)"},
      {"a shl 2", JAVA, "(a << 2)"},
      {"a >> 1", P, "ShiftRight(a, 1)"},
      {"-x", CPP, "-x"},
      {"+x", CPP, "+x"},
      {"x - -1", CPP, "(x - -1)"},
      {"-(-x)", CPP, "-(-x)"},  // never "--x", a decrement in the C family
      {"-(+x)", JAVA, "-(+x)"},
      {"-$FFFFFFFF", CS, "-(-1)"},  // the literal is the 32-bit -1
      {"-2 ** 2", PY, "-(2 ** 2)"},
      {"(-2) ** 2", PY, "((-2) ** 2)"},  // not -2 ** 2, which Python reads as -(2 ** 2)
      {"(-2) ** 2", P, "IntegerPower(-2, 2)"},
      {"(-2) ** 2", CPP, "integer_power(-2, 2)"},
  });
}

// C# and Java type a literal, a length, abs of a literal and C#'s Math.Sign as a 32-bit int: such
// an operand is widened where a shift or a product would cut it to 32 bits, and C++'s std::min
// takes no int beside a long long.
TEST(Translation, ThirtyTwoBitOperandsAreWidened)
{
  CheckAll({
      {"abs(5) shl 34", CS, "(Convert.ToInt64(Math.Abs(5)) << 34)"},
      {"abs(5) shl 34", JAVA, "((long)Math.abs(5) << 34)"},
      {"abs(not 13) shl 45", CS, "(Math.Abs(~ 13L) << 45)"},
      {"sign(r) shl 40", CS, "(Convert.ToInt64(Math.Sign(r)) << 40)"},
      {"sign(r) shl 40", JAVA, "((long)Math.signum(r) << 40)"},
      {"slength(s) shl 33", JAVA, "((long)s.length() << 33)"},
      {"alength(arr) * 2000000000", CS, "(Convert.ToInt64(arr.GetLength(0)) * 2000000000)"},
      {"tointeger(c) * 2000000000", CS, "(Convert.ToInt64(c ? -1 : 0) * 2000000000)"},
      {"min(abs(2), -(-3)) shl 40", JAVA, "((long)Math.min(Math.abs(2), -(-3)) << 40)"},
      {"min(a, not (-83))", CPP, "min(a, ~ -83LL)"},
      {"min(a, -(-83))", CPP, "min(a, (long long)-(-83))"},
      {"abs(a) shl 34", CS, "(Math.Abs(a) << 34)"},
  });
}

// FreePascal types a character's code as a byte, which not complements in 8 bits and which it
// adds, multiplies and combines with another unsigned operand as unsigned; beside a 64-bit
// operand it needs nothing.
// mcs takes a cast in any argument but the last of a call that follows "<" and "(" for part of a
// type argument list, so C# writes each conversion as a call that gives the cast's value (a real
// cut by the runtime's ToLong, a count masked as the cast would cut it, a character's code masked
// to its low byte), and the divisor of a real division as a double: no C# expression holds a cast.
// Nor does "(" follow "<": a unary plus comes between.
TEST(Translation, CSharpConvertsWithoutACast)
{
  const TTranslationCase cases[] = {
      {"a / 2", CS, "(a / 2.0)"},
      {"a / b", CS, "(a / Convert.ToDouble(b))"},
      {"a / (b + 1)", CS, "(a / Convert.ToDouble(b + 1))"},
      {"a / 12345678901234567", CS, "(a / Convert.ToDouble(12345678901234567L))"},  // past 15 digits
      {"r < max(a / 2, 1) + 1", CS, "(r < +(Math.Max((a / 2.0), 1) + 1))"},
      {"todouble(a)", CS, "Convert.ToDouble(a)"},
      {"ceil(r)", CS, "ToLong(Math.Ceiling(r))"},
      {"floor(r)", CS, "ToLong(Math.Floor(r))"},
      {"trunc(r)", CS, "ToLong(Math.Truncate(r))"},
      {"round(r)", CS, "ToLong(Math.Round(r, MidpointRounding.ToEven))"},
      {"tointeger(r)", CS, "ToLong(Math.Round(r, MidpointRounding.ToEven))"},
      {"ascharcode(s)", CS, "CharCode(s)"},
      {"slength(s) * slength(t)", CS, "(Convert.ToInt64(s.Length) * t.Length)"},
      {"a shl b", CS, "(a << Convert.ToInt32(b & 63))"},
      {"a shl (b + 1)", CS, "(a << Convert.ToInt32((b + 1) & 63))"},
      {"aschar(a)", CS, "Convert.ToChar(a & 255)"},
      {"aschar(65)", CS, "Convert.ToChar(65)"},
      {"aschar(65601)", CS, "Convert.ToChar(65601 & 255)"},
      {"aschar(r)", CS, "\"\""},
  };
  for (const TTranslationCase& c : cases)
    EXPECT_EQ(TranslateExpression(*Evaluated(c.Text), c.Language), c.Expected) << c.Text;

  const char* const more[] = {"n < max(ascharcode(ch), 2) + 1",
                              "r < power(a / b, 2) - 1",
                              "a < min(sign(r), 2)",
                              "tointeger(c) * 2000000000",
                              "abs(5) shl 34",
                              "alength(arr) * 3",
                              "x := r",
                              "r := a div b / 2",
                              "s := aschar(a + 1)"};
  const std::regex cast(R"(\((System\.)?(long|int|double|char|short|byte|float|Int64|Int32|Double|Char)\))");
  for (const TTranslationCase& c : cases)
    EXPECT_FALSE(std::regex_search(c.Expected, cast)) << c.Expected;
  for (const char* text : more) {
    const std::string code = TranslateExpression(*Evaluated(text), CS);
    EXPECT_FALSE(std::regex_search(code, cast)) << text << ": " << code;
  }
}

TEST(Translation, PascalCharacterCodesAreWidenedWhereAByteWouldDiffer)
{
  CheckAll({
      {"not ascharcode(ch)", P, "not Int64(ord(ch))"},
      {"not ascharcode(s)", P, "not CharCode(s)"},
      {"ascharcode(ch) * ascharcode(ch)", P, "(Int64(ord(ch)) * ord(ch))"},
      {"200 + ascharcode(ch)", P, "(200 + Int64(ord(ch)))"},
      {"ascharcode(ch) xor 200", P, "(Int64(ord(ch)) xor 200)"},
      {"ascharcode(ch) * a", P, "(ord(ch) * a)"},
      {"-ascharcode(ch) * 200", P, "(-ord(ch) * 200)"},
      {"ascharcode(ch) shl 40", P, "ShiftLeft(ord(ch), 40)"},
      {"not ascharcode(ch)", CPP, "~ (long long)(unsigned char)ch"},
  });
}

// FreePascal computes its real built-ins, "**" and pi in 80-bit Extended: each is made a double
// where another operation or a conversion takes it, and left as it is where a real stores it.
TEST(Translation, PascalRealBuiltInsAreDoublesWhereTheyAreOperands)
{
  CheckAll({
      {"r ** 2 - r * r", P, "(Double(r ** 2) - (r * r))"},
      {"trunc(power(r, 2) * 100)", P, "trunc((Double(power(r, 2)) * 100))"},
      {"power(cosh(sin(r)), 2) > r", P, "(Double(power(Double(cosh(Double(sin(r)))), 2)) > r)"},
      {"pi * r", P, "(Double(pi) * r)"},
      {"asdouble(t) - r", P, "(Double(StrToFloat(t)) - r)"},
      {"r := sin(r)", P, "r := sin(r)"},
      {"sqrt(r) - abs(r)", P, "(sqrt(r) - abs(r))"},
      {"radtodeg(r) - degtorad(i)", P, "((r * Double(57.29577951308232)) - (i * Double(0.017453292519943295)))"},
      // cot is one over the double tan, and its argument a double too.
      {"cot(r) - r", P, "((1 / Double(tan(r))) - r)"},
      {"cot(sin(r))", P, "(1 / Double(tan(Double(sin(r)))))"},
      {"r ** 2 - r * r", CPP, "(pow(r, 2) - (r * r))"},
  });
}

TEST(Translation, ComparisonsInEveryLanguage)
{
  CheckAll({
      {"a = b", P, "(a = b)"},
      {"a = b", CPP, "(a == b)"},
      {"a = b", JS, "(a === b)"},
      {"a = b", PY, "(a == b)"},
      {"a <> b", P, "(a <> b)"},
      {"a <> b", CS, "(a != b)"},
      {"a <> b", JS, "(a !== b)"},
      {"a <= b", CPP, "(a <= b)"},
      {"(a < b) = c", JAVA, "((a < b) == c)"},
  });
}

TEST(Translation, LogicalAndBitwiseFormsFollowTheEvaluation)
{
  CheckAll({
      {"not (a > b) and c", CPP, "(! (a > b) && c)"},
      {"not (a > b) and c", P, "(not (a > b) and c)"},
      {"not (a > b) and c", PY, "(not (a > b) and c)"},
      {"not flag", P, "not flag"},
      {"not flag", PY, "not flag"},
      {"not flag", CPP, "! flag"},
      {"not flag", JS, "! flag"},
      {"flag or c", CPP, "(flag || c)"},
      {"flag or c", PY, "(flag or c)"},
      {"flag or c", P, "(flag or c)"},
      {"flag xor c", CPP, "(flag != c)"},  // logical xor: "^" would give a number
      {"flag xor c", JS, "(flag !== c)"},
      {"flag xor c", CS, "(flag ^ c)"},
      {"5 and 3", CPP, "(5LL & 3)"},
      {"5 and 3", PY, "(5 & 3)"},
      {"5 and 3", P, "(5 and 3)"},
      {"5 xor 3", CPP, "(5LL ^ 3)"},
      {"5 xor 3", P, "(5 xor 3)"},
      {"a or b", PY, "(a | b)"},
      {"a or b", JAVA, "(a | b)"},
      {"a or b", P, "(a or b)"},
      {"not a", PY, "~ a"},
      {"not a", CPP, "~ a"},
      {"not a", P, "not a"},
      {"flags[i] and c", CS, "(flags[i] && c)"},
      // Python's word not binds more loosely than comparisons and ^, but not than and/or
      {"not flag = c", PY, "((not flag) == c)"},
      {"not flag = c", CPP, "(! flag == c)"},
      {"not flag = c", P, "(not flag = c)"},
      {"not flag xor c", PY, "((not flag) ^ c)"},
      {"c or not flag", PY, "(c or not flag)"},
      {"not not flag", PY, "not not flag"},
      {"not a = b", PY, "(~ a == b)"},
      // the right side is not evaluated, but the left decides: still logical
      {"(i < n) and (arr[i] > 0)", CPP, "((i < n) && (arr[i] > 0))"},
  });
}

TEST(Translation, UnevaluatedOperatorsJudgeTheirOperands)
{
  struct TUnreached {
    const char* Text;
    const char* Expected;
  };
  const TUnreached cases[] = {
      {"(a div z > 0) and flag", "(((a / z) > 0) && flag)"},
      {"not (a div z > 0)", "! ((a / z) > 0)"},
      {"(a div z) or b", "((a / z) | b)"},
      {"(a div z) and isnan(r)", "((a / z) & (isnan(r) ? -1LL : 0LL))"},  // a Boolean among integers is -1 or 0
  };
  for (const auto& c : cases) {
    auto e = Evaluated(c.Text, false, false);
    ASSERT_EQ(e->ErrorReporter.Kind, ekIntegerDivisionByZero) << c.Text;
    EXPECT_EQ(TranslateExpression(*e, CPP), c.Expected) << c.Text;
  }
}

TEST(Translation, Literals)
{
  // Reals are written with "." whatever the user's locale.
  const char* previous = std::setlocale(LC_NUMERIC, nullptr);
  const std::string saved = previous ? previous : "C";
  std::setlocale(LC_NUMERIC, "pl_PL.UTF-8") || std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
  for (auto lang : AllProgrammingLanguages) {
    auto e = Evaluated("0.1");
    // Free Pascal would read 0.1 as an Extended, no double.
    EXPECT_EQ(TranslateExpression(*e, lang), lang == P ? "Double(0.1)" : "0.1") << lang;
  }
  std::setlocale(LC_NUMERIC, saved.c_str());

  for (auto lang : AllProgrammingLanguages) {
    auto one = Evaluated("'a'");
    EXPECT_EQ(TranslateExpression(*one, lang), "'a'") << lang;
    auto longer = Evaluated("'abc'");
    EXPECT_EQ(TranslateExpression(*longer, lang), lang == P ? "'abc'" : "\"abc\"") << lang;
    auto empty = Evaluated("''");
    EXPECT_EQ(TranslateExpression(*empty, lang), lang == P ? "''" : "\"\"") << lang;
  }
  CheckAll({
      {"5", CPP, "5"},
      {"2.5", CPP, "2.5"},
      {"r := 2.0", CPP, "r = 2.0"},  // keeps its point, so C-family divisions stay real
      {"r := 2.0", PY, "r = 2.0"},
      {"1e20 / r", JAVA, "(1E20 / r)"},
      {"1e3", CPP, "1000"},  // read as the integer 1000
      {"true", P, "True"},
      {"false", CPP, "false"},
      {"c := true", PY, "c = True"},
      {"$FF + %101", CPP, "(255LL + 5)"},
      {"x := 3000000000", JAVA, "x = 3000000000L"},
      {"x := 3000000000", CS, "x = 3000000000L"},
      {"s := 'say \"hi\"'", CPP, "s = \"say \\\"hi\\\"\""},
      {"s := 'say \"hi\"'", P, "s := 'say \"hi\"'"},
      {"s := 'a\\b'", CPP, "s = \"a\\\\b\""},
      {"s := 'a\\b'", P, "s := 'a\\b'"},
      {"ch := '\\'", PY, "ch = '\\\\'"},
      {"s := 'what?"
       "?!'",
       CPP, "s = \"what?\\?!\""},  // no trigraph in the output
  });
}

TEST(Translation, NamesConstantsAndArrays)
{
  CheckAll({
      {"x", CPP, "x"},
      {"pi", CPP, "M_PI"},
      {"pi", P, "pi"},
      {"pi", PY, "math.pi"},
      {"pi * r", CS, "(Math.PI * r)"},
      {"infinity", JAVA, "Double.POSITIVE_INFINITY"},
      {"neginfinity", CPP, "-numeric_limits<double>::infinity()"},
      {"nan", PY, "math.nan"},
      {"max", CPP, "max"},  // a declared constant keeps its name
      {"MAX + X", P, "(max + x)"},
      {"arr[i]", CPP, "arr[i]"},
      {"grid[i][j]", JAVA, "grid[(int)i][(int)j]"},
      {"arr[i] := arr[i + 1]", PY, "arr[i] = arr[(i + 1)]"},
      {"arr[arr[j]] := 5", P, "arr[arr[j]] := 5"},
  });
}

TEST(Translation, FunctionCalls)
{
  CheckAll({
      {"sqr(x)", CPP, "integer_power(x, 2)"},
      {"sqr(r)", CPP, "(r * r)"},
      {"sqr(x)", P, "sqr(x)"},
      {"sqr(x)", PY, "(x ** 2)"},
      {"charat(s, 1)", CPP, "char_at(s, 1)"},  // the empty text outside the text
      {"charat(s, 1)", P, "CharAt(s, 1)"},
      {"charat(s, 1)", PY, "s[:1]"},
      {"charat(s, i)", PY, "char_at(s, i)"},
      {"charat(s, i + 1)", JS, "s.charAt((i + 1) - 1)"},
      {"random()", JS, "Math.random()"},
      {"random()", CS, "(new Random()).NextDouble()"},
      {"ascharcode(ch)", JS, "charCode(ch)"},
      {"ascharcode(ch)", JAVA, "(long)(ch)"},
      {"aschar(65)", CPP, "(char)(65)"},
      {"max(a, sqrt(r))", JAVA, "Math.max(a, Math.sqrt(r))"},
      {"slength(s) + alength(arr)", CPP, "((long long)s.length() + (long long)extent<decltype(arr)>::value)"},
      {"fileexists(s)", JAVA, "(new File(s)).exists()"},
  });
  const TTVCBProgrammingLanguageArray toInteger = {"StrToInt64(t)",     "stoll(t)",        "long.Parse(t)",
                                                   "Long.parseLong(t)", "parseInt(t, 10)", "int(t)"};
  for (auto lang : AllProgrammingLanguages) {
    auto e = Evaluated("tointeger(t)");
    EXPECT_EQ(TranslateExpression(*e, lang), toInteger[lang]) << lang;
    auto user = Evaluated("x := f(a, b)", true);
    EXPECT_EQ(TranslateExpression(*user, lang), std::string("x ") + (lang == P ? ":=" : "=") + " f(a, b)") << lang;
  }
}

// A real squared is the argument times itself, as the interpreter squares it (a power rounds some
// squares the other way), the argument computed once; an integer squared wraps at 64 bits.
TEST(Translation, SquareOfARealIsTheArgumentTimesItself)
{
  CheckAll({
      {"sqr(r)", PY, "(r * r)"},
      {"sqr(r)", JS, "(r * r)"},
      {"sqr(pi)", CS, "(Math.PI * Math.PI)"},
      {"sqr(r)", P, "sqr(r)"},  // FreePascal's own sqr multiplies
      {"sqr(r + 1)", CPP, "sqr(r + 1)"},
      {"sqr(random() * 10)", CS, "Sqr((new Random()).NextDouble() * 10)"},
      {"sqr(random() * 10)", JAVA, "NodrelRuntime.sqr((new Random()).nextDouble() * 10)"},
      {"sqr(random() * 10)", JS, "sqr(Math.random() * 10)"},
      {"sqr(-r)", PY, "sqr(-r)"},
      {"sqr(x)", JS, "Math.pow(x, 2)"},
      {"sqr(x)", CS, "IntegerPower(x, 2)"},
  });
}

// FreePascal works out sqrt, sqr and abs of a constant while compiling, in 80 bits; such an
// argument is read through DoubleValue, so that everything built on it is computed in doubles.
// A constant built of other operations and conversions is one too; a declared constant, a
// typed constant there, and a variable are read at run time anyway.
TEST(Translation, FreePascalComputesSqrtSqrAndAbsOfConstantsAtRunTime)
{
  CheckAll({
      {"sqrt(2.0) * sqrt(2.0) = 2", P, "((sqrt(DoubleValue(2.0)) * sqrt(DoubleValue(2.0))) = 2)"},
      {"round(power(sqrt(abs(0.5)), 2))", P, "Round(Double(power(sqrt(abs(DoubleValue(0.5))), 2)))"},
      {"sqr(-886.7020492553711)", P, "sqr(DoubleValue(-886.7020492553711))"},
      {"abs(-0.1) * 3", P, "(abs(DoubleValue(-0.1)) * 3)"},
      {"-sqrt(0.5) < -0.7", P, "(-sqrt(DoubleValue(0.5)) < -Double(0.7))"},
      {"sqrt(2)", P, "sqrt(DoubleValue(2))"},
      {"sqrt(1 / 3)", P, "sqrt(DoubleValue(1 / 3))"},
      {"sqrt(0.1 + 2 * 0.3)", P, "sqrt(DoubleValue(Double(0.1) + (2 * Double(0.3))))"},
      {"sqrt(todouble(2))", P, "sqrt(DoubleValue(2))"},
      {"sqrt(round(2.5) + trunc(2.5))", P, "sqrt(DoubleValue(Round(2.5) + trunc(2.5)))"},
      {"sqrt(pi)", P, "sqrt(DoubleValue(pi))"},
      {"sqrt(exp(1.0))", P, "sqrt(DoubleValue(exp(1.0)))"},
      {"sqrt(max(2, 3))", P, "sqrt(DoubleValue(max(2, 3)))"},
      // read at run time already, or exact
      {"sqrt(r * 2.0)", P, "sqrt((r * 2.0))"},
      {"sqrt(max)", P, "sqrt(max)"},
      {"sqrt(ceil(2.5))", P, "sqrt(ceil64(2.5))"},
      {"abs(-3) + sqr(3)", P, "(abs(-3) + sqr(3))"},
      {"0.1 + 0.2", P, "(Double(0.1) + Double(0.2))"},
      {"sqrt(2.0) * sqrt(2.0)", CPP, "(sqrt(2.0) * sqrt(2.0))"},
  });
}

// Math.Log(r, 1) would be NaN, not an infinity.
TEST(Translation, CSharpLognDividesTwoLogarithmsInsteadOfUsingABase)
{
  CheckAll({
      {"logn(2, r)", CS, "(Math.Log(r) / Math.Log(2))"},
  });
}

// The logarithm of the value over that of the base, each a double, as the interpreter divides.
TEST(Translation, LognIsTheQuotientOfTwoLogarithmsInEveryLanguage)
{
  CheckAll({
      {"logn(2, r)", P, "(Double(ln(r)) / Double(ln(2)))"},
      {"logn(2, r)", CPP, "(log(r) / log(2))"},
      {"logn(i, r) * 2", JAVA, "((Math.log(r) / Math.log(i)) * 2)"},
      {"logn(2, r)", JS, "(Math.log(r) / Math.log(2))"},
      {"logn(r, 10)", PY, "(math.log(10) / math.log(r))"},
  });
}

// !Number.isFinite is true for NaN too.
TEST(Translation, JavaScriptIsInfiniteIsFalseForNaN)
{
  CheckAll({
      {"isinfinite(r)", JS, "(Math.abs(r) === Infinity)"},
  });
}

// Kinds come from the declarations, not from the values the names start with: a text variable
// holding one letter is still a text, and a division by a zero start value changes nothing.
TEST(Translation, KindsFromTheDeclarations)
{
  TTVCBTranslationScope scope;
  const std::pair<const char*, TTVCBAlgMemoryVarKind> declared[] = {
      {"i", mvkInteger}, {"n", mvkInteger}, {"r", mvkReal},          {"s", mvkString},
      {"c", mvkChar},    {"b", mvkBoolean}, {"a", mvkArrayOfInteger}};
  for (const auto& [name, kind] : declared)
    scope.Kinds[name] = kind;
  scope.Functions["f"] = {mrkInteger, {mvkInteger, mvkReal}};
  const auto translate = [&](const char* text, TTVCBProgrammingLanguage language) {
    TTVCBAlgExpression e([](TVariant&, const std::string&, std::span<const TVariant>) {},
                         [](const std::string& name) { return name == "f" ? 2 : -1; });
    e.SetVariable("i", TVariant(std::int64_t{0}));
    e.SetVariable("n", TVariant(std::int64_t{0}));
    e.SetVariable("r", TVariant(0.0));
    e.SetVariable("s", TVariant("x"));  // one letter, yet a text
    e.SetVariable("c", TVariant("y"));
    e.SetVariable("b", TVariant(true));
    e.SetVariable("a", TVariant::NewArray(1, 3, TVariant(std::int64_t{0})));
    e.SetExpression(text);
    EXPECT_FALSE(e.HasError()) << text;
    return TranslateExpression(e, language, &scope);
  };
  const TTranslationCase cases[] = {
      // integer and real built-ins keep their kinds
      {"i := min(i, r)", CPP, "i = (long long)nearbyint(fmin(i, r))"},
      {"r := min(i, n)", CPP, "r = min(i, n)"},
      {"r := max(i, r)", PY, "r = float(max(i, r))"},
      {"r := max(i, r)", P, "r := max(Double(i), r)"},
      {"i := round(i) + trunc(r)", CS, "i = ((i) + ToLong(Math.Truncate(r)))"},
      {"i := round(r) mod 3", CPP, "i = ((long long)nearbyint(r) % 3)"},
      {"i := ceil(r)", JAVA, "i = (long)Math.ceil(r)"},
      {"i := sqr(i) + i ** 2", JAVA, "i = (NodrelRuntime.integerPower(i, 2) + NodrelRuntime.integerPower(i, 2))"},
      {"a[sqr(i)] := 1", PY, "a[(i ** 2)] = 1"},
      {"r := abs(r)", CPP, "r = fabs(r)"},
      {"i := abs(i)", CPP, "i = llabs(i)"},
      {"s := tostring(slength(s))", CPP, "s = to_string((long long)s.length())"},
      {"s := tostring(r)", JAVA, "s = NodrelRuntime.realToString(r)"},
      {"s := asstring(i)", PY, "s = real_to_string(i)"},
      // a real stored into an integer is rounded half to even, also as an argument
      {"i := r / n", CPP, "i = (long long)nearbyint((r / n))"},
      {"i := r", JS, "i = roundHalfEven(r)"},
      {"i := f(r, i)", CPP, "i = f((long long)nearbyint(r), i)"},
      {"i := f(r, i)", PY, "i = f(round(r), i)"},
      // True counts as -1
      {"i := tointeger(b)", CPP, "i = (b ? -1LL : 0LL)"},
      {"i := tointeger(b)", P, "i := -Ord(b)"},
      {"i := tointeger(b)", PY, "i = (-1 if b else 0)"},
      {"i := i + b", JAVA, "i = (i + (b ? -1 : 0))"},
      // characters join, compare and are stored as texts of one letter
      {"s := c + 'x'", CPP, "s = (string(1, c) + \"x\")"},
      {"s := c + 'x'", CS, "s = (c.ToString() + \"x\")"},
      {"s := c + 'x'", JAVA, "s = (String.valueOf(c) + \"x\")"},
      {"s := 'a' + 'b'", CPP, "s = (string(\"a\") + \"b\")"},
      {"s := 'a'", JAVA, "s = \"a\""},
      {"c := 'a'", JAVA, "c = 'a'"},
      {"c := s", CS, "c = FirstChar(s)"},
      {"s := aschar(65)", CS, "s = Convert.ToChar(65).ToString()"},
      {"c = 'x'", JAVA, "(c == 'x')"},
      {"s = c", JAVA, "s.equals(String.valueOf(c))"},
      {"s <> 'ab'", JAVA, "!s.equals(\"ab\")"},
      {"s < 'ab'", JAVA, "(s.compareTo(\"ab\") < 0)"},
      {"s >= 'ab'", CS, "(string.CompareOrdinal(s, \"ab\") >= 0)"},
      {"s < 'ab'", CPP, "(s < \"ab\")"},
      {"'ab' < 'b'", CPP, "(string(\"ab\") < \"b\")"},
      {"charat(s, i) = 'x'", CPP, "(char_at(s, i) == \"x\")"},
      {"i := ascharcode(charat(s, 1))", JAVA, "i = NodrelRuntime.charCode(NodrelRuntime.charAt(s, 1))"},
      // Booleans order as numbers: True (-1) comes before False
      {"b < (i > n)", CPP, "((b ? -1LL : 0LL) < ((i > n) ? -1LL : 0LL))"},
      {"b = (i > n)", CPP, "(b == (i > n))"},
  };
  for (const TTranslationCase& c : cases)
    EXPECT_EQ(translate(c.Text, c.Language), c.Expected) << c.Text << " in language " << c.Language;
}

TEST(Translation, EmptyExpressions)
{
  for (const char* text : {"", "   ", "\t\r\n"}) {
    auto e = Evaluated(text);
    EXPECT_EQ(TranslateExpression(*e, CPP), "") << "[" << text << "]";
  }
}

TEST(Translation, ACallWithoutArityFails)
{
  auto e = Evaluated("foo(1)", false, false);
  try {
    TranslateExpression(*e, CPP);
    ADD_FAILURE() << "translated a call without arity";
  } catch (const ETVCBAlgException&) {
    ADD_FAILURE() << "wrong exception";
  } catch (const std::runtime_error& error) {
    EXPECT_STREQ(error.what(), "");
  }
  // A callback that knows no such function raises its own failure, which passes through.
  auto unknown = Evaluated("g(1)", true, false);
  try {
    TranslateExpression(*unknown, CPP);
    ADD_FAILURE() << "translated an unknown call";
  } catch (const ETVCBAlgException& error) {
    EXPECT_STREQ(error.what(), "Invalid call.");
  }
  // All six at once: every language fails alike and gets the empty text.
  for (const std::string& text : TranslateExpressionAllLanguages(*e).Texts)
    EXPECT_EQ(text, "");
  for (const std::string& text : TranslateExpressionAllLanguages(*unknown).Texts)
    EXPECT_EQ(text, "");
}

TEST(Translation, TooFewOperandsAreReported)
{
  struct TBroken {
    std::vector<TTVCBAlgToken> Tokens;
    TTVCBAlgErrorKind Kind;
    std::int64_t Position;
  };
  const TBroken cases[] = {
      {{{atkInteger, TVariant(std::int64_t{1}), 5}, {atkFunction, TVariant("max"), 1}}, ekInvalidParametersCount, 1},
      {{{atkFunction, TVariant("sqr"), 3}}, ekInvalidParametersCount, 3},
      {{{atkInteger, TVariant(std::int64_t{1}), 1}, {atkAdd, TVariant(), 3}}, ekInvalidSyntax, 3},
      {{{atkNot, TVariant(), 1}}, ekInvalidSyntax, 1},
  };
  for (const auto& c : cases) {
    TTVCBAlgExpression e;
    for (const auto& token : c.Tokens)
      e.Postfix.Append(token);
    try {
      TranslateExpression(e, CPP);
      ADD_FAILURE() << "translated broken notation";
    } catch (const ETVCBAlgException& error) {
      EXPECT_STREQ(error.what(), "TTVCBAlgExpression Error");
      EXPECT_EQ(e.ErrorReporter.Kind, c.Kind);
      EXPECT_EQ(e.ErrorReporter.Position, c.Position);
    }
  }
}

}  // namespace
