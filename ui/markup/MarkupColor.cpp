#include "ui/markup/MarkupColor.h"

#include <QGuiApplication>
#include <QPalette>

#include <limits>

namespace {

struct TNamedColor {
  const char* Name;
  TColor Color;
};

// The component library's standard and extended colour names, $BBGGRR.
constexpr TNamedColor NamedColors[] = {
    {"clBlack", 0x000000},     {"clMaroon", 0x000080},    {"clGreen", 0x008000},
    {"clOlive", 0x008080},     {"clNavy", 0x800000},      {"clPurple", 0x800080},
    {"clTeal", 0x808000},      {"clGray", 0x808080},      {"clSilver", 0xC0C0C0},
    {"clRed", 0x0000FF},       {"clLime", 0x00FF00},      {"clYellow", 0x00FFFF},
    {"clBlue", 0xFF0000},      {"clFuchsia", 0xFF00FF},   {"clAqua", 0xFFFF00},
    {"clWhite", 0xFFFFFF},     {"clMoneyGreen", 0xC0DCC0}, {"clSkyBlue", 0xF0CAA6},
    {"clCream", 0xF0FBFF},     {"clMedGray", 0xA4A0A0},
};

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

TColor SwapRedBlue(unsigned v)
{
  return static_cast<TColor>(((v & 0xFFu) << 16) | (v & 0xFF00u) | ((v >> 16) & 0xFFu));
}

} // namespace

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
  long long value = 0;
  for (const QChar ch : s) {
    const int digit = ch.isDigit() ? ch.digitValue()
                      : (base == 16 && ch.toLower() >= QLatin1Char('a') && ch.toLower() <= QLatin1Char('f'))
                          ? ch.toLower().unicode() - 'a' + 10
                          : -1;
    if (digit < 0 || digit >= base) {
      return std::nullopt;
    }
    value = value * base + digit;
    // Hexadecimal may fill all 32 bits (a colour with its high byte set); decimal may not.
    const long long limit = base == 16 ? 0xFFFFFFFFLL : std::numeric_limits<int>::max() + 1LL;
    if (value > limit) {
      return std::nullopt;
    }
  }
  if (negative) {
    value = -value;
  }
  if (base == 10 && (value > std::numeric_limits<int>::max() || value < std::numeric_limits<int>::min())) {
    return std::nullopt;
  }
  return static_cast<int>(static_cast<unsigned>(value));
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
    s[0] = QLatin1Char('$');
  }
  if (const std::optional<int> v = ParseMarkupInt(s)) {
    return SwapRedBlue(static_cast<unsigned>(*v));
  }
  if (!s.startsWith(QLatin1String("cl"), Qt::CaseInsensitive)) {
    s.prepend(QLatin1String("cl"));
  }
  return ColorFromName(s).value_or(defaultColor);
}
