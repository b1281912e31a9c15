#pragma once

#include <QImage>
#include <QRectF>

#include <vector>

class QPainter;

// A row of square icons of one size, cut from a single image (or built icon by icon).
// Buttons and the ribbon draw from it; it is owned by the window that builds it.
class TImageStrip {
public:
  TImageStrip() = default;
  // Cuts Strip into square cells of its height, left to right.
  explicit TImageStrip(const QImage& Strip);

  int Count() const { return static_cast<int>(FImages.size()); }
  // Side of every icon in image pixels (0 while empty).
  int Size() const { return FSize; }
  bool Contains(int Index) const { return Index >= 0 && Index < Count(); }

  // Appends one icon, scaled to the strip's size when it differs (the first icon sets it).
  void Add(const QImage& Image);
  QImage Image(int Index) const;

  // Draws icon Index into Rect with Opacity 0..255; Grey draws it fully desaturated.
  void Draw(QPainter& Painter, const QRectF& Rect, int Index, int Opacity = 255, bool Grey = false) const;

private:
  std::vector<QImage> FImages;
  int FSize = 0;
};
