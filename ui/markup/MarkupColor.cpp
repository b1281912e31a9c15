/*
 * Turns colour and number text from the mark-up into values. ParseMarkupColor first tries the text
 * as a number through ParseMarkupInt, swapping red and blue so that a written RRGGBB becomes the
 * stored $BBGGRR order. Failing that, it reads the text as a colour name, looked up first in a
 * fixed table and then among names bound to roles of the application palette.
 */
#include "ui/markup/MarkupColor.h"

#include <QGuiApplication>
#include <QPalette>

#include <cstdint>
#include <limits>

namespace {

struct TNamedColor {
  const char* Name;
  TColor Color;
};

// The component library's standard and extended colour names, $BBGGRR.
constexpr TNamedColor NamedColors[] = {
    {"clBlack", 0x000000},      {"clMaroon", 0x000080},  {"clGreen", 0x008000}, {"clOlive", 0x008080},
    {"clNavy", 0x800000},       {"clPurple", 0x800080},  {"clTeal", 0x808000},  {"clGray", 0x808080},
    {"clSilver", 0xC0C0C0},     {"clRed", 0x0000FF},     {"clLime", 0x00FF00},  {"clYellow", 0x00FFFF},
    {"clBlue", 0xFF0000},       {"clFuchsia", 0xFF00FF}, {"clAqua", 0xFFFF00},  {"clWhite", 0xFFFFFF},
    {"clMoneyGreen", 0xC0DCC0}, {"clSkyBlue", 0xF0CAA6}, {"clCream", 0xF0FBFF}, {"clMedGray", 0xA4A0A0},
};

// The palette group and role that each system colour name reads.
struct TSystemColor {
  const char* Name;
  QPalette::ColorGroup Group;
  QPalette::ColorRole Role;
};

// System colours follow the running desktop's palette.
constexpr TSystemColor SystemColors[] = {
    {"clWindow", QPalette::Active, QPalette::Base},
    {"clWindowText", QPalette::Active, QPalette::WindowText},
    {"clBtnFace", QPalette::Active, QPalette::Button},
    {"clBtnText", QPalette::Active, QPalette::ButtonText},
    {"clHighlight", QPalette::Active, QPalette::Highlight},
    {"clHighlightText", QPalette::Active, QPalette::HighlightedText},
    {"clGrayText", QPalette::Disabled, QPalette::Text},
    {"clInfoBk", QPalette::Active, QPalette::ToolTipBase},
    {"clInfoText", QPalette::Active, QPalette::ToolTipText},
};

// Swaps the low and high bytes: 0x123456 becomes 0x563412.
TColor SwapRedBlue(unsigned v)
{
  return static_cast<TColor>(((v & 0xFFu) << 16) | (v & 0xFF00u) | ((v >> 16) & 0xFFu));
}

}  // namespace

std::optional<int> ParseMarkupInt(const QString& text)
{
  QString s = text;
  bool negative = false;
  if (s.startsWith(QLatin1Char('-')) || s.startsWith(QLatin1Char('+'))) {
    negative = s.front() == QLatin1Char('-');
    s.remove(0, 1);
  }
  int base = 10;
  if (s.startsWith(QLatin1Char('$'))) {
    base = 16;
    s.remove(0, 1);
  } else if (s.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)) {
    base = 16;
    s.remove(0, 2);
  }
  if (s.isEmpty()) {
    return std::nullopt;
  }
  // Hexadecimal may fill all 32 bits (a colour with its high byte set); decimal must fit an int.
  const long long limit =
      base == 16 ? 0xFFFFFFFFLL
                 : (negative ? -(long long)std::numeric_limits<int>::min() : std::numeric_limits<int>::max());
  // The value builds up in 64 bits; the limit check after each digit stops it long before it could
  // overflow.
  long long value = 0;
  for (const QChar ch : s) {
    int digit = -1;
    if (ch >= QLatin1Char('0') && ch <= QLatin1Char('9')) {
      digit = ch.unicode() - u'0';
    } else if (base == 16) {
      // Lower-casing first lets both A–F and a–f count as digits.
      const char16_t c = ch.toLower().unicode();
      digit = (c >= u'a' && c <= u'f') ? c - u'a' + 10 : -1;
    }
    // A letter in a decimal number, a character past 'f', or any space or second sign inside ends
    // the parse.
    if (digit < 0 || digit >= base) {
      return std::nullopt;
    }
    value = value * base + digit;
    if (value > limit) {
      return std::nullopt;
    }
  }
  if (negative) {
    value = -value;
  }
  // The 64-bit value is cut to its low 32 bits: "$FFFFFFFF" gives -1, and "-2147483648" gives the
  // smallest int.
  return static_cast<int>(static_cast<std::uint32_t>(static_cast<std::int64_t>(value)));
}

std::optional<TColor> ColorFromName(const QString& name)
{
  for (const TNamedColor& c : NamedColors) {
    if (name.compare(QLatin1String(c.Name), Qt::CaseInsensitive) == 0) {
      return c.Color;
    }
  }
  for (const TSystemColor& c : SystemColors) {
    if (name.compare(QLatin1String(c.Name), Qt::CaseInsensitive) == 0) {
      // Read from the palette on each call, so a changed desktop palette shows at the next lookup.
      return QColorToColor(QGuiApplication::palette().color(c.Group, c.Role));
    }
  }
  return std::nullopt;
}

TColor ParseMarkupColor(const QString& text, TColor defaultColor)
{
  if (text.isEmpty()) {
    return defaultColor;
  }
  QString s = text;
  if (s.startsWith(QLatin1Char('#'))) {
    // "#" is taken as the "$" hexadecimal prefix: "#FF0000" reads as 0xFF0000 and is swapped to
    // 0x0000FF, which is clRed.
    s[0] = QLatin1Char('$');
  }
  if (const std::optional<int> v = ParseMarkupInt(s)) {
    return SwapRedBlue(static_cast<unsigned>(*v));
  }
  if (!s.startsWith(QLatin1String("cl"), Qt::CaseInsensitive)) {
    // "red" becomes "clred", which matches "clRed"; "ff0000" with no prefix is no decimal number,
    // so it becomes "clff0000" and yields the default.
    s.prepend(QLatin1String("cl"));
  }
  return ColorFromName(s).value_or(defaultColor);
}
