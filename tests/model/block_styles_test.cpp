/*
 * Tests each block kind's default pen, brush and font, the reading and writing of those styles as
 * XML attributes, with bad values clamped or ignored, the text forms of font styles and colors,
 * and the scaling helpers. The reading tests go through ReadStyles, which wraps attribute text in
 * an assign-block element and runs all three readers on it. Writers and readers are checked
 * together by a round trip.
 */
#include "flowchart/model/BlockStyles.h"
#include "flowchart/model/ColorText.h"
#include "flowchart/model/ProjectObject.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// One kind's expected default; brush alpha and font size have no column because every kind expects
// 255 and 10.
struct TKindStyleRow {
  TTVCBProjectObjectKind Kind;
  TColor PenColor;
  float PenWidth;
  int Pattern;
  TColor BrushColor;
  const char* FontName;
  TColor FontColor;
  TFontStyles Styles;
};

TEST(BlockStyles, DefaultStyleOfEveryKind)
{
  const TKindStyleRow rows[] = {
      {pokAssign, 0xB16300, 1.0f, 0, 0xECBE83, "Consolas", 0xB16300, {}},
      {pokBreakpoint, 0x1423D4, 1.0f, 0, 0x9891FF, "default", 0x1423D4, {fsItalic}},
      {pokCall, 0x9E3596, 1.0f, 0, 0xDA6FD3, "Consolas", 0, {}},
      {pokComment, 0x999999, 1.0f, 1, 0xFFFFFF, "default", 0x666666, {fsItalic}},
      {pokRepeat, 0x006CDE, 1.0f, 0, 0x8FDBF8, "default", 0, {}},
      {pokWhile, 0x006CDE, 1.0f, 0, 0x8FDBF8, "default", 0, {}},
      {pokFor, 0x006CDE, 1.0f, 0, 0x8FDBF8, "default", 0, {}},
      {pokIf, 0x006CDE, 1.0f, 0, 0x8FDBF8, "default", 0, {}},
      {pokInput, 0x489030, 1.0f, 0, 0xAADDA1, "default", 0, {}},
      {pokOutput, 0x489030, 1.0f, 0, 0xAADDA1, "default", 0, {}},
      {pokRaise, 0, 1.0f, 0, 0xFFFFFF, "default", 0, {}},
      {pokTryFinally, 0, 1.0f, 0, 0xFFFFFF, "default", 0, {}},
      {pokTryExcept, 0, 1.0f, 0, 0xFFFFFF, "default", 0, {}},
      {pokOn, 0, 1.0f, 0, 0xFFFFFF, "default", 0, {}},
      {pokContinue, 0, 1.0f, 0, 0xFFFFFF, "default", 0, {}},
      {pokBreak, 0, 1.0f, 0, 0xFFFFFF, "default", 0, {}},
      {pokStartStop, 0x3A3A3A, 1.0f, 0, 0xEEEEEE, "default", 0, {}},
      {pokSection, 0xB16300, 2.0f, 1, 0xFFFFFF, "default", 0, {fsItalic}},
  };
  for (const TKindStyleRow& row : rows) {
    SCOPED_TRACE(BlockKindXmlNames[row.Kind]);
    TTVCBPen pen;
    TTVCBBrush brush;
    TTVCBFont font;
    // GetDefaultBlockStyle fills the three out parameters, which are compared whole through
    // operator==.
    GetDefaultBlockStyle(row.Kind, pen, brush, font);
    EXPECT_EQ(pen, (TTVCBPen{row.PenColor, row.PenWidth, row.Pattern}));
    EXPECT_EQ(brush, (TTVCBBrush{row.BrushColor, 255}));
    EXPECT_EQ(font, (TTVCBFont{row.FontName, 10, row.FontColor, row.Styles}));
  }
}

TEST(BlockStyles, BaseBlockWithoutKindHasAssignStyle)
{
  // A base block gets the kind pokAssign and that kind's style, and RunState starts at -1.
  TTVCBProjectObject block;
  EXPECT_EQ(block.Kind, pokAssign);
  EXPECT_EQ(block.Pen.Color, 0xB16300u);
  EXPECT_EQ(block.Font.Name, "Consolas");
  EXPECT_EQ(block.RunState, -1);
  EXPECT_TRUE(block.Visible);
}

// Reads the style attributes of one element holding only the given attributes.
struct TStyleRead {
  TTVCBPen Pen;
  TTVCBBrush Brush;
  TTVCBFont Font;
};

TStyleRead ReadStyles(const char* attributes)
{
  pugi::xml_document doc;
  // Attributes are pasted raw into the element text, so callers write their own quotes.
  const std::string text = std::string("<assign-block ") + attributes + "/>";
  EXPECT_TRUE(doc.load_string(text.c_str()));
  TStyleRead r;
  ReadPenXML(r.Pen, doc.first_child());
  ReadBrushXML(r.Brush, doc.first_child());
  ReadFontXML(r.Font, doc.first_child());
  return r;
}

TEST(BlockStyles, MissingAttributesGiveInitialValuesNotKindDefaults)
{
  // Readers leave the initial struct values for missing attributes, e.g. an empty font name and
  // color 0, not the assign kind's defaults.
  const TStyleRead r = ReadStyles("");
  EXPECT_EQ(r.Pen, (TTVCBPen{0, 1.0f, 0}));
  EXPECT_EQ(r.Brush, (TTVCBBrush{0xFFFFFF, 255}));
  EXPECT_EQ(r.Font, (TTVCBFont{"", 10, 0, {}}));
}

TEST(BlockStyles, OutOfRangeAttributesAreClampedOrReplaced)
{
  struct TCase {
    const char* Attributes;
    float PenWidth;
    int Pattern;
    int Alpha;
    int FontSize;
  };
  // Traced: pen-width 75 clamps to 50 and -2 to 0, "abc" keeps 1.0; patterns 4 and -1 keep 0 while
  // 3 is taken; brush-alpha 300 gives 44 and 256 gives 0, i.e. the value is taken modulo 256; font
  // sizes 0 and 2000 keep 10 while 1638 is taken.
  const TCase cases[] = {
      {"pen-width='75'", 50.0f, 0, 255, 10},    {"pen-width='-2'", 0.0f, 0, 255, 10},
      {"pen-width='abc'", 1.0f, 0, 255, 10},    {"pen-width='1.5'", 1.5f, 0, 255, 10},
      {"pen-pattern='4'", 1.0f, 0, 255, 10},    {"pen-pattern='-1'", 1.0f, 0, 255, 10},
      {"pen-pattern='3'", 1.0f, 3, 255, 10},    {"brush-alpha='300'", 1.0f, 0, 44, 10},
      {"brush-alpha='256'", 1.0f, 0, 0, 10},    {"brush-alpha='x'", 1.0f, 0, 255, 10},
      {"font-size='0'", 1.0f, 0, 255, 10},      {"font-size='2000'", 1.0f, 0, 255, 10},
      {"font-size='1638'", 1.0f, 0, 255, 1638},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Attributes);
    const TStyleRead r = ReadStyles(c.Attributes);
    EXPECT_EQ(r.Pen.Width, c.PenWidth);
    EXPECT_EQ(r.Pen.Pattern, c.Pattern);
    EXPECT_EQ(r.Brush.Alpha, c.Alpha);
    EXPECT_EQ(r.Font.Size, c.FontSize);
  }
}

TEST(BlockStyles, FontStylesText)
{
  EXPECT_EQ(FontStylesToText({}), "");
  EXPECT_EQ(FontStylesToText({fsItalic}), "fsItalic");
  // Styles are written comma-separated without brackets or spaces, and an empty set gives "".
  EXPECT_EQ(FontStylesToText({fsBold, fsItalic}), "fsBold,fsItalic");
  EXPECT_EQ(FontStylesFromText("[fsBold, fsStrikeOut]"), (TFontStyles{fsBold, fsStrikeOut}));
  EXPECT_EQ(FontStylesFromText("fsUnderline"), (TFontStyles{fsUnderline}));
  EXPECT_EQ(FontStylesFromText(""), TFontStyles{});
  // Reading accepts brackets and spaces, but an unknown style name throws instead of being
  // skipped.
  EXPECT_THROW(FontStylesFromText("fsBold,fsShadow"), std::runtime_error);
}

TEST(BlockStyles, WrittenStyleReadsBack)
{
  TTVCBPen pen{0x123456, 2.5f, 2};
  TTVCBBrush brush{0xFFFF00, 17};
  TTVCBFont font{"DejaVu Sans", 14, 0x0000FF, {fsBold, fsUnderline}};
  pugi::xml_document doc;
  pugi::xml_node e = doc.append_child("x");
  WritePenXML(pen, e);
  WriteBrushXML(brush, e);
  WriteFontXML(font, e);
  // A color matching a named constant is written by name, any other as "$" and eight hex digits;
  // the width 2.5 is written as "2.5".
  EXPECT_STREQ(e.attribute("pen-color").value(), "$00123456");
  EXPECT_STREQ(e.attribute("pen-width").value(), "2.5");
  EXPECT_STREQ(e.attribute("brush-color").value(), "clAqua");
  EXPECT_STREQ(e.attribute("font-color").value(), "clRed");
  EXPECT_STREQ(e.attribute("font-styles").value(), "fsBold,fsUnderline");
  TTVCBPen pen2;
  TTVCBBrush brush2;
  TTVCBFont font2;
  ReadPenXML(pen2, e);
  ReadBrushXML(brush2, e);
  ReadFontXML(font2, e);
  EXPECT_EQ(pen2, pen);
  EXPECT_EQ(brush2, brush);
  EXPECT_EQ(font2, font);
}

TEST(ColorText, WritesStandardNamesAndHexOtherwise)
{
  const std::pair<TColor, const char*> cases[] = {
      {0x000000, "clBlack"},   {0x000080, "clMaroon"},  {0x008000, "clGreen"},    {0x008080, "clOlive"},
      {0x800000, "clNavy"},    {0x800080, "clPurple"},  {0x808000, "clTeal"},     {0x808080, "clGray"},
      {0xC0C0C0, "clSilver"},  {0x0000FF, "clRed"},     {0x00FF00, "clLime"},     {0x00FFFF, "clYellow"},
      {0xFF0000, "clBlue"},    {0xFF00FF, "clFuchsia"}, {0xFFFF00, "clAqua"},     {0xFFFFFF, "clWhite"},
      {0xB16300, "$00B16300"}, {clNone, "$1FFFFFFF"},   {clDefault, "$20000000"}, {0x000001, "$00000001"},
  };
  for (const auto& [color, text] : cases) {
    EXPECT_EQ(ColorToText(color), text);
    TColor back = 0x42;
    // Each written form, named or hex, reads back to the same color.
    ASSERT_TRUE(TextToColor(text, back)) << text;
    EXPECT_EQ(back, color) << text;
  }
}

TEST(ColorText, ReadsNamesNumbersAndRefusesTheRest)
{
  const std::pair<const char*, TColor> good[] = {
      {"clwhite", 0xFFFFFF}, {"CLRED", 0x0000FF}, {"clNone", clNone}, {"clDefault", clDefault},
      {"255", 0xFF},         {"$ff", 0xFF},       {"-1", 0xFFFFFFFF}, {"$FFFFFFFF", 0xFFFFFFFF},
  };
  for (const auto& [text, color] : good) {
    TColor c = 0x42;
    EXPECT_TRUE(TextToColor(text, c)) << text;
    EXPECT_EQ(c, color) << text;
  }
  // Names ignore case, decimal and "$" hex are both read, and "-1" gives 0xFFFFFFFF; "$100000000"
  // exceeds 32 bits and is refused; a refused text leaves the output at 0x42.
  for (const char* bad : {"", "red", "$", "12x", "$100000000", "clBlacky", "1.5"}) {
    TColor c = 0x42;
    EXPECT_FALSE(TextToColor(bad, c)) << bad;
    EXPECT_EQ(c, 0x42u) << bad;
  }
  // Only the first 255 characters are looked at.
  TColor c = 0;
  // The 255 zeros are parsed and the trailing "junk" is never seen, so the result is 0.
  EXPECT_TRUE(TextToColor(std::string(255, '0') + "junk", c));
  EXPECT_EQ(c, 0u);
}

TEST(BlockStyles, ScaleHelpersAndLayoutLengths)
{
  // Size 10 * 1.25 = 12.5 rounds to 12 and 10 * 1.35 = 13.5 rounds to 14, both to the even
  // neighbour.
  EXPECT_EQ(ScaleBlockFont(TTVCBFont{}, 1.25).Size, 12);  // 12.5 rounds to even
  EXPECT_EQ(ScaleBlockFont(TTVCBFont{}, 1.35).Size, 14);
  // The pen width scales 1.5 * 2 = 3 while the pattern is kept.
  EXPECT_FLOAT_EQ(ScaleBlockPen(TTVCBPen{0, 1.5f, 1}, 2.0).Width, 3.0f);
  EXPECT_EQ(ScaleBlockPen(TTVCBPen{0, 1.5f, 1}, 2.0).Pattern, 1);
  const struct {
    int Index;
    double Scale;
    int Length;
  } lengths[] = {{0, 1.0, 10},  {1, 1.0, 40}, {2, 1.0, 10}, {0, 1.25, 12},
                 {0, 1.35, 14}, {1, 1.5, 60}, {0, 0.25, 2}, {3, 1.0, 0}};
  for (const auto& l : lengths) {
    EXPECT_EQ(LayoutLength(l.Index, l.Scale), l.Length) << l.Index << " " << l.Scale;
  }
}

}  // namespace
