/*
 * Blurs an image in place with three rounds of box blur, which approximate a Gaussian; each round
 * runs a horizontal pass over every row, then a vertical pass over every column. Pixels are
 * converted to premultiplied ARGB first, so that averaging them does not let the colour of
 * transparent pixels bleed into their neighbours.
 */
#include "ui/hints/Blur.h"

#include <QImage>

#include <algorithm>
#include <array>
#include <vector>

namespace {

// One box pass along a run of pixels with a running sum per channel; edges are clamped.
void BoxRun(QRgb* pixels, int count, int stride, int r, std::vector<QRgb>& scratch)
{
  // The run is copied first because the pass writes its results over the same pixels it still
  // reads.
  scratch.resize(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) {
    scratch[static_cast<size_t>(i)] = pixels[static_cast<ptrdiff_t>(i) * stride];
  }
  const int window = 2 * r + 1;
  std::array<int, 4> sum{};
  auto add = [&](QRgb c, int sign) {
    sum[0] += sign * qAlpha(c);
    sum[1] += sign * qRed(c);
    sum[2] += sign * qGreen(c);
    sum[3] += sign * qBlue(c);
  };
  // Indexes past either end repeat the edge pixel.
  auto at = [&](int i) { return scratch[static_cast<size_t>(std::clamp(i, 0, count - 1))]; };
  // Fills the first window. Example: with r 1 it sums p0, p0 and p1.
  for (int i = -r; i <= r; ++i) {
    add(at(i), 1);
  }
  for (int i = 0; i < count; ++i) {
    pixels[static_cast<ptrdiff_t>(i) * stride] =
        qRgba(sum[1] / window, sum[2] / window, sum[3] / window, sum[0] / window);
    // Slides the window one step: the entering pixel is added and the leaving one removed. The
    // integer division truncates each average.
    add(at(i + r + 1), 1);
    add(at(i - r), -1);
  }
}

}  // namespace

void BlurImage(QImage& image, int radius)
{
  if (radius < 1 || image.isNull()) {
    return;
  }
  if (image.format() != QImage::Format_ARGB32_Premultiplied) {
    image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  }
  const int w = image.width();
  const int h = image.height();
  // Example: radius 7 gives a box of 2, which is a window of 5 pixels.
  const int box = std::max(1, radius / 3);
  auto* bits = reinterpret_cast<QRgb*>(image.bits());
  // The stride is counted in pixels and comes from bytesPerLine, so any row padding is skipped.
  const int stride = static_cast<int>(image.bytesPerLine() / 4);
  std::vector<QRgb> scratch;
  for (int pass = 0; pass < 3; ++pass) {
    for (int y = 0; y < h; ++y) {
      BoxRun(bits + static_cast<ptrdiff_t>(y) * stride, w, 1, box, scratch);
    }
    for (int x = 0; x < w; ++x) {
      BoxRun(bits + x, h, stride, box, scratch);
    }
  }
}
