/*
 * Builds random expression texts in the program's expression language; through Make each is paired
 * in a TRandomValue with a Bound, a magnitude limit the code tracks for the value (1 for booleans,
 * 0 for texts and chars). Make picks a Leaf at depth 0 or by a 20% chance, and otherwise hands the
 * type to its builder (Integer, Real, Boolean, Text, Ascii or Char), which builds its operands one
 * level shallower. Each operator combines its operands' bounds, with sums adding and products
 * multiplying, and drops to a smaller form where the result would pass MaxBound; Bounded redraws
 * up to 8 times. Every choice comes from FRandom, FScope supplies the variable and array names,
 * and Extended enables literals past 32 bits and extra cases.
 */
#include "tools/ndrandom/RandomExpression.h"

#include <algorithm>
#include <cmath>

namespace {

// Non-ASCII words plus an empty and a one-space text; TextLiteral takes these for general text
// unless it is asked for ASCII or its 30% chance picks AsciiWords.
const std::vector<std::string> WideWords = {"zażółć", "gęślą", "jaźń", "Łódź", "Straße", "Größe", "Äpfel",
                                            "über",   "ćma",   "ńę",   "ß",    "ö",      "",      " "};
const std::vector<std::string> AsciiWords = {"Nodrel", "abc", "x", "Ala ma kota", "a b", "0", "-7", "Zz"};
// No quote: the expression language has no escape for it.
const std::vector<std::string> CharWords = {"a", "Z", "0", " ", "#", "%", "\\", "\"", "~", "q"};

// Compound operands and negative literals are wrapped, so the text parses as built whatever the
// operators' precedence.
std::string Paren(const std::string& text) { return "(" + text + ")"; }

TRandomValue Value(std::string text, double bound) { return {std::move(text), bound}; }

}  // namespace

std::int64_t TRandomSource::Between(std::int64_t low, std::int64_t high)
{
  // Rejection sampling keeps every value equally likely without the library's distributions,
  // whose algorithms differ between standard libraries.
  const std::uint64_t span = static_cast<std::uint64_t>(high - low) + 1;
  // LIMIT is the largest multiple of SPAN that fits in 64 bits: for span 6, UINT64_MAX % 6 is 3,
  // so limit is 2^64 - 4 and only the four top values are redrawn. Needs low <= high.
  const std::uint64_t limit = UINT64_MAX - UINT64_MAX % span;
  std::uint64_t value = FEngine();
  while (value >= limit)
    value = FEngine();
  return low + static_cast<std::int64_t>(value % span);
}

TRandomValue TRandomExpression::IntegerLiteral()
{
  // Extended only, 10% of draws: a value from 2^31 to 2^40, whose bound is the value itself.
  if (Extended && FRandom.Chance(10)) {
    // Beyond 32 bits.
    const std::int64_t value = FRandom.Between(std::int64_t{1} << 31, std::int64_t{1} << 40);
    return Value(std::to_string(value), static_cast<double>(value));
  }
  // Two hex digits after '$', so 0 to 255; the bound is 255 whatever digits were drawn.
  if (FRandom.Chance(5)) {
    // A hexadecimal literal, a 32-bit value in the interpreter.
    static const char* const digits = "0123456789ABCDEF";
    const std::int64_t value = FRandom.Between(0, 255);
    return Value(std::string("$") + digits[value / 16] + digits[value % 16], 255);
  }
  // Otherwise 80% from 0 to 20, else -100 to 100; a negative value is parenthesised and bounded by
  // its magnitude, so -37 gives "(-37)" with bound 37.
  const std::int64_t value = FRandom.Chance(80) ? FRandom.Between(0, 20) : FRandom.Between(-100, 100);
  const std::string text = std::to_string(value);
  return Value(value < 0 ? Paren(text) : text, static_cast<double>(value < 0 ? -value : value));
}

TRandomValue TRandomExpression::RealLiteral()
{
  // Quarters are exact in binary, so the literal itself never differs between languages.
  const std::int64_t quarters = FRandom.Between(-40, 40);
  // Magnitude and sign are written separately: quarters -7 give whole 1 and 3 * 25 = 75, the text
  // "(-1.75)" and bound 2; a whole number such as 12 quarters prints as "3.0".
  const std::int64_t whole = (quarters < 0 ? -quarters : quarters) / 4;
  const std::string text = (quarters < 0 ? "-" : "") + std::to_string(whole) + "."
                           + std::to_string((quarters < 0 ? -quarters : quarters) % 4 * 25);
  return Value(quarters < 0 ? Paren(text) : text, static_cast<double>(whole + 1));
}

std::string TRandomExpression::TextLiteral(bool ascii)
{
  return "'" + FRandom.Pick(ascii || FRandom.Chance(30) ? AsciiWords : WideWords) + "'";
}

std::string TRandomExpression::CharLiteral() { return "'" + FRandom.Pick(CharWords) + "'"; }

std::string TRandomExpression::Index(int depth)
{
  // Depth 0 or a 60% chance gives a literal index from 0 to ArraySize - 1; otherwise an integer
  // expression is reduced by abs and mod ArraySize into that range.
  if (depth <= 0 || FRandom.Chance(60)) return std::to_string(FRandom.Between(0, FScope.ArraySize - 1));
  return Paren("abs(" + Text(TRandomType::rtInteger, depth - 1) + ") mod " + std::to_string(FScope.ArraySize));
}

std::string TRandomExpression::Divisor(int depth, bool real)
{
  // The divisor is never a literal 0: 60% of the time a literal from 1 to 9, negative 20% of the
  // time and with ".0" for half the real ones; otherwise abs of an expression plus 1.
  if (FRandom.Chance(60)) {
    std::int64_t value = FRandom.Between(1, 9) * (FRandom.Chance(20) ? -1 : 1);
    const std::string text = std::to_string(value) + (real && FRandom.Chance(50) ? ".0" : "");
    return value < 0 ? Paren(text) : text;
  }
  return Paren("abs(" + Text(real ? TRandomType::rtReal : TRandomType::rtInteger, depth) + ") + 1");
}

std::string TRandomExpression::Call(const TRandomCallee& callee, int depth)
{
  // Numeric arguments go through Bounded with VariableBound, and a real parameter gets an integer
  // argument 20% of the time; other parameter types are built without a bound.
  std::string text = callee.Name + "(";
  for (std::size_t i = 0; i < callee.Parameters.size(); ++i) {
    if (i > 0) text += ", ";
    const TRandomType type = callee.Parameters[i];
    if (type == TRandomType::rtInteger || type == TRandomType::rtReal) {
      // An integer may stand for a real parameter.
      const TRandomType given = type == TRandomType::rtReal && FRandom.Chance(20) ? TRandomType::rtInteger : type;
      text += Bounded(given, depth, VariableBound).Text;
    } else {
      text += Text(type, depth);
    }
  }
  return text + ")";
}

TRandomValue TRandomExpression::Leaf(TRandomType type)
{
  // The 30% literal choice is drawn once, and any type falls back to a literal when FScope has no
  // variable of it. Integer and real array elements are tried first (15% and 10%), read at
  // Index(1) and bounded by VariableBound.
  const bool literal = FRandom.Chance(30);
  switch (type) {
    case TRandomType::rtInteger:
      if (!FScope.IntegerArray.empty() && FRandom.Chance(15))
        return Value(FScope.IntegerArray + "[" + Index(1) + "]", VariableBound);
      if (literal || FScope.Integers.empty()) return IntegerLiteral();
      {
        const TRandomName& name = FRandom.Pick(FScope.Integers);
        return Value(name.Name, name.Bound);
      }
    case TRandomType::rtReal:
      if (!FScope.RealArray.empty() && FRandom.Chance(10))
        return Value(FScope.RealArray + "[" + Index(1) + "]", VariableBound);
      if (literal || FScope.Reals.empty()) return RealLiteral();
      {
        const TRandomName& name = FRandom.Pick(FScope.Reals);
        return Value(name.Name, name.Bound);
      }
    case TRandomType::rtBoolean:
      if (literal || FScope.Booleans.empty()) return Value(FRandom.Chance(50) ? "true" : "false", 1);
      return Value(FRandom.Pick(FScope.Booleans), 1);
    case TRandomType::rtText:
      if (literal || FScope.Texts.empty()) return Value(TextLiteral(false), 0);
      return Value(FRandom.Pick(FScope.Texts), 0);
    case TRandomType::rtAscii:
      if (literal || FScope.AsciiTexts.empty()) return Value(TextLiteral(true), 0);
      return Value(FRandom.Pick(FScope.AsciiTexts), 0);
    case TRandomType::rtChar:
      if (literal || FScope.Chars.empty()) return Value(CharLiteral(), 0);
      return Value(FRandom.Pick(FScope.Chars), 0);
  }
  // Reached only by a type value outside the enumerators; it gives an empty value.
  return {};
}

TRandomValue TRandomExpression::Make(TRandomType type, int depth)
{
  // Depth 0 always yields a leaf, which ends the recursion as operands are built at depth - 1.
  if (depth <= 0 || FRandom.Chance(20)) return Leaf(type);
  switch (type) {
    case TRandomType::rtInteger: return Integer(depth);
    case TRandomType::rtReal: return Real(depth);
    case TRandomType::rtBoolean: return Value(Boolean(depth), 1);
    case TRandomType::rtText: return Value(Text(depth), 0);
    case TRandomType::rtAscii: return Value(Ascii(depth), 0);
    case TRandomType::rtChar: return Value(Char(depth), 0);
  }
  return {};
}

TRandomValue TRandomExpression::Bounded(TRandomType type, int depth, double bound)
{
  // Keeps the first of up to 8 draws within BOUND; after that it returns a fresh literal, an
  // integer one for rtInteger and a real one otherwise. Callers here pass only rtInteger or
  // rtReal.
  for (int attempt = 0; attempt < 8; ++attempt) {
    TRandomValue value = Make(type, depth);
    if (value.Bound <= bound) return value;
  }
  return type == TRandomType::rtInteger ? IntegerLiteral() : RealLiteral();
}

TRandomValue TRandomExpression::Number(int depth)
{
  // Integer or real, half each.
  return Make(FRandom.Chance(50) ? TRandomType::rtInteger : TRandomType::rtReal, depth);
}

TRandomValue TRandomExpression::Integer(int depth)
{
  const auto sub = [&] { return Make(TRandomType::rtInteger, depth - 1); };
  const auto real = [&] { return Make(TRandomType::rtReal, depth - 1); };
  // Cases 24 to 27 are drawn only when Extended; 22 and 23 fall to a plain integer leaf.
  switch (FRandom.Between(0, Extended ? 27 : 23)) {
    case 0:
    case 1: {
      const TRandomValue a = sub(), b = sub();
      // The bound of a sum or difference is the sum of the bounds.
      return Value(Paren(a.Text + (FRandom.Chance(50) ? " + " : " - ") + b.Text), a.Bound + b.Bound);
    }
    case 2: {
      const TRandomValue a = sub(), b = sub();
      // Too large a product replaces B by a literal; in Extended mode that literal may reach 2^40,
      // and if A times it still passes MaxBound, A alone is returned.
      if (a.Bound * b.Bound <= MaxBound) return Value(Paren(a.Text + " * " + b.Text), a.Bound * b.Bound);
      const TRandomValue c = IntegerLiteral();
      // A literal beyond 32 bits would take the product past 64 bits (and JavaScript's 2^53).
      if (Extended && a.Bound * c.Bound > MaxBound) return a;
      return Value(Paren(a.Text + " * " + c.Text), a.Bound * c.Bound);
    }
    case 3: {
      const TRandomValue a = sub();
      // div and mod take a divisor that cannot be 0 and keep A's bound.
      return Value(Paren(a.Text + " div " + Divisor(depth - 1, false)), a.Bound);
    }
    case 4: {
      const TRandomValue a = sub();
      return Value(Paren(a.Text + " mod " + Divisor(depth - 1, false)), a.Bound);
    }
    case 5: {
      const TRandomValue a = sub();
      return Value("abs(" + a.Text + ")", a.Bound);
    }
    case 6: {
      const TRandomValue a = sub();
      // sqr is used only up to a bound of 30000 (2^25 when Extended), so the square stays below
      // 9e8 or 2^50; otherwise A is returned as it is.
      if (a.Bound > (Extended ? 33554432 : 30000)) return a;
      return Value("sqr(" + a.Text + ")", a.Bound * a.Bound);
    }
    case 7: {
      const TRandomValue a = sub(), b = sub();
      return Value(std::string(FRandom.Chance(50) ? "min(" : "max(") + a.Text + ", " + b.Text + ")",
                   std::max(a.Bound, b.Bound));
    }
    // A text length is bounded like a variable.
    case 8: return Value("slength(" + Text(TRandomType::rtAscii, depth - 1) + ")", VariableBound);
    case 9: {
      static const std::vector<std::string> rounders = {"round", "trunc", "floor", "ceil", "tointeger"};
      // The real argument is held to MaxBound, and rounding can add 1 to its bound.
      const TRandomValue a = Bounded(TRandomType::rtReal, depth - 1, MaxBound);
      return Value(FRandom.Pick(rounders) + "(" + a.Text + ")", a.Bound + 1);
    }
    case 10: return Value("sign(" + Number(depth - 1).Text + ")", 1);
    case 11:
      // Without an integer array in scope this case builds a plain integer operand.
      if (FScope.IntegerArray.empty()) return sub();
      return Value("alength(" + FScope.IntegerArray + ")", static_cast<double>(FScope.ArraySize));
    case 12: {
      const TRandomValue a = sub();
      return Value(Paren((FRandom.Chance(70) ? "-" : "+") + a.Text), a.Bound);
    }
    case 13: {
      const TRandomValue a = sub();
      if (FRandom.Chance(25)) {
        // A negative power of a base of 1 or more truncates to 0 or 1.
        return Value(
            Paren(Paren("abs(" + a.Text + ") + 1") + " ** " + Paren("-" + std::to_string(FRandom.Between(1, 3)))), 1);
      }
      // The bound is max(1, A's bound) to the exponent: bound 20 and exponent 3 give 8000; past
      // MaxBound, A is returned instead.
      const std::int64_t exponent = FRandom.Between(0, 3);
      double bound = 1;
      for (std::int64_t i = 0; i < exponent; ++i)
        bound *= std::max(1.0, a.Bound);
      if (bound > MaxBound) return a;
      return Value(Paren(a.Text + " ** " + std::to_string(exponent)), bound);
    }
    case 14: {
      const TRandomValue a = sub();
      const bool left = FRandom.Chance(50);
      // The extended charts shift by 64 places and more too: the count is taken modulo 64.
      std::int64_t shift = FRandom.Between(0, Extended ? 70 : 31);
      const auto factor = [&] { return std::ldexp(1.0, static_cast<int>(shift % 64)); };
      // Left shifts apply to abs of A and lower SHIFT until (A's bound + 1) * 2^(shift % 64) fits
      // MaxBound or shift % 64 reaches 0; right shifts, by a literal 70% of the time or else by an
      // abs expression (mod 32 unless Extended), keep A's bound.
      if (left) {
        while (shift % 64 > 0 && (a.Bound + 1) * factor() > MaxBound)
          --shift;
        return Value(Paren("abs(" + a.Text + ") shl " + std::to_string(shift)), (a.Bound + 1) * factor());
      }
      const std::string amount =
          FRandom.Chance(70)
              ? std::to_string(shift)
              : Paren("abs(" + Text(TRandomType::rtInteger, depth - 1) + ")" + (Extended ? "" : " mod 32"));
      return Value(Paren("abs(" + a.Text + ") shr " + amount), a.Bound);
    }
    case 15: {
      static const std::vector<std::string> bitwise = {" and ", " or ", " xor "};
      const TRandomValue a = sub(), b = sub();
      // The bound is twice the larger bound plus 1: bounds 5 and 3 give 11.
      return Value(Paren(a.Text + FRandom.Pick(bitwise) + b.Text), 2 * std::max(a.Bound, b.Bound) + 1);
    }
    case 16: {
      const TRandomValue a = sub();
      // Bitwise not of x is -x - 1 in two's complement, so the magnitude grows by at most 1.
      return Value(Paren("not " + Paren(a.Text)), a.Bound + 1);
    }
    // A character code is 0 to 255.
    case 17: return Value("ascharcode(" + Text(TRandomType::rtChar, depth - 1) + ")", 255);
    case 18: {
      const TRandomValue a = sub();
      // A round trip through text keeps A's bound.
      return Value(std::string(FRandom.Chance(50) ? "asinteger" : "tointeger") + "(tostring(" + a.Text + "))", a.Bound);
    }
    case 19: return Value("tointeger(" + Text(TRandomType::rtBoolean, depth - 1) + ")", 1);
    case 20: {
      const TRandomValue a = sub();
      return Value("trunc(" + a.Text + ")", a.Bound);
    }
    case 21: {
      const TRandomValue a = real();
      // A real past MaxBound is not rounded; an integer operand is built instead.
      if (a.Bound > MaxBound) return sub();
      return Value("round(" + a.Text + ")", a.Bound + 1);
    }
    case 24:
    // Extended only: the helpers below for character codes and real built-ins.
    case 25: return NotOfCharCode(depth);
    case 26: return ShiftOfCharCode(depth);
    case 27: return TruncOfRealBuiltIn(depth);
    default: return Leaf(TRandomType::rtInteger);
  }
}

TRandomValue TRandomExpression::NotOfCharCode(int depth)
{
  const auto code = [&] { return "ascharcode(" + Text(TRandomType::rtChar, depth - 1) + ")"; };
  // The not of a code from 0 to 255 lies from -256 to -1, hence bound 256; and, or and xor of two
  // codes stay within 0 to 255 before the not.
  if (FRandom.Chance(70)) return Value(Paren("not " + code()), 256);
  static const std::vector<std::string> bitwise = {" and ", " or ", " xor "};
  return Value(Paren("not " + Paren(code() + FRandom.Pick(bitwise) + code())), 256);
}

TRandomValue TRandomExpression::ShiftOfCharCode(int depth)
{
  const std::string code = "ascharcode(" + Text(TRandomType::rtChar, depth - 1) + ")";
  // A right shift keeps a code within 255 for any count from 0 to 70; a left shift by up to 42 is
  // bounded by 255 * 2^shift, about 1.12e15 at 42.
  if (FRandom.Chance(50)) return Value(Paren(code + " shr " + std::to_string(FRandom.Between(0, 70))), 255);
  // 255 shifted by 42 places stays below the bound.
  const std::int64_t shift = FRandom.Between(0, 42);
  return Value(Paren(code + " shl " + std::to_string(shift)), std::ldexp(255.0, static_cast<int>(shift)));
}

std::string TRandomExpression::Decimal(int depth)
{
  // A literal numerator from 1 to 999, or abs of an integer leaf mod 1000 (0 to 999), over 10, 100
  // or 7, so the base is at most 999 / 7, about 142.7.
  static const std::vector<std::string> denominators = {"10", "100", "7"};
  const std::string numerator = FRandom.Chance(50) || depth <= 0
                                    ? std::to_string(FRandom.Between(1, 999))
                                    : Paren("abs(" + Leaf(TRandomType::rtInteger).Text + ") mod 1000");
  return Paren(numerator + " / " + FRandom.Pick(denominators));
}

std::string TRandomExpression::SquareOf(const std::string& base)
{
  // The same square written two ways, half each.
  return FRandom.Chance(50) ? "power(" + base + ", 2)" : Paren(base + " ** 2");
}

TRandomValue TRandomExpression::TruncOfRealBuiltIn(int depth)
{
  const std::string base = Decimal(depth);
  static const std::vector<std::string> others = {"sin", "cos", "arctan", "tanh", "sqrt"};
  static const std::vector<std::string> scales = {"100", "1000", "10000"};
  const std::string scale = FRandom.Pick(scales);
  // Mostly a square, which lies on a whole number of hundredths as often as the base allows.
  const std::string real = FRandom.Chance(75)   ? SquareOf(base)
                           : FRandom.Chance(50) ? FRandom.Pick(others) + "(" + base + ")"
                                                : SquareOf("cosh(sin(" + base + "))");
  // Bound 2.1e8 covers the largest case: (999 / 7)^2 is about 20367, and times 10000 about 2.04e8;
  // the other functions here give far smaller values.
  return Value("trunc(" + real + " * " + scale + ")", 2.1e8);
}

TRandomValue TRandomExpression::SquareMinusProduct(int depth)
{
  const std::string base = Decimal(depth);
  const std::string product = Paren(base + " * " + base);
  const bool swap = FRandom.Chance(50);
  // The square and the product of the same base, computed two ways; their difference is 0 or a
  // rounding residue, bounded by 1, in either order.
  return Value(Paren(swap ? product + " - " + SquareOf(base) : SquareOf(base) + " - " + product), 1);
}

std::string TRandomExpression::SquareAgainstProduct(int depth)
{
  static const std::vector<std::string> orderings = {"<", ">", "<=", ">="};
  const std::string base = Decimal(depth);
  // The two forms are compared only by ordering.
  return Paren(SquareOf(base) + " " + FRandom.Pick(orderings) + " " + Paren(base + " * " + base));
}

TRandomValue TRandomExpression::Real(int depth)
{
  const auto sub = [&] { return Make(TRandomType::rtReal, depth - 1); };
  const auto any = [&] { return Number(depth - 1); };
  // Cases 24 and 25 come only when Extended; 21 to 23 fall to a real leaf.
  switch (FRandom.Between(0, Extended ? 25 : 23)) {
    case 0:
    case 1: {
      // One side may be an integer: the sum is a real.
      const TRandomValue a = sub(), b = any();
      const bool swap = FRandom.Chance(50);
      // SWAP puts the operand that may be an integer on either side.
      return Value(Paren((swap ? b : a).Text + (FRandom.Chance(50) ? " + " : " - ") + (swap ? a : b).Text),
                   a.Bound + b.Bound);
    }
    case 2: {
      const TRandomValue a = sub(), b = any();
      if (a.Bound * b.Bound <= MaxBound) return Value(Paren(a.Text + " * " + b.Text), a.Bound * b.Bound);
      // Too large a product multiplies A by 0.5 or 1.25 instead, bounded as A times 1.25.
      return Value(Paren(a.Text + " * " + (FRandom.Chance(50) ? "0.5" : "1.25")), a.Bound * 1.25);
    }
    case 3: {
      // An integer divided by an integer is a real too.
      const TRandomValue a = any();
      return Value(Paren(a.Text + " / " + Divisor(depth - 1, FRandom.Chance(50))), a.Bound);
    }
    case 4: {
      const TRandomValue a = any();
      return Value("sqrt(abs(" + a.Text + "))", a.Bound + 1);
    }
    case 5: {
      const TRandomValue a = Make(TRandomType::rtInteger, depth - 1);
      return Value(FRandom.Chance(70) ? "todouble(" + a.Text + ")" : "todouble(tostring(" + a.Text + "))", a.Bound);
    }
    case 6: {
      const TRandomValue a = sub();
      return Value("abs(" + a.Text + ")", a.Bound);
    }
    case 7: {
      // min and max of a real and an integer are reals.
      const TRandomValue a = sub(), b = any();
      const bool swap = FRandom.Chance(50);
      return Value(std::string(FRandom.Chance(50) ? "min(" : "max(") + (swap ? b : a).Text + ", " + (swap ? a : b).Text
                       + ")",
                   std::max(a.Bound, b.Bound));
    }
    case 8: {
      static const std::vector<std::string> bounded = {"sin", "cos", "tanh", "arctan"};
      // sin, cos and tanh stay within 1 and arctan within pi/2, hence bound 2.
      return Value(FRandom.Pick(bounded) + "(" + any().Text + ")", 2);
    }
    case 9: {
      // Arguments kept away from the poles and outside the domains.
      const std::string a = any().Text;
      switch (FRandom.Between(0, 5)) {
        case 0: return Value("tan(sin(" + a + "))", 2);
        case 1: return Value("cot(1 + abs(sin(" + a + ")))", 1);
        case 2: return Value("arcsin(sin(" + a + "))", 2);
        // arccos lies from 0 to pi, hence 4.
        case 3: return Value("arccos(cos(" + a + "))", 4);
        case 4: return Value("sinh(sin(" + a + "))", 2);
        default: return Value("cosh(sin(" + a + "))", 2);
      }
    }
    case 10: {
      const TRandomValue a = any();
      // degtorad divides by about 57.3, bounded by A / 50 + 1; radtodeg multiplies by it, bounded
      // by A * 58 and replaced by a leaf past MaxBound.
      if (FRandom.Chance(50)) return Value("degtorad(" + a.Text + ")", a.Bound / 50 + 1);
      if (a.Bound * 58 > MaxBound) return Leaf(TRandomType::rtReal);
      return Value("radtodeg(" + a.Text + ")", a.Bound * 58);
    }
    case 11: {
      static const std::vector<std::string> logs = {"ln", "log10", "log2"};
      // abs plus 1 keeps every logarithm's argument at least 1.
      const std::string argument = Paren("abs(" + any().Text + ") + 1");
      if (FRandom.Chance(25)) {
        static const std::vector<std::string> bases = {"2", "10", "3", "2.5"};
        return Value("logn(" + FRandom.Pick(bases) + ", " + argument + ")", 64);
      }
      return Value(FRandom.Pick(logs) + "(" + argument + ")", 64);
    }
    case 12: {
      const TRandomValue a = any();
      // exp is taken directly only for bounds up to 10, e^10 being about 22026; otherwise it takes
      // exp of a sine, at most e.
      if (a.Bound <= 10) return Value("exp(" + a.Text + ")", 22100);
      return Value("exp(sin(" + a.Text + "))", 3);
    }
    case 13: {
      const TRandomValue a = any();
      // 30% of the time a square root written as power(abs, 0.5); otherwise an exponent from 0 to
      // 3, bounded as in the integer power case.
      if (FRandom.Chance(30)) return Value("power(abs(" + a.Text + "), 0.5)", a.Bound + 1);
      const std::int64_t exponent = FRandom.Between(0, 3);
      double bound = 1;
      for (std::int64_t i = 0; i < exponent; ++i)
        bound *= std::max(1.0, a.Bound);
      if (bound > MaxBound) return Leaf(TRandomType::rtReal);
      return Value("power(" + a.Text + ", " + std::to_string(exponent) + ")", bound);
    }
    case 14: {
      const TRandomValue a = sub();
      return Value(Paren((FRandom.Chance(70) ? "-" : "+") + a.Text), a.Bound);
    }
    case 15: {
      const TRandomValue a = sub();
      // A real ** with exponent 0, 1 or 2 is bounded by 1, A or A squared; past MaxBound a leaf is
      // used.
      if (FRandom.Chance(30)) return Value(Paren(Paren("abs(" + a.Text + ") + 0.25") + " ** 0.5"), a.Bound + 1);
      const std::int64_t exponent = FRandom.Between(0, 2);
      const double bound = exponent == 0 ? 1 : exponent == 1 ? a.Bound : a.Bound * a.Bound;
      if (bound > MaxBound) return Leaf(TRandomType::rtReal);
      return Value(Paren(a.Text + " ** " + std::to_string(exponent)), bound);
    }
    case 16: {
      const TRandomValue a = any();
      return Value("asdouble(asstring(" + a.Text + "))", a.Bound);
    }
    case 17: {
      static const std::vector<std::string> numbers = {"2.5", "-0.125", "1e3", "42", "3.75"};
      // 1e3 is the largest of these texts, hence 1000.
      return Value("asdouble('" + FRandom.Pick(numbers) + "')", 1000);
    }
    case 18: {
      const TRandomValue a = sub();
      // The same limits as the integer sqr case.
      if (a.Bound > (Extended ? 33554432 : 30000)) return a;
      return Value("sqr(" + a.Text + ")", a.Bound * a.Bound);
    }
    case 19: {
      const TRandomValue a = sub();
      return Value(std::string(FRandom.Chance(50) ? "todouble(ceil(" : "todouble(floor(") + a.Text + "))", a.Bound + 1);
    }
    case 20: {
      const TRandomValue a = any();
      return Value("todouble(" + a.Text + ")", a.Bound);
    }
    case 24:
    case 25: return SquareMinusProduct(depth);
    default: return Leaf(TRandomType::rtReal);
  }
}

std::string TRandomExpression::Boolean(int depth)
{
  static const std::vector<std::string> comparisons = {"=", "<>", "<", ">", "<=", ">="};
  static const std::vector<std::string> orderings = {"<", ">", "<=", ">="};
  const auto sub = [&] { return Text(TRandomType::rtBoolean, depth - 1); };
  // Cases 15 and 16 come only when Extended; 13 and 14 build an ASCII-against-text comparison.
  switch (FRandom.Between(0, Extended ? 16 : 14)) {
    case 15:
    case 16: return SquareAgainstProduct(depth);
    case 0:
    case 1:
      return Paren(Text(TRandomType::rtInteger, depth - 1) + " " + FRandom.Pick(comparisons) + " "
                   + Text(TRandomType::rtInteger, depth - 1));
    // Reals are only ordered, never compared for equality; an integer may stand on one side.
    case 2:
      return Paren(Text(TRandomType::rtReal, depth - 1) + " " + FRandom.Pick(orderings) + " " + Number(depth - 1).Text);
    case 3:
      return Paren(Text(TRandomType::rtText, depth - 1) + " " + FRandom.Pick(comparisons) + " "
                   + Text(TRandomType::rtText, depth - 1));
    case 4:
      return Paren(Text(TRandomType::rtChar, depth - 1) + " " + FRandom.Pick(comparisons) + " "
                   + Text(TRandomType::rtChar, depth - 1));
    case 5: return Paren(sub() + " and " + sub());
    case 6: return Paren(sub() + " or " + sub());
    case 7: return Paren(sub() + " xor " + sub());
    case 8: return "not " + Paren(sub());
    case 9: return Paren(sub() + (FRandom.Chance(50) ? " = " : " <> ") + sub());
    case 10: return std::string(FRandom.Chance(50) ? "isnan(" : "isinfinite(") + Number(depth - 1).Text + ")";
    case 11: return "toboolean(" + (FRandom.Chance(50) ? Text(TRandomType::rtInteger, depth - 1) : sub()) + ")";
    // A char is compared to a text for equality only.
    case 12: return Paren(Text(TRandomType::rtChar, depth - 1) + " = " + Text(TRandomType::rtText, depth - 1));
    default:
      return Paren(Text(TRandomType::rtAscii, depth - 1) + " " + FRandom.Pick(comparisons) + " "
                   + Text(TRandomType::rtText, depth - 1));
  }
}

std::string TRandomExpression::Text(int depth)
{
  const auto sub = [&] { return Text(TRandomType::rtText, depth - 1); };
  // Cases 7 to 9, three draws in ten, build an ASCII-only text.
  switch (FRandom.Between(0, 9)) {
    case 0:
    case 1: return Paren(sub() + " + " + sub());
    case 2: return Paren(sub() + " + " + Text(TRandomType::rtChar, depth - 1));
    case 3: return Paren(Text(TRandomType::rtChar, depth - 1) + " + " + sub());
    case 4: return Paren(TextLiteral(false) + " + tostring(" + Number(depth - 1).Text + ")");
    case 5: return "tostring(" + Text(TRandomType::rtChar, depth - 1) + ")";
    case 6: return "tostring(" + sub() + ")";
    default: return Ascii(depth);
  }
}

std::string TRandomExpression::Ascii(int depth)
{
  const auto sub = [&] { return Text(TRandomType::rtAscii, depth - 1); };
  switch (FRandom.Between(0, 9)) {
    case 0:
    case 1: return Paren(sub() + " + " + sub());
    case 2: return Paren(sub() + " + " + Text(TRandomType::rtChar, depth - 1));
    case 3: return Paren(Text(TRandomType::rtChar, depth - 1) + " + " + Text(TRandomType::rtChar, depth - 1));
    case 4: return "tostring(" + Text(TRandomType::rtInteger, depth - 1) + ")";
    case 5: return "tostring(" + Text(TRandomType::rtReal, depth - 1) + ")";
    case 6: return "tostring(" + Text(TRandomType::rtBoolean, depth - 1) + ")";
    case 7: return "tostring(" + Text(TRandomType::rtChar, depth - 1) + ")";
    case 8: return "asstring(" + Number(depth - 1).Text + ")";
    default: return Paren(TextLiteral(true) + " + " + sub());
  }
}

std::string TRandomExpression::Char(int depth)
{
  switch (FRandom.Between(0, 6)) {
    case 0: return "tochar(" + Text(TRandomType::rtAscii, depth - 1) + ")";
    case 1: return "tochar(" + Text(TRandomType::rtInteger, depth - 1) + ")";
    case 2: return "aschar(32 + abs(" + Text(TRandomType::rtInteger, depth - 1) + ") mod 95)";
    case 3: {
      // A position inside the text: the text is written twice, so it is a leaf or nearly one.
      const std::string text = Text(TRandomType::rtAscii, std::min(depth - 1, 1));
      // The position counts from 1: 1 plus abs of an integer mod the text's length.
      return "charat(" + text + ", 1 + abs(" + Text(TRandomType::rtInteger, depth - 1) + ") mod slength(" + text + "))";
    }
    case 4: return "tochar(" + Text(TRandomType::rtReal, depth - 1) + ")";
    // Cases 5 and 6 give a char leaf.
    default: return Leaf(TRandomType::rtChar).Text;
  }
}
