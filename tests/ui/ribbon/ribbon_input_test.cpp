// How the ribbon answers the user: clicks on the menu button, tabs and buttons, the arrow
// keys and the wheel; the tab slide's ticks; the repaint guard; the hints of hovered buttons;
// no hover or press kept while its window is hidden.
#include "RibbonFixture.h"
#include "tests/support/ShownAgain.h"

#include "ui/buttons/PaintHelpers.h"
#include "ui/hints/HintManager.h"
#include "ui/theme/Easing.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QDialog>
#include <QEnterEvent>
#include <QHelpEvent>
#include <QWheelEvent>
#include <QWindow>

#include <cmath>
#include <functional>
#include <memory>

namespace {

using RibbonInputTest = RibbonFixture;

// Sends a vertical wheel event at ribbon point (400,60); 120 is one notch, and a positive delta
// scrolls back towards 0.
void Wheel(QWidget* w, int delta)
{
  QWheelEvent ev(QPointF(400, 60), w->mapToGlobal(QPointF(400, 60)), QPoint(), QPoint(0, delta), Qt::NoButton,
                 Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(w, &ev);
}

TEST_F(RibbonInputTest, ClicksReachTheMenuTabsAndButtons)
{
  int menuClicks = 0;
  Ribbon->MenuClick = [&](TTVCBRibbon&) { ++menuClicks; };
  Ribbon->SetMenuCaption("Plik");
  TTVCBRibbonTab* first = AddTab("Algorytm");
  AddTab("Wstaw");
  TTVCBRibbonGroup* group = first->Groups.Add();
  int runs = 0;
  TTVCBRibbonButton* button = AddButton(group, "Uruchom");
  button->OnClick = [&](TTVCBRibbonButton&) { ++runs; };
  Ribbon->SetActiveTab(0);
  Settle();
  // The tab changes made during setup are not counted.
  TabChanges = 0;

  ClickAt(Centre(Ribbon->MenuButtonRect()));
  EXPECT_EQ(menuClicks, 1);

  ClickAt(Centre(button->ScrolledRect()));
  EXPECT_EQ(runs, 1);
  // Below the buttons, in the caption band, nothing is clicked.
  ClickAt(QPoint(Centre(button->ScrolledRect()).x(), Ribbon->ButtonsHitAreaRect().Bottom + 2));
  EXPECT_EQ(runs, 1);

  ClickAt(Centre(first->Rect()));
  EXPECT_EQ(TabChanges, 0) << "clicking the active tab does nothing";
  ClickAt(Centre(Ribbon->Tabs().GetItem(1)->Rect()));
  EXPECT_EQ(Ribbon->ActiveTab(), 1);
  EXPECT_EQ(TabChanges, 1);
  // The second tab has no groups: a click in the buttons area reaches nothing.
  ClickAt(Centre(button->ScrolledRect()));
  EXPECT_EQ(runs, 1);
}

// A hidden ribbon gets no leave or release: it forgets the pointer and the press when hidden,
// and shown again with the pointer away it lights nothing.
TEST_F(RibbonInputTest, HidingForgetsThePointerAndThePress)
{
  TTVCBRibbonGroup* group = AddTab("Algorytm")->Groups.Add();
  TTVCBRibbonButton* button = AddButton(group, "Uruchom");
  Ribbon->SetActiveTab(0);
  Settle();
  const QPoint on = Centre(button->ScrolledRect());
  // The pointer is placed on the button first so the press happens with it hovered.
  QCursor::setPos(Ribbon->mapToGlobal(on));
  QApplication::processEvents();
  QTest::mousePress(Ribbon, Qt::LeftButton, {}, on);
  ASSERT_EQ(Ribbon->MousePoint(), on);
  ASSERT_TRUE(Ribbon->MousePressed());

  Host->hide();
  // Hiding alone clears the pointer to (-1,-1) and the pressed state, with no leave or release
  // event.
  EXPECT_EQ(Ribbon->MousePoint(), QPoint(-1, -1)) << "hidden";
  EXPECT_FALSE(Ribbon->MousePressed()) << "hidden";
  // The cursor is moved 100 pixels below the host so the show happens with the pointer away.
  QCursor::setPos(Host->mapToGlobal(QPoint(0, 0)) + QPoint(0, Host->height() + 100));
  Host->show();
  QApplication::processEvents();
  EXPECT_EQ(Ribbon->MousePoint(), QPoint(-1, -1)) << "shown again away from the pointer";
  // The release is sent so the test leaves no button held down.
  QTest::mouseRelease(Ribbon, Qt::LeftButton, {}, on);
}

// Minimised and restored with the pointer on a button or a tab, or uncovered by a modal window
// closing over them, the ribbon lights what the pointer is on at once, from the window's enter
// alone, just as a move there lights it.
TEST_F(RibbonInputTest, ShownAgainUnderThePointerLightsWhatItIsOn)
{
  TTVCBRibbonTab* first = AddTab("Algorytm");
  TTVCBRibbonTab* second = AddTab("Wstaw");
  TTVCBRibbonButton* button = AddButton(first->Groups.Add(), "Generuj kod");
  Ribbon->SetActiveTab(0);
  Settle();
  struct TTarget {
    const char* Name;
    QPoint At;
  };
  const TTarget targets[] = {{"button", Centre(button->ScrolledRect())}, {"tab", Centre(second->Rect())}};
  struct TCase {
    const char* Name;
    std::function<void(QWidget& host, QPoint global)> ShowAgain;
  };
  const TCase cases[] = {
      {"minimised and restored",
       [](QWidget& host, QPoint global) { NodrelTest::MinimiseAndRestoreUnder(host, global); }},
      {"a modal window over it closes",
       [](QWidget& host, QPoint global) { NodrelTest::CloseModalOver(host, global, QSize(120, 60)); }},
  };
  // A point 5 pixels in from the bottom-right corner where nothing is lit.
  const QPoint nothing(Ribbon->width() - 5, Ribbon->height() - 5);
  for (const TTarget& t : targets) {
    const QPoint global = Ribbon->mapToGlobal(t.At);
    QCursor::setPos(Ribbon->mapToGlobal(nothing));
    QApplication::processEvents();
    // The rest and lit grabs serve as references for what each show-again case must reproduce.
    const QImage rest = Ribbon->grab().toImage();
    QCursor::setPos(global);
    QApplication::processEvents();
    const QImage lit = Ribbon->grab().toImage();
    ASSERT_NE(lit, rest) << t.Name << ": the pointer on it lights it";
    for (const TCase& c : cases) {
      SCOPED_TRACE(std::string(c.Name) + ", pointer on the " + t.Name);
      c.ShowAgain(*Host, global);
      ASSERT_FALSE(Host->isMinimized());
      EXPECT_EQ(QCursor::pos(), global) << "the pointer never moved";
      EXPECT_EQ(Ribbon->MousePoint(), t.At);
      EXPECT_TRUE(Ribbon->grab().toImage() == lit) << "lit as a move there lights it";
    }
  }
}

TEST_F(RibbonInputTest, ArrowKeysCycleThroughTabs)
{
  AddTab("zero");
  TTVCBRibbonTab* one = AddTab("one");
  Ribbon->SetActiveTab(0);
  struct TStep {
    const char* Name;
    Qt::Key Key;
    bool HideOne;
    // The expected active tab index after the key is released.
    std::int64_t Expected;
  };
  const TStep steps[] = {
      {"Left on the first wraps to the last", Qt::Key_Left, false, 1},
      {"Right past the end wraps to the first", Qt::Key_Right, false, 0},
      {"Right to a hidden tab falls back to the first visible", Qt::Key_Right, true, 0},
      {"Left to a hidden tab too", Qt::Key_Left, true, 0},
  };
  for (const auto& s : steps) {
    // Tab one is shown or hidden before each step, so in the last two steps the wrap target is
    // hidden.
    one->SetVisible(!s.HideOne);
    const int before = TabChanges;
    // The keys act on release, so only a release is sent.
    QTest::keyRelease(Ribbon, s.Key);
    EXPECT_EQ(Ribbon->ActiveTab(), s.Expected) << s.Name;
    EXPECT_EQ(TabChanges, before + 1) << s.Name << ": the change event fires every time";
  }
}

TEST_F(RibbonInputTest, WheelScrollsTheRow)
{
  TTVCBRibbonTab* tab = AddTab("Długa");
  // Five groups of five buttons are too wide for the 800-pixel ribbon, which gives the row room to
  // scroll.
  for (int g = 0; g < 5; ++g) {
    TTVCBRibbonGroup* group = tab->Groups.Add();
    for (int i = 0; i < 5; ++i) {
      AddButton(group, QStringLiteral("Polecenie %1").arg(i));
    }
  }
  Ribbon->SetActiveTab(0);
  Wheel(Ribbon, 120);
  EXPECT_EQ(tab->ScrollPos(), 0) << "nothing to scroll back";
  Wheel(Ribbon, -120);
  // One notch forward scrolls 30 pixels; from position 10, one notch back clamps at 0 instead of
  // going negative.
  EXPECT_EQ(tab->ScrollPos(), 30);
  tab->SetScrollPos(10);
  Wheel(Ribbon, 120);
  EXPECT_EQ(tab->ScrollPos(), 0);
}

TEST_F(RibbonInputTest, TabChangeSlidesTheUnderlineInTwelveTicks)
{
  TTVCBRibbonTab* a = AddTab("Algorytm");
  TTVCBRibbonTab* b = AddTab("Formatowanie");
  Ribbon->SetActiveTab(0);
  Settle();
  // The slide timer runs every 15 milliseconds.
  EXPECT_EQ(Ribbon->AnimationTimer().interval(), 15);
  const TTVCBRect start = Ribbon->Underline();
  // The underline is the tab's rect inset by 8 pixels on each side, with its top at the menu
  // button's bottom.
  EXPECT_EQ(start.Left, a->Rect().Left + 8);
  EXPECT_EQ(start.Right, a->Rect().Right - 8);
  EXPECT_EQ(start.Top, Ribbon->MenuButtonRect().Bottom);

  Ribbon->SetActiveTab(1);
  ASSERT_TRUE(Ribbon->Animating());
  EXPECT_EQ(Ribbon->OverlayOpacity(), 255);
  // A tab change starts with a 5-pixel slide offset and a fully opaque overlay.
  EXPECT_EQ(Ribbon->SlideOffset(), 5);
  Ribbon->AnimationTick();
  // The first tick uses an eased progress of 0.09: the offset and opacity shrink to trunc((1-e)*5)
  // and trunc((1-e)*255), and Left moves by RoundEven(dl*e) towards the new tab.
  const double e = EaseIn(0.09);
  EXPECT_EQ(Ribbon->SlideOffset(), static_cast<int>(std::trunc((1 - e) * 5)));
  EXPECT_EQ(Ribbon->OverlayOpacity(), static_cast<int>(std::trunc((1 - e) * 255)));
  const int dl = (b->Rect().Left + 8) - start.Left;
  EXPECT_EQ(Ribbon->Underline().Left, start.Left + RoundEven(dl * e));
  const int rest = Settle();
  // The tick taken above plus the rest run by Settle make 12.
  EXPECT_EQ(rest + 1, 12);
  EXPECT_EQ(Ribbon->Underline().Left, b->Rect().Left + 8);
  EXPECT_EQ(Ribbon->Underline().Right, b->Rect().Right - 8);
  EXPECT_EQ(Ribbon->SlideOffset(), 0);
  EXPECT_EQ(Ribbon->OverlayOpacity(), 0);

  // Re-selecting the active tab recomputes the target and fires the event, without a fade.
  const int before = TabChanges;
  // Picking the active tab again runs the timer to move the underline and fires OnTabChanged, but
  // starts no fade.
  Ribbon->SetActiveTab(1);
  EXPECT_TRUE(Ribbon->AnimationTimer().isActive());
  EXPECT_FALSE(Ribbon->Animating());
  EXPECT_EQ(Ribbon->OverlayOpacity(), 0);
  EXPECT_EQ(TabChanges, before + 1);
}

TEST_F(RibbonInputTest, UnderlineStaysUnderItsTabWhenTabsMove)
{
  TTVCBRibbonTab* a = AddTab("Plik");
  TTVCBRibbonTab* b = AddTab("Algorytm");
  Ribbon->SetActiveTab(1);
  Settle();
  struct TStep {
    const char* Name;
    std::function<void()> Change;
  };
  // Each change moves tab b, and the underline must follow it at once with its 8-pixel inset.
  const TStep steps[] = {
      {"a caption before it grows", [&] { a->SetCaption("Plik i projekt"); }},
      {"the menu button appears", [&] { Ribbon->SetMenuCaption("Menu"); }},
      {"the menu button is hidden", [&] { Ribbon->SetMenuVisible(false); }},
      {"the tab itself is renamed", [&] { b->SetCaption("Algorytm i dane"); }},
  };
  for (const auto& s : steps) {
    s.Change();
    EXPECT_EQ(Ribbon->Underline().Left, b->Rect().Left + 8) << s.Name;
    EXPECT_EQ(Ribbon->Underline().Right, b->Rect().Right - 8) << s.Name;
    EXPECT_GT(b->Rect().Left, Ribbon->MenuButtonRect().Right) << s.Name << ": tabs start after the menu button";
  }
  // A slide under way ends at the tab's new place.
  Ribbon->SetActiveTab(0);
  // One tick into a slide towards tab a, its caption shrinks; the settled underline must land at
  // the new rect, not the old one.
  Ribbon->AnimationTick();
  a->SetCaption("P");
  Settle();
  EXPECT_EQ(Ribbon->Underline().Left, a->Rect().Left + 8);
  EXPECT_EQ(Ribbon->Underline().Right, a->Rect().Right - 8);
}

TEST_F(RibbonInputTest, NoVisibleTabDoesNotRepaintForever)
{
  // The pointer on an empty corner of the ribbon, not on its menu button: that is looked at unlit.
  QCursor::setPos(Ribbon->mapToGlobal(QPoint(Ribbon->width() - 5, Ribbon->height() - 5)));
  // Events are processed so the ribbon sees the pointer in the corner before the tabs change.
  QApplication::processEvents();
  Ribbon->SetMenuCaption("Plik");
  AddTab("a");
  AddTab("b");
  Ribbon->SetActiveTab(1);
  Settle();
  Ribbon->Tabs().GetItem(0)->SetVisible(false);
  Ribbon->Tabs().GetItem(1)->SetVisible(false);
  Ribbon->repaint();
  // With no tab visible, a repaint leaves the active tab at -1.
  EXPECT_EQ(Ribbon->ActiveTab(), -1);
  const int changes = TabChanges;
  // The timer is run out first, so later repaints start from rest and any new tab change can only
  // come from painting.
  Settle();
  for (int i = 0; i < 5; ++i) {
    Ribbon->repaint();
    QApplication::processEvents();
  }
  EXPECT_EQ(TabChanges, changes) << "painting must not re-select the tab again and again";
  EXPECT_FALSE(Ribbon->AnimationTimer().isActive());

  // What is painted: background, group area and menu button, no underline.
  const QImage img = Ribbon->grab().toImage();
  EXPECT_EQ(img.pixelColor(400, 70), ColorToQColor(Ribbon->Palette.PanelColor));
  EXPECT_EQ(img.pixelColor(Centre(Ribbon->MenuButtonRect())), ColorToQColor(Ribbon->GetAccentColor()))
      << "menu button in the accent";
  // Every pixel of the row at the menu button's bottom, from the tab strip to the right edge, is
  // the ribbon colour, so no underline is drawn.
  for (int x = Ribbon->TabStripRect().Left; x < 800; ++x) {
    ASSERT_EQ(img.pixelColor(x, Ribbon->MenuButtonRect().Bottom), ColorToQColor(Ribbon->Color())) << "x=" << x;
  }
}

// Recurses from inside the repaint request, as nested requests would.
class TNestingRibbon : public TTVCBRibbon {
public:
  using TTVCBRibbon::TTVCBRibbon;
  // Depth tracks the current nesting, Carried counts the InvalidateNow calls that ran, and
  // SixthDropped records that a nested request was refused.
  int Depth = 0;
  int Carried = 0;
  bool SixthDropped = false;

protected:
  // Each run asks for one more request through SafeInvalidate while Depth is under 6. The test
  // expects five calls to be carried, so the request made from the fifth is refused and sets
  // SixthDropped.
  void InvalidateNow() override
  {
    ++Carried;
    ++Depth;
    if (Depth < 6) {
      const bool ran = SafeInvalidate();
      if (!ran) {
        SixthDropped = true;
      }
    }
    --Depth;
  }
};

TEST(RibbonGuardTest, AtMostFiveRepaintRequestsNest)
{
  TNestingRibbon ribbon;
  EXPECT_TRUE(ribbon.SafeInvalidate());
  EXPECT_EQ(ribbon.Carried, 5);
  EXPECT_TRUE(ribbon.SixthDropped);
  // Once the nesting unwinds, the repaint counter must be back at 0 so later requests are not
  // blocked.
  EXPECT_EQ(ribbon.RepaintCounter(), 0) << "the counter is back to rest";
}

// Counts the hints the ribbon puts on screen.
class TCountingRibbon : public TTVCBRibbon {
public:
  using TTVCBRibbon::TTVCBRibbon;
  int Shown = 0;

protected:
  // Counts each hint before passing it to the base class, so the test can tell how many times it
  // was shown.
  void PresentHint(const QString& text, QPoint p) override
  {
    ++Shown;
    TTVCBRibbon::PresentHint(text, p);
  }
};

class RibbonHintTest : public RibbonFixture {
protected:
  // The fixture builds the ribbon through this override; Counting keeps the derived pointer so
  // Shown can be read.
  TTVCBRibbon* MakeRibbon(QWidget* parent) override { return Counting = new TCountingRibbon(parent); }
  TCountingRibbon* Counting = nullptr;
};

TEST_F(RibbonHintTest, HoveredButtonShowsItsHintOnce)
{
  TTVCBRibbonTab* tab = AddTab("Plik");
  TTVCBRibbonGroup* group = tab->Groups.Add();
  QAction save("Zapisz");
  save.setToolTip("Zapisuje projekt");
  save.setShortcut(QKeySequence("Ctrl+S"));
  // The button gets empty text because the linked action supplies its caption, hint and shortcut.
  TTVCBRibbonButton* withShortcut = AddButton(group, "");
  withShortcut->SetAction(&save);
  TTVCBRibbonButton* plain = AddButton(group, "Bez skrótu");
  plain->SetHint("Zwykła podpowiedź");
  Ribbon->SetActiveTab(0);
  Settle();

  const TTVCBRect r = withShortcut->ScrolledRect();
  // Four moves within the same button, each followed by a repaint, must show its hint only once.
  for (int dx : {3, 6, 9, 12}) {
    MoveTo(QPoint(r.Left + dx, r.Top + 10));
    Ribbon->repaint();
  }
  EXPECT_EQ(Counting->Shown, 1) << "moving over the same button does not show its hint again";
  // With an action that has a shortcut, the tooltip is the hint followed by the shortcut's native
  // text in italics and brackets.
  EXPECT_EQ(Ribbon->toolTip(),
            "Zapisuje projekt <i>(" + QKeySequence("Ctrl+S").toString(QKeySequence::NativeText) + ")</i>");

  MoveTo(Centre(plain->ScrolledRect()));
  Ribbon->repaint();
  EXPECT_EQ(Counting->Shown, 2);
  EXPECT_EQ(Ribbon->toolTip(), "Zwykła podpowiedź") << "no action, no suffix";
  // The plain hint also reaches the application's hint window.
  EXPECT_EQ(ApplicationHintText(), "Zwykła podpowiedź") << "shown by the application's hint window";

  // Moving to an empty spot clears the current hint, the tooltip and the application's hint.
  MoveTo(QPoint(700, 60));
  Ribbon->repaint();
  EXPECT_EQ(Ribbon->CurrentHint(), "");
  EXPECT_EQ(Ribbon->toolTip(), "");
  EXPECT_EQ(ApplicationHintText(), "") << "the hint is gone";
}

TEST_F(RibbonInputTest, CompressedTabsShowTheirCaptionAsHint)
{
  // Fourteen long captions do not fit in 800 pixels, so the tabs are compressed and the hovered
  // tab shows its full caption as its hint.
  for (int i = 0; i < 14; ++i) {
    AddTab(QStringLiteral("Bardzo długa zakładka %1").arg(i));
  }
  ASSERT_TRUE(Ribbon->Compressed());
  MoveTo(Centre(Ribbon->Tabs().GetItem(3)->Rect()));
  Ribbon->repaint();
  EXPECT_EQ(Ribbon->CurrentHint(), "Bardzo długa zakładka 3");
}

}  // namespace
