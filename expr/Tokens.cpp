#include "expr/Tokens.h"

#include <array>
#include <stdexcept>

TTVCBAlgToken TTVCBAlgTokenDeque::Get(std::size_t index) const
{
  if (index >= Size()) throw std::out_of_range("TTVCBAlgTokenDeque: index out of range");
  return FItems[FHead + index];
}

TTVCBAlgToken TTVCBAlgTokenDeque::PopFront()
{
  if (IsEmpty()) throw std::out_of_range("TTVCBAlgTokenDeque: empty");
  TTVCBAlgToken t = std::move(FItems[FHead]);
  if (++FHead == FItems.size()) Clear();
  return t;
}

TTVCBAlgToken TTVCBAlgTokenStack::Pop()
{
  if (FItems.empty()) throw std::out_of_range("TTVCBAlgTokenStack: empty");
  TTVCBAlgToken t = std::move(FItems.back());
  FItems.pop_back();
  return t;
}

const char* AlgTokenKindName(TTVCBAlgTokenKind kind) noexcept
{
  static constexpr std::array<const char*, AlgTokenKindCount> names = {"atkBracketOpen",
                                                                       "atkBracketClose",
                                                                       "atkAdd",
                                                                       "atkSubstract",
                                                                       "atkPlus",
                                                                       "atkMinus",
                                                                       "atkMultiply",
                                                                       "atkIDivide",
                                                                       "atkRDivide",
                                                                       "atkPower",
                                                                       "atkInteger",
                                                                       "atkReal",
                                                                       "atkBoolean",
                                                                       "atkString",
                                                                       "atkChar",
                                                                       "atkVariable",
                                                                       "atkComma",
                                                                       "atkFunction",
                                                                       "atkShiftLeft",
                                                                       "atkShiftRight",
                                                                       "atkAnd",
                                                                       "atkOr",
                                                                       "atkXor",
                                                                       "atkAssignment",
                                                                       "atkEqual",
                                                                       "atkNotEqual",
                                                                       "atkLess",
                                                                       "atkLessEqual",
                                                                       "atkGreater",
                                                                       "atkGreaterEqual",
                                                                       "atkNot",
                                                                       "atkModulo",
                                                                       "atkArrayOpenElement",
                                                                       "atkArrayCloseElement"};
  const auto i = static_cast<std::int32_t>(kind);
  if (i < 0 || i >= AlgTokenKindCount) return "atkUnknown";
  return names[static_cast<std::size_t>(i)];
}
