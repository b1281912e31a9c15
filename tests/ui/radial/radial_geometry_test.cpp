// Where sectors, anchors and hot areas of the radial menu lie.
#include "ui/radial/RadialGeometry.h"
#include "ui/radial/RadialMenu.h"
#include "ui/theme/Dpi.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

// Each test starts at 96 pixels per inch, so lengths equal the metrics unscaled. TearDown sets the
// density back to 0, so a density changed inside a test, as the last one does, does not carry into
// the next.
class RadialGeometryTest : public ::testing::Test {
protected:
  void SetUp() override { SetPixelsPerInch(96); }
  void TearDown() override { SetPixelsPerInch(0); }
  // These are the same R, RBtn and Border values that ApplyEditorRadialMenuSettings gives a menu
  // in the menu tests.
  static TtvxRadialMenuMetrics Editor()
  {
    TtvxRadialMenuMetrics m;
    m.R = 140;
    m.RBtn = 25;
    m.Border = 25;
    return m;
  }
};

TEST_F(RadialGeometryTest, RotatePointTurnsClockwiseAndTruncates)
{
  struct Case {
    QPointF C, P;
    double Deg;
    QPointF Expected;
  };
  // The rotation is clockwise in screen coordinates, where y grows downwards: 12 o'clock turns
  // into 3 o'clock at +90. Results are truncated towards zero, not rounded, so 7.07 gives 7 and
  // -7.07 gives -7.
  const Case cases[] = {
      {{100, 100}, {100, 50}, 90, {150, 100}},  // 12 o'clock to 3 o'clock
      {{100, 100}, {100, 50}, 180, {100, 150}}, {{100, 100}, {100, 50}, -90, {50, 100}},
      {{100, 100}, {100, 50}, 0, {100, 50}},    {{0, 0}, {10, 0}, 45, {7, 7}},  // 7.07 truncated
      {{0, 0}, {10, 0}, 135, {-7, 7}},                                          // -7.07 truncated towards zero
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Deg);
    EXPECT_EQ(RotatePoint(c.C, c.P, c.Deg), c.Expected);
  }
}

TEST_F(RadialGeometryTest, ClampsAndEllipsis)
{
  // The sum is clamped to 0 to 255: 240 + 30 = 270 gives 255, and 20 - 30 = -10 gives 0.
  EXPECT_EQ(ClampOpacity(240, 30), 255);
  EXPECT_EQ(ClampOpacity(20, -30), 0);
  EXPECT_EQ(ClampAngle(-180, 20), -160);
  // Angles are clamped to -360 to 360: 350 + 20 = 370 gives 360, and -350 - 20 = -370 gives -360.
  EXPECT_EQ(ClampAngle(350, 20), 360);
  EXPECT_EQ(ClampAngle(-350, -20), -360);
  struct Case {
    QString In, Out;
  };
  // With a limit of 20, text up to 20 units is kept whole. Anything longer keeps its first 18
  // units and adds "...", so 21 units shrink to 21 as well.
  const Case cases[] = {
      {QString(25, 'a'), QString(18, 'a') + "..."},
      {QString(20, 'b'), QString(20, 'b')},
      {QString(21, 'c'), QString(18, 'c') + "..."},
      {QString(), QString()},
      // Counted in UTF-16 units: each of these signs takes two.
      {QString::fromUtf8("\xF0\x9F\x98\x80").repeated(11), QString::fromUtf8("\xF0\x9F\x98\x80").repeated(9) + "..."},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(EllipsisText(c.In, 20), c.Out);
  }
}

TEST_F(RadialGeometryTest, OneItemSpansTheWholeDiscWithAFixedHighlight)
{
  // With one item there is a single 360-degree sector. The anchor sits at the centre column x =
  // 140, at y = (140 - 25) / 2.2, about 52.3.
  const TRadialGeometry g(Editor(), 1);
  EXPECT_DOUBLE_EQ(g.SectorAngle(), 360.0);
  EXPECT_DOUBLE_EQ(g.HalfWidth(), 50.0);
  const QPointF a = g.ItemAnchor(0);
  EXPECT_DOUBLE_EQ(a.x(), 140.0);  // straight above the centre
  EXPECT_NEAR(a.y(), 140.0 / 2.2 - 25.0 / 2.2, 1.0);
  // Any index outside 0 to count-1 yields the sentinel point (-140, -140).
  EXPECT_EQ(g.ItemAnchor(1), QPointF(-140, -140));
  EXPECT_EQ(g.ItemAnchor(-1), QPointF(-140, -140));
}

TEST_F(RadialGeometryTest, FourItemsSitAtTheQuarters)
{
  // The half-width works out as (R - Border) * sin(45 degrees) = 115 * 0.707, about 81.3.
  const TRadialGeometry g(Editor(), 4);
  EXPECT_DOUBLE_EQ(g.SectorAngle(), 90.0);
  EXPECT_NEAR(g.HalfWidth(), 115.0 * std::sin(std::numbers::pi / 4.0), 1e-9);
  // The anchor lies about 76.4 px from the centre and is shifted up by about 11.4 px. Items go
  // clockwise from 12 o'clock: top, right, bottom, left.
  const double dist = 140.0 - 140.0 / 2.2;
  const double up = 25.0 / 2.2;
  const QPointF expected[] = {
      {140, 140 - dist - up}, {140 + dist, 140 - up}, {140, 140 + dist - up}, {140 - dist, 140 - up}};
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    const QPointF a = g.ItemAnchor(i);
    EXPECT_NEAR(a.x(), expected[i].x(), 1.0);
    EXPECT_NEAR(a.y(), expected[i].y(), 1.0);
    // Caption below the anchor, icon above it.
    const QRect caption = g.CaptionRect(i);
    EXPECT_EQ(caption.width(), 80);
    EXPECT_EQ(caption.top(), static_cast<int>(std::lround(a.y() + 1)));
    const QRect icon = g.IconRect(i, QSize(24, 24));
    EXPECT_EQ(icon.size(), QSize(24, 24));
    EXPECT_EQ(icon.top() + icon.height(), static_cast<int>(std::lround(a.y())));
  }
  // A null icon size gives a null rectangle rather than an empty one placed at the anchor.
  EXPECT_TRUE(g.IconRect(0, QSize()).isNull());
}

TEST_F(RadialGeometryTest, HitTestsPickCentreItemsAndMoreSegments)
{
  const TRadialGeometry g(Editor(), 4);
  struct Case {
    QPointF Hover;
    bool Centre;
    int Item;  // hot item, -1 none
    int More;  // hot "more" segment when every item has sub-items, -1 none
  };
  // The ring lies between radius 115 (R - Border) and 140. For example, (140,8) is 132 from the
  // centre, so it is in ring segment 0, and (140,-5) at 145 is outside. A point 20 from the centre
  // is within the centre radius of 25.
  const Case cases[] = {
      {{140, 140}, true, -1, -1}, {{140 + 20, 140}, true, -1, -1},
      {{140, 80}, false, 0, -1},   // above the centre
      {{200, 140}, false, 1, -1},  // right
      {{140, 200}, false, 2, -1},  // below
      {{80, 140}, false, 3, -1},   // left
      {{140, 8}, false, -1, 0},    // in the ring above
      {{272, 140}, false, -1, 1}, {{140, 270}, false, -1, 2},
      {{0, 0}, false, -1, -1},     // the hover point after the mouse left
      {{140, -5}, false, -1, -1},  // outside the disc
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.Hover.x() << "," << c.Hover.y());
    EXPECT_EQ(g.IsCentreHot(c.Hover), c.Centre);
    int item = -1;
    int more = -1;
    int moreWithout = -1;
    for (int i = 0; i < 4; ++i) {
      if (g.IsItemHot(i, c.Hover)) {
        EXPECT_EQ(item, -1) << "two hot items";
        item = i;
      }
      // more keeps the first hot segment only, so two overlapping segments would show as a
      // mismatch.
      if (more < 0 && g.IsMoreButtonHot(i, true, c.Hover)) {
        more = i;
      }
      if (g.IsMoreButtonHot(i, false, c.Hover)) {
        moreWithout = i;
      }
    }
    EXPECT_EQ(item, c.Item);
    EXPECT_EQ(more, c.More);
    EXPECT_EQ(moreWithout, -1);  // no segment without sub-items
  }
}

TEST_F(RadialGeometryTest, NoVisibleItemMeansNoSectorsAndNoDivisionByZero)
{
  // With zero visible items the sector angle is 0 instead of 360 / 0. Hit tests then find no item,
  // while the centre still works.
  const TRadialGeometry g(Editor(), 0);
  EXPECT_EQ(g.SectorAngle(), 0.0);
  EXPECT_FALSE(g.IsItemHot(0, QPointF(140, 80)));
  EXPECT_TRUE(g.IsCentreHot(QPointF(140, 140)));
}

TEST_F(RadialGeometryTest, LengthsFollowTheScreenDensity)
{
  // At 144 the lengths scale by 1.5: 140 becomes 210 and 25 becomes 37.5, which is rounded to 38.
  SetPixelsPerInch(144);
  const TRadialGeometry g(Editor(), 2);
  EXPECT_EQ(g.Radius(), 210);
  EXPECT_EQ(g.BorderWidth(), 38);  // 37.5 rounds away from zero
  EXPECT_EQ(g.CentreRadius(), 38);
  EXPECT_EQ(g.Diameter(), 420);
  // Two items split the disc into top and bottom halves. These points are 90 px above and below
  // the centre (210,210).
  EXPECT_TRUE(g.IsItemHot(0, QPointF(210, 120)));
  EXPECT_TRUE(g.IsItemHot(1, QPointF(210, 300)));
}

}  // namespace
