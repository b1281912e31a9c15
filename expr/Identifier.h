#pragma once

#include <string>
#include <string_view>

// The text with every byte that cannot stand in an identifier replaced by "_": ASCII letters
// and "_" stay, digits stay except in the first position, every other byte (each byte of a
// multi-byte UTF-8 character included) becomes "_". The result has as many bytes as the text.
std::string MakeIdentifier(std::string_view text);

// An ASCII letter, digit or "_": a byte that may stand in an identifier. Inline: the code
// generator asks it for every byte of a whole program.
inline bool IsIdentifierChar(char c)
{
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
}
