/*
 * Prints a flowchart on one page of a paged device, either as a resampled bitmap or drawn directly
 * as lines and text. It also works out the on-screen page preview's geometry and paints two button
 * glyphs. PrintSize is the one sizing rule: the chart's 96 pixels per inch become the device's
 * resolution, then the whole picture shrinks uniformly to fit the page; both print paths and the
 * preview use it. The printer is created on first use and released when the application shuts
 * down. Both print paths throw std::runtime_error when the painter cannot begin or end on the
 * device.
 */
#include "app/PrintFlowchart.h"

#include "app/DeviceChart.h"

#include "ui/theme/Shading.h"

#include <QCoreApplication>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <memory>
#include <stdexcept>

namespace {

int Round(double value) { return static_cast<int>(std::nearbyint(value)); }

#ifdef QT_PRINTSUPPORT_LIB
std::unique_ptr<QPrinter> ThePrinter;
#endif

}  // namespace

#ifdef QT_PRINTSUPPORT_LIB
QPrinter& CurrentPrinter()
{
  if (!ThePrinter) {
    // Created only on the first call; later calls return the same printer with any settings
    // changed on it.
    ThePrinter = std::make_unique<QPrinter>(QPrinter::HighResolution);
    // Released while the application still exists: the printer's back end belongs to it.
    qAddPostRoutine([] { ThePrinter.reset(); });
  }
  return *ThePrinter;
}
#endif

// Example: a 960×480 bitmap at 600 dpi becomes 6000×3000; on a 4800×6000 page k = max(3000/6000,
// 6000/4800) = 1.25, giving 4800×2400.
QSize PrintSize(QSize bitmap, double xdpi, double ydpi, QSize page)
{
  int w = Round(bitmap.width() * xdpi / 96);
  int h = Round(bitmap.height() * ydpi / 96);
  // A page with no area cannot constrain the picture, so the real-size result is returned.
  if (page.width() <= 0 || page.height() <= 0) return QSize(w, h);
  const double k = std::max(static_cast<double>(h) / page.height(), static_cast<double>(w) / page.width());
  // When k is at most 1 the picture already fits and is never enlarged.
  if (k > 1) {
    w = Round(w * (1 / k));
    h = Round(h * (1 / k));
  }
  return QSize(w, h);
}

QSize PrinterPageSize(const QPagedPaintDevice& device)
{
  return device.pageLayout().paintRectPixels(device.logicalDpiX()).size();
}

void PrintBitmap(const QImage& bitmap, QPagedPaintDevice& device)
{
  // Rejected before the device is touched, so no empty job starts.
  if (bitmap.isNull()) throw std::runtime_error("The flowchart is empty; there is nothing to print.");
  const QSize page = PrinterPageSize(device);
  const double xdpi = device.logicalDpiX();
  const double ydpi = device.logicalDpiY();
  // Two steps, as a real-size resample first keeps the shrink to the page smooth.
  QImage picture = bitmap.scaled(QSize(Round(bitmap.width() * xdpi / 96), Round(bitmap.height() * ydpi / 96)),
                                 Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  const QSize size = PrintSize(bitmap.size(), xdpi, ydpi, page);
  // The second resample runs only when the page forced a shrink.
  if (size != picture.size()) picture = picture.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);

  QPainter surface;
  if (!surface.begin(&device)) throw std::runtime_error("The printer could not start the job.");
  // Centred with integer division, so an odd leftover pixel falls to the right or bottom.
  surface.drawImage(QPoint((page.width() - picture.width()) / 2, (page.height() - picture.height()) / 2), picture);
  if (!surface.end()) throw std::runtime_error("The printer could not finish the job.");
}

void PrintChart(TTVCBFunctionFlowchart& chart, QPagedPaintDevice& device)
{
  // Held until the function returns, including when it throws.
  const TDeviceChartScope scope(chart);
  QPainter surface;
  if (!surface.begin(&device)) throw std::runtime_error("The printer could not start the job.");
  // The chart is laid out on the device's painter first, so its size reflects the device's font
  // metrics before it is fitted to the page.
  const QSize size = LayOutChartOn(chart, surface);
  const QSize page = PrinterPageSize(device);
  // At its real size, shrunk to the page when it is larger.
  const QSize print = PrintSize(size, device.logicalDpiX(), device.logicalDpiY(), page);
  PaintChartInto(chart, surface,
                 QRectF(QPointF((page.width() - print.width()) / 2, (page.height() - print.height()) / 2), print));
  if (!surface.end()) throw std::runtime_error("The printer could not finish the job.");
}

#ifdef QT_PRINTSUPPORT_LIB
void PrintChart(TTVCBFunctionFlowchart& chart, QPrinter& printer, const QString& title)
{
  printer.setDocName(title);
  // Fonts in points are sized by the device's resolution: at the chart's own the printout's
  // text has the size the chart was laid out for. The printer keeps its own for the preview.
  const int resolution = printer.resolution();
  printer.setResolution(ChartDeviceResolution);
  // Restores the printer's resolution on every exit, including when printing throws.
  struct TRestore {
    QPrinter& Printer;
    int Resolution;
    ~TRestore() { Printer.setResolution(Resolution); }
  } restore{printer, resolution};
  PrintChart(chart, static_cast<QPagedPaintDevice&>(printer));
}
#endif

// Example: a 400×500 box and a 4800×6000 page give min(500/6000, 400/4800) = 0.0833; capping at 1
// keeps small pages from being enlarged.
double PreviewScale(QSize box, QSize page)
{
  if (page.width() <= 0 || page.height() <= 0) return 1.0;
  const double scale =
      std::min(static_cast<double>(box.height()) / page.height(), static_cast<double>(box.width()) / page.width());
  return std::min(scale, 1.0);
}

QRect PreviewPanelRect(QSize box, QSize page, double scale)
{
  const int w = Round(page.width() * scale);
  const int h = Round(page.height() * scale);
  return QRect((box.width() - w) / 2, (box.height() - h) / 2, w, h);
}

// Right and bottom come from summed sizes, so the rectangle's width stays w: with panel 101 and w
// 50, left is 25 and right is 75.
QRect PreviewImageRect(QSize panel, QSize printSize, double scale)
{
  const int w = Round(printSize.width() * scale);
  const int h = Round(printSize.height() * scale);
  const int left = (panel.width() - w) / 2;
  const int top = (panel.height() - h) / 2;
  const int right = (w + panel.width()) / 2;
  const int bottom = (h + panel.height()) / 2;
  // QRect built from two corner points includes both, hence the minus one.
  return QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
}

void PaintPrintPreview(QPainter& surface, QSize panel, const QImage& bitmap, QSize printSize, double scale,
                       TColor paneLineColor)
{
  surface.fillRect(QRect(QPoint(0, 0), panel), Qt::white);
  if (!bitmap.isNull()) {
    surface.setRenderHint(QPainter::SmoothPixmapTransform);
    surface.drawImage(PreviewImageRect(panel, printSize, scale), bitmap);
  }
  surface.setPen(QPen(ColorToQColor(paneLineColor), 1.0));
  surface.setBrush(Qt::NoBrush);
  // The half-pixel offset puts the one-pixel edge on the panel's outermost pixels instead of
  // straddling them.
  surface.drawRect(QRectF(0.5, 0.5, panel.width() - 1, panel.height() - 1));
}

void PaintExportArrowGlyph(QPainter& surface, QRect glyph, TColor accent, double pixelsPerInch)
{
  // The halving is integer division, done before the value becomes double.
  const double cx = glyph.left() + glyph.width() / 2;
  const double cy = glyph.top() + glyph.height() / 2;
  // The shaft runs from cx−d to cx+2d and the head's arms meet at its tip, d back from it on each
  // side.
  const double d = 0.2 * glyph.width();
  // The stroke is one pixel at 96 dpi and grows with the screen's resolution.
  QPen pen(ColorToQColor(accent), pixelsPerInch / 96.0);
  pen.setCapStyle(Qt::RoundCap);
  pen.setJoinStyle(Qt::RoundJoin);
  surface.save();
  surface.setRenderHint(QPainter::Antialiasing);
  surface.setPen(pen);
  surface.setBrush(Qt::NoBrush);
  surface.drawLine(QPointF(cx - d, cy), QPointF(cx + 2 * d, cy));
  QPainterPath head(QPointF(cx + d, cy - d));
  head.lineTo(cx + 2 * d, cy);
  head.lineTo(cx + d, cy + d);
  surface.drawPath(head);
  surface.restore();
}

void PaintPrinterGlyph(QPainter& surface, QRect glyph, TColor bodyColor)
{
  const int L = glyph.left(), T = glyph.top(), R = glyph.left() + glyph.width(), B = glyph.top() + glyph.height();
  // Every part of the printer shape is placed in multiples of c, a fifth of the glyph's width.
  const int c = (R - L) / 5;
  const int c15 = Round(1.5 * c), c25 = Round(2.5 * c), c35 = Round(3.5 * c);
  const QColor blue = ColorToQColor(0xB76000);
  // Insets by half a pixel so each one-pixel outline stays inside the given bounds.
  auto rect = [](int l, int t, int r, int b) { return QRectF(l + 0.5, t + 0.5, r - l - 1, b - t - 1); };
  surface.save();
  surface.setRenderHint(QPainter::Antialiasing);
  surface.setPen(QPen(blue, 1.0));
  surface.setBrush(Qt::white);
  surface.drawRect(rect(L + c15, T + c / 2, R - c15, T + 2 * c + 1));
  surface.setPen(QPen(ColorToQColor(Darken(bodyColor, 0.1)), 1.0));
  surface.setBrush(Qt::NoBrush);
  surface.drawRect(rect(L, T + 2 * c, R, B - c));
  surface.fillRect(QRect(QPoint(L + c15, B - 2 * c), QPoint(R - c15 - 1, B - c / 2 - 1)), blue);
  surface.setPen(Qt::NoPen);
  surface.setBrush(ColorToQColor(0x47880C));
  surface.drawEllipse(QRect(QPoint(R - c15, T + c25), QPoint(R - c / 2 - 1, T + c35 - 1)));
  surface.restore();
}
