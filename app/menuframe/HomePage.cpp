/*
 * Builds the file menu's Home page. At the top is a row with a button that runs the blank-project
 * command and a drop-down button that hands over to the frame through OnMoreTemplates. Below it is
 * a list of recent projects. Refresh reloads that list from the host's settings and stores each
 * full path in an item role, which the delegate paints and the click handler reads back. A click
 * stops the interpreter and asks the project commands to open the path. By their answer it reloads
 * the list, drops the selection or reports the open through OnProjectOpened.
 */
#include "app/menuframe/HomePage.h"

#include "app/LanguagePack.h"
#include "app/ProjectCommands.h"
#include "app/Settings.h"
#include "app/WindowAppearance.h"
#include "ui/buttons/Button.h"
#include "ui/buttons/PaintHelpers.h"
#include "ui/buttons/PointerOver.h"
#include "ui/theme/Dpi.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

namespace {

// Each entry's height in unscaled pixels, split into two equal lines by paint; only the indent is
// scaled.
constexpr int RecentItemHeight = 60;
// The role holding an entry's full path; the item's display text has only the base name, so paint
// and RecentClicked read the path from here.
constexpr int RecentPathRole = Qt::UserRole + 1;

// The recent entries: the file's name above, its full path in italics below.
class TRecentDelegate : public QStyledItemDelegate {
public:
  // The palette is fetched through this function on every paint, so a changed colour scheme shows
  // without replacing the delegate.
  TRecentDelegate(QObject* parent, std::function<TTVCBPalette()> scheme)
      : QStyledItemDelegate(parent), FScheme(std::move(scheme))
  {
  }

  // The same height for every entry, matching the uniform item sizes the list is told to assume;
  // width 0 leaves the width to the list.
  QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override { return {0, RecentItemHeight}; }

  void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override
  {
    const TTVCBPalette s = FScheme();
    const QRect r = option.rect;
    // Under a modal window, such as the save question a click opens, the entry clicked does
    // not stay pressed.
    const bool reachable = option.widget == nullptr || !BlockedByModalWindow(*option.widget);
    const bool selected = reachable && (option.state & QStyle::State_Selected);
    p->fillRect(r, ColorToQColor(selected ? s.ButtonFacePressed : s.DialogColor));
    p->setPen(ColorToQColor(s.TextColor));
    const QString path = index.data(RecentPathRole).toString();
    const int indent = Scale(10);
    const int half = r.height() / 2;
    QFont name = option.font;
    // The name is 2 pixels larger than the list font, which the constructor sets to 12, so 14
    // pixels, and is elided at the right to the width left after both indents.
    name.setPixelSize(option.font.pixelSize() + 2);
    // At a height of 60, half is 30: the name fills the entry's first 30 rows and the path the
    // next 30.
    QRect upper(r.left() + indent, r.top(), r.width() - 2 * indent, half);
    p->setFont(name);
    p->drawText(upper, Qt::AlignLeft | Qt::AlignVCenter,
                QFontMetrics(name).elidedText(QFileInfo(path).completeBaseName(), Qt::ElideRight, upper.width()));
    QFont full = option.font;
    full.setItalic(true);
    // The lower box takes height minus half, so an odd row height gives its extra pixel to the
    // path line.
    QRect lower(r.left() + indent, r.top() + half, r.width() - 2 * indent, r.height() - half);
    p->setFont(full);
    p->drawText(lower, Qt::AlignLeft | Qt::AlignVCenter,
                QFontMetrics(full).elidedText(path, Qt::ElideRight, lower.width()));
  }

private:
  std::function<TTVCBPalette()> FScheme;
};

}  // namespace

// Lays the page out top to bottom: the fixed 40-pixel new-project row between spacings, the
// heading, then the list taking all spare height through stretch factor 1; pnlHomeNew must exist
// before BuildNewProjectRow fills it.
TMenuHomePage::TMenuHomePage(const TNDMenuFrameHost& host, QWidget* parent) : TMenuPage("pgHome", host, parent)
{
  auto* homeLayout = new QVBoxLayout(this);
  homeLayout->setContentsMargins(20, 10, 20, 10);
  homeLayout->setSpacing(10);
  pnlHomeNew = new QWidget(this);
  pnlHomeNew->setObjectName(QStringLiteral("pnlHomeNew"));
  pnlHomeNew->setFixedHeight(40);
  homeLayout->addSpacing(10);
  homeLayout->addWidget(pnlHomeNew);
  homeLayout->addSpacing(10);
  lbTitleRecent = new QLabel(this);
  lbTitleRecent->setObjectName(QStringLiteral("lbTitleRecent"));
  QFont titleFont = lbTitleRecent->font();
  titleFont.setPixelSize(17);
  lbTitleRecent->setFont(titleFont);
  homeLayout->addWidget(lbTitleRecent);
  lstRecent = new QListWidget(this);
  lstRecent->setObjectName(QStringLiteral("lstRecent"));
  lstRecent->setFrameShape(QFrame::NoFrame);
  lstRecent->setUniformItemSizes(true);
  QFont listFont = lstRecent->font();
  listFont.setPixelSize(12);
  lstRecent->setFont(listFont);
  // The delegate is parented to the list, so it is destroyed with it, and it reads the page's
  // scheme only when painting.
  lstRecent->setItemDelegate(new TRecentDelegate(lstRecent, [this] { return Scheme(); }));
  lstRecent->setContentsMargins(20, 20, 20, 20);
  // The handler reads selectedItems rather than the clicked item, relying on the click having
  // selected the entry.
  connect(lstRecent, &QListWidget::itemClicked, this, [this] { RecentClicked(); });
  homeLayout->addWidget(lstRecent, 1);
  BuildNewProjectRow();
}

// Fills pnlHomeNew with the two buttons, kept at the left by the trailing stretch.
void TMenuHomePage::BuildNewProjectRow()
{
  auto* row = new QHBoxLayout(pnlHomeNew);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(10);
  FNewBlankButton = new TTVCBButton(pnlHomeNew);
  FNewBlankButton->setObjectName(QStringLiteral("FNewBlankButton"));
  FNewBlankButton->GlyphSize = QPoint(24, 24);
  // A blank sheet with an accent dot at its lower right corner.
  FNewBlankButton->OnDrawGlyph = [this](TTVCBButton& button, QPainter& p, const QRect& g) {
    // The glyph is measured in fifths of its box: in a 24-pixel box b is 4, the page is inset 2 at
    // the sides and 4 at top and bottom, and d is RoundEven(6).
    const int b = g.width() / 5;
    const QRect page = g.adjusted(b / 2, b, -(b / 2), -b);
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(ColorToQColor(button.FontColor()), ScaleF(1.0)));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(page).adjusted(0.5, 0.5, -0.5, -0.5));
    const int d = RoundEven(1.5 * b);
    // right and bottom are the first coordinates past the page, one beyond what QRect::right() and
    // bottom() give.
    const int right = page.left() + page.width();
    const int bottom = page.top() + page.height();
    p.setPen(Qt::NoPen);
    p.setBrush(ColorToQColor(Accent()));
    // The dot starts d inside the corner and is d + b across, so it overhangs the page by b: 10
    // across with the numbers above.
    p.drawEllipse(QRect(right - d, bottom - d, d + b, d + b));
    p.restore();
  };
  FNewBlankButton->OnClick = [this](TTVCBButton&) {
    // Runs the main window's command by its action name; without Execute the click does nothing.
    if (Host().Execute) Host().Execute("acProjectNewBlank");
  };
  FMoreTemplatesButton = new TTVCBButton(pnlHomeNew);
  FMoreTemplatesButton->setObjectName(QStringLiteral("FMoreTemplatesButton"));
  FMoreTemplatesButton->SetDropDownArrow(true);
  FMoreTemplatesButton->OnClick = [this](TTVCBButton&) {
    // The page itself never switches pages; with OnMoreTemplates unset the click does nothing.
    if (OnMoreTemplates) OnMoreTemplates();
  };
  row->addWidget(FNewBlankButton);
  row->addWidget(FMoreTemplatesButton);
  row->addStretch(1);
}

void TMenuHomePage::Refresh()
{
  // Cleared first, so without settings the list ends up empty rather than stale; entries then
  // follow the order of RecentProjects.
  lstRecent->clear();
  if (Host().Settings == nullptr) return;
  for (const QString& path : Host().Settings->RecentProjects) {
    auto* item = new QListWidgetItem(QFileInfo(path).completeBaseName(), lstRecent);
    item->setData(RecentPathRole, path);
    item->setToolTip(path);
  }
  // No entry shows as selected or current when the page is entered.
  lstRecent->clearSelection();
  lstRecent->setCurrentRow(-1);
}

void TMenuHomePage::RecentClicked()
{
  // The interpreter is stopped before anything else, even when no entry turns out to be selected.
  if (Host().StopInterpreter) Host().StopInterpreter();
  const QList<QListWidgetItem*> selected = lstRecent->selectedItems();
  if (selected.isEmpty() || Host().Commands == nullptr) return;
  const QString path = selected.constFirst()->data(RecentPathRole).toString();
  // Painted again under the question that may open, without its press.
  lstRecent->viewport()->update();
  // rrMissing rebuilds the list from settings, which also leaves nothing selected; rrKept only
  // drops the selection; rrOpened drops it and then calls OnProjectOpened.
  switch (Host().Commands->OpenRecent(path)) {
    case TNDProjectCommands::rrMissing: Refresh(); return;
    case TNDProjectCommands::rrKept: lstRecent->clearSelection(); return;
    case TNDProjectCommands::rrOpened:
      lstRecent->clearSelection();
      if (OnProjectOpened) OnProjectOpened();
      return;
  }
}

void TMenuHomePage::ApplyLanguage(const TNDLanguagePack& texts)
{
  // Texts come from the pack passed in, not from the host's current one, so the caller picks the
  // language.
  FNewBlankButton->SetCaption(texts.GetText(1509));
  FMoreTemplatesButton->SetCaption(texts.GetText(1510));
  lbTitleRecent->setText(texts.GetText(2032));
}

void TMenuHomePage::ApplyColors(const TTVCBPalette& scheme)
{
  SetMenuBackground(pnlHomeNew, scheme.DialogColor);
  // The heading takes the accent rather than the text colour; the list's fill matches the
  // delegate's unselected DialogColor, so rows blend with the empty area below them.
  SetMenuFontColor(lbTitleRecent, Accent());
  StylePageButton(FNewBlankButton, scheme);
  FNewBlankButton->ApplyStyleToSiblings();
  FNewBlankButton->update();
  SetMenuBackground(lstRecent, scheme.DialogColor);
  lstRecent->update();
  SetControlDarkMode(lstRecent, IsDarkPalette(scheme));
}
