// Image and PDF export of the active flowchart: format by extension, flattening over the export
// colour, files that read back at the chart's size, PDF page sizes and placement, refusals.

#include "app/ExportImage.h"
#include "app/PrintFlowchart.h"

#include "flowchart/model/AlgorithmProject.h"
#include "flowchart/model/AssignBlock.h"
#include "flowchart/model/BlockKinds.h"
#include "flowchart/model/FunctionFlowchart.h"
#include "flowchart/model/FunctionFlowchartList.h"
#include "flowchart/model/HeadlessEditor.h"
#include "flowchart/model/RepeatBlock.h"
#include "flowchart/model/StartStopBlock.h"
#include "flowchart/model/WhileBlock.h"
#include "tests/support/Screenshots.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QPainter>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <stdexcept>

namespace {

QString Fixture(const char* name) { return NodrelTest::QDataPath(QString::fromLatin1(name)); }

// A bitmap with a transparent left half and an opaque red right half.
QImage HalfTransparent(QSize size)
{
  QImage image(size, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter(&image).fillRect(QRect(size.width() / 2, 0, size.width() - size.width() / 2, size.height()), Qt::red);
  return image;
}

TEST(ImageFormatOfFileName, ExtensionDecidesIgnoringCase)
{
  const struct {
    const char* Name;
    TImageFormat Format;
  } cases[] = {
      {"chart.png", TImageFormat::fmPng},  {"chart.JPEG", TImageFormat::fmJpeg},  {"chart.jpg", TImageFormat::fmJpeg},
      {"chart.Tif", TImageFormat::fmTiff}, {"chart.tiff", TImageFormat::fmTiff},  {"chart.bmp", TImageFormat::fmBmp},
      {"chart.gif", TImageFormat::fmGif},  {"chart.ico", TImageFormat::fmIco},    {"chart.txt", TImageFormat::fmPng},
      {"chart", TImageFormat::fmPng},      {"my.jpg/chart", TImageFormat::fmPng}, {"a.b.bmp", TImageFormat::fmBmp},
      {"chart.xpng", TImageFormat::fmPng}, {"chart.", TImageFormat::fmPng},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ImageFormatOfFileName(QString::fromUtf8(c.Name)), c.Format) << c.Name;
}

TEST(ExportImageFile, EveryFormatReadsBackAtTheBitmapSize)
{
  QTemporaryDir dir;
  const QImage bitmap = HalfTransparent(QSize(57, 31));
  const TColor exportColor = 0x00FF00;  // green, $BBGGRR
  const struct {
    const char* Name;
    const char* ReadFormat;
    bool KeepsAlpha;
  } cases[] = {{"c.png", "png", true},   {"c.tiff", "tiff", true},  {"c.tif", "tiff", true}, {"c.bmp", "bmp", false},
               {"c.jpg", "jpeg", false}, {"c.JPEG", "jpeg", false}, {"c.txt", "png", true},  {"noext", "png", true}};
  for (const auto& c : cases) {
    const QString file = dir.filePath(QString::fromUtf8(c.Name));
    ASSERT_NO_THROW(ExportImageFile(bitmap, file, exportColor)) << c.Name;
    QImageReader reader(file);
    EXPECT_EQ(reader.format(), QByteArray(c.ReadFormat)) << c.Name;
    const QImage back = reader.read();
    ASSERT_FALSE(back.isNull()) << c.Name << ": " << reader.errorString().toStdString();
    EXPECT_EQ(back.size(), bitmap.size()) << c.Name;
    const QColor left = back.pixelColor(5, 15);
    const QColor right = back.pixelColor(50, 15);
    if (c.KeepsAlpha) {
      EXPECT_EQ(left.alpha(), 0) << c.Name;
    } else {
      // JPEG is lossy: near the export colour is enough.
      EXPECT_EQ(left.alpha(), 255) << c.Name;
      EXPECT_LT(left.red(), 30) << c.Name;
      EXPECT_GT(left.green(), 225) << c.Name;
    }
    EXPECT_GT(right.red(), 225) << c.Name;
    EXPECT_LT(right.green(), 30) << c.Name;
  }
}

TEST(ExportImageFile, RefusesWhatCannotBeWrittenAndWritesNothing)
{
  QTemporaryDir dir;
  const QImage bitmap = HalfTransparent(QSize(20, 10));
  // No GIF encoder: nothing of another format may appear under the name.
  const QString gif = dir.filePath(QStringLiteral("chart.gif"));
  EXPECT_THROW(ExportImageFile(bitmap, gif, 0xFFFFFF), std::runtime_error);
  EXPECT_FALSE(QFileInfo::exists(gif));
  // A folder that does not exist.
  EXPECT_THROW(ExportImageFile(bitmap, dir.filePath(QStringLiteral("missing/chart.png")), 0xFFFFFF),
               std::runtime_error);
  // A zero-sized chart gives nothing to write.
  EXPECT_THROW(ExportImageFile(QImage(), dir.filePath(QStringLiteral("empty.png")), 0xFFFFFF), std::runtime_error);
  EXPECT_THROW(ExportPdfFile(QImage(), dir.filePath(QStringLiteral("empty.pdf")), 1, {}), std::runtime_error);
  EXPECT_THROW(ExportPdfFile(bitmap, dir.filePath(QStringLiteral("missing/chart.pdf")), 1, {}), std::runtime_error);
}

TEST(PdfPageLayout, PaperOrientationShrinkAndPlacement)
{
  const struct {
    QSize Bitmap;
    int Index;
    QSize Page;
    QRect Image;
  } cases[] = {
      // Wide chart on A4: landscape, 1500 x 750 points shrunk by 1500/842.
      {{2000, 1000}, 1, {842, 595}, {0, 87, 842, 421}},
      // Small chart: never enlarged; handed-over lower edge (271, 410).
      {{400, 300}, 1, {842, 595}, {271, 185, 300, 225}},
      // A square chart is portrait.
      {{400, 400}, 1, {595, 842}, {147, 271, 300, 300}},
      {{300, 900}, 2, {420, 595}, {111, 0, 198, 595}},
      {{300, 400}, 3, {499, 709}, {137, 204, 225, 300}},
      {{300, 400}, 4, {459, 649}, {117, 174, 225, 300}},
      {{1000, 300}, 5, {792, 612}, {21, 193, 750, 225}},
      // The chart's own size: the image fills the page whatever the orientation.
      {{2000, 1000}, 6, {1500, 750}, {0, 0, 1500, 750}},
      {{301, 403}, 6, {226, 302}, {0, 0, 226, 302}},
  };
  for (const auto& c : cases) {
    const TPdfPageLayout layout = PdfPageLayout(c.Bitmap, c.Index);
    EXPECT_EQ(layout.Page, c.Page) << c.Bitmap.width() << "x" << c.Bitmap.height() << " #" << c.Index;
    EXPECT_EQ(layout.Image, c.Image) << c.Bitmap.width() << "x" << c.Bitmap.height() << " #" << c.Index;
  }
}

// The page box as the document states it, in points.
QSizeF MediaBox(const QString& file)
{
  QFile pdf(file);
  if (!pdf.open(QIODevice::ReadOnly)) return {};
  const QRegularExpression box(QStringLiteral(R"(/MediaBox\s*\[\s*0\s+0\s+([\d.]+)\s+([\d.]+)\s*\])"));
  const QRegularExpressionMatch match = box.match(QString::fromLatin1(pdf.readAll()));
  if (!match.hasMatch()) return {};
  return {match.captured(1).toDouble(), match.captured(2).toDouble()};
}

TEST(ExportPdfFile, PageSizeFollowsThePaper)
{
  QTemporaryDir dir;
  const QImage bitmap = HalfTransparent(QSize(400, 300));
  const struct {
    int Index;
    QSizeF Page;
  } cases[] = {{1, {842, 595}}, {2, {595, 420}}, {5, {792, 612}}, {6, {300, 225}}};
  for (const auto& c : cases) {
    const QString file = dir.filePath(QStringLiteral("chart%1.pdf").arg(c.Index));
    ASSERT_NO_THROW(ExportPdfFile(bitmap, file, c.Index, {QStringLiteral("Loops"), QStringLiteral("Ann")}));
    const QSizeF page = MediaBox(file);
    EXPECT_NEAR(page.width(), c.Page.width(), 0.5) << c.Index;
    EXPECT_NEAR(page.height(), c.Page.height(), 0.5) << c.Index;
  }
  QFile pdf(dir.filePath(QStringLiteral("chart1.pdf")));
  ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
  const QByteArray data = pdf.readAll();
  EXPECT_TRUE(data.contains("/Creator"));
  EXPECT_TRUE(data.contains("/Title"));
}

TEST(RenderExportBitmap, ChartAtScaleOneKeepsTheModifiedFlag)
{
  for (const bool modified : {false, true}) {
    TTVCBHeadlessEditor editor;
    editor.Project()->LoadFromFile(Fixture("loops.ndproj").toStdString());
    editor.Project()->Modified = modified;
    TTVCBFunctionFlowchart* chart = editor.GetActiveFlowchart();
    ASSERT_NE(chart, nullptr);
    chart->Selected = chart->Root.get();
    chart->Root->Selected = true;

    const QImage bitmap = RenderExportBitmap(*chart);
    EXPECT_EQ(editor.Project()->Modified, modified);
    EXPECT_EQ(chart->Selected, nullptr);
    EXPECT_FALSE(chart->Root->Selected);
    ASSERT_FALSE(bitmap.isNull());
    EXPECT_EQ(bitmap.width(), chart->Root->Location.Width);
    EXPECT_EQ(bitmap.height(), chart->Root->Location.Height);
    // The chart paints no background: the corners stay transparent.
    EXPECT_EQ(bitmap.pixelColor(0, bitmap.height() - 1).alpha(), 0);

    // Written and read back at the same size; the files are kept for review when pictures are wanted.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("nodrel_export_loops.png"));
    ExportImageFile(bitmap, file, 0xFFFFFF);
    EXPECT_EQ(QImageReader(file).size(), bitmap.size());
    ExportPdfFile(bitmap, dir.filePath(QStringLiteral("nodrel_export_loops.pdf")), 1,
                  {QStringLiteral("loops"), QString()});
    ExportImageFile(bitmap, dir.filePath(QStringLiteral("nodrel_export_loops.jpg")), 0xE0F0FF);
    if (NodrelTest::ScreenshotsWanted()) {
      const QDir shots(NodrelTest::ScreenshotDir());
      for (const QString& name : QDir(dir.path()).entryList(QDir::Files)) {
        QFile::remove(shots.filePath(name));
        EXPECT_TRUE(QFile::copy(dir.filePath(name), shots.filePath(name))) << name.toStdString();
      }
    }
  }
}

// ---- texts of a PDF inside their shapes ------------------------------------------------------

// The page of a PDF as pixels at 96 per inch, the chart's own unit, through pdftoppm.
QImage RenderPdfPage(const QString& pdf, const QString& stem)
{
  QProcess render;
  render.start(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("96"), QStringLiteral("-png"),
                                            QStringLiteral("-singlefile"), pdf, stem});
  if (!render.waitForFinished(-1) || render.exitCode() != 0) return {};
  return QImage(stem + QStringLiteral(".png"));
}

// Text is drawn red and outlines blue: a text that runs into its shape's border puts red ink next
// to blue ink (or mixes them into purple). The count of such pixels.
int TextTouchingOutline(const QImage& page)
{
  const auto red = [](QColor c) { return c.red() > 140 && c.red() - c.blue() > 60 && c.green() < 150; };
  const auto blue = [](QColor c) { return c.blue() > 140 && c.blue() - c.red() > 60 && c.green() < 150; };
  const auto purple = [](QColor c) { return c.red() > 90 && c.blue() > 90 && c.green() < 70; };
  int touching = 0;
  for (int y = 1; y + 1 < page.height(); ++y) {
    for (int x = 1; x + 1 < page.width(); ++x) {
      const QColor c = page.pixelColor(x, y);
      if (purple(c)) {
        ++touching;
        continue;
      }
      if (!red(c)) continue;
      bool nearOutline = false;
      for (int dy = -1; dy <= 1 && !nearOutline; ++dy)
        for (int dx = -1; dx <= 1 && !nearOutline; ++dx)
          nearOutline = blue(page.pixelColor(x + dx, y + dy));
      touching += nearOutline ? 1 : 0;
    }
  }
  return touching;
}

// The chart written as a PDF and rendered back to pixels shows every block text inside its shape,
// as the screen and the PNG do, on the paper of the chart's own size and shrunk onto A5.
TEST(ExportPdfFile, BlockTextsStayInsideTheirShapes)
{
  if (QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty())
    GTEST_SKIP() << "pdftoppm (poppler-utils) is not installed";
  // The English captions: "while" and "until" start with a wide letter at the hexagon's slant.
  const auto savedCaptions = BlockCaptions;
  BlockCaptions[ccWhile] = "while";
  BlockCaptions[ccUntil] = "until";
  BlockCaptions[ccRepeat] = "repeat";
  BlockCaptions[ccTrue] = "true";
  BlockCaptions[ccFalse] = "false";
  TTVCBHeadlessEditor editor;
  TTVCBFunctionFlowchart& chart = *editor.Project()->Flowcharts->MainFlowchart();
  auto* loop = new TTVCBProjectObjectWhile();
  loop->Condition = "a > 1000";
  loop->Body->Add(new TTVCBProjectObjectAssign("a := a + 1"));
  auto* repeat = new TTVCBProjectObjectRepeat();
  repeat->UntilCondition = "a > 0";
  repeat->Body->Add(new TTVCBProjectObjectAssign("a := a - 1"));
  chart.Root->Body->Add(new TTVCBProjectObjectAssign("a := 1"));
  chart.Root->Body->Add(loop);
  chart.Root->Body->Add(repeat);
  chart.Root->ForEach([](TTVCBProjectObject* block) {
    block->Pen.Color = 0xFF0000;  // blue
    block->Brush.Color = 0xFFFFFF;
    block->Font.Color = 0x0000FF;  // red
  });
  editor.Project()->Modified = false;

  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  // Papers 6 (the chart's own size) and 2 (A5, shrunk) of the PDF export; 0 a printout, through a
  // printer that writes PDF.
  for (const int paper : {6, 2, 0}) {
    SCOPED_TRACE(paper);
    const QString pdf = dir.filePath(QStringLiteral("shapes_%1.pdf").arg(paper));
    if (paper != 0) {
      ASSERT_NO_THROW(ExportPdfFile(chart, pdf, paper, {QStringLiteral("shapes"), QString()}));
    } else {
      QPrinter printer(QPrinter::HighResolution);
      printer.setOutputFormat(QPrinter::PdfFormat);
      printer.setOutputFileName(pdf);
      const int resolution = printer.resolution();
      ASSERT_NO_THROW(PrintChart(chart, printer, QStringLiteral("Nodrel Flowchart")));
      EXPECT_EQ(printer.resolution(), resolution) << "the printer keeps its own resolution";
    }
    EXPECT_FALSE(editor.Project()->Modified);
    const QImage page = RenderPdfPage(pdf, dir.filePath(QStringLiteral("shapes_%1").arg(paper)));
    ASSERT_FALSE(page.isNull());
    NodrelTest::SaveScreenshot(page, QStringLiteral("pdf_texts_in_shapes_%1.png").arg(paper));
    // The chart is there: blue outlines and red text in plenty.
    int text = 0;
    for (int y = 0; y < page.height(); ++y)
      for (int x = 0; x < page.width(); ++x)
        text += page.pixelColor(x, y).red() > 140 && page.pixelColor(x, y).green() < 150 ? 1 : 0;
    EXPECT_GT(text, 300);
    EXPECT_EQ(TextTouchingOutline(page), 0);
  }
  BlockCaptions = savedCaptions;
}

}  // namespace
