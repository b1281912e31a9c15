#pragma once

#include <QColor>

#include <cstdint>

// Colours are stored the way project files and palettes write them: $00BBGGRR, red in the
// lowest byte. The high byte is kept free for special values (none, default) that callers
// compare against before converting.
using TColor = std::uint32_t;

// Special values of the high byte: "no colour" and "use the owner's default colour".
// They are not RGB values; test for them before converting.
inline constexpr TColor clNone = 0x1FFFFFFFu;
inline constexpr TColor clDefault = 0x20000000u;

// The single place where a stored colour becomes a QColor and back; the high byte is ignored.
inline QColor ColorToQColor(TColor c)
{
  return QColor(static_cast<int>(c & 0xFFu), static_cast<int>((c >> 8) & 0xFFu), static_cast<int>((c >> 16) & 0xFFu));
}

inline TColor QColorToColor(const QColor& q)
{
  const QColor rgb = q.toRgb();
  return static_cast<TColor>(rgb.red()) | (static_cast<TColor>(rgb.green()) << 8)
         | (static_cast<TColor>(rgb.blue()) << 16);
}

// Builds a stored colour from its components, for tables written as R, G, B.
constexpr TColor RGBColor(std::uint8_t r, std::uint8_t g, std::uint8_t b)
{
  return static_cast<TColor>(r) | (static_cast<TColor>(g) << 8) | (static_cast<TColor>(b) << 16);
}
