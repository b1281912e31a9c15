#pragma once
// Small text helpers shared by the expression language and its users. Strings are UTF-8 bytes;
// positions and counts are 1-based. The Text* operations count code points, while the
// white-space tests look at single bytes.

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

// Decimal text, "-" before a negative value.
std::string IntToText(std::int64_t value);

// Reads an integer: optional leading blanks/tabs, an optional sign, then decimal digits, or
// hexadecimal digits after "$", "x", "X", "0x" or "0X", binary after "%", octal after "&".
// A hexadecimal, binary or octal value that fills all 64 bits reads as negative. False when the
// text is empty, no integer, out of range or longer than 255 bytes.
bool TryTextToInt(std::string_view text, std::int64_t& value);
// The same, giving 0 on failure.
std::int64_t TextToInt(std::string_view text);

// text repeated count times; empty when count < 1.
std::string RepeatText(std::string_view text, std::int64_t count);

// Number of UTF-8 code points. An ill-formed sequence counts one code point per byte.
std::int64_t TextLength(std::string_view text);
// Code points start .. start+count-1 (1-based); empty when start lies beyond the end.
std::string TextCopy(std::string_view text, std::int64_t start, std::int64_t count);
std::string TextCopyFrom(std::string_view text, std::int64_t start);
// One code point as a text.
std::string TextCharAt(std::string_view text, std::int64_t position);
// Code-point position of the first occurrence of sub at or after code point start; 0 when
// there is none, when start < 1 or when sub is empty.
std::int64_t TextPos(std::string_view text, std::string_view sub, std::int64_t start = 1);
bool TextContains(std::string_view text, std::string_view sub, std::int64_t start = 1);

// TAB, LF, FF, CR or space at byte `position` (1-based); false outside 1 .. TextLength(text).
bool IsWhiteSpaceAt(std::string_view text, std::int64_t position);
// The tokenizer's white-space rule: TAB, LF, FF, CR, space (not vertical tab).
bool IsWhiteSpaceChar(char c);

// ASCII lower case (names of the language are ASCII).
std::string LowerCaseText(std::string_view text);
// Removes leading and trailing bytes of value 32 or less.
std::string_view TrimText(std::string_view text);

// Generic array builder: a new vector holding copies of the given elements in order.
template <typename T>
struct TTVFuncs {
  static std::vector<T> NewArray(std::initializer_list<T> items) { return std::vector<T>(items); }
};
