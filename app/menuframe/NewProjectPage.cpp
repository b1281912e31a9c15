/*
 * Builds the New Project page: a search field in a painted rounded panel above an icon-mode list
 * of template cards. FillTemplateList loads the template names into FFilterItems, and
 * TemplateFilterChange rebuilds the visible list from them on every keystroke. Clicking a card
 * reads its template index and stops the interpreter. It then asks through the project commands
 * whether the current project may be replaced and, if it may, resets the project and builds the
 * template into it. ApplyLanguage is what first fills the list, so no card shows before it runs.
 */
#include "app/menuframe/NewProjectPage.h"

#include "app/LanguagePack.h"
#include "app/LanguageTables.h"
#include "app/ProjectCommands.h"
#include "app/ProjectTemplates.h"
#include "app/WindowAppearance.h"
#include "app/menuframe/MenuPaintPanel.h"
#include "app/menuframe/TemplateCards.h"
#include "app/menuframe/TemplateThumbnails.h"
#include "flowchart/model/AlgorithmProject.h"
#include "flowchart/model/EditorLink.h"
#include "ui/theme/Dpi.h"
#include "ui/theme/Shading.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QVBoxLayout>

#include <cmath>

namespace {

// The search panel's height and the room around the search field.
constexpr int SearchPanelHeight = 65;
// At first this is used for all four margins; pgNewResize later replaces the side margins.
constexpr int SearchSpacing = 20;

}  // namespace

TMenuNewProjectPage::TMenuNewProjectPage(const TNDMenuFrameHost& host, QWidget* parent)
    : TMenuPage("pgNew", host, parent)
{
  auto* newLayout = new QVBoxLayout(this);
  newLayout->setContentsMargins(0, 0, 0, 0);
  newLayout->setSpacing(0);

  // Filtered for its resizes, which recompute the field's side margins.
  pnlNewSearch = new TMenuPaintPanel("pnlNewSearch", this, [this](QWidget* w) { pnlNewSearchPaint(w); });
  pnlNewSearch->setFixedHeight(SearchPanelHeight);
  pnlNewSearch->installEventFilter(this);
  auto* searchLayout = new QHBoxLayout(pnlNewSearch);
  searchLayout->setContentsMargins(SearchSpacing, SearchSpacing, SearchSpacing, SearchSpacing);
  searchLayout->setAlignment(Qt::AlignTop);
  TemplateFilter = new QLineEdit(pnlNewSearch);
  TemplateFilter->setObjectName(QStringLiteral("TemplateFilter"));
  TemplateFilter->setFrame(false);
  QFont filterFont = TemplateFilter->font();
  filterFont.setPixelSize(13);
  TemplateFilter->setFont(filterFont);
  // Filtered for focus changes, which repaint the panel's focus ring.
  TemplateFilter->installEventFilter(this);
  searchLayout->addWidget(TemplateFilter, 0, Qt::AlignTop);
  newLayout->addWidget(pnlNewSearch);

  ListView1 = new QListWidget(this);
  ListView1->setObjectName(QStringLiteral("ListView1"));
  ListView1->setFrameShape(QFrame::NoFrame);
  ListView1->setViewMode(QListView::IconMode);
  ListView1->setMovement(QListView::Static);
  ListView1->setResizeMode(QListView::Adjust);
  ListView1->setWrapping(true);
  ListView1->setSortingEnabled(false);
  ListView1->setSpacing(Scale(8));
  ListView1->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  ListView1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // Hover feedback: the cards read State_MouseOver, which needs the mouse tracked.
  ListView1->setMouseTracking(true);
  ListView1->viewport()->setAttribute(Qt::WA_Hover);
  newLayout->addWidget(ListView1, 1);

  // The thumbnails are drawn once, at the current scale, before the cards delegate that is handed
  // them is created.
  DrawTemplateThumbnails(ImageListFakeNew, ScaleF(1.0));
  FCards = new TTemplateCards(ImageListFakeNew, ListView1);
  FCards->Scheme = [this] { return Scheme(); };
  // Pictures are found by caption, not by row, so a filtered list still shows each template's own
  // picture.
  FCards->PictureOf = [](const QString& caption) { return TemplateIndexOf(caption); };
  ListView1->setItemDelegate(FCards);

  QObject::connect(TemplateFilter, &QLineEdit::textChanged, this,
                   [this](const QString& text) { TemplateFilterChange(text); });
  QObject::connect(ListView1, &QListWidget::itemClicked, this, [this](QListWidgetItem*) { ListView1Click(); });
}

// Clearing a non-empty field fires textChanged, which shows every template again.
void TMenuNewProjectPage::Refresh() { TemplateFilter->clear(); }

void TMenuNewProjectPage::ApplyLanguage(const TNDLanguagePack& texts)
{
  TemplateFilter->setPlaceholderText(texts.GetText(2033));
  FillTemplateList();
}

void TMenuNewProjectPage::ApplyColors(const TTVCBPalette& scheme)
{
  const bool dark = IsDarkPalette(scheme);
  SetMenuFontColor(ListView1, scheme.TextColor);
  SetMenuBackground(ListView1, scheme.DialogColor);
  SetMenuFontColor(TemplateFilter, scheme.TextColor);
  QPalette filterPalette = TemplateFilter->palette();
  // The placeholder grey is the same in both schemes.
  filterPalette.setColor(QPalette::PlaceholderText, QColor(0x99, 0x99, 0x99));
  TemplateFilter->setPalette(filterPalette);
  // In a dark scheme the field is the dialog colour lightened by 0.1; in a light one it is white.
  // The search panel paints its rounded box in this same Base colour.
  SetMenuBackground(TemplateFilter, dark ? Lighten(scheme.DialogColor, 0.1) : 0xFFFFFFu);
  SetControlDarkMode(ListView1, dark);
  pnlNewSearch->update();
  ListView1->viewport()->update();
}

// The leading :: calls the free function over TemplateNames rather than this member.
int TMenuNewProjectPage::TemplateIndexOf(const QString& caption) { return ::TemplateIndexOf(caption, TemplateNames); }

void TMenuNewProjectPage::FillTemplateList()
{
  // The filter lets go of its old set, the list gets the six names, and the filter takes them
  // as its new complete set; a search typed before shows through the new names.
  FFilterItems.clear();
  ListView1->clear();
  for (const QString& name : TemplateNames)
    FFilterItems << name;
  TemplateFilterChange(TemplateFilter->text());
}

void TMenuNewProjectPage::TemplateFilterChange(const QString& text)
{
  // The list is rebuilt from scratch on each call, dropping any selection. Matching is a
  // case-insensitive substring test, and an empty text shows every name in order.
  ListView1->clear();
  for (const QString& caption : FFilterItems)
    if (text.isEmpty() || caption.contains(text, Qt::CaseInsensitive)) ListView1->addItem(caption);
  ListView1->viewport()->update();
}

void TMenuNewProjectPage::pgNewResize()
{
  // The side margins are 18% of the panel's width, so the field narrows with the page: an
  // 800-pixel panel gives 144 on each side.
  const int side = static_cast<int>(std::lround(pnlNewSearch->width() * 0.18));
  pnlNewSearch->layout()->setContentsMargins(side, SearchSpacing, side, SearchSpacing);
}

bool TMenuNewProjectPage::eventFilter(QObject* watched, QEvent* event)
{
  if (watched == pnlNewSearch && event->type() == QEvent::Resize) pgNewResize();
  // The focus ring follows the search field's focus.
  if (watched == TemplateFilter && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut))
    pnlNewSearch->update();
  // The base result is returned, so no event is consumed here.
  return TMenuPage::eventFilter(watched, event);
}

void TMenuNewProjectPage::pnlNewSearchPaint(QWidget* panel)
{
  const double s = ScaleF(1.0);
  // The rounded box reaches 10 scaled pixels past the field on every side, with 20-pixel scaled
  // corners. It is filled with the field's own Base colour, so the frameless field and the box
  // read as one.
  const int grow = static_cast<int>(std::lround(10 * s));
  const QRectF r = QRectF(TemplateFilter->geometry().adjusted(-grow, -grow, grow, grow));
  QPainter p(panel);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  p.setBrush(TemplateFilter->palette().color(QPalette::Base));
  p.drawRoundedRect(r, 20 * s, 20 * s);
  // The accent ring is drawn only while the field has focus.
  if (TemplateFilter->hasFocus()) {
    p.setPen(QPen(ColorToQColor(Accent()), 2.0));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(r, 20 * s, 20 * s);
  }
}

bool TMenuNewProjectPage::MayReplaceProject()
{
  // Requires Host().Commands, which ListView1Click checks before calling this.
  TNDProjectCommands& commands = *Host().Commands;
  // The save question's answer goes to MayDiscard, whose result alone decides whether the template
  // is built.
  return commands.MayDiscard(commands.SaveChangesPrompt(true));
}

void TMenuNewProjectPage::BuildSelectedTemplate(int index)
{
  TNDProjectCommands& commands = *Host().Commands;
  const TNDProjectCommandHooks& hooks = commands.Hooks;
  // Each hook is optional. Insert mode ends and the project is reset before the template is built
  // into it. OnProjectCreated then runs before the project manager and the editor's variables are
  // refreshed.
  if (hooks.EndInsertMode) hooks.EndInsertMode();
  TTVCBAlgorithmProject& project = commands.Project();
  project.Reset();
  if (hooks.ClearConsole) hooks.ClearConsole();
  BuildProjectTemplate(project, index);
  if (OnProjectCreated) OnProjectCreated();
  if (hooks.ResetProjectManager) hooks.ResetProjectManager();
  if (Host().Editor != nullptr) Host().Editor->RefreshVariables();
  // The function list must show the new project: a reset sends no change notification, and
  // the new function's notification comes before it is named "f".
  if (hooks.ShowFirstFunction) hooks.ShowFirstFunction();
}

void TMenuNewProjectPage::ListView1Click()
{
  const QList<QListWidgetItem*> selected = ListView1->selectedItems();
  if (selected.isEmpty() || Host().Commands == nullptr) return;
  // Read before the question: its dialog runs an event loop, in which the list may change.
  const int index = TemplateIndexOf(selected.first()->text());
  // Repainted before the save question may open its modal dialog.
  ListView1->viewport()->update();
  if (Host().StopInterpreter) Host().StopInterpreter();
  if (MayReplaceProject()) BuildSelectedTemplate(index);
  // The editor relays out and repaints whether or not a template was built.
  if (ITVCBAlgorithmEditor* editor = Host().Editor) {
    editor->Relayout();
    editor->Invalidate();
  }
  // No card stays selected after the click, whatever the answer was.
  ListView1->clearSelection();
}
