#pragma once

#include <QPoint>
#include <QRect>
#include <QRectF>

// An integer rectangle with an exclusive right and bottom edge, the way the controls'
// layout arithmetic is written (width = Right - Left). QRect's inclusive right() would put
// an off-by-one into every formula, so geometry is kept in this and converted when drawn.
struct TTVCBRect {
  int Left = 0;
  int Top = 0;
  int Right = 0;
  int Bottom = 0;

  constexpr int Width() const { return Right - Left; }
  constexpr int Height() const { return Bottom - Top; }
  constexpr bool IsEmpty() const { return Right <= Left || Bottom <= Top; }
  // Left and top inside, right and bottom outside.
  constexpr bool Contains(int x, int y) const { return x >= Left && x < Right && y >= Top && y < Bottom; }
  bool Contains(QPoint p) const { return Contains(p.x(), p.y()); }
  constexpr TTVCBRect Offset(int dx, int dy) const { return {Left + dx, Top + dy, Right + dx, Bottom + dy}; }
  constexpr TTVCBRect Inflate(int dx, int dy) const { return {Left - dx, Top - dy, Right + dx, Bottom + dy}; }

  QRect ToQRect() const { return QRect(Left, Top, Right - Left, Bottom - Top); }
  QRectF ToQRectF() const { return QRectF(Left, Top, Right - Left, Bottom - Top); }
  static TTVCBRect FromQRect(const QRect& r) { return {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()}; }

  friend bool operator==(const TTVCBRect&, const TTVCBRect&) = default;
};
