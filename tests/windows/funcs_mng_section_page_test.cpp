// The project manager's section page: the final conditions and the layout of the page.
#include "flowchart/model/SectionBlock.h"
#include "flowchart/model/StartStopBlock.h"
#include "tests/windows/FuncsMngFixture.h"
#include "ui/buttons/Button.h"
#include "windows/FormWidgets.h"
#include "windows/funcsmng/BlockContentPage.h"
#include "windows/funcsmng/SectionPage.h"

#include <QTest>
#include <QTimer>

namespace {

using Items = std::vector<std::string>;

class SectionPageTest : public TFuncsMngFixture {};

TEST_F(SectionPageTest, SectionConditions)
{
  // The section block lives on the stack and is built over the main flowchart's root; the form
  // edits it only between OpenBlock and the commit that OK or close performs.
  TTVCBProjectObjectSection section(Project().Flowcharts->MainFlowchart()->Root.get());
  // Three parallel lists with one entry per row; the second row has a blank condition, requires 7
  // and points 5000, and these show unchanged until a store normalises them.
  section.FinalConditions = {"x > 0", "  "};
  section.FinalRequires = {"1", "7"};
  section.FinalPoints = {"5", "5000"};
  Form->OpenBlock(&section);
  // Loaded values are shown as they are until stored.
  ASSERT_EQ(Form->BlockContentPage().SectionPage().SectionRows().size(), 2u);
  EXPECT_EQ(Form->BlockContentPage().SectionPage().SectionRows()[1], (TSectionRow{"  ", "7", "5000"}));
  // Loaded rows leave the remove action enabled; it goes disabled once the last row is removed, as
  // checked further down.
  EXPECT_TRUE(Form->acRemoveCond->isEnabled());

  Form->acNewCond->trigger();
  // Removal acts on the current row, so the cursor goes to row 0 first and the loaded "x > 0" row
  // is the one removed.
  Form->BlockContentPage().SectionPage().SectionStringGrid->setCurrentCell(0, 0);
  Form->acRemoveCond->trigger();
  Form->show();
  Form->FButtonOK->Click();
  // The expected lists show what remains: the blank-condition row stored as true, requires 1,
  // points 1, and the added row as true, requires 1, points 0.
  EXPECT_EQ(section.FinalConditions, (Items{"true", "true"}));
  EXPECT_EQ(section.FinalRequires, (Items{"1", "1"}));
  EXPECT_EQ(section.FinalPoints, (Items{"1", "0"}));

  Form->OpenBlock(&section);
  // Unticking the required column's check box updates SectionRows to "0" at once, before anything
  // is stored.
  Form->BlockContentPage().SectionPage().SectionStringGrid->item(1, scRequired)->setCheckState(Qt::Unchecked);
  EXPECT_EQ(Form->BlockContentPage().SectionPage().SectionRows()[1][scRequired], "0");
  // Rows go one at a time from the top; each trigger has to remove the current row for this loop
  // to finish.
  while (Form->BlockContentPage().SectionPage().SectionStringGrid->rowCount() > 0) {
    Form->BlockContentPage().SectionPage().SectionStringGrid->setCurrentCell(0, 0);
    Form->acRemoveCond->trigger();
  }
  EXPECT_FALSE(Form->acRemoveCond->isEnabled());
  Form->show();
  // Close commits like OK, so the emptied grid stores three empty lists.
  Form->close();
  EXPECT_TRUE(section.FinalConditions.empty() && section.FinalRequires.empty() && section.FinalPoints.empty());
}

TEST_F(SectionPageTest, SectionPageKeepsAThirdForEachPart)
{
  TTVCBProjectObjectSection section(Project().Flowcharts->MainFlowchart()->Root.get());
  Form->OpenBlock(&section);
  Form->show();
  // Processing events lets the shown window lay out, so the splitter height read next is its real
  // one.
  QApplication::processEvents();
  const int height = Form->BlockContentPage().SectionPage().Splitter2->height();
  // Worked example: at a height of 400 the panes become 40 and 360; after balancing, the two sizes
  // must be within 8 pixels of each other.
  Form->BlockContentPage().SectionPage().Splitter2->setSizes({height / 10, height - height / 10});
  Form->BlockContentPage().SectionPage().BalanceSectionPage();
  const QList<int> sizes = Form->BlockContentPage().SectionPage().Splitter2->sizes();
  EXPECT_NEAR(sizes[0], sizes[1], 8);
}

TEST_F(SectionPageTest, SectionShortcutsAndCellEdits)
{
  TTVCBProjectObjectSection section(Project().Flowcharts->MainFlowchart()->Root.get());
  Form->OpenBlock(&section);
  Form->show();
  // The Ctrl shortcuts reach the form's actions only while its window is active.
  QApplication::setActiveWindow(Form.get());
  QTest::keyClick(Form.get(), Qt::Key_N, Qt::ControlModifier);
  QTest::keyClick(Form.get(), Qt::Key_N, Qt::ControlModifier);
  ASSERT_EQ(Form->BlockContentPage().SectionPage().SectionStringGrid->rowCount(), 2);
  EXPECT_EQ(Form->BlockContentPage().SectionPage().SectionRows()[0], NewSectionRow());
  // Cells are edited through the grid and read back normalised: a blank condition becomes true,
  // points 2000 become 1 and the word becomes 0.
  EditCell(*Form->BlockContentPage().SectionPage().SectionStringGrid, 0, scCondition, "  ");
  EditCell(*Form->BlockContentPage().SectionPage().SectionStringGrid, 0, scPoints, "2000");
  EditCell(*Form->BlockContentPage().SectionPage().SectionStringGrid, 1, scPoints, "word");
  EXPECT_EQ(Form->BlockContentPage().SectionPage().SectionRows()[0], (TSectionRow{"true", "1", "1"}));
  EXPECT_EQ(Form->BlockContentPage().SectionPage().SectionRows()[1][scPoints], "0");
  Form->BlockContentPage().SectionPage().SectionStringGrid->setCurrentCell(1, 0);
  // Ctrl+D removes the current row, row 1, so only the row with points 1 is stored on close.
  QTest::keyClick(Form.get(), Qt::Key_D, Qt::ControlModifier);
  EXPECT_EQ(Form->BlockContentPage().SectionPage().SectionStringGrid->rowCount(), 1);
  Form->close();
  EXPECT_EQ(section.FinalPoints, (Items{"1"}));
  EXPECT_TRUE(Project().Modified);
}

// Shift+Enter pressed while a cell is being typed in closes the window, and the close commits the
// cell's text as it commits everything else: nothing typed is lost. (Esc there only cancels the
// cell's edit, as the completion list's Esc closes only the list.)
TEST_F(SectionPageTest, ClosingKeysInACellEditorKeepWhatWasTyped)
{
  const struct {
    const char* Name;
    Qt::Key Key;
    Qt::KeyboardModifiers Modifiers;
  } keys[] = {
      {"Shift+Enter", Qt::Key_Return, Qt::ShiftModifier},
      {"Shift+Enter of the keypad", Qt::Key_Enter, Qt::ShiftModifier | Qt::KeypadModifier},
  };
  for (const auto& key : keys) {
    SCOPED_TRACE(key.Name);
    TTVCBProjectObjectSection section(Project().Flowcharts->MainFlowchart()->Root.get());
    section.FinalConditions = {"true"};
    section.FinalRequires = {"1"};
    section.FinalPoints = {"0"};
    bool openAfterKey = true;
    // EditBlock keeps the window open until it closes, so the typing is scheduled on a zero-delay
    // timer that runs during that wait; if the key leaves the window open, reject ends it so the
    // loop cannot hang.
    QTimer::singleShot(0, Form.get(), [&] {
      ASSERT_TRUE(QTest::qWaitForWindowActive(Form.get()));
      QTableWidget& grid = *Form->BlockContentPage().SectionPage().SectionStringGrid;
      grid.setCurrentCell(0, scCondition);
      grid.editItem(grid.item(0, scCondition));
      auto* edit = grid.findChild<QLineEdit*>();
      ASSERT_NE(edit, nullptr);
      // Selecting all first makes the typed text replace "true" rather than add to it.
      edit->selectAll();
      QTest::keyClicks(edit, QStringLiteral("k > 0"));
      QTest::keyClick(edit, key.Key, key.Modifiers);
      openAfterKey = Form->isVisible();
      if (openAfterKey) Form->reject();
    });
    Form->EditBlock(&section);
    EXPECT_FALSE(openAfterKey);
    // The cell editor was still open when the key closed the window, yet the typed condition is
    // the one stored.
    EXPECT_EQ(section.FinalConditions, (Items{"k > 0"}));
  }
}

}  // namespace
