// The main window's ribbon, its icons, the pop-up galleries and their preview images.
#include "app/MainForm.h"

#include "flowchart/model/BlockStyles.h"
#include "ui/buttons/ImageStrip.h"
#include "ui/menus/ImageList.h"
#include "ui/menus/PopupMenu.h"
#include "ui/ribbon/Ribbon.h"
#include "ui/theme/Dpi.h"
#include "ui/theme/Fonts.h"

#include <QAction>
#include <QPainter>
#include <QVBoxLayout>

#include <cmath>
#include <utility>

// The font the ribbon's icon glyphs are drawn in, and every glyph with its command; a glyph
// the font lacks would show as an empty box (tests check them all).
QString RibbonIconFontFamily() { return QStringLiteral("DejaVu Sans"); }
// Declared ahead of the anonymous namespace and defined after it, so the definition can read
// IconGlyphs; it returns each action name with its glyph, in table order.
QList<QPair<QString, QString>> RibbonIconGlyphs();

namespace {

// Icons drawn as glyphs of the interface font until the program carries its own image
// strips; an action without an entry shows its caption only.
struct TIconGlyph {
  // Looked up by name in the action list when the icons are built, so each name here has to exist
  // there.
  const char* Action;
  const char* Glyph;
};

// An entry's position is its ImageIndex: BuildIcons adds images to both strips and numbers the
// actions in this order, so entry n is image n in each strip. Different actions may share a glyph
// (acDelete and acAlgClosePreview do); each still gets its own image.
constexpr TIconGlyph IconGlyphs[] = {
    {"acUndo", "↶"},
    {"acRedo", "↷"},
    {"acPaste", "▤"},
    {"acCopy", "❐"},
    {"acCut", "✂"},
    {"acDelete", "✕"},
    {"acClearClipbrd", "⌫"},
    {"acAlgPreview", "▶"},
    {"acAlgGenerateCode", "{}"},
    {"acInsertFunc", "ƒ"},
    {"acInsertSelect", "↖"},
    {"acInsertBlockAssign", "▭"},
    {"acInsertBlockInput", "⌨"},  // the keyboard: DejaVu Sans has no trapezium
    {"acInsertBlockOutput", "⏥"},
    {"acInsertBlockCall", "⊞"},
    {"acInsertBlockIf", "◇"},
    {"acInsertBlockWhile", "↻"},
    {"acInsertBlockFor", "#"},
    {"acInsertBlockRepeat", "↺"},
    {"acInsertBlockBreakpoint", "●"},
    {"acInsertBlockComment", "❝"},
    {"acFontBold", "B"},
    {"acFontItalic", "I"},
    {"acFontUnderline", "U"},
    {"acFontStrikeout", "S"},
    {"acFontColor", "A"},
    {"acShapeBorder", "□"},
    {"acShapeFill", "■"},
    {"acShapeStyles", "◈"},
    {"acViewList", "☰"},
    {"acViewConsole", "›_"},
    {"acViewVars", "x="},
    {"acViewZoomOut", "−"},
    {"acViewZoomIn", "+"},
    {"acViewZoomReset", "1:1"},
    {"acHelpWebPage", "⌂"},
    {"acHelpFeedback", "✉"},
    {"acAlgClosePreview", "✕"},
    {"acAlgRun", "▶"},
    {"acAlgPause", "❚❚"},
    {"acAlgStop", "■"},
    {"acAlgSteps", "⇥"},
    {"acAlgStepTime", "◷"},
    {"acCollabUsers", "☺"},
    {"acCollabGroups", "☷"},
    {"acCollabInsertSection", "§"},
    {"acCollabDelAllSec", "⌧"},
    {"acCollabViewSections", "§"},
    {"acCollabBlockDel", "⊘"},
    {"acCollabBlockLook", "⊗"},
    {"acCollabBlockAll", "⊠"},
    {"acCollabUnblockDel", "○"},
    {"acCollabUnblockLook", "◎"},
    {"acCollabUnblockAll", "□"},
    {"acCollabTest", "✎"},
    {"acProjectUpdate", "⇅"},
    {"acWelcomeReturn", "⏏"},
};

// Draws one glyph centred in a transparent square of size pixels, in the given colour and in the
// ribbon icon font.
QImage GlyphIcon(const QString& glyph, TColor color, int size)
{
  // The transparent fill leaves every pixel outside the glyph see-through, so the icon sits on any
  // ribbon background.
  QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter p(&image);
  p.setRenderHint(QPainter::TextAntialiasing);
  QFont font(RibbonIconFontFamily());
  // glyph.size() counts UTF-16 units, so a multi-character glyph gets a smaller font to fit. At
  // size 32 a single glyph is drawn at 32*3/4 = 24 px and a two-unit one at 32*9/20 = 14 px
  // (integer division drops the .4).
  font.setPixelSize(glyph.size() > 1 ? size * 9 / 20 : size * 3 / 4);
  // Only a glyph of one letter is bold, such as "B" or "I"; symbols and multi-character glyphs
  // stay regular.
  font.setBold(glyph.size() == 1 && glyph.at(0).isLetter());
  p.setFont(font);
  p.setPen(ColorToQColor(color));
  p.drawText(QRect(0, 0, size, size), Qt::AlignCenter, glyph);
  return image;
}

// The action whose ribbon button this is; null for a separator.
TTVCBRibbonButton* AddButton(TTVCBRibbonGroup* group, QAction* action, bool showText = true,
                             TTVCBRibbonButtonKind kind = rbButton, TtvPopupMenu* menu = nullptr)
{
  // Buttons appear in the group in the order of these calls.
  TTVCBRibbonButton* b = group->Buttons.Add();
  b->SetKind(kind);
  // A null action leaves the button without one, and the caller still gets the button.
  if (action != nullptr) b->SetAction(action);
  b->SetShowText(showText);
  // A menu makes the click itself open it; AddRunTab turns that off again for the step time
  // button.
  if (menu != nullptr) {
    b->PopupMenu = menu;
    b->InvokeClickPopup = true;
  }
  return b;
}

// A separator is a button of its own kind, with no action and nothing else set.
void AddSeparator(TTVCBRibbonGroup* group)
{
  TTVCBRibbonButton* b = group->Buttons.Add();
  b->SetKind(rbSeparator);
}

// A null caption (the default) leaves the item's caption untouched, while an empty but non-null
// string would set it to empty.
TtvBaseMenuItem* AddItem(TtvMenuItems& items, TtvMenuItemType type, const QString& caption = QString())
{
  TtvBaseMenuItem* item = items.Add();
  item->SetBaseType(type);
  if (!caption.isNull()) item->SetCaption(caption);
  return item;
}

// The caption is copied from the action's text at build time, so the action has to be non-null.
TtvBaseMenuItem* AddActionItem(TtvMenuItems& items, QAction* action)
{
  TtvBaseMenuItem* item = AddItem(items, mitButton);
  item->SetAction(action);
  item->SetCaption(action->text());
  return item;
}

// Every menu gets the same theme; width and the grip flags are passed through as given, with no
// DPI scaling here.
TtvPopupMenu* NewMenu(QObject* owner, const char* name, int width, bool grip, bool gripDown)
{
  auto* menu = new TtvPopupMenu(owner);
  menu->setObjectName(QString::fromLatin1(name));
  menu->SetTheme(mstOffice21Light);
  menu->SetWidth(width);
  menu->SetSizeGrip(grip);
  menu->SetSizeGripOnlyToDown(gripDown);
  return menu;
}

// The font family gallery, after the command that resets the block to the theme's font.
TtvPopupMenu* NewFontNameMenu(QObject* owner, QAction* themeFont)
{
  // The header separators and the theme-font command come first, then one gallery listing every
  // system family.
  TtvPopupMenu* menu = NewMenu(owner, "FontNameMenu", 220, true, true);
  AddItem(menu->Items(), mitSeparator, QStringLiteral("Motyw systemowy"));
  AddActionItem(menu->Items(), themeFont);
  AddItem(menu->Items(), mitSeparator, QStringLiteral("Wszystkie czcionki"));
  TtvBaseMenuItem* gallery = AddItem(menu->Items(), mitGallery);
  TtvGalleryMenuOpts& o = gallery->GalleryOpts();
  o.SetFitItemsToRow(true);
  o.SetRowsVisible(10);
  o.SetItemsHeight(30);
  o.SetShowText(true);
  o.SetSizeGripFollow(true);
  // One cell per family, in the order SystemFontFamilies returns them; the hint renders a sample
  // line in that very family through its font tag.
  for (const QString& family : SystemFontFamilies()) {
    TtvBaseMenuItem* cell = AddItem(gallery->Items(), mitGalleryBtn, family);
    cell->SetAllowDown(true);
    cell->SetHint(
        QString::fromUtf8("<b>Podgląd czcionki</b><br><br><font name=\"%1\">Zażółć gęślą jaźń.</font>").arg(family));
  }
  return menu;
}

TtvPopupMenu* NewFontSizeMenu(QObject* owner)
{
  // A single gallery with no header, ten rows visible at a time.
  TtvPopupMenu* menu = NewMenu(owner, "FontSizeMenu", 80, true, true);
  TtvBaseMenuItem* gallery = AddItem(menu->Items(), mitGallery);
  TtvGalleryMenuOpts& o = gallery->GalleryOpts();
  o.SetFitItemsToRow(true);
  o.SetRowsVisible(10);
  o.SetItemsHeight(24);
  o.SetShowText(true);
  o.SetSizeGripFollow(true);
  // Twenty fixed point sizes from 8 to 72; each cell's caption is the number itself.
  for (int size : {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 30, 32, 36, 48, 52, 64, 72})
    AddItem(gallery->Items(), mitGalleryBtn, QString::number(size))->SetAllowDown(true);
  return menu;
}

// The two characteristic step times, then the step times in milliseconds in three galleries
// of short, medium and long ones.
TtvPopupMenu* NewStepTimeMenu(QObject* owner, const std::vector<int>& stepTimes)
{
  // Only this menu and the others built with gripDown false may resize in any direction; the font
  // menus resize only downward.
  TtvPopupMenu* menu = NewMenu(owner, "StepTimeMenu", 200, true, false);
  TtvMenuItems& items = menu->Items();
  AddItem(items, mitSeparator, QStringLiteral("Charakterystyczny czas trwania"));
  // These two buttons carry no action, only a caption and a hint.
  AddItem(items, mitButton, QString::fromUtf8("Domyślny"))
      ->SetHint(QString::fromUtf8("Domyślny czas trwania wynosi <b>1 sekundę</b>."));
  AddItem(items, mitButton, QString::fromUtf8("Natychmiastowe działanie"))
      ->SetHint(QString::fromUtf8("Natychmiastowe działanie jest równoznaczne z <b>1 milisekundą</b>."));
  // The three ranges cover indices 0–13, 14–25 and 26–34, so stepTimes must hold at least 35
  // entries; the indexing below is unchecked.
  const struct {
    const char* Header;
    int First;
    int Count;
  } groups[] = {{"Krótki czas trwania", 0, 14}, {"Średni czas trwania", 14, 12}, {"Długi czas trwania", 26, 9}};
  // A default-constructed QLocale is fixed at construction, so the captions keep this format even
  // if the default locale changes later.
  const QLocale locale;  // the format in effect while the window is built
  for (const auto& g : groups) {
    AddItem(items, mitSeparator, QString::fromUtf8(g.Header));
    TtvBaseMenuItem* gallery = AddItem(items, mitGallery);
    TtvGalleryMenuOpts& o = gallery->GalleryOpts();
    o.SetItemsWidth(50);
    o.SetRowsVisible(2);
    o.SetItemsHeight(30);
    o.SetShowText(true);
    // Only the last gallery follows the size grip.
    o.SetSizeGripFollow(g.First == 26);
    for (int i = g.First; i < g.First + g.Count; ++i) {
      // Milliseconds become seconds: 1500 gives 1.5, shown as "1.5 s" in an English locale or "1,5
      // s" in a Polish one; FloatingPointShortest prints 250 as "0.25" with no trailing zeros.
      const double seconds = stepTimes[static_cast<std::size_t>(i)] / 1000.0;
      AddItem(gallery->Items(), mitGalleryBtn,
              locale.toString(seconds, 'g', QLocale::FloatingPointShortest) + QStringLiteral(" s"))
          ->SetAllowDown(true);
    }
  }
  return menu;
}

// The border colour command, then galleries of the four dash styles and of the widths 1 to 15,
// drawn by the preview images (the dashes first, then the widths).
TtvPopupMenu* NewBorderMenu(QObject* owner, QAction* borderColor, TtvImageList* swatches, TtvImageList* previews)
{
  // previews must hold the four dash images at indices 0–3 followed by the widths 1 to 15 at 4–18,
  // the order BuildPreviewImages adds them in.
  TtvPopupMenu* menu = NewMenu(owner, "BorderMenu", 150, true, false);
  menu->SetImages(swatches);
  TtvMenuItems& items = menu->Items();
  // A row draws from its own image list, not the menu's.
  TtvBaseMenuItem* colorItem = AddActionItem(items, borderColor);
  // Swatch 2 is the third swatch, one BuildPreviewImages leaves fully transparent.
  colorItem->SetImages(swatches);
  colorItem->SetImageIndex(2);
  AddItem(items, mitSeparator, QStringLiteral("Kreski"));
  TtvBaseMenuItem* dash = AddItem(items, mitGallery);
  dash->GalleryOpts().SetItemsWidth(110);
  dash->GalleryOpts().SetRowsVisible(2);
  dash->GalleryOpts().SetItemsHeight(35);
  dash->GalleryOpts().SetShowText(false);
  dash->GalleryOpts().SetItemsImages(previews);
  // Cells 0 to 3 pair with the preview images 0 to 3, drawn as solid, dash, dot and dash-dot in
  // that order; their captions are hidden because ShowText is off.
  for (int i = 0; i <= 3; ++i) {
    TtvBaseMenuItem* cell = AddItem(dash->Items(), mitGalleryBtn, QString::number(i));
    cell->SetHint(QString::number(i));
    cell->SetImageIndex(i);
    cell->SetAllowDown(true);
  }
  AddItem(items, mitSeparator, QString::fromUtf8("Grubość"));
  TtvBaseMenuItem* width = AddItem(items, mitGallery);
  width->GalleryOpts().SetItemsWidth(110);
  width->GalleryOpts().SetRowsVisible(3);
  width->GalleryOpts().SetItemsHeight(35);
  width->GalleryOpts().SetShowText(false);
  width->GalleryOpts().SetSizeGripFollow(true);
  width->GalleryOpts().SetItemsImages(previews);
  // Width i uses image i + 3, skipping the four dash images: width 1 is image 4, width 15 is image
  // 18.
  for (int i = 1; i <= 15; ++i) {
    TtvBaseMenuItem* cell = AddItem(width->Items(), mitGalleryBtn, QString::number(i));
    cell->SetHint(QString::number(i) + QStringLiteral(" pt"));
    cell->SetImageIndex(i + 3);
    cell->SetAllowDown(true);
  }
  return menu;
}

// The reset command, then a gallery of the block kinds' default styles.
TtvPopupMenu* NewStyleMenu(QObject* owner, QAction* reset, TtvImageList* previews)
{
  // The gallery's cells index into previews by position, so their order has to match the kind
  // order in BuildPreviewImages.
  TtvPopupMenu* menu = NewMenu(owner, "StyleMenu", 290, true, false);
  menu->SetImages(previews);
  AddActionItem(menu->Items(), reset);
  AddItem(menu->Items(), mitSeparator, QString::fromUtf8("Biblioteka stylów"));
  TtvBaseMenuItem* gallery = AddItem(menu->Items(), mitGallery);
  gallery->GalleryOpts().SetItemsWidth(130);
  gallery->GalleryOpts().SetRowsVisible(2);
  gallery->GalleryOpts().SetItemsHeight(90);
  gallery->GalleryOpts().SetShowText(false);
  gallery->GalleryOpts().SetSizeGripFollow(true);
  gallery->GalleryOpts().SetItemsImages(previews);
  // Each number is both the cell's caption and its hint; the image it shows is the i-th preview,
  // not the one at that number.
  const int kinds[] = {0, 1, 2, 3, 7, 8, 16};
  // The bound 7 must stay equal to the size of kinds, or the loop reads past the array.
  for (int i = 0; i < 7; ++i) {
    TtvBaseMenuItem* cell = AddItem(gallery->Items(), mitGalleryBtn, QString::number(kinds[i]));
    cell->SetHint(QString::number(kinds[i]));
    cell->SetImageIndex(i);
    cell->SetAllowDown(true);
  }
  return menu;
}

// The ribbon's tabs and groups get their first captions from the Polish texts; applying the
// language replaces them.
class TRibbonFiller {
public:
  // The filler creates a Polish pack of its own and frees it when the filler goes out of scope.
  TRibbonFiller(TTVCBRibbonTabs& tabs, TNDActionList& actions)
      : FTabs(tabs), FActions(actions), FPolish(TNDLanguagePack::CreatePolish())
  {
  }
  QAction* Act(const char* name) const { return FActions.Action(name); }
  // Tabs are appended, so the order of the Add*Tab calls fixes the tab indices.
  TTVCBRibbonTab* Tab(int id)
  {
    TTVCBRibbonTab* t = FTabs.Add();
    t->SetCaption(FPolish->GetText(static_cast<std::uint64_t>(id)));
    return t;
  }
  TTVCBRibbonGroup* Group(TTVCBRibbonTab* t, int id)
  {
    TTVCBRibbonGroup* g = t->Groups.Add();
    // Id 0 gives a group with an empty caption and skips the text lookup.
    g->SetCaption(id == 0 ? QString() : FPolish->GetText(static_cast<std::uint64_t>(id)));
    return g;
  }

private:
  // The tabs and the action list are held by reference and must outlive the filler; BuildRibbon
  // keeps it local.
  TTVCBRibbonTabs& FTabs;
  TNDActionList& FActions;
  const std::unique_ptr<TNDLanguagePack> FPolish;
};

// Passing false as showText shows only the icon, as on undo and redo.
void AddHomeTab(TRibbonFiller& f)
{
  TTVCBRibbonTab* home = f.Tab(1001);
  TTVCBRibbonGroup* g = f.Group(home, 1100);
  AddButton(g, f.Act("acUndo"), false);
  AddButton(g, f.Act("acRedo"), false);
  g = f.Group(home, 1101);
  AddButton(g, f.Act("acPaste"));
  AddSeparator(g);
  for (const char* name : {"acCopy", "acCut", "acDelete"})
    AddButton(g, f.Act(name), false);
  AddSeparator(g);
  AddButton(g, f.Act("acClearClipbrd"), false);
  g = f.Group(home, 1102);
  AddButton(g, f.Act("acAlgPreview"));
  AddButton(g, f.Act("acAlgGenerateCode"));
}

// The selection tool sits alone in a group with no caption, between the function and block groups.
void AddInsertTab(TRibbonFiller& f)
{
  TTVCBRibbonTab* insert = f.Tab(1002);
  TTVCBRibbonGroup* g = f.Group(insert, 1103);
  AddButton(g, f.Act("acInsertFunc"));
  g = f.Group(insert, 0);
  AddButton(g, f.Act("acInsertSelect"), false);
  g = f.Group(insert, 1104);
  for (const char* name : {"acInsertBlockAssign", "acInsertBlockInput", "acInsertBlockOutput", "acInsertBlockCall",
                           "acInsertBlockIf", "acInsertBlockWhile", "acInsertBlockFor", "acInsertBlockRepeat"})
    AddButton(g, f.Act(name), false);
  g = f.Group(insert, 1105);
  AddButton(g, f.Act("acInsertBlockBreakpoint"), false);
  AddButton(g, f.Act("acInsertBlockComment"), false);
}

// The design tab's lists and drop-downs open the galleries.
struct TDesignMenus {
  // Field order matters: BuildRibbon fills this by aggregate initialisation in the order font
  // name, font size, border, fill, style.
  TtvPopupMenu* FontName;
  TtvPopupMenu* FontSize;
  TtvPopupMenu* Border;
  TtvPopupMenu* Fill;
  TtvPopupMenu* Style;
};

// The font name and size open their galleries as combo boxes; border, fill and styles are
// drop-downs.
void AddDesignTab(TRibbonFiller& f, const TDesignMenus& menus)
{
  TTVCBRibbonTab* design = f.Tab(1003);
  TTVCBRibbonGroup* g = f.Group(design, 1106);
  AddButton(g, f.Act("acFontName"), true, rbComboBox, menus.FontName);
  AddButton(g, f.Act("acFontSize"), true, rbComboBox, menus.FontSize);
  AddSeparator(g);
  for (const char* name : {"acFontBold", "acFontItalic", "acFontUnderline", "acFontStrikeout"})
    AddButton(g, f.Act(name), false);
  AddSeparator(g);
  AddButton(g, f.Act("acFontColor"), false);
  g = f.Group(design, 1107);
  AddButton(g, f.Act("acShapeBorder"), false, rbDropdown, menus.Border);
  AddButton(g, f.Act("acShapeFill"), false, rbDropdown, menus.Fill);
  AddSeparator(g);
  AddButton(g, f.Act("acShapeStyles"), true, rbDropdown, menus.Style);
}

// Returns the separator before the zoom reset, which shows only with it.
TTVCBRibbonButton* AddViewTab(TRibbonFiller& f)
{
  // The three panel toggles are checkboxes and reflect their actions' checked state.
  TTVCBRibbonTab* view = f.Tab(1004);
  TTVCBRibbonGroup* g = f.Group(view, 1108);
  for (const char* name : {"acViewList", "acViewConsole", "acViewVars"})
    AddButton(g, f.Act(name), true, rbCheckbox);
  g = f.Group(view, 1109);
  AddButton(g, f.Act("acViewZoomOut"), false);
  AddButton(g, f.Act("acViewZoomLabel"), true, rbLabel);
  AddButton(g, f.Act("acViewZoomIn"), false);
  // Added by hand rather than with AddSeparator so it can start hidden.
  TTVCBRibbonButton* zoomSeparator = g->Buttons.Add();
  zoomSeparator->SetKind(rbSeparator);
  zoomSeparator->SetVisible(false);
  AddButton(g, f.Act("acViewZoomReset"), false);
  return zoomSeparator;
}

void AddHelpTab(TRibbonFiller& f)
{
  TTVCBRibbonTab* help = f.Tab(1005);
  TTVCBRibbonGroup* g = f.Group(help, 1110);
  AddButton(g, f.Act("acHelpWebPage"));
  AddButton(g, f.Act("acHelpFeedback"));
}

// Running the algorithm, shown only by the preview command.
TTVCBRibbonTab* AddRunTab(TRibbonFiller& f, TtvPopupMenu* stepTimeMenu)
{
  // Text id 1010 captions the tab; its colour is set explicitly rather than taken from the theme.
  TTVCBRibbonTab* run = f.Tab(1010);
  run->SetCustomColor(0x3A37A3u);
  TTVCBRibbonGroup* g = f.Group(run, 1111);
  AddButton(g, f.Act("acAlgClosePreview"));
  g = f.Group(run, 1112);
  AddButton(g, f.Act("acAlgRun"));
  AddButton(g, f.Act("acAlgPause"), false);
  AddButton(g, f.Act("acAlgStop"), false);
  g = f.Group(run, 1113);
  AddButton(g, f.Act("acAlgSteps"), true, rbCheckbox);
  AddSeparator(g);
  // The step time's button only drops its gallery down.
  AddButton(g, f.Act("acAlgStepTime"), true, rbDropdown, stepTimeMenu)->InvokeClickPopup = false;
  // Returned so BuildRibbon can hide it until the preview command shows it.
  return run;
}

TTVCBRibbonTab* AddTeacherTab(TRibbonFiller& f)
{
  // Groups appear in call order, not id order: 1114, 1116, 1117, then 1115. acInsertSelect also
  // sits on the insert tab, so one action drives two buttons.
  TTVCBRibbonTab* teacher = f.Tab(1011);
  teacher->SetCustomColor(0x47880Cu);
  TTVCBRibbonGroup* g = f.Group(teacher, 1114);
  AddButton(g, f.Act("acCollabUsers"));
  AddButton(g, f.Act("acCollabGroups"));
  g = f.Group(teacher, 1116);
  AddButton(g, f.Act("acInsertSelect"));
  AddButton(g, f.Act("acCollabInsertSection"), false);
  AddSeparator(g);
  AddButton(g, f.Act("acCollabDelAllSec"), false);
  AddSeparator(g);
  AddButton(g, f.Act("acCollabViewSections"), true, rbCheckbox);
  g = f.Group(teacher, 1117);
  AddButton(g, f.Act("acCollabBlockDel"));
  AddButton(g, f.Act("acCollabBlockLook"), false);
  AddButton(g, f.Act("acCollabBlockAll"));
  AddSeparator(g);
  AddButton(g, f.Act("acCollabUnblockDel"));
  AddButton(g, f.Act("acCollabUnblockLook"), false);
  AddButton(g, f.Act("acCollabUnblockAll"));
  g = f.Group(teacher, 1115);
  AddButton(g, f.Act("acCollabTest"));
  return teacher;
}

TTVCBRibbonTab* AddStudentTab(TRibbonFiller& f)
{
  // Shares text id 1011 with the teacher's tab; BuildRibbon shows at most one of the two.
  TTVCBRibbonTab* student = f.Tab(1011);
  student->SetCustomColor(0xB76000u);
  TTVCBRibbonGroup* g = f.Group(student, 0);
  AddButton(g, f.Act("acProjectUpdate"));
  AddButton(g, f.Act("acWelcomeReturn"));
  return student;
}

}  // namespace

// Action names are ASCII and converted as Latin-1; glyphs are multi-byte, so they are read as
// UTF-8.
QList<QPair<QString, QString>> RibbonIconGlyphs()
{
  QList<QPair<QString, QString>> glyphs;
  for (const TIconGlyph& icon : IconGlyphs)
    glyphs.append({QString::fromLatin1(icon.Action), QString::fromUtf8(icon.Glyph)});
  return glyphs;
}

// Icons are 32 px regardless of DPI. Both strips are drawn from the same table, the light-scheme
// strip in a darker grey and the dark-scheme strip in a lighter one, so one ImageIndex serves
// either. This must run before BuildRibbon, which hands the light strip to the ribbon, and before
// TestManagerHost reads ImageIndex.
void TMainForm::BuildIcons()
{
  const int size = 32;
  RibbonImageStripL = std::make_unique<TImageStrip>();
  RibbonImageStripD = std::make_unique<TImageStrip>();
  int next = 0;
  for (const TIconGlyph& icon : IconGlyphs) {
    const QString glyph = QString::fromUtf8(icon.Glyph);
    RibbonImageStripL->Add(GlyphIcon(glyph, 0x404040u, size));
    RibbonImageStripD->Add(GlyphIcon(glyph, 0xE8E8E8u, size));
    // Every name in the table must exist in the action list, since the result is dereferenced
    // without a check.
    ActionList1->Action(icon.Action)->setProperty("ImageIndex", next++);
  }
}

// Everything is scaled by s = dpi / 96: at 144 dpi, s = 1.5, so px(16) = 24 and px(25) =
// lround(37.5) = 38. This must run before BuildGalleries, which hands these lists to the menus.
void TMainForm::BuildPreviewImages()
{
  const double s = PixelsPerInch() / 96.0;
  const auto px = [s](double v) { return static_cast<int>(std::lround(v * s)); };
  const QColor line = ColorToQColor(0x444444u);
  const QColor frame = ColorToQColor(0xEEEEEEu);

  // Three swatches: 0 is framed and transparent (fill none), 1 and 2 are empty. The fill menu uses
  // 0 and 1, the border colour row uses 2.
  SwatchImages = std::make_unique<TtvImageList>(px(16), px(16));
  {
    QImage image(px(16), px(16), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setPen(frame);
    p.drawRect(0, 0, image.width() - 1, image.height() - 1);
    // The painter is ended before the image is added and then cleared and reused for the two blank
    // swatches.
    p.end();
    SwatchImages->Add(image);
    image.fill(Qt::transparent);
    SwatchImages->Add(image);
    SwatchImages->Add(image);
  }

  const int bw = px(100);
  const int bh = px(25);
  BorderPreviewImages = std::make_unique<TtvImageList>(bw, bh);
  // Every border preview gets a white ground with a light frame; these images are not cleared
  // first, because this fill covers them whole.
  const auto background = [&](QPainter& p) {
    p.fillRect(0, 0, bw, bh, Qt::white);
    p.setPen(frame);
    p.drawRect(0, 0, bw - 1, bh - 1);
  };
  const Qt::PenStyle dashes[] = {Qt::SolidLine, Qt::DashLine, Qt::DotLine, Qt::DashDotLine};
  for (const Qt::PenStyle dash : dashes) {
    QImage image(bw, bh, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&image);
    background(p);
    p.setPen(QPen(line, px(2), dash));
    // The dash line runs at mid-height with a 9 s margin at each end, px(2) wide.
    p.drawLine(QPointF(9 * s, bh / 2.0), QPointF(bw - 9 * s, bh / 2.0));
    p.end();
    BorderPreviewImages->Add(image);
  }
  QFont font(QStringLiteral("default"));
  font.setPixelSize(px(12));
  // Each width preview puts a label such as "3 pt" at the left and the line on the right half;
  // FlatCap keeps the line from growing past its end points as it thickens.
  for (int width = 1; width <= 15; ++width) {
    QImage image(bw, bh, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&image);
    background(p);
    p.setPen(QPen(line, px(width), Qt::SolidLine, Qt::FlatCap));
    p.drawLine(QPointF(bw / 2.0, bh / 2.0), QPointF(bw - 9 * s, bh / 2.0));
    p.setFont(font);
    p.setPen(line);
    const int textHeight = QFontMetrics(font).height();
    // The baseline is (bh − text height) / 2 + ascent, which centres the text's full height in the
    // image.
    p.drawText(QPointF(9 * s, (bh - textHeight) / 2.0 + QFontMetrics(font).ascent()),
               QString::number(width) + QStringLiteral(" pt"));
    p.end();
    BorderPreviewImages->Add(image);
  }

  const int sw = px(120);
  const int sh = px(80);
  StylePreviewImages = std::make_unique<TtvImageList>(sw, sh);
  // This order sets the image indices that NewStyleMenu's gallery cells pick by position.
  for (const TTVCBProjectObjectKind kind :
       {pokAssign, pokBreakpoint, pokCall, pokComment, pokIf, pokInput, pokStartStop}) {
    TTVCBPen pen;
    TTVCBBrush brush;
    TTVCBFont blockFont;
    GetDefaultBlockStyle(kind, pen, brush, blockFont);
    QImage image(sw, sh, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    QColor fill = ColorToQColor(brush.Color);
    // The block fill keeps the style's own alpha, so a translucent style shows as translucent.
    fill.setAlpha(brush.Alpha);
    p.fillRect(0, 0, sw, sh, fill);
    QPen border = CreateBlockPen(pen);
    // The width is forced to 1 so the frame drawn at sw−1, sh−1 stays inside the image whatever
    // the style's pen width.
    border.setWidth(1);
    p.setPen(border);
    p.drawRect(0, 0, sw - 1, sh - 1);
    QFont f = CreateSurfaceFont(blockFont);
    // The style's own font size is replaced so "Aa" fits the preview at any DPI.
    f.setPixelSize(px(25));
    p.setFont(f);
    p.setPen(ColorToQColor(blockFont.Color));
    p.drawText(QRect(0, 0, sw, sh), Qt::AlignCenter, QStringLiteral("Aa"));
    p.end();
    StylePreviewImages->Add(image);
  }
}

// Needs the swatch and preview lists from BuildPreviewImages and the step times; every action
// named here has to exist, since each is used without a check.
void TMainForm::BuildGalleries()
{
  const auto act = [this](const char* name) { return ActionList1->Action(name); };

  FontNameMenu = NewFontNameMenu(this, act("acFontNameDef"));
  FontSizeMenu = NewFontSizeMenu(this);
  StepTimeMenu = NewStepTimeMenu(this, StepTimes());
  BorderMenu = NewBorderMenu(this, act("acShapeBorderColor"), SwatchImages.get(), BorderPreviewImages.get());

  FillMenu = NewMenu(this, "FillMenu", 200, false, false);
  FillMenu->SetImages(SwatchImages.get());
  AddItem(FillMenu->Items(), mitSeparator, QString::fromUtf8("Wypełnienie"));
  // The "none" entry shows swatch 0 and the colour entry swatch 1; each row is given the images as
  // well as the menu.
  for (const auto& [name, image] : {std::pair{"acShapeFillNone", 0}, std::pair{"acShapeFillColor", 1}}) {
    TtvBaseMenuItem* item = AddActionItem(FillMenu->Items(), act(name));
    item->SetImages(SwatchImages.get());
    item->SetImageIndex(image);
  }

  StyleMenu = NewStyleMenu(this, act("acShapeStylesReset"), StylePreviewImages.get());

  UserMenu = NewMenu(this, "UserMenu", 200, false, false);
  AddItem(UserMenu->Items(), mitSeparator, QStringLiteral("CURRENT_USER"));
  for (const char* name : {"acOptions", "acProjectUpdate", "acWelcomeReturn"})
    AddActionItem(UserMenu->Items(), act(name));

  ConsoleMenu = NewMenu(this, "ConsoleMenu", 250, false, false);
  for (const char* name : {"acConsoleClear", "acConsoleCopyLast", "acConsoleVars", "acConsoleList"})
    AddActionItem(ConsoleMenu->Items(), act(name));

  // The command palette opens a gallery through the action it belongs to.
  const struct {
    const char* Action;
    TtvPopupMenu* Menu;
  } owners[] = {{"acFontName", FontNameMenu},  {"acFontSize", FontSizeMenu}, {"acAlgStepTime", StepTimeMenu},
                {"acShapeBorder", BorderMenu}, {"acShapeFill", FillMenu},    {"acShapeStyles", StyleMenu}};
  // All six menus are stored on their actions as QObject* properties, so this runs only after
  // every menu above has been built.
  for (const auto& o : owners)
    act(o.Action)->setProperty("ActionComponent", QVariant::fromValue(static_cast<QObject*>(o.Menu)));
}

// Expects BuildIcons and BuildGalleries to have run: it reads the light strip and the six menus.
void TMainForm::BuildRibbon()
{
  Ribbon->setObjectName(QStringLiteral("Ribbon"));
  Ribbon->SetMenuCaption(QStringLiteral("Plik"));
  Ribbon->MenuClick = [this](TTVCBRibbon&) { RibbonMainMenuClick(); };
  // The top bar is repainted on every tab change.
  Ribbon->OnTabChanged = [this](TTVCBRibbon&) { pnlTopBar->update(); };
  Ribbon->SetImagesD2(RibbonImageStripL.get());
  ScalePaletteFonts(Ribbon->Palette);

  // The tabs by index: 0 home, 1 insert, 2 design, 3 view, 4 help, 5 running the algorithm, 6 the
  // teacher's and 7 the student's classroom tab.
  TRibbonFiller filler(Ribbon->Tabs(), *ActionList1);
  AddHomeTab(filler);
  AddInsertTab(filler);
  AddDesignTab(filler, {FontNameMenu, FontSizeMenu, BorderMenu, FillMenu, StyleMenu});
  ZoomSeparator = AddViewTab(filler);
  AddHelpTab(filler);
  TTVCBRibbonTab* run = AddRunTab(filler, StepTimeMenu);
  TTVCBRibbonTab* teacher = AddTeacherTab(filler);
  TTVCBRibbonTab* student = AddStudentTab(filler);

  // The classroom tabs follow the session whenever the window is shown; the run tab waits
  // for the preview command.
  run->SetVisible(false);
  // Mode 1 shows the teacher's tab and mode 2 the student's; any other mode hides both.
  teacher->SetVisible(SessionMode() == 1);
  student->SetVisible(SessionMode() == 2);
  // Whichever tabs are visible, the window opens on the home tab.
  Ribbon->SetActiveTab(0);

  // The cast assumes the central widget's layout is a vertical box; the ribbon goes at position 1,
  // below whatever sits at 0.
  static_cast<QVBoxLayout*>(centralWidget()->layout())->insertWidget(1, Ribbon);
}
