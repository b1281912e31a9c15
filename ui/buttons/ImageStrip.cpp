/*
 * Keeps a list of equal-sized square icons and draws one on demand. The constructor slices a strip
 * into cells of its height and feeds each cell to Add. Add fixes the side from the first icon and
 * rescales later ones to it. Draw paints a copy of one icon, optionally greyed, at a scaled
 * opacity.
 */
#include "ui/buttons/ImageStrip.h"

#include <QPainter>

TImageStrip::TImageStrip(const QImage& Strip)
{
  const int side = Strip.height();
  if (side <= 0) {
    return;
  }
  // A trailing part narrower than a cell is dropped: a 50x16 strip gives three icons at x = 0, 16
  // and 32, since 48 + 16 > 50.
  for (int x = 0; x + side <= Strip.width(); x += side) {
    Add(Strip.copy(x, 0, side, side));
  }
}

void TImageStrip::Add(const QImage& Image)
{
  QImage img = Image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  if (FImages.empty()) {
    // The side is the first icon's larger dimension, so a 24x16 first image sets 24 and is itself
    // stretched to 24x24 below.
    FSize = std::max(img.width(), img.height());
  }
  if (img.width() != FSize || img.height() != FSize) {
    img = img.scaled(FSize, FSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  }
  FImages.push_back(std::move(img));
}

QImage TImageStrip::Image(int Index) const { return Contains(Index) ? FImages[Index] : QImage(); }

void TImageStrip::Draw(QPainter& Painter, const QRectF& Rect, int Index, int Opacity, bool Grey) const
{
  if (!Contains(Index)) {
    return;
  }
  QImage img = FImages[Index];
  if (Grey) {
    // Unpremultiplied pixels let the grey pass keep each alpha as it is; the stored icon stays
    // unchanged.
    img = img.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < img.height(); ++y) {
      auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
      for (int x = 0; x < img.width(); ++x) {
        const int g = qGray(line[x]);
        line[x] = qRgba(g, g, g, qAlpha(line[x]));
      }
    }
  }
  Painter.save();
  // The caller's opacity is multiplied in rather than replaced: Opacity 128 under 1.0 gives about
  // 0.5.
  Painter.setOpacity(Painter.opacity() * Opacity / 255.0);
  Painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
  Painter.drawImage(Rect, img);
  Painter.restore();
}
