/*
 * Checks the flowchart layout. After MeasureAndPlace, each block kind's Location size, entry and
 * exit points and Metrics must match formulas built from text measured separately.
 * FindInsertionPoint and HitTest must then resolve probe points to the expected list, index,
 * marker or block. The fixture paints on a 1×1 image only so fonts have a device to measure
 * against. Each test lays a block out before probing it, because the probes read the positions
 * that layout stored. The last tests check that relayout after an edit equals a fresh layout, and
 * that an overlong column is clamped at MaxLayoutExtent.
 */
#include "GuiTestUtil.h"

#include "flowchart/model/AssignBlock.h"
#include "flowchart/model/BreakpointBlock.h"
#include "flowchart/model/CallBlock.h"
#include "flowchart/model/CommentBlock.h"
#include "flowchart/model/DrawSurface.h"
#include "flowchart/model/IfBlock.h"
#include "flowchart/model/RepeatBlock.h"
#include "flowchart/model/SectionBlock.h"
#include "flowchart/model/StartStopBlock.h"
#include "flowchart/model/WhileBlock.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace {

struct GeometryTest : ::testing::Test {
  // Runs once before any fixture is built, so the application exists before Canvas and Surface
  // create their QImage and QPainter.
  static void SetUpTestSuite() { EnsureGuiApplication(); }
  QImage Canvas{1, 1, QImage::Format_ARGB32_Premultiplied};
  // Declared after Canvas, so the painter is built after the image it opens and destroyed before
  // it; swapping the two members would leave the painter on a destroyed image.
  std::unique_ptr<QPainter> Surface = std::make_unique<QPainter>(&Canvas);

  // Rounded width and height of a text in the block's font at scale 1, measured independently
  // of the drawing layer.
  QSize Text(const TTVCBProjectObject& block, const std::string& text) const
  {
    EnsureBlockFontSubstitutions();
    const QFontMetricsF fm(CreateSurfaceFont(block.Font), &Canvas);
    // Half-even rounding turns fractional advances into whole pixels to compare with the integer
    // Location fields; 40.5 becomes 40 and 41.5 becomes 42.
    return {RoundHalfEven(fm.horizontalAdvance(QString::fromStdString(text))), RoundHalfEven(fm.height())};
  }
  // Defaults to the origin at scale 1, so expected positions in most tests are relative to (0, 0).
  void Layout(TTVCBProjectObject& block, int x = 0, int y = 0) { MeasureAndPlace(block, x, y, 1.0, *Surface); }

  // The diamond's half width as laid out: the least at which the text of size t, with half the
  // outline around it, lies inside ((w/2)/hw + (h/2)/hh <= 1), never narrower than text plus margins.
  static int DiamondHalfWidthOf(const TTVCBProjectObjectIf& block, QSize t)
  {
    const int hw = block.Location.Metrics.at(5), hh = t.height() + 10;
    // Worked example: text 40×20 gives hh = 30; fits(31) is 20.5/31 + 10.5/30 ≈ 1.011, which
    // fails, and fits(32) ≈ 0.991 passes, so the least fitting half width is 32.
    const auto fits = [&](int half) { return (t.width() / 2.0 + 0.5) / half + (t.height() / 2.0 + 0.5) / hh <= 1; };
    EXPECT_TRUE(fits(hw));
    // Only a half width above the text-plus-margin floor must be the least that fits; at the floor
    // the floor itself decides, and the smaller value may fit too.
    if (hw > 10 + t.width() / 2) EXPECT_FALSE(fits(hw - 1));
    EXPECT_GE(hw, 10 + t.width() / 2);
    return hw;
  }
};

TEST_F(GeometryTest, SurfaceFontIsSixPointsLargerAndFamiliesAreSubstituted)
{
  TTVCBProjectObjectAssign assign("");
  const QFont font = BlockSurfaceFont(assign.Font, 1.0);
  // A 16-point font at scale 1 and 26 at scale 2 is consistent with a 10-point base scaled by the
  // zoom plus 6 unscaled points.
  EXPECT_EQ(font.pointSize(), 16);
  EXPECT_EQ(BlockSurfaceFont(assign.Font, 2.0).pointSize(), 26);
  EXPECT_FALSE(QFont::substitutes("Consolas").isEmpty());
  EXPECT_FALSE(QFont::substitutes("Segoe UI").isEmpty());
}

TEST_F(GeometryTest, BoxKindsSizeFromTheirText)
{
  struct Case {
    std::unique_ptr<TTVCBProjectObject> block;
    int extraWidthMargins;  // margins beside the text besides the two of the left and right
  };
  TTVCBProjectObjectAssign probe("");
  std::vector<Case> cases;
  cases.push_back({std::make_unique<TTVCBProjectObjectAssign>("x := 1"), 0});
  cases.push_back({std::make_unique<TTVCBProjectObjectCall>("f(2)", "x"), 2});
  cases.push_back({std::make_unique<TTVCBProjectObjectComment>("note"), 1});
  for (Case& c : cases) {
    SCOPED_TRACE(c.block->GetDisplayText());
    Layout(*c.block, 7, 11);
    const QSize t = Text(*c.block, c.block->GetDisplayText());
    // With a 50-pixel text a call block is 50 + 20 + 2·10 = 90 wide, and its entry point is (7 +
    // 45, 11).
    EXPECT_EQ(c.block->Location.Width, t.width() + 20 + 10 * c.extraWidthMargins);
    EXPECT_EQ(c.block->Location.Height, t.height() + 20);
    EXPECT_EQ(c.block->Location.EntryPoint, QPoint(7 + c.block->Location.Width / 2, 11));
    EXPECT_EQ(c.block->Location.ExitPoint, QPoint(7 + c.block->Location.Width / 2, 11 + c.block->Location.Height));
  }
}

TEST_F(GeometryTest, BreakpointLeavesRoomForCircleAndCaption)
{
  TTVCBProjectObjectBreakpoint bp(true);
  Layout(bp);
  const QSize t = Text(bp, BlockCaptions[ccBreakpoint]);
  // Pins the three metrics the breakpoint stores; width and height below are built from 15 and 10
  // plus the caption.
  EXPECT_EQ(bp.Location.Metrics, (TTVCBIntArray{15, 5, 10}));
  EXPECT_EQ(bp.Location.Width, t.width() + 15 + 10 + 10);
  EXPECT_EQ(bp.Location.Height, t.height() + 15 + 10);
}

TEST_F(GeometryTest, EmptyRootIsTwoTerminalsJoinedByOneGap)
{
  TTVCBProjectObjectStartStop root;
  Layout(root, 0, 0);
  const QSize stop = Text(root, BlockCaptions[ccStop]);  // "stop" is not shorter than "start"
  const QSize start = Text(root, BlockCaptions[ccStart]);
  // Picks by caption byte length, not measured width, and a tie goes to the stop caption.
  const QSize longer = BlockCaptions[ccStart].size() > BlockCaptions[ccStop].size() ? start : stop;
  EXPECT_EQ(root.Location.Width, 4 * 10 + longer.width() + 2 * 10);
  EXPECT_EQ(root.Location.Height, 2 * longer.height() + 4 * 10 + 2 * 40 + 2 * 10);
  EXPECT_EQ(root.Location.Metrics, (TTVCBIntArray{start.height() + 40 + 20 + 10, 10, 40, 10, longer.height()}));

  // The drop zone under the start terminal inserts the first block; its marker sits half an
  // arrow above the zone's centre.
  const int cx = root.Location.Width / 2;
  const int dy = root.Location.Metrics[0];
  TTVCBInsertionTarget target;
  ASSERT_TRUE(root.FindInsertionPoint(QPoint(cx, dy - 20), target));
  EXPECT_EQ(target.List, root.Body.get());
  EXPECT_EQ(target.Index, 0);
  EXPECT_EQ(target.Point, QPoint(cx, dy - 20 - 3));
  // The previous successful call filled target, so IsEmpty here shows that a failed search clears
  // it.
  EXPECT_FALSE(root.FindInsertionPoint(QPoint(cx + 10, dy - 20), target));
  EXPECT_TRUE(target.IsEmpty());
}

TEST_F(GeometryTest, EmptyIfIsCentredWithFourDropZones)
{
  TTVCBProjectObjectIf block;
  Layout(block, 100, 50);
  const QSize t = Text(block, block.GetDisplayText());
  const int hw = DiamondHalfWidthOf(block, t);
  // The extra half width the diamond needs beyond text/2 + 10; 32 − (10 + 20) = 2 in the example
  // above.
  const int wider = hw - (10 + t.width() / 2);
  const int w = t.width() + 20 + 120 + 2 * wider;
  ASSERT_EQ(block.Location.Width, w);
  EXPECT_EQ(block.Location.Height, 2 * t.height() + 20 + 80);
  // Continuing the example (text 40, wider 2): w = 40 + 140 + 4 = 184 and dx = 70 + 2 + 20 = 92,
  // exactly half the width, so entry and exit sit on the centre line.
  const int dx = 40 + 20 + 10 + wider + t.width() / 2;
  EXPECT_EQ(block.Location.Metrics, (TTVCBIntArray{10, 40, t.width(), t.height(), dx, hw}));
  EXPECT_EQ(block.Location.EntryPoint.x(), 100 + dx);
  EXPECT_EQ(block.Location.ExitPoint, QPoint(100 + dx, 50 + block.Location.Height));

  // xe and xt are the else and true branch lines, each 40 beyond a tip of the diamond; ys is the
  // top of the upper drop zones and yb lies 3 above the block's bottom.
  const int xe = 100 + dx - hw - 40, xt = 100 + dx + hw + 40;
  const int ys = 50 + t.height() + 10, yb = 50 + block.Location.Height - 3;
  struct Case {
    QPoint point;
    TTVCBProjectObjects* list;
    QPoint marker;
  };
  // The points bound the upper zone: x from xe−3, y from ys through ys+39, with the marker at its
  // middle, ys+20. An empty branch inserts at index 0 from its upper or lower zone.
  const Case cases[] = {
      {{xe, ys + 1}, block.ElseBody.get(), {xe, ys + 20}}, {{xe - 3, ys + 39}, block.ElseBody.get(), {xe, ys + 20}},
      {{xt + 2, ys}, block.TrueBody.get(), {xt, ys + 20}}, {{xe, yb - 5}, block.ElseBody.get(), {xe, yb - 20}},
      {{xt, yb - 1}, block.TrueBody.get(), {xt, yb - 20}},
  };
  for (const Case& c : cases) {
    TTVCBInsertionTarget target;
    ASSERT_TRUE(block.FindInsertionPoint(c.point, target)) << c.point.x() << "," << c.point.y();
    EXPECT_EQ(target.List, c.list);
    EXPECT_EQ(target.Index, 0);
    EXPECT_EQ(target.Point, c.marker);
  }
  TTVCBInsertionTarget target;
  // The zone spans x from xe−3 up to but not including xe+3.
  EXPECT_FALSE(block.FindInsertionPoint(QPoint(xe + 3, ys + 1), target));  // right edge is outside
  EXPECT_FALSE(block.FindInsertionPoint(QPoint(100 + dx, ys + 10), target));
}

TEST_F(GeometryTest, IfBranchesTakeTheirBlocksWidth)
{
  TTVCBProjectObjectIf block;
  block.TrueBody->Add(new TTVCBProjectObjectAssign("a := 1"));
  block.ElseBody->Add(new TTVCBProjectObjectAssign("b := 22"));
  block.ElseBody->Add(new TTVCBProjectObjectAssign("c := 333"));
  Layout(block);
  const QSize t = Text(block, block.GetDisplayText());
  const TTVCBProjectObject& a = *block.TrueBody->First();
  const TTVCBProjectObject& c = *block.ElseBody->Last();
  const int ew = c.Location.Width;  // the widest of the else branch
  const int wider = DiamondHalfWidthOf(block, t) - (10 + t.width() / 2);
  // With both branches empty, a 40 per branch makes 40 + 40 + 40, matching the 120 of the empty
  // if.
  EXPECT_EQ(block.Location.Width, t.width() + 20 + 40 + ew + a.Location.Width + 2 * wider);
  // The else column is the taller one: two blocks joined by one 40 gap, against one block in the
  // true branch.
  const int lists = block.ElseBody->First()->Location.Height + 40 + c.Location.Height;
  EXPECT_EQ(block.Location.Height, 2 * t.height() + lists + 20 + 80);
  // The true branch ends at the block's right edge, the else branch starts at its left.
  EXPECT_EQ(a.Location.Left + a.Location.Width, block.Location.Width);
  EXPECT_EQ(c.Location.Left, 0);
  EXPECT_EQ(a.Location.Top, t.height() + 10 + 40);

  // The tail zone of the true branch inserts after its last block.
  TTVCBInsertionTarget target;
  // Either probe point is accepted as the true branch's tail zone; index 1 means after its single
  // block.
  ASSERT_TRUE(block.FindInsertionPoint(a.Location.ExitPoint + QPoint(0, 40), target)
              || block.FindInsertionPoint(QPoint(a.Location.ExitPoint.x(), block.Location.Height - 3 - 20), target));
  EXPECT_EQ(target.List, block.TrueBody.get());
  EXPECT_EQ(target.Index, 1);
  // Between the two else blocks: the list's own connector zone.
  const QPoint gapPoint(c.Location.EntryPoint.x(), c.Location.Top - 20);
  ASSERT_TRUE(block.FindInsertionPoint(gapPoint, target));
  EXPECT_EQ(target.List, block.ElseBody.get());
  EXPECT_EQ(target.Index, 1);
}

TEST_F(GeometryTest, LoopsSizeFromTextAndBody)
{
  TTVCBProjectObjectWhile loop;
  Layout(loop);
  const QSize t = Text(loop, loop.GetDisplayText());
  EXPECT_EQ(loop.Location.Width, t.width() + 20 + 80);
  EXPECT_EQ(loop.Location.Height, 20 + t.height() + 80);
  const int cx = loop.Location.Width / 2;
  // Half the head's height; 2·hh is just under the head's bottom, so 2·hh + 1 lands in the body's
  // upper zone.
  const int hh = 10 + t.height() / 2;
  TTVCBInsertionTarget target;
  ASSERT_TRUE(loop.FindInsertionPoint(QPoint(cx, 2 * hh + 1), target));
  EXPECT_EQ(target.List, loop.Body.get());
  EXPECT_EQ(target.Point, QPoint(cx, 2 * hh + 20));
  ASSERT_TRUE(loop.FindInsertionPoint(QPoint(cx - 3, loop.Location.Height - 40), target));
  EXPECT_EQ(target.Index, 0);

  // A body wider than the head widens the loop to body width + gap, centred.
  loop.Body->Add(new TTVCBProjectObjectAssign(std::string(60, 'x')));
  Layout(loop);
  const TTVCBProjectObject& inner = *loop.Body->First();
  // The 60-character assign is wider than the head, so the loop grows to the body plus a 20 gap
  // each side, and the body starts at 20.
  EXPECT_EQ(loop.Location.Width, inner.Location.Width + 40);
  EXPECT_EQ(inner.Location.Left, 20);
  EXPECT_EQ(loop.Location.Height, 20 + t.height() + 80 + inner.Location.Height);

  TTVCBProjectObjectRepeat repeat;
  Layout(repeat);
  const QSize r = Text(repeat, repeat.GetDisplayText());
  EXPECT_EQ(repeat.Location.Width, r.width() + 20 + 80);
  EXPECT_EQ(repeat.Location.Height, 2 * (20 + r.height()) + 80);
  EXPECT_EQ(repeat.Location.Metrics.size(), 6u);
  // The sixth metric stores the measured width of the repeat caption.
  EXPECT_EQ(repeat.Location.Metrics[5], Text(repeat, BlockCaptions[ccRepeat]).width());
}

TEST_F(GeometryTest, RootLaysOutItsBodyAndHitsInnerBlocks)
{
  TTVCBProjectObjectStartStop root;
  root.Body->Add(new TTVCBProjectObjectAssign("a := 1"));
  root.Body->Add(new TTVCBProjectObjectAssign("bb := 2"));
  Layout(root, 0, 0);
  TTVCBProjectObject& first = *root.Body->First();
  TTVCBProjectObject& second = *root.Body->Last();
  EXPECT_EQ(first.Location.Top, root.Location.Metrics[0]);
  // Body blocks stack from Metrics[0] down, one 40 gap apart.
  EXPECT_EQ(second.Location.Top, first.Location.Top + first.Location.Height + 40);

  TTVCBInsertionTarget target;
  ASSERT_TRUE(root.FindInsertionPoint(QPoint(first.Location.ExitPoint.x(), first.Location.ExitPoint.y() + 20), target));
  EXPECT_EQ(target.List, root.Body.get());
  EXPECT_EQ(target.Index, 1);
  ASSERT_TRUE(root.FindInsertionPoint(second.Location.ExitPoint + QPoint(0, 1), target));
  // A point just below the last block's exit appends, at index Count().
  EXPECT_EQ(target.Index, 2);

  TTVCBProjectObject* hit = nullptr;
  TTVCBProjectObjects* list = nullptr;
  struct Case {
    QPoint point;
    TTVCBProjectObject* block;
    TTVCBProjectObjects* list;
  };
  // A block's left and top edges are inside it, its right edge is not; that point and (1, 1) fall
  // to the root, which reports no list.
  const Case cases[] = {
      {{second.Location.Left, second.Location.Top}, &second, root.Body.get()},
      {{second.Location.Left + second.Location.Width, second.Location.Top}, &root, nullptr},
      {{1, 1}, &root, nullptr},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(root.HitTest(c.point, hit, list));
    EXPECT_EQ(hit, c.block);
    EXPECT_EQ(list, c.list);
    // Cases run in order, so a hit also clears Selected on the block hit before.
    EXPECT_EQ(root.Selected, c.block == &root);
    EXPECT_EQ(second.Selected, c.block == &second);
  }
  // The root's right edge is outside it, so nothing is hit.
  EXPECT_FALSE(root.HitTest(QPoint(root.Location.Width, 1), hit, list));
}

TEST_F(GeometryTest, HiddenSectionShrinksToAShortLine)
{
  TTVCBProjectObjectStartStop root;
  auto* section = new TTVCBProjectObjectSection(&root);
  root.Body->Add(section);
  Layout(root);
  const QSize t = Text(*section, section->GetDisplayText());
  EXPECT_EQ(section->Location.Height, std::max(t.height() + 1, 10));
  section->Visible = false;
  Layout(root);
  // A hidden section collapses to height 2 and is skipped by HitTest, whose probe at its entry
  // point falls through to the root.
  EXPECT_EQ(section->Location.Height, 2);
  TTVCBProjectObject* hit = nullptr;
  TTVCBProjectObjects* list = nullptr;
  ASSERT_TRUE(root.HitTest(section->Location.EntryPoint, hit, list));
  EXPECT_EQ(hit, &root);
}

TEST_F(GeometryTest, SectionHeightFollowsTheZoomOnce)
{
  TTVCBProjectObjectStartStop root;
  TTVCBProjectObjectSection section(&root);
  for (double scale : {1.0, 2.0}) {
    MeasureAndPlace(section, 0, 0, scale, *Surface);
    const QFontMetricsF fm(BlockSurfaceFont(section.Font, scale), &Canvas);
    // Both the font and the 10-pixel minimum follow the scale, but the +1 stays unscaled; at scale
    // 2 the floor is 20.
    EXPECT_EQ(section.Location.Height, std::max(RoundHalfEven(fm.height() + 1), RoundHalfEven(10 * scale))) << scale;
  }
}

TEST_F(GeometryTest, RelayoutAfterAnEditMatchesAFreshLayout)
{
  // Layout must depend on the blocks' sizes only, not on where an earlier layout put them.
  TTVCBProjectObjectIf edited;
  edited.ElseBody->Add(std::make_unique<TTVCBProjectObjectAssign>("a := 1").release());
  edited.ElseBody->Add(std::make_unique<TTVCBProjectObjectAssign>("b := 2").release());
  Layout(edited, 30, 30);
  // Only the text changes; sizes grow while the positions from the first layout are left behind.
  static_cast<TTVCBProjectObjectAssign*>(edited.ElseBody->First())->Expression = "a := a very much longer text";
  Layout(edited, 30, 30);
  // The clone has never been laid out, so matching it shows the stale positions did not leak into
  // the relayout.
  const std::unique_ptr<TTVCBProjectObject> fresh = edited.Clone();
  Layout(*fresh, 30, 30);
  EXPECT_EQ(edited.Location.Width, fresh->Location.Width);
  EXPECT_EQ(edited.Location.Metrics, fresh->Location.Metrics);
  EXPECT_EQ(edited.ElseBody->Last()->Location.Left,
            static_cast<TTVCBProjectObjectIf&>(*fresh).ElseBody->Last()->Location.Left);
}

}  // namespace

namespace {

TEST_F(GeometryTest, AColumnLongerThanThirtyTwoBitsStaysInRange)
{
  // Zero-size blocks at a large zoom: the gaps alone add up to more than 32 bits can hold.
  const int blocks = 60000;
  const double scale = 1000.0;
  std::vector<std::pair<std::unique_ptr<TTVCBProjectObject>, TTVCBProjectObjects*>> containers;
  auto root = std::make_unique<TTVCBProjectObjectStartStop>();
  // The list pointer is read while the local still owns the block; ownership moves into the pair
  // on the next line.
  containers.emplace_back(nullptr, root->Body.get());
  containers.front().first = std::move(root);
  auto loop = std::make_unique<TTVCBProjectObjectWhile>();
  containers.emplace_back(nullptr, loop->Body.get());
  containers.back().first = std::move(loop);
  auto repeat = std::make_unique<TTVCBProjectObjectRepeat>();
  containers.emplace_back(nullptr, repeat->Body.get());
  containers.back().first = std::move(repeat);
  auto branch = std::make_unique<TTVCBProjectObjectIf>();
  containers.emplace_back(nullptr, branch->TrueBody.get());
  containers.back().first = std::move(branch);
  for (auto& [container, list] : containers) {
    SCOPED_TRACE(container->Kind);
    for (int i = 0; i < blocks; ++i) {
      list->Add(std::make_unique<TTVCBProjectObject>());
    }
    MeasureAndPlace(*container, 0, 0, scale, *Surface);
    EXPECT_GE(container->Location.Height, MaxLayoutExtent);
    // The column is clamped: the list ends one below MaxLayoutExtent instead of wrapping past it.
    EXPECT_EQ(list->GetBounds().bottom(), MaxLayoutExtent - 1);
    std::int32_t top = list->First()->Location.Top;
    for (const TTVCBProjectObject* block : *list) {
      // Tops never decrease and never exceed MaxLayoutExtent, so no position wraps around to a
      // negative value.
      EXPECT_GE(block->Location.Top, top);
      EXPECT_LE(block->Location.Top, MaxLayoutExtent);
      top = block->Location.Top;
    }
  }
}

}  // namespace
