// The New Project page's templates in the real main window: the function list, the variable
// watch and the menu follow the new project.

#include "tests/app/MainFormFixture.h"

#include "app/LanguageTables.h"
#include "app/ProjectCommands.h"
#include "app/ProjectTemplates.h"
#include "app/menuframe/NewProjectPage.h"
#include "flowchart/editor/AlgorithmEditor.h"
#include "flowchart/model/FunctionFlowchart.h"
#include "flowchart/model/FunctionFlowchartList.h"
#include "ui/dialogs/DialogService.h"

#include <QListWidget>
#include <QScrollBar>
#include <QTest>
#include <QTreeWidget>

#include <functional>

namespace {

// The fixture puts a scripted dialog service in place of the form's dialogs for each test, so save
// questions and file choices take preset answers and are recorded.
class MainWindowTemplatesTest : public MainFormFixture {
public:
  using MainFormFixture::Form;
  using MainFormFixture::Load;
  using MainFormFixture::Run;

  void SetUp() override
  {
    MainFormFixture::SetUp();
    if (HasFatalFailure()) return;
    Form->ProjectCommands->Dialogs = &Dialogs;
    Form->show();
  }

  void TearDown() override
  {
    // The pointer is cleared before the base teardown, so the form never keeps a pointer to
    // Dialogs after this fixture is gone.
    Form->ProjectCommands->Dialogs = nullptr;
    MainFormFixture::TearDown();
  }

  void ChooseTemplate(int index)
  {
    Form->RibbonMainMenuClick();
    ASSERT_TRUE(Form->MenuFrame);
    Form->MenuFrame->SelectPage(TMenuFrame::pgNew);
    // Events are processed so the template list is laid out before an item's rectangle is read.
    QCoreApplication::processEvents();
    QListWidget* list = Form->MenuFrame->NewProjectPage()->TemplateList();
    // The template is looked up by its caption in the current language and must match exactly one
    // item. A real mouse click then goes through the page's own handler.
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
  // The modified project gets one "don't save" answer, and exactly one question must be asked.
  Dialogs.TaskAnswers = {saDontSave};
  ChooseTemplate(ptEmpty);
  EXPECT_EQ(Dialogs.AskedTasks.size(), 1u);
  EXPECT_EQ(Form->Editor->Project()->Flowcharts->Count(), 1);
  EXPECT_EQ(Form->lstFuncs->count(), 1);
  EXPECT_TRUE(Form->MenuFrame.isNull() || !Form->MenuFrame->IsOpenAndVisible());

  // The project is marked unmodified so the next template asks nothing, since no answers are
  // queued.
  Form->Editor->Project()->Modified = false;
  ChooseTemplate(ptFunctionCall);
  EXPECT_EQ(Form->lstFuncs->count(), 2);
  EXPECT_EQ(Form->lstFuncs->item(1)->text(), QStringLiteral("f()"));

  Form->Editor->Project()->Modified = false;
  ChooseTemplate(ptAbsoluteValue);
  EXPECT_EQ(Form->lstFuncs->count(), 1);
  // The watch must show one top-level entry with the single variable a of the absolute value
  // template.
  ASSERT_EQ(Form->VST->topLevelItemCount(), 1);
  ASSERT_EQ(Form->VST->topLevelItem(0)->childCount(), 1);
  EXPECT_EQ(Form->VST->topLevelItem(0)->child(0)->text(0), QStringLiteral("a"));
}

// A chart shown for the first time starts at its top, however far the chart before it was
// scrolled, and whether or not it fits the window.
TEST_F(MainWindowTemplatesTest, AChartShownForTheFirstTimeStartsAtItsTop)
{
  const QString tall = DataPath("every_kind.ndproj");
  const struct {
    const char* Name;
    std::function<void(MainWindowTemplatesTest&)> Show;
  } ways[] = {
      {"a template from the file menu", [](MainWindowTemplatesTest& t) { t.ChooseTemplate(ptAbsoluteValue); }},
      {"a blank project", [](MainWindowTemplatesTest& t) { ASSERT_TRUE(t.Run("acProjectNewBlank")); }},
      {"the same tall project opened again from the file menu",
       [tall](MainWindowTemplatesTest& t) {
         t.Form->RibbonMainMenuClick();
         ASSERT_TRUE(t.Form->MenuFrame);
         t.Dialogs.FileAnswers = {tall};
         ASSERT_TRUE(t.Form->ProjectCommands->Open());
       }},
      {"another function chosen in the list",
       [](MainWindowTemplatesTest& t) {
         t.Load("functions.ndproj");
         // The second project is scrolled down too, so choosing row 1 shows a function never shown
         // before while the view is far from the top.
         t.Form->Editor->DoScroll(Qt::Vertical, TTVCBEditorScroll::esEnd);
         t.Form->lstFuncs->setCurrentRow(1);
       }},
  };
  for (const auto& way : ways) {
    SCOPED_TRACE(way.Name);
    // Each round loads the tall project directly and scrolls to its end, so every way starts from
    // the same chart scrolled away from its top.
    Form->Editor->Project()->LoadFromFile(tall.toStdString());
    Form->Editor->Project()->Modified = false;
    Form->RefreshFunctionList();
    QCoreApplication::processEvents();
    Form->Editor->DoScroll(Qt::Vertical, TTVCBEditorScroll::esEnd);
    ASSERT_GT(Form->Editor->ScrollPos().y(), 0) << "the chart is taller than the view";

    way.Show(*this);
    QCoreApplication::processEvents();
    EXPECT_EQ(Form->Editor->ScrollPos(), QPoint(0, 0));
    EXPECT_EQ(Form->Editor->verticalScrollBar()->value(), 0);
    const TTVCBFunctionFlowchart* shown = Form->Editor->GetActiveFlowchart();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->Root->Location.Top, 0) << "the start block is in view";
    // An open file menu is closed so the next round does not start with the menu up.
    if (Form->MenuFrame) CloseMenuFrame(Form->MenuFrame);
  }
}

}  // namespace
