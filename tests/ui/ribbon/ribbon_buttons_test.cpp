// Ribbon buttons: following their actions, what a click does for each kind (actions, menus,
// pick lists, check boxes), and the faces they paint per state.
#include "RibbonFixture.h"

#include "ui/menus/ImageList.h"
#include "ui/menus/PopupMenu.h"
#include "ui/menus/PopupWnd.h"
#include "ui/ribbon/PickList.h"
#include "ui/theme/Shading.h"

#include <QAction>

#include <functional>

namespace {

// Every test gets one tab with one empty group, already active and with its slide finished, plus a
// popup menu that buttons can point at.
class RibbonButtonsTest : public RibbonFixture {
protected:
  void SetUp() override
  {
    RibbonFixture::SetUp();
    Group = AddTab("Narzędzia")->Groups.Add();
    Ribbon->SetActiveTab(0);
    Settle();
  }
  void TearDown() override
  {
    // A popup left open by a case is closed before the host widget and ribbon are destroyed.
    if (TtvPopupWnd* w = Menu.PopupWindow()) {
      w->CloseMenu();
    }
    RibbonFixture::TearDown();
  }

  TTVCBRibbonGroup* Group = nullptr;
  // The menu is a fixture member so it lives at least as long as any button whose PopupMenu points
  // at it.
  TtvPopupMenu Menu;
};

// Linking copies the action's text without the ampersand, its tooltip as the hint, its checked
// state and its ImageIndex property.
TEST_F(RibbonButtonsTest, FollowsItsAction)
{
  auto action = std::make_unique<QAction>("&Uruchom");
  action->setToolTip("Uruchamia program");
  action->setCheckable(true);
  action->setChecked(true);
  action->setProperty("ImageIndex", 2);
  TTVCBRibbonButton* b = Group->Buttons.Add();
  // The next button serves as a ruler: its Left shows whether the row was laid out again.
  TTVCBRibbonButton* next = AddButton(Group, "Dalej");
  b->SetAction(action.get());
  EXPECT_EQ(b->Text(), "Uruchom");
  EXPECT_EQ(b->Hint(), "Uruchamia program");
  EXPECT_TRUE(b->Checked());
  EXPECT_EQ(b->ImageIndex(), 2);
  EXPECT_TRUE(b->Enabled());

  action->setEnabled(false);
  EXPECT_FALSE(b->Enabled());
  const int before = next->Rect().Left;
  action->setText("Uruchom krok po kroku");
  EXPECT_EQ(b->Text(), "Uruchom krok po kroku");
  EXPECT_GT(next->Rect().Left, before) << "a longer caption lays the row out again";
  action->setVisible(false);
  EXPECT_FALSE(b->Visible());
  // A hidden button keeps a width of one pixel, so the next one starts at b's Left plus 1.
  EXPECT_EQ(next->Rect().Left, b->Rect().Left + 1) << "hidden, it keeps one pixel";

  // Unlinked, the button keeps what it had; later changes do not reach it.
  b->SetAction(nullptr);
  // After unlinking, neither the new text nor the visibility reaches the button.
  action->setText("Inny");
  action->setVisible(true);
  EXPECT_EQ(b->Text(), "Uruchom krok po kroku");
  EXPECT_FALSE(b->Visible());

  // Linked again, then the action goes away: nothing dangles.
  b->SetAction(action.get());
  // The action is destroyed while linked; the button keeps "Inny" from the relink, and Click
  // afterwards must not reach the freed action.
  action.reset();
  EXPECT_EQ(b->Text(), "Inny");
  b->Click();
}

TEST_F(RibbonButtonsTest, CachedIconFollowsTheActionsIndex)
{
  TtvImageList images(16, 16);
  QImage icon(16, 16, QImage::Format_ARGB32);
  icon.fill(Qt::green);
  images.Add(icon);
  images.Add(icon);
  TTVCBRibbonButton* b = AddButton(Group, "Ikona");
  b->SetImages(&images);
  QAction action("Ikona");
  action.setProperty("ImageIndex", 1);
  b->SetAction(&action);
  EXPECT_TRUE(b->HasCachedImage());
  // Two buttons with the same text differ in width by exactly the 16-pixel icon.
  EXPECT_EQ(b->GetWidth(*Ribbon) - AddButton(Group, "Ikona")->GetWidth(*Ribbon), 16);
  action.setProperty("ImageIndex", 7);
  action.setText("Ikona!");  // any change makes the action report
  // Index 7 lies outside the two-image list, so the cached icon is dropped instead of keeping
  // image 1.
  EXPECT_FALSE(b->HasCachedImage()) << "an index outside the list shows no stale icon";
}

// One click scenario: button kind, whether a QAction or an OnClick handler runs, whether a menu is
// set, InvokeClickPopup, the part clicked, and the expected runs and menu state.
struct TClickCase {
  const char* Name;
  TTVCBRibbonButtonKind Kind;
  bool WithAction;
  bool WithMenu;
  bool InvokeClickPopup;
  bool OnArrow;  // click on the split button's arrow part
  int Runs;
  bool MenuOpen;
};

TEST_F(RibbonButtonsTest, ClickRunsTheCommandOrOpensTheMenu)
{
  const TClickCase cases[] = {
      {"plain button runs its action", rbButton, true, false, false, false, 1, false},
      {"split arrow with invoke: action and menu", rbButtonDropdown, true, true, true, true, 1, true},
      {"split main part: action once, no menu", rbButtonDropdown, true, true, true, false, 1, false},
      {"split arrow without invoke: only the menu", rbButtonDropdown, true, true, false, true, 0, true},
      {"split without a menu runs", rbButtonDropdown, false, false, false, true, 1, false},
      {"drop-down opens its menu", rbDropdown, true, true, false, false, 0, true},
      {"drop-down with invoke runs first", rbDropdown, false, true, true, false, 1, true},
      {"drop-down without a menu runs", rbDropdown, false, false, false, false, 1, false},
      {"combo box with a menu opens it", rbComboBox, true, true, true, false, 1, true},
      {"label does nothing", rbLabel, true, true, true, false, 0, false},
      {"separator does nothing", rbSeparator, true, false, false, false, 0, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    // Each case adds a new button to the same group; the previous one is hidden at the end of the
    // loop.
    TTVCBRibbonButton* b = AddButton(Group, "Polecenie", c.Kind);
    QAction action("Polecenie");
    int runs = 0;
    QObject::connect(&action, &QAction::triggered, [&] { ++runs; });
    if (c.WithAction) {
      b->SetAction(&action);
    } else {
      // Without an action, OnClick feeds the same counter, so runs counts whichever command a
      // click reaches.
      b->OnClick = [&](TTVCBRibbonButton&) { ++runs; };
    }
    b->PopupMenu = c.WithMenu ? &Menu : nullptr;
    b->InvokeClickPopup = c.InvokeClickPopup;
    Ribbon->repaint();  // lays out and remembers the combo box
    const TTVCBRect r = b->ScrolledRect();
    // The arrow part is hit 4 pixels in from the right edge, the main part 8 pixels in from the
    // left, both at mid-height.
    ClickAt(c.OnArrow ? QPoint(r.Right - 4, (r.Top + r.Bottom) / 2) : QPoint(r.Left + 8, (r.Top + r.Bottom) / 2));
    EXPECT_EQ(runs, c.Runs);
    EXPECT_EQ(Menu.IsOpen(), c.MenuOpen);
    EXPECT_EQ(b->PickListPanel(), nullptr) << "no pick list for these";
    // The menu is closed and events are processed so IsOpen reads false at the start of the next
    // case.
    if (TtvPopupWnd* w = Menu.PopupWindow()) {
      w->CloseMenu();
      QApplication::processEvents();
    }
    b->SetVisible(false);  // keep the row short for the next case
  }
}

// A check box without an action flips its own check on each click and still runs OnClick both
// times.
TEST_F(RibbonButtonsTest, CheckBoxWithoutActionToggles)
{
  TTVCBRibbonButton* b = AddButton(Group, "Siatka", rbCheckbox);
  int runs = 0;
  b->OnClick = [&](TTVCBRibbonButton&) { ++runs; };
  ClickAt(Centre(b->ScrolledRect()));
  EXPECT_TRUE(b->Checked());
  ClickAt(Centre(b->ScrolledRect()));
  EXPECT_FALSE(b->Checked());
  EXPECT_EQ(runs, 2);
}

TEST_F(RibbonButtonsTest, ComboBoxWithoutMenuTogglesItsPickList)
{
  TTVCBRibbonButton* b = AddButton(Group, "Czcionka", rbComboBox);
  b->SetPickList({"Segoe UI", "Consolas", "Arial"});
  b->PickIndex = 1;
  Ribbon->repaint();
  ClickAt(Centre(b->ScrolledRect()));
  TTVCBRibbonPickList* list = b->PickListPanel();
  ASSERT_NE(list, nullptr);
  EXPECT_TRUE(list->Shown());
  EXPECT_TRUE(list->isVisible());
  EXPECT_EQ(list->ListBox()->count(), 3);
  EXPECT_EQ(list->ListBox()->currentRow(), 1);
  // The list is expected at the global position of the combo box's bottom-left corner.
  const QPoint below = Ribbon->mapToGlobal(QPoint(b->ComboBox().Left, b->ComboBox().Bottom));
  EXPECT_EQ(list->pos(), below) << "drops down under the box";

  b->Click();  // the same button again closes it
  EXPECT_FALSE(list->Shown());
  EXPECT_FALSE(list->isVisible());

  // Choosing an item only closes the list; the choice is not written anywhere.
  b->Click();
  ASSERT_TRUE(list->Shown());
  QListWidget* box = list->ListBox();
  const QRect item = box->visualItemRect(box->item(0));
  QTest::mouseClick(box->viewport(), Qt::LeftButton, {}, item.center());
  EXPECT_FALSE(list->Shown());
  // The clicked row 0 is not stored: PickIndex stays 1.
  EXPECT_EQ(b->PickIndex, 1);
}

// For each kind, a disabled button runs nothing, stays unchecked, and opens neither the menu nor a
// pick list, although a menu and a handler are set.
TEST_F(RibbonButtonsTest, DisabledButtonsDoNothing)
{
  for (TTVCBRibbonButtonKind kind : {rbButton, rbCheckbox, rbComboBox, rbDropdown}) {
    TTVCBRibbonButton* b = AddButton(Group, "Wyłączony", kind);
    int runs = 0;
    b->OnClick = [&](TTVCBRibbonButton&) { ++runs; };
    b->PopupMenu = &Menu;
    b->SetEnabled(false);
    Ribbon->repaint();
    ClickAt(Centre(b->ScrolledRect()));
    EXPECT_EQ(runs, 0) << kind;
    EXPECT_FALSE(b->Checked()) << kind;
    EXPECT_FALSE(Menu.IsOpen()) << kind;
    EXPECT_EQ(b->PickListPanel(), nullptr) << kind;
    b->SetVisible(false);
  }
}

TEST_F(RibbonButtonsTest, FacesFollowStateAndCheck)
{
  TTVCBRibbonButton* b = AddButton(Group, "Przycisk");
  const TTVCBPalette& pal = Ribbon->Palette;
  struct TCase {
    const char* Name;
    bool Enabled;
    bool Checked;
    bool Hover;
    TColor Face;
  };
  const TCase cases[] = {
      {"at rest", true, false, false, pal.ButtonFace},
      {"hovered", true, false, true, pal.ButtonFaceHover},
      {"checked", true, true, false, pal.ButtonFacePressed},
      {"checked and hovered lightens", true, true, true,
       ColorBToColor(Lighten(ColorToColorB(pal.ButtonFacePressed), 0.1))},
      {"disabled and hovered shows no face", false, false, true, pal.PanelColor},
  };
  // Enabled and checked are set before the rect is read, and the face is sampled 4 pixels inside
  // it from a fresh grab.
  for (const auto& c : cases) {
    b->SetEnabled(c.Enabled);
    b->SetChecked(c.Checked);
    const TTVCBRect r = b->ScrolledRect();
    // Rest cases move the pointer to (700,20), away from the button.
    MoveTo(c.Hover ? QPoint(r.Left + 4, r.Top + 4) : QPoint(700, 20));
    const QImage img = Ribbon->grab().toImage();
    EXPECT_EQ(img.pixelColor(r.Left + 4, r.Top + 4), ColorToQColor(c.Face)) << c.Name;
  }
}

}  // namespace
