/*
 * Tests galleries in popup menus in two ways. The first is ComputeGalleryLayout's columns, lines
 * and cell rectangles, worked out by hand. The second is a real popup whose first control is a
 * gallery of buttons: its size beside the scroll bar, clicks, other sub-item kinds, and how a size
 * grip makes it grow. The fixture owns the menu, builds gallery items whose buttons record their
 * index in Clicked, and opens the menu near the top left of the primary screen. Closed windows go
 * through deleteLater, so teardown destroys the menu and then flushes deferred deletes.
 */
#include "MenuTestSupport.h"

#include "ui/menus/Gallery.h"
#include "ui/menus/PopupMenu.h"
#include "ui/menus/PopupWnd.h"
#include "ui/menus/SizeGrip.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

TtvGalleryMenuOpts Opts(int w, int h, int rows, bool fit = false)
{
  TtvGalleryMenuOpts o;
  o.SetItemsWidth(w);
  o.SetItemsHeight(h);
  o.SetRowsVisible(rows);
  o.SetFitItemsToRow(fit);
  return o;
}

TEST(MenuGalleryLayout, GridAndListTable)
{
  struct Case {
    const char* what;
    int count, available;
    bool fit;
    int columns, lines;
    QRect last;
  };
  const Case cases[] = {
      {"20 in 183: 3 columns, 6 full lines and one of 2", 20, 183, false, 3, 7, {50, 180, 50, 30}},
      {"list: one button per line, full width", 20, 183, true, 1, 20, {0, 570, 183, 30}},
      {"narrower than a button still gets a column", 4, 20, false, 1, 4, {0, 90, 50, 30}},
      {"exact fit", 6, 150, false, 3, 2, {100, 30, 50, 30}},
      {"single button", 1, 183, false, 3, 1, {0, 0, 50, 30}},
  };
  for (const Case& c : cases) {
    const TGalleryLayout l = ComputeGalleryLayout(c.count, c.available, Opts(50, 30, 2, c.fit));
    EXPECT_EQ(l.Columns, c.columns) << c.what;
    EXPECT_EQ(l.Lines, c.lines) << c.what;
    ASSERT_EQ(l.Cells.size(), c.count) << c.what;
    EXPECT_EQ(l.Cells.back(), c.last) << c.what;
    EXPECT_EQ(l.ContentHeight, c.lines * 30) << c.what;
  }
  EXPECT_TRUE(ComputeGalleryLayout(0, 183, Opts(50, 30, 2)).Cells.isEmpty());
  // Positions scale as products: column 1 of 56-pixel buttons at 120 DPI starts at 70.
  PpiGuard g(120);
  const TGalleryLayout scaled = ComputeGalleryLayout(3, 300, Opts(56, 30, 2));
  // At 120 pixels per inch, 56 and 30 grow by 1.25 to 70 and 37.5, which comes out as 38; 300 / 70
  // gives 4 columns.
  EXPECT_EQ(scaled.Columns, 4);
  EXPECT_EQ(scaled.Cells[1], QRect(70, 0, 70, 38));
}

struct GalleryMenu : ::testing::Test {
  std::unique_ptr<TtvPopupMenu> Menu = std::make_unique<TtvPopupMenu>();
  std::vector<int> Clicked;

  // Adds a gallery item with the given number of sub-items. Button 2 starts pressed, and each
  // click handler captures this and appends its button's index to Clicked.
  TtvBaseMenuItem* AddGallery(int buttons, const TtvGalleryMenuOpts& opts, TtvMenuItemType kind = mitGalleryBtn)
  {
    TtvBaseMenuItem* g = Menu->Items().Add();
    g->SetBaseType(mitGallery);
    g->SetGalleryOpts(opts);
    for (int i = 0; i < buttons; ++i) {
      TtvBaseMenuItem* b = g->Items().Add();
      b->SetBaseType(kind);
      b->SetCaption(QString::number(i));
      b->SetDown(i == 2);
      b->OnClick = [this, i](TtvMenuItemControl*) { Clicked.push_back(i); };
    }
    return g;
  }

  TtvPopupWnd* Open()
  {
    const QRect s = QGuiApplication::primaryScreen()->availableGeometry();
    Menu->Popup(s.x() + 10, s.y() + 10);
    return Menu->PopupWindow();
  }

  void TearDown() override
  {
    // Destroys the menu first, then flushes its deferred deletes, so no popup window outlives the
    // test.
    Menu.reset();
    FlushDeletes();
  }
};

TEST_F(GalleryMenu, GalleryInTheWindowUsesTheWidthBesideTheScrollBar)
{
  Menu->SetWidth(204);  // 200 inside the border
  AddGallery(20, Opts(50, 30, 2));
  TtvPopupWnd* wnd = Open();
  auto* g = qobject_cast<TtvGalleryControl*>(wnd->Controls().at(0));
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(g->width(), 200);
  // Two visible rows of 30 give 60, and the window adds 4 for its border.
  EXPECT_EQ(g->height(), 60);
  EXPECT_EQ(wnd->height(), 4 + 60);
  const int bar = g->width() - g->AvailableWidth();
  EXPECT_GT(bar, 0);
  // The column count comes from the width left beside the scroll bar, so the button at index
  // columns is the first of the second line, at (0, 30).
  const int columns = qMax(1, g->AvailableWidth() / 50);
  ASSERT_EQ(g->Buttons().size(), 20u);
  EXPECT_EQ(g->Buttons()[static_cast<size_t>(columns)]->geometry(), QRect(0, 30, 50, 30));
  EXPECT_TRUE(g->Buttons()[2]->Down());
  EXPECT_FALSE(g->Buttons()[1]->Down());
  EXPECT_TRUE(g->Buttons()[0]->Caption().isEmpty()) << "captions only with ShowText";
  EXPECT_TRUE(g->Buttons()[0]->AllowPressed());
}

TEST_F(GalleryMenu, ButtonClickClosesThenRunsTheSubItem)
{
  TtvGalleryMenuOpts o = Opts(40, 40, 2);
  o.SetShowText(true);
  AddGallery(5, o);
  QPointer<TtvPopupWnd> wnd = Open();
  auto* g = qobject_cast<TtvGalleryControl*>(wnd->Controls().at(0));
  EXPECT_EQ(g->Buttons()[3]->Caption(), "3");
  QTest::mousePress(g->Buttons()[3], Qt::LeftButton);
  EXPECT_EQ(g->Buttons()[3]->State(), mbsDown) << "gallery buttons show the press";
  QTest::mouseRelease(g->Buttons()[3], Qt::LeftButton);
  EXPECT_EQ(Clicked, std::vector<int>{3});
  // The click handler has run, and the window is closing and already hidden.
  EXPECT_TRUE(wnd->Closing());
  EXPECT_FALSE(wnd->isVisible());
}

TEST_F(GalleryMenu, OtherSubItemKindsLeaveAnEmptyGalleryOfTheGivenHeight)
{
  AddGallery(6, Opts(40, 25, 3), mitButton);
  TtvPopupWnd* wnd = Open();
  auto* g = qobject_cast<TtvGalleryControl*>(wnd->Controls().at(0));
  EXPECT_TRUE(g->Buttons().empty());
  // Sub-items of kind mitButton produce no buttons, yet the height is still 3 rows × 25 = 75.
  EXPECT_EQ(g->height(), 75);
}

TEST_F(GalleryMenu, GripFollowingGalleryGrowsWithTheWindow)
{
  Menu->SetSizeGrip(true);
  Menu->SetSizeGripOnlyToDown(false);
  Menu->SetWidth(150);
  TtvGalleryMenuOpts o = Opts(40, 40, 2);
  o.SetSizeGripFollow(true);
  AddGallery(12, o);
  Menu->Items().Add()->SetCaption("row below");
  TtvPopupWnd* wnd = Open();
  auto* g = qobject_cast<TtvGalleryControl*>(wnd->Controls().at(0));
  const int columnsBefore = g->AvailableWidth() / 40;
  EXPECT_EQ(g->height(), 80);
  const QSize before = wnd->size();
  // The 4-pixel border, two rows of 40, the 30-high row below and the 11-high grip.
  EXPECT_EQ(before.height(), 4 + 80 + 30 + 11);
  wnd->resize(before.width() + 120, before.height() + 100);
  // All 100 extra pixels of height go to the gallery (80 + 100 = 180), and its width tracks the
  // window's less the 4-pixel border.
  EXPECT_EQ(g->height(), 180);
  EXPECT_EQ(g->width(), before.width() + 120 - 4);
  const int columnsAfter = g->AvailableWidth() / 40;
  EXPECT_GT(columnsAfter, columnsBefore);
  // The first button of the second line now sits at index columnsAfter, so the buttons were laid
  // out again for the wider area.
  EXPECT_EQ(g->Buttons()[static_cast<size_t>(columnsAfter)]->geometry().topLeft(), QPoint(0, 40));
  EXPECT_EQ(wnd->Controls().at(1)->y(), 2 + 180) << "the row stays below the gallery";
}

TEST_F(GalleryMenu, GripDragResizesWithinTheBuiltSize)
{
  Menu->SetSizeGrip(true);
  Menu->SetSizeGripOnlyToDown(false);
  Menu->Items().Add();
  TtvPopupWnd* wnd = Open();
  TtvMenuSizeGrip* grip = wnd->Grip();
  EXPECT_EQ(grip->GripHeight(), 11);
  // Without only-down, the grip's left part gives no edges and its right end drags two edges; with
  // only-down, any point drags the bottom, or the top once the grip is placed there.
  EXPECT_FALSE(grip->EdgesAt(10)) << "the left part of a diagonal grip does nothing";
  EXPECT_EQ(grip->EdgesAt(grip->width() - 5), Qt::BottomEdge | Qt::RightEdge);
  grip->SetSizeGripOnlyToDown(true);
  EXPECT_EQ(grip->EdgesAt(10), Qt::BottomEdge);
  grip->SetPosition(TtvGripPosition::Top);
  EXPECT_EQ(grip->EdgesAt(10), Qt::TopEdge);
  grip->SetSizeGripOnlyToDown(false);
  EXPECT_EQ(grip->EdgesAt(grip->width() - 1), Qt::TopEdge | Qt::RightEdge);

  struct Case {
    Qt::Edges edges;
    QPoint delta;
    QRect expected;
  };
  const QRect start(100, 100, 200, 150);
  const QSize minimum(200, 150);
  // ResizedGeometry never goes below the built size. A bottom drag of -40 keeps the height at 150,
  // and a top drag of +40 leaves the rectangle unchanged. A top drag of -40 moves the top to 60
  // and the height to 190. Top and right by (25, -10) give y 90, width 225 and height 160.
  const Case cases[] = {
      {Qt::BottomEdge, {30, 40}, {100, 100, 200, 190}},
      {Qt::BottomEdge, {0, -40}, {100, 100, 200, 150}},  // never below the built size
      {Qt::BottomEdge | Qt::RightEdge, {30, 40}, {100, 100, 230, 190}},
      {Qt::TopEdge, {0, -40}, {100, 60, 200, 190}},
      {Qt::TopEdge, {0, 40}, {100, 100, 200, 150}},
      {Qt::TopEdge | Qt::RightEdge, {25, -10}, {100, 90, 225, 160}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TtvMenuSizeGrip::ResizedGeometry(start, c.edges, c.delta, minimum), c.expected);
  }
}

}  // namespace
