// The project manager's functions page: the function commands and the declarations grid.
#include "tests/windows/FuncsMngFixture.h"
#include "ui/buttons/Button.h"
#include "ui/menus/PopupMenu.h"
#include "windows/funcsmng/FunctionsPage.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QStyleOptionComboBox>

namespace {

using Items = std::vector<std::string>;

class FunctionsPageTest : public TFuncsMngFixture {};

// Walks one function through adding, renaming and removing. Answers queue the texts that the next
// name prompts return, and Choices queue the answers to the next questions. Questions records the
// questions asked, and Asked records each prompt as its title, then "|", then the text it starts
// with.
TEST_F(FunctionsPageTest, FunctionsAreAddedRenamedAndRemoved)
{
  Form->ShowPage(TFuncsMngForm::pgFuncs);
  // A fresh project lists only the main program, shown under the start/stop block kind's name, and
  // the main program can never be removed.
  EXPECT_EQ(Form->FunctionsPage().lbFuncs->count(), 1);
  EXPECT_EQ(Form->FunctionsPage().lbFuncs->item(0)->text().toStdString(), BlockKindNames[pokStartStop]);
  EXPECT_FALSE(Form->acRemoveFunc->isEnabled());

  // The padded name is stored trimmed as "area", the new row becomes current and the project is
  // marked modified.
  AddFunction("  area ");
  ASSERT_EQ(Project().Flowcharts->Count(), 2);
  EXPECT_EQ(Function(1).Name, "area");
  EXPECT_EQ(Form->FunctionsPage().lbFuncs->currentRow(), 1);
  EXPECT_TRUE(Project().Modified);
  EXPECT_TRUE(Form->acRenameFunc->isEnabled());
  EXPECT_FALSE(Form->acReturnsFunc->isEnabled());  // a procedure has no return expression

  // A refused name offers Try Again; the second question starts empty again.
  Answers = {QString("Area"), QString("volume")};
  // "Area" is refused against the existing "area". The queued choice 6 leads to a second prompt,
  // which takes "volume", so only one question is shown. The prompt's empty text after "|" shows
  // that the refused name is not offered again.
  Choices = {6};
  Form->acNewFunc->trigger();
  EXPECT_EQ(Questions.size(), 1);
  EXPECT_EQ(Questions.back(), "The given name “Area” is not valid");
  EXPECT_EQ(Asked.back(), "Add Function|");
  EXPECT_EQ(Function(2).Name, "volume");

  // Renaming prefills the prompt with the current name, then stores the trimmed answer.
  Form->FunctionsPage().lbFuncs->setCurrentRow(1);
  Answers = {QString(" circle ")};
  Form->acRenameFunc->trigger();
  EXPECT_EQ(Asked.back(), "Edit Element|area");
  EXPECT_EQ(Function(1).Name, "circle");
  EXPECT_EQ(Form->FunctionsPage().lbFuncs->currentRow(), 0);  // the main program after a rename

  // Confirming the own name is refused, and Cancel gives up.
  Form->FunctionsPage().lbFuncs->setCurrentRow(1);
  // Renaming to the same name counts as refused. With choice 7 nothing is retried and the name
  // stays.
  Answers = {QString("circle")};
  Choices = {7};
  Form->acRenameFunc->trigger();
  EXPECT_EQ(Function(1).Name, "circle");

  Form->FunctionsPage().lbFuncs->setCurrentRow(1);
  // With choice 7 the removal is dropped and all three functions remain. The question still names
  // the function.
  Choices = {7};
  Form->acRemoveFunc->trigger();
  EXPECT_EQ(Project().Flowcharts->Count(), 3);
  EXPECT_EQ(Questions.back(), "Are you sure you want to delete “circle”?");
  Form->FunctionsPage().lbFuncs->setCurrentRow(1);
  // With choice 6 "circle" goes, "volume" moves up to index 1, and the selection returns to the
  // main program.
  Choices = {6};
  Form->acRemoveFunc->trigger();
  ASSERT_EQ(Project().Flowcharts->Count(), 2);
  EXPECT_EQ(Function(1).Name, "volume");
  EXPECT_EQ(Form->FunctionsPage().lbFuncs->count(), 2);
  EXPECT_EQ(Form->FunctionsPage().lbFuncs->currentRow(), 0);
}

// Each name is refused once and given up with choice 7. The names are: one that differs only in
// letter case from a main-program variable, "begin", one starting with a digit, one with a space,
// and the empty one. That gives 5 questions and still 1 flowchart.
TEST_F(FunctionsPageTest, FunctionNameRules)
{
  TTVCBAlgMemoryManager& main = Function(0);
  main.Variables.Add(std::make_unique<TTVCBAlgMemoryVar>("Count", mvkInteger, TVariant(0), TVariant(0)));
  Form->ShowPage(TFuncsMngForm::pgFuncs);
  for (const QString refused : {"count", "begin", "9lives", "two words", ""}) {
    Answers = {refused};
    Choices = {7};
    Form->acNewFunc->trigger();
  }
  EXPECT_EQ(Project().Flowcharts->Count(), 1);
  EXPECT_EQ(Questions.size(), 5);

  // A student's names carry the login made into an identifier.
  Student = QString("jan.nowak");
  AddFunction("area");
  EXPECT_EQ(Function(1).Name, "jan_nowak_area");
  AddFunction("jan_nowak_sum");
  EXPECT_EQ(Function(2).Name, "jan_nowak_jan_nowak_sum");
  Form->FunctionsPage().lbFuncs->setCurrentRow(1);
  Answers = {QString("JAN_NOWAK_field")};
  Form->acRenameFunc->trigger();
  EXPECT_EQ(Function(1).Name, "JAN_NOWAK_field");
  Form->FunctionsPage().lbFuncs->setCurrentRow(1);
  Answers = {QString("perimeter")};
  Form->acRenameFunc->trigger();
  EXPECT_EQ(Function(1).Name, "jan_nowak_perimeter");
}

// Return kinds are chosen by their menu text. A kind other than "nothing" enables the
// return-expression action, whose answer is stored trimmed.
TEST_F(FunctionsPageTest, ReturnTypeAndExpression)
{
  Form->ShowPage(TFuncsMngForm::pgFuncs);
  AddFunction("f");
  Form->FunctionsPage().ReturnTypeItemClick("floating point number");
  EXPECT_EQ(Function(1).ReturnKind, mrkReal);
  EXPECT_TRUE(Form->acReturnsFunc->isEnabled());
  Answers = {QString("  x * 2 ")};
  Form->acReturnsFunc->trigger();
  EXPECT_EQ(Function(1).ReturnExpression, "x * 2");

  // The kind action fills the menu. Its first item holds six entries indexed by return kind, and
  // only the current kind's entry, mrkReal here, is marked down.
  Form->acKindFunc->trigger();
  const TtvMenuItems& items = Form->FunctionsPage().ReturnTypeMenu().Items().GetItem(0)->Items();
  ASSERT_EQ(items.Count(), 6);
  for (int i = 0; i < 6; ++i)
    EXPECT_EQ(items.GetItem(i)->Down(), i == mrkReal) << i;
  Form->FunctionsPage().ReturnTypeItemClick("nothing");
  EXPECT_EQ(Function(1).ReturnKind, mrkNone);
  EXPECT_FALSE(Form->acReturnsFunc->isEnabled());
}

// Checks that declarations are stored from the grid into the function whose rows it shows, at the
// moments the page stores them.
TEST_F(FunctionsPageTest, GridRowsAreWrittenBackIntoTheirOwnFunction)
{
  // A project file may give the main program parameters; the first store drops them.
  Function(0).Parameters.Add(std::make_unique<TTVCBAlgMemoryVar>("p", mvkInteger, TVariant(0), TVariant(0)));
  Form->ShowPage(TFuncsMngForm::pgFuncs);
  // Showing the page already stored once, so the injected parameter "p" is gone.
  EXPECT_EQ(Function(0).Parameters.Count(), 0);
  EXPECT_FALSE(Form->FunctionsPage().GridShown());  // "Unable to edit" on the main program's parameters
  EXPECT_FALSE(Form->acNewVar->isEnabled());

  // The variables tab shows the grid. A new variable takes the trimmed name and starts as an
  // integer.
  Form->FunctionsPage().SelectTab(dtVariables);
  EXPECT_TRUE(Form->FunctionsPage().GridShown());
  Answers = {QString(" total ")};
  Form->acNewVar->trigger();
  ASSERT_EQ(Function(0).Variables.Count(), 1);
  EXPECT_EQ(Function(0).Variables.GetItem(0)->GetName(), "total");
  EXPECT_EQ(Function(0).Variables.GetItem(0)->GetKind(), mvkInteger);

  // None of these cells reach the model until the tab is left. Then the row becomes a
  // two-dimensional string array, and the quoted default "'it''s'" is stored unquoted as it's.
  SetCell(0, dcType, "string");
  SetCell(0, dcArray, "two-dimensional");
  SetCell(0, dcArraySize, "3");
  SetCell(0, dcDefault, "'it''s'");
  Form->FunctionsPage().SelectTab(dtConstants);  // leaving the tab stores it
  const TTVCBAlgMemoryVar& total = *Function(0).Variables.GetItem(0);
  EXPECT_EQ(total.GetKind(), mvkArrayOfString);
  EXPECT_EQ(total.InitialValue, TVariant("it's"));
  EXPECT_EQ(total.GetValue().DimCount(), 2);

  AddFunction("f");
  Form->FunctionsPage().SelectTab(dtParameters);
  Answers = {QString("side")};
  Form->acNewVar->trigger();
  // A parameter may not reuse a main-program variable's name. Choice 7 gives up, so "side" stays
  // the only parameter.
  Answers = {QString("total")};  // a main-program variable
  Choices = {7};
  Form->acNewVar->trigger();
  EXPECT_EQ(Function(1).Parameters.Count(), 1);

  // Switching functions stores into the function the rows came from.
  Form->FunctionsPage().lbFuncs->setCurrentRow(0);
  EXPECT_EQ(Function(1).Parameters.Count(), 1);
  EXPECT_EQ(Function(0).Parameters.Count(), 0);
  // The grid shows the stored default again in its quoted form.
  Form->FunctionsPage().SelectTab(dtVariables);
  EXPECT_EQ(Form->FunctionsPage().GridRows().size(), 1u);
  EXPECT_EQ(Form->FunctionsPage().GridRows()[0][dcDefault], "'it''s'");

  // The current row chooses what is removed. Choice 6 confirms, and the variable leaves the model
  // at once.
  Form->FunctionsPage().DataStringGrid->setCurrentCell(0, 0);
  Choices = {6};
  Form->acRemoveVar->trigger();
  EXPECT_EQ(Function(0).Variables.Count(), 0);
}

// Checks that the project's total of array elements is never pushed past
// MemoryMaxProjectArrayElements by a store from the grid.
TEST_F(FunctionsPageTest, GridNeverTakesTheProjectOverItsArrayTotal)
{
  // The main program already holds 9.5 million elements (shared, so they cost no memory here).
  const TVariant million = TTVCBAlgMemoryVar::NewArray(1, 1000000, TVariant::Int64(0));
  // Nine arrays of 1,000,000 elements plus the 500,000-element constant give the 9,500,000
  // asserted below.
  for (int k = 0; k < 9; ++k)
    Function(0).Variables.Add(
        std::make_unique<TTVCBAlgMemoryVar>("m" + std::to_string(k), mvkArrayOfInteger, million, TVariant::Int64(0)));
  Function(0).Constants.Add(std::make_unique<TTVCBAlgMemoryVar>(
      "half", mvkArrayOfInteger, TTVCBAlgMemoryVar::NewArray(1, 500000, TVariant::Int64(0)), TVariant::Int64(0)));
  const auto total = [this] {
    std::int64_t elements = 0;
    for (const TTVCBFunctionFlowchart* function : *Project().Flowcharts)
      elements += function->MemoryManager->ArrayElementCount();
    return elements;
  };
  ASSERT_EQ(total(), 9500000);

  // In the new function f, row "big" asks for 1,000,000 elements and row "more" for a
  // two-dimensional array of size 10. Both are stored together when the tab is left.
  Form->ShowPage(TFuncsMngForm::pgFuncs);
  AddFunction("f");
  Form->FunctionsPage().SelectTab(dtVariables);
  Answers = {QString("big")};
  Form->acNewVar->trigger();
  Answers = {QString("more")};
  Form->acNewVar->trigger();
  SetCell(0, dcArray, "one-dimensional");
  SetCell(0, dcArraySize, "1000000");
  SetCell(1, dcArray, "two-dimensional");
  SetCell(1, dcArraySize, "10");
  Form->FunctionsPage().SelectTab(dtConstants);

  // Only 500,000 elements of "big" fit, and "more" is stored as a plain variable. The total then
  // equals the limit, so the limit is 9,500,000 + 500,000 = 10,000,000.
  EXPECT_EQ(Function(1).Variables.GetItem(0)->GetValue().ElementCount(), 500000u);
  EXPECT_FALSE(IsMemoryArrayKind(Function(1).Variables.GetItem(1)->GetKind()));
  EXPECT_EQ(total(), MemoryMaxProjectArrayElements);
  // The grid shows what was stored.
  Form->FunctionsPage().SelectTab(dtVariables);
  EXPECT_EQ(Form->FunctionsPage().GridRows()[0][dcArraySize], "500000");
  EXPECT_EQ(Form->FunctionsPage().GridRows()[1][dcArray], "no");

  // Freeing room in another function lets the array grow on its next store.
  Form->FunctionsPage().lbFuncs->setCurrentRow(0);
  Form->FunctionsPage().SelectTab(dtConstants);
  Form->FunctionsPage().DataStringGrid->setCurrentCell(0, 0);
  Choices = {6};
  Form->acRemoveVar->trigger();
  Form->FunctionsPage().lbFuncs->setCurrentRow(1);
  Form->FunctionsPage().SelectTab(dtVariables);
  SetCell(0, dcArraySize, "1000000");
  Form->FunctionsPage().SelectTab(dtConstants);
  EXPECT_EQ(Function(1).Variables.GetItem(0)->GetValue().ElementCount(), 1000000u);
  EXPECT_EQ(total(), MemoryMaxProjectArrayElements);
}

// Rows taken from the old project must not be written into the new one. This holds even though
// closing the window stores the page.
TEST_F(FunctionsPageTest, ReplacedProjectNeverReceivesOldRows)
{
  Form->ShowPage(TFuncsMngForm::pgFuncs);
  Form->FunctionsPage().SelectTab(dtVariables);
  Answers = {QString("old")};
  Form->acNewVar->trigger();
  ASSERT_EQ(Form->FunctionsPage().GridRows().size(), 1u);

  Project().Reset();
  Form->ProjectReplaced();
  Form->close();
  EXPECT_EQ(Function(0).Variables.Count(), 0);
  Form->ShowPage(TFuncsMngForm::pgFuncs);
  EXPECT_EQ(Form->FunctionsPage().lbFuncs->count(), 1);
}

// Row 1 selects "a", whose variable row "va" is still only in the grid. Removing "a" drops that
// row instead of storing it into "b", which shifts down to index 1.
TEST_F(FunctionsPageTest, RemovingAFunctionDropsItsRows)
{
  Form->ShowPage(TFuncsMngForm::pgFuncs);
  AddFunction("a");
  AddFunction("b");
  Form->FunctionsPage().lbFuncs->setCurrentRow(1);
  Form->FunctionsPage().SelectTab(dtVariables);
  Answers = {QString("va")};
  Form->acNewVar->trigger();
  // "b" is made the editor's active function so that the check below can see the active index
  // follow it to index 1.
  Project().Flowcharts->ActiveIndex = 2;
  Choices = {6};
  Form->acRemoveFunc->trigger();
  ASSERT_EQ(Project().Flowcharts->Count(), 2);
  EXPECT_EQ(Function(0).Variables.Count(), 0);
  EXPECT_EQ(Function(1).Variables.Count(), 0);
  // The editor still shows function "b", now at index 1.
  EXPECT_EQ(Project().Flowcharts->ActiveIndex, 1);
}

// Edits each cell of row 0 and checks what the cell shows afterwards.
TEST_F(FunctionsPageTest, CellEditsFollowTheirColumnRules)
{
  Function(0).Variables.Add(std::make_unique<TTVCBAlgMemoryVar>("Total", mvkInteger, TVariant(0), TVariant(0)));
  Form->ShowPage(TFuncsMngForm::pgFuncs);
  AddFunction("f");
  Form->FunctionsPage().SelectTab(dtVariables);
  // Two rows, "v" and "w", are added in f. The window is shown so that cell editing works.
  Answers = {QString("v"), QString("w")};
  Form->acNewVar->trigger();
  Form->acNewVar->trigger();
  // The window is shown before the cells are edited, unlike the tests above that only show the
  // page.
  Form->show();
  QTableWidget& grid = *Form->FunctionsPage().DataStringGrid;

  const struct {
    int Column;
    QString Typed;
    QString Shown;
  } cases[] = {
      {dcArraySize, "-5", "5"},
      {dcArraySize, "many", "0"},
      {dcArraySize, "-9223372036854775808", "0"},  // refused: the cell keeps its text
      {dcName, "TOTAL", "v"},                      // a main-program variable
      {dcName, "F", "v"},                          // a function
      {dcName, "W", "v"},                          // another row's stored name
      {dcName, "V", "v"},                          // only the letter case of its own name
      {dcName, "speed", "speed"},
      {dcDefault, " 'a;b' ", " 'a;b' "},
  };
  // The name cases fall back to "v": a clash with a main-program variable, with a function, or
  // with another row's name. A case-only change of the row's own name also falls back. Size text
  // loses its sign, and text that is not a number becomes "0".
  for (const auto& c : cases) {
    EditCell(grid, 0, c.Column, c.Typed);
    EXPECT_EQ(grid.item(0, c.Column)->text(), c.Shown) << c.Typed.toStdString();
  }
  // "0" from text stores as a one-element array once the row is an array.
  grid.item(0, dcArray)->setText("one-dimensional");
  EditCell(grid, 0, dcArraySize, "x");
  Form->FunctionsPage().SelectTab(dtConstants);
  const TTVCBAlgMemoryVar& speed = *Function(1).Variables.GetItem(0);
  EXPECT_EQ(speed.GetName(), "speed");
  EXPECT_EQ(speed.GetValue().Bounds(0), (TVariantBound{0, 0}));
}

// The titles of the pick-list and size columns stand apart from the first row on, not only once a
// longer entry widened their column, and a pick-list editor shows its whole entry.
TEST_F(FunctionsPageTest, ColumnsFitTheirTitlesAndTheirEditorsEntries)
{
  // Checks that the pick-list and size columns fit their bold titles plus 8 pixels, and that the
  // pick-list editors fit each entry.
  Form->ShowPage(TFuncsMngForm::pgFuncs);
  Form->FunctionsPage().SelectTab(dtVariables);
  Answers = {QString("v")};
  Form->acNewVar->trigger();
  Form->resize(900, 600);
  Form->show();
  QCoreApplication::processEvents();
  QTableWidget& grid = *Form->FunctionsPage().DataStringGrid;
  QHeaderView& header = *grid.horizontalHeader();
  QFont bold = header.font();
  bold.setBold(true);
  // The title font is made bold here to match how the header draws its titles.
  for (const int column : {int(dcType), int(dcArray), int(dcArraySize)}) {
    const QString title = grid.horizontalHeaderItem(column)->text();
    EXPECT_GE(header.sectionSize(column), QFontMetrics(bold).horizontalAdvance(title) + 8) << title.toStdString();
  }

  for (const int column : {int(dcType), int(dcArray)}) {
    grid.setCurrentCell(0, column);
    grid.editItem(grid.item(0, column));
    // The open editor is found as the grid's only combo box child.
    auto* combo = grid.findChild<QComboBox*>();
    ASSERT_NE(combo, nullptr);
    QCoreApplication::processEvents();
    for (int i = 0; i < combo->count(); ++i) {
      combo->setCurrentIndex(i);
      QStyleOptionComboBox option;
      option.initFrom(combo);
      option.currentText = combo->currentText();
      // Each entry is measured against the combo's edit-field rectangle, not its full width.
      const QRect field =
          combo->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, combo);
      EXPECT_GE(field.width(), combo->fontMetrics().horizontalAdvance(combo->currentText()))
          << combo->currentText().toStdString();
    }
    // Escape cancels the edit. The deferred delete is then run so that the next column's findChild
    // cannot return this old combo.
    QTest::keyClick(combo, Qt::Key_Escape);
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}

}  // namespace
