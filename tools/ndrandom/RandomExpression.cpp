#include "tools/ndrandom/RandomExpression.h"

namespace {

const std::vector<std::string> TextWords = {"zażółć", "gęślą", "jaźń", "Łódź", "Straße", "Größe",
                                            "Äpfel", "über", "Nodrel", "abc", " ", ""};

std::string Paren(const std::string& text) { return "(" + text + ")"; }

} // namespace

std::int64_t TRandomSource::Between(std::int64_t low, std::int64_t high)
{
  // Rejection sampling keeps every value equally likely without the library's distributions,
  // whose algorithms differ between standard libraries.
  const std::uint64_t span = static_cast<std::uint64_t>(high - low) + 1;
  const std::uint64_t limit = UINT64_MAX - UINT64_MAX % span;
  std::uint64_t value = FEngine();
  while (value >= limit) value = FEngine();
  return low + static_cast<std::int64_t>(value % span);
}

std::string TRandomExpression::IntegerLiteral()
{
  const std::int64_t value = FRandom.Chance(80) ? FRandom.Between(0, 20) : FRandom.Between(-100, 100);
  return value < 0 ? Paren(std::to_string(value)) : std::to_string(value);
}

std::string TRandomExpression::RealLiteral()
{
  // Quarters are exact in binary, so the literal itself never differs between languages.
  const std::int64_t quarters = FRandom.Between(-40, 40);
  std::string text = std::to_string(quarters / 4) + "." + std::to_string((quarters < 0 ? -quarters : quarters) % 4 * 25);
  if (quarters < 0 && quarters / 4 == 0) text = "-" + text;
  return quarters < 0 ? Paren(text) : text;
}

std::string TRandomExpression::TextLiteral() { return "'" + FRandom.Pick(TextWords) + "'"; }

std::string TRandomExpression::ArrayElement()
{
  return FScope.ArrayName + "[" + std::to_string(FRandom.Between(0, FScope.ArraySize - 1)) + "]";
}

std::string TRandomExpression::Leaf(TRandomType type)
{
  const bool literal = FRandom.Chance(35);
  switch (type) {
  case TRandomType::rtInteger:
    if (literal || FScope.Integers.empty()) return IntegerLiteral();
    if (!FScope.ArrayName.empty() && FRandom.Chance(25)) return ArrayElement();
    return FRandom.Pick(FScope.Integers);
  case TRandomType::rtReal:
    if (literal || FScope.Reals.empty()) return RealLiteral();
    return FRandom.Pick(FScope.Reals);
  case TRandomType::rtBoolean:
    if (literal || FScope.Booleans.empty()) return FRandom.Chance(50) ? "true" : "false";
    return FRandom.Pick(FScope.Booleans);
  case TRandomType::rtText:
    if (literal || FScope.Texts.empty()) return TextLiteral();
    return FRandom.Pick(FScope.Texts);
  }
  return {};
}

std::string TRandomExpression::Make(TRandomType type, int depth)
{
  if (depth <= 0 || FRandom.Chance(25)) return Leaf(type);
  switch (type) {
  case TRandomType::rtInteger: return Integer(depth);
  case TRandomType::rtReal: return Real(depth);
  case TRandomType::rtBoolean: return Boolean(depth);
  case TRandomType::rtText: return Text(depth);
  }
  return {};
}

std::string TRandomExpression::Integer(int depth)
{
  const auto sub = [&] { return Make(TRandomType::rtInteger, depth - 1); };
  const auto leaf = [&] { return Leaf(TRandomType::rtInteger); };
  switch (FRandom.Between(0, 11)) {
  case 0: return Paren(sub() + " + " + sub());
  case 1: return Paren(sub() + " - " + sub());
  // One factor is a leaf, so a product of depth two stays below 10^9.
  case 2: return Paren(sub() + " * " + leaf());
  case 3: return Paren(sub() + " div " + std::to_string(FRandom.Between(1, 9)));
  case 4: return Paren(sub() + " mod " + std::to_string(FRandom.Between(2, 9)));
  case 5: return "abs(" + sub() + ")";
  case 6: return "sqr(" + leaf() + ")";
  case 7: return std::string(FRandom.Chance(50) ? "min(" : "max(") + sub() + ", " + sub() + ")";
  case 8: return "slength(" + Make(TRandomType::rtText, depth - 1) + ")";
  // Reals may grow in loops: only a bounded real becomes an integer.
  case 9: {
    static const std::vector<std::string> rounders = {"round", "trunc", "floor", "ceil"};
    return FRandom.Pick(rounders) + "(" + (FRandom.Chance(50) ? RealLiteral()
                                          : "sin(" + Make(TRandomType::rtReal, depth - 1) + ") * 100")
           + ")";
  }
  case 10: return "sign(" + sub() + ")";
  default: return "alength(" + (FScope.ArrayName.empty() ? std::string("a") : FScope.ArrayName) + ")";
  }
}

std::string TRandomExpression::Real(int depth)
{
  const auto sub = [&] { return Make(TRandomType::rtReal, depth - 1); };
  switch (FRandom.Between(0, 7)) {
  case 0: return Paren(sub() + " + " + sub());
  case 1: return Paren(sub() + " - " + sub());
  case 2: return Paren(sub() + " * " + (FRandom.Chance(50) ? "0.5" : "1.25"));
  case 3: return Paren(sub() + " / " + std::to_string(FRandom.Between(2, 8)));
  case 4: return "sqrt(abs(" + sub() + "))";
  case 5: return "todouble(" + Make(TRandomType::rtInteger, depth - 1) + ")";
  case 6: return "abs(" + sub() + ")";
  default: return std::string(FRandom.Chance(50) ? "min(" : "max(") + sub() + ", " + sub() + ")";
  }
}

std::string TRandomExpression::Boolean(int depth)
{
  static const std::vector<std::string> comparisons = {"=", "<>", "<", ">", "<=", ">="};
  static const std::vector<std::string> orderings = {"<", ">"};
  switch (FRandom.Between(0, 6)) {
  case 0:
    return Paren(Make(TRandomType::rtInteger, depth - 1) + " " + FRandom.Pick(comparisons) + " "
                 + Make(TRandomType::rtInteger, depth - 1));
  // Reals are only ordered, never compared for equality.
  case 1:
    return Paren(Make(TRandomType::rtReal, depth - 1) + " " + FRandom.Pick(orderings) + " "
                 + Make(TRandomType::rtReal, depth - 1));
  case 2:
    return Paren(Make(TRandomType::rtText, depth - 1) + (FRandom.Chance(50) ? " = " : " <> ")
                 + Make(TRandomType::rtText, depth - 1));
  case 3: return Paren(Make(TRandomType::rtBoolean, depth - 1) + " and " + Make(TRandomType::rtBoolean, depth - 1));
  case 4: return Paren(Make(TRandomType::rtBoolean, depth - 1) + " or " + Make(TRandomType::rtBoolean, depth - 1));
  case 5: return Paren(Make(TRandomType::rtBoolean, depth - 1) + " xor " + Make(TRandomType::rtBoolean, depth - 1));
  default: return "not " + Paren(Make(TRandomType::rtBoolean, depth - 1));
  }
}

std::string TRandomExpression::Text(int depth)
{
  switch (FRandom.Between(0, 2)) {
  case 0: return Paren(Make(TRandomType::rtText, depth - 1) + " + " + Make(TRandomType::rtText, depth - 1));
  case 1: return "tostring(" + Make(TRandomType::rtInteger, depth - 1) + ")";
  default: return Paren(TextLiteral() + " + tostring(" + Make(TRandomType::rtInteger, depth - 1) + ")");
  }
}
