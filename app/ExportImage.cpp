/*
 * Turns a flowchart into export files. RenderExportBitmap lays the chart out at scale 1 onto a
 * transparent bitmap and puts the editor back afterwards. ExportImageFile picks the writer from
 * the file extension and flattens the bitmap where the format has no alpha. PdfPageLayout chooses
 * the paper and centres the image on it; both ExportPdfFile overloads draw one page by it, either
 * from the bitmap or from the chart measured on a PDF device. Every failure, an empty chart
 * included, is thrown as std::runtime_error.
 */
#include "app/ExportImage.h"

#include "app/DeviceChart.h"

#include "flowchart/model/AlgorithmProject.h"
#include "flowchart/model/EditorLink.h"
#include "flowchart/model/FunctionFlowchart.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImageWriter>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include <algorithm>
#include <array>
#include <cmath>
#include <stdexcept>

// Pairs of a description and semicolon-separated patterns, all joined by "|"; GIF and ICO are not
// offered here although the extension rules know them.
const QString ImageExportFilter = QStringLiteral("PNG|*.png|JPEG|*.jpg;*.jpeg|TIFF|*.tiff;*.tif|BMP|*.bmp");

namespace {

struct TExtensionRule {
  const char* Ending;
  TImageFormat Format;
};

// Tested in this order against the end of the extension; the first that fits wins.
constexpr std::array<TExtensionRule, 8> ExtensionRules = {{{"png", TImageFormat::fmPng},
                                                           {"jpg", TImageFormat::fmJpeg},
                                                           {"jpeg", TImageFormat::fmJpeg},
                                                           {"gif", TImageFormat::fmGif},
                                                           {"bmp", TImageFormat::fmBmp},
                                                           {"ico", TImageFormat::fmIco},
                                                           {"tif", TImageFormat::fmTiff},
                                                           {"tiff", TImageFormat::fmTiff}}};

const char* WriterFormat(TImageFormat format)
{
  switch (format) {
    case TImageFormat::fmPng: return "png";
    case TImageFormat::fmJpeg: return "jpeg";
    case TImageFormat::fmGif: return "gif";
    case TImageFormat::fmBmp: return "bmp";
    case TImageFormat::fmIco: return "ico";
    case TImageFormat::fmTiff: return "tiff";
  }
  return "png";
}

std::string Text(const QString& text) { return text.toStdString(); }

struct TPaper {
  int Width;
  int Height;
};
// Portrait sizes in points of A4, A5, B5, C5 and Letter.
constexpr std::array<TPaper, 5> Papers = {{{595, 842}, {420, 595}, {499, 709}, {459, 649}, {612, 792}}};

}  // namespace

// The extension keeps its dot and is matched by its tail. So "Chart.TIFF" becomes ".tiff", which
// fails "tif" but fits "tiff", and ".jpeg" fits "jpeg" once "jpg" has failed.
TImageFormat ImageFormatOfFileName(const QString& fileName)
{
  const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
  if (dot < 0) return TImageFormat::fmPng;
  // Only ASCII letters are lowered, as file systems compare the rest exactly.
  QByteArray extension = fileName.mid(dot).toUtf8();
  for (char& c : extension)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  for (const TExtensionRule& rule : ExtensionRules)
    if (extension.endsWith(rule.Ending)) return rule.Format;
  return TImageFormat::fmPng;
}

QImage RenderExportBitmap(TTVCBFunctionFlowchart& chart)
{
  ITVCBAlgorithmEditor* editor = chart.Editor;
  TTVCBAlgorithmProject* project = editor != nullptr ? editor->Project() : nullptr;
  const bool modified = project != nullptr && project->Modified;

  // No selection marks in the output.
  chart.Deselect();
  // Laid out at origin 0,0 and scale 1, so the root block's location gives the bitmap's size in
  // pixels.
  chart.Layout(0, 0, 1.0);
  const auto& where = chart.Root->Location;
  // A negative width or height becomes 0, which yields a null image; painting is then skipped and
  // the export functions report an empty chart.
  QImage bitmap(std::max(0, where.Width), std::max(0, where.Height), QImage::Format_ARGB32_Premultiplied);
  bitmap.fill(Qt::transparent);
  if (!bitmap.isNull()) {
    QPainter surface(&bitmap);
    surface.setRenderHint(QPainter::Antialiasing);
    surface.setRenderHint(QPainter::TextAntialiasing);
    // Moves the root block's top-left corner onto the bitmap's first pixel.
    surface.translate(-where.Left, -where.Top);
    chart.PaintTo(surface);
  }

  // The chart was laid out for the bitmap, so the editor lays it out again at its own scale, keeps
  // its scroll in range and repaints.
  if (editor != nullptr) {
    editor->Relayout();
    editor->ClampScroll();
    editor->Invalidate();
  }
  // Rendering is not an edit.
  if (project != nullptr) project->Modified = modified;
  return bitmap;
}

void ExportImageFile(const QImage& bitmap, const QString& fileName, TColor exportColor)
{
  const TImageFormat format = ImageFormatOfFileName(fileName);
  const QByteArray writerFormat = WriterFormat(format);
  // Checked before anything is written, so an unsupported format never leaves a file behind.
  if (!QImageWriter::supportedImageFormats().contains(writerFormat))
    throw std::runtime_error("Images in the " + writerFormat.toUpper().toStdString()
                             + " format cannot be written; choose PNG, JPEG, TIFF or BMP.");
  if (bitmap.isNull()) throw std::runtime_error("The flowchart is empty; there is nothing to export.");

  QImage output;
  if (format == TImageFormat::fmPng || format == TImageFormat::fmTiff) {
    output = bitmap;
  } else {
    // RGB32 has no alpha: the image is filled with the export colour first, so transparent pixels
    // show that colour once the bitmap is drawn over it.
    output = QImage(bitmap.size(), QImage::Format_RGB32);
    output.fill(ColorToQColor(exportColor));
    QPainter surface(&output);
    surface.drawImage(QPoint(0, 0), bitmap);
  }

  QImageWriter writer(fileName, writerFormat);
  if (!writer.write(output))
    throw std::runtime_error("Cannot write the image " + Text(fileName) + ": " + Text(writer.errorString()));
}

// Example: an 800 by 600 pixel bitmap is 600 by 450 points and landscape. On A4 the page is 842 by
// 595, and k, the larger of 450/595 and 600/842, is about 0.76, so nothing shrinks. Then x is 121,
// bottom is 522 and the image is QRect(121, 72, 600, 450).
TPdfPageLayout PdfPageLayout(QSize bitmap, int filterIndex)
{
  TPdfPageLayout layout;
  // Pixels at 96 per inch to points; single precision products, halves to even.
  int w = static_cast<int>(std::nearbyint(static_cast<float>(bitmap.width()) * 0.75f));
  int h = static_cast<int>(std::nearbyint(static_cast<float>(bitmap.height()) * 0.75f));
  // A height of 0 leaves the layout portrait and avoids dividing by zero.
  layout.Landscape = bitmap.height() > 0 && static_cast<double>(bitmap.width()) / bitmap.height() > 1.0;
  if (filterIndex == 6) {
    layout.Page = QSize(w, h);
  } else {
    // Indices 1 to 5 pick the matching paper; any other index falls back to the first.
    const TPaper paper = Papers[(filterIndex >= 1 && filterIndex <= 5) ? filterIndex - 1 : 0];
    layout.Page = layout.Landscape ? QSize(paper.Height, paper.Width) : QSize(paper.Width, paper.Height);
    // The larger of the two overflow ratios, so after dividing by it both sides fit on the page.
    const double k =
        std::max(static_cast<double>(h) / layout.Page.height(), static_cast<double>(w) / layout.Page.width());
    // Shrunk to fit, never enlarged.
    if (k > 1) {
      w = static_cast<int>(std::nearbyint(w * (1 / k)));
      h = static_cast<int>(std::nearbyint(h * (1 / k)));
    }
  }
  const int x = (layout.Page.width() - w) / 2;
  // The top is taken from the centred bottom edge; integer division drops a half point.
  const int bottom = (layout.Page.height() + h) / 2;
  layout.Image = QRect(x, bottom - h, w, h);
  return layout;
}

namespace {

// The writer's page in points, with the document entries; drawing happens at the resolution given.
void SetUpPdfWriter(QPdfWriter& writer, const TPdfPageLayout& layout, const TPdfInfo& info, int resolution)
{
  writer.setTitle(info.Title);
  writer.setCreator(QStringLiteral("Nodrel"));
  writer.setResolution(resolution);
  // ExactMatch keeps the page at the computed points instead of snapping to a standard size;
  // orientation stays portrait because the layout already swapped width and height.
  const QPageSize size(QSizeF(layout.Page), QPageSize::Point, QString(), QPageSize::ExactMatch);
  writer.setPageLayout(QPageLayout(size, QPageLayout::Portrait, QMarginsF(0, 0, 0, 0), QPageLayout::Point));
}

void CheckWritten(const QString& fileName)
{
  // A file that is missing or empty counts as a failure even when the painter reported success.
  if (!QFileInfo(fileName).isFile() || QFileInfo(fileName).size() == 0)
    throw std::runtime_error("Cannot write the PDF document " + Text(fileName) + ".");
}

}  // namespace

void ExportPdfFile(const QImage& bitmap, const QString& fileName, int filterIndex, const TPdfInfo& info)
{
  if (bitmap.isNull()) throw std::runtime_error("The flowchart is empty; there is nothing to export.");
  const TPdfPageLayout layout = PdfPageLayout(bitmap.size(), filterIndex);

  QPdfWriter writer(fileName);
  // One unit is one point.
  SetUpPdfWriter(writer, layout, info, 72);

  QPainter surface;
  if (!surface.begin(&writer)) throw std::runtime_error("Cannot write the PDF document " + Text(fileName) + ".");
  // Smooth scaling, as the bitmap is stretched or shrunk into the image rectangle in points.
  surface.setRenderHint(QPainter::SmoothPixmapTransform);
  // The transparent parts leave the paper white.
  surface.drawImage(QRectF(layout.Image), bitmap);
  if (!surface.end()) throw std::runtime_error("Cannot write the PDF document " + Text(fileName) + ".");
  CheckWritten(fileName);
}

void ExportPdfFile(TTVCBFunctionFlowchart& chart, const QString& fileName, int filterIndex, const TPdfInfo& info)
{
  const TDeviceChartScope scope(chart);
  // The paper of the chart's own size needs the chart measured first: a writer of the same kind
  // and resolution, writing into memory, measures exactly as the file's writer will.
  QBuffer probeBuffer;
  // The probe writes into memory only, so measuring creates no file under the target name.
  probeBuffer.open(QIODevice::WriteOnly);
  QPdfWriter probe(&probeBuffer);
  probe.setResolution(ChartDeviceResolution);
  QSize chartSize;
  {
    QPainter measuring(&probe);
    // The measuring painter ends with this block, before the file's writer exists.
    chartSize = LayOutChartOn(chart, measuring);
  }
  // An empty size means nothing was laid out, and no file has been written yet.
  if (chartSize.isEmpty()) throw std::runtime_error("The flowchart is empty; there is nothing to export.");
  const TPdfPageLayout layout = PdfPageLayout(chartSize, filterIndex);

  QPdfWriter writer(fileName);
  SetUpPdfWriter(writer, layout, info, ChartDeviceResolution);
  QPainter surface;
  if (!surface.begin(&writer)) throw std::runtime_error("Cannot write the PDF document " + Text(fileName) + ".");
  // The layout of the probe holds on this writer; laid out again all the same, on the very device.
  LayOutChartOn(chart, surface);
  // The layout is in points while this writer draws at ChartDeviceResolution units per inch, so
  // every coordinate is scaled by that resolution over 72.
  const double unitsPerPoint = ChartDeviceResolution / 72.0;
  const QRectF image(layout.Image.x() * unitsPerPoint, layout.Image.y() * unitsPerPoint,
                     layout.Image.width() * unitsPerPoint, layout.Image.height() * unitsPerPoint);
  PaintChartInto(chart, surface, image);
  if (!surface.end()) throw std::runtime_error("Cannot write the PDF document " + Text(fileName) + ".");
  CheckWritten(fileName);
}
