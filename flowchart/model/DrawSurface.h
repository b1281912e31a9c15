#pragma once

#include "flowchart/model/BlockStyles.h"

#include <QBrush>
#include <QFont>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QRectF>
#include <QSizeF>

#include <string>

// The few drawing operations the blocks need, kept over QPainter so every block draws and
// measures text the same way.

// The block font at the given scale: point size rint(Size * scale) + 6, with "Segoe UI" and
// "Consolas" mapped to installed families.
QFont BlockSurfaceFont(const TTVCBFont& font, double scale);
// Installs the family substitutions once per process.
void EnsureBlockFontSubstitutions();

// Size of a text (line breaks CR LF, CR or LF start new lines) in the font on this surface.
QSizeF MeasureText(QPainter& surface, const QFont& font, const std::string& text);
// Writes the text in the rectangle with the alignment flags (Qt::AlignmentFlag), unclipped.
void DrawTextIn(QPainter& surface, const QRectF& rect, const std::string& text, const QFont& font, const QColor& color,
                int alignment);

// Fills the path with the brush, then strokes it with the pen.
void FillAndStroke(QPainter& surface, const QPainterPath& path, const QPen& pen, const QBrush& brush);
void StrokePath(QPainter& surface, const QPainterPath& path, const QPen& pen);
void StrokeLine(QPainter& surface, QPointF from, QPointF to, const QPen& pen);
QPainterPath RoundedRectPath(const QRectF& rect, double radius);
// The points joined in order; the polygon also closes back to the first.
QPainterPath PolylinePath(std::initializer_list<QPointF> points);
QPainterPath PolygonPath(std::initializer_list<QPointF> points);

// The pen of an executing block: colour inverted, width grown by 2.5 device pixels (the zoom
// does not enter). An inverted colour that would vanish into the block's fill gives way to one
// that shows: a black pen on a white fill (a block without style attributes) inverts to the
// fill itself, and the block under execution would lose its outline instead of standing out.
QPen ExecutingPen(const QPen& pen, const QBrush& fill);
// The colour of that pen for a pen colour over a fill colour (the fill as seen on white).
QColor ExecutingColor(const QColor& pen, const QColor& fill);

// A soft shadow along one edge of a rectangle (0 left, 1 top, 2 right, 3 bottom), from the
// colour at the edge to transparent over the depth.
void DrawEdgeShadow(QPainter& surface, const QRectF& rect, int edge, double depth, const QColor& color);
