#pragma once

#include <QImage>
#include <QList>

class QPainter;

// A list of equally sized images that rows and gallery buttons draw by index. Owned by the
// window that builds a menu; menus keep plain pointers to it.
class TtvImageList {
public:
  TtvImageList() = default;
  TtvImageList(int width, int height) : FWidth(width), FHeight(height) {}

  int Width() const { return FWidth; }
  int Height() const { return FHeight; }
  int Count() const { return static_cast<int>(FImages.size()); }

  // Appends an image scaled to the list's size; returns its index.
  int Add(const QImage& image);
  void Clear() { FImages.clear(); }
  const QImage& Image(int index) const { return FImages.at(index); }

  // Replaces size and images with the other list's.
  void Assign(const TtvImageList& source);

  // Draws image `index` into `target` (stretched); greyed when disabled. An index outside the
  // list draws nothing.
  void Draw(QPainter& painter, const QRect& target, int index, bool enabled) const;

private:
  int FWidth = 16;
  int FHeight = 16;
  QList<QImage> FImages;
};
