#pragma once

#include "ui/theme/Colors.h"

#include <cstdint>

// A drawing colour with its own alpha, the form the shading helpers work on.
struct TColorB {
  std::uint8_t R = 0;
  std::uint8_t G = 0;
  std::uint8_t B = 0;
  std::uint8_t A = 255;
  friend bool operator==(const TColorB&, const TColorB&) = default;
};

// Opaque; the high byte of the stored colour is ignored.
TColorB ColorToColorB(TColor c);
// Drops the alpha.
TColor ColorBToColor(TColorB c);

// 0.2126 R + 0.7152 G + 0.0722 B, 0 to 255.
double Luminance(TColor c);

// Darken/Lighten by an amount clamped to 0..1, computed in single precision with halves to
// even; amounts up to 0.005 leave the colour alone.
TColorB Darken(TColorB c, double amount);
TColorB Lighten(TColorB c, double amount);
// The same on stored (opaque) colours.
TColor Darken(TColor c, double amount);
TColor Lighten(TColor c, double amount);

// Hover and pressed shades that work on both schemes: colours brighter than luminance 50 get
// darker, the others lighter.
TColorB ShadeColor(TColorB c, double amount);
TColor ShadeColor(TColor c, double amount);
