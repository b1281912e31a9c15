#include "app/DialogService.h"
#include "app/ExceptionDialog.h"
#include "app/GuardedApplication.h"
#include "app/MenuFrame.h"
#include "app/ProjectCommands.h"
#include "app/Settings.h"
#include "flowchart/model/AlgorithmProject.h"
#include "flowchart/model/HeadlessEditor.h"
#include "ui/buttons/Button.h"
#include "ui/theme/Palette.h"
#include "tests/support/Screenshots.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QLabel>
#include <QListWidget>
#include <QPrinter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

// A stand-in main window with a ribbon and an editor area, a headless project, English texts
// and scripted dialogs.
class MenuFrameTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    ASSERT_TRUE(FTemp.isValid());
    Settings.SetLanguage(QStringLiteral("English"));
    Window.resize(900, 560);
    Ribbon = new QWidget(&Window);
    Ribbon->setGeometry(0, 0, 900, 103);
    EditorView = new QWidget(&Window);
    EditorView->setGeometry(0, 103, 900, 457);
    Window.show();
    Commands.Dialogs = &Dialogs;
    Editor.FScrollPos = QPoint(40, 70);

    Host.Window = &Window;
    Host.Ribbon = Ribbon;
    Host.EditorView = EditorView;
    Host.Editor = &Editor;
    Host.Settings = &Settings;
    Host.Commands = &Commands;
    Host.ColorScheme = [this] { return Scheme; };
    Host.AccentColor = [] { return TColor{0x0083FFu}; };
    Host.ScrollPos = [this] { return Editor.FScrollPos; };
    Host.StopInterpreter = [this] { ++Stops; };
    Host.Execute = [this](const char* name) { Executed << QString::fromLatin1(name); };
    Host.UpdateAllActions = [this] { ++Updates; };
    Host.Released = [this](TMenuFrame* f) {
      if (Current == f)
        Current = nullptr;
    };
    Host.Dialogs = &Dialogs;
    // A printer that writes a PDF file, so the print page works the same on every machine.
    Printer.setOutputFormat(QPrinter::PdfFormat);
    Printer.setPageSize(QPageSize(QPageSize::A4));
    Printer.setPageOrientation(QPageLayout::Portrait);
    Printer.setOutputFileName(FTemp.filePath(QStringLiteral("printed.pdf")));
    Host.Printer = &Printer;
  }

  // A fixture chart as the editor's project.
  void LoadFixture(const char* name)
  {
    const QString path = QDir(QString::fromLocal8Bit(qgetenv("NODREL_TEST_DATA"))).filePath(QString::fromLatin1(name));
    Editor.Project()->LoadFromFile(path.toStdString());
  }

  QString MakeProjectFile(const char* name, const char* projectName)
  {
    TTVCBHeadlessEditor other;
    other.Project()->SetName(projectName);
    const QString path = QDir::cleanPath(FTemp.filePath(QString::fromLatin1(name)));
    other.Project()->SaveToFile(path.toStdString());
    return path;
  }

  TMenuFrame* Open()
  {
    ShowMenuFrame(Current, Host, 0);
    return Current.data();
  }

  // Runs the slide-out and the deferred release.
  void FinishClosing(TMenuFrame* frame)
  {
    QPointer<TMenuFrame> guard(frame);
    if (guard)
      guard->SlideOutTick();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }

  void ClickRecent(TMenuFrame* frame, int row)
  {
    QListWidget* list = frame->RecentList();
    const QRect r = list->visualItemRect(list->item(row));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, r.center());
  }

  QTemporaryDir FTemp;
  QWidget Window;
  QWidget* Ribbon = nullptr;
  QWidget* EditorView = nullptr;
  TTVCBHeadlessEditor Editor;
  TNDSettings Settings;
  bool LastSaveSucceeded = false;
  TNDProjectCommands Commands{Editor, Settings, LastSaveSucceeded};
  TNDScriptedDialogService Dialogs;
  TNDMenuFrameHost Host;
  TTVCBPalette Scheme = LightPalette();
  QPrinter Printer{QPrinter::HighResolution};
  QPointer<TMenuFrame> Current;
  QStringList Executed;
  int Stops = 0;
  int Updates = 0;
};

TEST_F(MenuFrameTest, OpensOnTheInfoPageOverTheWholeWindow)
{
  TMenuFrame* frame = Open();
  ASSERT_NE(frame, nullptr);
  EXPECT_TRUE(frame->objectName().startsWith("menu_frame"));
  EXPECT_EQ(frame->CurrentPage(), TMenuFrame::pgInfo);
  for (int page = 0; page < 4; ++page)
    EXPECT_EQ(frame->PageButton(page)->Dimmed(), page == TMenuFrame::pgInfo) << page;
  EXPECT_TRUE(frame->isVisible());
  EXPECT_EQ(frame->geometry(), Window.rect());
  EXPECT_FALSE(Ribbon->isVisible());
  EXPECT_FALSE(EditorView->isVisible());
  EXPECT_FALSE(frame->Snapshot().isNull());
  EXPECT_EQ(Stops, 1);

  // Fourteen ticks of 73 complete the slide-in.
  int ticks = 0;
  while (frame->SlideInProgress() < 1000.0 && ticks < 100) {
    frame->SlideInTick();
    ++ticks;
  }
  EXPECT_EQ(ticks, 14);
}

TEST_F(MenuFrameTest, BackButtonRestoresTheWindowAndReleasesTheFrame)
{
  QPointer<TMenuFrame> frame = Open();
  Editor.FScrollPos = QPoint(0, 0);  // moved while the menu was open
  QTest::mouseClick(frame->BackButton(), Qt::LeftButton);
  EXPECT_TRUE(Ribbon->isVisible());
  EXPECT_TRUE(EditorView->isVisible());
  EXPECT_EQ(Editor.FScrollPos, QPoint(40, 70));
  EXPECT_TRUE(frame->isVisible()) << "visible until the first slide-out tick";
  EXPECT_FALSE(frame->IsOpenAndVisible());
  EXPECT_EQ(Current.data(), frame.data());

  FinishClosing(frame);
  EXPECT_TRUE(Current.isNull());
  EXPECT_TRUE(frame.isNull());
  EXPECT_EQ(Updates, 1);
  EXPECT_EQ(TMenuFrame::SlideOutWidth(200, 1000.0), 0);
}

TEST_F(MenuFrameTest, OpeningTwiceKeepsOneFrameAndAStudentGetsNone)
{
  QPointer<TMenuFrame> first = Open();
  QPointer<TMenuFrame> second = Open();
  ASSERT_TRUE(first && second);
  EXPECT_NE(first.data(), second.data());
  EXPECT_EQ(Current.data(), second.data());
  FinishClosing(first);
  EXPECT_TRUE(first.isNull());
  EXPECT_EQ(Current.data(), second.data());
  EXPECT_EQ(Window.findChildren<TMenuFrame*>().size(), 1);
  EXPECT_FALSE(Ribbon->isVisible()) << "the second menu still covers the window";

  CloseMenuFrame(Current);
  FinishClosing(second);
  ShowMenuFrame(Current, Host, 2);
  EXPECT_TRUE(Current.isNull());
  EXPECT_TRUE(Window.findChildren<TMenuFrame*>().isEmpty());
}

TEST_F(MenuFrameTest, PagesMarkTheirButtonAndTitleTheBanner)
{
  TMenuFrame* frame = Open();
  const QString greeting = Settings.CurrentLanguagePack().GetGreeting() + "!";
  const QString titles[] = {greeting, "Info", "New Project", "Print Or Export"};
  for (int page : {3, 0, 2, 1}) {
    QTest::mouseClick(frame->PageButton(page), Qt::LeftButton);
    EXPECT_EQ(frame->CurrentPage(), page);
    for (int other = 0; other < 4; ++other)
      EXPECT_EQ(frame->PageButton(other)->Dimmed(), other == page);
    EXPECT_EQ(frame->BannerTitle(), titles[page]);
  }
  EXPECT_TRUE(titles[0].endsWith("!"));
  QTest::mouseClick(frame->findChild<TTVCBButton*>("FMoreTemplatesButton"), Qt::LeftButton);
  EXPECT_EQ(frame->CurrentPage(), TMenuFrame::pgNew);
}

TEST_F(MenuFrameTest, CommandButtonsRunTheWindowsHandlers)
{
  TMenuFrame* frame = Open();
  frame->SelectPage(TMenuFrame::pgHome);
  for (const char* name : {"FNewBlankButton"})
    QTest::mouseClick(frame->findChild<TTVCBButton*>(name), Qt::LeftButton);
  QStringList captions;
  for (TTVCBButton* b : frame->findChildren<TTVCBButton*>())
    if (b->Caption() == "Open" || b->Caption() == "Save" || b->Caption() == "Save As" || b->Caption() == "Exit")
      QTest::mouseClick(b, Qt::LeftButton);
  EXPECT_EQ(Executed, QStringList({"acProjectNewBlank", "acProjectOpen", "acProjectSave", "acProjectSaveAs", "acExit"}));
}

TEST_F(MenuFrameTest, RecentEntries)
{
  const QString file = MakeProjectFile("recent.ndproj", "Recent One");
  const QString gone = QDir::cleanPath(FTemp.filePath("gone.ndproj"));
  Settings.RecentProjects = {gone, "/else/b.ndproj", file};
  TMenuFrame* frame = Open();
  frame->SelectPage(TMenuFrame::pgHome);
  ASSERT_EQ(frame->RecentList()->count(), 3);
  EXPECT_TRUE(frame->RecentList()->selectedItems().isEmpty());

  // A deleted file: one message, the entry leaves the list, the menu stays.
  ClickRecent(frame, 0);
  EXPECT_EQ(Dialogs.Messages, std::vector<QString>{"The project could not be found."});
  EXPECT_EQ(Settings.RecentProjects, QStringList({"/else/b.ndproj", file}));
  EXPECT_EQ(frame->RecentList()->count(), 2);
  EXPECT_TRUE(frame->IsOpenAndVisible());

  // A modified project and Cancel: nothing changes, no selection.
  Editor.Project()->SetName("Mine");
  Editor.Project()->Modified = true;
  Dialogs.TaskAnswers = {saCancel};
  ClickRecent(frame, 1);
  EXPECT_EQ(Editor.Project()->Name, "Mine");
  EXPECT_TRUE(frame->IsOpenAndVisible());
  EXPECT_TRUE(frame->RecentList()->selectedItems().isEmpty());

  // Don't Save: the project opens, the menu closes and the list keeps its order.
  Dialogs.TaskAnswers = {saDontSave};
  ClickRecent(frame, 1);
  EXPECT_EQ(Editor.Project()->Name, "Recent One");
  EXPECT_FALSE(frame->IsOpenAndVisible());
  EXPECT_EQ(Settings.RecentProjects, QStringList({"/else/b.ndproj", file}));
  FinishClosing(frame);
}

// A recent project that cannot be read: a plain message names the file and the fault, the
// project stays, and the menu stays open with the list as it was.
TEST_F(MenuFrameTest, ABrokenRecentProjectIsToldAndTheMenuStays)
{
  const QString broken = QDir::cleanPath(FTemp.filePath("broken.ndproj"));
  QFile f(broken);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("<nodrel-project");
  f.close();
  Settings.RecentProjects = {broken};
  Editor.Project()->SetName("Mine");
  Editor.Project()->Modified = false;
  TMenuFrame* frame = Open();
  frame->SelectPage(TMenuFrame::pgHome);

  ClickRecent(frame, 0);
  ASSERT_EQ(Dialogs.AskedTasks.size(), 1u);
  EXPECT_EQ(Dialogs.AskedTasks[0].Title, "The file could not be opened.");
  EXPECT_TRUE(Dialogs.AskedTasks[0].Text.startsWith("File: " + broken + "\r\n"));
  EXPECT_FALSE(Dialogs.AskedTasks[0].Text.contains("ETVCBProjectLoadError"));
  EXPECT_EQ(Editor.Project()->Name, "Mine");
  EXPECT_TRUE(frame->IsOpenAndVisible());
  EXPECT_TRUE(frame->RecentList()->selectedItems().isEmpty());
  EXPECT_EQ(Settings.RecentProjects, QStringList({broken}));
}

// The page size a PDF file declares, in points.
QSize PdfMediaBox(const QString& file)
{
  QFile f(file);
  if (!f.open(QIODevice::ReadOnly))
    return {};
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

  struct Case
  {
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
  const struct
  {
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

// Every page in both schemes, for a look.
TEST_F(MenuFrameTest, ScreenshotsOfThePages)
{
  LoadFixture("loops.ndproj");
  Settings.RecentProjects = {"/home/ada/projects/Bubble sort.ndproj", "/home/ada/school/Greatest common divisor.ndproj",
                             "/home/ada/a very long folder name that does not fit/and a long file name as well.ndproj"};
  Editor.Project()->SetName("Bubble sort");
  Editor.Project()->SetAuthor("Ada");
  Editor.Project()->SetDescription("Sorts ten numbers read from the console.");
  Editor.Project()->FileName = "/home/ada/projects/Bubble sort.ndproj";
  const char* pages[] = {"home", "info", "new", "print"};
  for (const bool dark : {false, true}) {
    Scheme = dark ? DarkPalette() : LightPalette();
    TMenuFrame* frame = Open();
    frame->ApplyMenuColors();
    for (int page = 0; page < 4; ++page) {
      frame->SelectPage(page);
      if (page == 0)
        frame->RecentList()->setCurrentRow(1);
      QCoreApplication::processEvents();
      const QImage shot = frame->grab().toImage();
      EXPECT_FALSE(shot.isNull());
      NodrelTest::SaveScreenshot(shot, QStringLiteral("filemenu_%1_%2.png").arg(dark ? "dark" : "light", pages[page]));
    }
    CloseMenuFrame(Current);
    FinishClosing(frame);
  }
}

// No button of the frame cuts its caption, in any of the three languages: the bar grows to
// its widest caption and the Info page's button to its own.
TEST_F(MenuFrameTest, EveryButtonHoldsItsCaptionInEveryLanguage)
{
  for (const char* language : {"English", "Polski", "Deutsch"}) {
    Settings.SetLanguage(QString::fromLatin1(language));
    TMenuFrame* frame = Open();
    ASSERT_NE(frame, nullptr) << language;
    for (int page = 0; page < 4; ++page) {
      frame->SelectPage(page);
      QCoreApplication::processEvents();
      for (const TTVCBButton* b : frame->findChildren<TTVCBButton*>()) {
        if (!b->isVisible() || b->Caption().isEmpty())
          continue;
        EXPECT_GE(b->width(), b->PreferredSize().width())
            << language << ": " << b->objectName().toStdString() << " \"" << b->Caption().toStdString() << "\"";
      }
      EXPECT_TRUE(NodrelTest::SaveScreenshot(frame->grab(), QStringLiteral("filemenu/%1_%2.png").arg(language).arg(page)));
    }
    // The slide-in keeps the width the captions need.
    while (frame->SlideInProgress() < 1000.0)
      frame->SlideInTick();
    EXPECT_EQ(frame->BarWidth(), frame->FullBarWidth()) << language;
    CloseMenuFrame(Current);
    FinishClosing(frame);
  }
}

// The dates on the Info page are shown whole at the size the program opens with, in every
// language and for the longest weekdays and months; on a wide window the columns stay where
// they always were, the values ending in the middle.
TEST_F(MenuFrameTest, InfoPageShowsTheLongDatesWhole)
{
  const QTime time(22, 28, 38);
  const QDate dates[] = {QDate(2026, 10, 26), QDate(2026, 9, 30), QDate(2026, 9, 24)};
  Editor.Project()->Author = "Ala";
  Editor.Project()->Description = "Sums and averages of the numbers a user types, with a table of the results.";
  for (const char* language : {"Polski", "English", "Deutsch"}) {
    Settings.SetLanguage(QString::fromLatin1(language));
    for (const QDate& date : dates) {
      Editor.Project()->DateCreated = QDateTime(date, time);
      Editor.Project()->DateModified = QDateTime(date.addDays(1), time);
      for (const QSize size : {QSize(800, 500), QSize(1400, 700)}) {
        Window.resize(size);
        TMenuFrame* frame = Open();
        ASSERT_NE(frame, nullptr);
        QCoreApplication::processEvents();
        const TMenuFrame::TInfoList list = frame->InfoList();
        const QFontMetrics metrics(list.Regular);
        for (std::size_t i = 0; i < list.Values.size(); ++i) {
          // Every line whole within its box, and nothing of the value left out.
          const QStringList lines = list.Shown[i].split(QLatin1Char('\n'));
          for (const QString& line : lines)
            EXPECT_LE(metrics.horizontalAdvance(line), list.ValueBoxes[i].width())
                << language << " " << size.width() << ": " << line.toStdString();
          EXPECT_LE(lines.size() * metrics.lineSpacing(), list.ValueBoxes[i].height()) << language;
          EXPECT_EQ(lines.join(QLatin1Char(' ')), list.Values[i]) << language;
        }
        const QWidget* panel = frame->findChild<QWidget*>(QStringLiteral("pnlInfoList"));
        ASSERT_NE(panel, nullptr);
        EXPECT_GE(list.DescriptionBox.width(), panel->width() / 3) << language;
        EXPECT_GE(list.DescriptionLabelBox.width(), QFontMetrics(list.Bold).horizontalAdvance(list.DescriptionLabel))
            << language;
        if (size.width() > 1000) {
          EXPECT_FALSE(list.Wrapped) << language;
          EXPECT_NEAR(list.ValueBoxes[1].right() + 1, panel->width() / 2.0, 0.5) << language;
          EXPECT_EQ(panel->height(), 90) << language;
        }
        if (date == dates[0])
          EXPECT_TRUE(NodrelTest::SaveScreenshot(
              frame->grab(), QStringLiteral("filemenu/info_%1_%2.png").arg(language).arg(size.width())));
        CloseMenuFrame(Current);
        FinishClosing(frame);
      }
    }
  }
}

}  // namespace

// The Info page writes dates with the long time of each pack's locale, without the zone name
// that would crowd them out of their column; quoted text in a format stays.
TEST(InfoDates, LongTimeKeepsHoursMinutesSecondsWithoutTheZone)
{
  const QTime time(10, 29, 37);
  for (const char* name : {"pl_PL", "en_US", "de_DE"}) {
    const QLocale locale{QString::fromLatin1(name)};
    const QString text = locale.toString(time, LongTimeWithoutZone(locale));
    EXPECT_TRUE(text.contains(QStringLiteral("29:37"))) << name << " " << text.toStdString();
    EXPECT_FALSE(text.contains(locale.toString(QDateTime(QDate(2026, 12, 14), time), QStringLiteral("t"))))
        << name << " " << text.toStdString();
    EXPECT_EQ(text, text.trimmed()) << name;
  }
  QLocale c = QLocale::c();
  EXPECT_FALSE(LongTimeWithoutZone(c).contains(QLatin1Char('t')));
}
