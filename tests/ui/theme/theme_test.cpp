/*
 * Checks the theme helpers one by one. Stored colours keep red in the lowest byte and convert to
 * and from QColor. The light and dark palettes are tested for luminance contrast between each
 * foreground and the background it is drawn on, and their builders must set every field. Scaling
 * is driven at forced densities through PpiGuard, which returns to the screen's density when it
 * goes out of scope. Shading, button styles, easing curves and the font list are checked against
 * worked values.
 */
#include "ui/theme/ButtonStyle.h"
#include "ui/theme/Colors.h"
#include "ui/theme/Dpi.h"
#include "ui/theme/Easing.h"
#include "ui/theme/Fonts.h"
#include "ui/theme/Palette.h"
#include "ui/theme/Shading.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

namespace {

// Restores the screen's density after a test that forces one.
struct PpiGuard {
  explicit PpiGuard(double ppi) { SetPixelsPerInch(ppi); }
  PpiGuard(double x, double y) { SetPixelsPerInch(x, y); }
  // 0.0 hands the density back to the screen, so each guarded case leaves no forced scale behind.
  ~PpiGuard() { SetPixelsPerInch(0.0); }
};

TEST(ThemeColors, ConversionKeepsChannelOrder)
{
  struct Case {
    TColor stored;
    int r, g, b;
  };
  // Red lives in the low byte and blue in the high one: 0x5B391E gives red 0x1E = 30, green 0x39 =
  // 57, blue 0x5B = 91, and converting back must give the same stored value.
  const Case cases[] = {{0x000000, 0, 0, 0},      {0x0000FF, 255, 0, 0},   {0x00FF00, 0, 255, 0},
                        {0xFF0000, 0, 0, 255},    {0x0083FF, 255, 131, 0}, {0x5B391E, 30, 57, 91},
                        {0xFFFFFF, 255, 255, 255}};
  for (const Case& c : cases) {
    const QColor q = ColorToQColor(c.stored);
    EXPECT_EQ(q.red(), c.r) << std::hex << c.stored;
    EXPECT_EQ(q.green(), c.g) << std::hex << c.stored;
    EXPECT_EQ(q.blue(), c.b) << std::hex << c.stored;
    EXPECT_EQ(q.alpha(), 255);
    EXPECT_EQ(QColorToColor(q), c.stored);
  }
  // The special high byte never leaks into the RGB value.
  EXPECT_EQ(QColorToColor(ColorToQColor(clDefault)), 0x000000u);
  // Qt's pure red comes back as a stored value with red in the low byte.
  EXPECT_EQ(QColorToColor(QColor::fromHsv(0, 255, 255)), 0x0000FFu);
}

// Every colour field of the palette, for the tests that look at all of them.
constexpr TColor TTVCBPalette::*PaletteColors[] = {
    &TTVCBPalette::LineColor,           &TTVCBPalette::ButtonFace,     &TTVCBPalette::ButtonFaceHover,
    &TTVCBPalette::ButtonFacePressed,   &TTVCBPalette::ButtonBorder,   &TTVCBPalette::ButtonBorderHover,
    &TTVCBPalette::ButtonBorderPressed, &TTVCBPalette::GlyphColor,     &TTVCBPalette::GroupFontColor,
    &TTVCBPalette::TextColor,           &TTVCBPalette::AccentColor,    &TTVCBPalette::PanelColor,
    &TTVCBPalette::FrameColor,          &TTVCBPalette::TabFontColor,   &TTVCBPalette::DialogColor,
    &TTVCBPalette::PaneColor,           &TTVCBPalette::PaneLineColor,  &TTVCBPalette::WindowColor,
    &TTVCBPalette::WindowColor2,        &TTVCBPalette::BorderColor,    &TTVCBPalette::AltTextColor,
    &TTVCBPalette::SelectedFill,        &TTVCBPalette::SelectedBorder, &TTVCBPalette::HotFill,
    &TTVCBPalette::HotBorder,
};

// Text and glyphs must be readable: 4.5 is the usual minimum luminance contrast ratio for
// text (today's palettes have 6.4 and more). Lines and borders only need to be seen: 1.2
// (today's have 1.3 and more). A colour equal to its background has ratio 1.
constexpr double TextContrast = 4.5;
// Both thresholds are above 1, so any pair set equal fails;
// AColourEqualToItsBackgroundFailsTheContrastCheck relies on this.
constexpr double LineContrast = 1.2;

// A colour that is drawn on another one of the palette.
struct TColorOnBackground {
  // Also the prefix of each fault string, which the equal-colour test searches for.
  const char* Name;
  // Member pointers let one table be read against any palette as p.*Color and p.*Background.
  TColor TTVCBPalette::*Color;
  TColor TTVCBPalette::*Background;
  double MinContrast;
};

// Every pair here must reach its ratio in both palettes, and its foreground must be darker than
// its background in the light palette and lighter in the dark one.
const TColorOnBackground ColorsOnBackgrounds[] = {
    {"GlyphColor on ButtonFace", &TTVCBPalette::GlyphColor, &TTVCBPalette::ButtonFace, TextContrast},
    {"GlyphColor on ButtonFaceHover", &TTVCBPalette::GlyphColor, &TTVCBPalette::ButtonFaceHover, TextContrast},
    {"GlyphColor on ButtonFacePressed", &TTVCBPalette::GlyphColor, &TTVCBPalette::ButtonFacePressed, TextContrast},
    {"TextColor on ButtonFace", &TTVCBPalette::TextColor, &TTVCBPalette::ButtonFace, TextContrast},
    {"TextColor on ButtonFaceHover", &TTVCBPalette::TextColor, &TTVCBPalette::ButtonFaceHover, TextContrast},
    {"TextColor on ButtonFacePressed", &TTVCBPalette::TextColor, &TTVCBPalette::ButtonFacePressed, TextContrast},
    {"TextColor on PanelColor", &TTVCBPalette::TextColor, &TTVCBPalette::PanelColor, TextContrast},
    {"TextColor on PaneColor", &TTVCBPalette::TextColor, &TTVCBPalette::PaneColor, TextContrast},
    {"TextColor on DialogColor", &TTVCBPalette::TextColor, &TTVCBPalette::DialogColor, TextContrast},
    {"TextColor on SelectedFill", &TTVCBPalette::TextColor, &TTVCBPalette::SelectedFill, TextContrast},
    {"TextColor on HotFill", &TTVCBPalette::TextColor, &TTVCBPalette::HotFill, TextContrast},
    {"GroupFontColor on PanelColor", &TTVCBPalette::GroupFontColor, &TTVCBPalette::PanelColor, TextContrast},
    {"TabFontColor on PanelColor", &TTVCBPalette::TabFontColor, &TTVCBPalette::PanelColor, TextContrast},
    {"TabFontColor on WindowColor", &TTVCBPalette::TabFontColor, &TTVCBPalette::WindowColor, TextContrast},
    {"AltTextColor on DialogColor", &TTVCBPalette::AltTextColor, &TTVCBPalette::DialogColor, TextContrast},
    {"AltTextColor on WindowColor", &TTVCBPalette::AltTextColor, &TTVCBPalette::WindowColor, TextContrast},
    {"LineColor on PanelColor", &TTVCBPalette::LineColor, &TTVCBPalette::PanelColor, LineContrast},
    {"LineColor on PaneColor", &TTVCBPalette::LineColor, &TTVCBPalette::PaneColor, LineContrast},
    {"FrameColor on PanelColor", &TTVCBPalette::FrameColor, &TTVCBPalette::PanelColor, LineContrast},
    {"FrameColor on WindowColor", &TTVCBPalette::FrameColor, &TTVCBPalette::WindowColor, LineContrast},
    {"PaneLineColor on PaneColor", &TTVCBPalette::PaneLineColor, &TTVCBPalette::PaneColor, LineContrast},
    {"BorderColor on WindowColor", &TTVCBPalette::BorderColor, &TTVCBPalette::WindowColor, LineContrast},
    {"BorderColor on DialogColor", &TTVCBPalette::BorderColor, &TTVCBPalette::DialogColor, LineContrast},
    {"ButtonBorderHover on ButtonFaceHover", &TTVCBPalette::ButtonBorderHover, &TTVCBPalette::ButtonFaceHover,
     LineContrast},
    {"ButtonBorderPressed on ButtonFacePressed", &TTVCBPalette::ButtonBorderPressed, &TTVCBPalette::ButtonFacePressed,
     LineContrast},
    {"SelectedBorder on SelectedFill", &TTVCBPalette::SelectedBorder, &TTVCBPalette::SelectedFill, LineContrast},
    {"HotBorder on HotFill", &TTVCBPalette::HotBorder, &TTVCBPalette::HotFill, LineContrast},
};

// Relative luminance of an sRGB colour, 0 for black to 1 for white.
double RelativeLuminance(TColor color)
{
  const QColor q = ColorToQColor(color);
  const auto linear = [](int channel) {
    const double c = channel / 255.0;
    // Converts an sRGB channel to linear light: values up to 0.04045 are divided by 12.92, and
    // larger ones follow the 2.4 power curve. The green weight of 0.7152 dominates the sum.
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * linear(q.red()) + 0.7152 * linear(q.green()) + 0.0722 * linear(q.blue());
}

// From 1 (the same luminance) to 21 (black on white).
double ContrastRatio(TColor a, TColor b)
{
  const double la = RelativeLuminance(a);
  const double lb = RelativeLuminance(b);
  // The 0.05 added to both keeps the ratio finite for black; white on black gives 1.05 / 0.05 =
  // 21.
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The pairs of the palette below their minimum contrast, with their ratios.
std::vector<std::string> ContrastFaults(const TTVCBPalette& p)
{
  std::vector<std::string> faults;
  for (const TColorOnBackground& pair : ColorsOnBackgrounds) {
    const double ratio = ContrastRatio(p.*pair.Color, p.*pair.Background);
    // Each fault carries its ratio from std::to_string, with six decimals, so a failing palette
    // prints how far short it falls.
    if (ratio < pair.MinContrast) faults.push_back(std::string(pair.Name) + ": " + std::to_string(ratio));
  }
  return faults;
}

TEST(ThemePalette, EveryColourStandsOutFromItsBackground)
{
  for (const TTVCBPalette& p : {LightPalette(), DarkPalette()})
    EXPECT_EQ(ContrastFaults(p), std::vector<std::string>()) << (IsDarkPalette(p) ? "dark" : "light");
}

// The check itself: a colour set equal to its background is found, in both palettes.
TEST(ThemePalette, AColourEqualToItsBackgroundFailsTheContrastCheck)
{
  for (const TTVCBPalette& palette : {LightPalette(), DarkPalette()}) {
    for (const TColorOnBackground& pair : ColorsOnBackgrounds) {
      TTVCBPalette p = palette;
      p.*pair.Color = p.*pair.Background;
      const std::vector<std::string> faults = ContrastFaults(p);
      // rfind at position 0 checks only whether the pair's name is a prefix of a fault.
      const bool found = std::any_of(faults.begin(), faults.end(),
                                     [&](const std::string& fault) { return fault.rfind(pair.Name, 0) == 0; });
      EXPECT_TRUE(found) << pair.Name;
    }
  }
}

// Light palettes draw dark on light, dark palettes light on dark.
TEST(ThemePalette, ColoursAreDarkerThanTheirBackgroundsOnlyInTheLightPalette)
{
  const TTVCBPalette light = LightPalette();
  const TTVCBPalette dark = DarkPalette();
  for (const TColorOnBackground& pair : ColorsOnBackgrounds) {
    EXPECT_LT(RelativeLuminance(light.*pair.Color), RelativeLuminance(light.*pair.Background)) << pair.Name;
    EXPECT_GT(RelativeLuminance(dark.*pair.Color), RelativeLuminance(dark.*pair.Background)) << pair.Name;
  }
}

TEST(ThemePalette, BuildersSetEveryField)
{
  // Start from garbage so a field the builders forget shows up.
  for (void (*build)(TTVCBPalette&) : {&GetLightPalette, &GetDarkPalette}) {
    TTVCBPalette fresh;
    TTVCBPalette garbage;
    // Every colour and size field is set to a value no builder uses. The palette built over it
    // must then equal one built over default members, which holds only if each field compared by
    // == is overwritten.
    for (TColor TTVCBPalette::*color : PaletteColors)
      garbage.*color = 0x123456;
    garbage.Radius = garbage.ButtonBorderWidth = 99.0;
    garbage.GroupFontSize = garbage.TextFontSize = garbage.TabFontSize = 99;
    build(fresh);
    build(garbage);
    EXPECT_EQ(garbage, fresh);
  }
}

TEST(ThemePalette, DefaultsShareSizesAndTheRibbonAccent)
{
  TTVCBPalette light;
  TTVCBPalette dark;
  // Start from garbage so a field the builders forget shows up.
  light.LineColor = dark.LineColor = 0x123456;
  GetLightPalette(light);
  GetDarkPalette(dark);
  for (const TTVCBPalette& p : {light, dark}) {
    EXPECT_EQ(p.Radius, 4.0);
    EXPECT_EQ(p.ButtonBorderWidth, 1.0);
    EXPECT_EQ(p.GroupFontSize, 10);
    EXPECT_EQ(p.TextFontSize, 11);
    EXPECT_EQ(p.TabFontSize, 12);
    EXPECT_EQ(p.AccentColor, clDefault) << "the ribbon's own accent";
    // A button at rest shows no border of its own.
    EXPECT_EQ(p.ButtonBorder, p.ButtonFace);
    EXPECT_NE(p.LineColor, 0x123456u);
  }
  EXPECT_EQ(light, LightPalette());
  EXPECT_EQ(dark, DarkPalette());
  EXPECT_FALSE(IsDarkPalette(light));
  EXPECT_TRUE(IsDarkPalette(dark));
  EXPECT_EQ(light.WindowColor, LightWindowColor);
  EXPECT_EQ(dark.WindowColor, DarkWindowColor);
}

TEST(ThemePalette, DarkTestIsSignedComparisonBelow888888)
{
  struct Case {
    TColor window;
    bool dark;
  };
  // The stored value is compared as a signed number with 0x888888: 0x888887 is below and dark,
  // while 0x888888 is not. 0x0000FF counts as dark on its number alone. 0x80000000 has its top bit
  // set, so read signed it is negative and therefore dark.
  const Case cases[] = {{0x000000, true},    {0x888887, true},  {0x888888, false}, {0xFFFFFF, false},
                        {0x1A1A1A, true},    {0xF0F0F0, false}, {0x0000FF, true},  // pure red is "dark" by number
                        {0x80000000u, true},                                       // negative when read signed
                        {clDefault, false}};
  for (const Case& c : cases) {
    EXPECT_EQ(IsDarkColor(c.window), c.dark) << std::hex << c.window;
  }
}

TEST(ThemeDpi, ScaleRoundsHalfToEvenAtEachDensity)
{
  struct Case {
    double ppi;
    int in, scale;
    double scaleF;
  };
  // Scale multiplies by ppi / 96 and rounds halves to even, while ScaleF keeps the exact product.
  // At 120 the factor is 1.25: 2 → 2.5 → 2, 6 → 7.5 → 8, 10 → 12.5 → 12 and -10 → -12.5 → -12.
  const Case cases[] = {{96, 10, 10, 10.0}, {120, 10, 12, 12.5}, {144, 10, 15, 15.0},    {120, 2, 2, 2.5},
                        {120, 6, 8, 7.5},   {192, 7, 14, 14.0},  {120, -10, -12, -12.5}, {96, 0, 0, 0.0}};
  for (const Case& c : cases) {
    PpiGuard g(c.ppi);
    EXPECT_EQ(Scale(c.in), c.scale) << c.ppi << " " << c.in;
    EXPECT_DOUBLE_EQ(ScaleF(c.in), c.scaleF) << c.ppi << " " << c.in;
  }
}

TEST(ThemeDpi, ScaleXYKeepHairlinesAndRoundHalvesAway)
{
  struct Case {
    double ppi;
    int in, out;
  };
  // ScaleX and ScaleY round halves away from zero: at 120, 2 → 2.5 → 3 and 22 → 27.5 → 28; at 144,
  // 5 → 7.5 → 8. A length of 1 stays 1 at 72, 120 and 144, although 0.75 or 1.5 would round
  // otherwise, and becomes 2 only at 192 in this table.
  const Case cases[] = {{96, 1, 1},  {120, 1, 1}, {144, 1, 1},   {192, 1, 2}, {96, 200, 200}, {120, 200, 250},
                        {120, 2, 3}, {144, 5, 8}, {120, 22, 28}, {72, 1, 1},  {144, 0, 0}};
  for (const Case& c : cases) {
    PpiGuard g(c.ppi);
    EXPECT_EQ(ScaleX(c.in), c.out) << c.ppi << " " << c.in;
    EXPECT_EQ(ScaleY(c.in), c.out) << c.ppi << " " << c.in;
  }
  // Each axis has its own density: 30 → 37.5 → 38 across at 120, and 30 → 45 down at 144.
  PpiGuard g(120, 144);
  EXPECT_EQ(ScaleX(30), 38);
  EXPECT_EQ(ScaleY(30), 45);
}

TEST(ThemeDpi, ScreenDensityOfAnOrdinaryScreenIsNeutral)
{
  // Qt has already applied the device pixel ratio; the helpers must not scale again.
  EXPECT_EQ(PixelsPerInch(), 96.0);
  EXPECT_EQ(Scale(37), 37);
  EXPECT_EQ(ScaleX(37), 37);
}

TEST(ThemeDpi, PaletteFontsScaleEveryCall)
{
  PpiGuard g(144);
  TTVCBPalette p = LightPalette();
  ScalePaletteFonts(p);
  // At 144 the factor is 1.5: 10 → 15, 11 → 16.5 → 16 and 12 → 18. Sizes are scaled in place, so a
  // second call multiplies again, 18 → 27.
  EXPECT_EQ(p.GroupFontSize, 15);
  EXPECT_EQ(p.TextFontSize, 16);  // 16.5 to even
  EXPECT_EQ(p.TabFontSize, 18);
  ScalePaletteFonts(p);
  EXPECT_EQ(p.TabFontSize, 27);
  const TTVCBPadding pad = DefaultPadding();
  // The default padding scales with the same factor, giving 15 at the sides and 12 at top and
  // bottom.
  EXPECT_DOUBLE_EQ(pad.ScaledLeft(), 15.0);
  EXPECT_DOUBLE_EQ(pad.ScaledTop(), 12.0);
  EXPECT_DOUBLE_EQ(pad.ScaledRight(), 15.0);
  EXPECT_DOUBLE_EQ(pad.ScaledBottom(), 12.0);
  EXPECT_EQ(MakePadding(1, 2, 3, 4), (TTVCBPadding{1, 2, 3, 4}));
}

TEST(ThemeShading, ShadeColorTable)
{
  struct Case {
    TColor in;
    double amount;
    TColor out;
  };
  // The amount is clamped to 0..1 and applied per channel. Where luminance is 50 or less the
  // colour moves toward white as c + (255 − c)·amount; above 50 it moves toward black as c·(1 −
  // amount), with halves rounded to even. For 0x232323 at 0.2: 35 + 220·0.2 = 79 = 0x4F. The
  // table's tiny amounts leave the colour unchanged, and those near 1 snap to black or white.
  const Case cases[] = {
      {0xFFFFFF, 0.1, 0xE6E6E6},                               // 229.5 rounds to even 230
      {0x000000, 0.1, 0x1A1A1A},                               // 25.5 rounds to even 26
      {0x232323, 0.2, 0x4F4F4F},                               // dark colours lighten
      {0xFFFFFF, 0.05, 0xF2F2F2},  {0x323232, 0.1, 0x464646},  // luminance exactly 50 lightens: 45 + 25.5 = 70.5 -> 70
      {0x333333, 0.1, 0x2E2E2E},                               // just above 50 darkens: 45.9 -> 46
      {0x0083FF, 0.1, 0x0076E6},                               // mixed channels darken one by one
      {0xABCDEF, 0.005, 0xABCDEF},                             // too small to matter
      {0x101010, 0.004, 0x101010}, {0xABCDEF, 0.995, 0x000000},  // saturates to black
      {0x101010, 0.995, 0xFFFFFF},                               // saturates to white
      {0xABCDEF, 7.0, 0x000000},                                 // clamped to 1
      {0x101010, -3.0, 0x101010},                                // clamped to 0
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ShadeColor(c.in, c.amount), c.out) << std::hex << c.in << " by " << c.amount;
  }
}

TEST(ThemeShading, DarkenAndLightenKeepAlpha)
{
  struct Case {
    const char* what;
    TColorB in;
    bool lighten;
    double amount;
    TColorB out;
  };
  // Darken scales R, G and B and leaves A alone: 200·0.5 = 100. Lighten weighs by alpha: black at
  // alpha 51 and amount 0.5 becomes 25.5, rounded to 26, where opaque black becomes 128. A fully
  // transparent colour turns to all zeros unless the amount is tiny.
  const Case cases[] = {
      {"darken keeps alpha", {200, 100, 50, 128}, false, 0.5, {100, 50, 25, 128}},
      {"darken to black keeps alpha", {200, 100, 50, 77}, false, 1.0, {0, 0, 0, 77}},
      {"lighten opaque", {0, 0, 0, 255}, true, 0.5, {128, 128, 128, 255}},  // 127.5 to even
      {"lighten transparent gives nothing", {90, 90, 90, 0}, true, 0.5, {0, 0, 0, 0}},
      {"lighten translucent weighs by alpha", {0, 0, 0, 51}, true, 0.5, {26, 26, 26, 51}},
      {"lighten opaque to white", {1, 2, 3, 255}, true, 0.999, {255, 255, 255, 255}},
      {"tiny amount leaves transparent alone", {90, 90, 90, 0}, true, 0.001, {90, 90, 90, 0}},
  };
  for (const Case& c : cases) {
    const TColorB r = c.lighten ? Lighten(c.in, c.amount) : Darken(c.in, c.amount);
    EXPECT_EQ(r, c.out) << c.what << ": " << int(r.R) << "," << int(r.G) << "," << int(r.B) << "," << int(r.A);
  }
}

TEST(ThemeShading, StoredColourOverloads)
{
  // Edit boxes take the panel colour lightened by 0.2: white stays white, the dark panel
  // becomes $4F4F4F.
  EXPECT_EQ(Lighten(LightPalette().PanelColor, 0.2), 0xFFFFFFu);
  EXPECT_EQ(Lighten(DarkPalette().PanelColor, 0.2), 0x4F4F4Fu);
  EXPECT_EQ(Darken(TColor{0x0083FF}, 0.5), 0x004280u);  // 131 * 0.5 = 65.5 -> 66, 127.5 -> 128
  EXPECT_EQ(Darken(TColor{0x20FFFFFF}, 0.0), 0xFFFFFFu) << "the high byte is dropped";
}

TEST(ThemeShading, LuminanceWeights)
{
  // The argument is a stored colour with red in the low byte, so 0x0000FF picks the red weight.
  // The three weights sum to 1, which gives 255 for white.
  EXPECT_DOUBLE_EQ(Luminance(0x0000FF), 0.2126 * 255);
  EXPECT_DOUBLE_EQ(Luminance(0x00FF00), 0.7152 * 255);
  EXPECT_DOUBLE_EQ(Luminance(0xFF0000), 0.0722 * 255);
  EXPECT_NEAR(Luminance(0xFFFFFF), 255.0, 1e-9);
}

TEST(ThemeButtonStyles, VariantsAndOneColourStyle)
{
  const TTVCBButtonStyle light = LightButtonStyle();
  EXPECT_EQ(light,
            (TTVCBButtonStyle{{0xFFFFFF, 0xCFCFCF, 1.0}, {0xF8F8F8, 0xC8C8C8, 1.0}, {0xF0F0F0, 0xC0C0C0, 1.5}, 5.0}));
  const TTVCBButtonStyle dark = DarkButtonStyle();
  EXPECT_EQ(dark,
            (TTVCBButtonStyle{{0x292929, 0x757575, 1.0}, {0x3D3D3D, 0x858585, 1.0}, {0x1F1F1F, 0xFFFFFF, 1.5}, 5.0}));
  struct Case {
    TColor c, hover, pressed;
  };
  // A one-colour style uses the colour for both face and border; hover and pressed equal
  // ShadeColor's results at 0.05 and 0.1, for black 12.75 → 13 = 0x0D and 25.5 → 26 = 0x1A.
  const Case cases[] = {{0xFFFFFF, 0xF2F2F2, 0xE6E6E6}, {0x000000, 0x0D0D0D, 0x1A1A1A}};
  for (const Case& c : cases) {
    const TTVCBButtonStyle s = ButtonStyleFromColor(c.c);
    EXPECT_EQ(s.Normal, (TTVCBButtonStateStyle{c.c, c.c, 1.0}));
    EXPECT_EQ(s.Hover, (TTVCBButtonStateStyle{c.hover, c.hover, 1.0}));
    EXPECT_EQ(s.Pressed, (TTVCBButtonStateStyle{c.pressed, c.pressed, 1.0}));
    EXPECT_EQ(s.Radius, 0.0);
  }
}

TEST(ThemeEasing, BezierAndEaseIn)
{
  // Control arrays of three or five values give the point (0, 0) at every t tried; four values are
  // read as x1, y1, x2, y2 of the curve.
  const std::array<double, 3> three{0.42, 0, 1};
  const std::array<double, 5> five{0.42, 0, 1, 1, 0};
  for (double t : {0.0, 0.3, 1.0}) {
    EXPECT_EQ(CubicBezier(t, three).X, 0.0f);
    EXPECT_EQ(CubicBezier(t, three).Y, 0.0f);
    EXPECT_EQ(CubicBezier(t, five).X, 0.0f);
    EXPECT_EQ(CubicBezier(t, five).Y, 0.0f);
  }
  struct Case {
    double t, y;
  };
  // The expected values equal 3t² − 2t³: at 0.25 that is 0.1875 − 0.03125 = 0.15625.
  const Case cases[] = {{0.0, 0.0}, {0.25, 0.15625}, {0.5, 0.5}, {0.75, 0.84375}, {1.0, 1.0}};
  for (const Case& c : cases) {
    EXPECT_NEAR(EaseIn(c.t), c.y, 1e-6) << c.t;
  }
  const std::array<double, 4> ease{0.42, 0, 1, 1};
  // With control points (0, 0), (0.42, 0), (1, 1) and (1, 1), the midpoint's X is 0.1575 + 0.375 +
  // 0.125 = 0.6575 and its Y is 0.375 + 0.125 = 0.5.
  const TPointF mid = CubicBezier(0.5, ease);
  EXPECT_NEAR(mid.X, 3 * 0.5 * 0.25 * 0.42 + 3 * 0.25 * 0.5 + 0.125, 1e-6);
  EXPECT_NEAR(mid.Y, 0.5, 1e-6);
  EXPECT_NEAR(CubicBezier(1.0, ease).X, 1.0f, 1e-6);
}

TEST(ThemeFonts, FamiliesAreSorted)
{
  const QStringList& families = SystemFontFamilies();
  for (qsizetype i = 1; i < families.size(); ++i) {
    EXPECT_LE(families[i - 1], families[i]);
  }
  // The list is returned by reference to one object: two calls give the same address.
  EXPECT_EQ(&families, &SystemFontFamilies());
}

}  // namespace
