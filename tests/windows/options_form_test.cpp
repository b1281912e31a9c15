// The options window on a recording host: its pages, switches, language pop-up, export colour
// and About page.
#include "windows/options/OptionsForm.h"

#include "tests/support/Openings.h"
#include "tests/support/Screenshots.h"
#include "ui/buttons/Button.h"
#include "ui/dialogs/DialogService.h"
#include "ui/menus/PopupMenu.h"
#include "ui/menus/PopupWnd.h"
#include "ui/toggle/Switch.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QStackedWidget>
#include <QUrl>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace {

// What the window did to its host, and what the host answers.
struct TRecordingHost {
  TTVCBPalette Scheme = LightPalette();
  QString Language = QStringLiteral("English");
  bool MenuAnimation = true;
  // Colours are $BBGGRR, as the export-colour cases note; 0xFFFFFF is white in either byte order.
  TColor ExportColor = 0xFFFFFFu;
  // Every setter call is appended here, so a test can check how many writes happened, with which
  // values and in what order.
  std::vector<bool> AppliedLight;
  std::vector<QString> LanguagesSet;
  std::vector<bool> AnimationsSet;
  std::vector<QUrl> Opened;
  // Scripted dialogs: tests queue answers in ColorAnswers and read back the colours the form asked
  // with from AskedColors.
  TNDScriptedDialogService Dialogs;

  // Each callback captures this, so the recording host must outlive the form; the fixture declares
  // Host before Form, so Form is destroyed first.
  TOptionsHost Make()
  {
    TOptionsHost h;
    // Texts are "T" followed by the id, which is why expected captions read as T plus a number.
    h.Text = [](std::uint64_t id) { return QStringLiteral("T%1").arg(id); };
    h.ColorScheme = [this] { return Scheme; };
    h.AccentColor = [] { return TColor{0x0083FFu}; };
    // As the main window does: the scheme changes, then the open window re-colours.
    h.ApplyColorMode = [this](bool light) {
      AppliedLight.push_back(light);
      Scheme = light ? LightPalette() : DarkPalette();
    };
    h.Language = [this] { return Language; };
    h.SetLanguage = [this](const QString& name) {
      LanguagesSet.push_back(name);
      Language = name;
    };
    h.MenuAnimation = [this] { return MenuAnimation; };
    h.SetMenuAnimation = [this](bool on) {
      AnimationsSet.push_back(on);
      MenuAnimation = on;
    };
    h.ExportColor = [this] { return ExportColor; };
    h.SetExportColor = [this](TColor c) { ExportColor = c; };
    h.Dialogs = [this]() -> TNDDialogService& { return Dialogs; };
    h.OpenUrl = [this](const QUrl& url) { Opened.push_back(url); };
    // A fixed system text that the About page must show unchanged.
    h.OSText = [] { return QStringLiteral("Debian GNU/Linux 12 OS (Build 6.1.0)"); };
    return h;
  }
};

class OptionsFormTest : public ::testing::Test {
protected:
  // Every test gets a fresh form built from the host's callbacks.
  void SetUp() override { Form = std::make_unique<TfrmOptions>(Host.Make()); }
  void TearDown() override
  {
    // A language pop-up left open is closed before the form is destroyed.
    if (Form->LangMenu()->IsOpen()) Form->LangMenu()->PopupWindow()->CloseMenu();
    Form.reset();
  }
  void Open()
  {
    Form->show();
    QApplication::processEvents();
  }
  void Click(QWidget* w)
  {
    // Press and release at the widget's centre go straight to the widget through sendEvent, not
    // through the window system; the press reports the left button as held, the release reports
    // none.
    const QPointF at(w->width() / 2.0, w->height() / 2.0);
    QMouseEvent press(QEvent::MouseButtonPress, at, w->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, w->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(w, &release);
  }
  // Category buttons by index; these tests use 0 to 4, with the About page on 4.
  TTVCBButton* Category(int i) { return Form->CategoryButton(i); }

  TRecordingHost Host;
  std::unique_ptr<TfrmOptions> Form;
};

// Every opening centres the window on the main window, where the first opening put it.
TEST_F(OptionsFormTest, EveryOpeningIsCentredOnTheMainWindow)
{
  QWidget mainWindow;
  // The main window sits at (20, 40) with size 760 by 520, so the expected place is the form's
  // minimum size centred on that rectangle.
  ASSERT_NO_FATAL_FAILURE(NodrelTest::ShowAsMainWindow(mainWindow, QPoint(20, 40), QSize(760, 520)));
  // Passing the form's own flags keeps it a separate window while the main window is its parent.
  Form->setParent(&mainWindow, Form->windowFlags());
  Form->resize(Form->minimumSize());
  // All three recorded openings must land on the same centred rectangle.
  EXPECT_EQ(NodrelTest::PlacesOfOpenings(*Form),
            std::vector<QRect>(3, NodrelTest::CentredOn(mainWindow, Form->minimumSize())));
  // Detached before the stack-allocated main window is destroyed, since a Qt parent deletes its
  // children and the fixture still owns the form.
  Form->setParent(nullptr, Form->windowFlags());
}

TEST_F(OptionsFormTest, EveryOpeningStartsOnGeneralWithThreeCategories)
{
  Open();
  std::vector<QString> shown;
  // Five category buttons exist; only three are visible, and they are compared by caption.
  for (int i = 0; i < 5; ++i)
    if (Category(i)->isVisibleTo(Form.get())) shown.push_back(Category(i)->Caption());
  EXPECT_EQ(shown, (std::vector<QString>{"T2046", "T2047", "T2050"}));

  Click(Category(4));
  EXPECT_EQ(Form->CurrentPage(), TfrmOptions::pgAbout);
  EXPECT_EQ(Form->SelectedCategory(), Category(4));
  // Hiding and showing again must go back to General although About was the last page shown.
  Form->hide();
  Open();
  EXPECT_EQ(Form->CurrentPage(), TfrmOptions::pgGeneral);
  // Only the shown page's button is marked, and only it shows the chevron.
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(Category(i)->Dimmed(), i == 0) << i;
    EXPECT_EQ(Category(i)->DropDownArrow(), i == 0) << i;
  }
}

TEST_F(OptionsFormTest, DarkModeSwitchFollowsTheSchemeAndAppliesTheOther)
{
  const struct {
    bool Dark;
  } cases[] = {{false}, {true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Dark);
    // A new form per case, with the scheme set before the first opening, so the switch reads the
    // case's scheme when shown; assigning the pointer destroys the previous form.
    Form = std::make_unique<TfrmOptions>(Host.Make());
    Host.Scheme = c.Dark ? DarkPalette() : LightPalette();
    Host.AppliedLight.clear();
    Open();
    EXPECT_EQ(Form->tvxUWPSwitch1->Checked(), c.Dark);
    // Matching a dark scheme applies it once more; a light one applies nothing.
    EXPECT_EQ(Host.AppliedLight, c.Dark ? std::vector<bool>{false} : std::vector<bool>{});
    Host.AppliedLight.clear();
    Click(Form->tvxUWPSwitch1);
    // A click applies the other mode: from light the host is asked for light = false, from dark
    // for light = true.
    EXPECT_EQ(Host.AppliedLight, std::vector<bool>{c.Dark});
    EXPECT_EQ(Form->tvxUWPSwitch1->Checked(), !c.Dark);
  }
}

TEST_F(OptionsFormTest, LanguagePopupMarksTheCurrentLanguageWithFixedCaptions)
{
  Open();
  // Two current languages in turn: the captions stay fixed and only the default mark moves.
  for (const QString& current : {QStringLiteral("Polski"), QStringLiteral("Deutsch")}) {
    SCOPED_TRACE(current.toStdString());
    Host.Language = current;
    Form->acLang->trigger();
    ASSERT_TRUE(Form->LangMenu()->IsOpen());
    const TtvMenuItems& items = Form->LangMenu()->Items();
    std::vector<QString> captions;
    std::vector<bool> marks;
    for (int i = 0; i < items.Count(); ++i) {
      captions.push_back(items.GetItem(i)->Caption());
      marks.push_back(items.GetItem(i)->Default());
    }
    EXPECT_EQ(captions, (std::vector<QString>{"Polski (Polska)", "English (US)", "Deutsch (Deutschland)"}));
    EXPECT_EQ(marks, (std::vector<bool>{current == "Polski", false, current == "Deutsch"}));
    // Closed each time so the next trigger opens the pop-up afresh.
    Form->LangMenu()->PopupWindow()->CloseMenu();
  }
  // Choosing English writes it to the host once and moves the check mark from the German action to
  // the English one.
  Form->acLangEN->trigger();
  EXPECT_EQ(Host.LanguagesSet, std::vector<QString>{"English"});
  EXPECT_TRUE(Form->acLangEN->isChecked());
  EXPECT_FALSE(Form->acLangDE->isChecked());
}

TEST_F(OptionsFormTest, ExportColourIsStoredOnlyWhenConfirmed)
{
  const struct {
    const char* Name;
    std::optional<QColor> Answer;
    // Stored is what the host holds after the click; every case starts from 0x00FF00, so the two
    // cancelled cases must leave it unchanged.
    TColor Stored;
  } cases[] = {
      // $BBGGRR: red in the low byte.
      {"confirmed", QColor(0x12, 0x34, 0x56), 0x563412u},
      {"cancelled", std::nullopt, 0x00FF00u},
      // Qt's own answer for Cancel is an invalid colour: never black.
      {"invalid colour", QColor(), 0x00FF00u},
  };
  Open();
  // The second category page holds both the export-colour button and the animation switch.
  Click(Category(1));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    Host.ExportColor = 0x00FF00u;
    Host.Dialogs.AskedColors.clear();
    Host.Dialogs.ColorAnswers = {c.Answer};
    Click(Form->ExportColorButton());
    ASSERT_EQ(Host.Dialogs.AskedColors.size(), 1u);
    // The dialog opens on the current colour: 0x00FF00 as $BBGGRR has only green set, giving
    // QColor(0, 0xFF, 0).
    EXPECT_EQ(Host.Dialogs.AskedColors[0], QColor(0, 0xFF, 0));
    EXPECT_EQ(Host.ExportColor, c.Stored);
  }
}

TEST_F(OptionsFormTest, AnimationSwitchShowsTheSettingAndWritesItAtOnce)
{
  Host.MenuAnimation = false;
  Open();
  Click(Category(1));
  EXPECT_FALSE(Form->tvxUWPSwitch2->Checked());
  EXPECT_TRUE(Host.AnimationsSet.empty()) << "showing the page writes nothing";
  // Each click writes the new value to the host at once, without waiting for any OK.
  Click(Form->tvxUWPSwitch2);
  EXPECT_EQ(Host.AnimationsSet, std::vector<bool>{true});
  Click(Form->tvxUWPSwitch2);
  EXPECT_EQ(Host.AnimationsSet, (std::vector<bool>{true, false}));
}

TEST_F(OptionsFormTest, AboutPageShowsVersionSystemAndCredits)
{
  Open();
  Click(Category(4));
  // Label7 and Label8 are compared with fixed strings; Label10 must show the host's OSText
  // exactly.
  EXPECT_EQ(Form->Label7->text(), "1.2.0");
  EXPECT_EQ(Form->Label8->text(), "2024/10/24 00:02:23");
  EXPECT_EQ(Form->Label10->text(), "Debian GNU/Linux 12 OS (Build 6.1.0)");
  const QString credits = Form->lbMadeIn->text();
  // The credits open with the caption for id 2067 and a colon, then bullet lines; the first names
  // Qt with the compile-time version, and exactly two newlines allow only two bullet lines.
  EXPECT_TRUE(credits.startsWith("T2067: \n  \u2022 Qt " QT_VERSION_STR "\n  \u2022 ")) << credits.toStdString();
  EXPECT_EQ(credits.count('\n'), 2);
  // Clicking the credits asks the host to open the toolkit's address once.
  Click(Form->lbMadeIn);
  EXPECT_EQ(Host.Opened, std::vector<QUrl>{QUrl(TfrmOptions::ToolkitAddress())});
}

TEST_F(OptionsFormTest, ProgramIconTakesTheAccentColour)
{
  // An empty source image is passed; 0x3A37A3 as $BBGGRR is red 0xA3, green 0x37, blue 0x3A, so
  // each opaque pixel must read 0xA3373A as RGB.
  const QImage icon = TfrmOptions::ProgramIcon(QImage(), 0x3A37A3u, 60);
  ASSERT_EQ(icon.size(), QSize(60, 60));
  int painted = 0;
  for (int y = 0; y < icon.height(); ++y)
    for (int x = 0; x < icon.width(); ++x) {
      const QColor c = icon.pixelColor(x, y);
      // Only fully opaque pixels are checked; partly transparent ones are skipped.
      if (c.alpha() < 255) continue;
      ++painted;
      EXPECT_EQ(c.rgb() & 0xFFFFFFu, 0xA3373Au) << x << "," << y;
    }
  // More than 200 opaque pixels out of the 3600 shows that the icon shape was actually painted.
  EXPECT_GT(painted, 200);
}

TEST_F(OptionsFormTest, PagesInBothSchemesForALook)
{
  // Screenshots are made only when the environment variable asks for them.
  if (!NodrelTest::ScreenshotsWanted()) GTEST_SKIP() << "NODREL_SCREENSHOTS not set";
  for (bool dark : {false, true}) {
    // Hidden first so the next opening reads the new scheme.
    Form->hide();
    Host.Scheme = dark ? DarkPalette() : LightPalette();
    Open();
    const QString scheme = dark ? QStringLiteral("dark") : QStringLiteral("light");
    NodrelTest::SaveScreenshot(Form->grab(), QStringLiteral("options_general_%1.png").arg(scheme));
    Form->acLang->trigger();
    QApplication::processEvents();
    // The pop-up may not have opened, in which case its screenshot is skipped.
    if (Form->LangMenu()->IsOpen()) {
      TtvPopupWnd* popup = Form->LangMenu()->PopupWindow();
      NodrelTest::SaveScreenshot(popup->grab(), QStringLiteral("options_language_%1.png").arg(scheme));
      popup->CloseMenu();
    }
    Click(Category(4));
    NodrelTest::SaveScreenshot(Form->grab(), QStringLiteral("options_about_%1.png").arg(scheme));
  }
}

}  // namespace
