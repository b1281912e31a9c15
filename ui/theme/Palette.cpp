/*
 * Fills the palette with the light or dark scheme, tests whether a window colour is dark, and
 * scales the palette's font sizes by the screen density. GetLightPalette and GetDarkPalette assign
 * every field, and LightPalette and DarkPalette wrap them as values. Font sizes come out at 96
 * DPI, so ScalePaletteFonts must run once afterwards.
 */
#include "ui/theme/Palette.h"

#include "ui/theme/Dpi.h"

#include <cmath>
#include <cstdint>

void GetLightPalette(TTVCBPalette& p)
{
  // Assigning a whole new value replaces every field of p. The designated initializers must follow
  // the struct's declaration order.
  p = TTVCBPalette{
      .Radius = 4.0,
      .LineColor = 0xCECECE,
      .ButtonFace = 0xFFFFFF,
      .ButtonFaceHover = 0xF5F5F5,
      .ButtonFacePressed = 0xE0E0E0,
      .ButtonBorder = 0xFFFFFF,
      .ButtonBorderHover = 0xC7C7C7,
      .ButtonBorderPressed = 0xB2B2B2,
      .ButtonBorderWidth = 1.0,
      .GlyphColor = 0x242424,
      .GroupFontColor = 0x5F5F5F,
      .GroupFontSize = 10,
      .TextColor = 0x242424,
      .TextFontSize = 11,
      .AccentColor = clDefault,
      .PanelColor = 0xFFFFFF,
      .FrameColor = 0xCECECE,
      .TabFontColor = 0x242424,
      .TabFontSize = 12,
      .DialogColor = 0xF3F3F3,
      .PaneColor = 0xFFFFFF,
      .PaneLineColor = 0xE0E0E0,
      .WindowColor = LightWindowColor,
      .WindowColor2 = 0xF0F0F0,
      .BorderColor = 0x8A8A8A,
      .AltTextColor = 0x232323,
      .SelectedFill = 0xFFFFFF,
      .SelectedBorder = 0x616161,
      .HotFill = 0xFAFAFA,
      .HotBorder = 0xC7C7C7,
  };
}

void GetDarkPalette(TTVCBPalette& p)
{
  p = TTVCBPalette{
      .Radius = 4.0,
      .LineColor = 0x666666,
      .ButtonFace = 0x232323,
      .ButtonFaceHover = 0x3D3D3D,
      .ButtonFacePressed = 0x1C1C1C,
      .ButtonBorder = 0x232323,
      .ButtonBorderHover = 0x757575,
      .ButtonBorderPressed = 0x6B6B6B,
      .ButtonBorderWidth = 1.0,
      .GlyphColor = 0xFFFFFF,
      .GroupFontColor = 0xFFFFFF,
      .GroupFontSize = 10,
      .TextColor = 0xFFFFFF,
      .TextFontSize = 11,
      .AccentColor = clDefault,
      .PanelColor = 0x232323,
      .FrameColor = 0x666666,
      .TabFontColor = 0xFFFFFF,
      .TabFontSize = 12,
      .DialogColor = 0x2E2E2E,
      .PaneColor = 0x2A2A2A,
      .PaneLineColor = 0x555555,
      .WindowColor = DarkWindowColor,
      .WindowColor2 = 0x1F1F1F,
      .BorderColor = 0x757575,
      .AltTextColor = 0xFFFFFF,
      .SelectedFill = 0x2E2E2E,
      .SelectedBorder = 0xADADAD,
      .HotFill = 0x333333,
      .HotBorder = 0x757575,
  };
}

// Returns a fresh copy, so changing it does not touch any other palette.
TTVCBPalette LightPalette()
{
  TTVCBPalette p;
  GetLightPalette(p);
  return p;
}

TTVCBPalette DarkPalette()
{
  TTVCBPalette p;
  GetDarkPalette(p);
  return p;
}

// The packed value is compared as one number, so the high byte (blue) dominates. DarkWindowColor
// gives 0x1A1A1A, which is below 0x888888 and so dark. LightWindowColor gives 0xF0F0F0, which is
// not dark. A value with the top bit set becomes negative and counts as dark.
bool IsDarkColor(TColor windowColor) { return static_cast<std::int32_t>(windowColor) < 0x888888; }

bool IsDarkPalette(const TTVCBPalette& p) { return IsDarkColor(p.WindowColor); }

// Scale rounds halves to even. At 120 ppi, sizes 10, 11 and 12 become 12 (from 12.5), 14 (from
// 13.75) and 15.
void ScalePaletteFonts(TTVCBPalette& p)
{
  p.GroupFontSize = Scale(p.GroupFontSize);
  p.TextFontSize = Scale(p.TextFontSize);
  p.TabFontSize = Scale(p.TabFontSize);
}
