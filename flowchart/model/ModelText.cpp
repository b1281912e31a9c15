/*
 * Locale-free text helpers for the project file: trimming and blank tests by byte value,
 * ASCII-only case handling, and number parsing and float formatting built on std::from_chars and
 * std::to_chars, which never consult the locale. Each parser reports failure through its return
 * value and leaves value untouched when it returns false.
 */
#include "flowchart/model/ModelText.h"

#include <charconv>
#include <cmath>

namespace ModelText {

std::string Trim(std::string_view text)
{
  std::size_t b = 0;
  std::size_t e = text.size();
  // The unsigned cast keeps UTF-8 bytes (128 and up) from counting as blanks; an all-blank text
  // ends with b == e and gives an empty string.
  while (b < e && static_cast<unsigned char>(text[b]) < 33) {
    ++b;
  }
  while (e > b && static_cast<unsigned char>(text[e - 1]) < 33) {
    --e;
  }
  return std::string(text.substr(b, e - b));
}

bool IsBlank(std::string_view text)
{
  for (char c : text) {
    if (static_cast<unsigned char>(c) >= 33) {
      return false;
    }
  }
  return true;
}

std::string Lower(std::string_view text)
{
  std::string out(text);
  for (char& c : out) {
    // Only A to Z change, and bytes outside ASCII pass through as they are.
    if (c >= 'A' && c <= 'Z') {
      c = static_cast<char>(c - 'A' + 'a');
    }
  }
  return out;
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b)
{
  if (a.size() != b.size()) {
    return false;
  }
  for (std::size_t i = 0; i < a.size(); ++i) {
    char x = a[i];
    char y = b[i];
    if (x >= 'A' && x <= 'Z') {
      x = static_cast<char>(x - 'A' + 'a');
    }
    if (y >= 'A' && y <= 'Z') {
      y = static_cast<char>(y - 'A' + 'a');
    }
    if (x != y) {
      return false;
    }
  }
  return true;
}

bool TryParseInt64(std::string_view text, std::int64_t& value)
{
  std::size_t i = 0;
  // Only leading spaces and tabs are skipped; a blank after the number fails because from_chars
  // must reach the end.
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) {
    ++i;
  }
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    negative = text[i] == '-';
    ++i;
  }
  int base = 10;
  // The sign comes before "$", so "-$10" reads as -16; from_chars takes no sign for an unsigned
  // type, so "+-5" fails.
  if (i < text.size() && text[i] == '$') {
    base = 16;
    ++i;
  }
  if (i >= text.size()) {
    return false;
  }
  // Magnitudes go through uint64 so that "$FFFFFFFFFFFFFFFF" and the most negative value fit.
  std::uint64_t magnitude = 0;
  const char* first = text.data() + i;
  const char* last = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(first, last, magnitude, base);
  if (ec != std::errc() || ptr != last) {
    return false;
  }
  if (base == 16) {
    // Hex text is taken as a 64-bit pattern with no range check: "$FFFFFFFFFFFFFFFF" becomes -1.
    value = static_cast<std::int64_t>(magnitude);
    if (negative) {
      value = -value;
    }
    return true;
  }
  if (negative) {
    // A negative decimal may reach one past INT64_MAX: "-9223372036854775808" gives magnitude
    // 2^63, and 0u - magnitude wraps to INT64_MIN with no signed overflow.
    if (magnitude > static_cast<std::uint64_t>(INT64_MAX) + 1u) {
      return false;
    }
    value = static_cast<std::int64_t>(0u - magnitude);
  } else {
    if (magnitude > static_cast<std::uint64_t>(INT64_MAX)) {
      return false;
    }
    value = static_cast<std::int64_t>(magnitude);
  }
  return true;
}

bool TryParseDouble(std::string_view text, double& value)
{
  std::size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) {
    ++i;
  }
  // from_chars accepts a leading "-" but not "+", so a plus sign is skipped here.
  if (i < text.size() && text[i] == '+') {
    ++i;
  }
  if (i >= text.size()) {
    return false;
  }
  const char* first = text.data() + i;
  const char* last = text.data() + text.size();
  double parsed = 0.0;
  auto [ptr, ec] = std::from_chars(first, last, parsed, std::chars_format::general);
  // Overflow shows up as an error code, and "inf" and "nan", which the general format accepts, are
  // refused by isfinite.
  if (ec != std::errc() || ptr != last || !std::isfinite(parsed)) {
    return false;
  }
  value = parsed;
  return true;
}

std::string FormatSingle(float value)
{
  char buffer[64];
  // to_chars with no format gives the shortest text that reads back as the same float; 64 bytes is
  // more than any float needs.
  auto [ptr, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
  if (ec != std::errc()) {
    return "0";
  }
  return std::string(buffer, ptr);
}

}  // namespace ModelText
