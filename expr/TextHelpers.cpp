/*
 * Implements the text helpers on UTF-8 byte strings with 1-based code-point positions. Three local
 * helpers do the UTF-8 walking: CodePointBytes gives one code point's length, ByteOfCodePoint
 * walks from the start to a code point's byte offset, and CodePointsIn counts code points in a
 * byte range. TextLength, TextCopy and TextPos are built on them, so each call walks the text from
 * its start. TryTextToInt parses integers with its own prefix and overflow rules, and TextToInt
 * wraps it.
 */
#include "expr/TextHelpers.h"

#include <limits>

std::string IntToText(std::int64_t value) { return std::to_string(value); }

namespace {

int DigitValue(char c)
{
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  // 99 is not a digit in any base up to 16, so the base test in TryTextToInt rejects the byte.
  return 99;
}

// Length in bytes of the code point whose lead byte is `lead`, when the sequence that follows is
// well formed; 1 otherwise.
std::size_t CodePointBytes(std::string_view text, std::size_t at)
{
  const auto lead = static_cast<unsigned char>(text[at]);
  std::size_t len = 1;
  // Continuation bytes 0x80 to 0xBF and leads 0xF8 to 0xFF stay at length 1; C3 followed by A9 is
  // one two-byte code point, while C3 followed by 41 counts as two one-byte code points.
  if (lead >= 0xF0 && lead <= 0xF7)
    len = 4;
  else if (lead >= 0xE0)
    len = lead <= 0xEF ? 3 : 1;
  else if (lead >= 0xC0)
    len = 2;
  if (len == 1) return 1;
  if (at + len > text.size()) return 1;
  for (std::size_t k = 1; k < len; ++k)
    if ((static_cast<unsigned char>(text[at + k]) & 0xC0) != 0x80) return 1;
  return len;
}

// Byte offset at which code point `index` (0-based) begins, or npos when there is none.
std::size_t ByteOfCodePoint(std::string_view text, std::int64_t index)
{
  std::size_t at = 0;
  for (std::int64_t n = 0; n < index; ++n) {
    if (at >= text.size()) return std::string_view::npos;
    at += CodePointBytes(text, at);
  }
  // Index 0 gives 0 for a non-empty text; an index equal to the number of code points gives npos.
  return at < text.size() ? at : std::string_view::npos;
}

std::int64_t CodePointsIn(std::string_view text, std::size_t from, std::size_t to)
{
  std::int64_t n = 0;
  while (from < to) {
    from += CodePointBytes(text, from);
    ++n;
  }
  return n;
}

}  // namespace

bool TryTextToInt(std::string_view text, std::int64_t& value)
{
  if (text.size() > 255) return false;
  std::size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
    ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  unsigned base = 10;
  if (i < text.size()) {
    const char c = text[i];
    if (c == '$' || c == 'x' || c == 'X')
      base = 16, ++i;
    else if (c == '%')
      base = 2, ++i;
    else if (c == '&')
      base = 8, ++i;
    else if (c == '0' && i + 1 < text.size() && (text[i + 1] == 'x' || text[i + 1] == 'X'))
      base = 16, i += 2;
  }
  if (i >= text.size()) return false;
  std::uint64_t acc = 0;
  const std::uint64_t limit = std::numeric_limits<std::uint64_t>::max();
  for (; i < text.size(); ++i) {
    const int d = DigitValue(text[i]);
    if (d >= static_cast<int>(base)) return false;
    // Checks that acc * base + d stays within the 64-bit unsigned range before computing it.
    if (acc > (limit - static_cast<unsigned>(d)) / base) return false;
    acc = acc * base + static_cast<unsigned>(d);
  }
  if (base == 10) {
    const std::uint64_t maxPos = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
    // Decimal values are range-checked as signed; "-9223372036854775808" passes because the
    // negative side allows one more, and the wrap below turns 2^63 into the lowest int64.
    if (acc > maxPos + (negative ? 1 : 0)) return false;
  }
  // Two's complement: a based value filling all 64 bits is negative; negation wraps the same way.
  const std::uint64_t bits = negative ? (0 - acc) : acc;
  // "$FFFFFFFFFFFFFFFF" reads as -1, and so does "-$1".
  value = static_cast<std::int64_t>(bits);
  return true;
}

std::int64_t TextToInt(std::string_view text)
{
  std::int64_t v = 0;
  return TryTextToInt(text, v) ? v : 0;
}

std::string RepeatText(std::string_view text, std::int64_t count)
{
  std::string out;
  if (count < 1 || text.empty()) return out;
  out.reserve(text.size() * static_cast<std::size_t>(count));
  for (std::int64_t k = 0; k < count; ++k)
    out += text;
  return out;
}

std::int64_t TextLength(std::string_view text) { return CodePointsIn(text, 0, text.size()); }

std::string TextCopy(std::string_view text, std::int64_t start, std::int64_t count)
{
  if (start < 1 || count < 1) return {};
  const std::size_t from = ByteOfCodePoint(text, start - 1);
  if (from == std::string_view::npos) return {};
  std::size_t to = from;
  // A count running past the end stops at the last byte, so TextCopy("aéb", 2, 5) gives "éb".
  for (std::int64_t n = 0; n < count && to < text.size(); ++n)
    to += CodePointBytes(text, to);
  return std::string(text.substr(from, to - from));
}

std::string TextCopyFrom(std::string_view text, std::int64_t start) { return TextCopy(text, start, TextLength(text)); }

std::string TextCharAt(std::string_view text, std::int64_t position) { return TextCopy(text, position, 1); }

std::int64_t TextPos(std::string_view text, std::string_view sub, std::int64_t start)
{
  if (start < 1 || sub.empty()) return 0;
  const std::size_t from = ByteOfCodePoint(text, start - 1);
  if (from == std::string_view::npos) return 0;
  const std::size_t hit = text.find(sub, from);
  if (hit == std::string_view::npos) return 0;
  // Converts the byte hit back to code points counted from start: in "éab" searching "a" from 1,
  // from is 0 and hit is byte 2, one code point lies between, so the result is 2.
  return start + CodePointsIn(text, from, hit);
}

bool TextContains(std::string_view text, std::string_view sub, std::int64_t start)
{
  return TextPos(text, sub, start) > 0;
}

bool IsWhiteSpaceChar(char c) { return c == '\t' || c == '\n' || c == '\f' || c == '\r' || c == ' '; }

bool IsWhiteSpaceAt(std::string_view text, std::int64_t position)
{
  if (position < 1 || position > TextLength(text)) return false;
  // The bound is in code points but the test reads the byte at that byte offset.
  return IsWhiteSpaceChar(text[static_cast<std::size_t>(position - 1)]);
}

std::string LowerCaseText(std::string_view text)
{
  std::string out(text);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

std::string_view TrimText(std::string_view text)
{
  while (!text.empty() && static_cast<unsigned char>(text.front()) <= 32)
    text.remove_prefix(1);
  while (!text.empty() && static_cast<unsigned char>(text.back()) <= 32)
    text.remove_suffix(1);
  return text;
}
