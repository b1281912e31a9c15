/*
 * Edits one test section: its name, a host widget for the statement editor, and a grid of final
 * conditions. The rows come from the section through SectionToRows and go back through
 * RowsToSection. FLoadingGrid keeps the check-box handler quiet while rows are being built. The
 * new and remove buttons mirror the window's actions, and each command first checks its action's
 * enabled state. After the grid's current cell changes, and after each command, the page calls
 * UpdateActions so that the window re-evaluates those states.
 */
#include "windows/funcsmng/SectionPage.h"

#include "flowchart/model/SectionBlock.h"
#include "ui/buttons/Button.h"
#include "ui/theme/Dpi.h"
#include "windows/FormWidgets.h"
#include "windows/funcsmng/PageWidgets.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QVBoxLayout>

TSectionPage::TSectionPage(const TFuncsMngPageContext& context, const TSectionPageActions& actions, QWidget* parent)
    : QWidget(parent), FContext(context), FNewCondition(actions.NewCondition), FRemoveCondition(actions.RemoveCondition)
{
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(CreateNamePanel());

  Splitter2 = new TLineSplitter(Qt::Vertical, this);
  QWidget* pnlSecCode = CreateCodePanel();
  QWidget* pnlSecFin = CreateConditionsPanel();
  Splitter2->addWidget(pnlSecCode);
  Splitter2->addWidget(pnlSecFin);
  // Every time the user drags the splitter, the two parts are rebalanced.
  connect(Splitter2, &QSplitter::splitterMoved, this, [this] { BalanceSectionPage(); });
  layout->addWidget(Splitter2, 1);
}

QWidget* TSectionPage::CreateNamePanel()
{
  auto* pnlSec1 = new TPaintPanel(this);
  FFramePanel = pnlSec1;
  auto* sec1 = new QVBoxLayout(pnlSec1);
  sec1->setContentsMargins(Scale(14), Scale(14), Scale(14), Scale(14));
  edtSecName = NewEdit(pnlSec1);
  edtSecName->installEventFilter(this);
  sec1->addWidget(edtSecName);
  pnlSec1->OnPaint = [this, pnlSec1](QPainter& p) { PaintEditFrames(p, *pnlSec1, {edtSecName}, FContext.Accent()); };
  return pnlSec1;
}

std::pair<QWidget*, QVBoxLayout*> TSectionPage::CreateTitledPanel(std::uint64_t titleId)
{
  auto* panel = new QWidget(Splitter2);
  auto* layout = new QVBoxLayout(panel);
  layout->setContentsMargins(Scale(14), 0, Scale(14), 0);
  QLabel* title = NewLabel(panel);
  FLabelTexts.emplace_back(title, titleId);
  layout->addWidget(title);
  return {panel, layout};
}

QWidget* TSectionPage::CreateCodePanel()
{
  // The code part has no widget of its own beyond the host. The statement editor is placed into
  // the host from outside.
  auto [pnlSecCode, code] = CreateTitledPanel(2109);
  FSectionCodeHost = new QWidget(pnlSecCode);
  auto* host = new QVBoxLayout(FSectionCodeHost);
  host->setContentsMargins(0, 0, 0, 0);
  code->addWidget(FSectionCodeHost, 1);
  return pnlSecCode;
}

QWidget* TSectionPage::CreateConditionsPanel()
{
  auto [pnlSecFin, fin] = CreateTitledPanel(2110);
  auto* pnlSecFinTools = new QWidget(pnlSecFin);
  auto* tools = new QHBoxLayout(pnlSecFinTools);
  tools->setContentsMargins(0, 0, 0, 0);
  tools->setSpacing(1);
  // Both buttons are created from the shared actions, so they fade when those actions are
  // disabled.
  FButtons.push_back(CreateToolButton(pnlSecFinTools, FNewCondition, 16, glPlus));
  FButtons.push_back(CreateToolButton(pnlSecFinTools, FRemoveCondition, 16, glMinus));
  for (TTVCBButton* button : FButtons)
    tools->addWidget(button);
  tools->addStretch(1);
  fin->addWidget(pnlSecFinTools);

  SectionStringGrid = new QTableWidget(0, 3, pnlSecFin);
  SetUpGrid(*SectionStringGrid, 30);
  FSectionDelegate = new TGridCellDelegate(SectionStringGrid);
  // Each edit of a cell is checked by ValidateSectionCell with its column and its old and new
  // texts.
  FSectionDelegate->Validate = [](int column, const QString& oldText, const QString& newText) {
    return ValidateSectionCell(column, oldText, newText);
  };
  SectionStringGrid->setItemDelegate(FSectionDelegate);
  // The required flag is a check box over a "1"/"0" text kept in the user role.
  connect(SectionStringGrid, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
    // Changes made while rows are being built are ignored, as are changes to any column other than
    // the required one.
    if (item->column() != scRequired || FLoadingGrid) return;
    const QString text = item->checkState() == Qt::Checked ? QStringLiteral("1") : QStringLiteral("0");
    // setData fires itemChanged again; writing only on a difference stops that from recursing.
    if (item->data(Qt::UserRole).toString() != text) item->setData(Qt::UserRole, text);
  });
  // Moving the current row can change whether a condition can be removed.
  connect(SectionStringGrid, &QTableWidget::currentCellChanged, this, [this] { FContext.UpdateActions(); });
  fin->addWidget(SectionStringGrid, 1);
  return pnlSecFin;
}

void TSectionPage::Load(const TTVCBProjectObjectSection& section)
{
  edtSecName->setText(FromUtf8(section.Name));
  // The flag covers the whole refill, so items being built do not go through the check-box
  // handler.
  FLoadingGrid = true;
  SectionStringGrid->setRowCount(0);
  for (const TSectionRow& row : SectionToRows(section))
    AppendSectionRow(row);
  FLoadingGrid = false;
}

void TSectionPage::Store(TTVCBProjectObjectSection& section)
{
  // Only the three final lists are copied. A store that writes back the same conditions leaves the
  // project unmodified.
  const std::vector<std::string> conditions = section.FinalConditions;
  const std::vector<std::string> requires_ = section.FinalRequires;
  const std::vector<std::string> points = section.FinalPoints;
  RowsToSection(SectionRows(), section);
  if (conditions != section.FinalConditions || requires_ != section.FinalRequires || points != section.FinalPoints)
    FContext.MarkProjectModified();
}

void TSectionPage::ApplyLanguage()
{
  for (auto& [label, id] : FLabelTexts)
    label->setText(FContext.Text(id));
  // The three column titles are reset whenever the language changes. The required and points
  // titles are centred to match their cells.
  SectionStringGrid->setHorizontalHeaderLabels({FContext.Text(2111), FContext.Text(2112), FContext.Text(2113)});
  SectionStringGrid->horizontalHeaderItem(scRequired)->setTextAlignment(Qt::AlignCenter);
  SectionStringGrid->horizontalHeaderItem(scPoints)->setTextAlignment(Qt::AlignCenter);
  edtSecName->setPlaceholderText(FContext.Text(2108));
}

void TSectionPage::ApplyColorMode()
{
  const TTVCBPalette scheme = FContext.Scheme();
  StyleToolButtons(FButtons, scheme);
  Splitter2->LineColor = scheme.LineColor;
  Splitter2->BackColor = scheme.WindowColor;
  ApplyBoundEditColors(*edtSecName, scheme);
  ApplyGridColors(*SectionStringGrid, 30, scheme, FContext.Accent());
  FSectionDelegate->Background = scheme.WindowColor;
  FSectionDelegate->TextColor = scheme.TextColor;
}

bool TSectionPage::eventFilter(QObject* watched, QEvent* event)
{
  // The focus frame behind the name follows the focus.
  if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) FFramePanel->update();
  return QWidget::eventFilter(watched, event);
}

// ---- the conditions grid ------------------------------------------------------------------------

void TSectionPage::AppendSectionRow(const TSectionRow& row)
{
  // The previous value is restored rather than cleared, so Load's own flag stays set across its
  // loop.
  const bool loading = FLoadingGrid;
  FLoadingGrid = true;
  const int r = SectionStringGrid->rowCount();
  SectionStringGrid->insertRow(r);
  auto* condition = new QTableWidgetItem(row[scCondition]);
  // The condition text uses a fixed-width code font at 12 px.
  QFont codeFont(QStringLiteral("Consolas"));
  codeFont.setPixelSize(12);
  condition->setFont(codeFont);
  auto* required = new QTableWidgetItem;
  required->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
  required->setData(Qt::UserRole, row[scRequired]);
  // Only the text "0" unchecks the box; an empty or any other value shows it as checked.
  required->setCheckState(row[scRequired] == QLatin1String("0") ? Qt::Unchecked : Qt::Checked);
  auto* points = new QTableWidgetItem(row[scPoints]);
  points->setTextAlignment(Qt::AlignCenter);
  SectionStringGrid->setItem(r, scCondition, condition);
  SectionStringGrid->setItem(r, scRequired, required);
  SectionStringGrid->setItem(r, scPoints, points);
  FLoadingGrid = loading;
}

std::vector<TSectionRow> TSectionPage::SectionRows() const
{
  std::vector<TSectionRow> rows;
  for (int r = 0; r < SectionStringGrid->rowCount(); ++r) {
    const QTableWidgetItem* condition = SectionStringGrid->item(r, scCondition);
    const QTableWidgetItem* required = SectionStringGrid->item(r, scRequired);
    const QTableWidgetItem* points = SectionStringGrid->item(r, scPoints);
    // A missing item yields an empty string. The required value is read from the user role, not
    // from the check state.
    rows.push_back({condition ? condition->text() : QString(),
                    required ? required->data(Qt::UserRole).toString() : QString(),
                    points ? points->text() : QString()});
  }
  return rows;
}

void TSectionPage::NewCondition()
{
  // A call made while the action is disabled does nothing.
  if (!FNewCondition->isEnabled()) return;
  AppendSectionRow(NewSectionRow());
  // The new row becomes current on its condition cell, ready for typing.
  SectionStringGrid->setCurrentCell(SectionStringGrid->rowCount() - 1, scCondition);
  FContext.UpdateActions();
}

void TSectionPage::RemoveCondition()
{
  if (!FRemoveCondition->isEnabled()) return;
  const int row = SectionStringGrid->currentRow();
  // With no current row, currentRow is -1 and nothing is removed.
  if (row >= 0) SectionStringGrid->removeRow(row);
  FContext.UpdateActions();
}

void TSectionPage::BalanceSectionPage()
{
  if (!Splitter2) return;
  const QList<int> sizes = Splitter2->sizes();
  const int height = Splitter2->height();
  // The page is balanced only with exactly two parts and a laid-out height.
  if (sizes.size() != 2 || height <= 0) return;
  // For example, a height of 600 gives a third of 200. Sizes of {150, 450} fall below it, so the
  // splitter is reset to {300, 300}.
  if (height / 3 > sizes[0] || height / 3 > sizes[1]) Splitter2->setSizes({height / 2, height / 2});
}
