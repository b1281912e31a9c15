#pragma once
// Random typed expressions of the flowchart language over a fixed set of variables. Integers
// stay well inside 32 bits: every integer assignment is reduced modulo 1000, and products take
// a single leaf as one factor, so no expression of depth two can leave the range.

#include <cstdint>
#include <random>
#include <string>
#include <vector>

enum class TRandomType { rtInteger, rtReal, rtBoolean, rtText };

// The same numbers on every platform: std::mt19937_64 is fully specified, and the reductions
// to a range are our own rather than the library's distributions.
class TRandomSource {
public:
  explicit TRandomSource(std::uint64_t seed) : FEngine(seed) {}
  // A number in [low, high].
  std::int64_t Between(std::int64_t low, std::int64_t high);
  // True with a chance of percent in 100.
  bool Chance(int percent) { return Between(0, 99) < percent; }
  template <typename T> const T& Pick(const std::vector<T>& items)
  {
    return items[static_cast<std::size_t>(Between(0, static_cast<std::int64_t>(items.size()) - 1))];
  }

private:
  std::mt19937_64 FEngine;
};

// The names an expression may read, by type; ArrayName is a one-dimensional integer array of
// ArraySize elements.
struct TRandomScope {
  std::vector<std::string> Integers;
  std::vector<std::string> Reals;
  std::vector<std::string> Booleans;
  std::vector<std::string> Texts;
  std::string ArrayName;
  std::int64_t ArraySize = 0;
};

class TRandomExpression {
public:
  TRandomExpression(TRandomSource& random, const TRandomScope& scope) : FRandom(random), FScope(scope) {}
  std::string Make(TRandomType type, int depth);
  // Literals of each type.
  std::string IntegerLiteral();
  std::string RealLiteral();
  std::string TextLiteral();
  // An array element with a literal index in range.
  std::string ArrayElement();

private:
  std::string Leaf(TRandomType type);
  std::string Integer(int depth);
  std::string Real(int depth);
  std::string Boolean(int depth);
  std::string Text(int depth);

  TRandomSource& FRandom;
  const TRandomScope& FScope;
};
