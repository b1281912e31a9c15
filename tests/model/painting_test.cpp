#include "GuiTestUtil.h"
#include "ModelTestUtil.h"

#include "flowchart/model/AlgorithmProject.h"
#include "flowchart/model/BreakpointBlock.h"
#include "flowchart/model/FunctionFlowchart.h"
#include "flowchart/model/FunctionFlowchartList.h"
#include "flowchart/model/HeadlessEditor.h"
#include "flowchart/model/StartStopBlock.h"

#include <QDir>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace {

struct Palette {
  const char* name;
  QColor background;
};
constexpr Palette kPalettes[] = {{"light", QColor(255, 255, 255)}, {"dark", QColor(32, 32, 36)}};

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
  QDir().mkpath("/tmp/nodrel-geometry");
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
    image.save(QString::fromStdString("/tmp/nodrel-geometry/" + name.substr(0, name.find('.')) +
                                      "-" + palette.name + ".png"));
    // The selection frame's grey appears around the selected block.
    if (selected != nullptr) {
      EXPECT_GT(CountColour(image, QColor(0x80, 0x80, 0x80).rgb()), 20);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Fixtures, FixturePainting,
                         ::testing::Values("every_kind.ndproj", "functions.ndproj", "loops.ndproj"));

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

} // namespace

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
    int paintedBelow; // how many blocks below the clip get painted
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

} // namespace
