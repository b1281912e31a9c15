/*
 * Shows the project's functions in a list beside a grid of the selected function's parameters,
 * variables or constants, with tool buttons that add, rename and remove functions, pick a return
 * kind from a gallery menu, edit the return expression, and add or remove declarations. A change
 * of function or tab goes through SelectTab, which first stores the grid into the function whose
 * rows it holds (FGridFuncIndex) under the tab still in FTab, then switches the tab and reloads
 * the grid from the now selected function. Removing a function, closing the grid and replacing the
 * project set FGridFuncIndex to -1, so the next store writes nothing. ApplyLanguage and
 * ApplyColorMode set texts and colours again, both taken from the page context.
 */
#include "windows/funcsmng/FunctionsPage.h"

#include "expr/AlgTables.h"
#include "flowchart/model/AlgorithmProject.h"
#include "ui/buttons/Button.h"
#include "ui/menus/MenuItemControl.h"
#include "ui/menus/PopupMenu.h"
#include "ui/theme/Dpi.h"
#include "windows/BlockContent.h"
#include "windows/FormWidgets.h"
#include "windows/FunctionNames.h"
#include "windows/funcsmng/PageWidgets.h"

#include <QAction>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QStackedWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

TFunctionsPage::TFunctionsPage(const TFuncsMngPageContext& context, const TFunctionsPageActions& actions,
                               QWidget* parent)
    : QWidget(parent), FContext(context), FActions(actions)
{
  // The tool bar goes above a splitter that holds the function list and the declarations panel.
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(Scale(10), 0, Scale(10), 0);
  outer->setSpacing(Scale(4));
  outer->addWidget(CreateFunctionsToolBar());

  Splitter1 = new TLineSplitter(Qt::Horizontal, this);
  lbFuncs = new QListWidget(Splitter1);
  lbFuncs->setFrameShape(QFrame::NoFrame);
  lbFuncs->setMinimumWidth(Scale(200));
  lbFuncs->setMaximumWidth(Scale(300));
  FFunctionDelegate = new TFunctionListDelegate(lbFuncs);
  lbFuncs->setItemDelegate(FFunctionDelegate);
  // A newly selected function shows its parameters.
  connect(lbFuncs, &QListWidget::currentRowChanged, this, [this](int) { SelectTab(dtParameters); });

  QWidget* pnlFuncsCont = CreateDeclarationsPanel(Splitter1);
  Splitter1->addWidget(lbFuncs);
  Splitter1->addWidget(pnlFuncsCont);
  // The list keeps its width between 200 and 300 scaled pixels, and with stretch factors 0 and 1
  // any extra width on resizing goes to the declarations panel.
  Splitter1->setStretchFactor(0, 0);
  Splitter1->setStretchFactor(1, 1);
  Splitter1->setSizes({Scale(200), 600});
  outer->addWidget(Splitter1, 1);

  CreateReturnTypeMenu();
}

TFunctionsPage::~TFunctionsPage() = default;

TTVCBButton* TFunctionsPage::AddToolButton(QWidget* parent, QAction* action, int glyphSize, int glyph)
{
  // A new function can always be asked for; its button never looks disabled.
  TTVCBButton* button = CreateToolButton(parent, action, glyphSize, glyph, action == FActions.NewFunc);
  // Every button made here is collected so that ApplyColorMode can style all of them in one call.
  FButtons.push_back(button);
  return button;
}

QWidget* TFunctionsPage::CreateFunctionsToolBar()
{
  auto* pnlFuncsTop = new QWidget(this);
  pnlFuncsTop->setObjectName(QStringLiteral("pnlFuncsTop"));
  // At least 30 pixels; taller when the buttons' captions need it (a fixed 30 cut their
  // descenders with the larger fonts of other platforms).
  pnlFuncsTop->setMinimumHeight(Scale(30));
  pnlFuncsTop->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  auto* top = new QHBoxLayout(pnlFuncsTop);
  top->setContentsMargins(0, 0, 0, 0);
  top->setSpacing(1);
  top->addWidget(AddToolButton(pnlFuncsTop, FActions.NewFunc, 16, glPlus));
  top->addWidget(AddToolButton(pnlFuncsTop, FActions.RemoveFunc, 16, glMinus));
  top->addWidget(AddToolButton(pnlFuncsTop, FActions.RenameFunc, 16, glRename));
  // Kept apart from the other buttons because ShowReturnTypeMenu opens its menu under this
  // button's lower-left corner.
  FButtonKindFunc = AddToolButton(pnlFuncsTop, FActions.KindFunc, 16, glKind);
  FButtonKindFunc->SetDropDownArrow(true);
  top->addWidget(FButtonKindFunc);
  top->addWidget(AddToolButton(pnlFuncsTop, FActions.ReturnsFunc, 16, glReturns));
  top->addStretch(1);
  return pnlFuncsTop;
}

QWidget* TFunctionsPage::CreateDeclarationsPanel(QWidget* parent)
{
  auto* pnlFuncsCont = new QWidget(parent);
  auto* cont = new QVBoxLayout(pnlFuncsCont);
  cont->setContentsMargins(Scale(6), 0, 0, 0);
  cont->setSpacing(Scale(4));

  FTabStrip = new TPaintPanel(pnlFuncsCont);
  FTabStrip->setFixedHeight(Scale(32));
  auto* tabs = new QHBoxLayout(FTabStrip);
  tabs->setContentsMargins(Scale(8), 0, Scale(8), Scale(6));
  tabs->setSpacing(Scale(20));
  // Three tab labels whose texts are numbers 2072 to 2074; clicking label i selects tab i.
  for (int i = 0; i < 3; ++i) {
    lbft[i] = new TClickLabel(FTabStrip);
    lbft[i]->setCursor(Qt::PointingHandCursor);
    lbft[i]->OnClick = [this, i] { SelectTab(i); };
    FLabelTexts.emplace_back(lbft[i], 2072 + std::uint64_t(i));
    tabs->addWidget(lbft[i]);
  }
  tabs->addStretch(1);
  FTabStrip->OnPaint = [this](QPainter& p) {
    const int y = FTabStrip->height() - Scale(3);
    p.fillRect(QRect(0, y, FTabStrip->width(), 1), ColorToQColor(FContext.Scheme().LineColor));
    const QRect tab = lbft[FTab]->geometry();
    p.fillRect(QRect(tab.left(), y - 1, tab.width(), Scale(3)), ColorToQColor(FContext.Accent()));
  };
  cont->addWidget(FTabStrip);

  auto* pnlDataEdit = new QWidget(pnlFuncsCont);
  auto* dataTools = new QHBoxLayout(pnlDataEdit);
  dataTools->setContentsMargins(0, 0, 0, 0);
  dataTools->setSpacing(1);
  dataTools->addWidget(AddToolButton(pnlDataEdit, FActions.NewVar, 12, glPlus));
  dataTools->addWidget(AddToolButton(pnlDataEdit, FActions.RemoveVar, 12, glMinus));
  dataTools->addStretch(1);
  cont->addWidget(pnlDataEdit);

  // Makes FGridStack, which must exist before it is added to the layout below.
  CreateDataGrid(pnlFuncsCont);
  cont->addWidget(FGridStack, 1);
  return pnlFuncsCont;
}

void TFunctionsPage::CreateDataGrid(QWidget* parent)
{
  // Page 0 of the stack is the grid and page 1 the label shown instead; LoadGrid chooses between
  // them.
  FGridStack = new QStackedWidget(parent);
  DataStringGrid = new QTableWidget(0, DeclarationColumnCount, FGridStack);
  SetUpGrid(*DataStringGrid, 40);
  // The pick-list and size columns take what their longest entry or title needs (FitDataColumns),
  // and the name and default value share the rest.
  for (int column : {int(dcType), int(dcArray), int(dcArraySize)})
    DataStringGrid->horizontalHeader()->setSectionResizeMode(column, QHeaderView::Fixed);
  // The 40-pixel title row holds two lines: a long title wraps rather than being cut.
  DataStringGrid->horizontalHeader()->setDefaultAlignment(Qt::Alignment(Qt::AlignCenter | Qt::TextWordWrap));
  FDataDelegate = new TGridCellDelegate(DataStringGrid);
  // The type column offers the return kind names and the array column the array texts; any other
  // column gets an empty list.
  FDataDelegate->PickList = [this](int column) {
    const TDeclarationPickLists lists = PickLists();
    if (column == dcType) return lists.Types;
    if (column == dcArray) return lists.Arrays;
    return QStringList();
  };
  // Returns the text the cell keeps; with no project loaded the old text stays, and the check
  // receives the selected function's row as the function index.
  FDataDelegate->Validate = [this](int column, const QString& oldText, const QString& newText) {
    const TTVCBAlgorithmProject* project = FContext.Project();
    if (!project) return oldText;
    return ValidateDeclarationCell(column, oldText, newText, *project, lbFuncs->currentRow());
  };
  DataStringGrid->setItemDelegate(FDataDelegate);
  // Moving to another cell lets the context update which actions are enabled.
  connect(DataStringGrid, &QTableWidget::currentCellChanged, this, [this] { FContext.UpdateActions(); });
  lbUnableToEdit = new QLabel(FGridStack);
  lbUnableToEdit->setAlignment(Qt::AlignCenter);
  FGridStack->addWidget(DataStringGrid);
  FGridStack->addWidget(lbUnableToEdit);
}

void TFunctionsPage::CreateReturnTypeMenu()
{
  // Six return kinds in a gallery; captions are set again before every opening.
  FReturnTypeMenu = std::make_unique<TtvPopupMenu>();
  FReturnTypeMenu->SetWidth(200);
  FReturnTypeMenu->SetSizeGrip(true);
  FReturnTypeMenu->SetSizeGripOnlyToDown(true);
  TtvBaseMenuItem* gallery = FReturnTypeMenu->Items().Add();
  gallery->SetBaseType(mitGallery);
  gallery->GalleryOpts().SetShowText(true);
  gallery->GalleryOpts().SetShowImages(false);
  gallery->GalleryOpts().SetGlyphPos(tgpLeft);
  gallery->GalleryOpts().SetItemsWidth(180);
  gallery->GalleryOpts().SetItemsHeight(30);
  gallery->GalleryOpts().SetRowsVisible(4);
  gallery->GalleryOpts().SetSizeGripFollow(true);
  // One gallery button per return kind name, in the order of AlgReturnKindNames;
  // ReturnTypeItemClick finds the kind again by comparing captions.
  for (const std::string& name : AlgReturnKindNames) {
    TtvBaseMenuItem* item = gallery->Items().Add();
    item->SetBaseType(mitGalleryBtn);
    item->SetCaption(FromUtf8(name));
    item->SetAllowDown(true);
    item->OnClick = [this](TtvMenuItemControl* sender) {
      // A click with no sender does nothing.
      if (sender) ReturnTypeItemClick(sender->Caption());
    };
  }
}

// ---- texts and colours ------------------------------------------------------------------------

TDeclarationPickLists TFunctionsPage::PickLists() const
{
  // Types are return kind names 1 to 5, leaving out entry 0; arrays are the four texts 2084 to
  // 2087. NewData takes the first entry of each as a new row's default.
  TDeclarationPickLists lists;
  for (int i = 1; i <= 5; ++i)
    lists.Types << FromUtf8(AlgReturnKindNames[std::size_t(i)]);
  for (std::uint64_t id = 2084; id <= 2087; ++id)
    lists.Arrays << FContext.Text(id);
  return lists;
}

void TFunctionsPage::ApplyLanguage()
{
  // Text 2080 explains why the grid cannot be edited.
  lbUnableToEdit->setText(FContext.Text(2080));
  for (auto& [label, id] : FLabelTexts)
    label->setText(FContext.Text(id));
  QStringList titles;
  // Texts 2075 to 2079 give the five column titles, in column order.
  for (std::uint64_t id = 2075; id <= 2079; ++id)
    titles << FContext.Text(id);
  DataStringGrid->setHorizontalHeaderLabels(titles);
  // Column widths depend on the titles and pick-list texts of the new language, so they are fitted
  // again after those change.
  FitDataColumns();
}

void TFunctionsPage::FitDataColumns()
{
  // Sized from the texts, not from the rows: an empty grid or one of short entries still keeps
  // its titles apart, and a pick-list editor shows its whole entry beside its arrow. A wrapping
  // title would otherwise size itself by the column it is in, and the column by the rows.
  const TDeclarationPickLists lists = PickLists();
  QFont titleFont = DataStringGrid->horizontalHeader()->font();
  titleFont.setBold(true);
  const QFontMetrics title(titleFont);
  // Eight scaled pixels on each side of the bold title; a 70-pixel title at scale 1 gives 86, and
  // a combo box hint of 120 then raises it to max(86, 124) = 124.
  const int margin = 2 * Scale(8);
  for (int column : {int(dcType), int(dcArray), int(dcArraySize)}) {
    const QTableWidgetItem* header = DataStringGrid->horizontalHeaderItem(column);
    int width = (header != nullptr ? title.horizontalAdvance(header->text()) : 0) + margin;
    const QStringList entries = column == dcType ? lists.Types : column == dcArray ? lists.Arrays : QStringList();
    if (!entries.isEmpty()) {
      // The editor the cell opens: the longest entry with its frame and drop-down arrow.
      QComboBox probe;
      probe.setFont(DataStringGrid->font());
      probe.addItems(entries);
      probe.setSizeAdjustPolicy(QComboBox::AdjustToContents);
      width = std::max(width, probe.sizeHint().width() + Scale(4));
    }
    DataStringGrid->horizontalHeader()->resizeSection(column, width);
  }
}

void TFunctionsPage::ApplyColorMode()
{
  const TTVCBPalette scheme = FContext.Scheme();
  const TColor accent = FContext.Accent();
  // Whether the window colour is dark chooses the popup menu's dark or light theme below.
  const bool dark = IsDarkColor(scheme.WindowColor);
  StyleToolButtons(FButtons, scheme);
  lbUnableToEdit->setStyleSheet(QStringLiteral("color: %1;").arg(ColorToQColor(accent).name()));

  // The list paints its own rows on the window's colour.
  lbFuncs->setStyleSheet(
      QStringLiteral("QListWidget { background: %1; border: none; }").arg(ColorToQColor(scheme.WindowColor).name()));
  FFunctionDelegate->WindowColor = scheme.WindowColor;
  FFunctionDelegate->TextColor = scheme.TextColor;
  FFunctionDelegate->Accent = accent;
  FFunctionDelegate->Radius = scheme.Radius;
  Splitter1->LineColor = scheme.LineColor;
  Splitter1->BackColor = scheme.WindowColor;
  FReturnTypeMenu->SetTheme(dark ? mstOffice21Dark : mstOffice21Light);

  // Grid colours are applied with the same 40-pixel title row height that SetUpGrid was given.
  ApplyGridColors(*DataStringGrid, 40, scheme, accent);
  FDataDelegate->Background = scheme.WindowColor;
  FDataDelegate->TextColor = scheme.TextColor;
}

// ---- the function list ---------------------------------------------------------------------------

TTVCBFunctionFlowchart* TFunctionsPage::SelectedFunction() const
{
  // The list row is also the index into Flowcharts, because FillFunctionList adds one entry per
  // flowchart, in order.
  const TTVCBAlgorithmProject* project = FContext.Project();
  if (!project) return nullptr;
  return project->Flowcharts->GetItem(lbFuncs->currentRow());
}

void TFunctionsPage::Load()
{
  // SelectTab runs first so any edits still in the grid are stored before the list is rebuilt.
  SelectTab(dtParameters);
  FillFunctionList();
  // Afterwards the function the editor has active is selected, provided its index is within the
  // list.
  if (const TTVCBAlgorithmProject* project = FContext.Project())
    if (project->Flowcharts->ActiveIndex < lbFuncs->count())
      lbFuncs->setCurrentRow(int(project->Flowcharts->ActiveIndex));
}

void TFunctionsPage::FillFunctionList()
{
  {
    // With signals blocked, clearing and refilling fire no currentRowChanged, so no store or
    // reload runs while the list is incomplete.
    const QSignalBlocker blocker(lbFuncs);
    lbFuncs->clear();
    if (const TTVCBAlgorithmProject* project = FContext.Project()) {
      std::int64_t index = 0;
      for (const TTVCBFunctionFlowchart* function : *project->Flowcharts) {
        // The main program shows the display name of the start/stop kind.
        const std::string& name = index == 0 ? BlockKindNames[pokStartStop] : function->MemoryManager->Name;
        lbFuncs->addItem(FromUtf8(name));
        ++index;
      }
    }
    // Clearing the selection inside the block makes the selection of row 0 below a real change,
    // which fires the signal and loads row 0 even when row 0 was current before.
    lbFuncs->setCurrentRow(-1);
  }
  // Selecting entry 0 loads its declarations.
  if (lbFuncs->count() > 0) lbFuncs->setCurrentRow(0);
}

void TFunctionsPage::CloseGrid()
{
  // With FGridFuncIndex at -1, StoreDataGrid writes nothing until a function is selected again.
  DataStringGrid->setRowCount(0);
  FGridFuncIndex = -1;
}

void TFunctionsPage::ProjectReplaced()
{
  // The old index points into the replaced project, so the grid's rows must not be stored
  // anywhere.
  FGridFuncIndex = -1;
  // Selecting row 0 fires SelectTab through the signal; when row 0 is already current, SelectTab
  // is called directly, so the grid reloads from the new project either way.
  if (lbFuncs->count() > 0 && lbFuncs->currentRow() != 0)
    lbFuncs->setCurrentRow(0);
  else
    SelectTab(dtParameters);
}

void TFunctionsPage::RefuseName(const QString& name, bool& retry)
{
  TTaskDialogRequest request;
  // Text 305 with %s replaced by the refused name; the body is the host's naming rules when the
  // host supplies them, else the default text.
  request.Title = FContext.Text(305).replace(QStringLiteral("%s"), name);
  request.Text = FContext.Host->NamingRules ? FContext.Host->NamingRules() : DefaultNamingRulesText();
  request.FirstButton = FContext.Text(304);
  request.SecondButton = FContext.Text(300);
  request.Error = true;
  // Retry is true only when the first button (text 304) is chosen.
  retry = FContext.TaskDialog(request) == TaskFirst;
}

std::optional<QString> TFunctionsPage::AskName(const QString& caption, const QString& prompt, const QString& initial,
                                               std::int64_t functionIndex,
                                               const std::function<QString(const QString&)>& makeName)
{
  const TTVCBAlgorithmProject* project = FContext.Project();
  if (!project) return std::nullopt;
  // Repeats until makeName's result is a valid identifier for functionIndex, the input is
  // cancelled, or the user declines to retry; each new round offers the same initial text, not the
  // refused name.
  for (;;) {
    const std::optional<QString> answer = FContext.InputQuery(caption, prompt, initial);
    if (!answer) return std::nullopt;
    const QString name = makeName(*answer);
    if (project->IsValidIdentifier(Utf8(name), functionIndex)) return name;
    bool retry = false;
    RefuseName(name, retry);
    if (!retry) return std::nullopt;
  }
}

bool TFunctionsPage::ConfirmRemoval(const QString& name)
{
  TTaskDialogRequest request;
  request.Title = FContext.Text(317).replace(QStringLiteral("%s"), name);
  request.Text = FContext.Text(318);
  request.FirstButton = FContext.Text(319);
  request.SecondButton = FContext.Text(320);
  // Removal goes ahead only on the first button (text 319).
  return FContext.TaskDialog(request) == TaskFirst;
}

void TFunctionsPage::NewFunction()
{
  if (!FActions.NewFunc->isEnabled()) return;
  const TFuncsMngHost& host = *FContext.Host;
  // A student prefix is built only when the host supplies a login and returns one; otherwise the
  // name gets no prefix.
  const std::optional<QString> login = host.StudentLogin ? host.StudentLogin() : std::nullopt;
  const QString prefix = login ? StudentPrefix(*login) : QString();
  const std::optional<QString> name = AskName(FContext.Text(306), FContext.Text(307), QString(), 0,
                                              [&](const QString& answer) { return NewFunctionName(answer, prefix); });
  if (!name) return;
  TTVCBAlgorithmProject* project = FContext.Project();
  auto function = std::make_unique<TTVCBFunctionFlowchart>(host.Editor);
  function->MemoryManager->Name = Utf8(*name);
  // The new function goes to the end of the project's list.
  project->Flowcharts->Add(std::move(function));
  FContext.MarkProjectModified();
  // The refill selects row 0 (storing the grid first); selecting the last row then shows the new
  // function.
  FillFunctionList();
  lbFuncs->setCurrentRow(lbFuncs->count() - 1);
  FContext.UpdateActions();
}

void TFunctionsPage::RenameFunction()
{
  if (!FActions.RenameFunc->isEnabled()) return;
  TTVCBFunctionFlowchart* function = SelectedFunction();
  if (!function) return;
  const TFuncsMngHost& host = *FContext.Host;
  const std::optional<QString> login = host.StudentLogin ? host.StudentLogin() : std::nullopt;
  const QString prefix = login ? StudentPrefix(*login) : QString();
  // The current name is offered for editing, and the new name is checked with function index 0.
  const std::optional<QString> name =
      AskName(FContext.Text(314), FContext.Text(307), FromUtf8(function->MemoryManager->Name), 0,
              [&](const QString& answer) { return RenamedFunctionName(answer, prefix); });
  if (!name) return;
  function->MemoryManager->Name = Utf8(*name);
  FContext.MarkProjectModified();
  // The refill leaves row 0, the main program, selected.
  FillFunctionList();
  FContext.UpdateActions();
}

void TFunctionsPage::RemoveFunction()
{
  if (!FActions.RemoveFunc->isEnabled()) return;
  const int index = lbFuncs->currentRow();
  TTVCBAlgorithmProject* project = FContext.Project();
  // Row 0 is the main program and -1 means no selection, so neither can be removed.
  if (!project || index <= 0 || index >= project->Flowcharts->Count()) return;
  if (!ConfirmRemoval(lbFuncs->item(index)->text())) return;
  // The grid's rows must not be written into another function.
  FGridFuncIndex = -1;
  // The signal from this selection runs StoreDataGrid, which writes nothing and then sets
  // FGridFuncIndex to 0; it is set back to -1 so the refill below stores nothing either.
  lbFuncs->setCurrentRow(0);
  FGridFuncIndex = -1;
  TTVCBFunctionFlowchartList& functions = *project->Flowcharts;
  functions.Remove(functions.GetItem(index));
  // The editor keeps showing the function it showed; a removed one gives way to the main program.
  if (functions.ActiveIndex == index)
    functions.ActiveIndex = 0;
  else if (functions.ActiveIndex > index)
    --functions.ActiveIndex;
  FContext.MarkProjectModified();
  FillFunctionList();
  FContext.UpdateActions();
}

void TFunctionsPage::ShowReturnTypeMenu()
{
  if (!FActions.KindFunc->isEnabled()) return;
  const TTVCBFunctionFlowchart* function = SelectedFunction();
  if (!function) return;
  TtvMenuItems& items = FReturnTypeMenu->Items().GetItem(0)->Items();
  // Captions are written again and the item matching the function's current return kind is shown
  // pressed.
  const QString current = FromUtf8(AlgReturnKindNames[std::size_t(function->MemoryManager->ReturnKind)]);
  for (int i = 0; i < items.Count(); ++i) {
    const QString caption = FromUtf8(AlgReturnKindNames[std::size_t(i)]);
    items.GetItem(i)->SetCaption(caption);
    items.GetItem(i)->SetDown(caption == current);
  }
  // The menu opens at the kind button's lower-left corner, in screen coordinates.
  const QPoint corner = FButtonKindFunc->mapToGlobal(QPoint(0, FButtonKindFunc->height()));
  FReturnTypeMenu->Popup(corner.x(), corner.y());
}

void TFunctionsPage::ReturnTypeItemClick(const QString& caption)
{
  TTVCBFunctionFlowchart* function = SelectedFunction();
  if (!function) return;
  for (std::size_t i = 0; i < AlgReturnKindNames.size(); ++i) {
    if (FromUtf8(AlgReturnKindNames[i]) == caption) {
      // Only a real change of kind marks the project modified; a caption matching no kind leaves
      // the kind as it was.
      if (function->MemoryManager->ReturnKind != TTVCBAlgMemoryReturnKind(i)) FContext.MarkProjectModified();
      function->MemoryManager->ReturnKind = TTVCBAlgMemoryReturnKind(i);
      break;
    }
  }
  FContext.UpdateActions();
}

void TFunctionsPage::EditReturnExpression()
{
  if (!FActions.ReturnsFunc->isEnabled()) return;
  TTVCBFunctionFlowchart* function = SelectedFunction();
  if (!function) return;
  const std::optional<QString> answer =
      FContext.InputQuery(FContext.Text(315), FContext.Text(316), FromUtf8(function->MemoryManager->ReturnExpression));
  if (!answer) return;
  // The answer is trimmed, and the project is marked modified only when the expression differs;
  // cancelling leaves it unchanged.
  const std::string expression = TrimmedUtf8(*answer);
  if (function->MemoryManager->ReturnExpression != expression) FContext.MarkProjectModified();
  function->MemoryManager->ReturnExpression = expression;
}

// ---- the declarations grid ---------------------------------------------------------------------

void TFunctionsPage::NewData()
{
  if (!FActions.NewVar->isEnabled()) return;
  // The name is trimmed and checked against the selected function's row as the function index.
  const std::optional<QString> name =
      AskName(FContext.Text(308), FContext.Text(309), QString(), lbFuncs->currentRow(),
              [](const QString& answer) { return QString::fromUtf8(TrimmedUtf8(answer)); });
  if (!name) return;
  const TDeclarationPickLists lists = PickLists();
  // The new row holds the name, the first type and array entries, size 0 and an empty default
  // value.
  AppendGridRow({*name, lists.Types.value(0), lists.Arrays.value(0), QStringLiteral("0"), QString()});
  DataStringGrid->setCurrentCell(DataStringGrid->rowCount() - 1, dcName);
  // Stored at once, so the function holds the new declaration before the user edits the row.
  StoreDataGrid();
  FContext.UpdateActions();
}

void TFunctionsPage::RemoveData()
{
  if (!FActions.RemoveVar->isEnabled()) return;
  const int row = DataStringGrid->currentRow();
  if (row < 0) return;
  const QTableWidgetItem* name = DataStringGrid->item(row, dcName);
  // A row with no name cell still asks, showing an empty name.
  if (!ConfirmRemoval(name ? name->text() : QString())) return;
  DataStringGrid->removeRow(row);
  StoreDataGrid();
  FContext.UpdateActions();
}

void TFunctionsPage::SelectTab(int tab)
{
  // Stores under the tab still in FTab, before FTab changes.
  StoreDataGrid();
  // Out-of-range tabs are clamped, so 5 selects tab 2 and -1 tab 0.
  FTab = std::clamp(tab, 0, 2);
  for (int i = 0; i < 3; ++i) {
    QFont font = lbft[i]->font();
    font.setBold(i == FTab);
    lbft[i]->setFont(font);
  }
  // Repaints the strip so the accent bar moves under the new tab.
  FTabStrip->update();
  LoadGrid();
  FContext.UpdateActions();
}

void TFunctionsPage::AppendGridRow(const TDeclarationRow& row)
{
  const int r = DataStringGrid->rowCount();
  DataStringGrid->insertRow(r);
  QFont codeFont(QStringLiteral("Consolas"));
  codeFont.setPixelSize(12);
  for (int c = 0; c < DeclarationColumnCount; ++c) {
    auto* item = new QTableWidgetItem(row[std::size_t(c)]);
    // The array column is centred and the default value is shown in 12-pixel Consolas.
    if (c == dcArray) item->setTextAlignment(Qt::AlignCenter);
    if (c == dcDefault) item->setFont(codeFont);
    DataStringGrid->setItem(r, c, item);
  }
}

void TFunctionsPage::LoadGrid()
{
  const TTVCBFunctionFlowchart* function = SelectedFunction();
  for (int c = dcArray; c < DeclarationColumnCount; ++c)
    DataStringGrid->setColumnHidden(c, FTab == dtParameters);
  // The main program's parameters tab shows the label instead of the grid, as does having no
  // selected function.
  FGridShown = function && (lbFuncs->currentRow() != 0 || FTab != dtParameters);
  FGridStack->setCurrentIndex(FGridShown ? 0 : 1);
  // Rows are emptied even when the grid is hidden, so none of the previous function's rows remain.
  DataStringGrid->setRowCount(0);
  if (!FGridShown) return;
  const TTVCBAlgMemoryManager& manager = *function->MemoryManager;
  const TTVCBAlgMemoryVarList& list = FTab == dtParameters  ? manager.Parameters
                                      : FTab == dtVariables ? manager.Variables
                                                            : manager.Constants;
  for (const TDeclarationRow& row : DeclarationsToRows(list, PickLists()))
    AppendGridRow(row);
}

std::vector<TDeclarationRow> TFunctionsPage::GridRows() const
{
  std::vector<TDeclarationRow> rows;
  for (int r = 0; r < DataStringGrid->rowCount(); ++r) {
    TDeclarationRow row;
    for (int c = 0; c < DeclarationColumnCount; ++c) {
      const QTableWidgetItem* item = DataStringGrid->item(r, c);
      // A cell with no item reads as an empty string.
      row[std::size_t(c)] = item ? item->text() : QString();
    }
    rows.push_back(row);
  }
  return rows;
}

void TFunctionsPage::StoreDataGrid()
{
  TTVCBAlgorithmProject* project = FContext.Project();
  if (!project) return;
  TTVCBFunctionFlowchartList& functions = *project->Flowcharts;
  // Writes only when the grid is shown and the recorded function still exists in both the list and
  // the project.
  if (FGridShown && FGridFuncIndex >= 0 && FGridFuncIndex < lbFuncs->count() && FGridFuncIndex < functions.Count()) {
    TTVCBAlgMemoryManager& manager = *functions.GetItem(FGridFuncIndex)->MemoryManager;
    TTVCBAlgMemoryVarList& target = FTab == dtParameters  ? manager.Parameters
                                    : FTab == dtVariables ? manager.Variables
                                                          : manager.Constants;
    // The project may hold only so many array elements in all; this list gets what the
    // others leave, so a project the grid made can always be saved and opened again.
    std::int64_t elsewhere = -ArrayElementsOf(target);
    for (const TTVCBFunctionFlowchart* function : functions)
      elsewhere += function->MemoryManager->ArrayElementCount();
    RowsToDeclarations(GridRows(), static_cast<TDeclarationTab>(FTab), PickLists(), target,
                       MemoryMaxProjectArrayElements - elsewhere);
  }
  // The main program never has parameters, whatever a file said.
  if (TTVCBFunctionFlowchart* main = functions.MainFlowchart()) main->MemoryManager->Parameters.Clear();
  // Records the current row so the next store writes into the function whose rows the grid now
  // holds.
  FGridFuncIndex = lbFuncs->currentRow();
}
