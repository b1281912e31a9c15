#pragma once

#include "ui/theme/Colors.h"

// The colour scheme every owner-drawn control paints with; a plain value copied whole.
// Font sizes are at 96 DPI until ScalePaletteFonts; the two lengths are 96-DPI pixels.
struct TTVCBPalette {
  double Radius = 4.0;
  TColor LineColor = 0;
  TColor ButtonFace = 0;
  TColor ButtonFaceHover = 0;
  TColor ButtonFacePressed = 0;
  TColor ButtonBorder = 0;
  TColor ButtonBorderHover = 0;
  TColor ButtonBorderPressed = 0;
  double ButtonBorderWidth = 1.0;
  TColor GlyphColor = 0;
  TColor GroupFontColor = 0;
  int GroupFontSize = 10;
  TColor TextColor = 0;
  int TextFontSize = 11;
  TColor AccentColor = clDefault;  // clDefault: the ribbon's own accent
  TColor PanelColor = 0;
  TColor FrameColor = 0;
  TColor TabFontColor = 0;
  int TabFontSize = 12;
  TColor DialogColor = 0;
  TColor PaneColor = 0;
  TColor PaneLineColor = 0;
  TColor WindowColor = 0;
  TColor WindowColor2 = 0;
  TColor BorderColor = 0;
  TColor AltTextColor = 0;
  TColor SelectedFill = 0;
  TColor SelectedBorder = 0;
  TColor HotFill = 0;
  TColor HotBorder = 0;

  friend bool operator==(const TTVCBPalette&, const TTVCBPalette&) = default;
};

inline constexpr TColor LightWindowColor = 0xF0F0F0u;
inline constexpr TColor DarkWindowColor = 0x1A1A1Au;

void GetLightPalette(TTVCBPalette& p);
void GetDarkPalette(TTVCBPalette& p);
TTVCBPalette LightPalette();
TTVCBPalette DarkPalette();

// The one light/dark test of the program: WindowColor, read as a signed number, below $888888.
bool IsDarkColor(TColor windowColor);
bool IsDarkPalette(const TTVCBPalette& p);

// Scales the three font sizes by the density like Scale(); it scales what it finds, so a
// second call scales again.
void ScalePaletteFonts(TTVCBPalette& p);
