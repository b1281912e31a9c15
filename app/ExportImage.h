#pragma once
// Exporting the active flowchart: one bitmap rendered unzoomed, written as an image file or as a
// one-page PDF. Failures throw std::runtime_error, so a failed export never looks like success.

#include "ui/theme/Colors.h"

#include <QImage>
#include <QRect>
#include <QSize>
#include <QString>

class TTVCBFunctionFlowchart;

enum class TImageFormat { fmPng = 0, fmJpeg = 1, fmGif = 2, fmBmp = 3, fmIco = 4, fmTiff = 5 };

// The file dialog filter of the image export ("description|patterns|...").
extern const QString ImageExportFilter;

// The format by the name's extension (from the last "."), ASCII case ignored; PNG when none fits.
TImageFormat ImageFormatOfFileName(const QString& fileName);

// The chart at scale 1 (96 pixels per inch, no zoom) on a transparent bitmap the size of its root
// block. The selection is cleared and stays cleared; the project's modified flag is kept. The
// chart is laid out directly at scale 1, so the editor's zoom and scroll are never touched; the
// editor lays the chart out again at its own scale afterwards.
QImage RenderExportBitmap(TTVCBFunctionFlowchart& chart);

// PNG and TIFF keep the transparency; the other formats are flattened over the export colour.
// Throws when the format cannot be written (GIF has no encoder here) or the file fails; nothing
// of another format is ever written under the name.
void ExportImageFile(const QImage& bitmap, const QString& fileName, TColor exportColor);

// The PDF papers, by the save dialog's filter index (1 to 6).
struct TPdfPageLayout {
  QSize Page;   // points, orientation applied
  QRect Image;  // points, from the page's top-left corner
  bool Landscape = false;
};
// 1 A4, 2 A5, 3 B5, 4 C5, 5 Letter, 6 the chart's own size; other indices count as 1.
TPdfPageLayout PdfPageLayout(QSize bitmap, int filterIndex);

struct TPdfInfo {
  QString Title;
  QString Author;
};
// One page with the bitmap placed as PdfPageLayout says. Title and creator are set; Qt's PDF
// writer has no author or producer entry, so those two are not written.
void ExportPdfFile(const QImage& bitmap, const QString& fileName, int filterIndex, const TPdfInfo& info);
// The chart itself as lines and text on one page, laid out with the PDF writer's own font metrics
// so its texts sit in their shapes; the paper and the placement follow PdfPageLayout for the size
// the chart measures there. The editor's zoom, scroll and the modified flag are kept.
void ExportPdfFile(TTVCBFunctionFlowchart& chart, const QString& fileName, int filterIndex, const TPdfInfo& info);
