/*
 * Tests for the menu skin painters, which check the output pixel by pixel. Each test renders a
 * row, separator or size grip into an offscreen image, then either samples single pixels or counts
 * exact colours to check theme colours, layout and how disabled, hovered and pressed rows look.
 * Paint fills the image with magenta first, so any pixel a painter skips keeps that colour. At
 * turns a sampled QColor into a TColor, so it can be compared with the hex literals in the tables.
 * Row fixes the 200 by 30 size that every row probe's coordinates assume. Caption layout and font
 * height are checked by calling MenuCaptionRect and MenuFontHeight directly, without painting.
 */
#include "MenuTestSupport.h"

#include "ui/menus/Skins.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Paints into a fresh opaque magenta image, so pixels a painter leaves alone stand out.
QImage Paint(int w, int h, const std::function<void(QPainter&, const QRect&)>& paint)
{
  QImage img(w, h, QImage::Format_ARGB32_Premultiplied);
  img.fill(QColor(255, 0, 255));
  QPainter p(&img);
  paint(p, QRect(0, 0, w, h));
  return img;
}

// Converting to TColor lets a pixel be compared directly with the tables' hex literals and
// streamed into a failure message.
TColor At(const QImage& img, int x, int y) { return QColorToColor(img.pixelColor(x, y)); }

// The caption is empty by default, so most probes see only the background, column, split and
// arrow. Every row probe below assumes this 200 by 30 size, so changing it moves all right-edge
// probes.
QImage Row(TtvMenuSkinTheme theme, TtvMenuBtnState state, TtvMenuItemType kind, bool enabled = true, int indent = 0,
           const QString& caption = QString())
{
  // Capturing by reference is enough because Paint calls the lambda before it returns.
  return Paint(200, 30, [&](QPainter& p, const QRect& r) {
    PaintMenuSkin(theme, p, r, state, caption, kind, indent, false, enabled);
  });
}

// Each theme's window and border colours come from MenuSkinColor. The theme is streamed into the
// failure message so a mismatch names its case.
TEST(MenuSkins, WindowColours)
{
  struct Case {
    TtvMenuSkinTheme theme;
    TColor window, border;
  };
  // Office16 and Office19Light share the same pair, and Win10's window is 0xFFFEFE rather than
  // pure white. The Office19Dark pair reappears in the grip test as its background and dot colour.
  const Case cases[] = {{mstWin7, 0xFFFFFF, 0xA69284},         {mstWin10, 0xFFFEFE, 0xDEDDDC},
                        {mstOffice16, 0xFFFFFF, 0xC6C6C6},     {mstOffice19Light, 0xFFFFFF, 0xC6C6C6},
                        {mstOffice19Dark, 0x363636, 0x686868}, {mstOffice21Light, 0xFFFFFF, 0xC4C6C8},
                        {mstOffice21Dark, 0x303132, 0x444648}};
  for (const Case& c : cases) {
    EXPECT_EQ(MenuSkinColor(c.theme).Window, c.window) << c.theme;
    EXPECT_EQ(MenuSkinColor(c.theme).Border, c.border) << c.theme;
  }
}

TEST(MenuSkins, RowElementsPerThemeAndState)
{
  // Each probe is one pixel of a freshly painted row, labelled by what is expected there.
  struct Probe {
    const char* what;
    TtvMenuSkinTheme theme;
    TtvMenuBtnState state;
    TtvMenuItemType kind;
    bool enabled;
    int x, y;  // negative x: from the right edge (200 + x)
    TColor colour;
  };
  // Right-edge probes use negative x. For example, -23 is column 177, where Win7 draws its split
  // line, and -22 is column 178, its highlight. Disabled Office21Dark rows still take the hover
  // colour 0x666666, while a disabled Win10 row draws no split.
  const Probe probes[] = {
      {"win7 column", mstWin7, mbsNormal, mitButtonDropDown, true, 5, 15, 0xFBF7F3},
      {"win7 column line", mstWin7, mbsNormal, mitButtonDropDown, true, 24, 15, 0xEBDBCF},
      {"win7 column highlight", mstWin7, mbsNormal, mitButtonDropDown, true, 25, 15, 0xFFFFFF},
      {"win7 split line", mstWin7, mbsNormal, mitButtonDropDown, true, -23, 15, 0xEBDBCF},
      {"win7 split highlight", mstWin7, mbsNormal, mitButtonDropDown, true, -22, 15, 0xFFFFFF},
      {"win7 split inset", mstWin7, mbsNormal, mitButtonDropDown, true, -23, 1, 0xFCFCFC},
      {"win7 hovered: no column", mstWin7, mbsHover, mitButtonDropDown, true, 5, 15, 0xFCFCFC},
      {"win7 hovered: orange split", mstWin7, mbsHover, mitButtonDropDown, true, -23, 1, 0x00B7FF},
      {"win7 hovered: one split line", mstWin7, mbsHover, mitButtonDropDown, true, -22, 15, 0xFCFCFC},
      {"win7 pressed split", mstWin7, mbsDown, mitButtonDropDown, true, -23, 29, 0x299BC2},
      {"win10 disabled column", mstWin10, mbsHover, mitDropDown, false, 5, 15, 0xFDFCFB},
      {"win10 disabled grey arrow", mstWin10, mbsHover, mitDropDown, false, -12, 15, 0xC6C6C6},
      {"win10 disabled: no split", mstWin10, mbsNormal, mitButtonDropDown, false, -23, 15, 0xFCFCFC},
      {"office19 dark background", mstOffice19Dark, mbsNormal, mitButton, true, 100, 15, 0x363636},
      {"office19 dark white arrow", mstOffice19Dark, mbsNormal, mitDropDown, true, -12, 15, 0xFFFFFF},
      {"office21 light hover", mstOffice21Light, mbsHover, mitButton, true, 100, 15, 0xDDDFE1},
      {"office21 light pressed", mstOffice21Light, mbsDown, mitButton, true, 100, 15, 0xCED0D2},
      {"office21 light rounded corner", mstOffice21Light, mbsHover, mitButton, true, 0, 0, 0xFFFFFF},
      {"office21 dark hover", mstOffice21Dark, mbsHover, mitButton, true, 100, 15, 0x666666},
      {"office21 disabled rows still hover", mstOffice21Dark, mbsHover, mitButton, false, 100, 15, 0x666666},
      {"office21 draws no arrow", mstOffice21Light, mbsNormal, mitDropDown, true, -12, 15, 0xFFFFFF},
      {"custom draws no background", mstCustom, mbsNormal, mitButton, true, 100, 15, 0xFF00FF},
  };
  for (const Probe& p : probes) {
    const QImage img = Row(p.theme, p.state, p.kind, p.enabled);
    // For example, p.x = -12 gives 200 - 12 = 188, the arrow probe column.
    const int x = p.x < 0 ? 200 + p.x : p.x;
    // std::hex applies only to the value streamed after it, so the actual colour prints in the
    // same base as the table.
    EXPECT_EQ(At(img, x, p.y), p.colour) << p.what << std::hex << " got " << At(img, x, p.y);
  }
}

// Whole images are compared, including the caption "Row". So for these three themes, hover and
// pressed states must change no pixel at all, not only the background probes.
TEST(MenuSkins, ThemesWithoutHighlightLookTheSameHovered)
{
  for (TtvMenuSkinTheme t : {mstOffice16, mstOffice19Light, mstOffice19Dark}) {
    EXPECT_EQ(Row(t, mbsNormal, mitButton, true, 0, "Row"), Row(t, mbsHover, mitButton, true, 0, "Row")) << t;
    EXPECT_EQ(Row(t, mbsNormal, mitButton, true, 0, "Row"), Row(t, mbsDown, mitButton, true, 0, "Row")) << t;
  }
  // The Office21 pair does change.
  EXPECT_NE(Row(mstOffice21Light, mbsNormal, mitButton), Row(mstOffice21Light, mbsHover, mitButton));
}

// The table shows the caption strip starting at 33 plus the indent (16 gives 49, 1 gives 34). It
// ends at 195, or at 178 when room is kept for an arrow.
TEST(MenuSkins, CaptionStripLeavesRoomForImagesAndArrows)
{
  struct Case {
    TtvMenuSkinTheme theme;
    TtvMenuItemType kind;
    int indent;
    bool enabled;
    int left, right;  // exclusive right
  };
  const Case cases[] = {
      {mstOffice21Light, mitButton, 16, true, 49, 195},
      {mstOffice21Light, mitDropDown, 0, true, 33, 195},  // no arrows in this theme
      {mstWin7, mitDropDown, 0, true, 33, 178},
      {mstWin7, mitDropDown, 0, false, 33, 195},  // disabled rows keep no arrow room
      {mstOffice16, mitButtonDropDown, 1, true, 34, 178},
  };
  for (const Case& c : cases) {
    const QRect r = MenuCaptionRect(c.theme, QRect(0, 0, 200, 30), c.kind, c.indent, c.enabled);
    EXPECT_EQ(r.left(), c.left) << c.theme << " " << c.kind;
    // The right edge is checked as left plus width because QRect::right() would give one less (194
    // instead of 195).
    EXPECT_EQ(r.left() + r.width(), c.right) << c.theme << " " << c.kind;
  }
  // At the density used until the guard below, Win7 and custom themes use 14 and Office themes use
  // 16.
  EXPECT_EQ(MenuFontHeight(mstWin7), 14);
  EXPECT_EQ(MenuFontHeight(mstOffice16), 16);
  EXPECT_EQ(MenuFontHeight(mstOffice21Dark), 16);
  EXPECT_EQ(MenuFontHeight(mstCustom), 14);
  // The guard lives to the end of the test, so only the last check runs at 144. There the Office
  // height of 16 scales to 16 * 144 / 96 = 24.
  PpiGuard g(144);
  EXPECT_EQ(MenuFontHeight(mstOffice21Light), 24);
}

TEST(MenuSkins, CaptionIsDrawnGreyWhenDisabled)
{
  // Counts only exact matches. Antialiased glyph edges blend into other colours, so the checks
  // below test for some pixels or none, never for a count.
  const auto countColour = [](const QImage& img, TColor c) {
    int n = 0;
    for (int y = 0; y < img.height(); ++y) {
      for (int x = 0; x < img.width(); ++x) {
        n += At(img, x, y) == c;
      }
    }
    return n;
  };
  const QImage enabled = Row(mstOffice21Light, mbsNormal, mitButton, true, 0, "MMMM");
  const QImage disabled = Row(mstOffice21Light, mbsNormal, mitButton, false, 0, "MMMM");
  // Wide "MMMM" glyphs leave solid text pixels. 0x232425 is the enabled text colour and 0x9E9E9E
  // the disabled grey, and neither may appear in the other image.
  EXPECT_GT(countColour(enabled, 0x232425), 0);
  EXPECT_EQ(countColour(enabled, 0x9E9E9E), 0);
  EXPECT_GT(countColour(disabled, 0x9E9E9E), 0);
  EXPECT_EQ(countColour(disabled, 0x232425), 0);
  // Text stays inside its strip.
  for (int y = 0; y < 30; ++y) {
    for (int x = 0; x < 33; ++x) {
      // ASSERT stops at the first stray pixel instead of reporting up to 30 * 33 = 990 failures.
      ASSERT_EQ(At(enabled, x, y), 0xFFFFFFu) << x << "," << y;
    }
  }
}

TEST(MenuSkins, SeparatorLines)
{
  struct Probe {
    const char* what;
    TtvMenuSkinTheme theme;
    bool simpleSep;
    int offset;
    int x, y;
    TColor colour;
  };
  // The separators are 200 by 2. With an offset of 10, the line starts at column 10. A simple
  // separator starts at 33, past the image column. Win7 draws 0xEBDBCF on the first row and white
  // on the second, and its column runs through only when the offset is 0.
  const Probe probes[] = {
      {"line from the offset", mstOffice16, false, 10, 10, 0, 0xE6E3E0},
      {"nothing before the offset", mstOffice16, false, 10, 9, 0, 0xFFFFFF},
      {"simple line starts past the column", mstOffice16, true, 0, 33, 0, 0xE6E3E0},
      {"simple line: blank column", mstOffice16, true, 0, 32, 0, 0xFFFFFF},
      {"win7 second line", mstWin7, true, 0, 100, 1, 0xFFFFFF},
      {"win7 first line", mstWin7, true, 0, 100, 0, 0xEBDBCF},
      {"win7 column runs through", mstWin7, true, 0, 5, 0, 0xFBF7F3},
      {"win7 column not with offset", mstWin7, true, 4, 5, 0, 0xFFFFFF},
      {"office21 dark line", mstOffice21Dark, true, 0, 100, 0, 0x444648},
      {"custom: white, no line", mstCustom, true, 0, 100, 0, 0xFFFFFF},
  };
  for (const Probe& p : probes) {
    const QImage img = Paint(200, 2, [&](QPainter& painter, const QRect& r) {
      PaintMenuSeparator(p.theme, painter, r, false, "-", p.simpleSep, p.offset);
    });
    EXPECT_EQ(At(img, p.x, p.y), p.colour) << p.what << std::hex << " got " << At(img, p.x, p.y);
  }
  // This is the caption form of the separator, with a non-ASCII caption, in a full-height 30-pixel
  // band.
  const QImage band = Paint(200, 30, [](QPainter& painter, const QRect& r) {
    PaintMenuSeparator(mstOffice21Light, painter, r, true, "Grubość", true, 0);
  });
  EXPECT_EQ(At(band, 100, 0), 0xDDDFE1u) << "band line along the top";
  EXPECT_EQ(At(band, 5, 15), 0xFFFFFFu) << "caption starts at 11";
  bool text = false;
  // Columns 11 to 99 and rows 1 to 28 are scanned, which skips the top band line. The outer loop
  // stops once any non-white pixel is found.
  for (int x = 11; x < 100 && !text; ++x) {
    for (int y = 1; y < 29; ++y) {
      text = text || At(band, x, y) != 0xFFFFFFu;
    }
  }
  EXPECT_TRUE(text) << "the caption is drawn";
}

TEST(MenuSkins, GripDots)
{
  // Vertical grip 200 wide: dots at 91, 96, 101, 106 on the line above the middle.
  const QImage vertical = Paint(
      200, 8, [](QPainter& p, const QRect& r) { PaintMenuSizeGrip(mstOffice16, p, r, true, TtvGripPosition::Bottom); });
  // Each dot is two pixels on a diagonal, (x,3) and (x+1,4), with dots 5 columns apart. Column x+2
  // must stay white so neighbouring dots stay separate.
  for (int x : {91, 96, 101, 106}) {
    EXPECT_EQ(At(vertical, x, 3), 0xA7A7A7u) << x;
    EXPECT_EQ(At(vertical, x + 1, 4), 0xA7A7A7u) << x;
    EXPECT_EQ(At(vertical, x + 2, 3), 0xFFFFFFu) << x;
  }
  EXPECT_EQ(At(vertical, 90, 3), 0xFFFFFFu);
  EXPECT_EQ(At(vertical, 50, 0), 0xDDDCDCu) << "edge line faces the rows above a bottom grip";

  // The non-vertical grips place their dots near the right edge. Top mirrors Bottom vertically: y
  // 3 and 7 become 6 and 2, and the edge line moves from row 0 to row 10.
  struct Case {
    TtvGripPosition pos;
    std::vector<QPoint> dots;
    int edgeY;
  };
  // 200 x 11: m = 5.
  const Case cases[] = {
      {TtvGripPosition::Bottom, {{196, 3}, {196, 7}, {192, 7}}, 0},
      {TtvGripPosition::Top, {{196, 2}, {196, 6}, {192, 2}}, 10},
  };
  for (const Case& c : cases) {
    const QImage img =
        Paint(200, 11, [&](QPainter& p, const QRect& r) { PaintMenuSizeGrip(mstOffice19Dark, p, r, false, c.pos); });
    for (const QPoint& d : c.dots) {
      EXPECT_EQ(At(img, d.x(), d.y()), 0x686868u) << d.x() << "," << d.y();
      EXPECT_EQ(At(img, d.x() + 1, d.y() + 1), 0x686868u);
    }
    // 0x686868 and 0x363636 are the Office19Dark border and window colours from the first test, so
    // the dots and edge line use the border colour over the window background.
    EXPECT_EQ(At(img, 100, c.edgeY), 0x686868u);
    EXPECT_EQ(At(img, 100, 5), 0x363636u);
  }
  const QImage win7 =
      Paint(200, 8, [](QPainter& p, const QRect& r) { PaintMenuSizeGrip(mstWin7, p, r, true, TtvGripPosition::Top); });
  // Win7 dots are two-toned: 0xADA49C at the first pixel and 0x7D746C at the diagonal one, with
  // white below.
  EXPECT_EQ(At(win7, 91, 3), 0xADA49Cu);
  EXPECT_EQ(At(win7, 92, 4), 0x7D746Cu);
  EXPECT_EQ(At(win7, 92, 5), 0xFFFFFFu);
  EXPECT_EQ(At(win7, 50, 7), 0xDBC9BAu) << "edge line at the bottom of a top grip";
  const QImage custom = Paint(
      200, 8, [](QPainter& p, const QRect& r) { PaintMenuSizeGrip(mstCustom, p, r, true, TtvGripPosition::Top); });
  // Magenta is Paint's prefill, so this proves the custom theme paints nothing at all here.
  EXPECT_EQ(At(custom, 91, 3), 0xFF00FFu) << "nothing drawn";
}

}  // namespace
