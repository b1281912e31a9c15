// Names for the rows of a value-parameterized suite. CTest lists every row by its GoogleTest name
// (the suites are registered with NO_PRETTY_VALUES: the printed value of a row would be its
// bytes), so each INSTANTIATE_TEST_SUITE_P names its rows by what they hold.
#pragma once

#include <cstddef>
#include <cstdio>
#include <functional>
#include <string>
#include <string_view>

namespace NodrelTest {

// TEXT as a test name: letters, digits and underscores stay, an operator sign becomes a word
// ("a+1" is "a_plus_1"), a control character or a byte outside ASCII its hex code ("x0B"), and
// blanks, brackets, commas and quotes part words with one underscore. At most 60 characters;
// "empty" when nothing is left.
inline std::string RowName(std::string_view text)
{
  constexpr std::size_t maxLength = 60;
  std::string name;
  const auto word = [&name](std::string_view w) {
    if (!name.empty() && name.back() != '_') name += '_';
    name += w;
    name += '_';
  };
  for (const char c : text) {
    const unsigned char byte = static_cast<unsigned char>(c);
    if (byte >= 0x80 || byte < 0x20 || byte == 0x7F) {
      char hex[4];
      std::snprintf(hex, sizeof hex, "x%02X", byte);
      name += hex;
    } else if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_') {
      name += c;
    } else {
      switch (c) {
        case '+': word("plus"); break;
        case '-': word("minus"); break;
        case '*': word("times"); break;
        case '/': word("slash"); break;
        case '=': word("eq"); break;
        case '<': word("lt"); break;
        case '>': word("gt"); break;
        case ':': word("colon"); break;
        case '.': word("dot"); break;
        case '$': word("dollar"); break;
        case '%': word("percent"); break;
        case '&': word("amp"); break;
        case '#': word("hash"); break;
        case ';': word("semicolon"); break;
        default:
          if (!name.empty() && name.back() != '_') name += '_';
      }
    }
  }
  if (name.size() > maxLength) name.resize(maxLength);
  while (!name.empty() && name.back() == '_')
    name.pop_back();
  return name.empty() ? "empty" : name;
}

// A name generator for INSTANTIATE_TEST_SUITE_P over the table ROWS: each row is named by
// RowName(text(row)), and a row whose name an earlier row has already taken gets "_row" and its
// index after it, so that no two rows share a name.
template <typename Rows, typename Text>
auto RowNames(const Rows& rows, Text text)
{
  return [&rows, text](const auto& info) {
    const auto nameOf = [&](const auto& row) { return RowName(std::invoke(text, row)); };
    const std::string name = nameOf(std::data(rows)[info.index]);
    for (std::size_t i = 0; i < info.index; ++i)
      if (nameOf(std::data(rows)[i]) == name) return name + "_row" + std::to_string(info.index);
    return name;
  };
}

}
