// Measuring the mark-up: entities, tags, lines and the fault cases, against plain-text metrics.
#include "ui/markup/MarkupColor.h"
#include "ui/markup/MarkupText.h"

#include <QFontMetricsF>

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <vector>

namespace {

TMarkupFont MeasureFont()
{
  TMarkupFont f;
  f.Name = QStringLiteral("DejaVu Sans");
  f.Height = -16;
  return f;
}

int Round(double v) { return static_cast<int>(std::nearbyint(v)); }

int PlainWidth(const QString& s, TMarkupFont f = MeasureFont())
{
  return Round(QFontMetricsF(MarkupQFont(f)).horizontalAdvance(s));
}

int MeasuredLineHeight(TMarkupFont f = MeasureFont()) { return Round(QFontMetricsF(MarkupQFont(f)).height()); }

struct WidthCase {
  const char* Markup;
  std::vector<const char*> Pieces;  // drawn one after another in the base font
};

TEST(MarkupWidth, EntitiesAndTagsMeasureAsTheTextTheyStandFor)
{
  const WidthCase cases[] = {
      {"", {}},
      {"plain", {"plain"}},
      {"a&amp;b", {"a&b"}},
      {"&QUOT;x&quot;", {"\"x\""}},
      {"&reg;", {"\u00AE"}},
      {"&copy;&trade;", {"\u00A9\u2122"}},
      {"&Euro;", {"\u20AC"}},
      {"a&nbsp;b", {"a b"}},
      {"&lt;B&gt;x", {"<B>x"}},         // literal brackets open no tag
      {"one < two", {"one ", " two"}},  // a stray "<" is dropped
      {"a<X>b<>c</Q>d<1>e", {"a", "b", "c", "d", "e"}},
      {"x<U>y</U>", {"x", "y"}},
      {"wide<BR>w", {"wide"}},  // the widest line counts
      {"w<br/>wider", {"wider"}},
      {"a\r\nb", {"a", "b"}},         // raw line ends are dropped, not breaks
      {"<ALIGN RIGHT>abc", {"abc"}},  // measuring ignores alignment
  };
  for (const WidthCase& c : cases) {
    SCOPED_TRACE(c.Markup);
    TMarkupCanvas canvas;
    canvas.Font = MeasureFont();
    int expected = 0;
    for (const char* piece : c.Pieces) {
      expected += PlainWidth(QString::fromUtf8(piece));
    }
    EXPECT_EQ(MarkupTextWidth(canvas, QRect(0, 0, 200, 100), QString::fromUtf8(c.Markup)), expected);
  }
}

TEST(MarkupWidth, IndentationMovesTheLineAndAMalformedOneIsIgnored)
{
  struct Case {
    const char* Markup;
    int Expected;
  };
  const int abc = PlainWidth("abc");
  const Case cases[] = {
      {"<IND=40>abc", 40 + abc},           {"<ind=40>abc", 40 + abc}, {"<IND=$10>abc", 16 + abc},
      {"ab<IND=5>c", 5 + PlainWidth("c")}, {"<IND=x>abc", abc},       {"<IND=>abc", abc},
      {"<IND=99999999999>abc", abc},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Markup);
    TMarkupCanvas canvas;
    canvas.Font = MeasureFont();
    EXPECT_EQ(MarkupTextWidth(canvas, QRect(0, 0, 200, 100), QString::fromUtf8(c.Markup)), c.Expected);
  }
}

TEST(MarkupHeight, LinesRulesAndSizes)
{
  const int h = MeasuredLineHeight();
  TMarkupFont big = MeasureFont();
  big.Height = 30;
  struct Case {
    const char* Markup;
    int Expected;
  };
  const Case cases[] = {
      {"", h + 1},
      {"one line", h + 1},
      {"two<BR>words", 2 * h + 1},
      {"two<br/>words<BR>", 2 * h + 1},   // a final break adds no line
      {"a<HR>b", 3 * h + 3},              // rule of 1: 1 + 1, then two line heights
      {"<HR SIZE=4>x", 2 * h + 6},        // text after the rule starts a new line
      {"<HR SIZE=x>", h + 3},             // thickness 1, and no line follows
      {"<FONT SIZE=30>x</FONT>", h + 1},  // </FONT> returns to the starting height
      {"<FONT SIZE=30>x", MeasuredLineHeight(big) + 1},
      {"<FONT>x", h + 1},           // no SIZE: the height stays
      {"<FONT SIZE=big>x", h + 1},  // a size that is no number leaves it too
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Markup);
    TMarkupCanvas canvas;
    canvas.Font = MeasureFont();
    EXPECT_EQ(MarkupTextHeight(canvas, QString::fromUtf8(c.Markup)), c.Expected);
  }
}

TEST(MarkupHeight, ACellHeightOf30GivesLinesAbout30High)
{
  TMarkupFont big = MeasureFont();
  big.Height = 30;
  EXPECT_NEAR(MeasuredLineHeight(big), 30, 1);
}

TEST(MarkupCanvasFont, StylesComeBackNameAndHeightStayAsLeft)
{
  TMarkupCanvas canvas;
  canvas.Font = MeasureFont();
  canvas.Font.Italic = true;
  MarkupTextWidth(canvas, QRect(0, 0, 100, 20),
                  QStringLiteral("<B><U><S>x</I>y<FONT NAME=\"DejaVu Sans Mono\" SIZE=20>z"));
  EXPECT_FALSE(canvas.Font.Bold);
  EXPECT_TRUE(canvas.Font.Italic);
  EXPECT_FALSE(canvas.Font.Underline);
  EXPECT_FALSE(canvas.Font.StrikeOut);
  EXPECT_EQ(canvas.Font.Name, QStringLiteral("DEJAVU SANS MONO"));
  EXPECT_EQ(canvas.Font.Height, 20);

  TMarkupCanvas unset;
  unset.Font.Height = 0;
  MarkupTextWidth(unset, QRect(), QStringLiteral("x"));
  EXPECT_EQ(unset.Font.Height, -16);

  // A link restores the font that was current when it opened; a stray </A> changes nothing.
  TMarkupCanvas link;
  link.Font = MeasureFont();
  MarkupTextWidth(link, QRect(), QStringLiteral("</A><A HREF='x'><FONT SIZE=40 NAME=Other>l</A>"));
  EXPECT_EQ(link.Font.Name, QStringLiteral("DejaVu Sans"));
  EXPECT_EQ(link.Font.Height, -16);
}

TEST(MarkupNumbers, WholeNumbersOnly)
{
  struct Case {
    const char* Text;
    std::optional<int> Expected;
  };
  const Case cases[] = {
      {"12", 12},
      {"-7", -7},
      {"+3", 3},
      {"$1F", 31},
      {"0x10", 16},
      {"$FFFFFFFF", -1},
      {"2147483647", 2147483647},
      {"-2147483648", -2147483647 - 1},
      {"2147483648", std::nullopt},
      {"", std::nullopt},
      {"$", std::nullopt},
      {"1 2", std::nullopt},
      {" 5", std::nullopt},
      {"5px", std::nullopt},
      {"1.5", std::nullopt},
      {"\u0661", std::nullopt},  // other scripts' digits are not numbers here
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Text);
    EXPECT_EQ(ParseMarkupInt(QString::fromUtf8(c.Text)), c.Expected);
  }
}

TEST(MarkupColor, ParsesNumbersAndNames)
{
  struct Case {
    const char* Text;
    TColor Expected;
  };
  const TColor def = 0x123456;
  const Case cases[] = {
      {"", def},
      {"#FF0000", 0x0000FF},  // RRGGBB: red
      {"#00FF00", 0x00FF00},
      {"$0000FF", 0xFF0000},  // blue
      {"255", 0xFF0000},      // decimal RRGGBB
      {"red", 0x0000FF},
      {"RED", 0x0000FF},
      {"clNavy", 0x800000},
      {"CLWHITE", 0xFFFFFF},
      {"Teal", 0x808000},
      {"nonsense", def},
      {"#GG0000", def},
      {"#", def},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Text);
    EXPECT_EQ(ParseMarkupColor(QString::fromUtf8(c.Text), def), c.Expected);
  }
}

}  // namespace
