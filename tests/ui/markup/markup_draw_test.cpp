// Drawing the mark-up: colours, alignment, scripts, rules, and texts that must not break it.
#include "ui/markup/MarkupText.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace {

// TColor keeps red in the low byte and blue in the high byte, as Exactly below unpacks it, so
// these constants are blue and red.
constexpr TColor Blue = 0xFF0000;
constexpr TColor Red = 0x0000FF;

TMarkupFont BaseFont()
{
  TMarkupFont f;
  f.Name = QStringLiteral("DejaVu Sans");
  f.Height = -16;
  return f;
}

// The base font's line height rounded to the nearest pixel; tests cut rendered images into lines
// of this height.
int LineHeight() { return static_cast<int>(std::nearbyint(QFontMetricsF(MarkupQFont(BaseFont())).height())); }

// Draws through a canvas bound to a painter on a 240 × 120 white image, so every test reads pixels
// against a known background; the default 200 × 100 rectangle leaves a strip to the right and
// below it.
QImage Render(const QString& markup, TColor color = 0x000000, QRect rect = QRect(0, 0, 200, 100))
{
  QImage img(240, 120, QImage::Format_ARGB32);
  img.fill(Qt::white);
  QPainter p(&img);
  TMarkupCanvas canvas(&p);
  canvas.Font = BaseFont();
  DrawMarkupText(canvas, rect, markup, color);
  return img;
}

// Bounding box of the pixels that satisfy the predicate, within columns [x0, x1).
QRect Ink(const QImage& img, const std::function<bool(QRgb)>& is, int x0 = 0, int x1 = -1)
{
  if (x1 < 0) {
    x1 = img.width();
  }
  // When no pixel matches, the box stays an empty QRect, which the tests read as "colour absent";
  // uniting an empty rectangle with a pixel yields that pixel, so the first hit starts the box.
  QRect box;
  for (int y = 0; y < img.height(); ++y) {
    for (int x = x0; x < x1; ++x) {
      if (is(img.pixel(x, y))) {
        box = box.united(QRect(x, y, 1, 1));
      }
    }
  }
  return box;
}

// The threshold of 160 counts the antialiased edge pixels of black text as ink, not only fully
// black ones.
bool Dark(QRgb c) { return qGray(c) < 160; }
auto Exactly(TColor c)
{
  // Reorders TColor's bytes into QRgb; for example Blue 0xFF0000 becomes qRgb(0, 0, 0xFF). Alpha
  // is masked off in the comparison.
  const QRgb want = qRgb(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
  return [want](QRgb px) { return (px & 0xFFFFFF) == (want & 0xFFFFFF); };
}

TEST(MarkupDraw, FontColourAppliesUntilItsClosingTag)
{
  // The boundary between the green "WW" and the blue "WW" after it; the checks on each side leave
  // one pixel of slack for antialiasing at the seam.
  const int split = static_cast<int>(QFontMetricsF(MarkupQFont(BaseFont())).horizontalAdvance("WW"));
  const QImage img = Render(QStringLiteral("<FONT COLOR=#00FF00>WW</FONT>WW"), Blue);
  EXPECT_FALSE(Ink(img, Exactly(0x00FF00), 0, split).isEmpty());
  EXPECT_TRUE(Ink(img, Exactly(0x00FF00), split + 1).isEmpty());
  EXPECT_FALSE(Ink(img, Exactly(Blue), split).isEmpty());
  EXPECT_TRUE(Ink(img, Exactly(Blue), 0, split - 1).isEmpty());
}

TEST(MarkupDraw, FontTagColourCases)
{
  struct Case {
    const char* Markup;
    TColor Expected;
  };
  const Case cases[] = {
      {"<FONT>WW", Red},  // no COLOR: the colour stays
      {"<FONT SIZE=20>WW", Red},
      {"<FONT COLOR=nonsense>WW", 0x000000},  // unknown name: black
      {"<FONT COLOR=blue NAME=\"DejaVu Serif\">WW", Blue},
      {"<FONT NAME='DejaVu Serif' COLOR=#0000FF>WW", Blue},
      {"<A HREF=\"x\">WW</A>", Blue},  // link colour
      {"<FONT COLOR=#00FF00>W</FONT><FONT>WW", Red},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Markup);
    const QImage img = Render(QString::fromUtf8(c.Markup), Red);
    // Only looks right of the first "W" plus 2 pixels, so in the last case the green "W" is
    // skipped and the colour after the empty FONT tag is what gets tested.
    const int x0 = static_cast<int>(QFontMetricsF(MarkupQFont(BaseFont())).horizontalAdvance("W")) + 2;
    EXPECT_FALSE(Ink(img, Exactly(c.Expected), x0).isEmpty());
  }
}

TEST(MarkupDraw, AlignmentPlacesTheRestOfTheText)
{
  struct Case {
    const char* Markup;
    int Line;    // which line holds "abc"
    int Centre;  // expected horizontal centre of its ink, -1: right edge at 200
  };
  const Case cases[] = {
      {"<ALIGN RIGHT>abc", 0, -1},
      {"<align center>abc", 0, 100},
      {"x<BR><ALIGN RIGHT>abc", 1, -1},
      {"<ALIGN RIGHT>a<BR>abc", 1, -1},  // the alignment carries over to later lines
      {"<ALIGN CENTER>q<BR><ALIGN LEFT>abc", 1, -2},
  };
  const int h = LineHeight();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Markup);
    QImage img = Render(QString::fromUtf8(c.Markup));
    // Cuts out the band of the given line, c.Line × h from the top, so ink from other lines does
    // not widen the box.
    const QImage line = img.copy(0, c.Line * h, img.width(), h);
    const QRect ink = Ink(line, Dark);
    ASSERT_FALSE(ink.isEmpty());
    // -1 asks for the ink's right edge to fall between 195 and 200; -2 asks for its left edge
    // within 3 pixels of the left side.
    if (c.Centre == -1) {
      EXPECT_GE(ink.right(), 195);
      EXPECT_LE(ink.right(), 200);
    } else if (c.Centre == -2) {
      EXPECT_LE(ink.left(), 3);
    } else {
      EXPECT_NEAR(ink.center().x(), c.Centre, 3);
    }
  }
}

TEST(MarkupDraw, SubscriptAndSuperscriptAreSmallerAndShifted)
{
  const QRect normal = Ink(Render(QStringLiteral("2")), Dark);
  const QRect sub = Ink(Render(QStringLiteral("<SUB>2</SUB>")), Dark);
  const QRect sup = Ink(Render(QStringLiteral("<SUP>2</SUP>")), Dark);
  EXPECT_LT(sub.height(), normal.height());
  EXPECT_LT(sup.height(), normal.height());
  // The lowered text ends at the line's bottom less one pixel, so its ink sits low...
  EXPECT_GT(sub.top(), normal.top() + 2);
  EXPECT_NEAR(sub.bottom(), normal.bottom(), 2);
  // ...and the raised text hangs from the line's top.
  EXPECT_LE(sup.top(), normal.top());
  EXPECT_LT(sup.bottom(), normal.bottom() - 2);
  // After the closing tag text is full size again.
  const QRect after = Ink(Render(QStringLiteral("<SUB>2</SUB>2")), Dark,
                          static_cast<int>(QFontMetricsF(MarkupQFont(BaseFont())).horizontalAdvance("2")));
  EXPECT_EQ(after.height(), normal.height());
}

TEST(MarkupDraw, BoldIsHeavierAndOnlyWhereTagged)
{
  auto count = [](const QImage& img) {
    int n = 0;
    for (int y = 0; y < img.height(); ++y) {
      for (int x = 0; x < img.width(); ++x) {
        n += Dark(img.pixel(x, y)) ? 1 : 0;
      }
    }
    return n;
  };
  const int plain = count(Render(QStringLiteral("lll")));
  EXPECT_GT(count(Render(QStringLiteral("<B>lll</B>"))), plain);
  // An empty bold pair must leave the plain text's dark-pixel count unchanged, which shows bold
  // ends at its closing tag.
  EXPECT_EQ(count(Render(QStringLiteral("<B></B>lll"))), plain);
}

TEST(MarkupDraw, RuleRunsAcrossTheRectangleBelowItsLine)
{
  const int h = LineHeight();
  const QImage img = Render(QStringLiteral("a<HR SIZE=2>b"), 0, QRect(10, 0, 180, 100));
  // Right of the text, where only the rule can leave grey pixels.
  const QRect rule = Ink(
      img, [](QRgb c) { return qRed(c) >= 0xB0 && qRed(c) <= 0xD0 && qRed(c) == qBlue(c); }, 60);
  ASSERT_FALSE(rule.isEmpty());
  // The rectangle starts at x 10, so nothing may be drawn to its left.
  EXPECT_EQ(Ink(
                img, [](QRgb c) { return qRed(c) < 0xF0; }, 0, 10)
                .isEmpty(),
            true);
  // The rectangle's last column is 10 + 180 - 1 = 189, and the rule must reach within a pixel of
  // it.
  EXPECT_GE(rule.right(), 188);
  EXPECT_NEAR(rule.center().y(), h, 1);
  // "b" follows on a new line: 2 + 1 below the line of the rule, plus one line height.
  const QRect b = Ink(img, Dark, 10, 30);
  EXPECT_GE(b.bottom(), h + 3 + h / 2);
}

TEST(MarkupDraw, BrokenMarkupNeverThrowsOrCrashes)
{
  const char* texts[] = {
      "<",
      ">",
      "<<<",
      "a<b",
      "</",
      "<A",
      "&",
      "&amp",
      "&lt;&gt",
      "<IND=x>y",
      "<IND=>",
      "<FONT COLOR=>x",
      "<FONT SIZE=-0>x",
      "<FONT SIZE=99999999>x",
      "<FONT SIZE=\"12>x",
      "<HR SIZE=-5>x",
      "<HR SIZE=99999>",
      "<ALIGN RIGHT><ALIGN CENTER>x",
      "<SUP><SUB>x</S>",
      "<FONT NAME=''>x",
      "</FONT></FONT></A>x",
      "<BR><BR><BR>",
      "<\xC3\x9F>x",
      "\xC3\x9F<I>x",
  };
  // Every text must draw and measure without throwing, still report a positive height, and leave
  // the canvas font height within ±1638, even after sizes such as 99999999 or -5.
  for (const char* t : texts) {
    SCOPED_TRACE(t);
    const QString s = QString::fromUtf8(t);
    EXPECT_NO_THROW(Render(s));
    TMarkupCanvas canvas;
    canvas.Font = BaseFont();
    EXPECT_NO_THROW(MarkupTextWidth(canvas, QRect(0, 0, 100, 20), s));
    EXPECT_GT(MarkupTextHeight(canvas, s), 0);
    EXPECT_GE(canvas.Font.Height, -1638);
    EXPECT_LE(canvas.Font.Height, 1638);
  }
}

}  // namespace
