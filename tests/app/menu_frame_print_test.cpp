// The Print Or Export page: the chart exported as an image or a PDF, printed and previewed.

#include "tests/app/MenuFrameFixture.h"

#include "ui/buttons/Button.h"

#include <QFile>
#include <QImageReader>
#include <QLabel>
#include <QRegularExpression>

namespace {

// The page size a PDF file declares, in points.
QSize PdfMediaBox(const QString& file)
{
  QFile f(file);
  if (!f.open(QIODevice::ReadOnly)) return {};
  const QRegularExpressionMatch m = QRegularExpression(QStringLiteral(R"(/MediaBox \[0 0 ([\d.]+) ([\d.]+)\])"))
                                        .match(QString::fromLatin1(f.readAll()));
  return m.hasMatch() ? QSize(qRound(m.captured(1).toDouble()), qRound(m.captured(2).toDouble())) : QSize();
}

// Entering the page renders the active chart once; the export buttons write the files the
// user names, in the format the name asks for, and what cannot be written is reported.
TEST_F(MenuFrameTest, ExportPageWritesImagesAndPdfsThroughTheDialogs)
{
  LoadFixture("loops.ndproj");
  ASSERT_FALSE(Editor.Project()->Modified);
  TMenuFrame* frame = Open();
  EXPECT_TRUE(frame->ExportBitmap().isNull());
  QTest::mouseClick(frame->PageButton(TMenuFrame::pgPrint), Qt::LeftButton);
  const QImage bitmap = frame->ExportBitmap();
  ASSERT_FALSE(bitmap.isNull());
  EXPECT_FALSE(Editor.Project()->Modified) << "rendering is no edit";

  struct Case {
    const char* File;
    const char* Format;  // what the file really holds; empty when nothing may be written
  };
  const Case images[] = {{"chart.png", "png"}, {"chart.JPEG", "jpeg"}, {"chart.tif", "tiff"},
                         {"chart.bmp", "bmp"}, {"chart.txt", "png"},   {"chart.gif", ""}};
  for (const Case& c : images) {
    SCOPED_TRACE(c.File);
    const QString file = FTemp.filePath(QString::fromLatin1(c.File));
    Dialogs.FileAnswers = {file};
    Dialogs.Errors.clear();
    QTest::mouseClick(frame->ExportImageButton(), Qt::LeftButton);
    EXPECT_EQ(Dialogs.AskedFiles.back(), QStringLiteral("File Export"));
    if (*c.Format == 0) {
      // No GIF encoder: the user hears it, and no file of another format takes the name.
      ASSERT_EQ(Dialogs.Errors.size(), 1u);
      EXPECT_TRUE(Dialogs.Errors[0].contains(QStringLiteral("GIF"))) << Dialogs.Errors[0].toStdString();
      EXPECT_FALSE(QFile::exists(file));
      continue;
    }
    EXPECT_TRUE(Dialogs.Errors.empty());
    QImageReader reader(file);
    EXPECT_EQ(reader.format(), QByteArray(c.Format));
    EXPECT_EQ(reader.read().size(), bitmap.size());
  }

  // PDF: the paper follows the filter the user picked; a wide chart lies on a landscape page.
  const bool wide = bitmap.width() > bitmap.height();
  const struct {
    int Filter;
    QSize Page;
  } papers[] = {{1, wide ? QSize(842, 595) : QSize(595, 842)},
                {5, wide ? QSize(792, 612) : QSize(612, 792)},
                {6, QSize(qRound(bitmap.width() * 0.75), qRound(bitmap.height() * 0.75))}};
  for (const auto& paper : papers) {
    SCOPED_TRACE(paper.Filter);
    const QString file = FTemp.filePath(QStringLiteral("chart%1.pdf").arg(paper.Filter));
    Dialogs.FileAnswers = {file};
    Dialogs.FilterAnswers = {paper.Filter};
    QTest::mouseClick(frame->ExportPdfButton(), Qt::LeftButton);
    EXPECT_EQ(PdfMediaBox(file), paper.Page);
  }

  // A folder that does not exist: an error, never a silent success.
  Dialogs.Errors.clear();
  Dialogs.FileAnswers = {FTemp.filePath(QStringLiteral("no/such/chart.pdf"))};
  QTest::mouseClick(frame->ExportPdfButton(), Qt::LeftButton);
  EXPECT_EQ(Dialogs.Errors.size(), 1u);
  Dialogs.FileAnswers = {FTemp.filePath(QStringLiteral("no/such/chart.png"))};
  QTest::mouseClick(frame->ExportImageButton(), Qt::LeftButton);
  EXPECT_EQ(Dialogs.Errors.size(), 2u);

  // Cancelled dialogs write nothing and report nothing.
  const size_t asked = Dialogs.AskedFiles.size();
  QTest::mouseClick(frame->ExportImageButton(), Qt::LeftButton);
  QTest::mouseClick(frame->ExportPdfButton(), Qt::LeftButton);
  EXPECT_EQ(Dialogs.AskedFiles.size(), asked + 2);
  EXPECT_EQ(Dialogs.Errors.size(), 2u);

  // Leaving the page releases the bitmap.
  frame->SelectPage(TMenuFrame::pgInfo);
  EXPECT_TRUE(frame->ExportBitmap().isNull());
}

// The print button prints the chart on the printer; the preview shows the page it will fill;
// a confirmed printer setup fits the preview to the new paper.
TEST_F(MenuFrameTest, PrintPagePrintsAndPreviewsThePage)
{
  LoadFixture("loops.ndproj");
  Window.resize(1000, 640);
  TMenuFrame* frame = Open();
  frame->SelectPage(TMenuFrame::pgPrint);
  QCoreApplication::processEvents();
  const QRect portrait = frame->PreviewPanel()->geometry();
  ASSERT_GT(portrait.width(), 0);
  EXPECT_LT(portrait.width(), portrait.height());
  EXPECT_LE(frame->PreviewScaleValue(), 1.0);
  // Centred in its box, which takes 53.8 % of the page.
  const QSize box = frame->PreviewPanel()->parentWidget()->size();
  EXPECT_NEAR(portrait.center().x(), box.width() / 2, 1);
  EXPECT_NEAR(portrait.center().y(), box.height() / 2, 1);

  QTest::mouseClick(frame->PrintButton(), Qt::LeftButton);
  EXPECT_TRUE(Dialogs.Errors.empty());
  QFile printed(Printer.outputFileName());
  ASSERT_TRUE(printed.open(QIODevice::ReadOnly));
  EXPECT_TRUE(printed.readAll().startsWith("%PDF"));

  // Setup cancelled: nothing changes; confirmed with landscape paper: the preview turns.
  QTest::mouseClick(frame->PrintOptionsLabel(), Qt::LeftButton);
  EXPECT_EQ(Dialogs.PrinterSetups, 1);
  EXPECT_EQ(frame->PreviewPanel()->geometry(), portrait);
  Dialogs.PrinterSetupAnswers = {true};
  Dialogs.PrinterSetupChange = [](QPrinter& p) { p.setPageOrientation(QPageLayout::Landscape); };
  QTest::mouseClick(frame->PrintOptionsLabel(), Qt::LeftButton);
  const QRect landscape = frame->PreviewPanel()->geometry();
  EXPECT_GT(landscape.width(), landscape.height());

  // A job that cannot start is reported.
  Printer.setOutputFileName(FTemp.filePath(QStringLiteral("no/such/printed.pdf")));
  QTest::mouseClick(frame->PrintButton(), Qt::LeftButton);
  EXPECT_EQ(Dialogs.Errors.size(), 1u);
}

}  // namespace
