/*
 * Builds the wizard's page for choosing which main-window commands a test locks: an available list
 * and a locked list, with Add and Remove buttons between them. Fill reads the host's actions into
 * FActions and splits them between the two lists. Each row stores only an action index, and the
 * rows' text and icon are looked up in FActions whenever a row is painted or sorted. AddLock and
 * DelLock move the first selected row across and re-sort the list it lands in. LockedIndexes reads
 * the locked list back for the setup.
 */
#include "collab/forms/TestMngLockPage.h"

#include "collab/forms/TestMngListDelegate.h"
#include "ui/buttons/Button.h"
#include "ui/text/DisplayText.h"
#include "ui/theme/Dpi.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// A row keeps the action's Index from the host's list, not its own row number, so moving and
// re-sorting rows never changes which command a row stands for.
constexpr int IndexRole = Qt::UserRole;

// Only A to Z are folded; every other character, accented capitals included, is compared by its
// code unit as it stands.
QChar AsciiLower(QChar c) { return c >= QLatin1Char('A') && c <= QLatin1Char('Z') ? QChar(c.unicode() + 32) : c; }

}  // namespace

// Fill adds these to the available list in this order, skipping any name the host's actions lack;
// that list keeps this order until a Remove re-sorts it.
const std::vector<const char*>& LockableActionNames()
{
  static const std::vector<const char*> names = {
      // block insertion
      "acInsertFunc", "acInsertBlockAssign", "acInsertBlockOutput", "acInsertBlockCall", "acInsertBlockIf",
      "acInsertBlockWhile", "acInsertBlockFor", "acInsertBlockRepeat", "acInsertBlockBreakpoint",
      "acInsertBlockComment",
      // window commands
      "acOptions", "acViewPalette", "acProjectUpdate",
      // editing
      "acCopy", "acCut", "acPaste", "acDelete", "acUndo", "acRedo", "acClearClipbrd", "acBlockContent",
      // console
      "acConsoleClear", "acConsoleCopyLast", "acConsoleVars", "acConsoleList",
      // formatting
      "acFontName", "acFontSize", "acFontBold", "acFontItalic", "acFontUnderline", "acFontStrikeout", "acFontColor",
      "acShapeBorder", "acShapeFill", "acShapeStylesReset"};
  return names;
}

// Example: a hint "<b>Copy</b><br>Copies the block" gives "Copy"; with "<b>" but no "</b>" after
// it, everything after "<b>" is kept. A caption "Paste<br>text" gives "Paste text" before
// StripTags runs.
QString ActionDisplayText(const TTestMngAction& action)
{
  const bool byHint = action.Caption.isEmpty() || action.Name == QLatin1String("acFontName")
                      || action.Name == QLatin1String("acFontSize");
  QString text = byHint ? action.Hint : action.Caption;
  const qsizetype bold = text.indexOf(QLatin1String("<b>"));
  if (bold >= 0) {
    const qsizetype end = text.indexOf(QLatin1String("</b>"));
    text = end > bold ? text.mid(bold + 3, end - bold - 3) : text.mid(bold + 3);
  }
  text.replace(QLatin1String("<br>"), QLatin1String(" "));
  return QString::fromStdString(StripTags(text.toStdString()));
}

// Two texts that differ only in ASCII case order neither way, so the stable sort keeps their
// earlier order. When one text is a prefix of the other, the shorter one comes first: "Cut" before
// "cut all".
bool LessIgnoringAsciiCase(const QString& a, const QString& b)
{
  const qsizetype n = std::min(a.size(), b.size());
  for (qsizetype i = 0; i < n; ++i) {
    const QChar x = AsciiLower(a.at(i));
    const QChar y = AsciiLower(b.at(i));
    if (x != y) return x < y;
  }
  return a.size() < b.size();
}

TTestMngLockPage::TTestMngLockPage(const TTestMngContext& context, QAction* addLock, QAction* delLock, QWidget* parent)
    : QWidget(parent), FContext(context)
{
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(Scale(15), Scale(15), Scale(15), Scale(15));
  layout->setSpacing(0);

  // The delegate is the list's child and goes with it; its Text and Icon read FActions at paint
  // time, so rows drawn before Fill show no text or icon.
  const auto makeList = [this, &context](QWidget* panel, QLabel*& label, QListWidget*& list, const QString& caption,
                                         const char* name) {
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(Scale(5), 0, Scale(5), 0);
    column->setSpacing(Scale(10));
    label = new QLabel(caption, panel);
    column->addWidget(label);
    list = new QListWidget(panel);
    list->setObjectName(QString::fromLatin1(name));
    list->setFrameShape(QFrame::NoFrame);
    list->setMouseTracking(true);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->setTextElideMode(Qt::ElideRight);
    auto* rows = new TTestMngListDelegate(context, 28, list);
    rows->TextLeft = 30;
    rows->Text = [this](const QModelIndex& index) { return DisplayText(index.data(IndexRole).toInt()); };
    rows->Icon = [this](const QModelIndex& index) {
      const TTestMngAction* action = ActionAt(index.data(IndexRole).toInt());
      return action != nullptr ? action->Icon : QIcon();
    };
    list->setItemDelegate(rows);
    column->addWidget(list, 1);
  };

  pnlLocked1 = new QWidget(this);
  makeList(pnlLocked1, lblAvail, VSTActionsAvail, QStringLiteral("Dostępne akcje:"), "VSTActionsAvail");
  // The middle column is 120 pixels wide, or as wide as the longer caption of the language in
  // use needs; its layout follows a caption changed while the page is hidden.
  pnlLocked3 = new QWidget(this);
  // The fixed horizontal policy keeps the middle column out of the share-out, so the two lists
  // (stretch 1 each) split the rest equally.
  pnlLocked3->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
  pnlLocked3->setMinimumWidth(Scale(120));
  auto* middle = new QVBoxLayout(pnlLocked3);
  middle->setContentsMargins(Scale(2), 0, Scale(2), 0);
  middle->setSpacing(Scale(10));
  middle->addStretch(1);
  btnAddLock = new TTVCBButton(pnlLocked3);
  btnAddLock->SetAction(addLock);
  btnDelLock = new TTVCBButton(pnlLocked3);
  btnDelLock->SetAction(delLock);
  for (TTVCBButton* button : {btnAddLock, btnDelLock}) {
    // Both as wide as the column, the Remove button right below the Add button.
    button->SetAutoSize(false);
    button->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    middle->addWidget(button);
  }
  middle->addStretch(1);
  pnlLocked2 = new QWidget(this);
  makeList(pnlLocked2, lblBlock, VSTActionsBlock, QStringLiteral("Zablokowane akcje:"), "VSTActionsBlock");
  layout->addWidget(pnlLocked1, 1);
  layout->addWidget(pnlLocked3);
  layout->addWidget(pnlLocked2, 1);

  // A double click runs the command as its button would, enabled state included.
  const auto run = [this](QAction* action) {
    // The window's rules run first, so isEnabled reflects the selection the double click has just
    // made rather than an older state.
    if (FContext.UpdateActions) FContext.UpdateActions();
    if (action->isEnabled()) action->trigger();
  };
  connect(VSTActionsAvail, &QListWidget::itemDoubleClicked, this, [run, addLock] { run(addLock); });
  connect(VSTActionsBlock, &QListWidget::itemDoubleClicked, this, [run, delLock] { run(delLock); });
  // Every selection change re-runs the window's rules, so Add and Remove follow CanAdd and
  // CanDelete.
  for (QListWidget* list : {VSTActionsAvail, VSTActionsBlock})
    connect(list, &QListWidget::itemSelectionChanged, this, [this] {
      if (FContext.UpdateActions) FContext.UpdateActions();
    });
}

// Returns the first action with this name, or -1 when the name is absent or FActions is still
// empty.
std::int32_t TTestMngLockPage::IndexOfName(const char* name) const
{
  for (const TTestMngAction& action : FActions)
    if (action.Name == QLatin1String(name)) return action.Index;
  return -1;
}

const TTestMngAction* TTestMngLockPage::ActionAt(std::int32_t index) const
{
  const auto found =
      std::find_if(FActions.begin(), FActions.end(), [index](const TTestMngAction& a) { return a.Index == index; });
  return found != FActions.end() ? &*found : nullptr;
}

QString TTestMngLockPage::DisplayText(std::int32_t index) const
{
  const TTestMngAction* action = ActionAt(index);
  return action != nullptr ? ActionDisplayText(*action) : QString();
}

QListWidgetItem* TTestMngLockPage::AddNode(QListWidget& list, std::int32_t index)
{
  auto* item = new QListWidgetItem(&list);
  item->setData(IndexRole, index);
  // The plain text serves accessibility and keyboard search; the delegate paints its own.
  item->setText(DisplayText(index));
  return item;
}

void TTestMngLockPage::Fill()
{
  // Each Fill starts over: any locks picked at an earlier showing are dropped, and both lists stay
  // empty when the host gives no Actions.
  FActions = FContext.Host->Actions ? FContext.Host->Actions() : std::vector<TTestMngAction>();
  VSTActionsAvail->clear();
  VSTActionsBlock->clear();
  // The always-locked command goes first into the locked list, and CanDelete refuses to move it
  // back. When the host lacks it, FInputIndex is -1 and every locked row can be removed.
  FInputIndex = IndexOfName(AlwaysLockedActionName);
  if (FInputIndex >= 0) AddNode(*VSTActionsBlock, FInputIndex);
  for (const char* name : LockableActionNames())
    if (const std::int32_t index = IndexOfName(name); index >= 0) AddNode(*VSTActionsAvail, index);
}

bool TTestMngLockPage::CanAdd() const { return !VSTActionsAvail->selectedItems().isEmpty(); }

bool TTestMngLockPage::CanDelete() const
{
  const QList<QListWidgetItem*> selected = VSTActionsBlock->selectedItems();
  // Only the first selected row is checked, matching Move, which moves only that row.
  return !selected.isEmpty() && selected.first()->data(IndexRole).toInt() != FInputIndex;
}

void TTestMngLockPage::Move(QListWidget& from, QListWidget& to)
{
  const QList<QListWidgetItem*> selected = from.selectedItems();
  if (selected.isEmpty()) return;
  const std::int32_t index = selected.first()->data(IndexRole).toInt();
  // The row is taken out and deleted before a fresh row is added to the target. Because Sort
  // rebuilds the target, nothing stays selected in it afterwards.
  delete from.takeItem(from.row(selected.first()));
  AddNode(to, index);
  Sort(to);
}

void TTestMngLockPage::AddLock()
{
  if (CanAdd()) Move(*VSTActionsAvail, *VSTActionsBlock);
}

void TTestMngLockPage::DelLock()
{
  if (CanDelete()) Move(*VSTActionsBlock, *VSTActionsAvail);
}

void TTestMngLockPage::Sort(QListWidget& list)
{
  std::vector<std::int32_t> indexes;
  for (int row = 0; row < list.count(); ++row)
    indexes.push_back(list.item(row)->data(IndexRole).toInt());
  // Display texts are looked up anew at each comparison, so the order follows the captions of the
  // language loaded by the last Fill.
  std::stable_sort(indexes.begin(), indexes.end(), [this](std::int32_t a, std::int32_t b) {
    return LessIgnoringAsciiCase(DisplayText(a), DisplayText(b));
  });
  // clear deletes the old items; the rows are rebuilt from the sorted indexes. Example: moving
  // Paste into [Copy, Undo] gives [Copy, Paste, Undo].
  list.clear();
  for (std::int32_t index : indexes)
    AddNode(list, index);
}

std::vector<std::int32_t> TTestMngLockPage::LockedIndexes() const
{
  // The result is in the list's row order and includes the always-locked command whenever Fill
  // found it.
  std::vector<std::int32_t> indexes;
  for (int row = 0; row < VSTActionsBlock->count(); ++row)
    indexes.push_back(VSTActionsBlock->item(row)->data(IndexRole).toInt());
  return indexes;
}

void TTestMngLockPage::ApplyTheme()
{
  ApplyListColors(*VSTActionsAvail, FContext);
  ApplyListColors(*VSTActionsBlock, FContext);
  update();
}

void TTestMngLockPage::paintEvent(QPaintEvent* event)
{
  QWidget::paintEvent(event);
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  for (QListWidget* list : {VSTActionsAvail, VSTActionsBlock}) {
    // The lists have no frame of their own, so each gets a rounded frame drawn 3 scaled pixels
    // outside its edges, in page coordinates taken through mapTo.
    const QRect inPage(list->mapTo(this, QPoint(0, 0)), list->size());
    painter.setPen(QPen(ColorToQColor(FContext.Scheme().FrameColor), 1));
    painter.drawRoundedRect(QRectF(inPage.adjusted(-Scale(3), -Scale(3), Scale(3), Scale(3))), ScaleF(5), ScaleF(5));
  }
}
