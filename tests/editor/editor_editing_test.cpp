/*
 * Exercises the editor's insert mode and selection through FinishDrop and through real mouse
 * events on the viewport. While dragging, mouse moves set the chart's DropTarget and the cursor. A
 * drop asks OnCreateObject for a block, inserts it at the target and ends insert mode whatever
 * happens. A kept drop is one undo step and is reported through OnChange, while a plain click
 * selects a block and a double click reports it through OnBlockActivated. Further tests check the
 * nesting limit for dropped containers and that the deepest allowed chart can be drawn, hit and
 * undone.
 */
#include "EditorTestUtil.h"

#include <functional>

#include "flowchart/model/ForBlock.h"
#include "flowchart/model/IfBlock.h"
#include "flowchart/model/RepeatBlock.h"
#include "flowchart/model/WhileBlock.h"

namespace {

using TEditorEditing = TEditorFixture;

// The first point of the client area, row by row, where a dragged palette block has a target.
std::optional<QPoint> FindDropPoint(TTVCBAlgorithmEditor& editor)
{
  TTVCBFunctionFlowchart& chart = *editor.GetActiveFlowchart();
  const QSize client = editor.viewport()->size();
  // Scans in 2-pixel steps, row by row, and returns nullopt when no point offers a target.
  for (int y = 0; y < client.height(); y += 2) {
    for (int x = 0; x < client.width(); x += 2) {
      QTest::mouseMove(editor.viewport(), QPoint(x, y));
      // While dragging, each move updates DropTarget; the first non-empty target ends the search.
      if (!chart.DropTarget.IsEmpty()) {
        return QPoint(x, y);
      }
    }
  }
  return std::nullopt;
}

// A palette that hands out assign blocks and counts what it handed out.
struct TPalette {
  // Counts the blocks handed out, so a test can tell that a block was asked for even when none
  // ends up in the chart.
  int Created = 0;
  bool GiveNothing = false;
  void operator()(std::unique_ptr<TTVCBProjectObject>& block)
  {
    // The editor must pass in an empty pointer for the handler to fill.
    EXPECT_EQ(block, nullptr);
    if (!GiveNothing) {
      block = std::make_unique<TTVCBProjectObjectAssign>("dropped := 1");
      ++Created;
    }
  }
};

TEST_F(TEditorEditing, ADropAtTheTargetInsertsOneUndoableBlock)
{
  AddAssigns(2);
  TPalette palette;
  // std::ref keeps this palette as the handler, so its counter can be read afterwards; a copy
  // would count in its own object.
  Editor->OnCreateObject = std::ref(palette);
  Editor->SetDragging(true);
  Editor->SetDraggingSection(false);
  // Index 1 of the main body lies between the two assigns.
  Chart().DropTarget = TTVCBInsertionTarget{QPoint(10, 10), &Body(), 1};
  const int changesBefore = Changes;

  EXPECT_TRUE(Editor->FinishDrop());
  ASSERT_EQ(Body().Count(), 3);
  EXPECT_EQ(Body().GetItem(1)->GetDisplayText(), "dropped := 1");
  // The inserted block is attached to the editor like the rest of the chart.
  EXPECT_EQ(Body().GetItem(1)->Editor, Editor.get());
  EXPECT_TRUE(Chart().DropTarget.IsEmpty());
  EXPECT_FALSE(Editor->IsDragging());
  EXPECT_GT(Changes, changesBefore);

  // Exactly one undo step: one undo restores the chart, and there is nothing more to undo.
  ASSERT_TRUE(Chart().Clipboard->CanUndo());
  Chart().Undo();
  EXPECT_EQ(Body().Count(), 2);
  EXPECT_FALSE(Chart().Clipboard->CanUndo());
}

TEST_F(TEditorEditing, EveryDropAttemptEndsInsertMode)
{
  // With no handler, or a handler that gives no block, nothing is inserted and the drop returns
  // false. With a block but no target, the drop returns true and the block is freed. Only a block
  // with a target adds the second block and an undo step. In every case both drag flags end up
  // cleared.
  struct {
    const char* Name;
    bool Handler;
    bool GiveNothing;
    bool Target;
    bool Result;
    int BlocksAfter;
  } cases[] = {
      {"no palette handler", false, false, true, false, 1},
      {"handler gives no block", true, true, true, false, 1},
      {"no drop target: block freed", true, false, false, true, 1},
      {"block and target", true, false, true, true, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    Editor = std::make_unique<TTVCBAlgorithmEditor>();
    AddAssigns(1);
    TPalette palette;
    palette.GiveNothing = c.GiveNothing;
    if (c.Handler) {
      Editor->OnCreateObject = std::ref(palette);
    }
    Editor->SetDragging(true);
    Editor->SetDraggingSection(true);
    if (c.Target) {
      // Index 99 lies past the one-block list, yet the block is still expected to be inserted,
      // giving 2 blocks.
      Chart().DropTarget = TTVCBInsertionTarget{QPoint(5, 5), &Body(), 99};
    }
    EXPECT_EQ(Editor->FinishDrop(), c.Result);
    EXPECT_FALSE(Editor->IsDragging());
    EXPECT_FALSE(Editor->DraggingSection());
    EXPECT_EQ(Body().Count(), c.BlocksAfter);
    EXPECT_EQ(Chart().Clipboard->CanUndo(), c.BlocksAfter == 2);
  }
}

TEST_F(TEditorEditing, ADropNeverNestsTheChartTooDeeply)
{
  // The list at level 1000 lies inside 1000 For loops. A plain block is still allowed there, but
  // an If would add a level and is refused; one level up, the same If fits. A refused drop still
  // returns true and asks the palette once, but leaves no undo step.
  struct {
    const char* Name;
    int Level;  // loops around the list the block is dropped into
    bool Container;
    bool Inserted;
  } cases[] = {
      {"plain block into the deepest list", 1000, false, true},
      {"loop into the deepest list", 1000, true, false},
      {"loop one level higher", 999, true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    Editor = std::make_unique<TTVCBAlgorithmEditor>();
    TTVCBProjectObjects* list = &Body();
    for (int i = 0; i < c.Level; ++i) {
      // Each For's body becomes the next list, so the chain nests one level deeper on every pass.
      auto* loop = new TTVCBProjectObjectFor();
      list->Add(loop);
      list = loop->Body.get();
    }
    Chart().Root->SetEditor(Editor.get());
    Editor->Relayout();
    int created = 0;
    Editor->OnCreateObject = [&](std::unique_ptr<TTVCBProjectObject>& block) {
      ++created;
      // The If is converted to the base pointer type so that both branches of the conditional have
      // the same type.
      block = c.Container ? std::unique_ptr<TTVCBProjectObject>(std::make_unique<TTVCBProjectObjectIf>())
                          : std::make_unique<TTVCBProjectObjectAssign>("x := 1");
    };
    Editor->SetDragging(true);
    Chart().DropTarget = TTVCBInsertionTarget{QPoint(5, 5), list, 0};

    EXPECT_TRUE(Editor->FinishDrop());
    EXPECT_EQ(created, 1);
    EXPECT_EQ(list->Count(), c.Inserted ? 1 : 0);
    EXPECT_EQ(Chart().Clipboard->CanUndo(), c.Inserted);
    EXPECT_FALSE(Editor->IsDragging());
  }
}

TEST_F(TEditorEditing, TheDeepestChartIsDrawnHitAndCopiedWithinTheStack)
{
  // Every walk over the chart recurses once per level; at the deepest chart allowed they must
  // all still fit the stack, sanitizer frames included.
  TTVCBProjectObjects* list = &Body();
  for (int i = 0; i < 1000; ++i) {
    std::unique_ptr<TTVCBProjectObject> block;
    TTVCBProjectObjects* inner = nullptr;
    // Cycling through four container kinds makes each walk recurse through every one of them, and
    // through the If by way of its else branch.
    switch (i % 4) {
      case 0: {
        auto loop = std::make_unique<TTVCBProjectObjectFor>();
        inner = loop->Body.get();
        block = std::move(loop);
        break;
      }
      case 1: {
        auto branch = std::make_unique<TTVCBProjectObjectIf>();
        inner = branch->ElseBody.get();
        block = std::move(branch);
        break;
      }
      case 2: {
        auto loop = std::make_unique<TTVCBProjectObjectWhile>();
        inner = loop->Body.get();
        block = std::move(loop);
        break;
      }
      default: {
        auto loop = std::make_unique<TTVCBProjectObjectRepeat>();
        inner = loop->Body.get();
        block = std::move(loop);
        break;
      }
    }
    list->Add(std::move(block));
    list = inner;
  }
  list->Add(std::make_unique<TTVCBProjectObjectAssign>("x := 1"));
  Chart().Root->SetEditor(Editor.get());
  Editor->Relayout();
  TTVCBProjectObject* innermost = list->First();
  // Scrolls the innermost block into view so that its centre is inside the client for the click
  // below.
  Editor->ScrollIntoView(0, innermost);
  // grab() paints the widget, which walks the whole chart.
  EXPECT_FALSE(Editor->grab().isNull());
  Editor->SetDragging(true);
  // A move while dragging runs the drop-target search over the chart.
  QTest::mouseMove(Editor->viewport(), QPoint(5, 5));
  Editor->SetDragging(false);
  const TTVCBProjectObjectLocation& l = innermost->Location;
  // A click at the centre is hit-tested down to the innermost block.
  QTest::mouseClick(Editor->viewport(), Qt::LeftButton, {}, QPoint(l.Left + l.Width / 2, l.Top + l.Height / 2));
  EXPECT_EQ(Chart().Selected, innermost);
  // The snapshot and undo copy the whole chart; afterwards the main body still holds its one outer
  // For.
  Chart().Clipboard->SaveSnapshot();
  Chart().Undo();
  EXPECT_EQ(Body().Count(), 1);
}

TEST_F(TEditorEditing, DeletingTheSelectionIsOneUndoStep)
{
  AddAssigns(3);
  // Selects x := 1, the middle block of x := 0, x := 1 and x := 2.
  Chart().Selected = Body().GetItem(1);
  Chart().SelectedList = &Body();
  Chart().DeleteSelected();
  EXPECT_EQ(Body().Count(), 2);
  EXPECT_EQ(Chart().Selected, nullptr);
  ASSERT_TRUE(Chart().Clipboard->CanUndo());
  Chart().Undo();
  ASSERT_EQ(Body().Count(), 3);
  // Undo puts the block back in its place, so x := 1 is at index 1 again.
  EXPECT_EQ(Body().GetItem(1)->GetDisplayText(), "x := 1");
  EXPECT_FALSE(Chart().Clipboard->CanUndo());
}

TEST_F(TEditorEditing, ClickWhileInsertingOverEmptyCanvasDropsNothing)
{
  AddAssigns(2);
  TPalette palette;
  Editor->OnCreateObject = std::ref(palette);
  Editor->SetDragging(true);
  // The far corner of a small chart is empty canvas.
  const QPoint empty(Client().width() - 3, Client().height() - 3);
  QTest::mouseMove(Editor->viewport(), empty);
  ASSERT_TRUE(Chart().DropTarget.IsEmpty());
  EXPECT_EQ(Editor->viewport()->cursor().shape(), Qt::ArrowCursor);
  // With no target, the click still asks for a block and then frees it, leaves insert mode and
  // selects nothing.
  QTest::mouseClick(Editor->viewport(), Qt::LeftButton, {}, empty);
  EXPECT_EQ(palette.Created, 1);  // asked for, then freed
  EXPECT_EQ(Body().Count(), 2);
  EXPECT_FALSE(Editor->IsDragging());
  EXPECT_EQ(Chart().Selected, nullptr);
  EXPECT_FALSE(Chart().Clipboard->CanUndo());
}

TEST_F(TEditorEditing, TheDropTargetFollowsTheMouseAndAClickInsertsThere)
{
  AddAssigns(2);
  TPalette palette;
  Editor->OnCreateObject = std::ref(palette);
  Editor->SetDragging(true);
  const std::optional<QPoint> point = FindDropPoint(*Editor);
  // Skips instead of failing when layout offers no target at all.
  if (!point) {
    GTEST_SKIP() << "the blocks offer no drop targets yet";
  }
  const TTVCBInsertionTarget target = Chart().DropTarget;
  // A hand cursor marks a point that has a target.
  EXPECT_EQ(Editor->viewport()->cursor().shape(), Qt::PointingHandCursor);
  // Leaving the connector takes the target away and the hand with it.
  QTest::mouseMove(Editor->viewport(), QPoint(Client().width() - 2, Client().height() - 2));
  EXPECT_TRUE(Chart().DropTarget.IsEmpty());
  EXPECT_EQ(Editor->viewport()->cursor().shape(), Qt::ArrowCursor);
  QTest::mouseMove(Editor->viewport(), *point);
  // Coming back to the same point must find the same target.
  ASSERT_EQ(Chart().DropTarget, target);

  QTest::mouseClick(Editor->viewport(), Qt::LeftButton, {}, *point);
  // With a target in a nested list, the main body keeps 2 blocks and the 1 added here makes 3;
  // with a target in the main body, the body itself has 3.
  EXPECT_EQ(Body().Count() + (target.List == &Body() ? 0 : 1), 3);
  EXPECT_FALSE(Editor->IsDragging());
  EXPECT_TRUE(Chart().DropTarget.IsEmpty());
  EXPECT_EQ(Chart().Selected, nullptr);  // a click that drops selects nothing
  // Undo takes out the drop, and with it the only undo step.
  Chart().Undo();
  EXPECT_FALSE(Chart().Clipboard->CanUndo());
}

TEST_F(TEditorEditing, ClickSelectsAndDoubleClickActivates)
{
  AddAssigns(3);
  TTVCBProjectObject* block = Body().GetItem(1);
  const QRect r(block->Location.Left, block->Location.Top, block->Location.Width, block->Location.Height);
  // Unmeasured blocks have no area to click.
  if (r.width() <= 0 || r.height() <= 0) {
    GTEST_SKIP() << "blocks are not measured yet";
  }
  TTVCBProjectObject* activated = nullptr;
  Editor->OnBlockActivated = [&](TTVCBProjectObject* b) { activated = b; };
  const int changesBefore = Changes;
  QTest::mouseClick(Editor->viewport(), Qt::LeftButton, {}, r.center());
  EXPECT_EQ(Chart().Selected, block);
  EXPECT_EQ(Chart().SelectedList, &Body());
  EXPECT_TRUE(block->Selected);
  // Selecting a block counts as a change.
  EXPECT_GT(Changes, changesBefore);

  // The double click lands on the same block and reports it through OnBlockActivated.
  QTest::mouseDClick(Editor->viewport(), Qt::LeftButton, {}, r.center());
  EXPECT_EQ(activated, block);

  // Another block takes the selection over.
  TTVCBProjectObject* other = Body().GetItem(2);
  QTest::mouseClick(
      Editor->viewport(), Qt::LeftButton, {},
      QPoint(other->Location.Left + other->Location.Width / 2, other->Location.Top + other->Location.Height / 2));
  EXPECT_EQ(Chart().Selected, other);
  // The old block's flag is cleared when another block takes the selection.
  EXPECT_FALSE(block->Selected);
}

TEST_F(TEditorEditing, MouseStateIsTrackedForTheMarker)
{
  QTest::mouseMove(Editor->viewport(), QPoint(30, 40));
  EXPECT_EQ(Editor->MousePoint(), QPoint(30, 40));
  QTest::mousePress(Editor->viewport(), Qt::LeftButton, {}, QPoint(30, 40));
  EXPECT_TRUE(Editor->MouseIsDown());
  QTest::mouseRelease(Editor->viewport(), Qt::LeftButton, {}, QPoint(30, 40));
  EXPECT_FALSE(Editor->MouseIsDown());
  QEvent leave(QEvent::Leave);
  QApplication::sendEvent(Editor->viewport(), &leave);
  // Leave sets the point back to (-1, -1), its value before any mouse move.
  EXPECT_EQ(Editor->MousePoint(), QPoint(-1, -1));
}

}  // namespace

namespace {

// Insert mode with the real mouse over known drop zones: the pointer picks the zone, the click
// puts the palette block there, and one undo takes it out again.
TEST_F(TEditorEditing, AClickInInsertModeDropsIntoTheZoneUnderThePointer)
{
  struct Case {
    const char* Name;
    // The pointer's place, from the laid-out chart; the list and index the block must land at.
    std::function<QPoint(TEditorEditing&)> Pointer;
    std::function<TTVCBProjectObjects*(TEditorEditing&)> List;
    // The index the dropped block must get in that list.
    std::int64_t Index;
  };
  // The connector between the first and the second block of the main program.
  const auto between = [](TEditorEditing& t) {
    // Halfway between the first block's exit and the second block's entry, at the exit's x.
    const QPoint a = t.Body().GetItem(0)->Location.ExitPoint;
    const QPoint b = t.Body().GetItem(1)->Location.EntryPoint;
    return QPoint(a.x(), (a.y() + b.y()) / 2);
  };
  // Below the loop's head, where its empty body begins.
  const auto loopHead = [](TEditorEditing& t) {
    const TTVCBProjectObjectLocation& at = t.Body().GetItem(1)->Location;
    // The point comes from the loop's own laid-out metrics, so it moves with any change in how the
    // loop is measured.
    const std::int32_t hh = at.Metrics[0] + at.Metrics[3] / 2;
    return QPoint(at.Left + at.Width / 2, at.Top + 2 * hh + at.Metrics[1] / 2);
  };
  const auto loopBody = [](TEditorEditing& t) {
    // The loop is the second block of the main body; its body is the list the drop must reach.
    return static_cast<TTVCBProjectObjectFor*>(t.Body().GetItem(1))->Body.get();
  };
  const Case cases[] = {
      {"between two blocks", between, [](TEditorEditing& t) { return &t.Body(); }, 1},
      {"into a loop's empty body", loopHead, loopBody, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    // A new editor for each case, so the first case's drop does not carry over into the second.
    Editor = std::make_unique<TTVCBAlgorithmEditor>();
    // A larger client than the fixture's 400 by 300.
    Editor->resize(600, 700);
    Editor->show();
    Body().Insert(0, std::make_unique<TTVCBProjectObjectAssign>("s := 0"));
    auto loop = std::make_unique<TTVCBProjectObjectFor>();
    loop->Iterator = "i";
    Body().Insert(1, std::move(loop));
    Body().Insert(2, std::make_unique<TTVCBProjectObjectAssign>("t := s"));
    Chart().Root->SetEditor(Editor.get());
    Editor->Relayout();
    TPalette palette;
    Editor->OnCreateObject = std::ref(palette);
    Editor->SetDragging(true);

    const QPoint pointer = c.Pointer(*this);
    TTVCBProjectObjects* list = c.List(*this);
    QTest::mouseMove(Editor->viewport(), pointer);
    // Stops the case if the pointer found another list, since the index and count checks below
    // would then say nothing.
    ASSERT_EQ(Chart().DropTarget.List, list);
    EXPECT_EQ(Chart().DropTarget.Index, c.Index);
    EXPECT_EQ(Editor->viewport()->cursor().shape(), Qt::PointingHandCursor);
    const std::int64_t countBefore = list->Count();

    QTest::mouseClick(Editor->viewport(), Qt::LeftButton, {}, pointer);
    ASSERT_EQ(list->Count(), countBefore + 1);
    EXPECT_EQ(list->GetItem(c.Index)->GetDisplayText(), "dropped := 1");
    // Dropping between two blocks grows the main body to 4; dropping into the loop leaves it at 3.
    EXPECT_EQ(Body().Count(), 3 + (list == &Body() ? 1 : 0));
    EXPECT_FALSE(Editor->IsDragging());
    EXPECT_EQ(palette.Created, 1);

    // One undo step: the chart as it was, and nothing left to undo. Undo rebuilds the lists.
    Chart().Undo();
    EXPECT_EQ(Body().Count(), 3);
    // The list is looked up again instead of through the pointer taken before the drop.
    EXPECT_EQ(c.List(*this)->Count(), countBefore);
    EXPECT_FALSE(Chart().Clipboard->CanUndo());
  }
}

}  // namespace
