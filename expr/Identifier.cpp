/*
 * Copies the text, then overwrites in place each byte IsIdentifierChar refuses, and a leading
 * digit.
 */
#include "expr/Identifier.h"

std::string MakeIdentifier(std::string_view text)
{
  std::string out(text);
  for (std::size_t i = 0; i < out.size(); ++i) {
    const bool digit = out[i] >= '0' && out[i] <= '9';
    if (!IsIdentifierChar(out[i]) || (digit && i == 0)) out[i] = '_';
  }
  return out;
}
