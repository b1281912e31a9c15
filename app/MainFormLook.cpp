// The main window's colour schemes and texts.
#include "app/MainForm.h"
#include "windows/FuncsMngForm.h"
#include "windows/options/OptionsForm.h"

#include "app/EditorRules.h"
#include "app/WatchEditor.h"
#include "app/WindowAppearance.h"
#include "ui/buttons/Button.h"
#include "ui/buttons/ImageStrip.h"
#include "ui/console/ConsoleControl.h"
#include "ui/hints/HintGlobals.h"
#include "ui/menus/PopupMenu.h"
#include "ui/radial/RadialMenu.h"
#include "ui/radial/RadialMenuItem.h"
#include "ui/ribbon/Ribbon.h"
#include "ui/theme/ButtonStyle.h"
#include "ui/theme/Shading.h"

#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QTreeWidget>

namespace {

// Each pair is indexed by d in ApplyColorMode: element 0 for the light scheme, element 1 for the
// dark one.
constexpr TColor RunTabColor[2] = {0x3A37A3u, 0xB5B0E5u};
constexpr TColor TeacherTabColor[2] = {0x47880Cu, 0x82BD60u};
constexpr TColor StudentTabColor[2] = {0xB76000u, 0xF1AB82u};

// Converts to the form Lighten works on and back again. ApplyColorMode uses x = 0.9 for the editor
// backing, 0.75 for the dark console input and 0.1 for the dark radial menu.
TColor LightenColor(TColor c, double x) { return ColorBToColor(Lighten(ColorToColorB(c), x)); }

// Sets both Window and Base, so panels and text-entry widgets alike take the background. Auto-fill
// makes the widget paint its Window colour itself, so the background does not come from its
// parent.
void SetColors(QWidget* w, TColor background, TColor text)
{
  QPalette pal = w->palette();
  pal.setColor(QPalette::Window, ColorToQColor(background));
  pal.setColor(QPalette::Base, ColorToQColor(background));
  pal.setColor(QPalette::WindowText, ColorToQColor(text));
  pal.setColor(QPalette::Text, ColorToQColor(text));
  w->setPalette(pal);
  w->setAutoFillBackground(true);
}

}  // namespace

// Returns the palette the ribbon holds, so after ApplyColorMode it carries the fonts scaled by
// ScalePaletteFonts.
TTVCBPalette TMainForm::GetColorScheme() const { return Ribbon->Palette; }

TColor TMainForm::GetAccentColor() const { return Ribbon->GetAccentColor(); }

// Builds the scheme, stores it in the ribbon and in the settings, and then reads it back to colour
// the application palette, the panels, the watch tree, the ribbon tabs, menus, buttons and status
// bar. Last it passes the change on to the child windows that are open.
void TMainForm::ApplyColorMode(bool light)
{
  TTVCBPalette palette = light ? LightPalette() : DarkPalette();
  // The accent is read from the ribbon before SetPalette replaces the palette, so switching
  // between light and dark keeps the current accent.
  palette.AccentColor = GetAccentColor();
  Ribbon->SetPalette(palette);
  ScalePaletteFonts(Ribbon->Palette);
  Settings->SetColorScheme(Ribbon->Palette);

  // Read back after scaling, so every later step uses the palette that was actually stored.
  const TTVCBPalette s = GetColorScheme();
  const bool dark = IsDarkPalette(s);
  const TColor accent = GetAccentColor();
  HintDarkMode = dark;
  EditorRadialMenu->Font.Color = s.TextColor;

  // Qt's own widgets (lists, edits, scroll bars, dialogs) take their colours from the
  // Fusion palette built from the scheme.
  QPalette app = QApplication::palette();
  app.setColor(QPalette::Window, ColorToQColor(s.WindowColor));
  app.setColor(QPalette::WindowText, ColorToQColor(s.TextColor));
  app.setColor(QPalette::Base, ColorToQColor(s.WindowColor));
  app.setColor(QPalette::AlternateBase, ColorToQColor(s.ButtonFaceHover));
  app.setColor(QPalette::Text, ColorToQColor(s.TextColor));
  app.setColor(QPalette::Button, ColorToQColor(s.ButtonFace));
  app.setColor(QPalette::ButtonText, ColorToQColor(s.TextColor));
  app.setColor(QPalette::Highlight, ColorToQColor(accent));
  app.setColor(QPalette::HighlightedText, Qt::white);
  app.setColor(QPalette::PlaceholderText, ColorToQColor(dark ? 0x999999u : 0x777777u));
  app.setColor(QPalette::Mid, ColorToQColor(s.LineColor));
  app.setColor(QPalette::Dark, ColorToQColor(s.LineColor));
  app.setColor(QPalette::ToolTipBase, ColorToQColor(s.WindowColor));
  app.setColor(QPalette::ToolTipText, ColorToQColor(s.TextColor));
  app.setColor(QPalette::Disabled, QPalette::Text, ColorToQColor(0x999999u));
  app.setColor(QPalette::Disabled, QPalette::WindowText, ColorToQColor(0x999999u));
  app.setColor(QPalette::Disabled, QPalette::ButtonText, ColorToQColor(0x999999u));
  QApplication::setPalette(app);
  // Set on the application and on the window itself, so widgets created later and this window both
  // get it.
  setPalette(app);

  for (QWidget* w : {pnlTopBar, pnlList, pnlMain, pnlConsole, pnlConsoleInput, pnlVars, pnlVarsTop})
    SetColors(w, s.WindowColor, s.TextColor);
  SetColors(lstFuncs, s.WindowColor, s.TextColor);
  // The editor view's Window colour set here is what pnlMainPaint reads to fill the rounded
  // backing around the editor.
  SetColors(EditorView, LightenColor(s.WindowColor, 0.9), s.TextColor);
  {
    QPalette title = lbVarsTitle->palette();
    title.setColor(QPalette::WindowText, ColorToQColor(accent));
    lbVarsTitle->setPalette(title);
  }

  // The variable watch: the scheme's colours, the accent for selections.
  {
    QPalette tree = VST->palette();
    tree.setColor(QPalette::Base, ColorToQColor(s.WindowColor));
    tree.setColor(QPalette::Window, ColorToQColor(s.WindowColor));
    tree.setColor(QPalette::Text, ColorToQColor(s.TextColor));
    // The tree's frame is drawn in the window-text role: the scheme's line colour.
    tree.setColor(QPalette::WindowText, ColorToQColor(s.LineColor));
    tree.setColor(QPalette::Button, ColorToQColor(s.ButtonFace));
    tree.setColor(QPalette::ButtonText, ColorToQColor(s.TextColor));
    // With focus, a selected row shows white text on the accent. Without focus, it shows the
    // scheme's text on the pressed-button face.
    tree.setColor(QPalette::Active, QPalette::Highlight, ColorToQColor(accent));
    tree.setColor(QPalette::Inactive, QPalette::Highlight, ColorToQColor(s.ButtonFacePressed));
    tree.setColor(QPalette::Active, QPalette::HighlightedText, Qt::white);
    tree.setColor(QPalette::Inactive, QPalette::HighlightedText, ColorToQColor(s.TextColor));
    tree.setColor(QPalette::Disabled, QPalette::Text, ColorToQColor(0x999999u));
    tree.setColor(QPalette::Mid, ColorToQColor(s.LineColor));
    VST->setPalette(tree);
    // The header gets the same palette, so its sections match the rows.
    VST->header()->setPalette(tree);
    VST->setFrameShape(QFrame::Box);
    VST->setFrameShadow(QFrame::Plain);
  }

  // Selects the light or the dark entry of the tab colour pairs.
  const int d = dark ? 1 : 0;
  // Tabs 5, 6 and 7 are the ones ApplyLanguage captions with ids 1010, 1011 and 1011.
  Ribbon->Tabs().GetItem(5)->SetCustomColor(RunTabColor[d]);
  Ribbon->Tabs().GetItem(6)->SetCustomColor(TeacherTabColor[d]);
  Ribbon->Tabs().GetItem(7)->SetCustomColor(StudentTabColor[d]);
  Ribbon->SetImagesD2(dark ? RibbonImageStripD.get() : RibbonImageStripL.get());
  EditorRadialMenu->Style.Background = dark ? LightenColor(s.WindowColor, 0.1) : 0xFFFFFFu;
  {
    // The box is light in both schemes: lightened window colour in the dark one, a fixed colour in
    // the light one. Its text colour is fixed for both, and pnlConsoleInputPaint fills the rounded
    // field with this Base colour.
    const TColor input = dark ? LightenColor(s.WindowColor, 0.75) : 0xFFFFFFu;
    SetColors(edConsoleInput, input, 0x242424u);
    // The box stays light in the dark scheme too, so its hint keeps a dark grey: the scheme's
    // light placeholder grey would vanish on it.
    QPalette hint = edConsoleInput->palette();
    hint.setColor(QPalette::PlaceholderText, ColorToQColor(dark ? 0x5A5A5Au : 0x777777u));
    edConsoleInput->setPalette(hint);
  }
  // Includes FontSizeMenu and StepTimeMenu, which ApplyActionTexts does not walk.
  for (TtvPopupMenu* menu :
       {FontNameMenu, FontSizeMenu, StepTimeMenu, BorderMenu, FillMenu, StyleMenu, UserMenu, ConsoleMenu})
    menu->SetTheme(dark ? mstOffice21Dark : mstOffice21Light);

  RefreshButton->SetStyle(dark ? DarkButtonStyle() : LightButtonStyle());
  RefreshButton->SetFontColor(s.TextColor);
  // RefreshButton takes its style first and then spreads it, so the copy taken into round below is
  // already the new style.
  RefreshButton->ApplyStyleToSiblings();
  pnlVars->update();
  {
    QPalette time = lbTime->palette();
    // Read after the button styles above have been applied.
    time.setColor(QPalette::WindowText, ColorToQColor(EvaluateButton->FontColor()));
    lbTime->setPalette(time);
  }

  // The console input's menu button is a round button in the window's colour.
  TTVCBButtonStyle round = RefreshButton->Style();
  round.Normal.Fill = s.WindowColor;
  round.Hover.Fill = ShadeColor(s.WindowColor, 0.1);
  round.Pressed.Fill = ShadeColor(s.WindowColor, 0.2);
  round.Normal.BorderWidth = round.Hover.BorderWidth = round.Pressed.BorderWidth = 0.0;
  // Half the panel's height gives fully rounded ends: a 40 px high panel gets a radius of 20.
  round.Radius = pnlConsoleInput->height() * 0.5;
  ConsoleMenuButton->SetStyle(round);
  ConsoleMenuButton->SetFontColor(s.TextColor);

  // The status bar carries the accent.
  SetColors(pnlStatus, accent, 0xFFFFFFu);

  // Each pointer is cast to QWidget so the braced list has a single element type.
  for (QWidget* w : {static_cast<QWidget*>(lstFuncs), static_cast<QWidget*>(Console), static_cast<QWidget*>(VST)})
    SetControlDarkMode(w, dark);
  Console->viewport()->update();
  update();
  // The open file menu and the project manager follow the scheme at once.
  if (MenuFrame) MenuFrame->ApplyMenuColors();
  // Each child window is reached only through its pointer, and only when one exists.
  if (FFuncsMngForm != nullptr) FFuncsMngForm->ApplyColorMode();
  // A hidden options window colours itself when it is next shown.
  if (FOptionsForm != nullptr && FOptionsForm->isVisible()) FOptionsForm->ApplyColorMode();
}

// Looks every text up by numeric id in the current language pack. The ribbon, the watch headers,
// the console, the actions and the galleries are captioned first; the panel width is then refitted
// and the function list refilled. Repaints happen only while the window is visible.
void TMainForm::ApplyLanguage()
{
  const TNDLanguagePack& pack = Settings->CurrentLanguagePack();
  const auto text = [&pack](int id) { return pack.GetText(static_cast<std::uint64_t>(id)); };

  Ribbon->SetMenuCaption(text(1000));
  const struct {
    int Tab;
    int Caption;
    // For example, tab 1 captions groups 0, 2 and 3 and leaves group 1 alone.
    int Groups[4];  // group captions by position; 0 for a group without one
  } ribbon[] = {
      {0, 1001, {1100, 1101, 1102, 0}},    {1, 1002, {1103, 0, 1104, 1105}}, {2, 1003, {1106, 1107, 0, 0}},
      {3, 1004, {1108, 1109, 0, 0}},       {4, 1005, {1110, 0, 0, 0}},       {5, 1010, {1111, 1112, 1113, 0}},
      {6, 1011, {1114, 1116, 1117, 1115}}, {7, 1011, {0, 0, 0, 0}},
  };
  for (const auto& r : ribbon) {
    TTVCBRibbonTab* tab = Ribbon->Tabs().GetItem(r.Tab);
    tab->SetCaption(text(r.Caption));
    // Bounded by both 4 and the tab's real group count, so a tab with fewer groups ignores the
    // extra ids.
    for (int i = 0; i < 4 && i < tab->Groups.Count(); ++i)
      if (r.Groups[i] != 0) tab->Groups.GetItem(i)->SetCaption(text(r.Groups[i]));
  }

  // The three ids caption the watch tree's three columns in order.
  VST->setHeaderLabels({text(2001), text(2002), text(2003)});
  if (Editor) Editor->RelabelVariables();
  Console->FormatSettings = pack.GetFormatSettings();
  edConsoleInput->setPlaceholderText(text(2004));
  ConsoleMenuButton->setToolTip(text(2006));
  ApplyActionTexts();
  // Measures the buttons with the captions they hold at this point.
  FitVarsPanelToItsButtons();
  ApplyGalleryTexts();
  FillFunctionList();

  if (isVisible()) {
    ActionList1->Update(ActionIndex("acUpdateStatusBar"));
    Ribbon->SetActiveTab(Ribbon->ActiveTab());
    VST->viewport()->update();
    lstFuncs->viewport()->update();
    RefreshFunctionList();
  }
  if (MenuFrame) MenuFrame->ApplyMenuTexts();
  if (FFuncsMngForm != nullptr) FFuncsMngForm->ApplyLanguage();
  // The options window is recaptioned even when hidden, whereas ApplyColorMode recolours it only
  // when it is visible.
  if (FOptionsForm != nullptr) FOptionsForm->ApplyLanguage();
}

void TMainForm::ApplyActionTexts()
{
  // The second argument is true for any nonzero session mode.
  ActionList1->ApplyTexts(Settings->CurrentLanguagePack(), SessionMode() != 0);
  // Menu entries bound to an action show its caption.
  for (TtvPopupMenu* menu : {FontNameMenu, BorderMenu, FillMenu, StyleMenu, UserMenu, ConsoleMenu})
    for (int i = 0; i < menu->Items().Count(); ++i)
      if (TtvBaseMenuItem* item = menu->Items().GetItem(i); item->Action() != nullptr)
        item->SetCaption(item->Action()->text());
}

// Captions menu items by fixed positions, so these indices must match how the menus are built.
void TMainForm::ApplyGalleryTexts()
{
  const TNDLanguagePack& pack = Settings->CurrentLanguagePack();
  const auto text = [&pack](int id) { return pack.GetText(static_cast<std::uint64_t>(id)); };

  // Shares text id 2006 with the console menu button's tooltip.
  EditorRadialMenu->Items.Items(4).Caption = text(2006);

  TtvMenuItems& font = FontNameMenu->Items();
  font.GetItem(0)->SetCaption(text(2007));
  font.GetItem(2)->SetCaption(text(2008));
  const QString preview = text(2009);
  TtvMenuItems& families = font.GetItem(3)->Items();
  for (int i = 0; i < families.Count(); ++i) {
    TtvBaseMenuItem* cell = families.GetItem(i);
    QString hint = preview;
    // Each family's hint is the preview text with its "%s" replaced by the family's caption: "Show
    // %s" with a cell named "Serif" gives "Show Serif".
    hint.replace(QStringLiteral("%s"), cell->Caption());
    cell->SetHint(hint);
  }

  TtvMenuItems& step = StepTimeMenu->Items();
  step.GetItem(0)->SetCaption(text(2010));
  step.GetItem(1)->SetCaption(text(2011));
  step.GetItem(1)->SetHint(text(2012));
  step.GetItem(2)->SetCaption(text(2013));
  step.GetItem(2)->SetHint(text(2014));
  step.GetItem(3)->SetCaption(text(2015));
  step.GetItem(5)->SetCaption(text(2016));
  step.GetItem(7)->SetCaption(text(2017));
  const QLocale locale = pack.GetFormatSettings();
  // next walks StepTimes across galleries 4, 6 and 8 in that order. With three cells in each
  // gallery, they take entries 0–2, 3–5 and 6–8, and at() throws if the cells outnumber the
  // entries.
  std::size_t next = 0;
  for (int galleryIndex : {4, 6, 8}) {
    TtvMenuItems& cells = step.GetItem(galleryIndex)->Items();
    for (int i = 0; i < cells.Count(); ++i)
      cells.GetItem(i)->SetCaption(SecondsCaption(StepTimes().at(next++), locale));
  }

  BorderMenu->Items().GetItem(1)->SetCaption(text(2018));
  BorderMenu->Items().GetItem(3)->SetCaption(text(2019));
  FillMenu->Items().GetItem(0)->SetCaption(text(2020));
  StyleMenu->Items().GetItem(1)->SetCaption(text(2021));
}

// For example, buttons 90 and 80 wide with spacing 6 and margins of 4 each give 184. Below 176 in
// total, the floor of 180 applies.
void TMainForm::FitVarsPanelToItsButtons()
{
  // The watch panel is never narrower than its two buttons with their captions need: in some
  // languages ("Aktualisieren") a squeezed button drew its caption over its glyph.
  const QMargins margins = pnlVars->layout()->contentsMargins();
  const int buttons = RefreshButton->PreferredSize().width() + EvaluateButton->PreferredSize().width()
                      + pnlVarsTop->layout()->spacing();
  pnlVars->setMinimumWidth(std::max(180, buttons + margins.left() + margins.right()));
}
