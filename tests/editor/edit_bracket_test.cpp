// Every edit command of a chart records exactly one undo step, and undo and redo bring back the
// chart's text before and after the edit.
#include "EditorTestUtil.h"

#include "flowchart/model/CommentBlock.h"
#include "flowchart/model/IfBlock.h"
#include "flowchart/model/ProjectClipboard.h"
#include "flowchart/model/WhileBlock.h"

#include <pugixml.hpp>

#include <functional>
#include <sstream>
#include <string>

namespace {

// Adds to the editor fixture a small known chart and an XML text of it, so a chart before and
// after an edit can be compared as whole text.
struct TEditBracket : TEditorFixture {
  // Point into the chart, so that cases can select blocks inside the if's and while's bodies.
  TTVCBProjectObjectIf* If = nullptr;
  TTVCBProjectObjectWhile* While = nullptr;

  // a := 1, an if with b := 2 in its true branch, a while holding a comment, c := 3.
  void BuildChart()
  {
    Body().Add(new TTVCBProjectObjectAssign("a := 1"));
    If = new TTVCBProjectObjectIf();
    If->TrueBody->Add(new TTVCBProjectObjectAssign("b := 2"));
    Body().Add(If);
    While = new TTVCBProjectObjectWhile();
    While->Body->Add(new TTVCBProjectObjectComment());
    Body().Add(While);
    Body().Add(new TTVCBProjectObjectAssign("c := 3"));
    Chart().Root->SetEditor(Editor.get());
    Editor->Relayout();
  }

  void Select(TTVCBProjectObject* block, TTVCBProjectObjects* list)
  {
    Chart().Selected = block;
    Chart().SelectedList = list;
    // Sets the block's own flag as well as the chart's selection pointer and list.
    block->Selected = true;
  }

  std::string ChartXml()
  {
    pugi::xml_document document;
    // The chart is saved under a function element and printed with a two-space indent, so any
    // change to its saved form shows up as a different string.
    Chart().SaveToXML(document.append_child("function"));
    std::ostringstream out;
    document.print(out, "  ");
    return out.str();
  }
};

struct TEditCase {
  const char* Name;
  // Sets up the selection, clip or drag the command needs; runs before the text is taken.
  std::function<void(TEditBracket&)> Prepare;
  std::function<void(TEditBracket&)> Command;
};

TEST_F(TEditBracket, EachEditRecordsOneUndoStepThatUndoAndRedoReplay)
{
  const TEditCase cases[] = {
      {"cut", [](TEditBracket& t) { t.Select(t.Body().GetItem(0), &t.Body()); },
       [](TEditBracket& t) { t.Chart().Cut(); }},
      {"paste after the selection",
       [](TEditBracket& t) {
         // The if block is the clip; it is pasted after the comment in the while's body.
         t.Chart().Clipboard->SetClip(t.If);
         t.Select(t.While->Body->GetItem(0), t.While->Body.get());
       },
       [](TEditBracket& t) { t.Chart().Paste(); }},
      {"paste without a selection", [](TEditBracket& t) { t.Chart().Clipboard->SetClip(t.Body().GetItem(3)); },
       [](TEditBracket& t) { t.Chart().Paste(); }},
      {"delete the selection", [](TEditBracket& t) { t.Select(t.If->TrueBody->GetItem(0), t.If->TrueBody.get()); },
       [](TEditBracket& t) { EXPECT_TRUE(t.Chart().DeleteSelected()); }},
      {"delete every block of a kind", [](TEditBracket&) {},
       [](TEditBracket& t) { t.Chart().DeleteAllOfKind(&t.Body(), pokAssign); }},
      {"drop a palette block",
       [](TEditBracket& t) {
         t.Editor->OnCreateObject = [](std::unique_ptr<TTVCBProjectObject>& block) {
           block = std::make_unique<TTVCBProjectObjectAssign>("dropped := 1");
         };
         t.Editor->SetDragging(true);
         // Index 1 of the while's body, right after its comment.
         t.Chart().DropTarget = TTVCBInsertionTarget{QPoint(5, 5), t.While->Body.get(), 1};
       },
       [](TEditBracket& t) { EXPECT_TRUE(t.Editor->FinishDrop()); }},
  };
  for (const TEditCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // A new editor for each case gives fresh undo and redo lists, so the counts belong to this
    // command alone.
    Editor = std::make_unique<TTVCBAlgorithmEditor>();
    // The fixture's handler belonged to the replaced editor, so it is installed again.
    Editor->OnChange = [this](TTVCBAlgorithmEditor*) { ++Changes; };
    BuildChart();
    c.Prepare(*this);
    const std::string before = ChartXml();
    const int changesBefore = Changes;

    c.Command(*this);
    const std::string after = ChartXml();
    EXPECT_NE(after, before);
    // One undo step per command, no matter how much of the chart it touched, and an empty redo
    // list.
    EXPECT_EQ(Chart().Clipboard->UndoList.Count(), 1);
    EXPECT_EQ(Chart().Clipboard->RedoList.Count(), 0);
    EXPECT_GT(Changes, changesBefore);

    Chart().Undo();
    EXPECT_EQ(ChartXml(), before);
    EXPECT_EQ(Chart().Clipboard->UndoList.Count(), 0);
    Chart().Redo();
    EXPECT_EQ(ChartXml(), after);
    EXPECT_EQ(Chart().Clipboard->UndoList.Count(), 1);
  }
}

TEST_F(TEditBracket, ARefusedChangeRecordsAndReportsNothing)
{
  BuildChart();
  // A snapshot followed by an undo leaves one redo entry, which a refused edit must keep.
  Chart().Clipboard->SaveSnapshot();
  Chart().Undo();
  ASSERT_EQ(Chart().Clipboard->RedoList.Count(), 1);
  const std::string before = ChartXml();
  const int changesBefore = Changes;

  // A function returning false refuses the edit: no step is kept and no change is reported.
  EXPECT_FALSE(Chart().Edit([] { return false; }));
  EXPECT_EQ(ChartXml(), before);
  EXPECT_EQ(Chart().Clipboard->UndoList.Count(), 0);
  // The redo history survives a refused change.
  EXPECT_EQ(Chart().Clipboard->RedoList.Count(), 1);
  EXPECT_EQ(Changes, changesBefore);
}

TEST_F(TEditBracket, AFormattingChangeIsOneLine)
{
  BuildChart();
  TTVCBProjectObject* block = Body().GetItem(0);
  const std::string before = ChartXml();

  // A function returning nothing counts as accepted; a font colour change alone must change the
  // saved text and undo as one step.
  EXPECT_TRUE(Chart().Edit([&] { block->Font.Color = 0x0000FF; }));
  const std::string after = ChartXml();
  EXPECT_NE(after, before);
  EXPECT_EQ(Chart().Clipboard->UndoList.Count(), 1);
  Chart().Undo();
  EXPECT_EQ(ChartXml(), before);
  Chart().Redo();
  EXPECT_EQ(ChartXml(), after);
}

}  // namespace
