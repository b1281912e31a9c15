#include "GuiTestUtil.h"
#include "ModelTestUtil.h"

#include "flowchart/model/AlgorithmProject.h"
#include "flowchart/model/AssignBlock.h"
#include "flowchart/model/BreakpointBlock.h"
#include "flowchart/model/CommentBlock.h"
#include "flowchart/model/DrawSurface.h"
#include "flowchart/model/ForBlock.h"
#include "flowchart/model/FunctionFlowchart.h"
#include "flowchart/model/FunctionFlowchartList.h"
#include "flowchart/model/HeadlessEditor.h"
#include "flowchart/model/IfBlock.h"
#include "flowchart/model/StartStopBlock.h"
#include "flowchart/model/WhileBlock.h"
#include "tests/support/Screenshots.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace {

struct Palette {
  const char* name;
  QColor background;
};
// The canvas colours the main window gives the editor: its scheme's window colour lightened,
// which keeps the canvas light in the dark scheme too.
constexpr Palette kPalettes[] = {{"light", QColor(0xFE, 0xFE, 0xFE)}, {"dark", QColor(0xE8, 0xE8, 0xE8)}};

// Renders every function of the project below each other; returns the image.
QImage Render(TTVCBAlgorithmProject& project, const QColor& background)
{
  int width = 0, height = 0;
  for (std::int64_t i = 0; i < project.Flowcharts->Count(); ++i) {
    TTVCBFunctionFlowchart& chart = *project.Flowcharts->GetItem(i);
    chart.Layout(20, height + 20, 1.0);
    width = std::max(width, chart.Root->Location.Width + 40);
    height += chart.Root->Location.Height + 40;
  }
  QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
  image.fill(background);
  QPainter surface(&image);
  for (std::int64_t i = 0; i < project.Flowcharts->Count(); ++i) {
    project.Flowcharts->GetItem(i)->Paint(surface);
  }
  return image;
}

int CountColour(const QImage& image, QRgb colour)
{
  int n = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      n += image.pixel(x, y) == colour ? 1 : 0;
    }
  }
  return n;
}

class FixturePainting : public ::testing::TestWithParam<const char*> {
protected:
  static void SetUpTestSuite() { EnsureGuiApplication(); }
};

TEST_P(FixturePainting, EveryFixtureRendersInBothPalettes)
{
  TTVCBHeadlessEditor editor;
  TTVCBAlgorithmProject& project = *editor.Project();
  ASSERT_NO_THROW(project.LoadFromFile(DataPath(GetParam())));
  // Sections shown, and a block of the main body selected so the frame shows in the screenshot.
  editor.ShowSections = true;
  editor.RefreshSections();
  TTVCBProjectObjectStartStop& root = *project.Flowcharts->MainFlowchart()->Root;
  TTVCBProjectObject* selected = root.Body->IsEmpty() ? nullptr : root.Body->GetItem(root.Body->Count() > 1 ? 1 : 0);
  for (const Palette& palette : kPalettes) {
    SCOPED_TRACE(palette.name);
    for (std::int64_t i = 0; i < project.Flowcharts->Count(); ++i) {
      project.Flowcharts->GetItem(i)->Layout(0, 0, 1.0);
    }
    if (selected != nullptr) {
      selected->Selected = true;
    }
    const QImage image = Render(project, palette.background);
    ASSERT_FALSE(image.isNull());
    const std::string name = std::string(GetParam());
    NodrelTest::SaveScreenshot(
        image, QString::fromStdString("geometry/" + name.substr(0, name.find('.')) + "-" + palette.name + ".png"));
    // The selection frame's grey appears around the selected block.
    if (selected != nullptr) {
      EXPECT_GT(CountColour(image, QColor(0x80, 0x80, 0x80).rgb()), 20);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Fixtures, FixturePainting,
                         ::testing::Values("every_kind.ndproj", "functions.ndproj", "loops.ndproj"),
                         [](const auto& info) {
                           const std::string file = info.param;
                           return file.substr(0, file.find('.'));
                         });

TEST(BlockPainting, DisabledBreakpointFadesWithoutChangingSize)
{
  EnsureGuiApplication();
  QImage canvas(200, 80, QImage::Format_ARGB32_Premultiplied);
  struct Case {
    bool enabled;
    QRgb centre;
  };
  // Fill $9891FF (RGB FF 91 98) over white: opaque when enabled, about half when disabled.
  const Case cases[] = {{true, qRgb(0xFF, 0x91, 0x98)}, {false, qRgb(0xFF, 0xC6, 0xC9)}};
  for (const Case& c : cases) {
    canvas.fill(Qt::white);
    TTVCBProjectObjectBreakpoint bp(c.enabled);
    {
      QPainter surface(&canvas);
      MeasureAndPlace(bp, 10, 10, 1.0, surface);
      PaintBlock(bp, surface);
    }
    // Fading changes no size: the same as an enabled breakpoint's.
    TTVCBProjectObjectBreakpoint reference(true);
    MeasureAndPlace(reference, 10, 10, 1.0, *std::make_unique<QPainter>(&canvas));
    EXPECT_EQ(bp.Location.Width, reference.Location.Width);
    EXPECT_EQ(bp.Location.Height, reference.Location.Height);
    const QPoint centre(10 + 5 + 7, 10 + bp.Location.Height / 2);
    const QColor got = canvas.pixelColor(centre);
    const QColor want(c.centre);
    EXPECT_NEAR(got.green(), want.green(), 3) << c.enabled;
    EXPECT_NEAR(got.blue(), want.blue(), 3) << c.enabled;
  }
}

}  // namespace

namespace {

// With a clip, blocks outside it are skipped; without one, all are drawn.
TEST(BlockPainting, ClippedListSkipsBlocksOutsideTheClip)
{
  EnsureGuiApplication();
  TTVCBProjectObjects list;
  for (int i = 0; i < 3; ++i) {
    list.Add(std::make_unique<TTVCBProjectObjectBreakpoint>(true).release());
  }
  QImage canvas(300, 400, QImage::Format_ARGB32_Premultiplied);
  struct Case {
    bool clip;
    int paintedBelow;  // how many blocks below the clip get painted
  };
  const Case cases[] = {{false, 2}, {true, 0}};
  for (const Case& c : cases) {
    canvas.fill(Qt::white);
    QPainter surface(&canvas);
    list.Measure(surface, 1.0);
    list.SetPosition(0, 0, 300);
    if (c.clip) {
      surface.setClipRect(QRect(0, 0, 300, list.GetItem(0)->Location.Height));
    }
    list.Paint(surface, TTVCBPen{});
    surface.end();
    // A painted breakpoint leaves its fill at the circle's centre.
    int painted = 0;
    for (std::int64_t i = 1; i < list.Count(); ++i) {
      const TTVCBProjectObjectLocation& l = list.GetItem(i)->Location;
      const QPoint centre(l.Left + 5 + 7, l.Top + l.Height / 2);
      painted += canvas.pixelColor(centre) != QColor(Qt::white) ? 1 : 0;
    }
    EXPECT_EQ(painted, c.paintedBelow) << c.clip;
  }
}

}  // namespace

namespace {

double ColourDistance(const QColor& a, const QColor& b)
{
  const double dr = a.red() - b.red(), dg = a.green() - b.green(), db = a.blue() - b.blue();
  return std::sqrt(dr * dr + dg * dg + db * db);
}

// Of the pixels in a short run across an outline, the one most unlike both the fill and the
// canvas: what the eye finds of that outline.
QColor MostVisible(const QImage& image, QPoint from, QPoint step, const QColor& fill, const QColor& canvas)
{
  QColor best = canvas;
  double bestDistance = -1;
  for (int i = -3; i <= 3; ++i) {
    const QColor c = image.pixelColor(from + i * step);
    const double d = std::min(ColourDistance(c, fill), ColourDistance(c, canvas));
    if (d > bestDistance) {
      bestDistance = d;
      best = c;
    }
  }
  return best;
}

// The block the interpreter is at is drawn with a pen of its own. It has to stand out, also for
// a block without style attributes (black on white, whose inverted pen is the fill itself), and
// the plain outline has to show as well.
TEST(BlockPainting, TheExecutingOutlineStandsOutOfFillAndCanvas)
{
  EnsureGuiApplication();
  const QColor canvasColour(0xFE, 0xFE, 0xFE);  // the light scheme's canvas
  struct Case {
    const char* Name;
    std::function<std::unique_ptr<TTVCBProjectObject>()> Make;
    bool PlainStyle;        // as loaded from a block element without style attributes
    std::int32_t RunState;  // which terminal of a start/stop block is highlighted
    // Where to look: a point on the outline and the direction across it.
    std::function<std::pair<QPoint, QPoint>(const TTVCBProjectObject&)> Probe;
  };
  const auto centreTop = [](const TTVCBProjectObject& b) {
    return std::pair{QPoint(b.Location.Left + b.Location.Width / 2, b.Location.Top), QPoint(0, 1)};
  };
  const auto leftMiddle = [](const TTVCBProjectObject& b) {
    return std::pair{QPoint(b.Location.Left, b.Location.Top + b.Location.Height / 2), QPoint(1, 0)};
  };
  const auto makeFor = [] {
    auto loop = std::make_unique<TTVCBProjectObjectFor>();
    loop->Iterator = "i";
    loop->RangeFrom = "1";
    loop->RangeTo = "n";
    return std::unique_ptr<TTVCBProjectObject>(std::move(loop));
  };
  const auto makeIf = [] {
    auto decision = std::make_unique<TTVCBProjectObjectIf>();
    decision->Condition = "a < b";
    return std::unique_ptr<TTVCBProjectObject>(std::move(decision));
  };
  const auto makeAssign = [] {
    return std::unique_ptr<TTVCBProjectObject>(std::make_unique<TTVCBProjectObjectAssign>("s := 0"));
  };
  const auto makeRoot = [] {
    return std::unique_ptr<TTVCBProjectObject>(std::make_unique<TTVCBProjectObjectStartStop>());
  };
  // The start terminal's top edge lies the padding below the block's top.
  const auto startTop = [](const TTVCBProjectObject& b) {
    return std::pair{QPoint(b.Location.Left + b.Location.Width / 2, b.Location.Top + b.Location.Metrics[3]),
                     QPoint(0, 1)};
  };
  const Case cases[] = {
      {"for head, no style attributes", makeFor, true, -1, centreTop},
      {"for head, default style", makeFor, false, -1, centreTop},
      {"assign, no style attributes", makeAssign, true, -1, leftMiddle},
      {"assign, default style", makeAssign, false, -1, leftMiddle},
      {"if diamond, no style attributes", makeIf, true, -1,
       [](const TTVCBProjectObject& b) {
         const auto& mt = b.Location.Metrics;
         return std::pair{QPoint(b.Location.Left + mt[4], b.Location.Top), QPoint(0, 1)};
       }},
      {"start terminal, no style attributes", makeRoot, true, 0, startTop},
      {"start terminal, default style", makeRoot, false, 0, startTop},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    std::unique_ptr<TTVCBProjectObject> block = c.Make();
    if (c.PlainStyle) {
      InitBlockPen(block->Pen);
      InitBlockBrush(block->Brush);
      InitBlockFont(block->Font);
    }
    block->RunState = c.RunState;
    QImage canvas(500, 300, QImage::Format_ARGB32_Premultiplied);
    QColor seen[2];
    for (const bool executing : {false, true}) {
      block->Executing = executing;
      canvas.fill(canvasColour);
      {
        QPainter surface(&canvas);
        MeasureAndPlace(*block, 20, 20, 1.0, surface);
        PaintBlock(*block, surface);
      }
      NodrelTest::SaveScreenshot(
          canvas, QStringLiteral("geometry/executing-%1-%2.png").arg(&c - cases).arg(executing ? "on" : "off"));
      const auto [at, across] = c.Probe(*block);
      const QColor fill = ColorToQColor(block->Brush.Color);
      seen[executing] = MostVisible(canvas, at, across, fill, canvasColour);
      if (executing) {
        // The wide executing pen covers whole pixels: its colour must read against both.
        EXPECT_GE(std::min(ColourDistance(seen[1], fill), ColourDistance(seen[1], canvasColour)), 64.0)
            << "executing outline " << seen[1].name().toStdString();
      } else {
        // A one-pixel line between pixels covers each by half: at least that far toward the pen.
        const QColor pen = ColorToQColor(block->Pen.Color);
        EXPECT_LT(ColourDistance(seen[0], pen), 0.6 * ColourDistance(fill, pen))
            << "plain outline " << seen[0].name().toStdString();
      }
    }
    EXPECT_GE(ColourDistance(seen[0], seen[1]), 60.0) << "the executing outline looks like the plain one";
  }
}

}  // namespace

namespace {

// Every default style keeps the plain inverse; only a colour that would vanish into the fill
// is replaced, by one that keeps the alpha of the pen.
TEST(BlockPainting, ExecutingColourIsTheInverseUnlessItVanishes)
{
  struct Case {
    const char* Name;
    QColor Pen, Fill, Want;
  };
  const Case cases[] = {
      {"loops and if", ColorToQColor(0x006CDE), ColorToQColor(0x8FDBF8), QColor(0x21, 0x93, 0xFF)},
      {"assign", ColorToQColor(0xB16300), ColorToQColor(0xECBE83), QColor(0xFF, 0x9C, 0x4E)},
      {"start/stop grey", ColorToQColor(0x3A3A3A), ColorToQColor(0xEEEEEE), QColor(0xC5, 0xC5, 0xC5)},
      {"black on white", Qt::black, Qt::white, QColor(0x21, 0x93, 0xFF)},
      {"black on a transparent fill", Qt::black, QColor(0, 0, 0, 0), QColor(0x21, 0x93, 0xFF)},
      {"white on a blue fill", Qt::white, QColor(0x21, 0x93, 0xFF), Qt::black},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(ExecutingColor(c.Pen, c.Fill).name(), c.Want.name());
  }
  QColor faded(Qt::black);
  faded.setAlpha(136);
  EXPECT_EQ(ExecutingColor(faded, Qt::white).alpha(), 136);
}

}  // namespace

namespace {

// A connector runs straight when the ends are at most three pixels apart sideways, else with
// its horizontal part half way down; its line stops inside the arrow head, and without a head
// it reaches the entry point itself.
TEST(BlockPainting, ConnectorsRunStraightOrBendHalfWayAndEndInTheirArrow)
{
  EnsureGuiApplication();
  struct Case {
    const char* Name;
    QPoint To;
    bool Arrow;
    std::vector<QPoint> Ink;    // pixels on the line or in the head
    std::vector<QPoint> Blank;  // pixels that stay canvas
  };
  const Case cases[] = {
      {"two pixels aside: straight",
       {102, 90},
       true,
       {{102, 52}, {102, 70}, {102, 87}, {100, 84}},
       {{98, 52}, {106, 70}, {102, 93}}},
      {"ten pixels aside: bent at y 70",
       {110, 90},
       true,
       {{100, 60}, {105, 70}, {110, 80}, {110, 87}},
       {{105, 60}, {100, 80}, {110, 93}}},
      {"no head: the line reaches the end", {110, 90}, false, {{110, 89}}, {{107, 87}, {113, 87}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    QImage canvas(200, 120, QImage::Format_RGB32);
    canvas.fill(Qt::white);
    {
      QPainter surface(&canvas);
      DrawConnector(surface, QPoint(100, 50), c.To, CreateBlockPen(TTVCBPen{}), 1.0, c.Arrow);
    }
    // A one-pixel line between pixel centres shades its two neighbours by half.
    const auto darkest = [&](QPoint p) {
      int gray = 255;
      for (int dx = -1; dx <= 1; ++dx) {
        for (int dy = -1; dy <= 1; ++dy) {
          gray = std::min(gray, qGray(canvas.pixel(p + QPoint(dx, dy))));
        }
      }
      return gray;
    };
    for (const QPoint& p : c.Ink) {
      EXPECT_LT(darkest(p), 160) << p.x() << "," << p.y();
    }
    for (const QPoint& p : c.Blank) {
      EXPECT_GT(darkest(p), 240) << p.x() << "," << p.y();
    }
  }
}

}  // namespace

namespace {

// A chart of blocks that line up on one centre line: an assignment, conditions with both
// branches empty or alike, a breakpoint, a comment and a loop whose body starts with one.
struct TAlignedChart {
  TTVCBHeadlessEditor Editor;
  TTVCBFunctionFlowchart* Chart = nullptr;
  std::vector<TTVCBProjectObject*> Entered;  // blocks whose connector must end in a head

  TAlignedChart()
  {
    Chart = Editor.Project()->Flowcharts->MainFlowchart();
    TTVCBProjectObjects& body = *Chart->Root->Body;
    body.Add(new TTVCBProjectObjectAssign("a := 1"));
    body.Add(new TTVCBProjectObjectIf());
    static_cast<TTVCBProjectObjectIf*>(body.Last())->Condition = "a > 1000";
    body.Add(new TTVCBProjectObjectAssign("b := 2"));
    auto* alike = new TTVCBProjectObjectIf();
    alike->Condition = "b > 0";
    alike->TrueBody->Add(new TTVCBProjectObjectBreakpoint(true));
    alike->ElseBody->Add(new TTVCBProjectObjectBreakpoint(true));
    body.Add(alike);
    body.Add(new TTVCBProjectObjectBreakpoint(true));
    body.Add(new TTVCBProjectObjectComment("note"));
    auto* loop = new TTVCBProjectObjectWhile();
    loop->Condition = "a < 10";
    loop->Body->Add(new TTVCBProjectObjectBreakpoint(true));
    body.Add(loop);
    Entered = {body.GetItem(4), body.GetItem(5), loop->Body->GetItem(0), alike->TrueBody->GetItem(0),
               alike->ElseBody->GetItem(0)};
  }
};

// Blocks on one centre line are joined by straight connectors, at every zoom: the exit of one
// block and the entry of the next share their x.
TEST(BlockPainting, AlignedBlocksAreJoinedStraightAtEveryZoom)
{
  EnsureGuiApplication();
  TAlignedChart chart;
  const TTVCBProjectObjects& body = *chart.Chart->Root->Body;
  for (int percent = 25; percent <= 400; percent += 5) {
    const double scale = percent / 100.0;
    chart.Chart->Layout(0, 0, scale);
    for (std::int64_t i = 0; i + 1 < body.Count(); ++i)
      EXPECT_EQ(body.GetItem(i)->Location.ExitPoint.x(), body.GetItem(i + 1)->Location.EntryPoint.x())
          << "zoom " << percent << "%, connector " << i;
  }
}

// Every connector ends in its arrow head, into a breakpoint and a comment too: the head's base
// corners lie either side of the line just above the entry point.
TEST(BlockPainting, EveryConnectorEndsInItsArrowHead)
{
  EnsureGuiApplication();
  TAlignedChart chart;
  for (const double scale : {1.0, 1.5, 2.0}) {
    chart.Chart->Layout(10, 10, scale);
    const TTVCBProjectObjectLocation& root = chart.Chart->Root->Location;
    QImage canvas(root.Width + 20, root.Height + 20, QImage::Format_RGB32);
    canvas.fill(Qt::white);
    {
      QPainter surface(&canvas);
      chart.Chart->PaintTo(surface);
    }
    NodrelTest::SaveScreenshot(canvas, QStringLiteral("connectors_%1.png").arg(int(scale * 100)));
    // Well inside the head (8 wide and 7 high at scale 1), clear of the one-pixel line.
    const int side = static_cast<int>(std::lround(1.5 * scale));
    const int up = static_cast<int>(std::lround(5.5 * scale));
    for (const TTVCBProjectObject* block : chart.Entered) {
      const QPoint entry = block->Location.EntryPoint;
      for (const int dx : {-side, side})
        EXPECT_LT(qGray(canvas.pixel(entry + QPoint(dx, -up))), 160)
            << "scale " << scale << ", kind " << block->Kind << " at " << entry.x() << "," << entry.y();
    }
  }
}

}  // namespace
