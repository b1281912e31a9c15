/*
 * Converts stored colours to and from byte colours with alpha, and darkens or lightens them in
 * single precision. ShadeColor chooses between the two by luminance, which gives hover and pressed
 * shades. The TColor overloads round-trip through TColorB and drop alpha.
 */
#include "ui/theme/Shading.h"

#include <algorithm>
#include <cmath>

namespace {

// Negative amounts act as 0 and amounts above 1 act as 1.
float ClampAmount(double amount) { return std::clamp(static_cast<float>(amount), 0.0f, 1.0f); }

// With the default rounding mode, 115.5 becomes 116 and 114.5 becomes 114. The result is clamped
// before the byte cast.
std::uint8_t RoundChannel(float v) { return static_cast<std::uint8_t>(std::clamp(std::nearbyint(v), 0.0f, 255.0f)); }

// Moves a channel toward 255 by a. For example, 100 with a = 0.1 gives 90 + 25.5 = 115.5, which
// rounds to 116.
std::uint8_t Mix(std::uint8_t c, float a)
{
  const float keep = 1.0f - a;
  const float toWhite = 255.0f * a;
  return RoundChannel(static_cast<float>(c) * keep + toWhite);
}

}  // namespace

TColorB ColorToColorB(TColor c)
{
  return {static_cast<std::uint8_t>(c & 0xFFu), static_cast<std::uint8_t>((c >> 8) & 0xFFu),
          static_cast<std::uint8_t>((c >> 16) & 0xFFu), 255};
}

TColor ColorBToColor(TColorB c) { return RGBColor(c.R, c.G, c.B); }

double Luminance(TColor c)
{
  const TColorB b = ColorToColorB(c);
  return 0.2126 * b.R + 0.7152 * b.G + 0.0722 * b.B;
}

TColorB Darken(TColorB c, double amount)
{
  const float a = ClampAmount(amount);
  if (a <= 0.005f) {
    return c;
  }
  // Amounts near 1 go straight to black but keep the alpha.
  if (a >= 0.995f) {
    return {0, 0, 0, c.A};
  }
  // Each channel is scaled toward 0: 200 with amount 0.1 gives 180.
  const float keep = 1.0f - a;
  return {RoundChannel(static_cast<float>(c.R) * keep), RoundChannel(static_cast<float>(c.G) * keep),
          RoundChannel(static_cast<float>(c.B) * keep), c.A};
}

TColorB Lighten(TColorB c, double amount)
{
  const float a = ClampAmount(amount);
  if (a <= 0.005f) {
    return c;
  }
  // A fully transparent input gives all zeros, whatever its channels held.
  if (c.A == 0) {
    return {0, 0, 0, 0};
  }
  if (c.A == 255) {
    if (a >= 0.995f) {
      return {255, 255, 255, 255};
    }
    return {Mix(c.R, a), Mix(c.G, a), Mix(c.B, a), 255};
  }
  // Translucent colours are kept premultiplied-looking: mix, then weigh by the alpha.
  const float alpha = static_cast<float>(c.A) / 255.0f;
  const auto weigh = [&](std::uint8_t ch) { return RoundChannel(static_cast<float>(Mix(ch, a)) * alpha); };
  return {weigh(c.R), weigh(c.G), weigh(c.B), c.A};
}

TColor Darken(TColor c, double amount) { return ColorBToColor(Darken(ColorToColorB(c), amount)); }

TColor Lighten(TColor c, double amount) { return ColorBToColor(Lighten(ColorToColorB(c), amount)); }

TColorB ShadeColor(TColorB c, double amount)
{
  // For example, 0x292929 has luminance 41, so it is lightened. Every channel of 0xF0F0F0 is 240,
  // so it is darkened.
  return Luminance(ColorBToColor(c)) > 50.0 ? Darken(c, amount) : Lighten(c, amount);
}

TColor ShadeColor(TColor c, double amount) { return ColorBToColor(ShadeColor(ColorToColorB(c), amount)); }
