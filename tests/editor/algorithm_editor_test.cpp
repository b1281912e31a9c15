/*
 * Drives the flowchart editor through its public calls and through real Qt input events, using the
 * shared fixture's 400 by 300 offscreen editor at 96 pixels per inch with both scroll bars off.
 * The first group checks the initial state, scale, zoom, change reporting, the active function,
 * the interpreter hooks, section visibility and the watch tree. The rest checks scrolling, mostly
 * on a chart of fixed size, so that each offset depends only on the chart's extent and the
 * viewport. A requested offset is bounded by ClampScroll, which also lays the chart out so that
 * block coordinates become client coordinates.
 */
#include "EditorTestUtil.h"

#include "flowchart/interp/AlgoScript.h"
#include "flowchart/model/SectionBlock.h"

#include <QScrollBar>
#include <QTreeWidget>
#include <QWheelEvent>

namespace {

using TAlgorithmEditor = TEditorFixture;

TEST_F(TAlgorithmEditor, StartsWithOneEmptyFunctionAndItsOwnInterpreter)
{
  EXPECT_EQ(Editor->Zoom(), 1.0);
  // (-1, -1) stands for a mouse outside the viewport; a Leave event brings the same value back.
  EXPECT_EQ(Editor->MousePoint(), QPoint(-1, -1));
  EXPECT_FALSE(Editor->MouseIsDown());
  EXPECT_EQ(Editor->ScrollPos(), QPoint(0, 0));
  EXPECT_FALSE(Editor->IsDragging());
  EXPECT_FALSE(Editor->DraggingSection());
  EXPECT_EQ(Editor->Console(), nullptr);
  ASSERT_NE(Editor->Project(), nullptr);
  EXPECT_EQ(Editor->Project()->Flowcharts->Count(), 1);
  EXPECT_EQ(Editor->Project()->Flowcharts->GetItem(0)->MemoryManager->Name, "main");
  ASSERT_NE(Editor->Script(), nullptr);
  // The interpreter holds a pointer back to this editor.
  EXPECT_EQ(Editor->Script()->Editor, Editor.get());
  EXPECT_TRUE(Editor->focusPolicy() & Qt::TabFocus);
}

TEST_F(TAlgorithmEditor, ScaleFollowsDensityAndZoomButTheKeyStepOnlyDensity)
{
  // Scale is the density over 96 times the zoom, so 144 ppi at zoom 1 gives 1.5 and 192 ppi at
  // zoom 0.5 gives 1.0. The key step is 10 times the density factor alone, so 192 ppi gives 20 at
  // any zoom.
  struct {
    double Ppi, Zoom, Scale;
    int Step;
  } cases[] = {{96, 1.0, 1.0, 10}, {96, 1.5, 1.5, 10}, {144, 1.0, 1.5, 15}, {192, 0.5, 1.0, 20}};
  for (const auto& c : cases) {
    SetPixelsPerInch(c.Ppi);
    Editor->SetZoom(c.Zoom);
    EXPECT_DOUBLE_EQ(Editor->GetScale(), c.Scale) << c.Ppi << " ppi, zoom " << c.Zoom;
    EXPECT_EQ(TTVCBAlgorithmEditor::LineStep(), c.Step) << c.Ppi << " ppi";
  }
}

TEST_F(TAlgorithmEditor, ZoomHasNoLimitsAndLaysOutAtTheNewScale)
{
  AddAssigns(3);
  // Values far below and far above 1 are kept unchanged. At 96 ppi the root is measured at exactly
  // the zoom.
  for (double zoom : {0.05, 3.0, 12.5}) {
    Editor->SetZoom(zoom);
    EXPECT_EQ(Editor->Zoom(), zoom);
    EXPECT_DOUBLE_EQ(Chart().Root->Location.Scale, zoom);
  }
}

TEST_F(TAlgorithmEditor, ChangedReportsAndMarksTheProjectModified)
{
  // Cleared first, so the test can see that Changed sets it.
  Editor->Project()->Modified = false;
  TTVCBAlgorithmEditor* sender = nullptr;
  // Replaces the fixture's counting handler so that the sender can be captured.
  Editor->OnChange = [&](TTVCBAlgorithmEditor* s) { sender = s; };
  Editor->Changed();
  EXPECT_EQ(sender, Editor.get());
  EXPECT_TRUE(Editor->Project()->Modified);
}

TEST_F(TAlgorithmEditor, AnActiveIndexOutsideTheListShowsTheMainProgram)
{
  // With two functions, indices 5 and 2 lie past the end and -1 lies before the start. Each falls
  // back to index 0, and 0 is written back into ActiveIndex.
  Editor->Project()->Flowcharts->AddNew();
  for (std::int64_t index : {std::int64_t{5}, std::int64_t{2}, std::int64_t{-1}}) {
    Editor->Project()->Flowcharts->ActiveIndex = index;
    EXPECT_EQ(Editor->GetActiveFlowchart(), Editor->Project()->Flowcharts->GetItem(0)) << index;
    EXPECT_EQ(Editor->Project()->Flowcharts->ActiveIndex, 0);
  }
}

TEST_F(TAlgorithmEditor, InterpreterHooksReachTheEditor)
{
  int functionChanges = 0;
  Editor->OnFunctionChanged = [&](TTVCBAlgorithmEditor* s) {
    EXPECT_EQ(s, Editor.get());
    ++functionChanges;
  };
  // The editor installs its handlers on the interpreter when it is built; the ASSERT stops the
  // test before an empty handler would be called.
  ASSERT_TRUE(Editor->Script()->OnFunctionChanged);
  Editor->Script()->OnFunctionChanged();
  EXPECT_EQ(functionChanges, 1);

  // The interpreter showing a block of another function switches the editor to it.
  TTVCBFunctionFlowchart* second = Editor->Project()->Flowcharts->AddNew();
  ASSERT_TRUE(Editor->Script()->OnScrollIntoView);
  // Index 1 names the second function, which the editor must make active.
  Editor->Script()->OnScrollIntoView(1, second->Root.get());
  EXPECT_EQ(Editor->Project()->Flowcharts->ActiveIndex, 1);
  EXPECT_EQ(Editor->GetActiveFlowchart(), second);
}

TEST_F(TAlgorithmEditor, SectionVisibilityReachesEverySectionOfEveryRoot)
{
  Editor->Project()->Flowcharts->AddNew();
  for (TTVCBFunctionFlowchart* chart : *Editor->Project()->Flowcharts) {
    // Each body gets a section first and a plain assign second, so toggled blocks can be told
    // apart from the rest.
    chart->Root->Body->Insert(0, std::make_unique<TTVCBProjectObjectSection>(chart->Root.get()));
    chart->Root->Body->Insert(1, std::make_unique<TTVCBProjectObjectAssign>("a := 1"));
  }
  for (bool show : {true, false}) {
    Editor->SetShowSections(show);
    for (TTVCBFunctionFlowchart* chart : *Editor->Project()->Flowcharts) {
      // Only sections follow the switch; the assign stays visible in both passes.
      EXPECT_EQ(chart->Root->Body->GetItem(0)->Visible, show);
      EXPECT_TRUE(chart->Root->Body->GetItem(1)->Visible);
    }
  }
}

TEST_F(TAlgorithmEditor, WatchTreeListsFunctionsWithTheirVariables)
{
  QTreeWidget tree;
  tree.setColumnCount(2);
  // Runs before any tree is attached; it must return without doing anything.
  Editor->RefreshVariables();  // no tree: nothing happens
  Editor->VariablesTree = &tree;
  Editor->Project()->Flowcharts->AddNew();
  Editor->RefreshVariables();
  // One top-level row per function: the main program and the added one, which is expected to be
  // named func.
  ASSERT_EQ(tree.topLevelItemCount(), 2);
  EXPECT_EQ(tree.topLevelItem(1)->text(0), "func");
  EXPECT_EQ(tree.topLevelItem(1)->data(0, Qt::UserRole).toInt(), -1);
  // A second refresh rebuilds the rows instead of appending to them, so the count stays at 2.
  Editor->RefreshVariables();
  EXPECT_EQ(tree.topLevelItemCount(), 2);
}

// ---- scrolling ---------------------------------------------------------------------------------

TEST_F(TAlgorithmEditor, ClampKeepsOffsetsWithinTheChart)
{
  UseSizedChart(1000, 2000);
  // The client is 400 by 300 with the bars off, so a chart 2000 high gives maxY = 1700.
  const int maxY = ChartSize().height() - Client().height();
  // Negative offsets become 0, offsets in range stay, and offsets past the end stop at maxY.
  struct {
    QPoint Asked;
    int ExpectedY;
  } cases[] = {{{0, -50}, 0}, {{0, 40}, 40}, {{0, maxY + 500}, maxY}};
  for (const auto& c : cases) {
    Editor->SetScrollPos(c.Asked);
    Editor->ClampScroll();
    EXPECT_EQ(Editor->ScrollPos().y(), c.ExpectedY);
    EXPECT_EQ(Editor->LastScrollPos(), Editor->ScrollPos());
    // The chart is laid out at the new offset: block coordinates are client coordinates.
    EXPECT_EQ(Chart().Root->Location.Top, -c.ExpectedY);
  }
}

TEST_F(TAlgorithmEditor, KeysScrollByLinePageAndToTheEnds)
{
  UseSizedChart(1000, 2000);
  const int maxY = ChartSize().height() - Client().height();
  // Arrows move by LineStep, which is 10 at 96 ppi. Page keys move by the client height of 300.
  // Home and End go to 0 and maxY. A second End stays at 1700, PageUp then gives 1400 and Up gives
  // 1390.
  struct {
    int Key;
    int ExpectedY;
  } steps[] = {
      {Qt::Key_Down, 10},
      {Qt::Key_Down, 20},
      {Qt::Key_Up, 10},
      {Qt::Key_PageDown, 10 + Client().height()},
      {Qt::Key_Home, 0},
      {Qt::Key_End, maxY},
      {Qt::Key_End, maxY},
      {Qt::Key_PageUp, maxY - Client().height()},
      {Qt::Key_Up, maxY - Client().height() - 10},
  };
  for (const auto& s : steps) {
    QTest::keyClick(Editor.get(), static_cast<Qt::Key>(s.Key));
    EXPECT_EQ(Editor->ScrollPos().y(), s.ExpectedY) << "after key " << std::hex << s.Key;
  }
}

TEST_F(TAlgorithmEditor, AChartThatFitsStaysAtItsTop)
{
  // A chart 150 high in a client 300 high leaves nothing to scroll.
  UseSizedChart(200, 150);
  ASSERT_LT(ChartSize().height(), Client().height());
  // One wheel notch down (angle delta -120) is sent to the viewport and must not move a chart that
  // fits.
  QWheelEvent down(QPointF(50, 50), Editor->mapToGlobal(QPointF(50, 50)), QPoint(), QPoint(0, -120), Qt::NoButton,
                   Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(Editor->viewport(), &down);
  EXPECT_EQ(Editor->ScrollPos().y(), 0);
  // Without a scroll bar nothing could bring its top back into view.
  for (const Qt::Key key : {Qt::Key_Down, Qt::Key_PageDown, Qt::Key_End, Qt::Key_Right}) {
    QTest::keyClick(Editor.get(), key);
    EXPECT_EQ(Editor->ScrollPos(), QPoint(0, 0)) << "after key " << std::hex << key;
  }
  // An offset left over from a taller chart is taken back as well.
  Editor->SetScrollPos({0, 120});
  Editor->ClampScroll();
  EXPECT_EQ(Editor->ScrollPos(), QPoint(0, 0));
  EXPECT_EQ(Chart().Root->Location.Top, 0);
}

TEST_F(TAlgorithmEditor, AWheelNotchMovesThirtyPixels)
{
  UseSizedChart(1000, 2000);
  // Each notch of 120 moves 30 pixels, with negative deltas scrolling down. -120 gives 30, -240
  // adds 60 for 90, +120 goes back to 60, and +1200 would reach -240 but is clamped to 0.
  const auto wheel = [&](int delta) {
    QWheelEvent event(QPointF(50, 50), Editor->mapToGlobal(QPointF(50, 50)), QPoint(), QPoint(0, delta), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(Editor->viewport(), &event);
  };
  wheel(-120);
  EXPECT_EQ(Editor->ScrollPos().y(), 30);
  wheel(-240);
  EXPECT_EQ(Editor->ScrollPos().y(), 90);
  wheel(120);
  EXPECT_EQ(Editor->ScrollPos().y(), 60);
  wheel(1200);
  EXPECT_EQ(Editor->ScrollPos().y(), 0);
}

TEST_F(TAlgorithmEditor, ZoomKeepsTheScrollOffsetWithinTheNewChart)
{
  UseSizedChart(1000, 2000);
  // 120 is in range at scale 1 and stays in range at zoom 2, where the chart is 4000 high, so the
  // offset is kept.
  Editor->SetScrollPos({0, 120});
  Editor->ClampScroll();
  Editor->SetZoom(2.0);
  EXPECT_EQ(Editor->ScrollPos().y(), 120);
  EXPECT_EQ(Chart().Root->Location.Top, -120);
  // Zooming far out leaves a chart that fits: it is shown from its top.
  Editor->SetZoom(0.1);
  // At zoom 0.1 the chart is 200 high, less than the 300 high client, so the offset returns to 0.
  ASSERT_LT(ChartSize().height(), Client().height());
  EXPECT_EQ(Editor->ScrollPos().y(), 0);
  EXPECT_EQ(Chart().Root->Location.Top, 0);
}

TEST_F(TAlgorithmEditor, ResizingOrMovingShowsTheOrigin)
{
  UseSizedChart(1000, 2000);
  Editor->SetScrollPos({0, 150});
  Editor->ClampScroll();
  // The resize is delivered through the event queue; once it is handled, the offset is expected to
  // be back at the origin.
  Editor->resize(420, 320);
  QApplication::processEvents();
  EXPECT_EQ(Editor->ScrollPos(), QPoint(0, 0));
  Editor->SetScrollPos({0, 150});
  Editor->ClampScroll();
  Editor->move(Editor->pos() + QPoint(7, 9));
  QApplication::processEvents();
  EXPECT_EQ(Editor->ScrollPos(), QPoint(0, 0));
}

TEST_F(TAlgorithmEditor, AScrollBarAppearingKeepsTheOffsets)
{
  // Unlike the other tests, the bars appear as needed, so the client size changes with the chart.
  Editor->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  Editor->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  // 200 wide fits the client's width, so at first only the vertical bar is needed.
  UseSizedChart(200, 2000);
  QApplication::processEvents();
  Editor->SetScrollPos({0, 500});
  Editor->ClampScroll();
  const int heightBefore = Client().height();
  // The chart grows wider than the view: the horizontal bar takes some of the height.
  UseSizedChart(1000, 2000);
  QApplication::processEvents();
  ASSERT_LT(Client().height(), heightBefore);
  // Losing height to the horizontal bar must not reset the offset; 500 is still in range for a
  // chart 2000 high.
  EXPECT_EQ(Editor->ScrollPos(), QPoint(0, 500));
}

TEST_F(TAlgorithmEditor, ScrollIntoViewBringsABlockInWithAMargin)
{
  UseSizedChart(1000, 2000);
  TTVCBProjectObjectAssign block("a := 1");
  const auto place = [&](int left, int top) {
    block.Location.Left = left;
    block.Location.Top = top;
    block.Location.Width = 100;
    block.Location.Height = 40;
  };
  // A block below or to the right of the view is brought in with its far edge 5 pixels inside the
  // client, for example 500 + 40 - 300 + 5 = 245. A block above or to the left gets its near edge
  // on the client's edge: a top of -200 at offset 600 gives 400.
  struct {
    const char* Name;
    QPoint Start;
    QPoint BlockAt;
    QPoint Expected;
  } cases[] = {
      {"already visible", {0, 0}, {10, 10}, {0, 0}},
      {"below: bottom edge 5 above the client's", {0, 0}, {10, 500}, {0, 500 + 40 - 300 + 5}},
      {"right: right edge 5 inside", {0, 0}, {390, 10}, {390 + 100 - 400 + 5, 0}},
      {"above: top edge to the top", {0, 600}, {10, -200}, {0, 400}},
      {"left: left edge to the left", {300, 0}, {-120, 10}, {180, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    Editor->SetScrollPos(c.Start);
    Editor->ClampScroll();
    place(c.BlockAt.x(), c.BlockAt.y());
    Editor->ScrollIntoView(0, &block);
    EXPECT_EQ(Editor->ScrollPos(), c.Expected);
  }
  // A null block must be ignored.
  Editor->ScrollIntoView(0, nullptr);  // nothing happens
}

TEST_F(TAlgorithmEditor, ANotStartedFunctionOnlyNeedsItsStartTerminalInView)
{
  UseSizedChart(300, 2000);
  TTVCBProjectObjectStartStop& root = *Chart().Root;
  root.Location.Metrics = {50};
  // With RunState -1 or 0, only the start terminal has to be visible, and it is already at the
  // top, so the offset stays 0.
  for (int state : {-1, 0}) {
    root.RunState = state;
    Editor->SetScrollPos({0, 0});
    Editor->ClampScroll();
    root.Location.Metrics = {50};
    Editor->ScrollIntoView(0, &root);
    EXPECT_EQ(Editor->ScrollPos(), QPoint(0, 0)) << state;
  }
  // Running inside it: the whole chart counts and the view moves to its end.
  root.RunState = 1;
  // The whole 2000 high root now counts, so its bottom is aligned with the client's bottom at 2000
  // - 300 = 1700, with no margin added.
  Editor->ScrollIntoView(0, &root);
  EXPECT_EQ(Editor->ScrollPos().y(), 2000 - 300);
}

TEST_F(TAlgorithmEditor, ScrollBarsFollowTheOffsets)
{
  UseSizedChart(1000, 2000);
  Editor->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  // Resize updates the bar's range after the policy change.
  Editor->Resize();
  QTest::keyClick(Editor.get(), Qt::Key_PageDown);
  // The bar's value mirrors the offset, and its page step is the client height.
  EXPECT_EQ(Editor->verticalScrollBar()->value(), Editor->ScrollPos().y());
  EXPECT_EQ(Editor->verticalScrollBar()->pageStep(), Client().height());
  // Dragging the bar is a request of its own.
  Editor->verticalScrollBar()->setValue(42);
  // Moving the bar sets the offset and lays the chart out at it.
  EXPECT_EQ(Editor->ScrollPos().y(), 42);
  EXPECT_EQ(Chart().Root->Location.Top, -42);
}

}  // namespace
