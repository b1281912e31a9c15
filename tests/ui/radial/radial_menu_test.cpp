// The radial menu's items, action links, copies, levels and Popup.
#include "ui/radial/RadialMenu.h"
#include "ui/theme/Dpi.h"

#include <QAction>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// Add returns a reference to the new item with its defaults. Items(i) throws std::out_of_range for
// any index outside 0 to Count-1, including -1.
TEST(RadialMenuItems, AddGivesDefaultsAndIndexingIsChecked)
{
  TtvxRadialMenuItems items;
  TtvxRadialMenuItem& item = items.Add();
  EXPECT_EQ(item.Caption, QStringLiteral("Item"));
  EXPECT_FALSE(item.Checked);
  EXPECT_TRUE(item.Enabled);
  EXPECT_TRUE(item.Hint.isEmpty());
  EXPECT_EQ(item.ImageIndex, -1);
  EXPECT_TRUE(item.Visible);
  EXPECT_EQ(item.Tag, 0u);
  EXPECT_EQ(item.Items.Count(), 0);
  EXPECT_EQ(item.Action(), nullptr);
  EXPECT_EQ(&items.Items(0), &item);
  EXPECT_THROW(items.Items(1), std::out_of_range);
  EXPECT_THROW(items.Items(-1), std::out_of_range);
}

// Linking copies the action's text, checked, enabled and visible state, its tool tip as Hint, and
// its "ImageIndex" dynamic property. IsCommand is true while the link lasts.
TEST(RadialMenuItems, SettingAnActionCopiesItsStateAndFollowsIt)
{
  QAction action(QStringLiteral("Copy"));
  action.setCheckable(true);
  action.setChecked(true);
  action.setEnabled(false);
  action.setToolTip(QStringLiteral("Copies the block"));
  action.setProperty("ImageIndex", 7);
  action.setVisible(false);
  TtvxRadialMenuItems items;
  TtvxRadialMenuItem& item = items.Add();
  item.SetAction(&action);
  EXPECT_EQ(item.Action(), &action);
  EXPECT_EQ(item.Caption, QStringLiteral("Copy"));
  EXPECT_TRUE(item.Checked);
  EXPECT_FALSE(item.Enabled);
  EXPECT_EQ(item.Hint, QStringLiteral("Copies the block"));
  EXPECT_EQ(item.ImageIndex, 7);
  EXPECT_FALSE(item.Visible);
  EXPECT_TRUE(item.IsCommand());

  // Later changes of the action reach the item, except where the item was changed by hand.
  item.Hint = QStringLiteral("own hint");
  action.setVisible(true);  // a hidden QAction also reports itself disabled
  action.setEnabled(true);
  action.setText(QStringLiteral("Copy block"));
  action.setToolTip(QStringLiteral("new tip"));
  EXPECT_TRUE(item.Enabled);
  EXPECT_TRUE(item.Visible);
  EXPECT_EQ(item.Caption, QStringLiteral("Copy block"));
  EXPECT_EQ(item.Hint, QStringLiteral("own hint"));

  // Unlinking keeps the values and stops following.
  item.SetAction(nullptr);
  EXPECT_EQ(item.Action(), nullptr);
  action.setText(QStringLiteral("Other"));
  EXPECT_EQ(item.Caption, QStringLiteral("Copy block"));
  EXPECT_TRUE(item.Enabled);
}

TEST(RadialMenuItems, AnActionGoneAwayLeavesTheItemUnlinked)
{
  TtvxRadialMenuItems items;
  TtvxRadialMenuItem& item = items.Add();
  {
    QAction action(QStringLiteral("Temp"));
    item.SetAction(&action);
  }
  EXPECT_EQ(item.Action(), nullptr);
  EXPECT_EQ(item.Caption, QStringLiteral("Temp"));
  EXPECT_FALSE(item.IsCommand());
}

// Assign copies the nested sub-lists two levels deep, along with Tag and the OnClick handler.
// Calling the copy's handler therefore counts clicks in the source's counter.
TEST(RadialMenuItems, AssignCopiesDeeplyAndTheActionWins)
{
  QAction action(QStringLiteral("From action"));
  TtvxRadialMenuItems source;
  TtvxRadialMenuItem& a = source.Add();
  a.Caption = QStringLiteral("A");
  a.Tag = 42;
  int clicks = 0;
  a.OnClick = [&](TtvxRadialMenuItem&) { ++clicks; };
  a.Items.Add().Caption = QStringLiteral("A1");
  a.Items.Items(0).Items.Add().Caption = QStringLiteral("A1a");

  TtvxRadialMenuItems copies;
  TtvxRadialMenuItem& copy = copies.Add();
  copy.Assign(a);
  EXPECT_EQ(copy.Caption, QStringLiteral("A"));
  EXPECT_EQ(copy.Tag, 42u);
  ASSERT_EQ(copy.Items.Count(), 1);
  EXPECT_EQ(copy.Items.Items(0).Items.Items(0).Caption, QStringLiteral("A1a"));
  copy.OnClick(copy);
  EXPECT_EQ(clicks, 1);

  // Changing or adding entries in the copy must leave the source's sub-list untouched.
  copy.Items.Items(0).Caption = QStringLiteral("changed");
  copy.Items.Add();
  EXPECT_EQ(a.Items.Count(), 1);
  EXPECT_EQ(a.Items.Items(0).Caption, QStringLiteral("A1"));

  // When the source is linked, the copy links to the same action and takes its caption from the
  // action, not from the source's hand-set "by hand".
  a.SetAction(&action);
  a.Caption = QStringLiteral("by hand");
  TtvxRadialMenuItem& second = copies.Add();
  second.Assign(a);
  EXPECT_EQ(second.Action(), &action);
  EXPECT_EQ(second.Caption, QStringLiteral("From action"));

  // A list may take a copy of one of its own items' sub-lists.
  copies.Assign(copies.Items(0).Items);
  ASSERT_EQ(copies.Count(), 2);
  EXPECT_EQ(copies.Items(0).Caption, QStringLiteral("changed"));
}

TEST(RadialMenuItems, VisibleItemsAreCountedAndCopiedInOrder)
{
  TtvxRadialMenuItems source;
  const char* names[] = {"a", "b", "c", "d"};
  const bool visible[] = {true, false, true, false};
  for (int i = 0; i < 4; ++i) {
    TtvxRadialMenuItem& item = source.Add();
    item.Caption = QString::fromLatin1(names[i]);
    item.Visible = visible[i];
  }
  // Only items with Visible set are counted.
  EXPECT_EQ(VisibleCount(source), 2);
  TtvxRadialMenuItems dest;
  dest.Add();
  // dest's existing item is replaced rather than kept, and the visible items keep their original
  // order, a then c.
  CopyVisibleItems(source, dest);
  ASSERT_EQ(dest.Count(), 2);
  EXPECT_EQ(dest.Items(0).Caption, QStringLiteral("a"));
  EXPECT_EQ(dest.Items(1).Caption, QStringLiteral("c"));
}

TEST(RadialMenuStyleAndMetrics, DefaultsAndDiameter)
{
  const TtvxRadialMenuStyle style;
  EXPECT_EQ(style.Background, 0xFFFFFFu);
  EXPECT_EQ(style.Border, 0xEBDAF2u);
  EXPECT_EQ(style.BorderMoreBtn, 0x7B3980u);
  EXPECT_EQ(style.BorderMoreBtnHover, 0x95529Bu);
  EXPECT_EQ(style.BtnActive, 0xB780BBu);
  EXPECT_EQ(style.BtnHover, 0x7B3980u);
  EXPECT_EQ(style.Arrow, 0xFFFFFFu);
  TtvxRadialMenuMetrics m;
  EXPECT_EQ(m.R, 150);
  EXPECT_EQ(m.RBtn, 25);
  EXPECT_EQ(m.Border, 25);
  EXPECT_FALSE(m.Animation);
  // D is twice R, so 150 gives 300 and 140 gives 280.
  EXPECT_EQ(m.D(), 300);
  m.R = 140;
  EXPECT_EQ(m.D(), 280);

  TtvxRadialMenu menu;
  // The editor settings change R to 140, turn animation on, and set the Segoe UI font at height
  // -12.
  ApplyEditorRadialMenuSettings(menu);
  EXPECT_EQ(menu.Metrics.R, 140);
  EXPECT_EQ(menu.Metrics.RBtn, 25);
  EXPECT_EQ(menu.Metrics.Border, 25);
  EXPECT_TRUE(menu.Metrics.Animation);
  EXPECT_EQ(menu.Font.Name, QStringLiteral("Segoe UI"));
  EXPECT_EQ(menu.Font.Height, -12);
  EXPECT_FALSE(menu.About().isEmpty());
}

TEST(RadialMenuPopup, NothingOpensWhenNoItemIsVisible)
{
  TtvxRadialMenu menu;
  // With no items, or only hidden ones, Popup neither throws nor creates a window, and the current
  // level stays empty.
  EXPECT_NO_THROW(menu.Popup(300, 300));
  EXPECT_EQ(menu.Window(), nullptr);
  menu.Items.Add().Visible = false;
  menu.Items.Add().Visible = false;
  menu.Popup(300, 300);
  EXPECT_EQ(menu.Window(), nullptr);
  EXPECT_EQ(menu.CurrentItems().Count(), 0);
}

TEST(RadialMenuPopup, TheDiscIsKeptOnTheDesktop)
{
  // The disc is kept within the primary screen's virtual geometry. c is the scaled radius, so the
  // window's top-left plus (c, c) is the disc centre.
  const QRect desk = QGuiApplication::primaryScreen()->virtualGeometry();
  TtvxRadialMenu menu;
  menu.Metrics.R = 140;
  menu.Items.Add();
  const int c = ScaleX(140);
  struct Case {
    QPoint At;
    QPoint Centre;
  };
  // A point 5 px from the right edge moves the centre to right - c. The top-left corner gives
  // (left + c, top + c), and a point below the desktop gives bottom - c. An interior point stays
  // where it is.
  const Case cases[] = {
      {QPoint(desk.left() + desk.width() - 5, desk.top() + 300),
       QPoint(desk.left() + desk.width() - c, desk.top() + 300)},
      {QPoint(desk.left() + 2, desk.top() + 2), QPoint(desk.left() + c, desk.top() + c)},
      {QPoint(desk.left() + 300, desk.top() + desk.height() + 50),
       QPoint(desk.left() + 300, desk.top() + desk.height() - c)},
      {QPoint(desk.left() + 400, desk.top() + 290), QPoint(desk.left() + 400, desk.top() + 290)},
  };
  for (const Case& cs : cases) {
    SCOPED_TRACE(testing::Message() << cs.At.x() << "," << cs.At.y());
    menu.Popup(cs.At.x(), cs.At.y());
    TtvxRadialForm* w = menu.Window();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->pos() + QPoint(c, c), cs.Centre);
    EXPECT_EQ(w->width(), ScaleX(280));
    EXPECT_EQ(w->height(), ScaleX(280));
    // The same menu is popped up again in each case, so each window is closed before the next
    // Popup.
    w->close();
  }
  // Pending deferred-delete events are processed before the test ends.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST(RadialMenuLevels, SubMenusStackAndGoBackToFreshItems)
{
  TtvxRadialMenu menu;
  TtvxRadialMenuItem& insert = menu.Items.Add();
  insert.Caption = QStringLiteral("Insert");
  TtvxRadialMenuItem& loops = insert.Items.Add();
  loops.Caption = QStringLiteral("Loops");
  loops.Items.Add().Caption = QStringLiteral("While");
  loops.Items.Add().Caption = QStringLiteral("For");
  TtvxRadialMenuItem& hidden = insert.Items.Add();
  hidden.Caption = QStringLiteral("Hidden");
  hidden.Visible = false;
  menu.Items.Add().Caption = QStringLiteral("Delete");

  // The top level is seeded the same way it is read back, from the menu's visible items.
  CopyVisibleItems(menu.Items, menu.CurrentItems());
  // Each OpenLevel replaces the current items with the chosen item's visible sub-items and adds
  // one to LevelCount.
  menu.OpenLevel(menu.CurrentItems().Items(0));
  EXPECT_EQ(menu.LevelCount(), 1);
  ASSERT_EQ(menu.CurrentItems().Count(), 1);  // the hidden sub-item is left out
  EXPECT_EQ(menu.CurrentItems().Items(0).Caption, QStringLiteral("Loops"));
  menu.OpenLevel(menu.CurrentItems().Items(0));
  EXPECT_EQ(menu.LevelCount(), 2);
  ASSERT_EQ(menu.CurrentItems().Count(), 2);
  EXPECT_EQ(menu.CurrentItems().Items(1).Caption, QStringLiteral("For"));

  // BackLevel returns true while there is a level to leave. At level 0 it returns false and
  // changes nothing.
  EXPECT_TRUE(menu.BackLevel());
  EXPECT_EQ(menu.LevelCount(), 1);
  EXPECT_EQ(menu.CurrentItems().Items(0).Caption, QStringLiteral("Loops"));
  // The top level is read again from the menu's items, so changes made meanwhile show.
  menu.Items.Items(1).Caption = QStringLiteral("Remove");
  EXPECT_TRUE(menu.BackLevel());
  EXPECT_EQ(menu.LevelCount(), 0);
  ASSERT_EQ(menu.CurrentItems().Count(), 2);
  EXPECT_EQ(menu.CurrentItems().Items(1).Caption, QStringLiteral("Remove"));
  EXPECT_FALSE(menu.BackLevel());
}

}  // namespace
