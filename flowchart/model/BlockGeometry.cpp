// Measure and paint of the kinds that hold no lists (their place is the base's). The lengths and
// their rounding are part of the chart's look: every figure below is an integer in canvas pixels
// unless noted.

#include "flowchart/model/AssignBlock.h"
#include "flowchart/model/BlockGeometryParts.h"
#include "flowchart/model/BreakpointBlock.h"
#include "flowchart/model/CallBlock.h"
#include "flowchart/model/CommentBlock.h"
#include "flowchart/model/DrawSurface.h"
#include "flowchart/model/InputBlock.h"
#include "flowchart/model/OutputBlock.h"
#include "flowchart/model/SectionBlock.h"
#include "flowchart/model/StartStopBlock.h"

#include "ui/theme/Colors.h"
#include "ui/theme/Dpi.h"

#include <algorithm>

using namespace BlockGeometryParts;

namespace {

// The standard paint sequence for a box-like block: outline, text, selection frame.
void PaintOutlined(TTVCBProjectObject& block, QPainter& surface, const QPainterPath& outline, const QRectF& textRect,
                   int alignment)
{
  // The style is scaled by Location.Scale, so a paint uses whatever scale the location holds at
  // that moment.
  TSurfaceStyle st = StyleOf(block);
  // A running block changes only its pen; the brush, font and text colour stay as they are.
  if (block.Executing) {
    st.Pen = ExecutingPen(st.Pen, st.Brush);
  }
  // The save and restore pair keeps the antialias hint from leaking into the caller's later
  // drawing.
  surface.save();
  surface.setRenderHint(QPainter::Antialiasing);
  FillAndStroke(surface, outline, st.Pen, st.Brush);
  // The text comes from the virtual GetDisplayText, so each kind supplies its own words through
  // this one helper.
  DrawTextIn(surface, textRect, block.GetDisplayText(), st.Font, st.TextColor, alignment);
  surface.restore();
}

QPainterPath RectPath(const QRectF& r)
{
  QPainterPath p;
  p.addRect(r);
  return p;
}

}  // namespace

// ---- Assign and call ------------------------------------------------------------------------

void TTVCBProjectObjectAssign::Measure(QPainter& surface, double scale)
{
  TTVCBProjectObject::Measure(surface, scale);
  // The margin m is 10 scaled and rounded half to even: 10 at scale 1, 15 at 1.5, and 12 at 1.25
  // (12.5 goes to the even 12).
  const std::int32_t m = LayoutLength(0, scale);
  const TIntSize t = TextSize(surface, *this, GetDisplayText());
  // There is one margin on each side. A text of 80 x 16 at scale 1 gives a 100 x 36 box.
  Location.Width = t.W + 2 * m;
  Location.Height = t.H + 2 * m;
  // An assignment keeps no metrics, because Paint needs only the location rectangle.
  Location.Metrics.clear();
}

void TTVCBProjectObjectAssign::Paint(QPainter& surface)
{
  PaintOutlined(*this, surface, RectPath(BlockRect(*this)), BlockRect(*this), kCentred);
  // The base Paint runs after the outline and text, so anything it draws lies above them.
  TTVCBProjectObject::Paint(surface);
}

void TTVCBProjectObjectCall::Measure(QPainter& surface, double scale)
{
  TTVCBProjectObject::Measure(surface, scale);
  const std::int32_t m = LayoutLength(0, scale);
  const TIntSize t = TextSize(surface, *this, GetDisplayText());
  // There are two margins on each side: Paint puts a vertical bar one margin inside each edge.
  // Text of 80 x 16 at scale 1 gives 120 x 36 with metrics {10}.
  Location.Width = t.W + 4 * m;
  Location.Height = t.H + 2 * m;
  Location.Metrics = {m};
}

void TTVCBProjectObjectCall::Paint(QPainter& surface)
{
  // m is read back from what Measure stored. With no entry it is 0, and the bars fall on the box
  // edges.
  const std::int32_t m = Location.Metrics.empty() ? 0 : Location.Metrics[0];
  const QRectF inner = BlockRect(*this).adjusted(m, 0, -m, 0);
  QPainterPath outline = RectPath(BlockRect(*this));
  PaintOutlined(*this, surface, outline, inner, kCentred);
  // The style is rebuilt because PaintOutlined keeps its own. Repeating the executing swap keeps
  // the bars in the same pen as the outline.
  TSurfaceStyle st = StyleOf(*this);
  if (Executing) {
    st.Pen = ExecutingPen(st.Pen, st.Brush);
  }
  surface.save();
  surface.setRenderHint(QPainter::Antialiasing);
  StrokeLine(surface, inner.topLeft(), inner.bottomLeft(), st.Pen);
  StrokeLine(surface, inner.topRight(), inner.bottomRight(), st.Pen);
  surface.restore();
  TTVCBProjectObject::Paint(surface);
}

// ---- Breakpoint and comment -----------------------------------------------------------------

void TTVCBProjectObjectBreakpoint::Measure(QPainter& surface, double scale)
{
  TTVCBProjectObject::Measure(surface, scale);
  // The circle diameter d is 15 scaled and rounded: 15 at scale 1, 22 at 1.5 (22.5 goes to the
  // even 22).
  const std::int32_t d = RoundHalfEven(15 * scale);
  // The padding p is the rounded 10 scaled, halved with integer division: 5 at scale 1, 7 at 1.5
  // (15 / 2).
  const std::int32_t p = RoundHalfEven(10 * scale) / 2;
  const std::int32_t sp = LayoutLength(2, scale);
  // The size is measured on the fixed breakpoint caption, not on GetDisplayText.
  const TIntSize t = TextSize(surface, *this, BlockCaptions[ccBreakpoint]);
  Location.Metrics = {d, p, sp};
  // At scale 1 with a caption of 100 x 16, the height is 16 + 15 + 10 = 41 and the width is 100 +
  // 15 + 10 + 10 = 135.
  Location.Height = t.H + d + 2 * p;
  Location.Width = t.W + d + sp + 2 * p;
}

void TTVCBProjectObjectBreakpoint::Paint(QPainter& surface)
{
  // Without the three metrics from Measure, nothing is drawn, not even the base's part.
  if (Location.Metrics.size() < 3) {
    return;
  }
  const std::int32_t d = Location.Metrics[0], p = Location.Metrics[1], sp = Location.Metrics[2];
  TSurfaceStyle st = StyleOf(*this);
  if (!Enabled) {
    // A disabled breakpoint keeps its size and fades to about half opacity.
    QColor c = st.Pen.color();
    // Pen and text alpha are scaled by 0.53333 and rounded, so 255 becomes 136. The fill alpha is
    // set to 136 outright, whatever the brush held.
    c.setAlpha(RoundHalfEven(c.alpha() * 0.53333));
    st.Pen.setColor(c);
    st.TextColor.setAlpha(RoundHalfEven(st.TextColor.alpha() * 0.53333));
    QColor fill = st.Brush.color();
    fill.setAlpha(136);
    st.Brush.setColor(fill);
  }
  if (Executing) {
    st.Pen = ExecutingPen(st.Pen, st.Brush);
  }
  const std::int32_t l = Location.Left, t = Location.Top, h = Location.Height;
  // The circle sits p in from the left and is centred with integer division. With h 41 and d 15 it
  // spans 13 to 28 below the top.
  const QRectF circle = RectOf(l + p, t + (h - d) / 2, l + p + d, t + (h + d) / 2);
  QPainterPath path;
  path.addEllipse(circle);
  surface.save();
  surface.setRenderHint(QPainter::Antialiasing);
  FillAndStroke(surface, path, st.Pen, st.Brush);
  // The caption starts sp right of the circle, ends p above the bottom, and is left aligned.
  DrawTextIn(surface, RectOf(circle.right() + sp, t, Right(*this), t + h - p), BlockCaptions[ccBreakpoint], st.Font,
             st.TextColor, kLeft);
  surface.restore();
  TTVCBProjectObject::Paint(surface);
}

void TTVCBProjectObjectComment::Measure(QPainter& surface, double scale)
{
  TTVCBProjectObject::Measure(surface, scale);
  const std::int32_t m = LayoutLength(0, scale);
  const TIntSize t = TextSize(surface, *this, GetDisplayText());
  // Paint insets the text m from both sides, which leaves a text area of t.W + m, one margin wider
  // than the text.
  Location.Width = t.W + 3 * m;
  Location.Height = t.H + 2 * m;
  Location.Metrics = {m};
}

void TTVCBProjectObjectComment::Paint(QPainter& surface)
{
  const std::int32_t m = Location.Metrics.empty() ? 0 : Location.Metrics[0];
  // The text is left aligned inside the inset area.
  PaintOutlined(*this, surface, RectPath(BlockRect(*this)), BlockRect(*this).adjusted(m, 0, -m, 0), kLeft);
  TTVCBProjectObject::Paint(surface);
}

// ---- Input and output -----------------------------------------------------------------------

namespace {

void MeasureInOut(TTVCBProjectObject& b, QPainter& surface, double scale)
{
  // The base Measure is called by its qualified name, so the call does not dispatch virtually back
  // into the kind's own Measure.
  b.TTVCBProjectObject::Measure(surface, scale);
  const std::int32_t m = LayoutLength(0, scale);
  const TIntSize t = TextSize(surface, b, b.GetDisplayText());
  // The sizes match the call block: four margins across, two of which the slanted sides take.
  b.Location.Width = t.W + 4 * m;
  b.Location.Height = t.H + 2 * m;
  b.Location.Metrics = {m};
}

void PaintInOut(TTVCBProjectObject& b, QPainter& surface)
{
  const double m = b.Location.Metrics.empty() ? 0 : b.Location.Metrics[0];
  const double l = b.Location.Left, t = b.Location.Top, r = Right(b), btm = Bottom(b);
  // The outline is a parallelogram with the top edge shifted right by m and the bottom edge
  // shifted left by m. The text is inset m on both sides to stay clear of the slants.
  PaintOutlined(b, surface, PolygonPath({{l + m, t}, {r, t}, {r - m, btm}, {l, btm}}),
                BlockRect(b).adjusted(m, 0, -m, 0), kCentred);
  b.TTVCBProjectObject::Paint(surface);
}

}  // namespace

// Input and output measure and paint through the same two helpers, so their shapes and sizes
// follow one rule.
void TTVCBProjectObjectInput::Measure(QPainter& surface, double scale) { MeasureInOut(*this, surface, scale); }
void TTVCBProjectObjectInput::Paint(QPainter& surface) { PaintInOut(*this, surface); }
void TTVCBProjectObjectOutput::Measure(QPainter& surface, double scale) { MeasureInOut(*this, surface, scale); }
void TTVCBProjectObjectOutput::Paint(QPainter& surface) { PaintInOut(*this, surface); }

// ---- Section --------------------------------------------------------------------------------------

void TTVCBProjectObjectSection::Measure(QPainter& surface, double scale)
{
  TTVCBProjectObject::Measure(surface, scale);
  // The side room 20 d and the hidden height 2 d take d from ScaleF, not from the scale argument.
  // When visible, a text 16.3 high at scale 1 gives max(16, 10 d).
  const double d = ScaleF(1.0);
  const QSizeF t = MeasureText(surface, BlockSurfaceFont(Font, scale), GetDisplayText());
  Location.Width = RoundHalfEven(20 * d + t.width());
  // The text height already carries the scale; only the minimum height is scaled here.
  Location.Height =
      Visible ? std::max(RoundHalfEven(t.height() + 1), RoundHalfEven(10 * d * scale)) : RoundHalfEven(2 * d);
  Location.Metrics.clear();
}

void TTVCBProjectObjectSection::Paint(QPainter& surface)
{
  // A section is drawn relative to its parent's width, so without a parent it draws nothing, not
  // even the base's part.
  if (Parent == nullptr) {
    return;
  }
  const double s = Location.Scale;
  const double d = ScaleF(1.0);
  surface.save();
  surface.setRenderHint(QPainter::Antialiasing);
  if (!Visible) {
    // A hidden section is only a line from its entry point to its exit point, in the parent's pen
    // scaled by this block's own scale.
    StrokeLine(surface, Location.EntryPoint, Location.ExitPoint, CreateBlockPen(ScaleBlockPen(Parent->Pen, s)));
    surface.restore();
    return;
  }
  const TSurfaceStyle st = StyleOf(*this);
  DrawTextIn(surface, BlockRect(*this), GetDisplayText(), st.Font, st.TextColor, kCentred);
  // The text goes first, centred in the block. Rules then run at mid-height from 10 d inside the
  // parent's left edge to the block, and from the block to 10 d inside the parent's right edge.
  const double y = Location.Top + Location.Height * 0.5;
  const double parentLeft = Parent->Location.Left;
  StrokeLine(surface, QPointF(parentLeft + 10 * d, y), QPointF(Location.Left, y), st.Pen);
  StrokeLine(surface, QPointF(Right(*this), y), QPointF(parentLeft + Parent->Location.Width - 10 * d, y), st.Pen);
  surface.restore();
  TTVCBProjectObject::Paint(surface);
}
