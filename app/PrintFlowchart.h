#pragma once
// Printing the export bitmap on one page of a printer, and the sizes its page preview shares.

#include "ui/theme/Colors.h"

#include <QImage>
#include <QRect>
#include <QSize>
#include <QString>

#ifdef QT_PRINTSUPPORT_LIB
#include <QtPrintSupport/QPrinter>
#endif

class QPagedPaintDevice;
class QPainter;
class TTVCBFunctionFlowchart;

// The chart keeps 96 pixels per inch on paper and shrinks to fit the page, never grows.
QSize PrintSize(QSize bitmap, double xdpi, double ydpi, QSize page);

// Prints the bitmap centred on one page of the device (a printer, or a PDF writer standing in for
// one). Throws std::runtime_error when the job cannot start or end, so a failed print is seen.
void PrintBitmap(const QImage& bitmap, QPagedPaintDevice& device);

// Prints the chart itself as lines and text, centred on one page and laid out with the device's
// own font metrics, so its texts sit in their shapes. The device works at 96 units per inch (the
// chart's own unit), where fonts in points have the size the chart is laid out for. Throws as
// PrintBitmap does. The editor's zoom, scroll and the modified flag are kept.
void PrintChart(TTVCBFunctionFlowchart& chart, QPagedPaintDevice& device);

// The printable page in device pixels.
QSize PrinterPageSize(const QPagedPaintDevice& device);

#ifdef QT_PRINTSUPPORT_LIB
// The program's printer: the system's default printer, chosen once at first use and kept, with
// whatever the printer setup changed, for the whole run.
QPrinter& CurrentPrinter();

// The printer job under its title ("Nodrel Flowchart" in English).
inline void PrintBitmap(const QImage& bitmap, QPrinter& printer, const QString& title)
{
  printer.setDocName(title);
  PrintBitmap(bitmap, static_cast<QPagedPaintDevice&>(printer));
}

// The printer job of the chart: the printer works at 96 units per inch for the job and returns
// to its own resolution afterwards.
void PrintChart(TTVCBFunctionFlowchart& chart, QPrinter& printer, const QString& title);
#endif

// The preview: the scale from page pixels to preview pixels (at most 1), the panel's rectangle
// centred in the box, and the bitmap's rectangle centred in the panel.
double PreviewScale(QSize box, QSize page);
QRect PreviewPanelRect(QSize box, QSize page, double scale);
QRect PreviewImageRect(QSize panel, QSize printSize, double scale);
// White paper, the bitmap as it will print, and the paper's edge in the pane line colour.
void PaintPrintPreview(QPainter& surface, QSize panel, const QImage& bitmap, QSize printSize, double scale,
                       TColor paneLineColor);

// Glyphs of the export and print buttons.
void PaintExportArrowGlyph(QPainter& surface, QRect glyph, TColor accent, double pixelsPerInch);
void PaintPrinterGlyph(QPainter& surface, QRect glyph, TColor bodyColor);
