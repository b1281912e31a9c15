/*
 * Checks the menu data model without opening any window: the defaults of a popup menu, its items
 * and their gallery options, the range rules of setters, indexed access to an item list, copying
 * of gallery options, and ownership of nested items. Several checks set a PpiGuard, and the
 * expected numbers then show the 96-DPI values scaled by its factor, such as 22 becoming 33 at 144
 * DPI. Each test builds its own objects on the stack, so no state passes between tests.
 */
#include "MenuTestSupport.h"

#include "ui/menus/ImageList.h"
#include "ui/menus/MenuItems.h"
#include "ui/menus/PopupMenu.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

TEST(MenuItems, NewMenuAndItemDefaults)
{
  TtvPopupMenu menu;
  EXPECT_EQ(menu.Items().Count(), 0);
  EXPECT_EQ(menu.Theme(), mstWin7);
  EXPECT_EQ(menu.Width(), 200);
  EXPECT_FALSE(menu.SizeGrip());
  EXPECT_TRUE(menu.SizeGripOnlyToDown());
  EXPECT_FALSE(menu.IsOpen());

  // The test never frees the returned item; the menu's list holds it, as the ownership test checks
  // with leak checks on.
  TtvBaseMenuItem* item = menu.Items().Add();
  EXPECT_EQ(item->BaseType(), mitButton);
  EXPECT_EQ(item->Caption(), "Menu Item");
  EXPECT_TRUE(item->Hint().isEmpty());
  EXPECT_EQ(item->Height(), 22);
  EXPECT_TRUE(item->Visible());
  EXPECT_TRUE(item->Enabled());
  EXPECT_TRUE(item->ShowHint());
  EXPECT_EQ(item->ImageIndex(), -1);
  // Default, Down, IsCircle and AllowDown are checked together, so any one of them being true
  // fails this line.
  EXPECT_FALSE(item->Default() || item->Down() || item->IsCircle() || item->AllowDown());
  EXPECT_EQ(item->Offset(), 0);
  EXPECT_TRUE(item->SimpleSep());
  EXPECT_EQ(item->Action(), nullptr);
  EXPECT_EQ(item->Images(), nullptr);
  // The three callbacks are checked for emptiness through their conversion to bool.
  EXPECT_FALSE(item->OnClick || item->OnLivePreview || item->OnCustomDraw);
  EXPECT_EQ(item->Items().Count(), 0);

  // Every item carries its own gallery options, even one whose type is a plain button.
  const TtvGalleryMenuOpts& o = item->GalleryOpts();
  EXPECT_FALSE(o.FitItemsToRow());
  EXPECT_EQ(o.RowsVisible(), 2);
  EXPECT_EQ(o.ItemsWidth(), 56);
  EXPECT_EQ(o.ItemsHeight(), 56);
  EXPECT_EQ(o.ItemsImages(), nullptr);
  EXPECT_EQ(o.GlyphPos(), tgpTop);
  EXPECT_FALSE(o.ShowText());
  EXPECT_TRUE(o.ShowImages());
  EXPECT_FALSE(o.SizeGripFollow());

  // Only items created after the guard is set see its scale: at 144 DPI the factor is 144 / 96 =
  // 1.5, so 22 becomes 33.
  PpiGuard g(144);
  TtvBaseMenuItem* scaled = menu.Items().Add();
  EXPECT_EQ(scaled->Height(), 33);  // the default height is a 96-DPI 22
}

TEST(MenuItems, SettersKeepTheOldValueForRejectedInput)
{
  // Each case first stores start, then tries value, and expects value if it was accepted or start
  // if it was ignored; the two member pointers let one loop drive rows, width and height.
  struct Case {
    const char* what;
    double ppi;
    int start, value, expected;
    void (TtvGalleryMenuOpts::*set)(int);
    int (TtvGalleryMenuOpts::*get)() const;
  };
  const Case cases[] = {
      {"rows 1 accepted", 96, 5, 1, 1, &TtvGalleryMenuOpts::SetRowsVisible, &TtvGalleryMenuOpts::RowsVisible},
      {"rows 15 accepted", 96, 5, 15, 15, &TtvGalleryMenuOpts::SetRowsVisible, &TtvGalleryMenuOpts::RowsVisible},
      {"rows 0 ignored", 96, 5, 0, 5, &TtvGalleryMenuOpts::SetRowsVisible, &TtvGalleryMenuOpts::RowsVisible},
      {"rows 16 ignored", 96, 5, 16, 5, &TtvGalleryMenuOpts::SetRowsVisible, &TtvGalleryMenuOpts::RowsVisible},
      {"rows -1 ignored", 96, 5, -1, 5, &TtvGalleryMenuOpts::SetRowsVisible, &TtvGalleryMenuOpts::RowsVisible},
      {"width 5 accepted", 96, 40, 5, 5, &TtvGalleryMenuOpts::SetItemsWidth, &TtvGalleryMenuOpts::ItemsWidth},
      {"width 4 ignored", 96, 40, 4, 40, &TtvGalleryMenuOpts::SetItemsWidth, &TtvGalleryMenuOpts::ItemsWidth},
      {"height 5 accepted", 96, 40, 5, 5, &TtvGalleryMenuOpts::SetItemsHeight, &TtvGalleryMenuOpts::ItemsHeight},
      {"height 4 ignored", 96, 40, 4, 40, &TtvGalleryMenuOpts::SetItemsHeight, &TtvGalleryMenuOpts::ItemsHeight},
      // The minimum is the scaled 5 (8 at 144 DPI); the stored value itself stays unscaled.
      {"width 7 ignored at 144", 144, 40, 7, 40, &TtvGalleryMenuOpts::SetItemsWidth, &TtvGalleryMenuOpts::ItemsWidth},
      {"width 8 kept at 144", 144, 40, 8, 8, &TtvGalleryMenuOpts::SetItemsWidth, &TtvGalleryMenuOpts::ItemsWidth},
  };
  // A new guard and a new options object per case keep one case's DPI or stored value out of the
  // next.
  for (const Case& c : cases) {
    PpiGuard g(c.ppi);
    TtvGalleryMenuOpts o;
    (o.*c.set)(c.start);
    (o.*c.set)(c.value);
    EXPECT_EQ((o.*c.get)(), c.expected) << c.what;
  }

  // Item height has a lower bound too: 4 is rejected and the default 22 stays, while 30 is stored.
  TtvBaseMenuItem item;
  item.SetHeight(4);
  EXPECT_EQ(item.Height(), 22);
  item.SetHeight(30);
  EXPECT_EQ(item.Height(), 30);
}

TEST(MenuItems, IndexOrderIsAdditionOrderAndBadIndexesThrow)
{
  // An empty list already throws for index 0, so Count is the only bound a caller can rely on.
  TtvMenuItems items;
  EXPECT_THROW(items.GetItem(0), std::out_of_range);
  for (const char* c : {"a", "b", "c"}) {
    items.Add()->SetCaption(QString::fromLatin1(c));
  }
  EXPECT_EQ(items.GetItem(0)->Caption(), "a");
  // operator[] returns the same items as GetItem, in the order they were added.
  EXPECT_EQ(items[2]->Caption(), "c");
  EXPECT_THROW(items.GetItem(3), std::out_of_range);
  EXPECT_THROW(items.GetItem(-1), std::out_of_range);
  // The message carries the bad index in parentheses, here 7 for a list of three.
  try {
    items.GetItem(7);
  } catch (const std::out_of_range& e) {
    EXPECT_STREQ(e.what(), "List index out of bounds (7)");
  }
  // Deleting index 1 closes the gap: the item captioned c moves from index 2 to index 1.
  items.Delete(1);
  EXPECT_EQ(items.Count(), 2);
  EXPECT_EQ(items[1]->Caption(), "c");
}

TEST(MenuItems, GalleryOptionsAssignCopiesUncheckedAndNeverSharesImages)
{
  // A 24 x 24 list holding one image makes a copy into another list visible in that list's count
  // and width.
  TtvImageList sourceImages(24, 24);
  sourceImages.Add(QImage(24, 24, QImage::Format_ARGB32));
  TtvGalleryMenuOpts source;
  source.SetFitItemsToRow(true);
  source.SetItemsWidth(70);
  source.SetItemsHeight(20);
  source.SetGlyphPos(tgpRight);
  source.SetShowText(true);
  source.SetShowImages(false);
  source.SetSizeGripFollow(true);
  source.SetItemsImages(&sourceImages);
  TtvGalleryMenuOpts target;
  // Assign copies every plain value, overwriting the defaults the target started with.
  target.Assign(source);
  EXPECT_TRUE(target.FitItemsToRow());
  EXPECT_EQ(target.ItemsWidth(), 70);
  EXPECT_EQ(target.ItemsHeight(), 20);
  EXPECT_EQ(target.GlyphPos(), tgpRight);
  EXPECT_TRUE(target.ShowText());
  EXPECT_FALSE(target.ShowImages());
  EXPECT_TRUE(target.SizeGripFollow());
  EXPECT_EQ(target.ItemsImages(), nullptr) << "a target without a list does not get the source's";

  // A target that already has a list keeps its own pointer; Assign copies the source list's
  // contents into it, so its count goes from 0 to 1 and its width from 16 to 24.
  TtvImageList ownImages(16, 16);
  TtvGalleryMenuOpts withList;
  withList.SetItemsImages(&ownImages);
  withList.Assign(source);
  EXPECT_EQ(withList.ItemsImages(), &ownImages);
  EXPECT_EQ(ownImages.Count(), 1);
  EXPECT_EQ(ownImages.Width(), 24);
}

TEST(MenuItems, ItemsOwnTheirSubItems)
{
  // Freed with their parent (leak and use-after-free checks catch a slip here).
  TtvPopupMenu menu;
  // Five gallery buttons, each with one child of its own, give a three-level tree under one top
  // item.
  TtvBaseMenuItem* gallery = menu.Items().Add();
  gallery->SetBaseType(mitGallery);
  for (int i = 0; i < 5; ++i) {
    TtvBaseMenuItem* b = gallery->Items().Add();
    b->SetBaseType(mitGalleryBtn);
    b->Items().Add();
  }
  EXPECT_EQ(gallery->Items().Count(), 5);
  // Deleting the top item must free the whole tree, leaving the menu nothing of it to free when it
  // is destroyed.
  menu.Items().Delete(0);
  EXPECT_EQ(menu.Items().Count(), 0);
}

TEST(MenuItems, MenuSettersStoreForTheNextPopup)
{
  // Nothing opens here, so these values are seen only through their getters.
  TtvPopupMenu menu;
  menu.SetTheme(mstOffice21Dark);
  menu.SetWidth(320);
  menu.SetSizeGrip(true);
  menu.SetSizeGripOnlyToDown(false);
  EXPECT_EQ(menu.Theme(), mstOffice21Dark);
  EXPECT_EQ(menu.Width(), 320);
  EXPECT_TRUE(menu.SizeGrip());
  EXPECT_FALSE(menu.SizeGripOnlyToDown());
  EXPECT_FALSE(menu.IsOpen());
}

}  // namespace
