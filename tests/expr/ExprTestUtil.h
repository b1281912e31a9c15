#pragma once
// Helpers shared by the expression-language tests: token lists as compact text.

#include <string>

#include "expr/TextHelpers.h"
#include "expr/Tokens.h"

// "Variable(x)@1" for one token: the kind without "atk", its value when it has one (integers
// with a width letter: 1000 for Int64, 2i32 for Int32), and its position.
inline std::string TokenText(const TTVCBAlgToken& t, bool withPosition = true)
{
  std::string s = AlgTokenKindName(t.Kind) + 3;
  const TVariant& v = t.Value;
  if (!v.IsEmpty()) {
    s += '(';
    if (v.Kind() == TVariantKind::vkInt32)
      s += IntToText(v.AsInt64()) + "i32";
    else if (v.Kind() == TVariantKind::vkInt8)
      s += IntToText(v.AsInt64()) + "i8";
    else if (v.IsFloating())
      s += v.ToText() + "r";
    else if (v.IsString())
      s += "'" + v.AsString() + "'";
    else
      s += v.ToText();
    s += ')';
  }
  if (withPosition) s += "@" + IntToText(t.Position);
  return s;
}

inline std::string TokensText(const TTVCBAlgTokenDeque& list, bool withPosition = true)
{
  std::string s;
  for (const TTVCBAlgToken& t : list) {
    if (!s.empty()) s += ' ';
    s += TokenText(t, withPosition);
  }
  return s;
}
