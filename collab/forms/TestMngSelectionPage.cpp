/*
 * Lets the teacher pick one of the project's functions and assign each of its section blocks to a
 * group or a student. Fill rebuilds the pick list from the database and lists the functions by
 * index. Selecting a function runs FunctionSelected, which gives each section in the function's
 * root body a grid row with a new handle. A choice in the target column goes through SetTarget,
 * which rebuilds FSetup.Sections from the grid and reports through StepDoneChanged whether the
 * setup validates.
 */
#include "collab/forms/TestMngSelectionPage.h"

#include "collab/Database.h"
#include "collab/Session.h"
#include "collab/forms/TestMngListDelegate.h"
#include "collab/forms/TestMngPickList.h"
#include "flowchart/model/AlgorithmProject.h"
#include "flowchart/model/FunctionFlowchart.h"
#include "flowchart/model/FunctionFlowchartList.h"
#include "flowchart/model/SectionBlock.h"
#include "ui/theme/Dpi.h"

#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// The text's integer up to the first "]" after a leading "[", 0 when it does not read.
std::uint32_t TargetIdOf(const QString& text)
{
  // Example: "[12] Group: 3A" has its "]" at 3, so mid(1, 2) reads 12. The empty first entry of
  // the pick list, a text without "]", "[]", or an id above 32 bits each give 0.
  const qsizetype close = text.indexOf(QLatin1Char(']'));
  if (text.size() < 2 || close < 1) return 0;
  bool ok = false;
  const qulonglong id = text.mid(1, close - 1).toULongLong(&ok);
  return ok && id <= 0xFFFFFFFFu ? static_cast<std::uint32_t>(id) : 0;
}

}  // namespace

TTestMngSelectionPage::TTestMngSelectionPage(const TTestMngContext& context, TNDSessionTestSetup& setup,
                                             QWidget* parent)
    : QWidget(parent), FContext(context), FSetup(setup)
{
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(Scale(15), Scale(15), Scale(15), Scale(15));
  layout->setSpacing(Scale(8));
  lblFuncCharts = new QLabel(QStringLiteral("Schemat blokowy funkcji:"), this);
  layout->addWidget(lblFuncCharts);
  lstFuncCharts = new QListWidget(this);
  lstFuncCharts->setObjectName(QStringLiteral("lstFuncCharts"));
  lstFuncCharts->setFixedHeight(Scale(200));
  lstFuncCharts->setFrameShape(QFrame::NoFrame);
  auto* functions = new TTestMngListDelegate(context, 25, lstFuncCharts);
  // Each item's text is the function's index; the row shows its signature.
  functions->Text = [this](const QModelIndex& index) {
    const TTVCBAlgorithmProject* project = FContext.Project();
    const TTVCBFunctionFlowchart* chart =
        project != nullptr ? project->Flowcharts->GetItem(index.data(Qt::DisplayRole).toString().toLongLong())
                           : nullptr;
    return chart != nullptr ? QString::fromStdString(chart->MemoryManager->GetSignature()) : QString();
  };
  lstFuncCharts->setItemDelegate(functions);
  layout->addWidget(lstFuncCharts);
  // Every change of the selected function rebuilds the grid through FunctionSelected.
  connect(lstFuncCharts, &QListWidget::itemSelectionChanged, this, &TTestMngSelectionPage::FunctionSelected);

  lblSections = new QLabel(QStringLiteral("Dopasowanie sekcji testowych do uczniów:"), this);
  layout->addWidget(lblSections);
  SectionStringGrid = new QTableWidget(0, 3, this);
  SectionStringGrid->setObjectName(QStringLiteral("SectionStringGrid"));
  SectionStringGrid->setHorizontalHeaderLabels(
      {QStringLiteral("ID"), QStringLiteral("Sekcja testowa"), QStringLiteral("Uczeń/Grupa")});
  SectionStringGrid->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
  SectionStringGrid->verticalHeader()->hide();
  SectionStringGrid->verticalHeader()->setDefaultSectionSize(Scale(25));
  SectionStringGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
  SectionStringGrid->setSelectionMode(QAbstractItemView::SingleSelection);
  // Typing opens the editor, but only the target column stays editable, because FunctionSelected
  // clears the flag on the ID and name cells.
  SectionStringGrid->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked
                                     | QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
  auto* pickList = new TTestMngPickListDelegate(SectionStringGrid);
  // The list is read each time an editor is created, so it is the one built by the latest Fill.
  pickList->Items = [this] { return FPickList; };
  // The combo's choice goes to SetTarget instead of the model, so a target that another row
  // already holds can be refused.
  pickList->Commit = [this](int row, const QString& value) { SetTarget(row, value); };
  SectionStringGrid->setItemDelegateForColumn(2, pickList);
  layout->addWidget(SectionStringGrid, 1);
}

void TTestMngSelectionPage::Fill()
{
  {
    // Without the blocker, clearing the list would emit itemSelectionChanged and run
    // FunctionSelected in the middle of the rebuild.
    const QSignalBlocker quiet(lstFuncCharts);
    lstFuncCharts->clear();
  }
  SectionStringGrid->setRowCount(0);
  FListed.clear();

  // The empty first entry lets a row be left unassigned; TargetIdOf reads it as 0.
  FPickList = {QString()};
  const TNDDatabase& db = FContext.Db();
  for (const TNDDatabaseNode* group : db.Records("groups"))
    FPickList << QStringLiteral("[%1] %2: %3")
                     .arg(group->Id)
                     .arg(FContext.Text(2307), db.UserProperty(*group, "name").AsText());
  for (const TNDDatabaseNode* user : db.Records("users")) {
    const TNDDatabaseValue role = db.UserProperty(*user, "role");
    // Only users whose role is the integer 0 are offered; any other role, or one that is not an
    // integer, is skipped.
    if (!role.IsInteger() || role.AsInt64() != 0) continue;
    FPickList << QStringLiteral("[%1] %2: %3")
                     .arg(user->Id)
                     .arg(FContext.Text(2306), db.UserProperty(*user, "login").AsText());
  }

  if (const TTVCBAlgorithmProject* project = FContext.Project()) {
    const QSignalBlocker quiet(lstFuncCharts);
    // Items are added in order, so each row number equals the function index stored as its text.
    for (std::int64_t i = 0; i < project->Flowcharts->Count(); ++i)
      lstFuncCharts->addItem(QString::number(i));
  }
  // After the clear nothing is selected. Without this reset, selecting again the function that was
  // chosen before Fill would hit the early return below and leave the grid empty.
  FSelectedFunction = -1;
}

void TTestMngSelectionPage::FunctionSelected()
{
  const QList<QListWidgetItem*> selected = lstFuncCharts->selectedItems();
  const int index = selected.isEmpty() ? -1 : lstFuncCharts->row(selected.first());
  // Selecting the same row again keeps the grid and its targets.
  if (index == FSelectedFunction) return;
  SectionStringGrid->setRowCount(0);
  FListed.clear();
  FSelectedFunction = index;
  const TTVCBAlgorithmProject* project = FContext.Project();
  const TTVCBFunctionFlowchart* chart =
      project != nullptr && index >= 0 ? project->Flowcharts->GetItem(index) : nullptr;
  if (chart != nullptr) {
    const TTVCBProjectObjects& body = *chart->Root->Body;
    for (std::int64_t i = 0; i < body.Count(); ++i) {
      const TTVCBProjectObject* block = body.GetItem(i);
      // Only blocks directly in the function's root body that are of kind pokSection get a row.
      if (block->Kind != pokSection) continue;
      const TListedSection listed{FNextHandle++, index, block};
      FListed.push_back(listed);
      const int row = SectionStringGrid->rowCount();
      SectionStringGrid->insertRow(row);
      // The handle is written as 16 upper-case hex digits, so handle 26 shows as
      // "000000000000001A". BuildTestSections reads it back in base 16.
      auto* id = new QTableWidgetItem(QStringLiteral("%1").arg(listed.Handle, 16, 16, QLatin1Char('0')).toUpper());
      auto* name = new QTableWidgetItem(QString::fromStdString(block->GetDisplayText()));
      for (QTableWidgetItem* readOnly : {id, name})
        readOnly->setFlags(readOnly->flags() & ~Qt::ItemIsEditable);
      SectionStringGrid->setItem(row, 0, id);
      SectionStringGrid->setItem(row, 1, name);
      SectionStringGrid->setItem(row, 2, new QTableWidgetItem(QString()));
    }
  }
  // The new rows have no targets yet, so the step is reported as not done.
  if (StepDoneChanged) StepDoneChanged(false);
}

void TTestMngSelectionPage::SetTarget(int row, const QString& value)
{
  QTableWidgetItem* cell = SectionStringGrid->item(row, 2);
  if (cell == nullptr) return;
  bool taken = false;
  // An empty value never counts as taken, so any number of rows can stay unassigned. A target
  // already held by another row leaves this cell unchanged, but the sections are still rebuilt and
  // reported.
  if (!value.isEmpty())
    for (int other = 0; other < SectionStringGrid->rowCount(); ++other)
      if (other != row && SectionStringGrid->item(other, 2)->text() == value) taken = true;
  if (!taken) cell->setText(value);
  const bool done = BuildTestSections();
  if (StepDoneChanged) StepDoneChanged(done);
}

const TTVCBProjectObject* TTestMngSelectionPage::ListedBlock(std::uint64_t handle, std::int64_t* blockIndex) const
{
  const TTVCBAlgorithmProject* project = FContext.Project();
  for (const TListedSection& listed : FListed) {
    // A null project skips every entry, so the result is nullptr.
    if (listed.Handle != handle || project == nullptr) continue;
    const TTVCBFunctionFlowchart* chart = project->Flowcharts->GetItem(listed.Function);
    if (chart == nullptr) return nullptr;
    // Only a block still in the function's list is read; the pointer alone is never followed.
    const std::int64_t at = chart->Root->Body->IndexOfBlock(listed.Block);
    if (at < 0) return nullptr;
    *blockIndex = at;
    return chart->Root->Body->GetItem(at);
  }
  return nullptr;
}

bool TTestMngSelectionPage::BuildTestSections()
{
  // Cleared first, so an empty grid leaves the setup without sections and returns false.
  FSetup.Sections.clear();
  const int rows = SectionStringGrid->rowCount();
  if (rows == 0) return false;
  const QList<QListWidgetItem*> selected = lstFuncCharts->selectedItems();
  bool functionRead = false;
  // Every section takes the selected item's function index; with no selection, or a text that does
  // not read, it is 0.
  const std::int64_t function = selected.isEmpty() ? 0 : selected.first()->text().toLongLong(&functionRead);
  for (int row = 0; row < rows; ++row) {
    TNDSessionTestSection section;
    section.Name = SectionStringGrid->item(row, 1)->text();
    section.FunctionIndex = functionRead ? function : 0;
    section.TargetId = TargetIdOf(SectionStringGrid->item(row, 2)->text());
    bool handleRead = false;
    const std::uint64_t handle = SectionStringGrid->item(row, 0)->text().toULongLong(&handleRead, 16);
    std::int64_t blockIndex = 0;
    // A row whose handle does not read, whose block has left the body, or whose block is not a
    // TTVCBProjectObjectSection gets only its name, function and target set here.
    const auto* block =
        dynamic_cast<const TTVCBProjectObjectSection*>(handleRead ? ListedBlock(handle, &blockIndex) : nullptr);
    if (block != nullptr) {
      section.BlockIndex = blockIndex;
      section.InitInstructions = QString::fromStdString(block->InitInstructions);
      // Only as many conditions are built as the shortest of the three lists holds: 3 conditions,
      // 3 flags and 2 point values give 2 conditions.
      const std::size_t count =
          std::min({block->FinalConditions.size(), block->FinalRequires.size(), block->FinalPoints.size()});
      for (std::size_t j = 0; j < count; ++j) {
        TNDSessionTestSectionCondition condition;
        condition.Condition = block->FinalConditions[j];
        // Every flag text other than "0" counts as required.
        condition.Required = block->FinalRequires[j] != "0";
        bool pointsRead = false;
        const int points = QString::fromStdString(block->FinalPoints[j]).toInt(&pointsRead);
        // A point value that does not read as an integer counts as 0.
        condition.Points = pointsRead ? points : 0;
        section.Conditions.push_back(condition);
      }
    }
    FSetup.Sections.push_back(section);
  }
  const TNDSession* session = FContext.Session();
  // The validation result is the step's done state; without a session, an empty login is passed.
  return ValidateTestSetup(FSetup, FContext.Db(), session != nullptr ? session->Login : QString());
}

void TTestMngSelectionPage::ApplyTheme()
{
  const TTVCBPalette scheme = FContext.Scheme();
  ApplyListColors(*lstFuncCharts, FContext);
  ApplyListColors(*SectionStringGrid, FContext);
  QPalette p = SectionStringGrid->palette();
  p.setColor(QPalette::Highlight, ColorToQColor(FContext.Accent()));
  SectionStringGrid->setPalette(p);
  QPalette header = SectionStringGrid->horizontalHeader()->palette();
  header.setColor(QPalette::Button, ColorToQColor(scheme.PaneColor));
  header.setColor(QPalette::Window, ColorToQColor(scheme.PaneColor));
  header.setColor(QPalette::ButtonText, ColorToQColor(scheme.TextColor));
  SectionStringGrid->horizontalHeader()->setPalette(header);
  update();
}

void TTestMngSelectionPage::paintEvent(QPaintEvent* event)
{
  QWidget::paintEvent(event);
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const TTVCBPalette scheme = FContext.Scheme();
  // The frames are painted on the page around the two child views.
  DrawFrameAround(painter, lstFuncCharts, scheme);
  DrawFrameAround(painter, SectionStringGrid, scheme);
}
