/*
 * Checks the switch widget at a fixed 96 pixels per inch: its default geometry and thumb
 * placement, caption sizing, clicks, drags and keys, a bound action, the timed slide, its style's
 * colour table, disabled drawing and screenshots. Each test builds its own switch, and most that
 * send input use Counted, which counts OnClick runs with the slide turned off. The tests expect
 * VisualState 2 while pressed, 1 or 4 while hovered off or on, and 0 or 3 at rest off or on.
 * Colours are passed with red in the low byte, so 0x0000FF is red and 0x00FF00 green.
 */
#include "tests/support/Screenshots.h"
#include "ui/animation/Animation.h"
#include "ui/theme/Dpi.h"
#include "ui/toggle/Switch.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QPainter>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <vector>

namespace {

// Pins the density to 96 before each test so every pixel size asserted below holds, and sets it to
// 0 after each test.
class SwitchTest : public ::testing::Test {
protected:
  void SetUp() override { SetPixelsPerInch(96); }
  void TearDown() override { SetPixelsPerInch(0); }
};

// A switch that counts its OnClick calls.
struct Counted {
  TtvxUWPSwitch Switch;
  int Clicks = 0;
  Counted()
  {
    // The lambda holds this, so a Counted must stay where it was built and never be copied or
    // moved.
    Switch.OnClick = [this](TtvCustomSwitch&) { ++Clicks; };
    // With the slide off, the checked state and the thumb settle at once, so no animation steps
    // are needed.
    Switch.SetAnimated(false);
    Switch.show();
  }
};

TEST_F(SwitchTest, DefaultGeometryAtNinetySixDpi)
{
  TtvxUWPSwitch s;
  EXPECT_EQ(s.width(), 44);
  EXPECT_EQ(s.height(), std::max(20, QFontMetrics(s.font()).height()));
  s.SetAutoSize(false);
  s.resize(44, 30);
  EXPECT_EQ(s.SwitchRect(), QRect(0, 5, 44, 20));  // left edge, centred vertically
  EXPECT_EQ(s.ThumbSize(), 20);
  EXPECT_EQ(s.ThumbPos(false), 0);
  // 24 is the track width 44 less the thumb size 20, which puts the thumb flush right.
  EXPECT_EQ(s.ThumbPos(true), 24);
  EXPECT_FALSE(s.Checked());
  EXPECT_EQ(s.TextOn(), QStringLiteral("On"));
  EXPECT_EQ(s.TextOff(), QStringLiteral("Off"));
  EXPECT_EQ(s.ThumbBorder(), 3);
  EXPECT_TRUE(s.Animated());
  EXPECT_EQ(s.GetFrameColor(), clDefault);
}

// Off, the thumb is drawn in the frame colour, red here; on, in the thumb colour, green. Row 10
// runs through the middle of the 20 px track.
TEST_F(SwitchTest, ThumbIsATenPixelCircleAtFiveOrTwentyNine)
{
  TtvxUWPSwitch s;
  s.SetAutoSize(false);
  s.resize(44, 20);
  s.SetFrameColor(0x0000FF);
  s.SetThumbColor(0x00FF00);
  s.SetMainColor(0xFF0000);
  s.SetAnimated(false);
  struct Case {
    bool On;
    int Left;
    QRgb Thumb;
  };
  // The thumb box sits at ThumbPos 0 or 24, and the circle is inset 5 px within it, so it spans
  // 5..14 off and 29..38 on.
  for (const Case& c : {Case{false, 5, qRgb(255, 0, 0)}, Case{true, 29, qRgb(0, 255, 0)}}) {
    SCOPED_TRACE(c.On);
    s.SetChecked(c.On);
    const QImage img = s.grab().toImage().convertToFormat(QImage::Format_ARGB32);
    // The thumb's full-colour pixels span columns Left+1 .. Left+8 along row 10.
    int first = -1;
    int last = -1;
    for (int x = 0; x < 44; ++x) {
      const QRgb px = img.pixel(x, 10);
      const bool thumb = c.On ? (qGreen(px) > 200 && qRed(px) < 60 && qBlue(px) < 60)
                              : (qRed(px) > 150 && qGreen(px) < 90 && qBlue(px) < 90);
      // Only columns 4 to 40 count, so pixels at the track's ends are not taken for the thumb.
      if (thumb && x > 3 && x < 41) {
        first = first < 0 ? x : first;
        last = x;
      }
    }
    // A tolerance of 1 px absorbs antialiased edges.
    EXPECT_NEAR(first, c.Left, 1);
    EXPECT_NEAR(last, c.Left + 9, 1);
  }
}

TEST_F(SwitchTest, CaptionSizingAndAlignment)
{
  TtvxUWPSwitch s;
  s.SetTextOn(QStringLiteral("Enabled"));
  s.SetTextOff(QStringLiteral("Off"));
  s.SetShowCaption(true);
  const QFontMetrics fm(s.font());
  // The caption is as wide as the wider of the two texts plus 3 px, so it never resizes when the
  // state flips.
  const int caption = std::max(fm.horizontalAdvance("Enabled"), fm.horizontalAdvance("Off")) + 3;
  EXPECT_EQ(s.CaptionWidth(), caption);
  EXPECT_EQ(s.width(), 44 + caption);
  EXPECT_EQ(s.height(), std::max(20, fm.height()));
  // By default the track is at the left edge and the caption to its right; Left alignment moves
  // the track past the caption.
  EXPECT_EQ(s.SwitchRect().left(), 0);
  s.SetAlignment(TSwitchAlignment::Left);
  EXPECT_EQ(s.SwitchRect().left(), caption);
  s.SetVerticalSpace(4);
  s.SetSwitchHeight(24);
  // Vertical space is added above and below, hence 2 × 4.
  EXPECT_EQ(s.height(), 8 + std::max(24, fm.height()));
  // The automatic track grows with the text.
  s.SetSwitchLayout(TSwitchLayout::AutoSize);
  const int b = 6 + fm.height();
  // The automatic track is 6 px taller than the text and 2.2 times as wide as it is tall, rounded;
  // a 16 px font gives 22 by 48.
  EXPECT_EQ(s.SwitchRect().size(), QSize(static_cast<int>(b * 2.2 + 0.5), b));
}

TEST_F(SwitchTest, ClickAndDragDecideAndReportOnce)
{
  struct Case {
    const char* Name;
    std::vector<int> Moves;  // x positions while the button is down; press at x = 10
    bool Checked;
    int Clicks;
  };
  // Small moves still count as a click; past them the thumb follows the pointer and its final
  // place decides. Release at 16 moves it 6 px, so its centre at 16 is short of the track's middle
  // at 22 and it stays off with no click.
  const Case cases[] = {
      {"plain click", {}, true, 1},
      {"drag of 2 px counts as a click", {11, 12}, true, 1},
      {"drag of 4 px then back: decided by the thumb's centre", {14, 10}, false, 0},
      {"drag right past the middle", {20, 30, 40}, true, 1},
      {"drag right short of the middle", {16}, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    Counted t;
    t.Switch.SetAutoSize(false);
    t.Switch.resize(44, 20);
    QTest::mousePress(&t.Switch, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(t.Switch.VisualState(), 2);
    for (const int x : c.Moves) {
      QTest::mouseMove(&t.Switch, QPoint(x, 10));
    }
    // Release where the last move ended, or at the press point when there was no move.
    QTest::mouseRelease(&t.Switch, Qt::LeftButton, {}, QPoint(c.Moves.empty() ? 10 : c.Moves.back(), 10));
    EXPECT_EQ(t.Switch.Checked(), c.Checked);
    EXPECT_EQ(t.Clicks, c.Clicks);
    EXPECT_EQ(t.Switch.VisualState(), c.Checked ? 4 : 1);
  }
}

// A hidden switch gets no leave or release: hidden, and shown again with the pointer away, it is
// at rest, neither hovered nor pressed nor with its thumb where a drag left it.
TEST_F(SwitchTest, HiddenUnderThePointerComesBackAtRest)
{
  struct Case {
    const char* Name;
    bool Checked;
    std::vector<int> Held;  // x positions of a drag under way when the window hides; none: not held
  };
  const Case cases[] = {
      {"hovered, off", false, {}},
      {"hovered, on", true, {}},
      {"in the middle of a drag", false, {10, 30}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    QWidget window;
    window.setGeometry(100, 100, 200, 80);
    auto* sw = new TtvxUWPSwitch(&window);
    sw->SetAnimated(false);
    sw->SetChecked(c.Checked);
    sw->move(20, 20);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // Putting the real pointer over the switch makes it hovered, which the assertion below needs
    // before hiding.
    QCursor::setPos(sw->mapToGlobal(QPoint(10, 10)));
    QApplication::processEvents();
    ASSERT_EQ(sw->VisualState(), c.Checked ? 4 : 1);
    if (!c.Held.empty()) {
      QTest::mousePress(sw, Qt::LeftButton, {}, QPoint(c.Held.front(), 10));
      for (const int x : c.Held) QTest::mouseMove(sw, QPoint(x, 10));
      // Confirms the drag actually moved the thumb from its rest position before the window hides.
      ASSERT_NE(sw->DrawnThumbX(), sw->ThumbPos(c.Checked));
    }
    window.hide();
    // Hiding alone must drop hover and press, since no leave or release event arrives.
    EXPECT_EQ(sw->VisualState(), c.Checked ? 3 : 0) << "hidden";
    // The pointer goes away before showing again so it cannot hover the switch anew.
    QCursor::setPos(QPoint(50, 400));
    QApplication::processEvents();
    window.show();
    EXPECT_EQ(sw->VisualState(), c.Checked ? 3 : 0) << "shown again";
    EXPECT_EQ(sw->DrawnThumbX(), sw->ThumbPos(c.Checked));
  }
}

TEST_F(SwitchTest, DraggingFromOnToOffAndClampingToTheTrack)
{
  Counted t;
  t.Switch.SetAutoSize(false);
  t.Switch.resize(44, 20);
  t.Switch.SetChecked(true);
  // Setting the state from code runs OnClick too, so the count is cleared before the drag.
  t.Clicks = 0;
  QTest::mousePress(&t.Switch, Qt::LeftButton, {}, QPoint(34, 10));
  // The thumb starts at 24; a 74 px move left would put it far below 0, and it stops at the
  // track's start.
  QTest::mouseMove(&t.Switch, QPoint(-40, 10));
  EXPECT_EQ(t.Switch.DrawnThumbX(), 0);
  QTest::mouseMove(&t.Switch, QPoint(200, 10));
  EXPECT_EQ(t.Switch.DrawnThumbX(), 24);
  // From the press at 34, a move to 5 is 29 px left, so the thumb ends at 0, off, with one click.
  QTest::mouseMove(&t.Switch, QPoint(5, 10));
  QTest::mouseRelease(&t.Switch, Qt::LeftButton, {}, QPoint(5, 10));
  EXPECT_FALSE(t.Switch.Checked());
  EXPECT_EQ(t.Clicks, 1);
}

TEST_F(SwitchTest, SettingCheckedFromCode)
{
  Counted t;
  // Setting the value the switch already has runs nothing; each real change runs OnClick once.
  t.Switch.SetChecked(false);
  EXPECT_EQ(t.Clicks, 0);
  t.Switch.SetChecked(true);
  EXPECT_EQ(t.Clicks, 1);
  EXPECT_EQ(t.Switch.VisualState(), 3);
  EXPECT_EQ(t.Switch.ThumbAnimation(), nullptr);  // no slide from code
  t.Switch.SetChecked(true);
  EXPECT_EQ(t.Clicks, 1);
  t.Switch.SetChecked(false);
  EXPECT_EQ(t.Clicks, 2);
  EXPECT_EQ(t.Switch.VisualState(), 0);
}

TEST_F(SwitchTest, ABoundActionRunsOnceAndItsOwnChangesRunNothing)
{
  Counted t;
  QAction action(QStringLiteral("Console changes variables"));
  action.setCheckable(true);
  int triggered = 0;
  QObject::connect(&action, &QAction::triggered, [&] { ++triggered; });
  action.setChecked(true);
  // Binding adopts the action's checked state without triggering it; later changes to the action's
  // checked, enabled, visible and tooltip values carry over to the switch.
  t.Switch.SetAction(&action);
  EXPECT_TRUE(t.Switch.Checked());  // taken over without running anything
  EXPECT_EQ(triggered, 0);
  EXPECT_EQ(t.Clicks, 0);
  action.setChecked(false);
  EXPECT_FALSE(t.Switch.Checked());
  EXPECT_EQ(triggered, 0);
  action.setEnabled(false);
  EXPECT_FALSE(t.Switch.isEnabled());
  action.setEnabled(true);
  action.setVisible(false);
  EXPECT_TRUE(t.Switch.isHidden());
  action.setVisible(true);
  EXPECT_FALSE(t.Switch.isHidden());
  action.setToolTip(QStringLiteral("<B>Console</B> writes variables back"));
  EXPECT_EQ(t.Switch.toolTip(), action.toolTip());

  QTest::mouseClick(&t.Switch, Qt::LeftButton, {}, QPoint(10, 10));
  EXPECT_TRUE(t.Switch.Checked());
  EXPECT_TRUE(action.isChecked());
  EXPECT_EQ(triggered, 1);
  EXPECT_EQ(t.Clicks, 0);  // the click event never runs with an action
  // With an action bound, a change from code triggers the action as well.
  t.Switch.SetChecked(false);
  EXPECT_EQ(triggered, 2);
  EXPECT_FALSE(action.isChecked());
}

TEST_F(SwitchTest, SpaceAndEnterToggleOnKeyUp)
{
  struct Case {
    Qt::Key Key;
    bool Toggles;
  };
  for (const Case c : {Case{Qt::Key_Space, true}, Case{Qt::Key_Return, true}, Case{Qt::Key_Enter, true},
                       Case{Qt::Key_A, false}, Case{Qt::Key_Tab, false}}) {
    SCOPED_TRACE(c.Key);
    Counted t;
    // Nothing changes on key press; the toggle comes on release, and only for Space, Return and
    // Enter.
    QTest::keyPress(&t.Switch, c.Key);
    EXPECT_FALSE(t.Switch.Checked());
    QTest::keyRelease(&t.Switch, c.Key);
    EXPECT_EQ(t.Switch.Checked(), c.Toggles);
    EXPECT_EQ(t.Clicks, c.Toggles ? 1 : 0);
    if (c.Toggles) {
      // A key leaves no hover, so the switch is at rest on.
      EXPECT_EQ(t.Switch.VisualState(), 3);
    }
  }
}

TEST_F(SwitchTest, ADisabledSwitchIgnoresTheMouse)
{
  Counted t;
  t.Switch.setEnabled(false);
  QTest::mouseClick(&t.Switch, Qt::LeftButton, {}, QPoint(10, 10));
  QTest::mouseRelease(&t.Switch, Qt::LeftButton, {}, QPoint(10, 10));
  EXPECT_FALSE(t.Switch.Checked());
  EXPECT_EQ(t.Clicks, 0);
}

TEST_F(SwitchTest, TheThumbSlidesEasedAndFinishesCleanly)
{
  Counted t;
  t.Switch.SetAutoSize(false);
  t.Switch.resize(44, 20);
  t.Switch.SetAnimated(true);
  // An animated click creates a 0 to 24 slide over 200 ms, but the thumb stays at 0 until the
  // animation steps.
  QTest::mouseClick(&t.Switch, Qt::LeftButton, {}, QPoint(10, 10));
  TIntegerAnimation* a = t.Switch.ThumbAnimation();
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->StartValue(), 0);
  EXPECT_EQ(a->StopValue(), 24);
  EXPECT_EQ(a->Duration(), 200u);
  EXPECT_EQ(t.Switch.DrawnThumbX(), 0);
  std::uint32_t now = 5000;
  // The animation reads time from the local counter, so the test decides how much time has passed.
  a->SetClock([&] { return now; });
  a->Start();
  now += 100;
  a->TimerHandler();
  // Halfway in time the eased thumb is at 21, well ahead of the linear 12.
  EXPECT_EQ(t.Switch.DrawnThumbX(), 21);  // trunc(0.875 x 24 + 0.5)
  now += 100;
  a->TimerHandler();  // finishes and is released after its Stop
  EXPECT_EQ(t.Switch.ThumbAnimation(), nullptr);
  EXPECT_EQ(t.Switch.DrawnThumbX(), 24);
  EXPECT_EQ(t.Clicks, 1);

  // A press during a slide ends it at its end value first.
  QTest::mouseClick(&t.Switch, Qt::LeftButton, {}, QPoint(30, 10));
  ASSERT_NE(t.Switch.ThumbAnimation(), nullptr);
  QTest::mousePress(&t.Switch, Qt::LeftButton, {}, QPoint(10, 10));
  EXPECT_EQ(t.Switch.DrawnThumbX(), 0);
  QTest::mouseRelease(&t.Switch, Qt::LeftButton, {}, QPoint(10, 10));
  EXPECT_TRUE(t.Switch.Checked());
  EXPECT_EQ(t.Clicks, 3);
}

TEST_F(SwitchTest, ColourTableByStateAndPart)
{
  QWidget owner;
  TtvSwitchStyle style(&owner);
  style.SetFrameColor(0x112233);  // RGB 33 22 11
  style.SetMainColor(0x445566);
  style.SetThumbColor(0x778899);
  const std::uint32_t frame = 0x332211;
  const std::uint32_t main = 0x665544;
  const std::uint32_t thumb = 0x998877;
  // Expected entries are alpha in the top byte over the colour with its bytes swapped, as 0x112233
  // becomes 0x332211.
  auto a = [](std::uint32_t alpha, std::uint32_t rgb) { return (alpha << 24) | rgb; };
  // Seven rows of three parts, read at part + 3 × row. The first three rows have no first part and
  // use the frame colour at alphas 0xCC, 0xFF and 0x33; the last four use the main or frame colour
  // first and the opaque thumb colour third.
  const std::uint32_t expected[7][3] = {
      {0, a(0xCC, frame), a(0xCC, frame)}, {0, a(0xFF, frame), a(0xFF, frame)}, {0, a(0x33, frame), a(0x33, frame)},
      {a(0xFF, main), 0, a(0xFF, thumb)},  {a(0xCC, main), 0, a(0xFF, thumb)},  {a(0x99, frame), 0, a(0xFF, thumb)},
      {a(0x99, frame), 0, a(0xFF, thumb)},
  };
  for (int row = 0; row < 7; ++row) {
    for (int part = 0; part < 3; ++part) {
      SCOPED_TRACE(testing::Message() << "row " << row << " part " << part);
      EXPECT_EQ(style.GetColor(part + 3 * row), expected[row][part]);
    }
  }
  // Index 21 lies past the table and reads as 0.
  EXPECT_EQ(style.GetColor(21), 0u);
  int changes = 0;
  style.OnChange = [&] { ++changes; };
  // OnChange runs only when a colour really changes.
  style.SetMainColor(0x445566);
  EXPECT_EQ(changes, 0);
  style.SetMainColor(0x000000);
  EXPECT_EQ(changes, 1);
  // Defaults come from the owner's palette.
  TtvSwitchStyle fallback(&owner);
  // Only the colour bits are compared, since the table adds alpha.
  EXPECT_EQ(fallback.GetColor(spTrackFill + 3 * srOn) & 0xFFFFFF,
            owner.palette().color(QPalette::Highlight).rgb() & 0xFFFFFF);
}

TEST_F(SwitchTest, DisabledOnShowsTheFrameColourTrackAndTheThumb)
{
  TtvxUWPSwitch s;
  s.SetAutoSize(false);
  s.resize(44, 20);
  s.SetFrameColor(0x0000FF);
  s.SetThumbColor(0x00FF00);
  s.SetMainColor(0xFF0000);
  s.SetAnimated(false);
  s.SetChecked(true);
  s.setEnabled(false);
  QImage img(44, 20, QImage::Format_ARGB32);
  img.fill(Qt::white);
  s.render(&img, QPoint(), QRegion(), QWidget::RenderFlags());  // no window background: white below
  // The thumb starts at 29, so column 14 is bare track.
  const QRgb track = img.pixel(14, 10);                         // left of the thumb, inside the track
  EXPECT_NEAR(qRed(track), 255, 2);                             // red at alpha $99 over white
  EXPECT_NEAR(qGreen(track), 255 - 0x99, 3);
  const QRgb thumb = img.pixel(34, 10);
  // Disabled, the thumb keeps its opaque colour.
  EXPECT_EQ(thumb, qRgb(0, 255, 0));
}

TEST_F(SwitchTest, ScreenshotsOfBothStatesInBothSchemes)
{
  struct Scheme {
    const char* Name;
    QColor Window;
    TColor Text;
  };
  for (const Scheme& s :
       {Scheme{"light", QColor(0xF0, 0xF0, 0xF0), 0x242424}, Scheme{"dark", QColor(0x1A, 0x1A, 0x1A), 0xFFFFFF}}) {
    QWidget panel;
    QPalette pal = panel.palette();
    pal.setColor(QPalette::Window, s.Window);
    pal.setColor(QPalette::WindowText, ColorToQColor(s.Text));
    panel.setPalette(pal);
    panel.setAutoFillBackground(true);
    auto* layout = new QVBoxLayout(&panel);
    const struct {
      bool On;
      bool Enabled;
      const char* On_;
      const char* Off_;
    } rows[] = {{false, true, "Animation on", "Animation off"},
                {true, true, "Dark scheme", "Light scheme"},
                {false, false, "On", "Off (disabled)"},
                {true, false, "On (disabled)", "Off"}};
    for (const auto& r : rows) {
      auto* sw = new TtvxUWPSwitch(&panel);
      sw->SetAnimated(false);
      sw->SetTextOn(QString::fromUtf8(r.On_));
      sw->SetTextOff(QString::fromUtf8(r.Off_));
      sw->SetShowCaption(true);
      sw->SetMainColor(0xD77800);
      // The frame colour follows each scheme's text colour, so the off track and thumb stay
      // visible on both backgrounds.
      sw->SetFrameColor(s.Text);
      sw->SetThumbColor(0xFFFFFF);
      sw->SetChecked(r.On);
      sw->setEnabled(r.Enabled);
      layout->addWidget(sw);
    }
    panel.resize(220, 150);
    panel.show();
    const QImage shot = panel.grab().toImage();
    // The test checks only that the image was saved, not what it shows.
    EXPECT_TRUE(NodrelTest::SaveScreenshot(shot, QStringLiteral("nodrel_toggle_%1.png").arg(s.Name)));
  }
}

}  // namespace
