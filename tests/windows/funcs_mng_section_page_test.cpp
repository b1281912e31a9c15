// The project manager's section page: the final conditions and the layout of the page.
#include "expr/AlgTables.h"
#include "flowchart/model/AlgorithmProject.h"
#include "flowchart/model/AssignBlock.h"
#include "flowchart/model/BreakpointBlock.h"
#include "flowchart/model/CallBlock.h"
#include "flowchart/model/CommentBlock.h"
#include "flowchart/model/ForBlock.h"
#include "flowchart/model/HeadlessEditor.h"
#include "flowchart/model/IfBlock.h"
#include "flowchart/model/InputBlock.h"
#include "flowchart/model/OutputBlock.h"
#include "flowchart/model/RaiseBlock.h"
#include "flowchart/model/RepeatBlock.h"
#include "flowchart/model/SectionBlock.h"
#include "flowchart/model/StartStopBlock.h"
#include "flowchart/model/WhileBlock.h"
#include "ui/buttons/Button.h"
#include "ui/menus/PopupMenu.h"
#include "ui/toggle/Switch.h"
#include "windows/BlockContent.h"
#include "windows/FormWidgets.h"
#include "windows/FuncsMngForm.h"
#include "windows/funcsmng/BlockContentPage.h"
#include "windows/funcsmng/FunctionsPage.h"
#include "windows/funcsmng/SectionPage.h"

#include <Qsci/qsciscintilla.h>

#include <QAction>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <deque>

namespace {

using Items = std::vector<std::string>;

class SectionPageTest : public ::testing::Test {
protected:
  void SetUp() override
  {
    ResetAlgTables();
    AlgReturnKindNames = {"nothing", "integer", "floating point number", "boolean", "string", "character"};
    TFuncsMngHost host;
    host.Editor = &Editor;
    host.StudentLogin = [this]() -> std::optional<QString> { return Student; };
    host.Applied = [this] { ++Applied; };
    Form = std::make_unique<TFuncsMngForm>(host);
    Form->InputQuery = [this](const QString& caption, const QString&,
                              const QString& initial) -> std::optional<QString> {
      Asked.push_back(caption + "|" + initial);
      if (Answers.empty()) return std::nullopt;
      std::optional<QString> answer = Answers.front();
      Answers.pop_front();
      return answer;
    };
    Form->TaskDialog = [this](const TTaskDialogRequest& request) {
      Questions.push_back(request.Title);
      const int answer = Choices.empty() ? 7 : Choices.front();
      if (!Choices.empty()) Choices.pop_front();
      return answer;
    };
    Project().Modified = false;
  }

  TTVCBAlgorithmProject& Project() { return *Editor.Project(); }
  TTVCBAlgMemoryManager& Function(std::int64_t i) { return *Project().Flowcharts->GetItem(i)->MemoryManager; }

  // Adds a function through the window, as a user would.
  void AddFunction(const QString& name)
  {
    Answers.push_back(name);
    Form->acNewFunc->trigger();
  }

  void SetCell(int row, int column, const QString& text)
  {
    Form->FunctionsPage().DataStringGrid->item(row, column)->setText(text);
  }

  TTVCBHeadlessEditor Editor;
  std::unique_ptr<TFuncsMngForm> Form;
  std::optional<QString> Student;
  std::deque<std::optional<QString>> Answers;
  std::deque<int> Choices;
  QStringList Asked;
  QStringList Questions;
  int Applied = 0;
};

TEST_F(SectionPageTest, SectionConditions)
{
  TTVCBProjectObjectSection section(Project().Flowcharts->MainFlowchart()->Root.get());
  section.FinalConditions = {"x > 0", "  "};
  section.FinalRequires = {"1", "7"};
  section.FinalPoints = {"5", "5000"};
  Form->OpenBlock(&section);
  // Loaded values are shown as they are until stored.
  ASSERT_EQ(Form->BlockContentPage().SectionPage().SectionRows().size(), 2u);
  EXPECT_EQ(Form->BlockContentPage().SectionPage().SectionRows()[1], (TSectionRow{"  ", "7", "5000"}));
  EXPECT_TRUE(Form->acRemoveCond->isEnabled());

  Form->acNewCond->trigger();
  Form->BlockContentPage().SectionPage().SectionStringGrid->setCurrentCell(0, 0);
  Form->acRemoveCond->trigger();
  Form->show();
  Form->FButtonOK->Click();
  EXPECT_EQ(section.FinalConditions, (Items{"true", "true"}));
  EXPECT_EQ(section.FinalRequires, (Items{"1", "1"}));
  EXPECT_EQ(section.FinalPoints, (Items{"1", "0"}));

  Form->OpenBlock(&section);
  Form->BlockContentPage().SectionPage().SectionStringGrid->item(1, scRequired)->setCheckState(Qt::Unchecked);
  EXPECT_EQ(Form->BlockContentPage().SectionPage().SectionRows()[1][scRequired], "0");
  while (Form->BlockContentPage().SectionPage().SectionStringGrid->rowCount() > 0) {
    Form->BlockContentPage().SectionPage().SectionStringGrid->setCurrentCell(0, 0);
    Form->acRemoveCond->trigger();
  }
  EXPECT_FALSE(Form->acRemoveCond->isEnabled());
  Form->show();
  Form->close();
  EXPECT_TRUE(section.FinalConditions.empty() && section.FinalRequires.empty() && section.FinalPoints.empty());
}

TEST_F(SectionPageTest, SectionPageKeepsAThirdForEachPart)
{
  TTVCBProjectObjectSection section(Project().Flowcharts->MainFlowchart()->Root.get());
  Form->OpenBlock(&section);
  Form->show();
  QApplication::processEvents();
  const int height = Form->BlockContentPage().SectionPage().Splitter2->height();
  Form->BlockContentPage().SectionPage().Splitter2->setSizes({height / 10, height - height / 10});
  Form->BlockContentPage().SectionPage().BalanceSectionPage();
  const QList<int> sizes = Form->BlockContentPage().SectionPage().Splitter2->sizes();
  EXPECT_NEAR(sizes[0], sizes[1], 8);
}

// Typing into a cell through its editor, as a user does, and leaving it with Enter.
void EditCell(QTableWidget& grid, int row, int column, const QString& text)
{
  grid.setCurrentCell(row, column);
  grid.editItem(grid.item(row, column));
  auto* edit = grid.findChild<QLineEdit*>();
  ASSERT_NE(edit, nullptr);
  edit->setText(text);
  QTest::keyClick(edit, Qt::Key_Return);
  // The view commits on a queued call; the closed editor then goes, so the next edit finds its own.
  QCoreApplication::sendPostedEvents();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST_F(SectionPageTest, SectionShortcutsAndCellEdits)
{
  TTVCBProjectObjectSection section(Project().Flowcharts->MainFlowchart()->Root.get());
  Form->OpenBlock(&section);
  Form->show();
  QApplication::setActiveWindow(Form.get());
  QTest::keyClick(Form.get(), Qt::Key_N, Qt::ControlModifier);
  QTest::keyClick(Form.get(), Qt::Key_N, Qt::ControlModifier);
  ASSERT_EQ(Form->BlockContentPage().SectionPage().SectionStringGrid->rowCount(), 2);
  EXPECT_EQ(Form->BlockContentPage().SectionPage().SectionRows()[0], NewSectionRow());
  EditCell(*Form->BlockContentPage().SectionPage().SectionStringGrid, 0, scCondition, "  ");
  EditCell(*Form->BlockContentPage().SectionPage().SectionStringGrid, 0, scPoints, "2000");
  EditCell(*Form->BlockContentPage().SectionPage().SectionStringGrid, 1, scPoints, "word");
  EXPECT_EQ(Form->BlockContentPage().SectionPage().SectionRows()[0], (TSectionRow{"true", "1", "1"}));
  EXPECT_EQ(Form->BlockContentPage().SectionPage().SectionRows()[1][scPoints], "0");
  Form->BlockContentPage().SectionPage().SectionStringGrid->setCurrentCell(1, 0);
  QTest::keyClick(Form.get(), Qt::Key_D, Qt::ControlModifier);
  EXPECT_EQ(Form->BlockContentPage().SectionPage().SectionStringGrid->rowCount(), 1);
  Form->close();
  EXPECT_EQ(section.FinalPoints, (Items{"1"}));
  EXPECT_TRUE(Project().Modified);
}

}  // namespace
