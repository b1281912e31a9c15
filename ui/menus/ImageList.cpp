/*
 * Holds images at one fixed size and draws them by index, either as stored or greyed out for
 * disabled rows.
 */
#include "ui/menus/ImageList.h"

#include <QPainter>

int TtvImageList::Add(const QImage& image)
{
  // Every stored image is premultiplied ARGB and exactly the list's size, so Draw only has to
  // stretch it to the target.
  QImage img = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  if (img.width() != FWidth || img.height() != FHeight) {
    img = img.scaled(FWidth, FHeight, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  }
  FImages.push_back(img);
  return Count() - 1;
}

void TtvImageList::Assign(const TtvImageList& source)
{
  FWidth = source.FWidth;
  FHeight = source.FHeight;
  FImages = source.FImages;
}

void TtvImageList::Draw(QPainter& painter, const QRect& target, int index, bool enabled) const
{
  if (index < 0 || index >= Count()) {
    return;
  }
  const QImage& src = FImages.at(index);
  if (enabled) {
    painter.drawImage(target, src);
    return;
  }
  // Greyed: luminance only, at reduced opacity, the usual look of a disabled glyph.
  QImage grey = src.convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y < grey.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(grey.scanLine(y));
    for (int x = 0; x < grey.width(); ++x) {
      const int g = qGray(line[x]);
      line[x] = qRgba(g, g, g, qAlpha(line[x]) / 2);
    }
  }
  painter.drawImage(target, grey);
}
