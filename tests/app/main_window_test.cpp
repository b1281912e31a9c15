/*
 * These tests build TMainForm objects themselves and check the ribbon's tabs, groups and buttons,
 * the galleries, the console's wiring, session blocking, the preview's run tab, language
 * switching, colour schemes, the icon font, watch panel widths and screenshots. SetLanguage
 * replaces global tables such as AlgTypeNames and BlockCaptions, which the language tests read
 * directly. Session blocking and HintDarkMode are shared state that the form reads, and each test
 * resets or overwrites it before checking. Several checks, such as action captions and enabled
 * states, are only valid after UpdateAllActions has run.
 */
#include "app/ActionTable.h"
#include "app/LanguageTables.h"
#include "app/MainForm.h"
#include "app/Startup.h"
#include "collab/Session.h"
#include "expr/AlgTables.h"
#include "flowchart/interp/ScriptMessages.h"
#include "flowchart/model/BlockKinds.h"
#include "tests/app/MainFormFixture.h"
#include "tests/support/Screenshots.h"
#include "ui/buttons/Button.h"
#include "ui/console/ConsoleControl.h"
#include "ui/hints/HintGlobals.h"
#include "ui/menus/PopupMenu.h"
#include "ui/radial/RadialMenu.h"
#include "ui/radial/RadialMenuItem.h"
#include "ui/ribbon/Ribbon.h"
#include "ui/theme/Shading.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QStyleFactory>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <QFontMetrics>
#include <QSplitter>

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

// Defined with the ribbon's icons.
QString RibbonIconFontFamily();
// Each pair holds an action name and the glyph string its ribbon button draws.
QList<QPair<QString, QString>> RibbonIconGlyphs();

namespace {

// Each test makes its own windows, after writing the options they should read.
class MainWindowTest : public MainFormEnvironmentFixture {};

// Every button in a tab becomes its action's object name, or "|" for a separator, so a whole tab
// compares as nested string lists. Every button that is not a separator is assumed to have an
// action.
std::vector<std::vector<std::string>> RibbonActions(const TTVCBRibbon& ribbon, int tab)
{
  std::vector<std::vector<std::string>> groups;
  const TTVCBRibbonTab* t = ribbon.Tabs().GetItem(tab);
  for (std::int64_t g = 0; g < t->Groups.Count(); ++g) {
    std::vector<std::string> names;
    for (const auto& b : t->Groups.GetItem(g)->Buttons)
      names.push_back(b->Kind() == rbSeparator ? std::string("|") : b->GetAction()->objectName().toStdString());
    groups.push_back(names);
  }
  return groups;
}

TEST_F(MainWindowTest, RibbonHoldsEveryTabGroupAndButtonBoundToItsAction)
{
  TMainForm form;
  const TTVCBRibbon& ribbon = *form.Ribbon;
  // Eight tabs, numbered 0 to 7; the map below gives the expected groups of each.
  ASSERT_EQ(ribbon.Tabs().Count(), 8);
  using G = std::vector<std::vector<std::string>>;
  const std::map<int, G> expected = {
      {0, G{{"acUndo", "acRedo"},
            {"acPaste", "|", "acCopy", "acCut", "acDelete", "|", "acClearClipbrd"},
            {"acAlgPreview", "acAlgGenerateCode"}}},
      {1, G{{"acInsertFunc"},
            {"acInsertSelect"},
            {"acInsertBlockAssign", "acInsertBlockInput", "acInsertBlockOutput", "acInsertBlockCall", "acInsertBlockIf",
             "acInsertBlockWhile", "acInsertBlockFor", "acInsertBlockRepeat"},
            {"acInsertBlockBreakpoint", "acInsertBlockComment"}}},
      {2, G{{"acFontName", "acFontSize", "|", "acFontBold", "acFontItalic", "acFontUnderline", "acFontStrikeout", "|",
             "acFontColor"},
            {"acShapeBorder", "acShapeFill", "|", "acShapeStyles"}}},
      {3, G{{"acViewList", "acViewConsole", "acViewVars"},
            {"acViewZoomOut", "acViewZoomLabel", "acViewZoomIn", "|", "acViewZoomReset"}}},
      {4, G{{"acHelpWebPage", "acHelpFeedback"}}},
      {5, G{{"acAlgClosePreview"}, {"acAlgRun", "acAlgPause", "acAlgStop"}, {"acAlgSteps", "|", "acAlgStepTime"}}},
      {6, G{{"acCollabUsers", "acCollabGroups"},
            {"acInsertSelect", "acCollabInsertSection", "|", "acCollabDelAllSec", "|", "acCollabViewSections"},
            {"acCollabBlockDel", "acCollabBlockLook", "acCollabBlockAll", "|", "acCollabUnblockDel",
             "acCollabUnblockLook", "acCollabUnblockAll"},
            {"acCollabTest"}}},
      {7, G{{"acProjectUpdate", "acWelcomeReturn"}}},
  };
  for (const auto& [tab, groups] : expected)
    EXPECT_EQ(RibbonActions(ribbon, tab), groups) << "tab " << tab;

  // Gallery buttons drop their menus; only the step time skips running its command first.
  const auto button = [&](int tab, int group, int index) {
    return ribbon.Tabs().GetItem(tab)->Groups.GetItem(group)->Buttons.GetItem(index);
  };
  EXPECT_EQ(button(2, 0, 0)->Kind(), rbComboBox);
  EXPECT_EQ(button(2, 0, 0)->PopupMenu.data(), form.FontNameMenu);
  EXPECT_TRUE(button(2, 0, 0)->InvokeClickPopup);
  EXPECT_EQ(button(2, 1, 0)->Kind(), rbDropdown);
  EXPECT_FALSE(button(2, 1, 0)->ShowText());
  EXPECT_EQ(button(5, 2, 2)->PopupMenu.data(), form.StepTimeMenu);
  EXPECT_FALSE(button(5, 2, 2)->InvokeClickPopup);
  EXPECT_EQ(button(3, 1, 1)->Kind(), rbLabel);
  EXPECT_FALSE(button(3, 1, 3)->Visible()) << "the zoom separator stays hidden";

  // Hidden after creation: the run tab until the preview command, the classroom tabs
  // without a session.
  EXPECT_FALSE(form.isVisible());
  // Tab 5 is the run tab, and tabs 6 and 7 are the classroom tabs.
  EXPECT_FALSE(ribbon.Tabs().GetItem(5)->Visible());
  EXPECT_FALSE(ribbon.Tabs().GetItem(6)->Visible());
  EXPECT_FALSE(ribbon.Tabs().GetItem(7)->Visible());
}

TEST_F(MainWindowTest, GalleriesHoldTheirFixedEntries)
{
  TMainForm form;
  int stepCells = 0;
  std::vector<int> split;
  // The step time menu keeps its galleries at items 4, 6 and 8, holding 14 + 12 + 9 = 35 cells.
  for (int galleryIndex : {4, 6, 8}) {
    const int n = form.StepTimeMenu->Items().GetItem(galleryIndex)->Items().Count();
    split.push_back(n);
    stepCells += n;
  }
  EXPECT_EQ(stepCells, 35);
  EXPECT_EQ(split, (std::vector<int>{14, 12, 9}));
  EXPECT_EQ(form.FontSizeMenu->Items().GetItem(0)->Items().Count(), 20);
  EXPECT_EQ(form.StyleMenu->Items().GetItem(2)->Items().Count(), 7);
  EXPECT_EQ(form.BorderMenu->Items().GetItem(4)->Items().Count(), 15);
  EXPECT_EQ(form.ConsoleMenu->Items().Count(), 4);
}

TEST_F(MainWindowTest, ConsoleSitsInItsPanelAndPaintsWithTheRibbonsScheme)
{
  TMainForm form;
  EXPECT_EQ(form.Console->parentWidget(), form.pnlConsole);
  EXPECT_EQ(form.Console->PaletteSource(), static_cast<TTVCBPaletteSource*>(form.Ribbon));
  EXPECT_EQ(form.Console->font().family(), QStringLiteral("Consolas"));
  EXPECT_EQ(form.ConsoleMenuButton->parentWidget(), form.pnlConsoleInput);
  EXPECT_EQ(form.lstFuncs->count(), 1) << "a new project has only its main program";
}

TEST_F(MainWindowTest, BlockedListComesFromTheSessionAndSparesCommandsWithoutRules)
{
  TMainForm form;
  // The options command has a blocking rule and the web page command has none, so only the first
  // can be blocked.
  const int copy = ActionIndex("acCopy");
  const int web = ActionIndex("acHelpWebPage");
  const int options = ActionIndex("acOptions");
  form.UpdateAllActions();
  ASSERT_TRUE(form.ActionList1->Action(options)->isEnabled());

  Session->BlockedActions.Assign({copy, web, options});
  form.UpdateAllActions();
  EXPECT_FALSE(form.ActionList1->Action(options)->isEnabled());
  EXPECT_TRUE(form.ActionList1->Action(web)->isEnabled()) << "a command without a rule is never blocked";
  // Execute checks the block too, so a blocked command is refused even when called directly.
  EXPECT_FALSE(form.ActionList1->Execute(options));

  // After Reset the session blocks nothing, and the next update pass enables options again.
  Session->Reset();
  form.UpdateAllActions();
  EXPECT_TRUE(form.ActionList1->Action(options)->isEnabled());
}

TEST_F(MainWindowTest, PreviewCommandShowsAndHidesTheRunTab)
{
  TMainForm form;
  form.show();
  // The preview shows tab 5 and makes it active; it disables itself and enables Run. Closing the
  // preview hides the tab, returns to tab 0 and disables Run again.
  ASSERT_TRUE(form.ActionList1->Execute(ActionIndex("acAlgPreview")));
  EXPECT_TRUE(form.Ribbon->Tabs().GetItem(5)->Visible());
  EXPECT_EQ(form.Ribbon->ActiveTab(), 5);
  EXPECT_FALSE(form.ActionList1->Action("acAlgPreview")->isEnabled());
  EXPECT_TRUE(form.ActionList1->Action("acAlgRun")->isEnabled());
  ASSERT_TRUE(form.ActionList1->Execute(ActionIndex("acAlgClosePreview")));
  EXPECT_FALSE(form.Ribbon->Tabs().GetItem(5)->Visible());
  EXPECT_EQ(form.Ribbon->ActiveTab(), 0);
  EXPECT_FALSE(form.ActionList1->Action("acAlgRun")->isEnabled());
}

// The first entry of each table, with the entry that most easily goes wrong, per language.
struct TTableCase {
  const char* Pack;
  const char* TypeAny;
  const char* Keyword;
  const char* ReturnReal;
  const char* CaptionWrite;
  const char* ErrorSyntax;
  const char* MainProgram;
  const char* Template;
  const char* Heading;
  const char* QtCancel;
};

// Each row holds the strings one language pack should put into the global tables, in the order of
// TTableCase's fields.
const TTableCase TableCases[] = {
    {"English", "any", "procedure", "floating point number", "output", "Invalid syntax.", "main program",
     "Absolute Value", "Error Occurred", "Cancel"},
    {"Deutsch", "jeden", "Prozedur", "Fließkommazahl", "auszugeben", "Ungültiger Satzbau.", "Hauptprogramm",
     "Betragsfunktion", "Fehler aufgetreten", "Abbrechen"},
    {"Polski", "dowolny", "procedura", "liczba zmiennoprzecinkowa", "wyprowadź", "Nieprawidłowa składnia.",
     "program główny", "Wartość bezwzględna", "Wystąpił błąd", "Anuluj"},
};

TEST_F(MainWindowTest, ApplyingALanguageReplacesTheTablesOfEverySubsystem)
{
  TMainForm form;
  form.show();
  for (const TTableCase& c : TableCases) {
    SCOPED_TRACE(c.Pack);
    // SetLanguage replaces every global table at once, so each check below reads a different
    // subsystem's table after the same call.
    form.Settings->SetLanguage(QString::fromUtf8(c.Pack));
    EXPECT_EQ(AlgTypeNames[12], c.TypeAny);
    EXPECT_EQ(AlgKeywordNames[kkProc], c.Keyword);
    EXPECT_EQ(AlgReturnKindNames[2], c.ReturnReal);
    EXPECT_EQ(BlockCaptions[ccWrite], c.CaptionWrite);
    EXPECT_EQ(AlgErrorMessages[4], c.ErrorSyntax);
    // Error messages 0 and 1 stay empty in every language.
    EXPECT_TRUE(AlgErrorMessages[0].empty());
    EXPECT_TRUE(AlgErrorMessages[1].empty());
    EXPECT_EQ(BlockKindNames[pokStartStop], c.MainProgram);
    EXPECT_EQ(TemplateNames[5], QString::fromUtf8(c.Template));
    EXPECT_TRUE(NamingRulesText.contains(QStringLiteral("Free Pascal")));
    EXPECT_EQ(MsgErrorHeading, c.Heading);
    // Qt's own dialog buttons follow.
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QString::fromUtf8(c.QtCancel));
    // The function list shows the main program by its new name.
    EXPECT_EQ(form.lstFuncs->item(0)->text(), QString::fromUtf8(c.MainProgram));
  }
}

TEST_F(MainWindowTest, EveryActionCaptionAndHintFollowsTheLanguage)
{
  TMainForm form;
  form.show();
  for (const char* name : {"English", "Deutsch", "Polski"}) {
    SCOPED_TRACE(name);
    form.Settings->SetLanguage(QString::fromUtf8(name));
    const TNDLanguagePack& pack = form.Settings->CurrentLanguagePack();
    for (std::size_t i = 0; i < NDActionCount; ++i) {
      const TNDActionInfo& info = NDActionTable[i];
      const QAction* a = form.ActionList1->Action(static_cast<int>(i));
      // Captions the update pass computes are skipped, and an id of 0 means the action takes no
      // text from the pack.
      if (info.CaptionId != 0 && !info.CaptionByUpdate)
        EXPECT_EQ(a->text(), pack.GetText(static_cast<std::uint64_t>(info.CaptionId))) << info.Name;
      if (info.HintId != 0) EXPECT_EQ(a->toolTip(), pack.GetText(static_cast<std::uint64_t>(info.HintId))) << info.Name;
    }
    // The ribbon menu, the run tab, a classroom group, the console box, the watch header, a radial
    // item and a gallery heading are checked by their pack ids.
    EXPECT_EQ(form.Ribbon->MenuCaption(), pack.GetText(1000));
    EXPECT_EQ(form.Ribbon->Tabs().GetItem(5)->Caption(), pack.GetText(1010));
    EXPECT_EQ(form.Ribbon->Tabs().GetItem(6)->Groups.GetItem(3)->Caption(), pack.GetText(1115));
    EXPECT_EQ(form.edConsoleInput->placeholderText(), pack.GetText(2004));
    EXPECT_EQ(form.VST->headerItem()->text(2), pack.GetText(2003));
    EXPECT_EQ(form.EditorRadialMenu->Items.Items(4).Caption, pack.GetText(2006));
    EXPECT_EQ(form.StepTimeMenu->Items().GetItem(1)->Caption(), pack.GetText(2011));
    EXPECT_EQ(form.Console->FormatSettings, pack.GetFormatSettings());
    // Ribbon buttons show their actions' captions.
    const auto* run = form.Ribbon->Tabs().GetItem(0)->Groups.GetItem(2)->Buttons.GetItem(0);
    EXPECT_EQ(run->Text(), pack.GetText(4000));
  }
}

TEST_F(MainWindowTest, StepTimeCaptionsUseThePacksDecimalSeparator)
{
  struct Case {
    const char* Pack;
    const char* First;
    const char* Half;
    const char* Last;
    const char* Current;
  };
  const Case cases[] = {
      {"English", "0.01 s", "0.5 s", "20 s", "1 s"},
      {"Polski", "0,01 s", "0,5 s", "20 s", "1 s"},
      {"Deutsch", "0,01 s", "0,5 s", "20 s", "1 s"},
  };
  TMainForm form;
  for (const Case& c : cases) {
    // English uses a decimal point while Polski and Deutsch use a comma; whole values such as "20
    // s" have no separator.
    form.Settings->SetLanguage(QString::fromUtf8(c.Pack));
    const TtvMenuItems& shortTimes = form.StepTimeMenu->Items().GetItem(4)->Items();
    EXPECT_EQ(shortTimes.GetItem(0)->Caption(), QString::fromUtf8(c.First)) << c.Pack;
    EXPECT_EQ(shortTimes.GetItem(7)->Caption(), QString::fromUtf8(c.Half)) << c.Pack;
    // Gallery 8 has 9 entries, so entry 8 is the last and longest step time.
    EXPECT_EQ(form.StepTimeMenu->Items().GetItem(8)->Items().GetItem(8)->Caption(), QString::fromUtf8(c.Last));
    // The current step time caption is set by the update pass, so the pass runs before the caption
    // is read.
    form.UpdateAllActions();
    EXPECT_EQ(form.ActionList1->Action("acAlgStepTime")->text(), QString::fromUtf8(c.Current)) << c.Pack;
  }
}

TEST_F(MainWindowTest, WelcomeReturnReadsLogOutInASession)
{
  TMainForm form;
  form.Settings->SetLanguage(QStringLiteral("English"));
  EXPECT_EQ(form.ActionList1->Action("acWelcomeReturn")->text(), QStringLiteral("Welcome Screen"));
  // The session mode is changed after the language, and ApplyLanguage must read it again to turn
  // the command into Log Out.
  Session->Mode = smTeacher;
  form.ApplyLanguage();
  EXPECT_EQ(form.ActionList1->Action("acWelcomeReturn")->text(), QStringLiteral("Log Out"));
}

TColor WidgetColour(const QWidget* w, QPalette::ColorRole role = QPalette::Window)
{
  // The palette colour is turned into a TColor so it compares directly with the hex values below.
  return QColorToColor(w->palette().color(role));
}

TEST_F(MainWindowTest, DarkSchemeColoursRibbonEditorConsoleAndPanelsAndLightRestoresThem)
{
  TMainForm form;
  // An accent chosen for the scheme, as the options window would set it.
  form.Ribbon->Palette.AccentColor = 0x00AA33u;
  // The snapshot collects eleven colours in a fixed order: window, the three hidden tabs, editor,
  // console box, radial menu background, function list, watch, watch panel and radial menu font.
  const auto snapshot = [&form] {
    return std::vector<TColor>{form.GetColorScheme().WindowColor,
                               form.Ribbon->Tabs().GetItem(5)->CustomColor(),
                               form.Ribbon->Tabs().GetItem(6)->CustomColor(),
                               form.Ribbon->Tabs().GetItem(7)->CustomColor(),
                               WidgetColour(form.EditorView),
                               WidgetColour(form.edConsoleInput, QPalette::Base),
                               form.EditorRadialMenu->Style.Background,
                               WidgetColour(form.lstFuncs, QPalette::Base),
                               WidgetColour(form.VST, QPalette::Base),
                               WidgetColour(form.pnlVars),
                               form.EditorRadialMenu->Font.Color};
  };
  form.ApplyColorMode(true);
  const std::vector<TColor> light = snapshot();
  EXPECT_EQ(light, (std::vector<TColor>{0xF0F0F0u, 0x3A37A3u, 0x47880Cu, 0xB76000u, 0xFEFEFEu, 0xFFFFFFu, 0xFFFFFFu,
                                        0xF0F0F0u, 0xF0F0F0u, 0xF0F0F0u, 0x242424u}));
  EXPECT_FALSE(HintDarkMode);

  form.ApplyColorMode(false);
  EXPECT_EQ(snapshot(), (std::vector<TColor>{0x1A1A1Au, 0xB5B0E5u, 0x82BD60u, 0xF1AB82u, 0xE8E8E8u, 0xC6C6C6u,
                                             0x313131u, 0x1A1A1Au, 0x1A1A1Au, 0x1A1A1Au, 0xFFFFFFu}));
  EXPECT_TRUE(HintDarkMode);
  // The console box stays light in the dark scheme: its hint keeps a grey that reads on it.
  for (const QPalette::ColorRole role : {QPalette::Text, QPalette::PlaceholderText}) {
    const QPalette& p = form.edConsoleInput->palette();
    // Base and the text roles must differ in lightness by at least 90, so the console box's text
    // and hint stay readable in both schemes.
    EXPECT_GE(p.color(QPalette::Base).lightness() - p.color(role).lightness(), 90) << "role " << role;
  }
  EXPECT_TRUE(IsDarkPalette(form.Settings->ColorScheme));
  EXPECT_EQ(form.FontNameMenu->Theme(), mstOffice21Dark);
  EXPECT_EQ(form.ConsoleMenu->Theme(), mstOffice21Dark);
  EXPECT_EQ(form.GetAccentColor(), 0x00AA33u) << "the accent survives the switch";
  EXPECT_EQ(WidgetColour(form.pnlStatus), 0x00AA33u);
  EXPECT_EQ(QColorToColor(QApplication::palette().color(QPalette::Base)), 0x1A1A1Au);

  form.ApplyColorMode(true);
  // Switching back to light must give exactly the first snapshot, so nothing from the dark scheme
  // is left behind.
  EXPECT_EQ(snapshot(), light);
  EXPECT_EQ(form.StyleMenu->Theme(), mstOffice21Light);
  EXPECT_EQ(form.GetAccentColor(), 0x00AA33u);
}

// A glyph the icon font lacks is drawn as an empty box: the input block's button was one.
TEST(RibbonIcons, EveryGlyphIsInTheIconFont)
{
  // Metrics are taken for the ribbon's icon font, and every code point of each glyph is checked,
  // since a glyph may have more than one.
  const QFontMetrics metrics{QFont(RibbonIconFontFamily())};
  ASSERT_FALSE(RibbonIconGlyphs().isEmpty());
  for (const auto& [action, glyph] : RibbonIconGlyphs())
    for (const char32_t code : glyph.toUcs4())
      EXPECT_TRUE(metrics.inFontUcs4(code)) << action.toStdString() << " " << glyph.toStdString();
}

// The watch panel cannot be dragged so narrow that its buttons squeeze their captions over
// their glyphs, in any language.
TEST_F(MainWindowTest, WatchButtonsKeepTheirCaptionsAtTheNarrowestPanel)
{
  TMainForm form;
  form.resize(1100, 650);
  form.show();
  auto* body = form.findChild<QSplitter*>(QStringLiteral("Splitter1"));
  ASSERT_NE(body, nullptr);
  for (const char* language : {"Polski", "English", "Deutsch"}) {
    form.Settings->SetLanguage(QString::fromUtf8(language));
    QList<int> sizes = body->sizes();
    // Section 1 takes all of the watch panel's width but 10 pixels, so the total stays the same
    // and the splitter applies its own minimum.
    sizes[1] += sizes[2] - 10;
    sizes[2] = 10;  // as far as the user can drag it
    body->setSizes(sizes);
    QApplication::processEvents();
    for (TTVCBButton* b : {form.RefreshButton, form.EvaluateButton})
      EXPECT_GE(b->width(), b->PreferredSize().width()) << language << " " << b->Caption().toStdString();
  }
}

TEST_F(MainWindowTest, DefaultAccentIsTheRibbons)
{
  TMainForm form;
  // The default accent and the colour scheme's accent both come from the ribbon.
  EXPECT_EQ(form.Ribbon->Accent, 0x0083FFu);
  EXPECT_EQ(form.GetColorScheme().AccentColor, form.Ribbon->Accent);
  EXPECT_EQ(form.GetAccentColor(), form.Ribbon->Accent);
}

// Six pictures: each language in both schemes, with the run tab open and a few console
// lines so every part of the window has something to show.
TEST_F(MainWindowTest, Screenshots)
{
  for (const char* language : {"Polski", "English", "Deutsch"}) {
    for (const bool dark : {false, true}) {
      // A new form for each language and scheme means no state from the previous picture carries
      // over.
      TMainForm form;
      form.Settings->SetLanguage(QString::fromUtf8(language));
      form.ApplyColorMode(!dark);
      form.resize(1100, 650);
      form.show();
      form.ActionList1->Execute(ActionIndex("acAlgPreview"));
      form.Console->WriteLn(QStringLiteral("Hello"), false);
      form.Console->WriteLn(QStringLiteral("42"), true);
      // Let the tab change's slide finish before the picture is taken.
      QElapsedTimer clock;
      clock.start();
      // Events are processed in slices of 20 ms for 700 ms, so the tab's slide finishes before the
      // grab.
      while (clock.elapsed() < 700)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
      const QString file =
          QStringLiteral("nodrel_main_%1_%2.png").arg(QString::fromUtf8(language), dark ? "dark" : "light");
      EXPECT_TRUE(NodrelTest::SaveScreenshot(form.grab(), file)) << file.toStdString();
      // The form is hidden before it goes out of scope at the end of the iteration.
      form.hide();
    }
  }
}

}  // namespace
