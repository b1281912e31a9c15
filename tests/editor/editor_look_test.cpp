#include "EditorTestUtil.h"

#include "ui/theme/Palette.h"
#include "ui/theme/Shading.h"

#include "tests/support/TestSupport.h"

#include <QDir>
#include <QImage>

#include <filesystem>

namespace {

using TEditorLook = TEditorFixture;

QImage Grab(TTVCBAlgorithmEditor& editor)
{
  return editor.viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

int Gray(const QImage& image, int x, int y) { return qGray(image.pixel(x, y)); }

TEST_F(TEditorLook, EdgeShadowsShowWhereTheChartContinues)
{
  UseSizedChart(1000, 2000);
  Editor->SetColor(0xFFFFFF);
  const int mid = Client().width() / 2;
  const int bottom = Client().height() - 1;
  struct {
    const char* Name;
    QPoint Scroll;
    bool Top, Bottom, Left;
  } cases[] = {
      {"origin: only the bottom", {0, 0}, false, true, false},
      {"scrolled: all three", {100, 100}, true, true, true},
      {"at the end: no bottom", {100, 2000}, true, false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    Editor->SetScrollPos(c.Scroll);
    Editor->ClampScroll();
    const QImage image = Grab(*Editor);
    EXPECT_EQ(Gray(image, mid, 0) < 255, c.Top);
    EXPECT_EQ(Gray(image, mid, bottom) < 255, c.Bottom);
    EXPECT_EQ(Gray(image, 0, Client().height() / 2) < 255, c.Left);
    // Never at the right edge, and each band fades into the canvas.
    EXPECT_EQ(Gray(image, Client().width() - 1, Client().height() / 2), 255);
    EXPECT_EQ(Gray(image, mid, Client().height() / 2), 255);
  }
  // The top band fades in over the first 20 pixels of scrolling.
  Editor->SetScrollPos({0, 4});
  Editor->ClampScroll();
  const int faint = Gray(Grab(*Editor), mid, 0);
  Editor->SetScrollPos({0, 40});
  Editor->ClampScroll();
  const int full = Gray(Grab(*Editor), mid, 0);
  EXPECT_LT(full, faint);
  EXPECT_LT(faint, 255);
}

TEST_F(TEditorLook, TheDropMarkerShowsOnlyWhileInserting)
{
  Editor->SetColor(DarkWindowColor);
  Chart().DropTarget = TTVCBInsertionTarget{QPoint(100, 100), &Body(), 0};
  const QImage idle = Grab(*Editor);
  EXPECT_EQ(idle.pixel(100, 100), ColorToQColor(DarkWindowColor).rgb());
  Editor->SetDragging(true);
  // The marker's fill is white between its plus sign and its ring (h = 8 at scale 1).
  EXPECT_EQ(Grab(*Editor).pixel(103, 97) & 0xFFFFFF, 0xFFFFFFu);
  // Pressed: darker by a tenth. (The press comes first: a press while inserting looks for a
  // target under the pointer again.)
  Editor->SetDragging(false);
  QTest::mousePress(Editor->viewport(), Qt::LeftButton, {}, QPoint(300, 250));
  Editor->SetDragging(true);
  EXPECT_NEAR(Gray(Grab(*Editor), 103, 97), 229, 2);
}

// Every fixture project in the light and the dark scheme, saved for a look.
TEST_F(TEditorLook, FixturesRender)
{
  const QString dataDir = QString::fromStdString(NodrelTest::DataDir());
  ASSERT_FALSE(dataDir.isEmpty());
  const QStringList fixtures = QDir(dataDir).entryList({"*.ndproj"}, QDir::Files, QDir::Name);
  ASSERT_FALSE(fixtures.isEmpty());
  struct {
    const char* Name;
    TColor Color;
  } schemes[] = {// What the main window gives its editor: the scheme's window colour lightened.
                 {"light", Lighten(LightWindowColor, 0.9)},
                 {"dark", Lighten(DarkWindowColor, 0.9)}};
  Editor->resize(900, 700);
  for (const QString& fixture : fixtures) {
    SCOPED_TRACE(fixture.toStdString());
    Editor->Project()->LoadFromFile((dataDir + "/" + fixture).toStdString());
    Editor->Project()->Flowcharts->SetActiveIndex(0);
    Editor->Relayout();
    // Select the second block of the main program so the selection frame shows too.
    if (Body().Count() > 1) {
      Chart().Selected = Body().GetItem(1);
      Chart().Selected->Selected = true;
      Chart().SelectedList = &Body();
    }
    for (const auto& scheme : schemes) {
      Editor->SetColor(scheme.Color);
      const QImage image = Grab(*Editor);
      ASSERT_FALSE(image.isNull());
      const QString file = "editor_shots/" + QFileInfo(fixture).baseName() + "_" + scheme.Name;
      EXPECT_TRUE(NodrelTest::SaveScreenshot(image, file + ".png"));
      // The canvas colour shows at the top right, where no chart reaches at the origin.
      EXPECT_EQ(image.pixel(image.width() - 1, 0), ColorToQColor(scheme.Color).rgb());
      // And the end of the chart, with the top shadow once it is scrolled.
      QTest::keyClick(Editor.get(), Qt::Key_End);
      EXPECT_TRUE(NodrelTest::SaveScreenshot(Grab(*Editor), file + "_end.png"));
      QTest::keyClick(Editor.get(), Qt::Key_Home);
    }
  }
}

}  // namespace

namespace {

// Insert mode over a real chart: the marker sits on the connector under the pointer.
TEST_F(TEditorLook, DropMarkerOnAConnector)
{
  const QString dataDir = QString::fromStdString(NodrelTest::DataDir());
  Editor->resize(600, 500);
  Editor->Project()->LoadFromFile((dataDir + "/loops.ndproj").toStdString());
  Editor->Project()->Flowcharts->SetActiveIndex(0);
  Editor->Relayout();
  Editor->SetDragging(true);
  bool found = false;
  for (int y = 0; y < Client().height() && !found; y += 3) {
    for (int x = 0; x < Client().width() && !found; x += 3) {
      QTest::mouseMove(Editor->viewport(), QPoint(x, y));
      found = !Chart().DropTarget.IsEmpty();
    }
  }
  ASSERT_TRUE(found);
  const QPoint marker = Chart().DropTarget.Point;
  const QImage image = Grab(*Editor);
  EXPECT_TRUE(NodrelTest::SaveScreenshot(image, "editor_shots/drop_marker.png"));
  // White inside the ring, beside the plus sign.
  EXPECT_EQ(image.pixel(marker + QPoint(3, -3)) & 0xFFFFFF, 0xFFFFFFu);
}

}  // namespace

namespace {

// The main window colours the panel that holds the editor from the colour scheme; the canvas
// follows it (a light grey in the dark scheme, so the chart's black texts stay legible), and an
// explicit colour wins.
TEST_F(TEditorLook, TheCanvasTakesTheColourOfItsPanel)
{
  QWidget panel;
  panel.resize(420, 320);
  Editor->setParent(&panel);
  Editor->show();
  panel.show();
  const auto setPanelColour = [&](TColor colour) {
    QPalette palette = panel.palette();
    palette.setColor(QPalette::Window, ColorToQColor(colour));
    panel.setPalette(palette);
  };
  const QPoint corner(Client().width() - 1, 0);
  for (const TColor colour : {0xE8E8E8u, 0xFEFEFEu}) {
    setPanelColour(colour);
    EXPECT_EQ(Editor->Color(), colour);
    EXPECT_EQ(Grab(*Editor).pixel(corner), ColorToQColor(colour).rgb());
  }
  Editor->SetColor(0x336699);
  setPanelColour(0xE8E8E8);
  EXPECT_EQ(Editor->Color(), 0x336699u);
  EXPECT_EQ(Grab(*Editor).pixel(corner), ColorToQColor(0x336699).rgb());
  Editor->setParent(nullptr);
}

}  // namespace
