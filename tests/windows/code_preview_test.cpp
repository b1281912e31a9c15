// The code preview window: the six generated programs as ndgen writes them, language switching,
// copying the whole text, saving with the language's filter, and a look in both schemes.

#include "windows/CodePreview.h"

#include "flowchart/model/HeadlessEditor.h"
#include "tests/support/Openings.h"
#include "tests/support/TestSupport.h"
#include "ui/menus/Gallery.h"
#include "ui/menus/MenuItems.h"
#include "ui/menus/PopupMenu.h"
#include "ui/menus/PopupWnd.h"
#include "ui/menus/Skins.h"
#include "ui/theme/Palette.h"

#include <gtest/gtest.h>

#include <Qsci/qscilexer.h>
#include <Qsci/qsciscintilla.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontMetrics>
#include <QProcess>
#include <QTemporaryDir>

#include <stdexcept>

namespace {

const char* const LanguageWords[ProgrammingLanguageCount] = {"pascal", "cpp", "csharp", "java", "javascript", "python"};

QString Fixture(const char* name) { return NodrelTest::QDataPath(QString::fromLatin1(name)); }

QString NdgenPath()
{
  return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("../../tools/ndgen/ndgen"));
}

// ndgen's standard output for one language, or an empty text when it fails.
QString Ndgen(const QString& project, int language)
{
  QProcess process;
  process.start(NdgenPath(), {QStringLiteral("--lang"), QString::fromLatin1(LanguageWords[language]), project});
  if (!process.waitForFinished(-1) || process.exitCode() != 0) return QString();
  return QString::fromUtf8(process.readAllStandardOutput());
}

QString WithoutCr(QString text) { return text.remove(QLatin1Char('\r')); }

class CodePreview : public ::testing::Test {
protected:
  void SetUp() override
  {
    if (!QFileInfo::exists(NdgenPath())) GTEST_SKIP() << "ndgen is not built";
    Project = Fixture("functions.ndproj");
    for (int language = 0; language < ProgrammingLanguageCount; ++language) {
      Expected[language] = Ndgen(Project, language);
      ASSERT_FALSE(Expected[language].isEmpty()) << LanguageWords[language];
    }
    // The window gets what the generator gives, with the CR LF line ends the program uses.
    View.GenerateSources(Editor, [this](ITVCBAlgorithmEditor&) {
      TTVCBProgrammingLanguageArray texts;
      for (int language = 0; language < ProgrammingLanguageCount; ++language)
        texts[language] = Expected[language].replace(QLatin1Char('\n'), QStringLiteral("\r\n")).toStdString();
      for (QString& text : Expected)
        text = WithoutCr(text);
      return texts;
    });
    View.PrepareView(false);
  }

  QString Project;
  std::array<QString, ProgrammingLanguageCount> Expected;
  TTVCBHeadlessEditor Editor;
  TfrCodeView View;
};

TEST_F(CodePreview, SixLanguagesShowNdgensTextsStartingWithPascal)
{
  EXPECT_EQ(View.Language(), 0);
  EXPECT_EQ(View.ChooseLangAction()->text(), QStringLiteral("Language: FreePascal (≥ 3.0.4)"));
  EXPECT_TRUE(View.View()->isReadOnly());
  const char* lexers[ProgrammingLanguageCount] = {"Pascal", "C++", "C#", "Java", "JavaScript", "Python"};
  for (int language = ProgrammingLanguageCount - 1; language >= 0; --language) {
    View.LanguageItemClick(CodePreviewLanguageNames[language]);
    EXPECT_EQ(View.Language(), language);
    EXPECT_EQ(WithoutCr(View.View()->text()), Expected[language]) << LanguageWords[language];
    EXPECT_STREQ(View.View()->lexer()->language(), lexers[language]);
    EXPECT_EQ(View.ChooseLangAction()->text(), QStringLiteral("Language: ") + CodePreviewLanguageNames[language]);
    View.acChooseLangExecute();
    for (int entry = 0; entry < ProgrammingLanguageCount; ++entry)
      EXPECT_EQ(View.LanguageEntry(entry)->Down(), entry == language) << entry;
    if (QWidget* popup = View.LanguageMenu()->PopupWindow()) popup->close();
  }
  // A caption that names no language changes nothing; reopening starts in Pascal again.
  View.LanguageItemClick(QStringLiteral("Cobol"));
  EXPECT_EQ(View.Language(), 0);
  View.LanguageItemClick(CodePreviewLanguageNames[3]);
  View.PrepareView(true);
  EXPECT_EQ(View.Language(), 0);
  EXPECT_EQ(WithoutCr(View.View()->text()), Expected[0]);
}

TEST_F(CodePreview, CopyTakesTheWholeProgramWhateverIsSelected)
{
  View.LanguageItemClick(CodePreviewLanguageNames[1]);
  View.View()->setSelection(1, 0, 2, 3);
  View.acCopyExecute();
  EXPECT_EQ(WithoutCr(QApplication::clipboard()->text()), Expected[1]);
}

TEST_F(CodePreview, SaveOffersTheLanguagesFilterAndWritesLfLines)
{
  QTemporaryDir dir;
  for (int language = 0; language < ProgrammingLanguageCount; ++language) {
    View.LanguageItemClick(CodePreviewLanguageNames[language]);
    QString askedFilter;
    const QString file = dir.filePath(QStringLiteral("program%1").arg(language));
    View.SaveNameQuery = [&](const QString& title, const QString& filter) {
      EXPECT_EQ(title, QStringLiteral("Save to File"));
      askedFilter = filter;
      return file;
    };
    View.acSaveExecute();
    EXPECT_EQ(askedFilter, CodePreviewFileFilters[language]);
    QFile saved(file);  // the name as typed: no extension added
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly)) << LanguageWords[language];
    const QByteArray bytes = saved.readAll();
    EXPECT_EQ(bytes, View.Source(language).toUtf8());
    EXPECT_TRUE(bytes.endsWith("\n"));
    EXPECT_EQ(QString::fromUtf8(bytes).remove(QLatin1Char('\r')), Expected[language]);
  }
  // Cancel writes nothing; a file that cannot be written is reported.
  View.SaveNameQuery = [](const QString&, const QString&) { return QString(); };
  EXPECT_NO_THROW(View.acSaveExecute());
  View.SaveNameQuery = [&](const QString&, const QString&) { return dir.filePath(QStringLiteral("no/such/x.py")); };
  EXPECT_THROW(View.acSaveExecute(), std::runtime_error);
}

TEST_F(CodePreview, BothSchemesLookRight)
{
  const struct {
    bool Dark;
    int Language;
    const char* File;
    TColor Background;
  } looks[] = {{false, 0, "nodrel_code_preview_light.png", 0xFFFFFF},
               {true, 5, "nodrel_code_preview_dark.png", 0x17110D}};
  for (const auto& look : looks) {
    View.PrepareView(look.Dark);
    View.LanguageItemClick(CodePreviewLanguageNames[look.Language]);
    View.show();
    QCoreApplication::processEvents();
    const QImage shot = View.grab().toImage();
    NodrelTest::SaveScreenshot(shot, QString::fromLatin1(look.File));
    EXPECT_EQ(shot.size(), QSize(700, 500));
    // Right of the short first line: the code view's background.
    EXPECT_EQ(shot.pixelColor(650, 40), ColorToQColor(look.Background)) << look.File;
    // The top bar carries the window colour of the scheme.
    EXPECT_EQ(shot.pixelColor(600, 16), ColorToQColor(look.Dark ? DarkWindowColor : LightWindowColor)) << look.File;
    // The language gallery, opened under its button with the shown language marked.
    View.acChooseLangExecute();
    QCoreApplication::processEvents();
    QWidget* popup = View.LanguageMenu()->PopupWindow();
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(View.LanguageEntry(look.Language)->Down());
    NodrelTest::SaveScreenshot(popup->grab(), QString::fromLatin1(look.File).replace(".png", "_menu.png"));
    popup->close();
    QCoreApplication::processEvents();
  }
}

// The language gallery shows all six languages at once, each name whole, in both schemes:
// none hides below the fold or behind the scroll bar.
TEST_F(CodePreview, LanguageGalleryShowsEveryLanguageWhole)
{
  for (const bool dark : {false, true}) {
    View.PrepareView(dark);
    View.show();
    View.acChooseLangExecute();
    QCoreApplication::processEvents();
    QWidget* popup = View.LanguageMenu()->PopupWindow();
    ASSERT_NE(popup, nullptr);
    auto* gallery = popup->findChild<TtvGalleryControl*>();
    ASSERT_NE(gallery, nullptr);
    ASSERT_EQ(gallery->Buttons().size(), static_cast<size_t>(ProgrammingLanguageCount));
    const QRect seen = gallery->viewport()->rect();
    for (const TtvGalleryBtn* button : gallery->Buttons()) {
      const QRect r(button->mapTo(gallery->viewport(), QPoint(0, 0)), button->size());
      EXPECT_TRUE(seen.contains(r)) << button->Caption().toStdString() << (dark ? " dark" : " light");
      const QFont font = MenuCaptionFont(dark ? mstOffice21Dark : mstOffice21Light, false);
      EXPECT_GE(r.width() - 5, QFontMetrics(font).horizontalAdvance(button->Caption()))
          << button->Caption().toStdString();
    }
    EXPECT_TRUE(NodrelTest::SaveScreenshot(
        popup->grab(), QStringLiteral("code_preview/languages_%1.png").arg(dark ? "dark" : "light")));
    popup->close();
    QCoreApplication::processEvents();
  }
}

// The window opens centred on its owner at every opening, and Esc in its text closes it, as in
// any other window.
TEST(CodePreviewWindow, EveryOpeningIsCentredOnItsOwnerAndEscInTheTextClosesIt)
{
  QWidget owner;
  ASSERT_NO_FATAL_FAILURE(NodrelTest::ShowAsMainWindow(owner, QPoint(20, 20), QSize(760, 560)));
  TfrCodeView view(&owner);
  view.PrepareView(false);
  EXPECT_EQ(NodrelTest::PlacesOfOpenings(view), std::vector<QRect>(3, NodrelTest::CentredOn(owner, view.size())));
  view.show();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&view));
  view.View()->setFocus();
  QTest::keyClick(view.View(), Qt::Key_Escape);
  EXPECT_FALSE(view.isVisible());
}

}  // namespace
