// The project manager as a whole: the page a block opens, and the texts of the window's own
// controls and actions.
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
#include "windows/funcsmng/ProjectPage.h"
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

class FuncsMngFormTest : public ::testing::Test {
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

TEST_F(FuncsMngFormTest, StartStopBlockOpensTheFunctionsPage)
{
  Form->OpenBlock(Project().Flowcharts->MainFlowchart()->Root.get());
  EXPECT_EQ(Form->CurrentPage(), TFuncsMngForm::pgFuncs);
  EXPECT_EQ(Form->BlockContentPage().EditedBlock(), nullptr);
}

}  // namespace

namespace {

TEST(FuncsMngFormTexts, TextsComeFromTheHostAndOkStaysOk)
{
  TTVCBHeadlessEditor editor;
  TFuncsMngHost host;
  host.Editor = &editor;
  host.Text = [](std::uint64_t id) { return QStringLiteral("#%1").arg(id); };
  TFuncsMngForm form(host);
  form.ShowPage(TFuncsMngForm::pgFuncs);
  EXPECT_EQ(form.windowTitle(), "#2068");
  EXPECT_EQ(form.lbTitle->text(), "#2070");
  EXPECT_EQ(form.acRemoveVar->text(), "#4208");
  EXPECT_EQ(form.acRemoveVar->toolTip(), "#4209");
  EXPECT_EQ(form.acNewCond->toolTip(), "#4200");
  EXPECT_EQ(form.FunctionsPage().DataStringGrid->horizontalHeaderItem(dcDefault)->text(), "#2079");
  EXPECT_EQ(form.FunctionsPage().lbUnableToEdit->text(), "#2080");
  EXPECT_EQ(form.FunctionsPage().PickLists().Arrays, (QStringList{"#2084", "#2085", "#2086", "#2087"}));
  EXPECT_EQ(form.FunctionsPage().PickLists().Types.size(), 5);
  EXPECT_EQ(form.FButtonOK->Caption(), "OK");
}

}  // namespace
