/*
 * Small drawing helpers for buttons and the console: a rounded-rectangle path that rounds only the
 * chosen corners, grey and alpha variants of a colour, and the shown text of a caption with
 * accelerator marks removed.
 */
#include "ui/buttons/PaintHelpers.h"

#include <algorithm>

QPainterPath RoundedRectPath(const QRectF& r, double rx, double ry, unsigned Round)
{
  QPainterPath path;
  // Radii are capped at half the side: rx 20 on a 30-wide rectangle becomes 15, so opposite arcs
  // meet at most.
  rx = std::clamp(rx, 0.0, r.width() / 2);
  ry = std::clamp(ry, 0.0, r.height() / 2);
  // A zero radius on either axis gives a plain rectangle, whatever Round asks for.
  if (rx <= 0 || ry <= 0) {
    path.addRect(r);
    return path;
  }
  const double w = 2 * rx;
  const double h = 2 * ry;
  // Clockwise from the top-left corner; a square corner is a plain vertex.
  if (Round & crTopLeft) {
    path.moveTo(r.left(), r.top() + ry);
    // Angles count counter-clockwise from three o'clock, so a negative sweep walks clockwise, here
    // from 180 to 90 degrees.
    path.arcTo(QRectF(r.left(), r.top(), w, h), 180, -90);
  } else {
    path.moveTo(r.topLeft());
  }
  if (Round & crTopRight) {
    path.lineTo(r.right() - rx, r.top());
    path.arcTo(QRectF(r.right() - w, r.top(), w, h), 90, -90);
  } else {
    path.lineTo(r.topRight());
  }
  if (Round & crBottomRight) {
    path.lineTo(r.right(), r.bottom() - ry);
    path.arcTo(QRectF(r.right() - w, r.bottom() - h, w, h), 0, -90);
  } else {
    path.lineTo(r.bottomRight());
  }
  if (Round & crBottomLeft) {
    path.lineTo(r.left() + rx, r.bottom());
    path.arcTo(QRectF(r.left(), r.bottom() - h, w, h), 270, -90);
  } else {
    path.lineTo(r.bottomLeft());
  }
  path.closeSubpath();
  return path;
}

QColor Desaturated(const QColor& c, int Alpha)
{
  const int g = qGray(c.rgb());
  return QColor(g, g, g, Alpha);
}

QColor WithAlpha(TColor c, int Alpha)
{
  QColor q = ColorToQColor(c);
  q.setAlpha(Alpha);
  return q;
}

QString StripAccelerator(const QString& Caption)
{
  QString out;
  out.reserve(Caption.size());
  for (qsizetype i = 0; i < Caption.size(); ++i) {
    // An ampersand is dropped and the next character kept, so "&&" gives "&" and "&File" gives
    // "File"; a lone trailing ampersand stays.
    if (Caption[i] == QLatin1Char('&') && i + 1 < Caption.size()) {
      ++i;
    }
    out += Caption[i];
  }
  return out;
}
