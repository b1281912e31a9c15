// The options window behind the real main window: the Options command, the scheme and language
// it switches, the values it writes and their return at the next start, and the Help commands.
#include "app/MainForm.h"
#include "app/ProjectCommands.h"
#include "ui/buttons/Button.h"
#include "ui/dialogs/DialogService.h"
#include "ui/radial/RadialMenu.h"
#include "ui/ribbon/Ribbon.h"
#include "ui/ribbon/RibbonParts.h"
#include "ui/theme/Shading.h"
#include "ui/toggle/Switch.h"
#include "windows/options/OptionsForm.h"

#include "tests/app/MainFormFixture.h"
#include "tests/support/Screenshots.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QLabel>
#include <QMouseEvent>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include <gtest/gtest.h>

namespace {

class OptionsWindowTest : public MainFormFixture {
protected:
  void SetUp() override
  {
    MainFormFixture::SetUp();
    if (HasFatalFailure()) return;
    Form->ProjectCommands->Dialogs = &Dialogs;
  }
  void TearDown() override
  {
    TMainForm::UrlOpener = FSavedOpener;
    MainFormFixture::TearDown();
  }
  TfrmOptions& Options() { return Form->OptionsForm(); }
  void OpenModeless()
  {
    Options().show();
    QApplication::processEvents();
  }
  static void Click(QWidget* w)
  {
    const QPointF at(w->width() / 2.0, w->height() / 2.0);
    QMouseEvent press(QEvent::MouseButtonPress, at, w->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, w->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(w, &release);
  }
  QString Text(std::uint64_t id) const { return Form->Settings->CurrentLanguagePack().GetText(id); }
  QColor OptionsBackground() { return Options().palette().color(QPalette::Window); }

  TNDScriptedDialogService Dialogs;
  std::function<void(const QUrl&)> FSavedOpener = TMainForm::UrlOpener;
};

TEST_F(OptionsWindowTest, OptionsCommandOpensTheWindowModallyAndIsOffWhileItIsOpen)
{
  bool sawOpen = false;
  bool enabledWhileOpen = true;
  QTimer::singleShot(0, [&] {
    sawOpen = Options().isVisible() && Options().isModal();
    Form->UpdateAllActions();
    enabledWhileOpen = Form->ActionList1->Action("acOptions")->isEnabled();
    Options().close();
  });
  ASSERT_TRUE(Run("acOptions"));
  EXPECT_TRUE(sawOpen);
  EXPECT_FALSE(enabledWhileOpen);
  EXPECT_TRUE(Form->ActionList1->Action("acOptions")->isEnabled()) << "enabled again once closed";

  Session->Mode = smStudent;
  EXPECT_FALSE(Run("acOptions")) << "a student has no options";
  Session->Mode = smNone;
}

TEST_F(OptionsWindowTest, HelpCommandsOpenTheirAddresses)
{
  const auto browser = TMainForm::UrlOpener;
  std::vector<QUrl> opened;
  TMainForm::UrlOpener = [&](const QUrl& url) { opened.push_back(url); };
  ASSERT_TRUE(Run("acHelpWebPage"));
  ASSERT_TRUE(Run("acHelpFeedback"));
  TMainForm::UrlOpener = browser;
  EXPECT_EQ(opened, (std::vector<QUrl>{QUrl(WebPageAddress()), QUrl(FeedbackAddress())}));
  EXPECT_EQ(opened.back().toString(), WebPageAddress() + "/feedback");
}

// An address no browser takes is named to the user in the interface language, not dropped.
TEST_F(OptionsWindowTest, AnAddressNoBrowserOpensIsReportedInTheLanguage)
{
  QStringList warnings;
  const auto sink = TMainForm::WarningSink;
  TMainForm::WarningSink = [&](const QString& m) { warnings << m; };
  Form->Settings->SetLanguage(QStringLiteral("Polski"));
  // The headless platform starts no browser.
  TMainForm::UrlOpener(QUrl(QStringLiteral("nodrel-nothing:x")));
  TMainForm::WarningSink = sink;
  ASSERT_EQ(warnings.size(), 1);
  EXPECT_EQ(warnings.front(), Text(2427).replace(QStringLiteral("%s"), QStringLiteral("nodrel-nothing:x")));
  EXPECT_TRUE(warnings.front().startsWith(QStringLiteral("Nie udało się"))) << warnings.front().toStdString();
}

TEST_F(OptionsWindowTest, DarkSwitchRecoloursTheMainWindowAndTheOpenOptions)
{
  Form->ApplyColorMode(false);
  OpenModeless();
  EXPECT_TRUE(Options().tvxUWPSwitch1->Checked());
  EXPECT_EQ(OptionsBackground(), ColorToQColor(DarkPalette().DialogColor));

  Click(Options().tvxUWPSwitch1);
  EXPECT_FALSE(IsDarkPalette(Form->GetColorScheme()));
  EXPECT_EQ(OptionsBackground(), ColorToQColor(LightPalette().DialogColor)) << "the open window follows at once";
  EXPECT_EQ(Form->Ribbon->Tabs().GetItem(5)->CustomColor(), 0x3A37A3u) << "the light tab colours";

  // A hidden options window is left alone until it is shown again.
  Options().hide();
  Form->ApplyColorMode(false);
  EXPECT_EQ(OptionsBackground(), ColorToQColor(LightPalette().DialogColor));
  OpenModeless();
  EXPECT_EQ(OptionsBackground(), ColorToQColor(DarkPalette().DialogColor));
}

TEST_F(OptionsWindowTest, ChoosingTheCurrentLanguageAppliesNothingAndAnotherRetextsTheOpenWindow)
{
  OpenModeless();
  Options().Label11->setText(QStringLiteral("marker"));
  Options().acLangEN->trigger();
  EXPECT_EQ(Options().Label11->text(), "marker") << "English was already in use";

  Options().acLangDE->trigger();
  EXPECT_EQ(Form->Settings->Language, "Deutsch");
  EXPECT_NE(Text(2051), QStringLiteral("Color Theme"));
  EXPECT_EQ(Options().Label11->text(), Text(2051));
  EXPECT_EQ(Options().windowTitle(), Text(100));
  EXPECT_EQ(Options().SelectedCategory()->Caption(), Text(2046));
  EXPECT_EQ(Form->Ribbon->Tabs().GetItem(0)->Caption(), Text(1001)) << "the main window follows too";
  EXPECT_TRUE(Options().acLangDE->isChecked());
  EXPECT_FALSE(Options().acLangEN->isChecked());
}

TEST_F(OptionsWindowTest, CancelledColourDialogKeepsTheExportColour)
{
  Form->Settings->ExportColor = 0x808080u;
  OpenModeless();
  Click(Options().CategoryButton(TfrmOptions::pgEditor));
  Dialogs.ColorAnswers = {std::nullopt};
  Click(Options().ExportColorButton());
  ASSERT_EQ(Dialogs.AskedColors.size(), 1u);
  EXPECT_EQ(Dialogs.AskedColors[0], QColor(0x80, 0x80, 0x80));
  EXPECT_EQ(Form->Settings->ExportColor, 0x808080u);
}

TEST_F(OptionsWindowTest, ChoicesReturnAtTheNextStart)
{
  OpenModeless();
  Click(Options().tvxUWPSwitch1);  // dark
  Options().acLangDE->trigger();
  Click(Options().CategoryButton(TfrmOptions::pgEditor));
  ASSERT_TRUE(Options().tvxUWPSwitch2->Checked());
  Click(Options().tvxUWPSwitch2);  // animation off
  EXPECT_FALSE(Form->EditorRadialMenu->Metrics.Animation) << "the radial menu follows at once";
  Dialogs.ColorAnswers = {QColor(0x11, 0x22, 0x33)};
  Click(Options().ExportColorButton());
  EXPECT_EQ(Form->Settings->ExportColor, 0x332211u);
  Options().close();
  Form->Settings->Save();

  Form = std::make_unique<TMainForm>();
  EXPECT_EQ(Form->Settings->Language, "Deutsch");
  EXPECT_TRUE(IsDarkPalette(Form->GetColorScheme()));
  EXPECT_FALSE(Form->Settings->MenuAnimation);
  EXPECT_FALSE(Form->EditorRadialMenu->Metrics.Animation);
  EXPECT_EQ(Form->Settings->ExportColor, 0x332211u);
}

TEST_F(OptionsWindowTest, HiddenWindowIsRetextedAtOnce)
{
  Options();  // made, never shown
  Form->Settings->SetLanguage(QStringLiteral("Polski"));
  EXPECT_EQ(Options().Label11->text(), Text(2051));
  EXPECT_EQ(Options().CategoryButton(TfrmOptions::pgAbout)->Caption(), Text(2050));
}

// What the category buttons show, read from their pixels: the rest, hover or marked face in the
// middle of the top padding, and whether the focus outline runs along the top edge.
struct TCategoryLook {
  bool Marked = false;
  bool Hovered = false;
  bool Outlined = false;
};

TCategoryLook LookOf(TTVCBButton& b)
{
  const QImage img = b.grab().toImage();
  const QColor face = img.pixelColor(b.width() / 2, 4);
  const TColor rest = b.Style().Normal.Fill;
  TCategoryLook look;
  look.Marked = face == ColorToQColor(ShadeColor(rest, 0.1)) || face == ColorToQColor(ShadeColor(b.Style().Hover.Fill, 0.1));
  look.Hovered = face == ColorToQColor(b.Style().Hover.Fill) || face == ColorToQColor(ShadeColor(b.Style().Hover.Fill, 0.1));
  look.Outlined = img.pixelColor(b.width() / 2, 0) != face;
  return look;
}

// A page's button clicked, the pointer gone from the window and the window closed with Esc:
// opened again with the pointer outside, and after a new scheme, General alone looks marked and
// the page left shows neither hover nor outline.
TEST_F(OptionsWindowTest, ThePageLeftShowsNoHoverOrOutlineAtTheNextOpening)
{
  struct TCase {
    const char* Name;
    bool EscFirst;
  };
  const TCase cases[] = {{"pointer off the window, then Esc", false}, {"Esc with the pointer on the page's button", true}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    Form->ApplyColorMode(true);
    const auto open = [this] {
      OpenModeless();
      QApplication::setActiveWindow(&Options());
      QApplication::processEvents();
    };
    open();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Options()));
    TTVCBButton* editor = Options().CategoryButton(TfrmOptions::pgEditor);
    const QPoint away = Options().frameGeometry().bottomRight() + QPoint(40, 40);
    QCursor::setPos(editor->mapToGlobal(editor->rect().center()));
    QApplication::processEvents();
    QTest::mouseClick(editor, Qt::LeftButton);
    ASSERT_EQ(Options().CurrentPage(), TfrmOptions::pgEditor);
    ASSERT_TRUE(editor->hasFocus());
    if (!c.EscFirst) QCursor::setPos(away);
    QTest::keyClick(editor, Qt::Key_Escape);
    ASSERT_FALSE(Options().isVisible());
    QCursor::setPos(away);
    QApplication::processEvents();

    open();
    for (const bool dark : {false, true}) {
      SCOPED_TRACE(dark ? "after the dark scheme" : "opened again");
      if (dark) {
        Form->ApplyColorMode(false);
        QApplication::processEvents();
      }
      int marked = 0;
      for (const int page : {TfrmOptions::pgGeneral, TfrmOptions::pgEditor, TfrmOptions::pgAbout}) {
        const TCategoryLook look = LookOf(*Options().CategoryButton(page));
        marked += look.Marked ? 1 : 0;
        EXPECT_FALSE(look.Hovered) << "page " << page;
      }
      EXPECT_EQ(marked, 1);
      EXPECT_TRUE(LookOf(*Options().CategoryButton(TfrmOptions::pgGeneral)).Marked);
      EXPECT_FALSE(LookOf(*editor).Outlined);
    }
    Options().hide();
  }
}

// Minimised and restored, the window is as it was left: a restore is no new opening.
TEST_F(OptionsWindowTest, RestoredFromMinimisedKeepsThePageAndTheFocus)
{
  OpenModeless();
  QApplication::setActiveWindow(&Options());
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&Options()));
  TTVCBButton* editor = Options().CategoryButton(TfrmOptions::pgEditor);
  QTest::mouseClick(editor, Qt::LeftButton);
  ASSERT_EQ(Options().CurrentPage(), TfrmOptions::pgEditor);
  ASSERT_EQ(Options().focusWidget(), editor);

  Options().setWindowState(Qt::WindowMinimized);
  QApplication::processEvents();
  Options().setWindowState(Qt::WindowNoState);
  QApplication::processEvents();
  ASSERT_TRUE(Options().isVisible());
  EXPECT_EQ(Options().CurrentPage(), TfrmOptions::pgEditor);
  EXPECT_EQ(Options().SelectedCategory(), editor);
  EXPECT_EQ(Options().focusWidget(), editor);
}

// Every page name of every language is drawn whole when its page is marked, chevron and all, in
// the buttons' own font: the marked button looks, up to the end of its caption, just like one
// with room to spare. The window grows with the column, so the header keeps its room.
TEST_F(OptionsWindowTest, EveryPageNameIsWholeWhenMarkedInEveryLanguage)
{
  for (const char* language : {"Polski", "English", "Deutsch"}) {
    Form->Settings->SetLanguage(QString::fromLatin1(language));
    OpenModeless();
    EXPECT_GE(Options().pnlLeft->width(), 250);
    for (const int page : {TfrmOptions::pgGeneral, TfrmOptions::pgEditor, TfrmOptions::pgAbout}) {
      TTVCBButton* b = Options().CategoryButton(page);
      SCOPED_TRACE(std::string(language) + ": " + b->Caption().toStdString());
      Options().CategoryButtonClick(b);
      ASSERT_TRUE(b->Dimmed() && b->DropDownArrow());
      EXPECT_EQ(b->font().pixelSize(), 14);

      TTVCBButton roomy;
      roomy.setFont(b->font());
      roomy.SetFontColor(b->FontColor());
      roomy.SetStyle(b->Style());
      roomy.SetPadding(b->Padding());
      roomy.SetTextDirection(b->TextDirection());
      roomy.GlyphSize = b->GlyphSize;
      roomy.OnDrawGlyph = b->OnDrawGlyph;
      roomy.SetCaption(b->Caption());
      roomy.SetDimmed(true);
      roomy.SetDropDownArrow(true);
      roomy.SetArrowRight(true);
      roomy.SetAutoSize(false);
      roomy.resize(b->width() + 300, b->height());
      const QImage wide = roomy.grab().toImage();
      const QImage shown = b->grab().toImage();
      ASSERT_EQ(wide.height(), shown.height());

      // The caption ends at the last column, short of the chevron, that is not all face.
      const QColor face = wide.pixelColor(wide.width() / 2, 4);
      int captionEnd = 0;
      for (int x = 0; x < b->width() + 150; ++x)
        for (int y = 0; y < wide.height(); ++y)
          if (wide.pixelColor(x, y) != face) captionEnd = std::max(captionEnd, x);
      ASSERT_LT(captionEnd, shown.width());
      // From past the rounded corner, whose background is the window's.
      int differing = 0;
      for (int x = static_cast<int>(b->Style().Radius) + 1; x <= captionEnd + 1; ++x)
        for (int y = 0; y < shown.height(); ++y)
          differing += shown.pixelColor(x, y) != wide.pixelColor(x, y) ? 1 : 0;
      EXPECT_EQ(differing, 0) << "caption ends at x " << captionEnd << " of " << shown.width();

      // The header's "Settings > page" still ends inside the window.
      const QImage header = Options().pnlTop->grab().toImage();
      const QColor ground = header.pixelColor(header.width() - 1, 0);
      int inked = 0;
      for (int x = header.width() - 3; x < header.width(); ++x)
        for (int y = 0; y < header.height(); ++y)
          inked += header.pixelColor(x, y) != ground ? 1 : 0;
      EXPECT_EQ(inked, 0) << "header of " << header.width() << " px";
    }
    Options().hide();
  }
}

// The window at its minimum size, in each language, on every page: the header reads as it does
// with room to spare, and every text that does not wrap (headings, the switches with their
// longer caption, the buttons, the credits beside the toolkit's mark) lies whole inside the
// scroll box.
class OptionsMinimumSizeTest : public OptionsWindowTest, public ::testing::WithParamInterface<const char*> {
protected:
  // The header's pixels, and the last column its text inks.
  struct THeader {
    QImage Image;
    int InkEnd = -1;
  };
  THeader Header()
  {
    THeader h;
    h.Image = Options().pnlTop->grab().toImage();
    const QColor ground = h.Image.pixelColor(h.Image.width() - 1, 0);
    for (int x = 0; x < h.Image.width(); ++x)
      for (int y = 0; y < h.Image.height(); ++y)
        if (h.Image.pixelColor(x, y) != ground) h.InkEnd = x;
    return h;
  }
  void ResizeTo(QSize size)
  {
    Options().resize(size);
    QApplication::processEvents();
  }
};

TEST_P(OptionsMinimumSizeTest, HeaderAndEveryTextAreWholeAtTheMinimumSize)
{
  // As a user who started in another language and chooses this one in the open window.
  const QString language = QString::fromLatin1(GetParam());
  Form->Settings->SetLanguage(language == QLatin1String("Polski") ? QStringLiteral("Deutsch") : QStringLiteral("Polski"));
  OpenModeless();
  Form->Settings->SetLanguage(language);
  QApplication::processEvents();
  const QSize least = Options().minimumSize();
  EXPECT_GE(least.width(), 700);
  EXPECT_EQ(least.height(), 450);
  for (const int page : {TfrmOptions::pgGeneral, TfrmOptions::pgEditor, TfrmOptions::pgAbout}) {
    Options().CategoryButtonClick(Options().CategoryButton(page));
    SCOPED_TRACE(Options().SelectedCategory()->Caption().toStdString());
    ResizeTo(least + QSize(600, 0));
    const THeader roomy = Header();
    ResizeTo(least);
    ASSERT_EQ(Options().size(), least);
    const THeader shown = Header();
    ASSERT_GT(roomy.InkEnd, 0);
    EXPECT_LT(roomy.InkEnd + 1, shown.Image.width()) << "the header's text ends inside the window";
    int differing = 0;
    for (int x = 0; x <= roomy.InkEnd + 1; ++x)
      for (int y = 0; y < shown.Image.height(); ++y)
        differing += shown.Image.pixelColor(x, y) != roomy.Image.pixelColor(x, y) ? 1 : 0;
    EXPECT_EQ(differing, 0) << "header ink ends at x " << roomy.InkEnd << " of " << shown.Image.width();

    QWidget* viewport = Options().sbMain->viewport();
    QWidget* shownPage = Options().ntOptPages->currentWidget();
    for (QWidget* w : shownPage->findChildren<QWidget*>()) {
      if (!w->isVisibleTo(&Options())) continue;
      int needed = -1;
      if (auto* label = qobject_cast<QLabel*>(w); label != nullptr && !label->text().isEmpty())
        needed = label->wordWrap() ? 0 : label->sizeHint().width();
      else if (auto* sw = qobject_cast<TtvxUWPSwitch*>(w))
        needed = sw->sizeHint().width();
      else if (auto* button = qobject_cast<TTVCBButton*>(w))
        needed = button->PreferredSize().width();
      if (needed < 0) continue;
      SCOPED_TRACE(w->objectName().toStdString());
      EXPECT_GE(w->width(), needed) << "squeezed";
      const QRect inViewport(w->mapTo(viewport, QPoint(0, 0)), w->size());
      EXPECT_GE(inViewport.left(), 0);
      EXPECT_LE(inViewport.right(), viewport->width() - 1) << "cut by the scroll box";
    }
    if (page == TfrmOptions::pgAbout) {
      // The toolkit's mark, a square of the panel's height at its right edge, covers no credit.
      QWidget* credits = Options().Panel2;
      EXPECT_LE(Options().lbMadeIn->geometry().left() + Options().lbMadeIn->sizeHint().width(),
                credits->width() - credits->height());
    }
    if (NodrelTest::ScreenshotsWanted())
      NodrelTest::SaveScreenshot(Options().grab(), QStringLiteral("options-minimum-%1-%2.png").arg(GetParam()).arg(page));
  }

  Options().hide();

  // A start in this language gives the window the same minimum: none is left from the longer
  // texts of the language before.
  Form->Settings->Save();
  Form = std::make_unique<TMainForm>();
  ASSERT_EQ(Form->Settings->Language, language);
  OpenModeless();
  EXPECT_EQ(Options().minimumWidth(), least.width());
  Options().hide();
}

INSTANTIATE_TEST_SUITE_P(Languages, OptionsMinimumSizeTest, ::testing::Values("Polski", "English", "Deutsch"),
                         [](const auto& info) { return std::string(info.param); });

// The About page draws the program's own icon (the splash's), not the stand-in drawing.
TEST_F(OptionsWindowTest, AboutPageDrawsTheProgramsIcon)
{
  const QImage white = Options().Host().WhiteIcon();
  ASSERT_FALSE(white.isNull());
  const QImage drawn = TfrmOptions::ProgramIcon(QImage(), 0x3A37A3u, 64);
  const QImage icon = TfrmOptions::ProgramIcon(white, 0x3A37A3u, 64);
  EXPECT_NE(icon, drawn);
}

// The start-up makes the options window once, under its old name, for the main window to use.
class OptionsStartupTest : public MainFormEnvironmentFixture {};

TEST_F(OptionsStartupTest, StartupMakesTheOptionsWindowTheMainWindowOpens)
{
  TNDStartup startup;
  startup.CreateWindows();
  QWidget* made = startup.Window(QStringLiteral("frmOptions"));
  ASSERT_NE(made, nullptr);
  auto* options = qobject_cast<TfrmOptions*>(made);
  ASSERT_NE(options, nullptr) << made->metaObject()->className();
  ASSERT_NE(options, nullptr);
  ASSERT_TRUE(startup.Main()->HasOptionsForm());
  EXPECT_EQ(&startup.Main()->OptionsForm(), options);
  EXPECT_EQ(options->parentWidget(), startup.Main()) << "opens over the main window";
}

}  // namespace
