// Every change of a chart, from whichever window it comes, is one undo step of its own: undoing
// the changes one by one takes back exactly one change each, and redo brings them back.
#include "tests/app/ClassroomFixture.h"

#include "app/ActionList.h"
#include "flowchart/editor/AlgorithmEditor.h"
#include "flowchart/model/AssignBlock.h"
#include "flowchart/model/FunctionFlowchart.h"
#include "flowchart/model/IfBlock.h"
#include "flowchart/model/ProjectClipboard.h"
#include "flowchart/model/SectionBlock.h"
#include "windows/FuncsMngForm.h"

#include <QAction>
#include <QApplication>
#include <QTimer>

#include <pugixml.hpp>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace {

class MainWindowUndoTest : public ClassroomFixture {
public:
  // The changes of the table below reach the window through the fixture.
  using ClassroomFixture::Form;
  using ClassroomFixture::Run;

  TTVCBFunctionFlowchart& Chart() { return *Form->Editor->Project()->Flowcharts->GetItem(0); }
  TTVCBProjectObjects& Body() { return *Chart().Root->Body; }

  std::string ChartXml()
  {
    pugi::xml_document document;
    Chart().SaveToXML(document.append_child("function"));
    std::ostringstream out;
    document.print(out, "  ");
    return out.str();
  }

  void Select(TTVCBProjectObject* block)
  {
    Chart().Root->ForEach([block](TTVCBProjectObject* b) { b->Selected = b == block; });
    Chart().Selected = block;
    Chart().SelectedList = &Body();
    Form->UpdateAllActions();
  }

  // F2 on the block, then typing over the first field's text and Enter, as a user does.
  void TypeInBlockEditor(TTVCBProjectObject* block, const QString& text)
  {
    Select(block);
    TFuncsMngForm& editor = Form->ProjectManager();
    bool typed = false;
    QTimer::singleShot(0, [&] {
      QWidget* field = editor.focusWidget();
      ASSERT_NE(field, nullptr);
      QTest::keyClicks(field, text);
      QTest::keyClick(field, Qt::Key_Return);
      typed = true;
    });
    // Should Enter not close the window, the test still ends.
    QTimer::singleShot(5000, &editor, [&editor] { editor.reject(); });
    ASSERT_TRUE(Run("acBlockContent"));
    EXPECT_TRUE(typed);
  }
};

struct TChange {
  const char* Name;
  std::function<void(MainWindowUndoTest&)> Make;
};

TEST_F(MainWindowUndoTest, EachChangeFromEveryWindowIsOneUndoStepOfItsOwn)
{
  SignInAsTeacher();
  // The shown chart: a condition, an assignment and a test section.
  auto* condition = new TTVCBProjectObjectIf();
  condition->Condition = "a > 0";
  Body().Add(condition);
  Body().Add(new TTVCBProjectObjectAssign("a := 1"));
  auto* section = new TTVCBProjectObjectSection(Chart().Root.get());
  section->Name = "First";
  Body().Add(section);
  Chart().Root->SetEditor(Form->Editor.get());
  Form->RefreshFunctionList();

  const TChange changes[] = {
      {"a breakpoint dropped from the Insert tab",
       [](MainWindowUndoTest& t) {
         ASSERT_TRUE(t.Run("acInsertBlockBreakpoint"));
         t.Chart().DropTarget = TTVCBInsertionTarget{QPoint(5, 5), &t.Body(), 0};
         EXPECT_TRUE(t.Form->Editor->FinishDrop());
       }},
      {"a condition typed in the block editor",
       [condition](MainWindowUndoTest& t) { t.TypeInBlockEditor(condition, QStringLiteral("b < 10")); }},
      {"bold from the Design tab",
       [condition](MainWindowUndoTest& t) {
         t.Select(condition);
         ASSERT_TRUE(t.Run("acFontBold"));
       }},
      {"a lock against deleting",
       [condition](MainWindowUndoTest& t) {
         t.Select(condition);
         ASSERT_TRUE(t.Run("acCollabBlockDel"));
       }},
      {"a section renamed in the section editor",
       [section](MainWindowUndoTest& t) { t.TypeInBlockEditor(section, QStringLiteral("Second")); }},
      {"Lock All", [](MainWindowUndoTest& t) { ASSERT_TRUE(t.Run("acCollabBlockAll")); }},
      {"Unlock All", [](MainWindowUndoTest& t) { ASSERT_TRUE(t.Run("acCollabUnblockAll")); }},
  };

  std::vector<std::string> charts{ChartXml()};
  for (const TChange& change : changes) {
    SCOPED_TRACE(change.Name);
    change.Make(*this);
    const std::string after = ChartXml();
    EXPECT_NE(after, charts.back()) << "the change reached the chart";
    charts.push_back(after);
    EXPECT_EQ(Chart().Clipboard->UndoList.Count(), static_cast<std::int64_t>(charts.size() - 1));
  }
  EXPECT_EQ(condition->Condition, "b < 10");
  EXPECT_EQ(section->Name, "Second");

  // Each undo takes back the newest change and nothing before it.
  for (std::size_t i = charts.size() - 1; i > 0; --i) {
    SCOPED_TRACE(changes[i - 1].Name);
    ASSERT_TRUE(Run("acUndo"));
    EXPECT_EQ(ChartXml(), charts[i - 1]);
  }
  EXPECT_FALSE(Form->ActionList1->Action("acUndo")->isEnabled());
  for (std::size_t i = 1; i < charts.size(); ++i) {
    SCOPED_TRACE(changes[i - 1].Name);
    ASSERT_TRUE(Run("acRedo"));
    EXPECT_EQ(ChartXml(), charts[i]);
  }
}

TEST_F(MainWindowUndoTest, ABlockEditorClosedWithoutAChangeRecordsNothing)
{
  auto* condition = new TTVCBProjectObjectIf();
  condition->Condition = "a > 0";
  Body().Add(condition);
  Chart().Root->SetEditor(Form->Editor.get());
  Form->RefreshFunctionList();

  // The same text typed again is no change.
  TypeInBlockEditor(condition, QStringLiteral("a > 0"));
  EXPECT_EQ(Chart().Clipboard->UndoList.Count(), 0);
  EXPECT_FALSE(Form->ActionList1->Action("acUndo")->isEnabled());
}

}  // namespace
