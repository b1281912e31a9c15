#pragma once
// Random typed expressions of the flowchart language over a set of names in scope.
//
// Every integer and real expression carries a bound on its absolute value, worked out while it
// is built, so that no expression leaves the 32-bit range of the generated programs (the
// interpreter computes in 64 bits): an operation whose bound would pass MaxBound is not
// written, a simpler operand takes its place. The guards the generated charts rely on:
//   - div and mod only by a literal other than 0 or by (abs(e) + 1);
//   - array indices and charat positions always in range (literal, or abs(e) mod size);
//   - shl and shr only of abs(e) by 0..31, and only where the result stays in range;
//   - sqrt, ln, log2, log10 and logn only of abs(e) + 1, exp only of small values, tan and
//     cot only of arguments far from their poles, arcsin and arccos only of sin and cos;
//   - ** with a negative exponent only of a base of 1 or more;
//   - slength, charat and tochar only of ASCII texts (the interpreter counts bytes), aschar
//     only of codes 32..126; texts with Polish and German letters are only joined, compared
//     and printed;
//   - reals are never compared for equality, and no NaN, infinity or -0.0 is made on purpose.
// User functions are called by call blocks only: the interpreter does not call them inside
// expressions.

#include <cstdint>
#include <random>
#include <string>
#include <vector>

// rtAscii: a text of at least one character, all of them ASCII.
enum class TRandomType { rtInteger, rtReal, rtBoolean, rtText, rtAscii, rtChar };

// The same numbers on every platform: std::mt19937_64 is fully specified, and the reductions
// to a range are our own rather than the library's distributions.
class TRandomSource {
public:
  explicit TRandomSource(std::uint64_t seed) : FEngine(seed) {}
  // A number in [low, high].
  std::int64_t Between(std::int64_t low, std::int64_t high);
  // True with a chance of percent in 100.
  bool Chance(int percent) { return Between(0, 99) < percent; }
  template <typename T>
  const T& Pick(const std::vector<T>& items)
  {
    return items[static_cast<std::size_t>(Between(0, static_cast<std::int64_t>(items.size()) - 1))];
  }

private:
  std::mt19937_64 FEngine;
};

// An expression's text and, for numbers, a bound on its absolute value.
struct TRandomValue {
  std::string Text;
  double Bound = 0;
};

// The largest bound of an expression: well inside 32 bits, so that one more addition of a
// bounded variable cannot overflow either. The extended charts go up to 2^50, beyond 32 bits
// but inside the 2^53 to which JavaScript's numbers are exact.
inline double MaxBound = 1e9;
// The bound of every integer and real variable and parameter: assignments keep to it.
inline double VariableBound = 1000;
// The extended charts (ndrandom --extended): wider integers and shifts, functions that share
// the main program's variables. Off, every seed gives the charts it always gave.
inline bool Extended = false;
// Switches the extended charts on, with their bounds.
inline void UseExtendedCharts()
{
  Extended = true;
  MaxBound = 1125899906842624.0;  // 2^50
  VariableBound = 1e9;
}

// A user function as its callers see it; Result is meaningless when HasResult is false.
struct TRandomCallee {
  std::string Name;
  std::vector<TRandomType> Parameters;
  bool HasResult = false;
  TRandomType Result = TRandomType::rtInteger;
};

// A name an expression may read, with the bound of its value.
struct TRandomName {
  std::string Name;
  double Bound = VariableBound;
};

// The names an expression may read, by type. Texts may hold any letters; AsciiTexts hold at
// least one ASCII character. The arrays are one-dimensional, of integers and of reals.
struct TRandomScope {
  std::vector<TRandomName> Integers;
  std::vector<TRandomName> Reals;
  std::vector<std::string> Booleans;
  std::vector<std::string> Texts;
  std::vector<std::string> AsciiTexts;
  std::vector<std::string> Chars;
  std::string IntegerArray;
  std::string RealArray;
  std::int64_t ArraySize = 0;
};

class TRandomExpression {
public:
  TRandomExpression(TRandomSource& random, const TRandomScope& scope) : FRandom(random), FScope(scope) {}
  TRandomValue Make(TRandomType type, int depth);
  std::string Text(TRandomType type, int depth) { return Make(type, depth).Text; }
  // An integer or real expression whose bound is at most the given one; a leaf when several
  // tries found none.
  TRandomValue Bounded(TRandomType type, int depth, double bound);
  // Literals of each type.
  TRandomValue IntegerLiteral();
  TRandomValue RealLiteral();
  std::string TextLiteral(bool ascii);
  std::string CharLiteral();
  // An index of an array of the scope's size: a literal, or abs(e) mod size.
  std::string Index(int depth);
  // The call of a user function with arguments of its parameters' types, for a call block.
  std::string Call(const TRandomCallee& callee, int depth);

private:
  TRandomValue Leaf(TRandomType type);
  TRandomValue Integer(int depth);
  TRandomValue Real(int depth);
  std::string Boolean(int depth);
  std::string Text(int depth);
  std::string Ascii(int depth);
  std::string Char(int depth);
  // A number of either type, for the operations that take both.
  TRandomValue Number(int depth);
  // A divisor that is never 0: a literal or abs(e) + 1; its smallest absolute value is 1.
  std::string Divisor(int depth, bool real);
  // The extended charts' operands that a language may keep narrower or wider than the
  // interpreter's 64-bit integers and doubles: character codes under not and shifts, and real
  // built-ins whose exact result differs from the double one, under trunc, subtraction and
  // ordering.
  TRandomValue NotOfCharCode(int depth);
  TRandomValue ShiftOfCharCode(int depth);
  TRandomValue TruncOfRealBuiltIn(int depth);
  TRandomValue SquareMinusProduct(int depth);
  std::string SquareAgainstProduct(int depth);
  // A quotient no binary fraction holds, such as (3 / 10); written twice where it is used, so
  // it is kept small.
  std::string Decimal(int depth);
  // The square of the base as a real built-in: power(b, 2) or (b ** 2).
  std::string SquareOf(const std::string& base);

  TRandomSource& FRandom;
  const TRandomScope& FScope;
};
