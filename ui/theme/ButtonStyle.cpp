/*
 * Builds push-button styles and paddings: fixed light and dark style tables, a style derived from
 * one colour through ShadeColor, and paddings in 96-DPI pixels that the Scaled getters convert
 * through ScaleF.
 */
#include "ui/theme/ButtonStyle.h"

#include "ui/theme/Dpi.h"
#include "ui/theme/Shading.h"

TTVCBButtonStyle LightButtonStyle()
{
  // Each state holds fill, border and border width, in the order normal, hover, pressed; the last
  // value is the corner radius.
  return {{0xFFFFFF, 0xCFCFCF, 1.0}, {0xF8F8F8, 0xC8C8C8, 1.0}, {0xF0F0F0, 0xC0C0C0, 1.5}, 5.0};
}

TTVCBButtonStyle DarkButtonStyle()
{
  return {{0x292929, 0x757575, 1.0}, {0x3D3D3D, 0x858585, 1.0}, {0x1F1F1F, 0xFFFFFF, 1.5}, 5.0};
}

TTVCBButtonStyle ButtonStyleFromColor(TColor c)
{
  // ShadeColor darkens colours with luminance above 50 and lightens the rest, so the hover and
  // pressed shades stay visible on either scheme.
  const TColor hover = ShadeColor(c, 0.05);
  const TColor pressed = ShadeColor(c, 0.1);
  return {{c, c, 1.0}, {hover, hover, 1.0}, {pressed, pressed, 1.0}, 0.0};
}

// Unrounded: a left padding of 10 becomes 15.0 at 144 pixels per inch.
double TTVCBPadding::ScaledLeft() const { return ScaleF(Left); }
double TTVCBPadding::ScaledTop() const { return ScaleF(Top); }
double TTVCBPadding::ScaledRight() const { return ScaleF(Right); }
double TTVCBPadding::ScaledBottom() const { return ScaleF(Bottom); }

TTVCBPadding MakePadding(double left, double top, double right, double bottom) { return {left, top, right, bottom}; }

TTVCBPadding DefaultPadding() { return {10.0, 8.0, 10.0, 8.0}; }
