// Measure, place, paint and drop zones of the container kinds: the loops, the decision and the
// root. The lengths and their rounding are part of the chart's look: every figure below is an
// integer in canvas pixels unless noted.

#include "flowchart/model/BlockGeometryParts.h"
#include "flowchart/model/DrawSurface.h"
#include "flowchart/model/EditorLink.h"
#include "flowchart/model/ForBlock.h"
#include "flowchart/model/IfBlock.h"
#include "flowchart/model/RepeatBlock.h"
#include "flowchart/model/StartStopBlock.h"
#include "flowchart/model/WhileBlock.h"

#include "ui/theme/Colors.h"
#include "ui/theme/Dpi.h"

#include <algorithm>

using namespace BlockGeometryParts;

namespace {

// Width of the widest block and the column height (heights plus gaps). This is what the list's
// bounds give after a layout; computed from the sizes alone it does not depend on where an
// earlier layout left blocks whose sizes have changed since.
TIntSize ListExtent(const TTVCBProjectObjects& list)
{
  // Summed in 64 bits: a long enough column exceeds 32 bits.
  std::int32_t w = 0;
  // The column height is summed in 64 bits; the width needs no sum.
  std::int64_t h = 0;
  for (std::int64_t i = 0; i < list.Count(); ++i) {
    const TTVCBProjectObjectLocation& l = list.GetItem(i)->Location;
    w = std::max(w, l.Width);
    h += l.Height;
  }
  // The gap is taken from the first item's scale. For example, three blocks of heights 50, 30 and
  // 20 at scale 1 give a column of 100 + 2 * 40 = 180.
  if (list.Count() > 1) {
    h += (list.Count() - 1) * std::int64_t{LayoutLength(1, list.GetItem(0)->Location.Scale)};
  }
  // Both values pass through ClampLayout before being returned as 32-bit sizes.
  return {ClampLayout(w), ClampLayout(h)};
}

// A flat-topped hexagon centred at (x, y). w and h are its half width and half height, and k is
// how far the top and bottom edges stop short of the side points.
QPainterPath Hexagon(double x, double y, double w, double h, double k)
{
  return PolygonPath(
      {{x - w + k, y + h}, {x + w - k, y + h}, {x + w, y}, {x + w - k, y - h}, {x - w + k, y - h}, {x - w, y}});
}

void Polyline(QPainter& surface, std::initializer_list<QPointF> points, const QPen& pen)
{
  StrokePath(surface, PolylinePath(points), pen);
}

// A drop zone: the rectangle spanned by two points, widened by w on the left and the right.
bool InZone(QPoint point, QPoint a, QPoint b, std::int32_t w, QPoint& centre)
{
  const std::int32_t l = std::min(a.x(), b.x()) - w;
  const std::int32_t r = std::max(a.x(), b.x()) + w;
  const std::int32_t t = std::min(a.y(), b.y());
  const std::int32_t btm = std::max(a.y(), b.y());
  // The centre is the point the caller reports as the drop point. Example: a = (100, 50), b =
  // (100, 90) and w = 3 give x 97..102 and y 50..89, with centre (100, 70).
  centre = QPoint(l + (r - l) / 2, t + (btm - t) / 2);
  // Left and top edges belong to the zone, right and bottom ones do not, so two zones sharing an
  // edge never both claim a point on it.
  return point.x() >= l && point.x() < r && point.y() >= t && point.y() < btm;
}

// Fills in the target and returns true, so a hit can be returned straight from the caller.
bool Target(TTVCBInsertionTarget& target, QPoint point, TTVCBProjectObjects& list, std::int64_t index)
{
  target.Point = point;
  target.List = &list;
  target.Index = index;
  return true;
}

// Connectors into and out of a body between two fixed points of its container.
void BodyConnectors(QPainter& surface, const TTVCBProjectObjects& body, QPoint top, QPoint bottom, const QPen& pen,
                    double scale, bool arrowIntoEmpty, bool arrowOut)
{
  // An empty body gets one connector straight from top to bottom, and arrowIntoEmpty says whether
  // it ends in an arrow.
  if (body.Count() == 0) {
    DrawConnector(surface, top, bottom, pen, scale, arrowIntoEmpty);
    return;
  }
  // Into a non-empty body the connector always ends in an arrow at the first block's entry. The
  // connector out of the last block's exit has one only when arrowOut is set.
  DrawConnector(surface, top, body.GetItem(0)->Location.EntryPoint, pen, scale, true);
  DrawConnector(surface, body.Last()->Location.ExitPoint, bottom, pen, scale, arrowOut);
}

// ---- While and for share everything but two captions -------------------------------------

// The least room left and right of the centre line that the loop's captions need so that
// none crosses a line: a while or for loop writes one caption left of the centre above the
// exit and one right of it below the head, a repeat loop one left of its upper head.
struct TLoopCaptionRoom {
  // Left serves the caption left of the centre line and Right the one right of it. MeasureLoop
  // makes the loop at least twice the larger of the two.
  std::int32_t Left = 0;
  std::int32_t Right = 0;
};

TLoopCaptionRoom WhileLikeCaptionRoom(TTVCBProjectObject& b, QPainter& surface, double scale,
                                      TTVCBBlockCaptionConst belowCaption, TTVCBBlockCaptionConst rightCaption)
{
  // TextSize reads the stored scale, so the scale is stored before either caption is measured.
  b.Location.Scale = scale;
  const std::int32_t r5 = RoundHalfEven(5 * scale);
  // Each side needs its caption's width plus a scaled 5-pixel margin on both sides. Example: a
  // 40-pixel caption at scale 1.5 needs 40 + 2 * 8 = 56, since 7.5 rounds half to even to 8.
  return {TextSize(surface, b, BlockCaptions[belowCaption]).W + 2 * r5,
          TextSize(surface, b, BlockCaptions[rightCaption]).W + 2 * r5};
}

void MeasureLoop(TTVCBProjectObject& b, QPainter& surface, double scale, TTVCBProjectObjects& body, bool repeat,
                 std::int32_t cw, TLoopCaptionRoom room)
{
  // The base measures the body too.
  b.TTVCBProjectObject::Measure(surface, scale);
  const std::int32_t m = LayoutLength(0, scale);
  const std::int32_t gap = LayoutLength(1, scale);
  const TIntSize t = TextSize(surface, b, b.GetDisplayText());
  const TIntSize l = ListExtent(body);
  // Example at scale 1: a text 60 wide gives 60 + 20 + 80 = 160. A body 150 wide is wider than 160
  // - 40 = 120, so the width becomes 190.
  std::int32_t width = t.W + 2 * m + 2 * gap;
  if (width - gap < l.W) {
    width = l.W + gap;
  }
  // Wider only where a caption would otherwise run over a line: ordinary loops keep their size.
  width = std::max(width, 2 * std::max(room.Left, room.Right));
  b.Location.Width = width;
  // A while or for loop has one head (two margins plus the text height), two gaps and the body. A
  // repeat loop has two such heads. At scale 1, with text height 16 and body 100, that is 216
  // against 252.
  b.Location.Height = repeat ? 2 * (2 * m + t.H) + 2 * gap + l.H : 2 * m + t.H + 2 * gap + l.H;
  // Place, paint and drop zones all read these metrics: [0] margin, [1] gap, [2] text width, [3]
  // text height, [4] the body's inset from each side.
  b.Location.Metrics = {m, gap, t.W, t.H, (width - l.W) / 2};
  if (repeat) {
    // A repeat loop adds [5], the width of its ccRepeat caption, which sizes its upper head when
    // painted.
    b.Location.Metrics.push_back(cw);
  }
}

void PlaceLoop(TTVCBProjectObject& b, std::int32_t x, std::int32_t y, TTVCBProjectObjects& body)
{
  // The base call runs first; the centre line is then taken from Location.Left.
  b.TTVCBProjectObject::SetPosition(x, y);
  const auto& mt = b.Location.Metrics;
  const std::int32_t cx = b.Location.Left + b.Location.Width / 2;
  b.Location.EntryPoint.setX(cx);
  b.Location.ExitPoint.setX(cx);
  // The body's centre line is the loop's own, so its connectors run straight.
  const std::int32_t bodyWidth = ListExtent(body).W;
  // The body starts one head and one gap below the top. With text height 16 at scale 1, a loop at
  // y = 100 puts its body at 100 + 16 + 20 + 40 = 176.
  body.SetPosition(cx - bodyWidth / 2, y + mt[3] + 2 * mt[0] + mt[1], bodyWidth);
}

void PaintWhileLike(TTVCBProjectObject& b, QPainter& surface, TTVCBProjectObjects& body,
                    TTVCBBlockCaptionConst belowCaption, TTVCBBlockCaptionConst rightCaption)
{
  const auto& mt = b.Location.Metrics;
  const double s = b.Location.Scale;
  const std::int32_t m = mt[0], gap = mt[1], tw = mt[2], th = mt[3];
  const std::int32_t left = b.Location.Left, top = b.Location.Top;
  const std::int32_t right = Right(b), bottom = Bottom(b);
  const std::int32_t cx = left + b.Location.Width / 2;
  // The hexagon's half sizes are half the text plus one margin each way. Its centre sits one half
  // height below the block's top.
  const std::int32_t hw = m + tw / 2, hh = m + th / 2, cy = top + hh;
  const double a = ArrowHalfHeight(s, 1.0);
  const std::int32_t r5 = RoundHalfEven(5 * s);
  const TSurfaceStyle st = StyleOf(b);
  surface.save();
  surface.setRenderHint(QPainter::Antialiasing);
  // Only the head's outline switches to the executing pen while the block runs.
  FillAndStroke(surface, Hexagon(cx, cy, hw, hh, 15 * s), b.Executing ? ExecutingPen(st.Pen, st.Brush) : st.Pen,
                st.Brush);
  DrawTextIn(surface, RectOf(cx - hw, cy - hh, cx + hw, cy + hh), b.GetDisplayText(), st.Font, st.TextColor, kCentred);
  // The below caption (ccFalse or ccDone) sits left of the centre line just above the bottom. The
  // right caption sits just right of the centre, under the head.
  DrawTextIn(surface, RectOf(left + r5, bottom - th - r5, cx, bottom), BlockCaptions[belowCaption], st.Font,
             st.TextColor, kLeft);
  DrawTextIn(surface, RectOf(cx + r5, cy + hh + r5, right, cy + hh + th + r5), BlockCaptions[rightCaption], st.Font,
             st.TextColor, kLeft);
  // The exit path runs from the hexagon's left point out to the left edge, down it, and back to
  // the centre line at the bottom.
  Polyline(surface,
           {{double(cx - hw), double(cy)},
            {double(left), double(cy)},
            {double(left), double(bottom)},
            {double(cx), double(bottom)}},
           st.Pen);
  // The return line leaves the centre a third of a gap above the bottom, keeping it apart from the
  // exit line: at scale 1, 40 / 3 = 13 pixels up.
  const std::int32_t yr = bottom - gap / 3;
  BodyConnectors(surface, body, QPoint(cx, cy + hh), QPoint(cx, yr), st.Pen, s, false, false);
  // The line goes back up the right edge toward the hexagon's right point. It stops an arrow half
  // height short, so the triangle drawn next caps it.
  Polyline(
      surface,
      {{double(cx), double(yr)}, {double(right), double(yr)}, {double(right), double(cy)}, {cx + hw + a, double(cy)}},
      st.Pen);
  DrawTriangle(surface, QPointF(cx + hw, cy), 0, st.Pen.color(), s, st.Pen.widthF());
  // The body is painted after the connectors, so its blocks lie over them. It gets the pen
  // converted back to the model's form.
  body.Paint(surface, PenFromSurfacePen(st.Pen));
  surface.restore();
  // The base paint runs after restore, outside the painter state this block saved.
  b.TTVCBProjectObject::Paint(surface);
}

bool LoopInsertionPoint(TTVCBProjectObject& b, QPoint point, TTVCBInsertionTarget& target, TTVCBProjectObjects& body,
                        bool repeat)
{
  // The target is cleared first, so a miss leaves nothing stale behind.
  target = TTVCBInsertionTarget{};
  const auto& mt = b.Location.Metrics;
  // A block that has not been measured offers no drop zones.
  if (mt.size() < 5) {
    return false;
  }
  const std::int32_t m = mt[0], gap = mt[1], th = mt[3];
  const std::int32_t hh = m + th / 2;
  const std::int32_t cx = b.Location.Left + b.Location.Width / 2;
  const std::int32_t i3 = RoundHalfEven(3 * b.Location.Scale);
  const std::int32_t top = b.Location.Top, bottom = Bottom(b);
  QPoint centre;
  // The gap just under the head inserts at the body's start. Its zone reaches 3 scaled pixels to
  // each side of the centre line.
  if (InZone(point, QPoint(cx, top + 2 * hh), QPoint(cx, top + 2 * hh + gap), i3, centre)) {
    return Target(target, centre, body, 0);
  }
  // The tail zone appends to the body. For a while or for loop it runs from a gap above the bottom
  // down to the return line; for a repeat loop it is the gap just above the lower head.
  const QPoint tailA = repeat ? QPoint(cx, bottom - 2 * hh - gap) : QPoint(cx, bottom - gap);
  const QPoint tailB = repeat ? QPoint(cx, bottom - 2 * hh) : QPoint(cx, bottom - gap / 3);
  if (InZone(point, tailA, tailB, i3, centre)) {
    return Target(target, centre, body, body.Count());
  }
  // Anywhere else, the body's own blocks and any nested containers are searched.
  return body.FindInsertionPoint(point, target);
}

}  // namespace

// ---- While, for and repeat ------------------------------------------------------------------

void TTVCBProjectObjectWhile::Measure(QPainter& surface, double scale)
{
  // A while loop writes ccFalse by its exit and ccTrue beside its body's entry.
  MeasureLoop(*this, surface, scale, *Body, false, 0, WhileLikeCaptionRoom(*this, surface, scale, ccFalse, ccTrue));
}
void TTVCBProjectObjectWhile::SetPosition(std::int32_t x, std::int32_t y) { PlaceLoop(*this, x, y, *Body); }
void TTVCBProjectObjectWhile::Paint(QPainter& surface)
{
  // Painting waits until Measure has filled the metrics that PaintWhileLike indexes.
  if (Location.Metrics.size() >= 5) {
    PaintWhileLike(*this, surface, *Body, ccFalse, ccTrue);
  }
}
bool TTVCBProjectObjectWhile::FindInsertionPoint(QPoint point, TTVCBInsertionTarget& target)
{
  return LoopInsertionPoint(*this, point, target, *Body, false);
}

void TTVCBProjectObjectFor::Measure(QPainter& surface, double scale)
{
  // A for loop writes ccDone by its exit and ccNextStep beside its body's entry.
  MeasureLoop(*this, surface, scale, *Body, false, 0, WhileLikeCaptionRoom(*this, surface, scale, ccDone, ccNextStep));
}
void TTVCBProjectObjectFor::SetPosition(std::int32_t x, std::int32_t y) { PlaceLoop(*this, x, y, *Body); }
void TTVCBProjectObjectFor::Paint(QPainter& surface)
{
  if (Location.Metrics.size() >= 5) {
    PaintWhileLike(*this, surface, *Body, ccDone, ccNextStep);
  }
}
bool TTVCBProjectObjectFor::FindInsertionPoint(QPoint point, TTVCBInsertionTarget& target)
{
  return LoopInsertionPoint(*this, point, target, *Body, false);
}

void TTVCBProjectObjectRepeat::Measure(QPainter& surface, double scale)
{
  // The caption is measured with the same scaled font; the stored scale must be set first.
  Location.Scale = scale;
  const std::int32_t cw = TextSize(surface, *this, BlockCaptions[ccRepeat]).W;
  // The upper head stays between the loop's sides, with its "false" caption left of it.
  const std::int32_t hu = LayoutLength(0, scale) + cw / 2;
  const std::int32_t r5 = RoundHalfEven(5 * scale);
  // Left room holds the upper head's half width plus the false caption and its margins; right room
  // is the half width alone. Example at scale 1: caption 50 and false caption 30 give hu = 35,
  // left room 35 + 30 + 10 = 75, and a loop at least 150 wide.
  const TLoopCaptionRoom room{hu + TextSize(surface, *this, BlockCaptions[ccFalse]).W + 2 * r5, hu};
  MeasureLoop(*this, surface, scale, *Body, true, cw, room);
}
void TTVCBProjectObjectRepeat::SetPosition(std::int32_t x, std::int32_t y) { PlaceLoop(*this, x, y, *Body); }

void TTVCBProjectObjectRepeat::Paint(QPainter& surface)
{
  const auto& mt = Location.Metrics;
  // A repeat loop also reads [5], the caption width, so it needs six entries.
  if (mt.size() < 6) {
    return;
  }
  const double s = Location.Scale;
  const std::int32_t m = mt[0], tw = mt[2], th = mt[3], cw = mt[5];
  const std::int32_t left = Location.Left, top = Location.Top, bottom = Bottom(*this);
  const std::int32_t cx = left + Location.Width / 2;
  // cu and cl are the centres of the upper and lower heads, one half height in from the top and
  // from the bottom.
  const std::int32_t hh = m + th / 2, cu = top + hh, cl = bottom - hh;
  // The upper head fits the ccRepeat caption and the lower head the condition text.
  const std::int32_t hu = m + cw / 2, hl = m + tw / 2;
  const double k = 15 * s;
  const double a = ArrowHalfHeight(s, 1.0);
  const std::int32_t r5 = RoundHalfEven(5 * s);
  const TSurfaceStyle st = StyleOf(*this);
  surface.save();
  surface.setRenderHint(QPainter::Antialiasing);
  // RunState picks the head to highlight while running: 0 the upper, 1 the lower.
  FillAndStroke(surface, Hexagon(cx, cu, hu, hh, k),
                Executing && RunState == 0 ? ExecutingPen(st.Pen, st.Brush) : st.Pen, st.Brush);
  FillAndStroke(surface, Hexagon(cx, cl, hl, hh, k),
                Executing && RunState == 1 ? ExecutingPen(st.Pen, st.Brush) : st.Pen, st.Brush);
  DrawTextIn(surface, RectOf(cx - hu, cu - hh, cx + hu, cu + hh), BlockCaptions[ccRepeat], st.Font, st.TextColor,
             kCentred);
  DrawTextIn(surface, RectOf(cx - hl, cl - hh, cx + hl, cl + hh), GetDisplayText(), st.Font, st.TextColor, kCentred);
  DrawTextIn(surface, RectOf(left + r5, cu, cx, cu + 2 * hh), BlockCaptions[ccFalse], st.Font, st.TextColor, kLeft);
  // The back edge runs from the lower head's left point up the left side to just short of the
  // upper head's left point. The triangle drawn next closes that gap.
  Polyline(surface,
           {{cx - hu - a, double(cu)},
            {double(left), double(cu)},
            {double(left), double(cl)},
            {double(cx - hl), double(cl)}},
           st.Pen);
  DrawTriangle(surface, QPointF(cx - hu, cu), 1, st.Pen.color(), s, st.Pen.widthF());
  // Both connectors get arrows: into the body, or straight through it when it is empty, and out
  // into the lower head.
  BodyConnectors(surface, *Body, QPoint(cx, cu + hh), QPoint(cx, cl - hh), st.Pen, s, true, true);
  Body->Paint(surface, PenFromSurfacePen(st.Pen));
  surface.restore();
  TTVCBProjectObject::Paint(surface);
}

bool TTVCBProjectObjectRepeat::FindInsertionPoint(QPoint point, TTVCBInsertionTarget& target)
{
  return LoopInsertionPoint(*this, point, target, *Body, true);
}

// ---- If ---------------------------------------------------------------------------------------

void TTVCBProjectObjectIf::Measure(QPainter& surface, double scale)
{
  TTVCBProjectObject::Measure(surface, scale);
  const std::int32_t m = LayoutLength(0, scale);
  const std::int32_t gap = LayoutLength(1, scale);
  const TIntSize t = TextSize(surface, *this, GetDisplayText());
  const TIntSize e = ListExtent(*ElseBody);
  const TIntSize tr = ListExtent(*TrueBody);
  const bool elseEmpty = ElseBody->Count() == 0, trueEmpty = TrueBody->Count() == 0;
  // b is the room beside the branch columns: two gaps when a branch is empty, otherwise one.
  const std::int32_t b = (elseEmpty || trueEmpty) ? 2 * gap : gap;
  // c is the width of both branch columns. When both branches are empty, only one gap is reserved.
  const std::int32_t c = (elseEmpty && trueEmpty) ? gap : e.W + tr.W;
  // A diamond only as wide as its text plus the margins draws the text over its slanted edges:
  // it grows in width until the text fits, and the block grows with it on both sides.
  const std::int32_t hw = DiamondHalfWidth(m + t.W / 2, t.W, t.H, t.H + m, TextClearance(*this, m));
  // wider is how far DiamondHalfWidth pushed the half width past half the text plus a margin. The
  // block grows by twice this amount.
  const std::int32_t wider = hw - (m + t.W / 2);
  Location.Width = t.W + 2 * m + b + c + 2 * wider;
  // The diamond takes two text heights and two margins, and below it come the taller branch and
  // two gaps.
  Location.Height = 2 * t.H + std::max(tr.H, e.H) + 2 * m + 2 * gap;
  // The diamond's centre; the two halves are added before they are halved, so that with alike
  // branches it is the block's middle, where the blocks above and below it have theirs.
  Location.Metrics = {m, gap, t.W, t.H, std::max(e.W, gap) + wider + m + (gap + t.W) / 2, hw};
}

void TTVCBProjectObjectIf::SetPosition(std::int32_t x, std::int32_t y)
{
  TTVCBProjectObject::SetPosition(x, y);
  const auto& mt = Location.Metrics;
  if (mt.size() < 6) {
    return;
  }
  // Entry and exit share the diamond's centre line, which sits mt[4] from the left edge.
  const std::int32_t cx = Location.Left + mt[4];
  Location.EntryPoint.setX(cx);
  Location.ExitPoint.setX(cx);
  // Branches start one gap below the level of the diamond's side corners (text height plus a
  // margin below the top).
  const std::int32_t listTop = y + mt[3] + mt[0] + mt[1];
  const std::int32_t ew = ListExtent(*ElseBody).W, tw = ListExtent(*TrueBody).W;
  // The false list hugs the left edge and the true list the right edge, each at its own width.
  ElseBody->SetPosition(x, listTop, ew);
  TrueBody->SetPosition(x + Location.Width - tw, listTop, tw);
}

void TTVCBProjectObjectIf::Paint(QPainter& surface)
{
  const auto& mt = Location.Metrics;
  if (mt.size() < 6) {
    return;
  }
  const double s = Location.Scale;
  const std::int32_t m = mt[0], gap = mt[1], th = mt[3];
  const std::int32_t left = Location.Left, top = Location.Top, right = Right(*this), bottom = Bottom(*this);
  const std::int32_t hw = mt[5], hh = th + m, cx = left + mt[4];
  const double a = ArrowHalfHeight(s, 1.0);
  const std::int32_t r6 = RoundHalfEven(6 * s);
  // The branches meet at a circle with a radius of 6 scaled pixels, whose centre sits that far
  // above the bottom.
  const std::int32_t joinY = bottom - r6;
  const TSurfaceStyle st = StyleOf(*this);
  surface.save();
  surface.setRenderHint(QPainter::Antialiasing);
  FillAndStroke(surface,
                PolygonPath({{double(cx - hw), double(top + hh)},
                             {double(cx), double(top)},
                             {double(cx + hw), double(top + hh)},
                             {double(cx), double(top + 2 * hh)}}),
                Executing ? ExecutingPen(st.Pen, st.Brush) : st.Pen, st.Brush);
  DrawTextIn(surface, RectOf(cx - hw, top, cx + hw, top + 2 * hh), GetDisplayText(), st.Font, st.TextColor, kCentred);
  // ccFalse is written right-aligned left of the diamond, above its left corner. ccTrue goes
  // left-aligned right of the diamond.
  DrawTextIn(surface, RectOf(left, top, cx - hw, top + hh), BlockCaptions[ccFalse], st.Font, st.TextColor, kRight);
  DrawTextIn(surface, RectOf(cx + hw, top, right, top + hh), BlockCaptions[ccTrue], st.Font, st.TextColor, kLeft);

  // One branch line from a diamond corner down to the join; returns the x at which it arrives.
  const auto branch = [&](const TTVCBProjectObjects& list, std::int32_t cornerX, std::int32_t emptyX) {
    const bool empty = list.Count() == 0;
    // An empty branch drops straight to the join from a gap outside its corner. A non-empty one
    // turns down to its first block's entry, stopping an arrow half height short for the triangle.
    std::int32_t x = empty ? emptyX : list.GetItem(0)->Location.EntryPoint.x();
    const double y = empty ? joinY : list.GetItem(0)->Location.Top;
    Polyline(surface,
             {{double(cornerX), double(top + hh)}, {double(x), double(top + hh)}, {double(x), empty ? y : y - a}},
             st.Pen);
    if (!empty) {
      DrawTriangle(surface, QPointF(x, y), 3, st.Pen.color(), s, st.Pen.widthF());
      const TTVCBProjectObject& last = *list.Last();
      // Below the list the line continues from the last block's exit column, which need not match
      // the entry column.
      x = last.Location.ExitPoint.x();
      StrokeLine(surface, QPointF(x, Bottom(last)), QPointF(x, joinY), st.Pen);
    }
    return x;
  };
  // xe and xt are where each branch reaches the join level. Horizontal lines then run into the
  // circle from both sides, each capped by a triangle.
  const std::int32_t xe = branch(*ElseBody, cx - hw, cx - hw - gap);
  const std::int32_t xt = branch(*TrueBody, cx + hw, cx + hw + gap);

  QPainterPath circle;
  circle.addEllipse(QPointF(cx, joinY), r6, r6);
  FillAndStroke(surface, circle, st.Pen, st.Brush);
  StrokeLine(surface, QPointF(xe, joinY), QPointF(cx - r6 - a, joinY), st.Pen);
  StrokeLine(surface, QPointF(xt, joinY), QPointF(cx + r6 + a, joinY), st.Pen);
  DrawTriangle(surface, QPointF(cx - r6, joinY), 1, st.Pen.color(), s, st.Pen.widthF());
  DrawTriangle(surface, QPointF(cx + r6, joinY), 0, st.Pen.color(), s, st.Pen.widthF());
  const TTVCBPen listPen = PenFromSurfacePen(st.Pen);
  ElseBody->Paint(surface, listPen);
  TrueBody->Paint(surface, listPen);
  surface.restore();
  TTVCBProjectObject::Paint(surface);
}

bool TTVCBProjectObjectIf::FindInsertionPoint(QPoint point, TTVCBInsertionTarget& target)
{
  target = TTVCBInsertionTarget{};
  const auto& mt = Location.Metrics;
  if (mt.size() < 6) {
    return false;
  }
  const std::int32_t m = mt[0], gap = mt[1], th = mt[3], dx = mt[4];
  const std::int32_t hw = mt[5];
  const std::int32_t i3 = RoundHalfEven(3 * Location.Scale);
  // ys is the level of the diamond's side corners, and yb sits 3 scaled pixels above the bottom.
  const std::int32_t ys = Location.Top + th + m, yb = Bottom(*this) - i3;
  // Each branch's entry column is the empty-branch line a gap outside the corner, or otherwise the
  // middle of that branch's column.
  const std::int32_t xe =
      ElseBody->Count() == 0 ? Location.Left + dx - hw - gap : Location.Left + ListExtent(*ElseBody).W / 2;
  const std::int32_t xt =
      TrueBody->Count() == 0 ? Location.Left + dx + hw + gap : Right(*this) - ListExtent(*TrueBody).W / 2;
  const auto lastExitX = [](const TTVCBProjectObjects& list, std::int32_t fallback) {
    return list.Count() == 0 ? fallback : list.Last()->Location.ExitPoint.x();
  };
  // xe2 and xt2 are the columns where each branch leaves its last block, falling back to the entry
  // column when the branch is empty.
  const std::int32_t xe2 = lastExitX(*ElseBody, xe), xt2 = lastExitX(*TrueBody, xt);
  QPoint centre;
  // The gap under each corner inserts at the start of that branch.
  if (InZone(point, QPoint(xe, ys), QPoint(xe, ys + gap), i3, centre)) {
    return Target(target, centre, *ElseBody, 0);
  }
  if (InZone(point, QPoint(xt, ys), QPoint(xt, ys + gap), i3, centre)) {
    return Target(target, centre, *TrueBody, 0);
  }
  // The last gap above the join appends to a branch. Its zone spans from the last exit column to
  // the entry column, widened as usual.
  if (InZone(point, QPoint(xe2, yb - gap), QPoint(xe, yb), i3, centre)) {
    return Target(target, centre, *ElseBody, ElseBody->Count());
  }
  if (InZone(point, QPoint(xt2, yb - gap), QPoint(xt, yb), i3, centre)) {
    return Target(target, centre, *TrueBody, TrueBody->Count());
  }
  // The false branch is searched before the true branch.
  if (ElseBody->FindInsertionPoint(point, target)) {
    return true;
  }
  return TrueBody->FindInsertionPoint(point, target);
}

// ---- Start/stop root ----------------------------------------------------------------------------

void TTVCBProjectObjectStartStop::Measure(QPainter& surface, double scale)
{
  TTVCBProjectObject::Measure(surface, scale);
  const std::int32_t m = LayoutLength(0, scale);
  const std::int32_t gap = LayoutLength(1, scale);
  const std::int32_t pad = LayoutLength(2, scale);
  const std::string& start = BlockCaptions[ccStart];
  const std::string& stop = BlockCaptions[ccStop];
  // The longer caption, by byte count, is measured and used for both terminals' sizes here.
  const TIntSize t = TextSize(surface, *this, start.size() > stop.size() ? start : stop);
  const TIntSize l = ListExtent(*Body);
  // Width is the wider of the body and the terminal (text plus four margins), plus padding on each
  // side. Example at scale 1: body 200 and text 50 give max(200, 90) + 20 = 220.
  Location.Width = std::max(l.W, 4 * m + t.W) + 2 * pad;
  Location.Height = 2 * t.H + l.H + 4 * m + 2 * gap + 2 * pad;
  // dy is the body's offset from the top: padding, the start terminal (text height plus two
  // margins), then a gap.
  const std::int32_t dy = TextSize(surface, *this, start).H + gap + 2 * m + pad;
  // The metrics are [0] body offset, [1] margin, [2] gap, [3] padding and [4] caption height.
  Location.Metrics = {dy, m, gap, pad, t.H};
}

void TTVCBProjectObjectStartStop::SetPosition(std::int32_t x, std::int32_t y)
{
  TTVCBProjectObject::SetPosition(x, y);
  const auto& mt = Location.Metrics;
  if (mt.size() < 5) {
    return;
  }
  // The body sits inside the padding on both sides, dy below the top.
  Body->SetPosition(x + mt[3], y + mt[0], Location.Width - 2 * mt[3]);
}

void TTVCBProjectObjectStartStop::Paint(QPainter& surface)
{
  const auto& mt = Location.Metrics;
  if (mt.size() < 5) {
    return;
  }
  const double s = Location.Scale;
  const std::int32_t m = mt[1], pad = mt[3];
  const std::int32_t left = Location.Left, top = Location.Top, width = Location.Width, bottom = Bottom(*this);
  const std::int32_t cx = left + width / 2;
  const TSurfaceStyle st = StyleOf(*this);
  // Painting measures each caption again, so each terminal fits its own caption rather than the
  // longer one.
  const QSizeF startSize = MeasureText(surface, st.Font, BlockCaptions[ccStart]);
  const QSizeF stopSize = MeasureText(surface, st.Font, BlockCaptions[ccStop]);
  const std::int32_t ws = RoundHalfEven(startSize.width()), hs = RoundHalfEven(startSize.height());
  const std::int32_t wt = RoundHalfEven(stopSize.width()), ht = RoundHalfEven(stopSize.height());
  // Each terminal is its caption plus a margin on each side, centred. Start sits one padding below
  // the top and stop one padding above the bottom.
  const QRect startRect(QPoint(left + (width - ws) / 2 - m, top + pad),
                        QPoint(left + (ws + width) / 2 + m, top + pad + 2 * m + hs));
  const QRect stopRect(QPoint(left + (width - wt) / 2 - m, bottom - pad - 2 * m - ht),
                       QPoint(left + (wt + width) / 2 + m, bottom - pad));
  surface.save();
  surface.setRenderHint(QPainter::Antialiasing);
  const auto terminal = [&](const QRect& r, const std::string& caption, bool highlighted) {
    // QRect built from two corners counts the bottom-right pixel in; the terminal spans exactly
    // from corner to corner.
    const QRectF area(QPointF(r.left(), r.top()), QPointF(r.right(), r.bottom()));
    FillAndStroke(surface, RoundedRectPath(area, area.height() / 2),
                  highlighted ? ExecutingPen(st.Pen, st.Brush) : st.Pen, st.Brush);
    DrawTextIn(surface, area, caption, st.Font, st.TextColor, kCentred);
  };
  // RunState picks the terminal to highlight: 0 start, 1 stop.
  terminal(startRect, BlockCaptions[ccStart], Executing && RunState == 0);
  terminal(stopRect, BlockCaptions[ccStop], Executing && RunState == 1);
  // Connectors run from the start terminal's bottom to the stop terminal's top, with arrows both
  // into and out of the body.
  BodyConnectors(surface, *Body, QPoint(cx, startRect.bottom()), QPoint(cx, stopRect.top()), st.Pen, s, true, true);
  Body->Paint(surface, PenFromSurfacePen(st.Pen));
  surface.restore();
  TTVCBProjectObject::Paint(surface);
}

bool TTVCBProjectObjectStartStop::FindInsertionPoint(QPoint point, TTVCBInsertionTarget& target)
{
  target = TTVCBInsertionTarget{};
  const auto& mt = Location.Metrics;
  if (mt.size() < 5) {
    return false;
  }
  const std::int32_t dy = mt[0], m = mt[1], gap = mt[2], pad = mt[3], th = mt[4];
  const double s = Location.Scale;
  const std::int32_t i3 = RoundHalfEven(3 * s);
  // Reported drop points are raised by the rounded arrow half height.
  const std::int32_t lift = RoundHalfEven(ArrowHalfHeight(s, 1.0));
  const std::int32_t cx = Location.Left + Location.Width / 2;
  const std::int32_t top = Location.Top, bottom = Bottom(*this);
  const std::int64_t count = Body->Count();
  QPoint centre;
  // The head zone runs from a gap above the body's top down to the first block's entry, or to the
  // body's top when it is empty. It inserts at index 0.
  const QPoint headEnd = count == 0 ? QPoint(cx, top + dy) : Body->GetItem(0)->Location.EntryPoint;
  if (InZone(point, QPoint(cx, top + dy - gap), headEnd, i3, centre)) {
    return Target(target, centre - QPoint(0, lift), *Body, 0);
  }
  QPoint a, b;
  // With an empty body the tail zone is the gap above the stop terminal. Otherwise it is the gap
  // just below the last block's exit.
  if (count == 0) {
    a = QPoint(cx, bottom - pad - 2 * m - th);
    b = QPoint(cx, bottom - pad - 2 * m - th - gap);
  } else {
    b = Body->Last()->Location.ExitPoint;
    a = QPoint(b.x(), b.y() + gap);
  }
  if (InZone(point, a, b, i3, centre)) {
    return Target(target, centre - QPoint(0, lift), *Body, count);
  }
  // A miss inside the body is a miss for the whole root.
  if (!Body->FindInsertionPoint(point, target)) {
    return false;
  }
  // Sections belong to the top level of a function only: a target inside a container is no
  // target while one is being dragged, though the pointer is over a drop zone.
  if (target.List != Body.get() && Editor != nullptr && Editor->DraggingSection()) {
    target = TTVCBInsertionTarget{};
  }
  return true;
}
