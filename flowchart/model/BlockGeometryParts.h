#pragma once

// What the geometry of the plain kinds and of the containers shares: a block's drawing style,
// text sizes and its rectangle. For BlockGeometry.cpp and ContainerGeometry.cpp only.

#include "flowchart/model/DrawSurface.h"
#include "flowchart/model/ProjectObject.h"

#include "ui/theme/Colors.h"

#include <QBrush>
#include <QColor>
#include <QFont>
#include <QPainter>
#include <QPen>
#include <QRectF>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

namespace BlockGeometryParts {

struct TSurfaceStyle {
  QPen Pen;
  QBrush Brush;
  QFont Font;
  QColor TextColor;
};

inline TSurfaceStyle StyleOf(const TTVCBProjectObject& block)
{
  const double s = block.Location.Scale;
  return {CreateBlockPen(ScaleBlockPen(block.Pen, s)), CreateBlockBrush(ScaleBlockBrush(block.Brush, s)),
          BlockSurfaceFont(block.Font, s), ColorToQColor(block.Font.Color)};
}

struct TIntSize {
  std::int32_t W = 0;
  std::int32_t H = 0;
};

inline TIntSize TextSize(QPainter& surface, const TTVCBProjectObject& block, const std::string& text)
{
  const QSizeF size = MeasureText(surface, BlockSurfaceFont(block.Font, block.Location.Scale), text);
  return {RoundHalfEven(size.width()), RoundHalfEven(size.height())};
}

// How far a text stays from the slanted edges of its shape: the inner half of the outline,
// at most half the margin, so that a thick pen cannot ask for an endless shape.
inline double TextClearance(const TTVCBProjectObject& block, std::int32_t margin)
{
  return std::min(ScaleBlockPen(block.Pen, block.Location.Scale).Width / 2.0, margin / 2.0);
}

// A text of tw x th centred in a diamond of half sizes hw and hh lies inside it when
// (tw/2)/hw + (th/2)/hh <= 1. The least half width at which it does, with the clearance around
// the text, and never less than `least`.
inline std::int32_t DiamondHalfWidth(std::int32_t least, std::int32_t tw, std::int32_t th, std::int32_t hh,
                                     double clearance)
{
  const double a = tw / 2.0 + clearance, b = th / 2.0 + clearance;
  if (b >= hh) {
    return least;
  }
  // The small allowance keeps an exact fit from rounding up by a pixel.
  return std::max(least, static_cast<std::int32_t>(std::ceil(a * hh / (hh - b) - 1e-9)));
}

inline std::int32_t Bottom(const TTVCBProjectObject& b) { return b.Location.Top + b.Location.Height; }
inline std::int32_t Right(const TTVCBProjectObject& b) { return b.Location.Left + b.Location.Width; }

inline QRectF BlockRect(const TTVCBProjectObject& b)
{
  return QRectF(b.Location.Left, b.Location.Top, b.Location.Width, b.Location.Height);
}

inline QRectF RectOf(double l, double t, double r, double b) { return QRectF(QPointF(l, t), QPointF(r, b)); }

inline constexpr int kCentred = Qt::AlignHCenter | Qt::AlignVCenter;
inline constexpr int kLeft = Qt::AlignLeft | Qt::AlignVCenter;
inline constexpr int kRight = Qt::AlignRight | Qt::AlignVCenter;

}  // namespace BlockGeometryParts
