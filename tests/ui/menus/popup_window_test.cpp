/*
 * Tests the open popup: Popup builds a TtvPopupWnd with one control per shown item, and these
 * tests check its size, caption room, row heights, screen placement, grip position, clicks, keys,
 * hover, action binding, closing and the drop shadow that follows the window. The PopupWindowTest
 * fixture owns the menu through a unique_ptr, adds rows, opens the menu near the top-left of the
 * primary screen's available area and reads row controls back by index. Closed windows are freed
 * through deferred deletion, so tests call FlushDeletes before checking that a window is gone.
 * PlacePopup and the shadow renderer are also checked as plain functions with fixed inputs.
 */
#include "MenuTestSupport.h"

#include "ui/menus/Gallery.h"
#include "ui/menus/ImageList.h"
#include "ui/menus/MenuItemControl.h"
#include "ui/menus/Placement.h"
#include "ui/menus/PopupMenu.h"
#include "ui/menus/PopupWnd.h"
#include "ui/menus/Separator.h"
#include "ui/menus/Shadow.h"
#include "ui/menus/SizeGrip.h"
#include "ui/menus/Skins.h"

#include <QAction>
#include <QApplication>
#include <QEnterEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// The available geometry leaves out areas such as task bars, so positions built from it are ones a
// window may take.
QRect Screen() { return QGuiApplication::primaryScreen()->availableGeometry(); }

// A menu of plain rows, opened well inside the screen.
struct PopupWindowTest : ::testing::Test {
  // Tests that loop over cases replace this pointer with a new menu, which destroys the previous
  // menu together with any window it still has.
  std::unique_ptr<TtvPopupMenu> Menu = std::make_unique<TtvPopupMenu>();

  TtvBaseMenuItem* AddRow(const QString& caption, TtvMenuItemType kind = mitButton)
  {
    TtvBaseMenuItem* item = Menu->Items().Add();
    item->SetCaption(caption);
    item->SetBaseType(kind);
    return item;
  }

  // Offsets are taken from the available area's top-left, so the default 20, 20 keeps small menus
  // clear of every screen edge.
  TtvPopupWnd* Open(int x = 20, int y = 20)
  {
    Menu->Popup(Screen().x() + x, Screen().y() + y);
    return Menu->PopupWindow();
  }

  // Returns null when control i is not a row, such as a caption band, because qobject_cast fails
  // for other widget types.
  TtvMenuItemControl* Row(TtvPopupWnd* wnd, size_t i)
  {
    return qobject_cast<TtvMenuItemControl*>(wnd->Controls().at(i));
  }

  // The menu goes first, which frees its window; FlushDeletes then runs any deletion still queued
  // so nothing carries into the next test.
  void TearDown() override
  {
    Menu.reset();
    FlushDeletes();
  }
};

TEST_F(PopupWindowTest, WindowSizeFollowsRowsSeparatorsAndGrip)
{
  struct Case {
    const char* what;
    std::vector<QString> items;  // "-" a line, "#..." a caption band, others rows
    bool grip, onlyDown;
    int width, height;
    double ppi = 96;
  };
  const Case cases[] = {
      {"three rows", {"a", "b", "c"}, false, true, 200, 4 + 3 * 30},
      {"three rows with grip", {"a", "b", "c"}, true, true, 200, 4 + 3 * 30 + 8},
      {"diagonal grip", {"a"}, true, false, 200, 4 + 30 + 11},
      {"line separator", {"a", "-", "b"}, false, true, 200, 4 + 30 + 2 + 30},
      {"caption separator", {"a", "#Grubość", "b"}, false, true, 200, 4 + 30 + 30 + 30},
      {"empty menu", {}, false, true, 200, 4},
      // At 144 DPI rows, separators, grip and width scale; the 2-pixel border does not.
      {"three rows at 144 DPI", {"a", "-", "b", "c"}, true, true, 300, 4 + 3 * 45 + 3 + 12, 144},
      {"caption band at 120 DPI", {"#x", "a"}, true, false, 250, 4 + 38 + 38 + 14, 120},
  };
  for (const Case& c : cases) {
    // The guard is set before the new menu is built, so its items and window use the case's DPI.
    PpiGuard g(c.ppi);
    Menu = std::make_unique<TtvPopupMenu>();
    Menu->SetSizeGrip(c.grip);
    Menu->SetSizeGripOnlyToDown(c.onlyDown);
    for (const QString& s : c.items) {
      // Both "-" and "#..." become separators; the caption decides whether it is drawn as a
      // 2-pixel line or as a 30-pixel band.
      if (s == "-") {
        AddRow("-", mitSeparator);
      } else if (s.startsWith('#')) {
        AddRow(s.mid(1), mitSeparator);
      } else {
        AddRow(s);
      }
    }
    TtvPopupWnd* wnd = Open();
    ASSERT_NE(wnd, nullptr) << c.what;
    EXPECT_EQ(wnd->size(), QSize(c.width, c.height)) << c.what;
    // A minimum size equal to the size keeps the window from being shrunk below its content.
    EXPECT_EQ(wnd->minimumSize(), QSize(c.width, c.height)) << c.what;
    EXPECT_TRUE(wnd->isVisible()) << c.what;
    // Closing before the next case keeps two windows from being open at once, and the flush frees
    // this one.
    wnd->CloseMenu();
    FlushDeletes();
  }
}

TEST_F(PopupWindowTest, LongCaptionWidensTheWindowAndHiddenItemsTakeNoRoom)
{
  const QString caption = QString(60, QChar('W'));
  // Measured with the Win7 caption font the row uses, so the expected strip width matches what
  // painting needs.
  const int advance = QFontMetrics(MenuCaptionFont(mstWin7, false)).horizontalAdvance(caption);
  // Makes sure the caption cannot fit the default 200 width, so the widening is really exercised.
  ASSERT_GT(advance + 25, 200);
  AddRow(caption);
  AddRow("hidden")->SetVisible(false);
  AddRow("button in the wrong place", mitGalleryBtn);
  AddRow("gallery separator", mitGallerySep);
  TtvPopupWnd* wnd = Open();
  // The window grows until the row's caption strip holds the whole caption, and no further.
  const int strip = MenuCaptionRect(mstWin7, Row(wnd, 0)->rect(), mitButton, 0, true).width();
  EXPECT_GE(strip, advance);
  EXPECT_LE(strip, advance + 2);
  // Only the first row counts: a hidden item, and gallery buttons or gallery separators placed
  // outside a gallery, get no control and no height.
  EXPECT_EQ(wnd->height(), 4 + 30);
  EXPECT_EQ(wnd->Controls().size(), 1u);
}

// Every caption a menu shows fits its strip, whatever pushes it right or left: a large image
// column, a drop-down arrow, an action's longer text, a caption band.
TEST_F(PopupWindowTest, EveryCaptionFitsItsRowOrBand)
{
  TtvImageList big(32, 32);
  big.Add(QImage(32, 32, QImage::Format_ARGB32));
  QAction action(QString::fromUtf8("Kolor obramowania bloku i jego cienia"));
  const QString longText = QString::fromUtf8("Charakterystyczny czas trwania kroku programu");
  struct Case {
    const char* what;
    TtvMenuSkinTheme theme;
    TtvMenuItemType kind;
    bool image, withAction;
  };
  const Case cases[] = {
      {"plain row", mstOffice21Light, mitButton, false, false},
      {"row with a 32-pixel image", mstOffice21Dark, mitButton, true, false},
      {"drop-down row", mstWin7, mitDropDown, false, false},
      {"row showing its action's text", mstOffice21Light, mitButton, false, true},
      {"caption band", mstOffice21Light, mitSeparator, false, false},
  };
  for (const Case& c : cases) {
    Menu = std::make_unique<TtvPopupMenu>();
    Menu->SetTheme(c.theme);
    // With an action, the item's own short caption is replaced by the action's longer text, so the
    // row must be sized for the text it shows, not for its caption.
    TtvBaseMenuItem* item = AddRow(c.withAction ? QStringLiteral("short") : longText, c.kind);
    if (c.image) {
      item->SetImages(&big);
      item->SetImageIndex(0);
    }
    if (c.withAction) item->SetAction(&action);
    TtvPopupWnd* wnd = Open();
    ASSERT_NE(wnd, nullptr) << c.what;
    QWidget* control = wnd->Controls().at(0);
    QString shown;
    int room = 0, advance = 0;
    if (auto* row = qobject_cast<TtvMenuItemControl*>(control)) {
      shown = row->Caption();
      // Rows with 32-pixel images move their caption 16 pixels right, the same indent the
      // large-image test checks.
      const int indent = c.image ? 16 : 0;
      room = MenuCaptionRect(c.theme, row->rect(), c.kind, indent, true).width();
      advance = QFontMetrics(MenuCaptionFont(c.theme, false)).horizontalAdvance(shown);
    } else {
      // An Office band writes its caption in bold "Segoe UI" of 12 pixels from x = 11.
      shown = longText;
      QFont band(QStringLiteral("Segoe UI"));
      band.setPixelSize(12);
      band.setBold(true);
      room = control->width() - 11;
      advance = QFontMetrics(band).horizontalAdvance(shown);
    }
    EXPECT_FALSE(shown.isEmpty()) << c.what;
    EXPECT_GE(room, advance) << c.what << ": " << shown.toStdString();
    wnd->CloseMenu();
    FlushDeletes();
  }
}

TEST_F(PopupWindowTest, RowHeightAndCaptionFollowLargeImages)
{
  TtvImageList big(32, 32);
  big.Add(QImage(32, 32, QImage::Format_ARGB32));
  TtvImageList small(16, 16);
  small.Add(QImage(16, 16, QImage::Format_ARGB32));
  TtvBaseMenuItem* a = AddRow("big");
  a->SetImages(&big);
  a->SetImageIndex(0);
  TtvBaseMenuItem* b = AddRow("small");
  b->SetImages(&small);
  b->SetImageIndex(0);
  TtvBaseMenuItem* c = AddRow("index past the list");
  c->SetImages(&big);
  c->SetImageIndex(5);
  a->SetHeight(80);  // stored only: rows take their height from the image
  TtvPopupWnd* wnd = Open();
  // A 32-pixel image makes the row 62 high, a 16-pixel image keeps the 30 default, and an index
  // past the list counts as no image.
  EXPECT_EQ(Row(wnd, 0)->height(), 62);
  EXPECT_EQ(Row(wnd, 1)->height(), 30);
  EXPECT_EQ(Row(wnd, 2)->height(), 30);
  EXPECT_EQ(wnd->height(), 4 + 62 + 30 + 30);
  // The caption of a row with 32-pixel images starts 16 pixels further right.
  EXPECT_EQ(MenuCaptionRect(mstOffice21Light, QRect(0, 0, 200, 62), mitButton, 16, true).left(), 49);
}

TEST(MenuPlacement, StaysInsideTheScreenHoldingThePoint)
{
  struct Case {
    const char* what;
    QRect area;
    QPoint at;
    QSize size;
    QPoint topLeft;
    bool down;
  };
  // At x 950 a 200-wide menu would end at 1150, so it moves left to 1000 - 200 = 800; at y 750 a
  // 100-high menu would pass 800, so it is pulled up to 700 and OpenedDown turns false. Negative
  // areas work the same way: -100 + 200 passes 0, giving -200, and -20 + 100 passes 0, giving
  // -100. A menu taller than the area keeps the point and opens down; a point outside the area
  // gives the area's corner and counts as not opened down.
  const Case cases[] = {
      {"fits", {0, 0, 1000, 800}, {100, 100}, {200, 100}, {100, 100}, true},
      {"50 from the right edge", {0, 0, 1000, 800}, {950, 100}, {200, 100}, {800, 100}, true},
      {"ends exactly on the right edge", {0, 0, 1000, 800}, {800, 100}, {200, 100}, {800, 100}, true},
      {"near the bottom", {0, 0, 1000, 800}, {100, 750}, {200, 100}, {100, 700}, false},
      {"bottom-right corner", {0, 0, 1000, 800}, {990, 790}, {200, 100}, {800, 700}, false},
      {"screen left of the primary", {-1280, 0, 1280, 1024}, {-100, 50}, {200, 100}, {-200, 50}, true},
      {"screen above the primary", {0, -900, 1600, 900}, {10, -20}, {200, 100}, {10, -100}, false},
      {"taller than the screen keeps the point", {0, 0, 1000, 800}, {100, 300}, {200, 900}, {100, 300}, true},
      {"point outside every screen", {0, 0, 1000, 800}, {-50, -50}, {200, 100}, {0, 0}, false},
  };
  for (const Case& c : cases) {
    // PlacePopup takes the screen area as an argument, so these cases need no real screen.
    const TPopupPlacement p = PlacePopup(c.area, c.at, c.size);
    EXPECT_EQ(p.TopLeft, c.topLeft) << c.what;
    EXPECT_EQ(p.OpenedDown, c.down) << c.what;
  }
}

TEST_F(PopupWindowTest, OpensAgainstTheScreenEdgesAndMovesTheGrip)
{
  Menu->SetSizeGrip(true);
  AddRow("a");
  AddRow("b");
  const QRect s = Screen();
  // A point 50 pixels from the right edge, with a 200-wide menu, forces the window to move left.
  Menu->Popup(s.right() + 1 - 50, s.top() + 10);
  TtvPopupWnd* wnd = Menu->PopupWindow();
  // QRect::right is the last pixel column on both sides of this comparison, so equality means the
  // window ends exactly at the edge.
  EXPECT_EQ(wnd->geometry().right(), s.right());
  EXPECT_EQ(wnd->y(), s.top() + 10);
  EXPECT_EQ(wnd->Grip()->Position(), TtvGripPosition::Bottom);
  EXPECT_EQ(wnd->Grip()->y() + wnd->Grip()->height(), wnd->height() - TtvPopupWnd::BorderWidth);

  // Popup on the same menu builds a new window, so the pointer has to be read again.
  Menu->Popup(s.left() + 10, s.bottom() - 5);
  wnd = Menu->PopupWindow();
  EXPECT_EQ(wnd->geometry().bottom(), s.bottom());
  EXPECT_EQ(wnd->Grip()->Position(), TtvGripPosition::Top);
  EXPECT_EQ(wnd->Grip()->y(), TtvPopupWnd::BorderWidth);
  // 8 is the unscaled grip height that the window size test also adds.
  EXPECT_EQ(wnd->Controls().front()->y(), TtvPopupWnd::BorderWidth + 8) << "rows start below a top grip";
}

TEST_F(PopupWindowTest, MenuIsGoneBeforeTheCommandRuns)
{
  QAction action("&Save");
  std::vector<std::string> log;
  // QPointer turns null when the window is deleted, so the callbacks can check it without touching
  // freed memory.
  QPointer<TtvPopupWnd> seen;
  TtvBaseMenuItem* item = AddRow("ignored: the action's caption shows");
  item->SetAction(&action);
  // OnClick runs before the action's triggered signal, as the log order shows, and both must find
  // the window and its shadow already hidden.
  item->OnClick = [&](TtvMenuItemControl* sender) {
    log.push_back("click " + sender->Caption().toStdString());
    EXPECT_TRUE(seen && !seen->isVisible()) << "window still shown when the command ran";
    EXPECT_TRUE(seen && !seen->Shadow()->isVisible()) << "shadow still shown when the command ran";
  };
  QObject::connect(&action, &QAction::triggered, [&] {
    log.push_back("action");
    EXPECT_TRUE(seen && !seen->isVisible());
  });
  TtvPopupWnd* wnd = Open();
  seen = wnd;
  EXPECT_TRUE(wnd->Shadow()->isVisible());
  TtvMenuItemControl* row = Row(wnd, 0);
  // The ampersand in "&Save" marks a mnemonic and is left out of the shown caption.
  EXPECT_EQ(row->Caption(), "Save");
  QTest::mouseClick(row, Qt::LeftButton);
  EXPECT_EQ(log, (std::vector<std::string>{"click Save", "action"}));
  // The window is freed only once the queued deletions run.
  FlushDeletes();
  EXPECT_TRUE(seen.isNull()) << "the window frees itself after closing";
  EXPECT_FALSE(Menu->IsOpen());
}

TEST_F(PopupWindowTest, RowClickVariants)
{
  struct Case {
    const char* what;
    TtvMenuItemType kind;
    bool allowDown;
    bool closes;
  };
  // Only the plain drop-down stays open after a click; with AllowDown the row's Down state is
  // already true when OnClick reads it.
  const Case cases[] = {
      {"button closes", mitButton, false, true},
      {"button with a drop-down part closes", mitButtonDropDown, false, true},
      {"plain drop-down stays open", mitDropDown, false, false},
      {"allow-down toggles before closing", mitButton, true, true},
  };
  for (const Case& c : cases) {
    Menu = std::make_unique<TtvPopupMenu>();
    TtvBaseMenuItem* item = AddRow("row", c.kind);
    item->SetAllowDown(c.allowDown);
    int clicks = 0;
    bool downSeen = false;
    item->OnClick = [&](TtvMenuItemControl* s) {
      ++clicks;
      downSeen = s->Down();
    };
    TtvPopupWnd* wnd = Open();
    QTest::mouseClick(Row(wnd, 0), Qt::LeftButton);
    EXPECT_EQ(clicks, 1) << c.what;
    EXPECT_EQ(downSeen, c.allowDown) << c.what;
    EXPECT_EQ(wnd->isVisible(), !c.closes) << c.what;
    // Closing is true exactly in the cases where the click hid the window.
    EXPECT_EQ(wnd->Closing(), c.closes) << c.what;
    // A second close is harmless for windows already closed, and it closes the drop-down case
    // before the next one.
    wnd->CloseMenu();
    FlushDeletes();
  }
}

TEST_F(PopupWindowTest, KeyboardReachesOnlyTheFocusedRow)
{
  int clicks = 0;
  for (int i = 0; i < 3; ++i) {
    // Drop-down rows keep the window open after a click, so the same row can take all four keys.
    AddRow(QString::number(i), mitDropDown)->OnClick = [&](TtvMenuItemControl*) { ++clicks; };
  }
  TtvPopupWnd* wnd = Open();
  TtvMenuItemControl* row = Row(wnd, 1);
  // Return, Enter and Space each give one click and A gives none, hence 3.
  QTest::keyClick(row, Qt::Key_Return);
  QTest::keyClick(row, Qt::Key_Enter);
  QTest::keyClick(row, Qt::Key_Space);
  QTest::keyClick(row, Qt::Key_A);
  EXPECT_EQ(clicks, 3);
  // Escape is sent to the window itself, which has no handling of its own for it.
  QTest::keyClick(wnd, Qt::Key_Escape);
  EXPECT_TRUE(wnd->isVisible()) << "the window has no keys of its own";
  EXPECT_EQ(row->focusPolicy(), Qt::StrongFocus);
}

TEST_F(PopupWindowTest, HoverSetsStateAndLivePreview)
{
  std::vector<bool> previews;
  AddRow("a")->OnLivePreview = [&](bool enter) { previews.push_back(enter); };
  TtvMenuItemControl* row = Row(Open(), 0);
  // A synthetic enter event stands in for the mouse moving onto the row; local, scene and global
  // positions are all 5, 5.
  QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
  QApplication::sendEvent(row, &enter);
  EXPECT_EQ(row->State(), mbsHover);
  // Pressing the mouse leaves the row in its hover state.
  QTest::mousePress(row, Qt::LeftButton);
  EXPECT_EQ(row->State(), mbsHover) << "rows do not show a pressed state";
  QEvent leave(QEvent::Leave);
  QApplication::sendEvent(row, &leave);
  EXPECT_EQ(row->State(), mbsNormal);
  // OnLivePreview is called once with true on enter and once with false on leave.
  EXPECT_EQ(previews, (std::vector<bool>{true, false}));
}

TEST_F(PopupWindowTest, RowsFollowTheirAction)
{
  QAction action("&Open");
  action.setToolTip("action hint");
  action.setEnabled(false);
  TtvBaseMenuItem* withHint = AddRow("x");
  withHint->SetAction(&action);
  // The hint is kept as given, markup included, and wins over the action's tooltip.
  withHint->SetHint("<b>own</b> hint");
  TtvBaseMenuItem* noHint = AddRow("y");
  noHint->SetAction(&action);
  TtvPopupWnd* wnd = Open();
  TtvMenuItemControl* a = Row(wnd, 0);
  TtvMenuItemControl* b = Row(wnd, 1);
  EXPECT_EQ(a->Caption(), "Open");
  EXPECT_FALSE(a->isEnabled()) << "a disabled action paints the row disabled";
  EXPECT_EQ(a->toolTip(), "<b>own</b> hint");
  EXPECT_EQ(b->toolTip(), "") << "the item's hint replaces the action's, even when empty";
  // Changing the action while the window is open updates the row at once, so the row follows its
  // action after popup time too.
  action.setText("Open &again");
  action.setEnabled(true);
  EXPECT_EQ(a->Caption(), "Open again");
  EXPECT_TRUE(a->isEnabled());
  EXPECT_EQ(a->toolTip(), "<b>own</b> hint") << "an overridden hint stays";
}

TEST_F(PopupWindowTest, SecondPopupNeverLeavesAClosedWindowBehind)
{
  AddRow("a");
  TtvPopupWnd* first = Open();
  QPointer<TtvPopupWnd> firstGuard(first);
  // Popup while a window is open hides the old one and builds another; the old one is freed later
  // through deferred deletion.
  TtvPopupWnd* second = Open(40, 40);
  EXPECT_NE(first, second);
  EXPECT_FALSE(firstGuard->isVisible());
  FlushDeletes();
  EXPECT_TRUE(firstGuard.isNull());
  EXPECT_EQ(Menu->PopupWindow(), second) << "the menu still refers to the open window";
  EXPECT_TRUE(second->isVisible());

  // Destroying the menu while it is open frees the window first.
  QPointer<TtvPopupWnd> secondGuard(second);
  // No flush is needed: the window is gone as soon as the menu is.
  Menu.reset();
  EXPECT_TRUE(secondGuard.isNull());
}

TEST_F(PopupWindowTest, CommandMayDestroyItsOwnMenu)
{
  // A command that rebuilds the menus frees the menu while its row is still handling the click.
  QAction action("Rebuild");
  int triggered = 0;
  QObject::connect(&action, &QAction::triggered, [&] { ++triggered; });
  TtvBaseMenuItem* item = AddRow("rebuild");
  item->SetAction(&action);
  // Captures this so the click can reset the fixture's menu while the row is still handling that
  // click.
  item->OnClick = [this](TtvMenuItemControl*) { Menu.reset(); };
  // A QPointer, because the window is deleted during this test.
  QPointer<TtvPopupWnd> wnd = Open();
  QTest::mouseClick(Row(wnd, 0), Qt::LeftButton);
  // TearDown's reset then has nothing left to do.
  EXPECT_EQ(Menu, nullptr);
  EXPECT_EQ(triggered, 1) << "the action still runs";
  FlushDeletes();
  EXPECT_TRUE(wnd.isNull());
}

TEST_F(PopupWindowTest, ClosesWhenTheApplicationLosesActivationAndOnlyOnce)
{
  AddRow("a");
  QPointer<TtvPopupWnd> wnd = Open();
  // Emits the application's applicationStateChanged signal with a synchronous call, as the
  // platform would on losing activation, so no real focus change is needed.
  QMetaObject::invokeMethod(qApp, "applicationStateChanged", Qt::DirectConnection,
                            Q_ARG(Qt::ApplicationState, Qt::ApplicationInactive));
  ASSERT_FALSE(wnd.isNull());
  EXPECT_FALSE(wnd->isVisible());
  // The window is hidden and marked as closing but still exists until the queued deletion runs.
  EXPECT_TRUE(wnd->Closing());
  wnd->CloseMenu();  // a second close only hides again
  FlushDeletes();
  EXPECT_TRUE(wnd.isNull());
}

TEST_F(PopupWindowTest, OwnerWindowBecomesTheParent)
{
  QWidget mainWindow;
  // The frame is a child widget, not a window, so the popup has to look past it.
  auto* frame = new QWidget(&mainWindow);
  auto menu = std::make_unique<TtvPopupMenu>(frame);
  menu->Items().Add();
  menu->Popup(Screen().x() + 10, Screen().y() + 10);
  // The popup takes the frame's top-level window as its parent rather than the frame itself.
  EXPECT_EQ(menu->PopupWindow()->parentWidget(), &mainWindow);
  EXPECT_TRUE(menu->PopupWindow()->isWindow());
  // The menu and its window are freed while mainWindow still exists.
  menu.reset();
  FlushDeletes();
}

TEST(MenuShadow, BoundsFollowTheThemeMargins)
{
  struct Case {
    TtvMenuSkinTheme theme;
    double ppi;
    QRect expected;
  };
  // SetShadowBounds(200, 100, 300, 200) gives a 200 x 100 window at 300, 200. Office 21 shadows
  // reach 7 left and up and 8 right and down, 15 extra in all; Office 16 and Office 19 Dark reach
  // 4 on every side; Win10 and Win7 reach nothing left and up and 4 right and down. At 144 DPI the
  // 7 becomes 10.5, rounded to 11, which gives 289.
  const Case cases[] = {
      {mstOffice21Light, 96, {293, 193, 215, 115}},
      {mstOffice21Dark, 96, {293, 193, 215, 115}},
      {mstOffice16, 96, {296, 196, 208, 108}},
      {mstOffice19Dark, 96, {296, 196, 208, 108}},
      {mstWin10, 96, {300, 200, 204, 104}},
      {mstWin7, 144, {300, 200, 204, 104}},           // these margins are not scaled
      {mstOffice21Light, 144, {289, 189, 223, 123}},  // 15 * 1.5 = 22.5 rounds away: 23
  };
  for (const Case& c : cases) {
    PpiGuard g(c.ppi);
    TShadowFrm shadow;
    shadow.SetTheme(c.theme);
    shadow.SetShadowBounds(200, 100, 300, 200);
    EXPECT_EQ(shadow.geometry(), c.expected) << c.theme << " at " << c.ppi;
    // The image size matches the geometry, so it can be painted pixel for pixel.
    EXPECT_EQ(shadow.ShadowImage().size(), c.expected.size());
  }
}

TEST(MenuShadow, RenderingRules)
{
  TShadowFrm shadow;
  EXPECT_EQ(shadow.geometry(), QRect(0, 0, 44, 44)) << "a new shadow is rendered around 40 x 40 at 0, 0";
  // A new shadow has alpha 0 until it is set; the open window test sees 255.
  EXPECT_EQ(shadow.ShadowAlpha(), 0);
  shadow.SetShadowAlpha(255);
  // cacheKey changes whenever the image is replaced or modified, so an equal key means nothing was
  // rendered again.
  const qint64 key = shadow.ShadowImage().cacheKey();
  shadow.SetShadowAlpha(255);
  EXPECT_EQ(shadow.ShadowImage().cacheKey(), key) << "the same alpha does not render again";
  shadow.SetTheme(mstOffice21Light);
  EXPECT_EQ(shadow.ShadowImage().cacheKey(), key) << "a theme alone changes nothing";
  EXPECT_EQ(shadow.geometry().size(), QSize(44, 44));
  // New bounds apply the theme set earlier: 40 + 15 = 55 with the Office 21 margins.
  shadow.SetShadowBounds(40, 40, 0, 0);
  EXPECT_NE(shadow.ShadowImage().cacheKey(), key);
  EXPECT_EQ(shadow.geometry().size(), QSize(55, 55));
  // The bounds are set again because a theme change alone does not render.
  shadow.SetTheme(mstCustom);
  shadow.SetShadowBounds(40, 40, 0, 0);
  const QImage& img = shadow.ShadowImage();
  for (int y = 0; y < img.height(); ++y) {
    for (int x = 0; x < img.width(); ++x) {
      ASSERT_EQ(qAlpha(img.pixel(x, y)), 0) << "custom shadows are transparent";
    }
  }
}

TEST(MenuShadow, ImagesOfEachFamily)
{
  struct Probe {
    TtvMenuSkinTheme theme;
    int x, y;  // negative: from the right or bottom edge (-1 is the last pixel)
    int alphaMin, alphaMax;
  };
  // Win7: nothing at the top-left corner, alpha 50 four pixels in from the right and bottom edges,
  // 15 on the last pixel, and 15 where the right strip starts at y = 4. Office 16: a ring with 10
  // at the corner, 100 on the left side, 20 near the bottom and a clear middle. Office 21 probes
  // take ranges because of the blur.
  const Probe probes[] = {
      {mstWin7, 0, 0, 0, 0},
      {mstWin7, -4, 50, 50, 50},
      {mstWin7, -1, 50, 15, 15},
      {mstWin7, 50, -4, 50, 50},
      {mstWin7, 50, -1, 15, 15},
      {mstWin7, -4, 4, 15, 15},
      {mstOffice16, 0, 0, 10, 10},
      {mstOffice16, 3, 50, 100, 100},
      {mstOffice16, 50, -2, 20, 20},
      {mstOffice16, 50, 50, 0, 0},
      // Blurred: dense over the middle, faded to nothing at the outer edge.
      {mstOffice21Light, 100, 50, 44, 46},
      {mstOffice21Light, 0, 50, 0, 3},
      {mstOffice21Light, 7, 50, 10, 35},
  };
  for (const Probe& p : probes) {
    // Sized like the bounds test: 200 x 100 plus the theme's Extra on each axis.
    const QSize size = QSize(200, 100) + QSize(ShadowMargins(p.theme).Extra, ShadowMargins(p.theme).Extra);
    const QImage img = RenderMenuShadow(p.theme, size.width(), size.height());
    const int x = p.x < 0 ? size.width() + p.x : p.x;
    const int y = p.y < 0 ? size.height() + p.y : p.y;
    const int a = qAlpha(img.pixel(x, y));
    EXPECT_GE(a, p.alphaMin) << p.theme << " at " << x << "," << y;
    EXPECT_LE(a, p.alphaMax) << p.theme << " at " << x << "," << y;
  }
  // Ring colours are premultiplied: (alpha + 1) * c / 256.
  const QImage ring = RenderMenuShadow(mstOffice16, 208, 108);
  EXPECT_EQ(qRed(ring.pixel(3, 50)), 101 * 0xC6 / 256);
}

TEST_F(PopupWindowTest, ShadowFollowsTheWindow)
{
  Menu->SetTheme(mstOffice21Light);
  AddRow("a");
  TtvPopupWnd* wnd = Open(100, 100);
  const QRect g = wnd->geometry();
  // The Office 21 margins are applied around the live window geometry.
  EXPECT_EQ(wnd->Shadow()->geometry(), g.adjusted(-7, -7, 8, 8));
  EXPECT_EQ(wnd->Shadow()->ShadowAlpha(), 255);
  // The shadow follows a resize: 40 + 15 = 55 and 20 + 15 = 35.
  wnd->resize(g.width() + 40, g.height() + 20);
  EXPECT_EQ(wnd->Shadow()->geometry().size(), QSize(g.width() + 55, g.height() + 35));
  wnd->CloseMenu();
  // Closing hides the shadow together with the window.
  EXPECT_FALSE(wnd->Shadow()->isVisible());
}

}  // namespace
