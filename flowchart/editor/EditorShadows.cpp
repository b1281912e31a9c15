#include "flowchart/editor/AlgorithmEditor.h"

#include "flowchart/model/FunctionFlowchart.h"
#include "ui/theme/Shading.h"

#include <QLinearGradient>
#include <QPainter>

#include <cmath>

namespace {

// A band of the given depth inside one edge, strongest at the edge and fading into the canvas.
void PaintBand(QPainter& surface, const QRect& band, QPointF edge, QPointF inside, const QColor& shade, double opacity)
{
  QLinearGradient gradient(edge, inside);
  QColor clear = shade;
  clear.setAlpha(0);
  gradient.setColorAt(0.0, shade);
  gradient.setColorAt(1.0, clear);
  surface.save();
  surface.setOpacity(opacity);
  surface.fillRect(band, gradient);
  surface.restore();
}

}  // namespace

void TTVCBAlgorithmEditor::PaintEdgeShadows(QPainter& surface) const
{
  const int sh = static_cast<int>(std::lround(20.0 * GetScale()));
  if (sh <= 0) {
    return;
  }
  const QColor shade = ColorToQColor(ShadeColor(Color(), 0.05));
  const int width = viewport()->width();
  const int height = viewport()->height();
  const QSize chart = ChartSize();
  // The top and left bands fade in over the first sh pixels of scrolling.
  const auto fadeIn = [sh](int offset) {
    return offset < sh ? static_cast<int>(static_cast<double>(offset) / sh * 255) / 255.0 : 1.0;
  };
  if (FScrollPos.y() > 0) {
    PaintBand(surface, QRect(0, 0, width, sh), QPointF(0, 0), QPointF(0, sh), shade, fadeIn(FScrollPos.y()));
  }
  if (FScrollPos.y() + height < chart.height()) {
    PaintBand(surface, QRect(0, height - sh, width, sh), QPointF(0, height), QPointF(0, height - sh), shade, 1.0);
  }
  if (FScrollPos.x() > 0) {
    PaintBand(surface, QRect(0, 0, sh, height), QPointF(0, 0), QPointF(sh, 0), shade, fadeIn(FScrollPos.x()));
  }
}
