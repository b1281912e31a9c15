/*
 * Implements the code generator's text helpers: repeating a text, filling a language table with a
 * "<!>" default, and comparing a version text with ProgramVersion after reading both as integers
 * with their dots removed.
 */
#include "flowchart/codegen/Basics.h"

#include <charconv>

std::string RepeatString(std::string_view text, std::int64_t count)
{
  std::string out;
  if (count <= 0 || text.empty()) return out;
  const std::size_t size = text.size() * static_cast<std::size_t>(count);
  out.reserve(size);
  out += text;
  // Doubling what is there: deep code repeats its indentation a thousand times per line.
  while (out.size() * 2 <= size)
    out.append(out);
  // The last step tops up the remainder from the front. For example, "ab" five times needs 10
  // bytes; doubling gives 2, 4 and 8 bytes, and this append copies the first 2 bytes to reach 10.
  out.append(out, 0, size - out.size());
  return out;
}

TTVCBProgrammingLanguageArray MakeLanguageArray(std::initializer_list<std::string_view> texts)
{
  TTVCBProgrammingLanguageArray out;
  out.fill("<!>");
  std::size_t i = 0;
  for (auto text : texts) {
    // Texts beyond the table's size are dropped, and missing ones keep "<!>".
    if (i >= out.size()) break;
    out[i++] = std::string(text);
  }
  return out;
}

namespace {

std::uint64_t VersionNumber(std::string_view text)
{
  std::string digits;
  for (char c : text)
    if (c != '.') digits += c;
  std::uint64_t value = 0;
  const char* end = digits.data() + digits.size();
  const auto [ptr, ec] = std::from_chars(digits.data(), end, value);
  // An empty text, any character other than a digit, or a value beyond 64 bits makes the
  // conversion fail.
  if (digits.empty() || ec != std::errc() || ptr != end)
    throw ETVCBConvertError("\"" + digits + "\" is an invalid integer");
  return value;
}

}  // namespace

int CompareVersion(std::string_view text)
{
  const std::uint64_t given = VersionNumber(text);
  const std::uint64_t own = VersionNumber(ProgramVersion);
  return given < own ? -1 : (given > own ? 1 : 0);
}
