/*
 * Converts colours to and from the project file's text. One table of named colours serves both
 * directions. Writing looks only at its first sixteen entries and otherwise falls back to a "$"
 * hexadecimal form. Reading tries a name first, and only for text starting with "c", then an
 * integer.
 */
#include "flowchart/model/ColorText.h"

#include "flowchart/model/ModelText.h"

#include <array>
#include <cstdio>

namespace {

struct TNamedColor {
  std::string_view Name;
  TColor Value;
};

// The sixteen standard colours, written by name; clNone and clDefault are only read.
constexpr std::array<TNamedColor, 18> NamedColors = {{
    {"clBlack", 0x000000},
    {"clMaroon", 0x000080},
    {"clGreen", 0x008000},
    {"clOlive", 0x008080},
    {"clNavy", 0x800000},
    {"clPurple", 0x800080},
    {"clTeal", 0x808000},
    {"clGray", 0x808080},
    {"clSilver", 0xC0C0C0},
    {"clRed", 0x0000FF},
    {"clLime", 0x00FF00},
    {"clYellow", 0x00FFFF},
    {"clBlue", 0xFF0000},
    {"clFuchsia", 0xFF00FF},
    {"clAqua", 0xFFFF00},
    {"clWhite", 0xFFFFFF},
    {"clNone", clNone},
    {"clDefault", clDefault},
}};

constexpr std::size_t WrittenNames = 16;

}  // namespace

std::string ColorToText(TColor color)
{
  for (std::size_t i = 0; i < WrittenNames; ++i) {
    if (NamedColors[i].Value == color) {
      return std::string(NamedColors[i].Name);
    }
  }
  char buffer[16];
  // Eight uppercase hex digits of the unsigned value, for example 0x123456 becomes "$00123456".
  std::snprintf(buffer, sizeof buffer, "$%08X", static_cast<unsigned>(color));
  return buffer;
}

bool TextToColor(std::string_view text, TColor& color)
{
  text = text.substr(0, 255);
  // Names all begin with "cl"; numbers never do.
  if (!text.empty() && (text[0] == 'c' || text[0] == 'C')) {
    for (const TNamedColor& named : NamedColors) {
      if (ModelText::EqualsIgnoreCase(text, named.Name)) {
        color = named.Value;
        return true;
      }
    }
  }
  std::int64_t value = 0;
  // Both the signed and the unsigned 32-bit range are accepted, so -1 and 4294967295 both give the
  // bit pattern 0xFFFFFFFF. Anything outside them fails and leaves color untouched.
  if (!ModelText::TryParseInt64(text, value) || value < INT32_MIN || value > UINT32_MAX) {
    return false;
  }
  color = static_cast<TColor>(static_cast<std::uint32_t>(value));
  return true;
}
