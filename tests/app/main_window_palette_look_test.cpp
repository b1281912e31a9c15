// What the palette looks like over the real main window in both schemes: the list's and the
// separators' colours, a selected command row and its highlighted characters. Pictures of every
// mode go where NODREL_SCREENSHOTS points.
#include "flowchart/model/AssignBlock.h"
#include "flowchart/model/FunctionFlowchart.h"
#include "flowchart/model/StartStopBlock.h"
#include "tests/app/MainFormFixture.h"
#include "tests/support/Screenshots.h"
#include "ui/theme/Shading.h"
#include "windows/palette/PaletteDelegate.h"
#include "windows/palette/PaletteForm.h"
#include "windows/palette/PaletteModel.h"

#include <QLineEdit>
#include <QListView>
#include <QTest>

namespace {

class MainWindowPaletteLookTest : public MainFormFixture {
protected:
  void SetUp() override
  {
    MainFormFixture::SetUp();
    if (HasFatalFailure()) return;
    Load("run/arrays.ndproj");
    Form->show();
    Window = Form->CreatePalette();
    Palette = static_cast<TfrmPalette*>(Window.get());
  }
  void TearDown() override
  {
    Window.reset();
    MainFormFixture::TearDown();
  }
  void Show(const char* text)
  {
    Form->UpdateAllActions();
    if (!Palette->isVisible()) {
      ASSERT_TRUE(Run("acViewPalette"));
    }
    Palette->edSearch->setText(QString::fromUtf8(text));
    Grab();
  }
  // The list lays its rows out once the events are processed, as on the screen.
  QImage Grab()
  {
    QCoreApplication::processEvents();
    return Palette->grab().toImage();
  }
  // The colour of the palette's picture at the point of a row (viewport coordinates).
  QColor At(const QImage& picture, int row, int dx, int dy) const
  {
    const QRect r = Palette->lstResults->visualRect(Palette->Results().index(row, 0));
    const QPoint p = Palette->lstResults->viewport()->mapTo(Palette, r.topLeft() + QPoint(dx, dy));
    return picture.pixelColor(p);
  }
  int RowHeight(int row) const { return Palette->lstResults->visualRect(Palette->Results().index(row, 0)).height(); }

  std::unique_ptr<QWidget> Window;
  TfrmPalette* Palette = nullptr;
};

bool Orange(const QColor& c) { return c.red() > 200 && c.green() > 80 && c.green() < 170 && c.blue() < 80; }

TEST_F(MainWindowPaletteLookTest, ColoursAndPicturesInBothSchemes)
{
  for (const bool light : {true, false}) {
    Form->ApplyColorMode(light);
    const QString scheme = light ? QStringLiteral("light") : QStringLiteral("dark");
    const QColor list = ColorToQColor(light ? 0xFAFAFAu : 0x1F1F1Fu);
    const QColor line = ColorToQColor(light ? 0xCECECEu : 0x000000u);

    Show("?");
    QImage picture = Grab();
    EXPECT_EQ(At(picture, 1, 2, 2), list) << scheme.toStdString() << ": the list";
    ASSERT_EQ(RowHeight(4), 3);
    EXPECT_EQ(At(picture, 4, 20, 1), line) << scheme.toStdString() << ": the separator";
    EXPECT_TRUE(NodrelTest::SaveScreenshot(picture, "palette/" + scheme + "-modes.png"));

    for (const char* mode : {"", "=2+3", "@!i", "@#^t\\[", "=t"}) {
      Show(mode);
      const QString name = QString::fromLatin1(mode).replace(QRegularExpression("[^a-z0-9]"), "_");
      EXPECT_TRUE(NodrelTest::SaveScreenshot(Grab(), "palette/" + scheme + "-mode" + name + ".png"));
    }

    // A command list with its second row selected: the row is shaded, its hits are orange.
    Show("co");
    ASSERT_GE(Palette->Results().rowCount(), 3);
    QTest::keyClick(Palette->edSearch, Qt::Key_Down);
    QTest::keyClick(Palette->edSearch, Qt::Key_Down);
    picture = Grab();
    EXPECT_EQ(At(picture, 1, 4, RowHeight(1) / 2), ColorToQColor(ShadeColor(PaletteListColor(!light), 0.2)))
        << scheme.toStdString() << ": the selected row";
    EXPECT_EQ(At(picture, 0, 4, RowHeight(0) / 2), list) << scheme.toStdString() << ": a row not selected";
    bool orange = false;
    for (int x = 10; x < 200 && !orange; ++x)
      for (int y = 5; y < RowHeight(1) - 5 && !orange; ++y)
        orange = Orange(At(picture, 1, x, y));
    EXPECT_TRUE(orange) << scheme.toStdString() << ": highlighted characters";
    EXPECT_TRUE(NodrelTest::SaveScreenshot(picture, "palette/" + scheme + "-commands-selected.png"));
    Palette->ClosePalette();
  }
}

}  // namespace
