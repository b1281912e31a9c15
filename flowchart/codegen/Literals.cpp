/*
 * Writes values as literals of each target language: texts and characters, integers, reals and
 * booleans. It also makes a line of text fit inside a comment without ending that comment early.
 * Quotes, boolean words and the special real values come from the dictionary. FreePascal texts use
 * PascalText's quoted runs and #codes, and every other language uses CText's backslash escapes.
 */
#include "flowchart/codegen/Literals.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "expr/FloatFormat.h"
#include "expr/TextHelpers.h"
#include "flowchart/codegen/Dictionary.h"

namespace {

// Only bytes below 32 count; bytes of 128 and above, such as the parts of UTF-8 characters, pass
// through unchanged.
bool IsControl(unsigned char c) { return c < 32; }

// Quoted runs alternate with #codes for control bytes, and quotes are doubled. Examples: "a\tb"
// gives 'a'#9'b', "it's" gives 'it''s', and an empty text gives ''.
std::string PascalText(std::string_view text)
{
  if (text.empty()) return "''";
  std::string out;
  bool open = false;
  for (const char ch : text) {
    const unsigned char c = static_cast<unsigned char>(ch);
    if (IsControl(c)) {
      if (open) out += '\'';
      open = false;
      out += '#' + std::to_string(c);
      continue;
    }
    if (!open) out += '\'';
    open = true;
    out += ch;
    if (ch == '\'') out += '\'';
  }
  if (open) out += '\'';
  return out;
}

std::string CText(std::string_view text, char quote, TTVCBProgrammingLanguage language)
{
  std::string out(1, quote);
  char buf[8];
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char ch = text[i];
    const unsigned char c = static_cast<unsigned char>(ch);
    // Characters that JavaScript (ES5) and C# read as line ends even inside a text.
    if (language == tvJavaScript || language == tvCSharp) {
      if (c == 0xE2 && i + 2 < text.size() && static_cast<unsigned char>(text[i + 1]) == 0x80
          && (static_cast<unsigned char>(text[i + 2]) == 0xA8 || static_cast<unsigned char>(text[i + 2]) == 0xA9)) {
        out += static_cast<unsigned char>(text[i + 2]) == 0xA8 ? "\\u2028" : "\\u2029";
        i += 2;
        continue;
      }
      if (language == tvCSharp && c == 0xC2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) == 0x85) {
        out += "\\u0085";
        ++i;
        continue;
      }
    }
    if (ch == quote || ch == '\\') {
      out += '\\';
      out += ch;
    } else if (ch == '\r') {
      out += "\\r";
    } else if (ch == '\n') {
      out += "\\n";
    } else if (ch == '\t') {
      out += "\\t";
    } else if (IsControl(c)) {
      switch (language) {
        case tvCpp:
        case tvJava:
          // Example: byte 1 becomes "\001".
          std::snprintf(buf, sizeof buf, "\\%03o", c);  // three digits never run into what follows
          break;
        case tvCSharp:
          std::snprintf(buf, sizeof buf, "\\u%04X", c);  // \x would take following hex digits too
          break;
        // JavaScript and Python take the two-digit form: byte 1 becomes "\x01".
        default: std::snprintf(buf, sizeof buf, "\\x%02X", c); break;
      }
      out += buf;
    } else if (ch == '?' && language == tvCpp && i > 0 && text[i - 1] == '?') {
      out += "\\?";  // "??x" is a trigraph in C++11
    } else {
      out += ch;
    }
  }
  out += quote;
  return out;
}

}  // namespace

std::string TextLiteral(std::string_view text, bool asChar, TTVCBProgrammingLanguage language)
{
  const std::string& quote = GetLangDefinition(asChar ? "q_chr" : "q_str", language);
  if (language == tvFreePascal && quote == "'") return PascalText(text);
  // An empty quote text falls back to '"'.
  return CText(text, quote.empty() ? '"' : quote[0], language);
}

std::string IntegerLiteral(std::int64_t value, TTVCBProgrammingLanguage language)
{
  std::string text = IntToText(value);
  // Only values outside the 32-bit range get a suffix: 3000000000 becomes "3000000000LL" in C++
  // and "3000000000L" in Java and C#.
  if ((language == tvJava || language == tvCSharp || language == tvCpp)
      && (value > std::numeric_limits<std::int32_t>::max() || value < std::numeric_limits<std::int32_t>::min()))
    text += language == tvCpp ? "LL" : "L";
  return text;
}

std::string RealLiteral(double value, bool keepPoint, TTVCBProgrammingLanguage language)
{
  if (std::isnan(value)) return GetLangDefinition("v:nan", language);
  if (std::isinf(value)) return GetLangDefinition(value > 0 ? "v:infinity" : "v:neginfinity", language);
  std::string text = FloatToText(value);
  // Fifteen digits read back as another double where the value needs more (1/3, the largest
  // double): then the shortest text that reads back exactly.
  if (std::strtod(text.c_str(), nullptr) != value) {
    char buffer[40];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    text.assign(buffer, result.ptr);
    // to_chars writes a lower-case 'e'; it is made upper-case to match the rest of the output and
    // the check for "E" below.
    for (char& c : text)
      if (c == 'e') c = 'E';
  }
  // Example: "3" becomes "3.0"; "2.5" and "1E20" stay as they are.
  if (keepPoint && text.find_first_of(".E") == std::string::npos) text += ".0";
  return text;
}

std::string BooleanLiteral(bool value, TTVCBProgrammingLanguage language)
{
  return GetLangDefinition(value ? "true" : "false", language);
}

std::string CommentText(std::string_view line, TTVCBProgrammingLanguage language)
{
  std::string out;
  out.reserve(line.size());
  for (std::size_t i = 0; i < line.size(); ++i) {
    const char ch = line[i];
    const char next = i + 1 < line.size() ? line[i + 1] : '\0';
    switch (language) {
      // A '}' would close a FreePascal { } comment, so it is written as ')'.
      case tvFreePascal: out += ch == '}' ? ')' : ch; break;
      case tvPython:
        // Backslashes and double quotes are escaped so that the text cannot end a """ block.
        if (ch == '\\' || ch == '"') out += '\\';
        out += ch;
        break;
      default:
        out += ch;
        if (ch == '*' && next == '/') out += ' ';
        if (language == tvJava && ch == '\\' && next == 'u') out += ' ';
        break;
    }
  }
  return out;
}
