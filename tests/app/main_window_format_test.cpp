// The Design tab's formatting commands and gallery cells on the real main window.
#include "MainFormFixture.h"

#include "flowchart/model/BlockStyles.h"
#include "flowchart/model/FunctionFlowchart.h"
#include "flowchart/model/ProjectObject.h"
#include "tests/support/Screenshots.h"
#include "ui/dialogs/DialogService.h"
#include "ui/menus/ImageList.h"
#include "ui/menus/MenuItemControl.h"
#include "ui/menus/MenuItems.h"
#include "ui/menus/PopupMenu.h"
#include "ui/menus/PopupWnd.h"
#include "ui/ribbon/Ribbon.h"

#include <QApplication>

#include <functional>
#include <stdexcept>

namespace {

// SetUp swaps in a scripted dialog service and restores the previous one in TearDown; Prepare
// reloads and restyles the project, so each test or row starts from the same block.
class MainWindowFormatTest : public MainFormFixture {
protected:
  void SetUp() override
  {
    MainFormFixture::SetUp();
    // After a fatal failure in the base setup, the dialog service and project are left alone.
    if (HasFatalFailure()) return;
    // SetDialogService returns the service it replaces, which TearDown puts back before the base
    // teardown runs.
    FPrevious = SetDialogService(&Dialogs);
    Prepare();
  }
  void TearDown() override
  {
    SetDialogService(FPrevious);
    MainFormFixture::TearDown();
  }

  // The fixture project again, its assignment selected with a style every command can change.
  void Prepare()
  {
    // Loading replaces the project, so Chart and Block are read again after each call.
    Load("run/sum_input.ndproj");
    Chart = Form->ActiveFlowchart();
    // The third block of the main program is an assignment.
    Block = Chart->Root->Body->GetItem(2);
    ASSERT_EQ(Block->Kind, pokAssign);
    Chart->Selected = Block;
    Chart->SelectedList = Chart->Root->Body.get();
    // With these values every row of the big test changes the block: acFontNameDef turns the name
    // into "default", and acShapeFillNone takes Alpha from 255 to 0.
    Block->Font = {"no such font", 10, 0x000000, {}};
    Block->Pen = {0x000000, 1.0f, 0};
    Block->Brush = {0xFFFFFF, 255};
    // Cleared after the restyling, so later Modified checks see only the command's change.
    Form->Editor->Project()->Modified = false;
    // Command states are refreshed for the new selection and style.
    Form->UpdateAllActions();
  }

  std::int64_t UndoPoints() const { return Chart->Clipboard->UndoList.Count(); }
  // A gallery is the item at that index in the menu's top-level list; its cells are that item's
  // sub-items.
  TtvMenuItems& Cells(TtvPopupMenu* menu, int gallery) { return menu->Items().GetItem(gallery)->Items(); }
  // A gallery cell clicked as its on-screen button would be.
  static void Click(TtvBaseMenuItem* cell)
  {
    // The clicked value comes from the sender's caption, as the conversion test shows with "big",
    // so caption and hint are copied from the cell.
    TtvMenuItemControl sender;
    sender.SetCaption(cell->Caption());
    sender.SetHint(cell->Hint());
    cell->OnClick(&sender);
  }
  TtvBaseMenuItem* CellByCaption(TtvMenuItems& cells, const QString& caption)
  {
    for (int i = 0; i < cells.Count(); ++i)
      if (cells.GetItem(i)->Caption() == caption) return cells.GetItem(i);
    // A missing caption fails the test but returns the first cell, so the caller never gets null.
    ADD_FAILURE() << "no cell " << caption.toStdString();
    return cells.GetItem(0);
  }

  // Colour, file and task answers are queued here before a command runs; AskedColors records the
  // colour each colour dialog opened with.
  TNDScriptedDialogService Dialogs;
  TTVCBFunctionFlowchart* Chart = nullptr;
  TTVCBProjectObject* Block = nullptr;

private:
  TNDDialogService* FPrevious = nullptr;
};

const QColor Red(255, 0, 0);

TEST_F(MainWindowFormatTest, EveryCommandAndCellKeepsOneUndoPointAndReMeasuresWhereTextOrBorderGrows)
{
  // Do performs the change, Changed checks the block afterwards, and Remeasure says whether
  // FormatRemeasures must grow.
  struct TRow {
    const char* Name;
    std::function<void()> Do;
    std::function<bool(const TTVCBProjectObject&)> Changed;
    bool Remeasure;
  };
  // An ASSERT inside the returned closure ends only that closure, not the loop over rows.
  const auto command = [this](const char* action) { return [this, action] { ASSERT_TRUE(Run(action)); }; };
  const auto withColor = [this](const char* action) {
    return [this, action] {
      // The answer is queued before Run, for the colour dialog the command opens.
      Dialogs.ColorAnswers.push_back(Red);
      ASSERT_TRUE(Run(action));
    };
  };
  // Converted once, so the block's TColor fields can be compared directly.
  const TColor red = QColorToColor(Red);
  // Remeasure is true for the bold, italic, reset, font name, size, width and preset rows;
  // underline, strikeout, default font name, the colours, the fills and the dash pattern must not
  // re-measure.
  const std::vector<TRow> rows = {
      {"acFontBold", command("acFontBold"), [](auto& b) { return b.Font.Styles.Has(fsBold); }, true},
      {"acFontItalic", command("acFontItalic"), [](auto& b) { return b.Font.Styles.Has(fsItalic); }, true},
      {"acFontUnderline", command("acFontUnderline"), [](auto& b) { return b.Font.Styles.Has(fsUnderline); }, false},
      {"acFontStrikeout", command("acFontStrikeout"), [](auto& b) { return b.Font.Styles.Has(fsStrikeOut); }, false},
      {"acFontNameDef", command("acFontNameDef"), [](auto& b) { return b.Font.Name == "default"; }, false},
      {"acFontColor", withColor("acFontColor"), [red](auto& b) { return b.Font.Color == red; }, false},
      {"acShapeBorderColor", withColor("acShapeBorderColor"),
       [red](auto& b) { return b.Pen.Color == red && b.Pen.Width == 1.0f && b.Pen.Pattern == 0; }, false},
      {"acShapeFillNone", command("acShapeFillNone"),
       [](auto& b) { return b.Brush.Alpha == 0 && b.Brush.Color == 0xFFFFFF; }, false},
      {"acShapeFillColor", withColor("acShapeFillColor"),
       [red](auto& b) { return b.Brush.Color == red && b.Brush.Alpha == 255; }, false},
      {"acShapeStylesReset", command("acShapeStylesReset"),
       [](auto& b) {
         TTVCBPen pen;
         TTVCBBrush brush;
         TTVCBFont font;
         // Reset is expected to give the assignment the default style of its own kind.
         GetDefaultBlockStyle(pokAssign, pen, brush, font);
         return b.Pen == pen && b.Brush == brush && b.Font == font;
       },
       true},
      {"font name cell", [this] { Click(Cells(Form->FontNameMenu, 3).GetItem(0)); },
       [](auto& b) { return b.Font.Name != "no such font"; }, true},
      {"font size cell 14", [this] { Click(CellByCaption(Cells(Form->FontSizeMenu, 0), "14")); },
       [](auto& b) { return b.Font.Size == 14; }, true},
      {"dash cell 2", [this] { Click(CellByCaption(Cells(Form->BorderMenu, 2), "2")); },
       [](auto& b) { return b.Pen.Pattern == 2; }, false},
      {"width cell 5", [this] { Click(CellByCaption(Cells(Form->BorderMenu, 4), "5")); },
       [](auto& b) { return b.Pen.Width == 5.0f; }, true},
      {"style preset 8", [this] { Click(CellByCaption(Cells(Form->StyleMenu, 2), "8")); },
       [](auto& b) {
         TTVCBPen pen;
         TTVCBBrush brush;
         TTVCBFont font;
         // Preset 8 gives the assignment the default style of an input block.
         GetDefaultBlockStyle(pokInput, pen, brush, font);
         return b.Pen == pen && b.Brush == brush && b.Font == font;
       },
       true},
  };
  for (const TRow& row : rows) {
    SCOPED_TRACE(row.Name);
    // Prepare before each row keeps rows from affecting one another.
    Prepare();
    const std::int64_t points = UndoPoints();
    const int remeasures = Form->FormatRemeasures;
    row.Do();
    EXPECT_TRUE(row.Changed(*Block));
    EXPECT_EQ(UndoPoints(), points + 1);
    // A growing counter is compared with the row's flag, so an unexpected re-measure fails as
    // well.
    EXPECT_EQ(Form->FormatRemeasures > remeasures, row.Remeasure);
    // The change reaches the project, so closing asks before it is lost.
    EXPECT_TRUE(Form->Editor->Project()->Modified);
  }
}

TEST_F(MainWindowFormatTest, GalleryButtonsOnlyPrepareTheirGalleries)
{
  // TColor keeps red in the low byte: pen 0x0000FF is red and brush 0x00FF00 is green, as the
  // swatch checks below expect.
  Block->Font.Size = 14;
  Block->Pen = {0x0000FF, 5.0f, 2};
  Block->Brush = {0x00FF00, 255};
  const std::int64_t points = UndoPoints();
  for (const char* name : {"acFontName", "acFontSize", "acShapeBorder", "acShapeFill", "acShapeStyles"})
    ASSERT_TRUE(Run(name)) << name;
  // Opening the galleries records no undo point and leaves the project unmodified.
  EXPECT_EQ(UndoPoints(), points);
  EXPECT_FALSE(Form->Editor->Project()->Modified);

  // Collects the captions of the cells whose Down flag is set.
  const auto pressed = [](TtvMenuItems& cells) {
    QStringList down;
    for (int i = 0; i < cells.Count(); ++i)
      if (cells.GetItem(i)->Down()) down << cells.GetItem(i)->Caption();
    return down;
  };
  EXPECT_EQ(pressed(Cells(Form->FontSizeMenu, 0)), QStringList{"14"});
  EXPECT_EQ(pressed(Cells(Form->BorderMenu, 2)), QStringList{"2"});
  EXPECT_EQ(pressed(Cells(Form->BorderMenu, 4)), QStringList{"5"});

  // The swatches of the border and fill colour items, in the middle of the square.
  // The rows draw from the swatch list themselves.
  const TtvImageList* swatches = Form->BorderMenu->Items().GetItem(0)->Images();
  EXPECT_EQ(Form->FillMenu->Items().GetItem(2)->Images(), swatches);
  ASSERT_NE(swatches, nullptr);
  // Image 2 of the list is the border swatch and image 1 the fill swatch; the border swatch's
  // corner is light grey 0xEEEEEE.
  const QImage border = swatches->Image(2);
  EXPECT_EQ(border.pixelColor(border.width() / 2, border.height() / 2), QColor(255, 0, 0));
  EXPECT_EQ(border.pixelColor(0, 0), QColor(0xEE, 0xEE, 0xEE));
  const QImage fill = swatches->Image(1);
  EXPECT_EQ(fill.pixelColor(fill.width() / 2, fill.height() / 2), QColor(0, 255, 0));
}

TEST_F(MainWindowFormatTest, BoldTwiceReturnsToThePlainStyleWithTwoUndoPoints)
{
  const std::int64_t points = UndoPoints();
  ASSERT_TRUE(Run("acFontBold"));
  EXPECT_TRUE(Block->Font.Styles.Has(fsBold));
  EXPECT_TRUE(Form->ActionList1->Action("acFontBold")->isChecked());
  ASSERT_TRUE(Run("acFontBold"));
  // A second bold clears the style back to the empty set.
  EXPECT_EQ(Block->Font.Styles, TFontStyles{});
  EXPECT_EQ(UndoPoints(), points + 2);
}

TEST_F(MainWindowFormatTest, ChoicesThatChangeNothingRecordNothing)
{
  const std::int64_t points = UndoPoints();
  // Every choice repeats a value Prepare already set: size 10, dash 0, width 1, black text and
  // white fill.
  Click(CellByCaption(Cells(Form->FontSizeMenu, 0), "10"));
  Click(CellByCaption(Cells(Form->BorderMenu, 2), "0"));
  Click(CellByCaption(Cells(Form->BorderMenu, 4), "1"));
  Dialogs.ColorAnswers.push_back(QColor(0, 0, 0));
  ASSERT_TRUE(Run("acFontColor"));
  Dialogs.ColorAnswers.push_back(QColor(255, 255, 255));
  ASSERT_TRUE(Run("acShapeFillColor"));
  EXPECT_EQ(UndoPoints(), points);
  EXPECT_FALSE(Form->Editor->Project()->Modified);

  // "No Fill" on a block without fill does nothing at all.
  Block->Brush.Alpha = 0;
  ASSERT_TRUE(Run("acShapeFillNone"));
  EXPECT_EQ(UndoPoints(), points);
  EXPECT_FALSE(Form->Editor->Project()->Modified);
}

TEST_F(MainWindowFormatTest, ConfirmingTheBorderColourUnchangedStillRecordsAnUndoPoint)
{
  const std::int64_t points = UndoPoints();
  // The dialog opens on the current black pen, and confirming black still records a step, unlike
  // the font and fill colours.
  Dialogs.ColorAnswers.push_back(QColor(0, 0, 0));
  ASSERT_TRUE(Run("acShapeBorderColor"));
  EXPECT_EQ(UndoPoints(), points + 1);
  ASSERT_EQ(Dialogs.AskedColors.size(), 1u);
  EXPECT_EQ(Dialogs.AskedColors[0], QColor(0, 0, 0));
}

TEST_F(MainWindowFormatTest, CancelledColourDialogsChangeNothingAndNeverTurnBlack)
{
  // In TColor order these are red, green and blue, which are the colours the three dialogs are
  // expected to open with.
  Block->Font.Color = 0x0000FF;
  Block->Pen.Color = 0x00FF00;
  Block->Brush = {0xFF0000, 128};
  const TTVCBFont font = Block->Font;
  const TTVCBPen pen = Block->Pen;
  const TTVCBBrush brush = Block->Brush;
  const std::int64_t points = UndoPoints();
  // No colour answer is queued, so each dialog is cancelled.
  for (const char* name : {"acFontColor", "acShapeBorderColor", "acShapeFillColor"})
    ASSERT_TRUE(Run(name)) << name;
  EXPECT_EQ(Dialogs.AskedColors, (std::vector<QColor>{QColor(255, 0, 0), QColor(0, 255, 0), QColor(0, 0, 255)}));
  EXPECT_EQ(Block->Font, font);
  EXPECT_EQ(Block->Pen, pen);
  EXPECT_EQ(Block->Brush, brush);
  EXPECT_EQ(UndoPoints(), points);
  EXPECT_FALSE(Form->Editor->Project()->Modified);
}

TEST_F(MainWindowFormatTest, IfPresetGivesAnAssignBlockTheIfStyleAndUndoRestoresItsOwn)
{
  const TTVCBFont font = Block->Font;
  const TTVCBPen pen = Block->Pen;
  const TTVCBBrush brush = Block->Brush;
  // Cell "7" is expected to apply the if block's style; the block's kind stays an assignment.
  Click(CellByCaption(Cells(Form->StyleMenu, 2), "7"));
  TTVCBPen ifPen;
  TTVCBBrush ifBrush;
  TTVCBFont ifFont;
  GetDefaultBlockStyle(pokIf, ifPen, ifBrush, ifFont);
  EXPECT_EQ(Block->Kind, pokAssign);
  EXPECT_EQ(Block->Pen, ifPen);
  EXPECT_EQ(Block->Brush, ifBrush);
  EXPECT_EQ(Block->Font, ifFont);

  ASSERT_TRUE(Run("acUndo"));
  // Undo gives the chart a new root: read the block again.
  const TTVCBProjectObject* restored = Form->ActiveFlowchart()->Root->Body->GetItem(2);
  EXPECT_EQ(restored->Font, font);
  EXPECT_EQ(restored->Pen, pen);
  EXPECT_EQ(restored->Brush, brush);
}

TEST_F(MainWindowFormatTest, ALockedBlockDisablesEveryFormattingCommandAndCell)
{
  // The lock is set directly, so UpdateAllActions is needed for the commands to see it.
  Block->SetLockModifing(true);
  Form->UpdateAllActions();
  for (const char* name : {"acFontName", "acFontNameDef", "acFontSize", "acFontBold", "acFontItalic", "acFontUnderline",
                           "acFontStrikeout", "acFontColor", "acShapeBorder", "acShapeFill", "acShapeStyles",
                           "acShapeFillNone", "acShapeFillColor", "acShapeBorderColor", "acShapeStylesReset"})
    EXPECT_FALSE(Run(name)) << name;
  const TTVCBFont font = Block->Font;
  const TTVCBPen pen = Block->Pen;
  // Clicking cells directly bypasses the disabled actions, yet the block must still stay
  // unchanged.
  Click(CellByCaption(Cells(Form->FontSizeMenu, 0), "14"));
  Click(CellByCaption(Cells(Form->BorderMenu, 4), "5"));
  Click(CellByCaption(Cells(Form->StyleMenu, 2), "7"));
  EXPECT_EQ(Block->Font, font);
  EXPECT_EQ(Block->Pen, pen);
  EXPECT_TRUE(Dialogs.AskedColors.empty());
  EXPECT_FALSE(Form->Editor->Project()->Modified);
}

TEST_F(MainWindowFormatTest, ACellThatIsNoWholeNumberRaisesTheConversionErrorAndChangesNothing)
{
  TtvBaseMenuItem* cell = CellByCaption(Cells(Form->FontSizeMenu, 0), "14");
  TtvMenuItemControl sender;
  sender.SetCaption(QStringLiteral("big"));
  const std::int64_t points = UndoPoints();
  // "big" is no whole number, so the click throws std::invalid_argument before anything is
  // recorded.
  EXPECT_THROW(cell->OnClick(&sender), std::invalid_argument);
  // Still the size 10 that Prepare set.
  EXPECT_EQ(Block->Font.Size, 10);
  EXPECT_EQ(UndoPoints(), points);
}

TEST_F(MainWindowFormatTest, TheFontBoxesNameTheDefaultFontInTheWindowsLanguage)
{
  QAction* name = Form->ActionList1->Action("acFontName");
  ASSERT_TRUE(Run("acFontNameDef"));
  Form->UpdateAllActions();
  // After acFontNameDef, the name box reads "Default Font".
  EXPECT_EQ(name->text(), QStringLiteral("Default Font"));
  Block->SetLockModifing(true);
  Form->UpdateAllActions();
  // A locked block leaves both font boxes reading "(none)".
  EXPECT_EQ(name->text(), QStringLiteral("(none)"));
  EXPECT_EQ(Form->ActionList1->Action("acFontSize")->text(), QStringLiteral("(none)"));
}

TEST_F(MainWindowFormatTest, Screenshots)
{
  if (!NodrelTest::ScreenshotsWanted()) GTEST_SKIP() << "NODREL_SCREENSHOTS is not set";
  Form->show();
  // Three blocks restyled: bold red text, a thick dashed border, the if block's style.
  ASSERT_TRUE(Run("acFontBold"));
  Dialogs.ColorAnswers.push_back(Red);
  ASSERT_TRUE(Run("acFontColor"));
  // Selected is set directly, without touching SelectedList, to restyle block 0.
  Chart->Selected = Chart->Root->Body->GetItem(0);
  // Dash pattern 1, then border width 4.
  Click(CellByCaption(Cells(Form->BorderMenu, 2), "1"));
  Click(CellByCaption(Cells(Form->BorderMenu, 4), "4"));
  Chart->Selected = Chart->Root->Body->GetItem(1);
  Click(CellByCaption(Cells(Form->StyleMenu, 2), "7"));
  // Tab 2 is made active before the screenshots.
  Form->Ribbon->SetActiveTab(2);
  for (const bool light : {true, false}) {
    Form->ApplyColorMode(light);
    const QString scheme = light ? QStringLiteral("light") : QStringLiteral("dark");
    // The gallery is prepared before it pops up at 400, 140 in window coordinates.
    ASSERT_TRUE(Run("acShapeBorder"));
    const QPoint at = Form->mapToGlobal(QPoint(400, 140));
    Form->BorderMenu->Popup(at.x(), at.y());
    QApplication::processEvents();
    ASSERT_NE(Form->BorderMenu->PopupWindow(), nullptr);
    EXPECT_TRUE(NodrelTest::SaveScreenshot(Form->grab(), "format/restyled_chart_" + scheme + ".png"));
    EXPECT_TRUE(NodrelTest::SaveScreenshot(Form->BorderMenu->PopupWindow()->grab(),
                                           "format/border_gallery_" + scheme + ".png"));
    // The popup is closed and its events are processed before the other scheme is drawn.
    Form->BorderMenu->PopupWindow()->close();
    QApplication::processEvents();
  }
}

}  // namespace
