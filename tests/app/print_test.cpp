// Printing the export bitmap: the size rule, centring on the page, a job through a printer that
// writes a PDF file, and the preview's geometry.

#include "app/PrintFlowchart.h"
#include "tests/support/Screenshots.h"

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

#include <stdexcept>

namespace {

TEST(PrintSize, KeepsPhysicalSizeAndShrinksToThePage)
{
  const struct {
    QSize Bitmap;
    double Dpi;
    QSize Page;
    QSize Expected;
  } cases[] = {
      {{960, 480}, 600, {4800, 6600}, {4800, 2400}},   // exactly the page width
      {{96, 96}, 600, {4800, 6600}, {600, 600}},       // one inch stays one inch, not enlarged
      {{1920, 960}, 600, {4800, 6600}, {4800, 2400}},  // twice too wide: halved
      {{500, 2000}, 300, {2400, 3300}, {825, 3300}},   // too tall: fitted to the height
      {{0, 0}, 300, {2400, 3300}, {0, 0}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(PrintSize(c.Bitmap, c.Dpi, c.Dpi, c.Page), c.Expected) << c.Bitmap.width() << "x" << c.Bitmap.height();
}

TEST(PrintPreview, ScalePanelAndImageAreCentred)
{
  // A box half the page's size in both directions.
  const QSize page(2480, 3508);
  const double scale = PreviewScale(QSize(620, 1000), page);
  EXPECT_DOUBLE_EQ(scale, 0.25);
  EXPECT_EQ(PreviewPanelRect(QSize(620, 1000), page, scale), QRect(0, 61, 620, 877));
  // Never enlarged.
  EXPECT_DOUBLE_EQ(PreviewScale(QSize(5000, 5000), QSize(100, 100)), 1.0);
  EXPECT_EQ(PreviewImageRect(QSize(620, 877), QSize(2000, 1000), 0.25), QRect(60, 313, 500, 250));

  QImage panel(620, 877, QImage::Format_ARGB32);
  QImage bitmap(200, 100, QImage::Format_ARGB32_Premultiplied);
  bitmap.fill(Qt::blue);
  QPainter surface(&panel);
  PaintPrintPreview(surface, panel.size(), bitmap, QSize(2000, 1000), 0.25, 0x0000FF);
  surface.end();
  EXPECT_EQ(panel.pixelColor(300, 100), QColor(Qt::white));
  EXPECT_EQ(panel.pixelColor(300, 430), QColor(Qt::blue));
  EXPECT_EQ(panel.pixelColor(0, 400), QColor(Qt::red));  // the paper's edge ($BBGGRR red)
}

#ifdef QT_PRINTSUPPORT_LIB
TEST(PrintBitmap, PrinterWritesOnePdfPage)
{
  QTemporaryDir dir;
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(dir.filePath(QStringLiteral("printed.pdf")));
  QImage bitmap(400, 300, QImage::Format_ARGB32_Premultiplied);
  bitmap.fill(Qt::darkGreen);
  ASSERT_NO_THROW(PrintBitmap(bitmap, printer, QStringLiteral("Nodrel Flowchart")));
  EXPECT_GT(QFileInfo(printer.outputFileName()).size(), 0);
  EXPECT_EQ(printer.docName(), QStringLiteral("Nodrel Flowchart"));
}
#endif

TEST(PrintBitmap, PagedDeviceGetsTheCentredChartAndFailuresAreRaised)
{
  QTemporaryDir dir;
  QImage bitmap(400, 300, QImage::Format_ARGB32_Premultiplied);
  bitmap.fill(Qt::darkGreen);
  {
    QPdfWriter writer(dir.filePath(QStringLiteral("paged.pdf")));
    writer.setResolution(300);
    writer.setPageSize(QPageSize(QPageSize::A4));
    EXPECT_EQ(PrintSize(bitmap.size(), 300, 300, PrinterPageSize(writer)), QSize(1250, 938));
    ASSERT_NO_THROW(PrintBitmap(bitmap, writer));
  }
  EXPECT_GT(QFileInfo(dir.filePath(QStringLiteral("paged.pdf"))).size(), 0);

  QPdfWriter unwritable(dir.filePath(QStringLiteral("missing/paged.pdf")));
  EXPECT_THROW(PrintBitmap(bitmap, unwritable), std::runtime_error);
  QPdfWriter empty(dir.filePath(QStringLiteral("empty.pdf")));
  EXPECT_THROW(PrintBitmap(QImage(), empty), std::runtime_error);
}

TEST(PrintGlyphs, DrawInsideTheirRectangle)
{
  QImage image(24, 24, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter surface(&image);
  PaintPrinterGlyph(surface, QRect(0, 0, 24, 24), 0x444444);
  surface.end();
  NodrelTest::SaveScreenshot(image, "nodrel_print_glyph.png");
  // The lamp is green, the tray blue, the paper white.
  EXPECT_EQ(image.pixelColor(19, 12).green(), 0x88);
  EXPECT_EQ(image.pixelColor(12, 18).blue(), 0xB7);
  EXPECT_EQ(image.pixelColor(12, 5), QColor(Qt::white));

  QImage arrow(24, 24, QImage::Format_ARGB32_Premultiplied);
  arrow.fill(Qt::transparent);
  QPainter pen(&arrow);
  PaintExportArrowGlyph(pen, QRect(0, 0, 24, 24), 0xD77800, 96);
  pen.end();
  NodrelTest::SaveScreenshot(arrow, "nodrel_export_glyph.png");
  // The shaft runs right of the centre; nothing left of its start.
  EXPECT_GT(arrow.pixelColor(15, 12).alpha(), 0);
  EXPECT_EQ(arrow.pixelColor(3, 12).alpha(), 0);
}

}  // namespace
