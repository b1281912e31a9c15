#pragma once

#include "ui/theme/Colors.h"
#include "ui/theme/Rounding.h"

#include <QColor>
#include <QPainterPath>
#include <QRectF>

#include <cmath>


// Which corners of a rounded rectangle stay round; chat bubbles square the corners where
// they join a neighbour of the same sender.
enum TTVCBCorner : unsigned {
  crTopLeft = 1,
  crTopRight = 2,
  crBottomLeft = 4,
  crBottomRight = 8,
  crAll = 15,
};

// A rectangle with elliptic corners of radii rx, ry on the corners named in Round.
QPainterPath RoundedRectPath(const QRectF& r, double rx, double ry, unsigned Round = crAll);

// The grey of a colour (weighted by the eye's sensitivity), used for disabled texts, images
// and glyphs; Alpha 0..255.
QColor Desaturated(const QColor& c, int Alpha = 255);

// The colour with the given alpha (0..255).
QColor WithAlpha(TColor c, int Alpha);

// A caption as shown: "&" marks a keyboard accelerator and "&&" a literal ampersand.
QString StripAccelerator(const QString& Caption);
