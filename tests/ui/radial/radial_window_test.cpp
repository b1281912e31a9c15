// The radial menu's window: open and close sequences, clicks, levels, hover and its looks.
#include "tests/support/Screenshots.h"
#include "ui/menus/ImageList.h"
#include "ui/radial/RadialForm.h"
#include "ui/radial/RadialMenu.h"
#include "ui/theme/Dpi.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Converts a palette TColor through ColorToQColor so palette entries can be compared with pixels
// read from a QImage.
QColor Rgb(TColor c) { return ColorToQColor(c); }

// Passes when each of red, green and blue is within the tolerance and the pixel is nearly opaque;
// for example px (100,110,120,255) against c (108,100,120) passes at 12, since the differences are
// 8, 10 and 0. An alpha of 200 or less fails whatever the colour.
bool Near(QRgb px, const QColor& c, int tolerance = 12)
{
  return std::abs(qRed(px) - c.red()) <= tolerance && std::abs(qGreen(px) - c.green()) <= tolerance
         && std::abs(qBlue(px) - c.blue()) <= tolerance && qAlpha(px) > 200;
}

// An editor-sized menu of four items: a checked command with a click handler, a sub-menu
// without a command, a command bound to an action, and a disabled sub-menu.
class RadialWindowTest : public ::testing::Test {
protected:
  // The pixel count is fixed at 96 per inch so the hard-coded window points below hit the same
  // segments on every machine. Items are added in the order copy, insert, delete, disabled, and
  // the tests rely on these indexes 0 to 3.
  void SetUp() override
  {
    SetPixelsPerInch(96);
    Owner = std::make_unique<QWidget>();
    Owner->resize(300, 200);
    Owner->show();
    // The test owns Menu through a raw pointer and deletes it in TearDown; the test that frees it
    // early puts a new one back.
    Menu = new TtvxRadialMenu(Owner.get());
    ApplyEditorRadialMenuSettings(*Menu);
    Menu->Font.Name = QStringLiteral("DejaVu Sans");
    Action = new QAction(QStringLiteral("Delete"), Owner.get());
    // Triggered counts runs of the QAction, kept apart from Clicks, which counts OnClick handlers,
    // so a case can tell which of the two a click reached.
    QObject::connect(Action, &QAction::triggered, [this] { ++Triggered; });

    TtvxRadialMenuItem& copy = Menu->Items.Add();
    copy.Caption = QStringLiteral("&Copy");
    copy.Checked = true;
    // Tag 11 lets a test confirm that the handler's sender is this item and not another.
    copy.Tag = 11;
    copy.OnClick = [this](TtvxRadialMenuItem& sender) {
      ++Clicks;
      Sender = &sender;
    };
    TtvxRadialMenuItem& insert = Menu->Items.Add();
    insert.Caption = QStringLiteral("Insert");
    // Insert holds two children, and Loops holds one more, giving the three levels the level test
    // walks through.
    TtvxRadialMenuItem& loops = insert.Items.Add();
    loops.Caption = QStringLiteral("Loops");
    loops.Items.Add().Caption = QStringLiteral("While");
    insert.Items.Add().Caption = QStringLiteral("Assign");
    // The third item takes its caption and command from Action instead of an OnClick handler.
    Menu->Items.Add().SetAction(Action);
    // The disabled item has a handler and a child on purpose, so tests can show that neither a
    // click nor its "more" segment reaches them.
    TtvxRadialMenuItem& off = Menu->Items.Add();
    off.Caption = QStringLiteral("A caption far too long to fit");
    off.Enabled = false;
    off.OnClick = [this](TtvxRadialMenuItem&) { ++Clicks; };
    off.Items.Add().Caption = QStringLiteral("Hidden away");
  }

  // The menu goes first, then its owner, and the posted deferred deletes are flushed so no window
  // scheduled for deletion outlives the test; the pixel count is then set back to 0.
  void TearDown() override
  {
    delete Menu;
    Owner.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    SetPixelsPerInch(0);
  }

  // Pops the menu up at screen point (400,300) and steps the animation by hand until it stops, so
  // callers start from a fully open window; a null window skips the loop and is returned as is.
  TtvxRadialForm* Open()
  {
    Menu->Popup(400, 300);
    TtvxRadialForm* w = Menu->Window();
    while (w && w->Animating()) {
      w->AnimationTick();
    }
    return w;
  }

  static void Click(TtvxRadialForm* w, QPoint at) { QTest::mouseClick(w, Qt::LeftButton, {}, at); }

  std::unique_ptr<QWidget> Owner;
  TtvxRadialMenu* Menu = nullptr;
  QAction* Action = nullptr;
  int Clicks = 0;
  int Triggered = 0;
  TtvxRadialMenuItem* Sender = nullptr;
};

// Window coordinates at 96 pixels per inch around Centre (140,140): the four items lie 60 pixels
// up, right, down and left of it, and the "more" segments 132 pixels out, so 140+132 gives 272 and
// 140-132 gives 8.
const QPoint ItemCopy(140, 80);
const QPoint ItemInsert(200, 140);
const QPoint ItemDelete(140, 200);
const QPoint ItemDisabled(80, 140);
const QPoint MoreInsert(272, 140);
const QPoint MoreDisabled(8, 140);
const QPoint Centre(140, 140);

// Opening adds 20 degrees and 30 opacity per tick from -180 and 0; at tick 9 the angle is 0 and
// the opacity min(255,270) is 255. Closing runs back the same way, and at tick 9 the window is
// hidden and queued for deletion, which the QPointer shows.
TEST_F(RadialWindowTest, OpensInNineTicksAndClosesInNine)
{
  Menu->Popup(400, 300);
  QPointer<TtvxRadialForm> w = Menu->Window();
  ASSERT_TRUE(w);
  EXPECT_TRUE(w->isVisible());
  EXPECT_EQ(w->Opacity(), 0);
  EXPECT_EQ(w->Angle(), -180);
  EXPECT_TRUE(w->Animating());
  for (int tick = 1; tick <= 9; ++tick) {
    w->AnimationTick();
    EXPECT_EQ(w->Angle(), -180 + 20 * tick);
    EXPECT_EQ(w->Opacity(), std::min(255, 30 * tick));
    EXPECT_EQ(w->Animating(), tick < 9);
  }
  w->StartAnimation(TRadialAnimationMode::ramClosing);
  EXPECT_EQ(w->Opacity(), 255);
  EXPECT_EQ(w->Angle(), 0);
  for (int tick = 1; tick <= 9; ++tick) {
    ASSERT_TRUE(w);
    w->AnimationTick();
    EXPECT_EQ(w->Angle(), -20 * tick);
    EXPECT_EQ(w->Opacity(), std::max(0, 255 - 30 * tick));
    EXPECT_EQ(w->isVisible(), tick < 9);
  }
  // Only after the deferred deletes are flushed does the QPointer read null and the menu drop its
  // window.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_FALSE(w);
  EXPECT_EQ(Menu->Window(), nullptr);
}

// With Animation off, a single tick jumps to the end state in both directions, and the closing
// tick hides the window.
TEST_F(RadialWindowTest, WithoutAnimationTheFirstTickIsTheEndState)
{
  Menu->Metrics.Animation = false;
  Menu->Popup(400, 300);
  QPointer<TtvxRadialForm> w = Menu->Window();
  w->AnimationTick();
  EXPECT_EQ(w->Opacity(), 255);
  EXPECT_EQ(w->Angle(), 0);
  EXPECT_FALSE(w->Animating());
  w->StartAnimation(TRadialAnimationMode::ramClosing);
  w->AnimationTick();
  EXPECT_FALSE(w->isVisible());
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_FALSE(w);
}

TEST_F(RadialWindowTest, ACommandRunsOnceWhileTheMenuCloses)
{
  struct Case {
    QPoint At;
    int Clicks;
    int Triggered;
    bool Closing;
  };
  // Each case gives the click point, the expected handler and action runs, and whether a closing
  // animation should have begun.
  const Case cases[] = {
      {ItemCopy, 1, 0, true},       // click handler, called with the copy on screen
      {ItemDelete, 0, 1, true},     // the action runs instead
      {ItemInsert, 0, 0, false},    // neither: nothing happens
      {ItemDisabled, 0, 0, false},  // disabled
      {MoreDisabled, 0, 0, false},  // disabled sub-menu does not open
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.At.x() << "," << c.At.y());
    // The counters and Sender are reset per case because all cases share one fixture.
    Clicks = Triggered = 0;
    Sender = nullptr;
    TtvxRadialForm* w = Open();
    Click(w, c.At);
    EXPECT_EQ(Clicks, c.Clicks);
    EXPECT_EQ(Triggered, c.Triggered);
    // Closing is checked as a started closing animation, because the window is still visible while
    // it fades.
    EXPECT_EQ(w->Animating() && w->Mode() == TRadialAnimationMode::ramClosing, c.Closing);
    // None of these clicks opens a level; clicking the Insert item itself does not descend into
    // it.
    EXPECT_EQ(Menu->LevelCount(), 0);
    if (c.Clicks == 1) {
      // The sender must be item 0 of the top level, and Tag 11 confirms it is the copy item.
      EXPECT_EQ(Sender, &Menu->CurrentItems().Items(0));
      EXPECT_EQ(Sender->Tag, 11u);
    }
    // Each case closes its window and flushes the deletion so the next Open builds a fresh one.
    w->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}

// The right "more" segment opens Insert's two children as level 1. The top child's "more" segment
// at (140,8) then opens level 2, each Centre click goes back one level, and a Centre click at
// level 0 starts closing.
TEST_F(RadialWindowTest, MoreSegmentsOpenLevelsAndTheCentreGoesBackThenCloses)
{
  TtvxRadialForm* w = Open();
  Click(w, MoreInsert);
  EXPECT_EQ(Menu->LevelCount(), 1);
  ASSERT_EQ(Menu->CurrentItems().Count(), 2);
  EXPECT_EQ(Menu->CurrentItems().Items(0).Caption, QStringLiteral("Loops"));
  // Two items now: "Loops" on top owns a segment at 12 o'clock.
  Click(w, QPoint(140, 8));
  EXPECT_EQ(Menu->LevelCount(), 2);
  EXPECT_EQ(Menu->CurrentItems().Items(0).Caption, QStringLiteral("While"));
  Click(w, Centre);
  EXPECT_EQ(Menu->LevelCount(), 1);
  Click(w, Centre);
  EXPECT_EQ(Menu->LevelCount(), 0);
  EXPECT_EQ(Menu->CurrentItems().Count(), 4);
  // Going back a level starts no animation; only the last Centre click does.
  EXPECT_FALSE(w->Animating());
  Click(w, Centre);
  EXPECT_TRUE(w->Animating());
  EXPECT_EQ(w->Mode(), TRadialAnimationMode::ramClosing);
}

// After one of the nine opening ticks a Centre click is ignored: the mode stays opening and the
// window stays shown.
TEST_F(RadialWindowTest, TheCentreDoesNothingWhileOpening)
{
  Menu->Popup(400, 300);
  TtvxRadialForm* w = Menu->Window();
  w->AnimationTick();
  Click(w, Centre);
  EXPECT_EQ(w->Mode(), TRadialAnimationMode::ramOpening);
  EXPECT_TRUE(w->isVisible());
}

TEST_F(RadialWindowTest, ClicksElsewhereEscAndCornersClose)
{
  struct Case {
    const char* Name;
    std::function<void(TtvxRadialForm*)> Act;
  };
  // Three ways to close: a click on the owner widget, Esc sent to the owner, and a click in the
  // window's corner outside the ring.
  const Case cases[] = {
      {"click on the owner", [this](TtvxRadialForm*) { QTest::mouseClick(Owner.get(), Qt::LeftButton); }},
      {"Esc typed anywhere", [this](TtvxRadialForm*) { QTest::keyClick(Owner.get(), Qt::Key_Escape); }},
      {"click in a corner", [](TtvxRadialForm* w) { Click(w, QPoint(3, 3)); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    TtvxRadialForm* w = Open();
    c.Act(w);
    EXPECT_TRUE(w->Animating());
    EXPECT_EQ(w->Mode(), TRadialAnimationMode::ramClosing);
    w->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}

TEST_F(RadialWindowTest, HoverHighlightsAndLeavingClearsIt)
{
  TtvxRadialForm* w = Open();
  // Hovering the top item should paint BtnHover at (140,28), and after a Leave the checked copy
  // item falls back to BtnActive.
  const QPoint arcTop(140, 28);  // on the highlight arc of the top item
  QTest::mouseMove(w, ItemCopy);
  EXPECT_EQ(w->ItemAtHover(), 0);
  EXPECT_TRUE(Near(w->Frame().pixel(arcTop), Rgb(Menu->Style.BtnHover)));
  QEvent leave(QEvent::Leave);
  QApplication::sendEvent(w, &leave);
  // Leave resets the hover point to (0,0) and the hovered item to -1.
  EXPECT_EQ(w->HoverPoint(), QPoint(0, 0));
  EXPECT_EQ(w->ItemAtHover(), -1);
  // Back to the checked look.
  EXPECT_TRUE(Near(w->Frame().pixel(arcTop), Rgb(Menu->Style.BtnActive)));
  // A hovered "more" segment takes its hover colour; the disabled one is grey.
  QTest::mouseMove(w, MoreInsert + QPoint(-4, 0));
  EXPECT_TRUE(Near(w->Frame().pixel(MoreInsert + QPoint(0, 12)), Rgb(Menu->Style.BorderMoreBtnHover)));
  // Equal channels mean grey, and red under 200 rules out the white background.
  const QRgb grey = w->Frame().pixel(MoreDisabled + QPoint(0, 12));
  EXPECT_EQ(qRed(grey), qGreen(grey));
  EXPECT_EQ(qGreen(grey), qBlue(grey));
  EXPECT_LT(qRed(grey), 200);
}

// OnActionUpdate is called while the menu opens; turning the action off there makes item 2
// disabled before drawing, so clicking it runs nothing.
TEST_F(RadialWindowTest, ActionsAreUpdatedBeforeTheyAreDrawn)
{
  int updates = 0;
  Menu->OnActionUpdate = [&](QAction& a) {
    ++updates;
    a.setEnabled(false);
  };
  TtvxRadialForm* w = Open();
  EXPECT_GT(updates, 0);
  EXPECT_FALSE(Menu->CurrentItems().Items(2).Enabled);
  Click(w, ItemDelete);
  EXPECT_EQ(Triggered, 0);
}

// Deleting the menu while its window is open hides the window and queues it for deletion. A new
// menu is created so TearDown still has one to delete.
TEST_F(RadialWindowTest, AMenuFreedWhileItsWindowIsOpenTakesTheWindowAlong)
{
  QPointer<TtvxRadialForm> w = Open();
  delete Menu;
  Menu = nullptr;
  EXPECT_FALSE(w && w->isVisible());
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_FALSE(w);
  Menu = new TtvxRadialMenu(Owner.get());
}

TEST_F(RadialWindowTest, ScreenshotsInBothSchemes)
{
  // Four 24 by 24 rounded squares in separate colours give image indexes 0 to 3.
  TtvImageList images(24, 24);
  const QColor fills[] = {QColor(0x2E, 0x7D, 0x32), QColor(0x15, 0x65, 0xC0), QColor(0xC6, 0x28, 0x28),
                          QColor(0x6A, 0x1B, 0x9A)};
  for (int i = 0; i < 4; ++i) {
    QImage img(24, 24, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(fills[i]);
    p.setPen(Qt::NoPen);
    p.drawRoundedRect(QRectF(2, 2, 20, 20), 5, 5);
    p.end();
    images.Add(img);
  }
  Menu->Images = &images;
  for (int i = 0; i < 4; ++i) {
    Menu->Items.Items(i).ImageIndex = i;
  }
  // The action carries its image index as a dynamic property; linking it again makes item 2 take
  // index 2 from it.
  Action->setProperty("ImageIndex", 2);
  Menu->Items.Items(2).SetAction(Action);

  struct Scheme {
    const char* Name;
    bool Dark;
  };
  // The light pass keeps the style set by ApplyEditorRadialMenuSettings; only the dark pass
  // overrides colours and font colour.
  for (const Scheme s : {Scheme{"light", false}, Scheme{"dark", true}}) {
    if (s.Dark) {
      Menu->Style.Background = 0x2B2B2B;
      Menu->Style.Border = 0x3D3D3D;
      Menu->Style.Arrow = 0x2B2B2B;
      Menu->Style.BtnHover = 0xF1AB82;
      Menu->Style.BorderMoreBtn = 0xB76000;
      Menu->Style.BorderMoreBtnHover = 0xF1AB82;
      Menu->Style.BtnActive = 0xB76000;
      Menu->Font.Color = 0xFFFFFF;
    }
    TtvxRadialForm* w = Open();
    QTest::mouseMove(w, ItemDelete);
    // The frame is placed with a 20-pixel margin on a backdrop matching the scheme.
    QImage shot(w->width() + 40, w->height() + 40, QImage::Format_ARGB32_Premultiplied);
    shot.fill(s.Dark ? QColor(0x1A, 0x1A, 0x1A) : QColor(0xF0, 0xF0, 0xF0));
    QPainter p(&shot);
    p.drawImage(20, 20, w->Frame());
    p.end();
    EXPECT_TRUE(NodrelTest::SaveScreenshot(shot, QStringLiteral("nodrel_radial_%1.png").arg(s.Name)));
    // A frame half-way through opening.
    w->StartAnimation(TRadialAnimationMode::ramOpening);
    for (int i = 0; i < 5; ++i) {
      w->AnimationTick();
    }
    EXPECT_TRUE(NodrelTest::SaveScreenshot(w->Frame(), QStringLiteral("nodrel_radial_%1_opening.png").arg(s.Name)));
    w->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}

}  // namespace
