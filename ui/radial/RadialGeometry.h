#pragma once

#include <QPointF>
#include <QPolygonF>
#include <QRect>
#include <QSize>
#include <QString>

struct TtvxRadialMenuMetrics;

// Turns P about C by deg degrees; positive angles turn clockwise on the screen (y down). The
// turned offsets are truncated to whole numbers before C is added.
QPointF RotatePoint(QPointF c, QPointF p, double deg);
// Winding-rule point-in-polygon test.
bool PtInPolygon(QPointF pt, const QPolygonF& points);
// v + delta clamped into 0..255, respectively -360..360.
int ClampOpacity(int v, int delta);
int ClampAngle(int v, int delta);
// Longer than max UTF-16 units: the first max - 2 units and "...".
QString EllipsisText(const QString& s, int max);

// Where the parts of a radial menu lie for a given number of visible items, all lengths
// already scaled to the screen. Sector i spans 360/N degrees clockwise from 12 o'clock.
class TRadialGeometry {
public:
  // From the 96-DPI metrics, scaled with ScaleX/ScaleY.
  TRadialGeometry(const TtvxRadialMenuMetrics& metrics, int visibleCount);

  int Radius() const { return FR; }           // r
  int BorderWidth() const { return FB; }      // b
  int CentreRadius() const { return FRBtn; }  // rb
  int Count() const { return FN; }            // N
  int Diameter() const { return FD; }         // the window's side

  // 360 / N degrees; 0 when no item is visible.
  double SectorAngle() const;
  // Half the width of an item's highlight at its inner end.
  double HalfWidth() const;
  // Radius of the highlight arc.
  double HighlightRadius() const;

  // Where captions hang from and icons stand on; (-r, -r) for an index out of range.
  QPointF ItemAnchor(int i) const;
  QRect IconRect(int i, QSize imageSize) const;
  QRect CaptionRect(int i) const;

  // The corner points of sector i, turned into place.
  struct TSectorPoints {
    QPointF L, M, Q, OL, OM, OQ, A;
  };
  TSectorPoints SectorPoints(int i) const;
  // The unturned points of the top sector around base point P.
  TSectorPoints TopSectorPoints(QPointF base) const;

  bool IsCentreHot(QPointF hover) const;
  bool IsItemHot(int i, QPointF hover) const;
  bool IsMoreButtonHot(int i, bool hasVisibleSubItems, QPointF hover) const;

  // Scaled lengths the drawing uses.
  int ScaledX(int n) const;
  int ScaledY(int n) const;
  int BorderY() const { return FBorderY; }

private:
  double Distance(QPointF hover) const;

  int FR;
  int FB;
  int FRBtn;
  int FN;
  int FD;
  int FBorderY;
  int FInner;   // ScaleX(R - Border)
  int FSingle;  // ScaleX(50)
  int FTwoX;    // ScaleX(2)
  int FTwoY;    // ScaleY(2)
};
