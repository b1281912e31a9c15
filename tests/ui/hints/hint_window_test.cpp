/*
 * Checks the hint window that stands in for the program's tooltips. Its size is the measured
 * mark-up plus margins scaled by HintScale. Its fade-in advances one FadeTick at a time or on its
 * own timer. The colours and shadow of a rendered frame follow the scheme, and a manager catches
 * tooltip events for the whole application. Tests share the HintDarkMode and HintScale globals and
 * the installed application hint, so the fixture resets them around each test. Frames are read
 * through RenderFrame, after sixteen ticks wherever full opacity is needed.
 */
#include "tests/support/Screenshots.h"
#include "ui/hints/HintGlobals.h"
#include "ui/hints/HintManager.h"
#include "ui/hints/HintWindow.h"
#include "ui/markup/MarkupText.h"

#include <QApplication>
#include <QHelpEvent>
#include <QPainter>
#include <QTest>
#include <QToolTip>

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Every test starts from the module's start values and leaves them so.
class HintTest : public ::testing::Test {
protected:
  void SetUp() override { Reset(); }
  // Hides the application-wide hint before resetting, so a hint raised in one test does not carry
  // into the next.
  void TearDown() override
  {
    HideApplicationHint();
    Reset();
  }
  static void Reset()
  {
    HintDarkMode = false;
    HintScale = 1.0;
  }
};

// A hint that uses many tags and entities at once; it is only rendered for the screenshots below.
const QString RichHint =
    QStringLiteral("<B>Run</B> the algorithm <I>(F9)</I><BR>"
                   "<FONT COLOR=#C00000>Stops</FONT> at <U>breakpoints</U>; x<SUP>2</SUP> + a<SUB>i</SUB><HR>"
                   "<ALIGN CENTER>&copy; Nodrel &amp; friends &trade;");

TEST_F(HintTest, SizeIsTheMarkupPlusMarginsAtTheHintScale)
{
  struct Case {
    double Scale;
    const char* Hint;
    int FontHeight;
    int Extra;
  };
  // FontHeight and Extra scale with HintScale from -16 and 44: at 1.5 they become -24 and 66, at
  // 1.25 -20 and 55, and an empty hint still gets the full margin.
  const Case cases[] = {
      {1.0, "Open a project", -16, 44},
      {1.5, "Open a project", -24, 66},
      {1.0, "two<BR>lines", -16, 44},
      {1.25, "<B>bold</B> and <I>italic</I>", -20, 55},
      {1.0, "", -16, 44},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.Scale << " " << c.Hint);
    HintScale = c.Scale;
    EXPECT_EQ(TNDPHintWindow::HintFont().Height, c.FontHeight);
    TMarkupCanvas canvas;
    canvas.Font = TNDPHintWindow::HintFont();
    const QString hint = QString::fromUtf8(c.Hint);
    // The 1x1 rectangle gives measurement no room, so w is the natural width of the mark-up; the
    // 300 passed to CalcHintRect does not narrow it either.
    const int w = MarkupTextWidth(canvas, QRect(0, 0, 1, 1), hint);
    const int h = MarkupTextHeight(canvas, hint);
    TNDPHintWindow window;
    EXPECT_EQ(window.CalcHintRect(300, hint), QRect(0, 0, w + c.Extra, h + c.Extra));
  }
}

TEST_F(HintTest, LinesGrowOnlyAtBreaksAndLongHintsAreNotWrapped)
{
  TNDPHintWindow window;
  TMarkupCanvas canvas;
  canvas.Font = TNDPHintWindow::HintFont();
  // One line's height, taken as the difference between two lines and one, so any constant extra
  // that MarkupTextHeight adds cancels out.
  const int line = MarkupTextHeight(canvas, QStringLiteral("x<BR>x")) - MarkupTextHeight(canvas, QStringLiteral("x"));
  EXPECT_GT(line, 10);
  const QRect one = window.CalcHintRect(100, QStringLiteral("first"));
  const QRect two = window.CalcHintRect(100, QStringLiteral("first<BR>second"));
  EXPECT_EQ(two.height() - one.height(), line);
  // Four hundred characters at a limit of 100 would become many lines if hints wrapped; instead
  // the rectangle stays one line high and over 1000 wide.
  const QString longHint(400, QLatin1Char('m'));
  EXPECT_GT(window.CalcHintRect(100, longHint).width(), 1000);
  EXPECT_EQ(window.CalcHintRect(100, longHint).height(), one.height());
}

TEST_F(HintTest, FadesInOverFifteenTicksAndStopsOnTheSixteenth)
{
  TNDPHintWindow window;
  window.ActivateHint(QRect(10, 10, 120, 60), QStringLiteral("fade"));
  ASSERT_TRUE(window.isVisible());
  EXPECT_EQ(window.Opacity(), 0);
  EXPECT_TRUE(window.Fading());
  // Each tick adds 17 to the opacity, so fifteen ticks reach 17 × 15 = 255 while the fade still
  // counts as running; only the sixteenth tick ends it.
  for (int tick = 1; tick <= 15; ++tick) {
    window.FadeTick();
    EXPECT_EQ(window.Opacity(), 17 * tick);
    EXPECT_TRUE(window.Fading());
  }
  window.FadeTick();
  EXPECT_EQ(window.Opacity(), 255);
  EXPECT_FALSE(window.Fading());
  // The same text in the same place leaves it alone; a new text fades in again.
  window.ActivateHint(QRect(10, 10, 120, 60), QStringLiteral("fade"));
  EXPECT_EQ(window.Opacity(), 255);
  window.ActivateHint(QRect(10, 10, 120, 60), QStringLiteral("other"));
  EXPECT_EQ(window.Opacity(), 0);
  EXPECT_TRUE(window.Fading());
}

TEST_F(HintTest, FadeRunsOnItsOwnTimer)
{
  TNDPHintWindow window;
  window.ActivateHint(QRect(10, 10, 120, 60), QStringLiteral("timer"));
  QElapsedTimer guard;
  guard.start();
  // Waits in slices of up to 20 ms for the window's own timer to finish the fade. The 30-second
  // guard makes a stalled timer fail the test instead of hanging it.
  while (window.Fading() && guard.elapsed() < 30000) {
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
  }
  EXPECT_EQ(window.Opacity(), 255);
}

QRgb Px(const QImage& img, int x, int y) { return img.pixel(x, y); }

TEST_F(HintTest, BodyAndTextColoursFollowTheScheme)
{
  struct Case {
    bool Dark;
    QRgb Fill;
    QRgb Outline;
    QRgb Text;
  };
  const Case cases[] = {
      {false, qRgb(0xFE, 0xFE, 0xFE), qRgb(0xC1, 0xC1, 0xC1), qRgb(0, 0, 0)},
      {true, qRgb(0x2B, 0x2B, 0x2B), qRgb(0x1C, 0x1C, 0x1C), qRgb(0xFF, 0xFF, 0xFF)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Dark ? "dark" : "light");
    HintDarkMode = c.Dark;
    TNDPHintWindow window;
    const QRect size = window.CalcHintRect(0, QStringLiteral("Hint text"));
    window.ActivateHint(size.translated(20, 20), QStringLiteral("Hint text"));
    // Sixteen ticks bring the window to full opacity and end the fade, so the sampled colours are
    // the final ones.
    for (int i = 0; i < 16; ++i) {
      window.FadeTick();
    }
    // Converting to ARGB32 lets pixels be compared as exact QRgb values.
    const QImage img = window.RenderFrame().convertToFormat(QImage::Format_ARGB32);
    const int midY = img.height() / 2;
    EXPECT_EQ(Px(img, 12, midY), c.Outline);  // left edge of the body, 1.2 x 10 in
    EXPECT_EQ(Px(img, 15, midY), c.Fill);
    EXPECT_EQ(Px(img, img.width() - 15, 14), c.Fill);
    int textPixels = 0;
    // Counts pixels of exactly the text colour in the inner area, away from the outline and
    // margins; more than ten shows the text was drawn in the scheme's colour.
    for (int y = 18; y < img.height() - 21; ++y) {
      for (int x = 22; x < img.width() - 11; ++x) {
        textPixels += Px(img, x, y) == c.Text ? 1 : 0;
      }
    }
    EXPECT_GT(textPixels, 10);
  }
}

TEST_F(HintTest, ShadowFadesWithTheWindow)
{
  TNDPHintWindow window;
  window.ActivateHint(QRect(0, 0, 140, 70), QStringLiteral("shadow"));
  // Below the body, inside the shadow's room.
  const QPoint probe(70, 70 - 15);
  // At opacity 0 the shadow is fully transparent as well; after fifteen ticks it has alpha.
  EXPECT_EQ(qAlpha(window.RenderFrame().pixel(probe)), 0);
  for (int i = 0; i < 15; ++i) {
    window.FadeTick();
  }
  EXPECT_GT(qAlpha(window.RenderFrame().pixel(probe)), 0);
  EXPECT_EQ(qAlpha(window.RenderFrame().pixel(1, 1)), 0);  // the corners stay clear
}

TEST_F(HintTest, ReplacesTheApplicationsTooltips)
{
  // InstallHintWindow returns the same manager on every call, as checked below, so its window is
  // the one that shows the tooltips.
  InstallHintWindow();
  QWidget owner;
  owner.setToolTip(QStringLiteral("<B>Save</B> the project"));
  owner.resize(100, 40);
  owner.show();
  QHelpEvent tip(QEvent::ToolTip, QPoint(5, 5), owner.mapToGlobal(QPoint(5, 5)));
  // sendEvent returning true means the manager consumed the ToolTip event.
  EXPECT_TRUE(QApplication::sendEvent(&owner, &tip));
  EXPECT_EQ(ApplicationHintText(), QStringLiteral("<B>Save</B> the project"));
  TNDPHintWindow* window = InstallHintWindow()->Window();
  EXPECT_EQ(InstallHintWindow(), InstallHintWindow());
  // Moving over the same control does not restart the fade.
  for (int i = 0; i < 5; ++i) {
    window->FadeTick();
  }
  QHelpEvent again(QEvent::ToolTip, QPoint(7, 6), owner.mapToGlobal(QPoint(7, 6)));
  QApplication::sendEvent(&owner, &again);
  // Five ticks give 85 = 17 × 5, so the second help event over the same widget with the same text
  // did not restart the fade.
  EXPECT_EQ(window->Opacity(), 85);
  // A click anywhere hides it.
  QTest::mouseClick(&owner, Qt::LeftButton);
  EXPECT_EQ(ApplicationHintText(), QString());

  // Tooltips that a widget raises itself come out as hints too.
  QToolTip::showText(owner.mapToGlobal(QPoint(3, 3)), QStringLiteral("raised"), &owner);
  EXPECT_EQ(ApplicationHintText(), QStringLiteral("raised"));
  // The text went to the hint window, and the standard tooltip stayed hidden.
  EXPECT_FALSE(QToolTip::isVisible());

  // Leaving the control hides its hint.
  QApplication::sendEvent(&owner, &tip);
  QEvent leave(QEvent::Leave);
  QApplication::sendEvent(&owner, &leave);
  EXPECT_EQ(ApplicationHintText(), QString());
}

TEST_F(HintTest, ScreenshotsOfARichHintInBothSchemes)
{
  for (const bool dark : {false, true}) {
    HintDarkMode = dark;
    TNDPHintWindow window;
    const QRect size = window.CalcHintRect(0, RichHint);
    window.ActivateHint(size.translated(30, 30), RichHint);
    for (int i = 0; i < 16; ++i) {
      window.FadeTick();
    }
    // On a backdrop like the window behind it, the way the desktop composes it.
    QImage shot(size.width() + 40, size.height() + 40, QImage::Format_ARGB32_Premultiplied);
    // The backdrop is 40 pixels larger each way and the frame is drawn at (20, 20), which leaves a
    // 20-pixel border on every side for the shadow to show against.
    shot.fill(dark ? QColor(0x1A, 0x1A, 0x1A) : QColor(0xF0, 0xF0, 0xF0));
    QPainter p(&shot);
    p.drawImage(20, 20, window.RenderFrame());
    p.end();
    EXPECT_TRUE(NodrelTest::SaveScreenshot(shot, dark ? "nodrel_hint_dark.png" : "nodrel_hint_light.png"));
  }
}

}  // namespace
