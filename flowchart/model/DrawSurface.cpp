/*
 * Wraps QPainter for the blocks' drawing. Text is turned into a QString with every CR LF and lone
 * CR made into LF before it is measured or drawn, so measured sizes match the drawn lines. Fonts
 * are built only after a one-time family substitution is in place. The path helpers build
 * QPainterPaths that FillAndStroke and StrokePath draw. ExecutingColor picks an outline colour by
 * RGB distance from the fill as it appears on white, and DrawEdgeShadow fills a gradient band
 * along one edge.
 */
#include "flowchart/model/DrawSurface.h"

#include "ui/theme/Dpi.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QLinearGradient>
#include <QString>

#include <cmath>
#include <mutex>

namespace {

QString ToDisplayText(const std::string& text)
{
  QString out = QString::fromStdString(text);
  // CR LF must be replaced before lone CR; in the other order "\r\n" would become "\n\n", an extra
  // empty line.
  out.replace(QLatin1String("\r\n"), QLatin1String("\n"));
  out.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  return out;
}

}  // namespace

void EnsureBlockFontSubstitutions()
{
  static std::once_flag once;
  // call_once keeps this to one run even across threads, and the isEmpty checks leave any
  // substitutions already set for these families in place.
  std::call_once(once, [] {
    // The default block fonts are Windows families; keep their names in files and let Qt pick
    // a close installed family.
    if (QFont::substitutes(QStringLiteral("Segoe UI")).isEmpty()) {
      QFont::insertSubstitutions(QStringLiteral("Segoe UI"),
                                 {QStringLiteral("DejaVu Sans"), QStringLiteral("Liberation Sans"),
                                  QStringLiteral("Noto Sans"), QStringLiteral("Sans Serif")});
    }
    if (QFont::substitutes(QStringLiteral("Consolas")).isEmpty()) {
      QFont::insertSubstitutions(QStringLiteral("Consolas"),
                                 {QStringLiteral("DejaVu Sans Mono"), QStringLiteral("Liberation Mono"),
                                  QStringLiteral("Noto Sans Mono"), QStringLiteral("Monospace")});
    }
  });
}

QFont BlockSurfaceFont(const TTVCBFont& font, double scale)
{
  // The substitutions are installed before the font is created, so the family mapping already
  // applies when the QFont resolves its family.
  EnsureBlockFontSubstitutions();
  return CreateSurfaceFont(ScaleBlockFont(font, scale));
}

QSizeF MeasureText(QPainter& surface, const QFont& font, const std::string& text)
{
  // Metrics are taken for the painter's device, so the sizes follow that device's resolution.
  const QFontMetricsF metrics(font, surface.device());
  const QString shown = ToDisplayText(text);
  if (!shown.contains(QLatin1Char('\n'))) {
    return {metrics.horizontalAdvance(shown), metrics.height()};
  }
  // For multi-line text, the 1e7 square is large enough to act as unbounded. For "a\r\nb", the
  // size is the width of the wider line by the height of two lines.
  return metrics.boundingRect(QRectF(0, 0, 1e7, 1e7), Qt::AlignLeft | Qt::AlignTop, shown).size();
}

void DrawTextIn(QPainter& surface, const QRectF& rect, const std::string& text, const QFont& font, const QColor& color,
                int alignment)
{
  surface.save();
  surface.setFont(font);
  surface.setPen(color);
  // save and restore keep the caller's font and pen; TextDontClip lets text that overflows the
  // rectangle still show.
  surface.drawText(rect, alignment | Qt::TextDontClip, ToDisplayText(text));
  surface.restore();
}

void FillAndStroke(QPainter& surface, const QPainterPath& path, const QPen& pen, const QBrush& brush)
{
  surface.fillPath(path, brush);
  StrokePath(surface, path, pen);
}

void StrokePath(QPainter& surface, const QPainterPath& path, const QPen& pen)
{
  // In Qt a pen of width 0 draws a one-pixel cosmetic line, so a zero-width outline is skipped
  // rather than drawn as a hairline.
  if (pen.widthF() <= 0.0) {
    return;
  }
  surface.strokePath(path, pen);
}

void StrokeLine(QPainter& surface, QPointF from, QPointF to, const QPen& pen)
{
  QPainterPath path(from);
  path.lineTo(to);
  StrokePath(surface, path, pen);
}

QPainterPath RoundedRectPath(const QRectF& rect, double radius)
{
  QPainterPath path;
  path.addRoundedRect(rect, radius, radius);
  return path;
}

// The first point starts the path and each later point adds a line; an empty list gives an empty
// path.
QPainterPath PolylinePath(std::initializer_list<QPointF> points)
{
  QPainterPath path;
  bool first = true;
  for (const QPointF& p : points) {
    if (first) {
      path.moveTo(p);
      first = false;
    } else {
      path.lineTo(p);
    }
  }
  return path;
}

QPainterPath PolygonPath(std::initializer_list<QPointF> points)
{
  QPainterPath path = PolylinePath(points);
  // closeSubpath adds the segment from the last point back to the first.
  path.closeSubpath();
  return path;
}

namespace {

double ColourDistance(const QColor& a, const QColor& b)
{
  // Alpha is ignored here. The largest possible distance, black to white, is sqrt(3 × 255²), about
  // 441.7.
  const double dr = a.red() - b.red(), dg = a.green() - b.green(), db = a.blue() - b.blue();
  return std::sqrt(dr * dr + dg * dg + db * db);
}

// Below this distance (of 441 between black and white) a wide outline reads as part of the
// fill rather than as a mark.
constexpr double kVisibleDistance = 64.0;

}  // namespace

QColor ExecutingColor(const QColor& pen, const QColor& fill)
{
  // The fill as the eye sees it: over the light canvas.
  const double a = fill.alphaF();
  // Composited over white. A fill red of 0 at alpha 0.5 gives 0 × 0.5 + 255 × 0.5 = 127.5, which
  // rounds to 128.
  const QColor seen(static_cast<int>(std::lround(fill.red() * a + 255 * (1 - a))),
                    static_cast<int>(std::lround(fill.green() * a + 255 * (1 - a))),
                    static_cast<int>(std::lround(fill.blue() * a + 255 * (1 - a))));
  // The inverse first; then the blue the loops' own style inverts to, so a chart without
  // styles is marked as a styled one is; then black or white, whichever is farther.
  const QColor candidates[] = {QColor(255 - pen.red(), 255 - pen.green(), 255 - pen.blue()), QColor(0x21, 0x93, 0xFF)};
  // The fallback is whichever of black or white is farther; ties go to black. On a white fill, the
  // distance to black is 441.7 and to white is 0, so the fallback is black.
  QColor chosen =
      ColourDistance(seen, Qt::black) >= ColourDistance(seen, Qt::white) ? QColor(Qt::black) : QColor(Qt::white);
  // This takes the first candidate at least kVisibleDistance from the seen fill. For a black pen
  // on white, the inverse is white at distance 0 and is skipped; the blue lies about 247 from
  // white and is chosen.
  for (const QColor& c : candidates) {
    if (ColourDistance(c, seen) >= kVisibleDistance) {
      chosen = c;
      break;
    }
  }
  // The pen's alpha is kept, so a translucent outline stays translucent.
  chosen.setAlpha(pen.alpha());
  return chosen;
}

QPen ExecutingPen(const QPen& pen, const QBrush& fill)
{
  QPen out(pen);
  out.setColor(ExecutingColor(pen.color(), fill.color()));
  out.setWidthF(pen.widthF() + ScaleF(2.5));
  return out;
}

void DrawEdgeShadow(QPainter& surface, const QRectF& rect, int edge, double depth, const QColor& color)
{
  QRectF band = rect;
  QPointF from;
  QPointF to;
  // Edge 0 is a strip of width depth on the left, 1 a strip on top, 2 on the right and 3 at the
  // bottom; any other value also gives the bottom strip.
  switch (edge) {
    case 0:
      band.setWidth(depth);
      from = band.topLeft();
      to = band.topRight();
      break;
    case 1:
      band.setHeight(depth);
      from = band.topLeft();
      to = band.bottomLeft();
      break;
    case 2:
      // setLeft keeps the right side fixed, so the band is the last depth units of the rectangle.
      band.setLeft(rect.right() - depth);
      from = band.topRight();
      to = band.topLeft();
      break;
    default:
      band.setTop(rect.bottom() - depth);
      from = band.bottomLeft();
      to = band.topLeft();
      break;
  }
  QLinearGradient gradient(from, to);
  QColor clear = color;
  clear.setAlpha(0);
  // Stop 0 lies on the rectangle's edge and stop 1 lies depth inward, so the shadow fades toward
  // the inside.
  gradient.setColorAt(0.0, color);
  gradient.setColorAt(1.0, clear);
  surface.fillRect(band, gradient);
}
