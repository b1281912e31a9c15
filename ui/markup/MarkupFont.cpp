#include "ui/markup/MarkupFont.h"

#include <QFontMetricsF>
#include <QHash>

#include <algorithm>
#include <cmath>

namespace {

// Fonts asked for by cell height are sized through the family's ratio of em size to cell
// height, measured once per family at a large size for precision.
double EmPerCell(const QString& name)
{
  static QHash<QString, double> cache;
  const auto it = cache.constFind(name);
  if (it != cache.constEnd()) {
    return *it;
  }
  QFont probe(name);
  probe.setPixelSize(100);
  const double cell = QFontMetricsF(probe).height();
  const double ratio = cell > 0.0 ? 100.0 / cell : 1.0;
  cache.insert(name, ratio);
  return ratio;
}

}  // namespace

QFont FontFromHeight(const QString& name, int height)
{
  QFont f(name);
  int pixels = 16;
  if (height < 0) {
    pixels = -height;
  } else if (height > 0) {
    pixels = static_cast<int>(std::lround(height * EmPerCell(name)));
  }
  f.setPixelSize(std::max(1, pixels));
  f.setStyleStrategy(QFont::PreferAntialias);
  return f;
}

QFont MarkupQFont(const TMarkupFont& font)
{
  QFont f = FontFromHeight(font.Name, font.Height);
  f.setBold(font.Bold);
  f.setItalic(font.Italic);
  f.setUnderline(font.Underline);
  f.setStrikeOut(font.StrikeOut);
  return f;
}
