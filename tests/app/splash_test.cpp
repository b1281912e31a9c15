// The splash window: its growth and wait driven tick by tick, the main window kept hidden, the
// hand-over to the welcome window, and its frames.
#include "app/Splash.h"

#include "tests/support/Screenshots.h"

#include <QApplication>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

QColor PixelOf(const QImage& frame, int x, int y) { return QColor::fromRgba(frame.pixel(x, y)); }

}  // namespace

TEST(SplashTest, GrowsWaitsKeepsTheMainWindowHiddenAndHandsOver)
{
  QWidget main;
  int welcomes = 0;
  TfrmSplash splash;
  splash.MainWindow = [&main] { return &main; };
  splash.ShowWelcome = [&welcomes] { ++welcomes; };
  // The test drives the ticks itself: the timers run but deliver nothing.
  const QSignalBlocker quietRepaint(splash.TimerRepaint);
  const QSignalBlocker quietVisible(splash.TimerVisible);
  splash.show();
  EXPECT_EQ(splash.Alpha, 0);
  EXPECT_TRUE(splash.TimerRepaint->isActive());
  EXPECT_EQ(splash.TimerRepaint->interval(), 15);
  EXPECT_FALSE(splash.Frame().isNull()) << "the first frame is painted when shown";
  EXPECT_EQ(splash.Frame().format(), QImage::Format_ARGB32_Premultiplied);
  EXPECT_EQ(splash.size(), QSize(450, 300));
  EXPECT_TRUE(splash.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
  EXPECT_TRUE(splash.windowFlags().testFlag(Qt::FramelessWindowHint));

  std::vector<int> alphas;
  for (int tick = 0; tick < 15; ++tick) {
    main.show();  // something tries to show it
    splash.TimerRepaintTimer();
    alphas.push_back(splash.Alpha);
    EXPECT_FALSE(main.isVisible()) << tick;
  }
  std::vector<int> expected;
  for (int a = 17; a <= 255; a += 17)
    expected.push_back(a);
  EXPECT_EQ(alphas, expected);
  EXPECT_FALSE(splash.TimerRepaint->isActive());
  EXPECT_TRUE(splash.TimerVisible->isActive());
  EXPECT_EQ(splash.TimerVisible->interval(), 1000);

  for (int tick = 1; tick <= 3; ++tick) {
    main.show();
    EXPECT_EQ(welcomes, 0);
    splash.TimerVisibleTimer();
    EXPECT_EQ(splash.TickCount, tick);
    EXPECT_FALSE(main.isVisible()) << tick;
  }
  EXPECT_EQ(welcomes, 1);
  EXPECT_FALSE(splash.TimerVisible->isActive());
  EXPECT_FALSE(splash.isVisible()) << "hidden, and still there";
  EXPECT_FALSE(splash.testAttribute(Qt::WA_DeleteOnClose));
  EXPECT_FALSE(splash.testAttribute(Qt::WA_QuitOnClose)) << "closing the splash never ends the program";
}

TEST(SplashTest, TheMainWindowMayNotExistYet)
{
  TfrmSplash splash;
  splash.MainWindow = [] { return static_cast<QWidget*>(nullptr); };
  const QSignalBlocker quiet(splash.TimerRepaint);
  splash.show();
  splash.TimerRepaintTimer();
  EXPECT_EQ(splash.Alpha, 17);
}

TEST(SplashTest, FramesGrowThePanelAndItsShadow)
{
  struct TCase {
    int Alpha;
    int Margin;  // where the panel starts, at 96 pixels per inch
  };
  const TCase cases[] = {{0, 25}, {136, 22}, {255, 20}};
  for (const TCase& c : cases) {
    const QImage frame = TfrmSplash::PaintFrame(450, 300, static_cast<std::uint8_t>(c.Alpha), 1.0, 1.0);
    ASSERT_EQ(frame.size(), QSize(450, 300));
    ASSERT_EQ(frame.format(), QImage::Format_ARGB32_Premultiplied);
    // Opaque orange from the first frame on, inside the panel's edge.
    const QColor inside = PixelOf(frame, c.Margin + 12, 150);
    EXPECT_EQ(inside.alpha(), 255) << c.Alpha;
    EXPECT_EQ(inside.red(), 255) << c.Alpha;
    EXPECT_EQ(inside.green(), 131) << c.Alpha;
    EXPECT_EQ(inside.blue(), 0) << c.Alpha;
    EXPECT_EQ(PixelOf(frame, 0, 0).alpha(), 0) << "the corner stays transparent";
    // The shadow beside the panel appears with the growth.
    const int beside = PixelOf(frame, c.Margin - 3, 150).alpha();
    if (c.Alpha == 0)
      EXPECT_EQ(beside, 0);
    else
      EXPECT_GT(beside, 0) << c.Alpha;
    // White text: the program's name in the middle.
    int white = 0;
    for (int x = 150; x < 300; ++x)
      if (PixelOf(frame, x, 150) == QColor(Qt::white)) ++white;
    EXPECT_GT(white, 0) << c.Alpha;
    // Premultiplied: no colour channel above its alpha.
    for (int y = 0; y < frame.height(); y += 7) {
      const auto* line = reinterpret_cast<const QRgb*>(frame.constScanLine(y));
      for (int x = 0; x < frame.width(); x += 7) {
        const int a = qAlpha(line[x]);
        ASSERT_LE(std::max({qRed(line[x]), qGreen(line[x]), qBlue(line[x])}), a) << x << "," << y;
      }
    }
    EXPECT_TRUE(
        NodrelTest::SaveScreenshot(frame, QStringLiteral("splash/alpha-%1.png").arg(c.Alpha, 3, 10, QChar('0'))));
  }
}
