// The text of a decision or loop head stays inside its diamond or hexagon at every zoom: no ink
// of it lies on or beyond the shape's outline. Checked on painted pixels: the text is red, the
// outline blue, the fill white on a transparent picture.

#include "GuiTestUtil.h"

#include "flowchart/model/AssignBlock.h"
#include "flowchart/model/IfBlock.h"
#include "flowchart/model/ProjectObjects.h"
#include "flowchart/model/RepeatBlock.h"
#include "flowchart/model/WhileBlock.h"
#include "tests/support/Screenshots.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <sstream>
#include <string>

namespace {

constexpr TColor kRed = 0x0000FF, kBlue = 0xFF0000, kWhite = 0xFFFFFF;

// Ink of one colour in a pixel: that channel above the other two by more than the threshold.
bool Ink(QRgb p, int channel, int threshold)
{
  const QColor c = QColor::fromRgba(p);
  if (c.alpha() == 0) return false;
  const int v[3] = {c.red(), c.green(), c.blue()};
  return v[channel] - std::max(v[(channel + 1) % 3], v[(channel + 2) % 3]) > threshold;
}
bool Red(QRgb p) { return Ink(p, 0, 64); }
// The outline is a tenth of a pixel wide at the smallest zoom: a trace of it counts.
bool Blue(QRgb p) { return Ink(p, 2, 8); }

// One head as painted: its centre, half height, and the depth of its side corners' cut (0 for a
// diamond, whose half width is then where the outline crosses the middle row).
struct THead {
  double Cx, Cy, Hh, Cut;
  bool Diamond;
};

// Half width of a head as painted: the outline's first pixel left and right of the centre on
// the middle row (the text there is red, the outline blue).
double PaintedHalfWidth(const QImage& image, const THead& head)
{
  const int y = int(std::floor(head.Cy));
  const int cx = int(std::floor(head.Cx));
  int l = cx, r = cx;
  while (l > 0 && !Blue(image.pixel(l, y)))
    --l;
  while (r < image.width() - 1 && !Blue(image.pixel(r, y)))
    ++r;
  return std::min(head.Cx - l, r + 1 - head.Cx);
}

// How far a point lies inside the head's outline (negative outside), in pixels.
double Depth(const THead& head, double hw, double x, double y)
{
  const double dx = std::fabs(x - head.Cx), dy = std::fabs(y - head.Cy);
  if (head.Diamond) {
    return (1 - dx / hw - dy / head.Hh) * hw * head.Hh / std::hypot(hw, head.Hh);
  }
  const double side = (hw - head.Cut * dy / head.Hh - dx) * head.Hh / std::hypot(head.Hh, head.Cut);
  return std::min(head.Hh - dy, side);
}

// Red ink in the head's band that reaches the outline's inner half or beyond; "" when none.
std::string InkOutside(const QImage& image, const THead& head, double pen)
{
  const double hw = PaintedHalfWidth(image, head);
  const int top = int(std::floor(head.Cy - head.Hh)), bottom = int(std::ceil(head.Cy + head.Hh));
  const int left = int(std::floor(head.Cx - hw)), right = int(std::ceil(head.Cx + hw));
  int count = 0;
  std::ostringstream where;
  for (int y = std::max(top, 0); y < std::min(bottom, image.height()); ++y) {
    for (int x = std::max(left, 0); x < std::min(right, image.width()); ++x) {
      if (Red(image.pixel(x, y)) && Depth(head, hw, x + 0.5, y + 0.5) < pen / 2) {
        if (count++ == 0) where << "first at (" << x << "," << y << ")";
      }
    }
  }
  return count == 0 ? std::string() : std::to_string(count) + " pixels, " + where.str();
}

void Colour(TTVCBProjectObject& block)
{
  block.Font.Color = kRed;
  block.Pen.Color = kBlue;
  block.Brush.Color = kWhite;
}

QImage Paint(TTVCBProjectObject& block, double scale)
{
  QImage canvas(1, 1, QImage::Format_ARGB32_Premultiplied);
  {
    QPainter surface(&canvas);
    MeasureAndPlace(block, 4, 4, scale, surface);
  }
  QImage image(block.Location.Width + 8, block.Location.Height + 8, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter surface(&image);
  block.Paint(surface);
  return image;
}

struct ShapeTextFit : ::testing::Test {
  static void SetUpTestSuite() { EnsureGuiApplication(); }
};

const char* const kConditions[] = {"a > 1000", "a > 0 and b < 10", "suma_kolejnych_liczb < granica_sumy or i = n", ""};
const double kZooms[] = {0.1, 0.2, 0.5, 0.8, 1.0, 1.3, 2.0, 3.0};

TEST_F(ShapeTextFit, DecisionTextStaysInsideItsDiamond)
{
  for (const char* condition : kConditions) {
    for (const double scale : kZooms) {
      TTVCBProjectObjectIf block;
      block.Condition = condition;
      Colour(block);
      const QImage image = Paint(block, scale);
      const auto& mt = block.Location.Metrics;
      const double hh = mt[3] + mt[0];
      const THead head{double(block.Location.Left + mt[4]), block.Location.Top + hh, hh, 0, true};
      EXPECT_EQ(InkOutside(image, head, block.Pen.Width * scale), "")
          << "\"" << block.GetDisplayText() << "\" at zoom " << scale;
      if (scale == 1.0 && std::string(condition) == "a > 0 and b < 10")
        EXPECT_TRUE(NodrelTest::SaveScreenshot(image, QStringLiteral("shapes/if.png")));
    }
  }
}

// The heads' cut corners leave room for a text of the default size; a larger font is taller
// beside the same margin.
TEST_F(ShapeTextFit, LoopTextStaysInsideItsHexagons)
{
  for (const int fontSize : {10, 28})
    for (const char* condition : kConditions) {
      for (const double scale : kZooms) {
        // With a block in the body the captions beside the lines keep away from the heads.
        auto loop = std::make_unique<TTVCBProjectObjectWhile>();
        loop->Condition = condition;
        loop->Body->Add(new TTVCBProjectObjectAssign("i := i + 1"));
        auto repeat = std::make_unique<TTVCBProjectObjectRepeat>();
        repeat->UntilCondition = condition;
        repeat->Body->Add(new TTVCBProjectObjectAssign("i := i + 1"));
        for (TTVCBProjectObject* block :
             {static_cast<TTVCBProjectObject*>(loop.get()), static_cast<TTVCBProjectObject*>(repeat.get())}) {
          Colour(*block);
          block->Font.Size = fontSize;
          const QImage image = Paint(*block, scale);
          const auto& mt = block->Location.Metrics;
          const double hh = mt[0] + mt[3] / 2;
          const double cx = block->Location.Left + block->Location.Width / 2;
          const double cut = 15 * scale;
          const THead upper{cx, block->Location.Top + hh, hh, cut, false};
          const double pen = block->Pen.Width * scale;
          EXPECT_EQ(InkOutside(image, upper, pen), "")
              << "\"" << block->GetDisplayText() << "\" at zoom " << scale << ", size " << fontSize << ", upper head";
          if (block == repeat.get()) {
            const THead lower{cx, double(block->Location.Top + block->Location.Height - hh), hh, cut, false};
            EXPECT_EQ(InkOutside(image, lower, pen), "")
                << "\"" << block->GetDisplayText() << "\" at zoom " << scale << ", size " << fontSize << ", lower head";
          }
          if (scale == 0.5 && fontSize == 28 && std::string(condition) == "a > 1000")
            EXPECT_TRUE(NodrelTest::SaveScreenshot(
                image, QStringLiteral("shapes/%1_half.png").arg(block == repeat.get() ? "repeat" : "while")));
        }
      }
    }
}

}  // namespace
