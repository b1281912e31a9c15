// The New Project page's templates in the real main window: the function list, the variable
// watch and the menu follow the new project.

#include "tests/app/MainFormFixture.h"

#include "app/LanguageTables.h"
#include "app/ProjectCommands.h"
#include "app/ProjectTemplates.h"
#include "app/menuframe/NewProjectPage.h"
#include "flowchart/model/FunctionFlowchartList.h"
#include "ui/dialogs/DialogService.h"

#include <QListWidget>
#include <QTest>
#include <QTreeWidget>

namespace {

class MainWindowTemplatesTest : public MainFormFixture {
protected:
  void SetUp() override
  {
    MainFormFixture::SetUp();
    if (HasFatalFailure()) return;
    Form->ProjectCommands->Dialogs = &Dialogs;
    Form->show();
  }

  void TearDown() override
  {
    Form->ProjectCommands->Dialogs = nullptr;
    MainFormFixture::TearDown();
  }

  void ChooseTemplate(int index)
  {
    Form->RibbonMainMenuClick();
    ASSERT_TRUE(Form->MenuFrame);
    Form->MenuFrame->SelectPage(TMenuFrame::pgNew);
    QCoreApplication::processEvents();
    QListWidget* list = Form->MenuFrame->NewProjectPage()->TemplateList();
    const auto found = list->findItems(TemplateNames[static_cast<std::size_t>(index)], Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(found.first()).center());
  }

  TNDScriptedDialogService Dialogs;
};

// A template replaces a project of several functions: the function list and the watch show
// only the new project's functions and variables, and the menu closes.
TEST_F(MainWindowTemplatesTest, FunctionListAndWatchShowTheNewProject)
{
  Load("functions.ndproj");
  ASSERT_GT(Form->lstFuncs->count(), 2);
  Form->Editor->Project()->Modified = true;
  Dialogs.TaskAnswers = {saDontSave};
  ChooseTemplate(ptEmpty);
  EXPECT_EQ(Dialogs.AskedTasks.size(), 1u);
  EXPECT_EQ(Form->Editor->Project()->Flowcharts->Count(), 1);
  EXPECT_EQ(Form->lstFuncs->count(), 1);
  EXPECT_TRUE(Form->MenuFrame.isNull() || !Form->MenuFrame->IsOpenAndVisible());

  Form->Editor->Project()->Modified = false;
  ChooseTemplate(ptFunctionCall);
  EXPECT_EQ(Form->lstFuncs->count(), 2);
  EXPECT_EQ(Form->lstFuncs->item(1)->text(), QStringLiteral("f()"));

  Form->Editor->Project()->Modified = false;
  ChooseTemplate(ptAbsoluteValue);
  EXPECT_EQ(Form->lstFuncs->count(), 1);
  ASSERT_EQ(Form->VST->topLevelItemCount(), 1);
  ASSERT_EQ(Form->VST->topLevelItem(0)->childCount(), 1);
  EXPECT_EQ(Form->VST->topLevelItem(0)->child(0)->text(0), QStringLiteral("a"));
}

}  // namespace
