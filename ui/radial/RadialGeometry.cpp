/*
 * Works out where each part of a radial menu lies and which part the pointer is over, all in
 * window coordinates with the disc's centre at (r, r). TRadialGeometry scales the menu's 96-DPI
 * metrics once when it is built. The sector angle then places each item's anchor, icon and caption
 * rectangles and its highlight and "more" polygons, by turning the top sector clockwise. The hit
 * tests reuse the same turned polygons, so drawing and hovering agree.
 */
#include "ui/radial/RadialGeometry.h"

#include "ui/radial/RadialMenu.h"
#include "ui/theme/Dpi.h"

#include <algorithm>
#include <cmath>
#include <numbers>

QPointF RotatePoint(QPointF c, QPointF p, double deg)
{
  const double a = deg * std::numbers::pi / 180.0;
  const double dx = p.x() - c.x();
  const double dy = p.y() - c.y();
  // Offsets are truncated toward zero, not rounded. For example, turning (150, 68.18) about (150,
  // 150) by 90 degrees gives dx 0 and dy -81.82. The new x is trunc(81.82) + 150 = 231 and the new
  // y is trunc(~0) + 150 = 150, a point right of the centre.
  return QPointF(std::trunc(std::cos(a) * dx - std::sin(a) * dy) + c.x(),
                 std::trunc(std::sin(a) * dx + std::cos(a) * dy) + c.y());
}

bool PtInPolygon(QPointF pt, const QPolygonF& points) { return points.containsPoint(pt, Qt::WindingFill); }

int ClampOpacity(int v, int delta) { return std::clamp(v + delta, 0, 255); }
int ClampAngle(int v, int delta) { return std::clamp(v + delta, -360, 360); }

QString EllipsisText(const QString& s, int max)
{
  if (s.size() > max) {
    return s.left(max - 2) + QStringLiteral("...");
  }
  return s;
}

TRadialGeometry::TRadialGeometry(const TtvxRadialMenuMetrics& metrics, int visibleCount)
    : FR(ScaleX(metrics.R)), FB(ScaleX(metrics.Border)), FRBtn(ScaleX(metrics.RBtn)), FN(std::max(0, visibleCount)),
      FD(ScaleX(metrics.D())), FBorderY(ScaleY(metrics.Border)), FInner(ScaleX(metrics.R - metrics.Border)),
      FSingle(ScaleX(50)), FTwoX(ScaleX(2)), FTwoY(ScaleY(2))
{
}

int TRadialGeometry::ScaledX(int n) const { return ScaleX(n); }
int TRadialGeometry::ScaledY(int n) const { return ScaleY(n); }

double TRadialGeometry::SectorAngle() const { return FN > 0 ? 360.0 / FN : 0.0; }

double TRadialGeometry::HalfWidth() const
{
  if (FN <= 1) {
    return FSingle;
  }
  // The chord half-width of the sector at the inner disc's edge.
  const double a = SectorAngle() * std::numbers::pi / 180.0;
  // The expression equals FInner * sin(a / 2). For four items, a is 90 degrees and the half-width
  // is about 0.707 of the inner radius.
  return FInner * (1.0 - std::cos(a / 2.0)) / std::tan(a / 4.0);
}

// At scale 1 with R 150 and Border 25 this is 150 - 2 - 25 - 1 = 122.
double TRadialGeometry::HighlightRadius() const { return FR - 2 - FB - FTwoX * 0.5; }

QPointF TRadialGeometry::ItemAnchor(int i) const
{
  if (i < 0 || i >= FN) {
    return QPointF(-FR, -FR);
  }
  QPointF p = RotatePoint(QPointF(FR, FR), QPointF(FR, FR / 2.2), i * SectorAngle());
  // The upward shift is applied after turning, so every anchor moves up on the screen whatever its
  // sector.
  p.ry() -= FBorderY / 2.2;
  return p;
}

namespace {

// Each side rounded on its own, halves away from zero.
QRect RoundRect(double left, double top, double width, double height)
{
  // Rounding the edges rather than the width keeps rectangles that share an edge from leaving a
  // one-pixel gap or overlap.
  const long l = std::lround(left);
  const long t = std::lround(top);
  const long r = std::lround(left + width);
  const long b = std::lround(top + height);
  return QRect(static_cast<int>(l), static_cast<int>(t), static_cast<int>(r - l), static_cast<int>(b - t));
}

}  // namespace

QRect TRadialGeometry::IconRect(int i, QSize imageSize) const
{
  if (imageSize.isEmpty()) {
    return QRect();
  }
  const int w = ScaleX(imageSize.width());
  const int h = ScaleY(imageSize.height());
  const QPointF c = ItemAnchor(i);
  // The icon stands on the anchor, centred across it. The caption rectangle starts one pixel below
  // it.
  return RoundRect(c.x() - w / 2.0, c.y() - h, w, h);
}

QRect TRadialGeometry::CaptionRect(int i) const
{
  const QPointF c = ItemAnchor(i);
  const int k = ScaleX(40);
  return RoundRect(c.x() - k, c.y() + 1, 2.0 * k, k);
}

TRadialGeometry::TSectorPoints TRadialGeometry::TopSectorPoints(QPointF base) const
{
  const double h = HalfWidth();
  TSectorPoints s;
  s.L = QPointF(base.x() - h, base.y());
  s.M = QPointF(base.x(), base.y() - FTwoY);
  s.Q = QPointF(base.x() + h, base.y());
  // The outer points are pushed out to 1.3 times the half-width on the window's top row, so the
  // "more" polygon reaches past the disc's edge.
  s.OL = QPointF(base.x() - 1.3 * h, 1);
  s.OM = QPointF(base.x(), 1);
  s.OQ = QPointF(base.x() + 1.3 * h, 1);
  s.A = QPointF(FR - 1, FBorderY * 0.5);
  return s;
}

TRadialGeometry::TSectorPoints TRadialGeometry::SectorPoints(int i) const
{
  TSectorPoints s = TopSectorPoints(QPointF(FR, FR - HighlightRadius()));
  // Each sector turns about (r - 1, r - 1), while hit distances are measured from (r, r).
  const QPointF c(FR - 1, FR - 1);
  const double deg = i * SectorAngle();
  for (QPointF* p : {&s.L, &s.M, &s.Q, &s.OL, &s.OM, &s.OQ, &s.A}) {
    *p = RotatePoint(c, *p, deg);
  }
  return s;
}

double TRadialGeometry::Distance(QPointF hover) const { return std::hypot(hover.x() - FR, hover.y() - FR); }

bool TRadialGeometry::IsCentreHot(QPointF hover) const { return Distance(hover) <= FRBtn; }

bool TRadialGeometry::IsItemHot(int i, QPointF hover) const
{
  // An item is hot only inside the inner disc and outside the centre button. Within that band, the
  // triangle from the highlight's inner edge to the centre decides.
  if (i < 0 || i >= FN || IsCentreHot(hover) || Distance(hover) > FR - FB) {
    return false;
  }
  const TSectorPoints s = SectorPoints(i);
  return PtInPolygon(hover, QPolygonF({s.L, s.M, s.Q, QPointF(FR, FR), s.L}));
}

bool TRadialGeometry::IsMoreButtonHot(int i, bool hasVisibleSubItems, QPointF hover) const
{
  if (i < 0 || i >= FN || !hasVisibleSubItems || IsCentreHot(hover)) {
    return false;
  }
  const double d = Distance(hover);
  // This accepts only the outer ring, between r - b (exclusive) and r (inclusive). Item hits and
  // "more" hits therefore never overlap.
  if (d > FR || d <= FR - FB) {
    return false;
  }
  const TSectorPoints s = SectorPoints(i);
  return PtInPolygon(hover, QPolygonF({s.L, s.M, s.Q, s.OQ, s.OM, s.OL, s.L}));
}
