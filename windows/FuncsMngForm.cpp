#include "windows/FuncsMngForm.h"

#include "flowchart/model/AlgorithmProject.h"
#include "flowchart/model/EditorLink.h"
#include "flowchart/model/StartStopBlock.h"
#include "ui/buttons/ApplyTheme.h"
#include "ui/buttons/Button.h"
#include "ui/theme/ButtonStyle.h"
#include "ui/theme/Dpi.h"
#include "windows/BlockContent.h"
#include "windows/InputQuery.h"
#include "windows/funcsmng/BlockContentPage.h"
#include "windows/funcsmng/FunctionsPage.h"
#include "windows/funcsmng/PageWidgets.h"
#include "windows/funcsmng/ProjectPage.h"
#include "windows/funcsmng/SectionPage.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableWidget>
#include <QVBoxLayout>

TFuncsMngForm::TFuncsMngForm(TFuncsMngHost host, QWidget* parent) : QDialog(parent), FHost(std::move(host))
{
  setObjectName(QStringLiteral("FuncsMngForm"));
  setWindowFlag(Qt::WindowMaximizeButtonHint, true);
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);
  setMinimumSize(800, 600);
  resize(800, 600);
  setAutoFillBackground(true);

  InputQuery = [this](const QString& caption, const QString& prompt, const QString& initial) -> std::optional<QString> {
    return ::InputQuery(this, caption, prompt, initial);
  };
  TaskDialog = [this](const TTaskDialogRequest& request) {
    QMessageBox box(request.Error ? QMessageBox::Critical : QMessageBox::Warning, QStringLiteral("Nodrel"),
                    request.Title, QMessageBox::NoButton, this);
    box.setInformativeText(request.Text);
    QPushButton* first = box.addButton(request.FirstButton, QMessageBox::AcceptRole);
    box.addButton(request.SecondButton, QMessageBox::RejectRole);
    box.setDefaultButton(first);
    box.exec();
    return box.clickedButton() == first ? TaskFirst : TaskFirst + 1;
  };

  // The pages ask through whatever dialogs the window holds when they ask.
  FContext.Host = &FHost;
  FContext.InputQuery = [this](const QString& caption, const QString& prompt, const QString& initial) {
    return InputQuery(caption, prompt, initial);
  };
  FContext.TaskDialog = [this](const TTaskDialogRequest& request) { return TaskDialog(request); };
  FContext.UpdateActions = [this] { UpdateActions(); };

  CreateActions();
  CreatePages();
  NameControls();
  ApplyLanguage();
  UpdateActions();
}

TFuncsMngForm::~TFuncsMngForm() = default;

// ---- construction -------------------------------------------------------------------------------

QAction* TFuncsMngForm::CreateAction(const QKeySequence& shortcut, void (TFuncsMngForm::*run)())
{
  auto* action = new QAction(this);
  action->setShortcut(shortcut);
  action->setShortcutContext(Qt::WindowShortcut);
  addAction(action);
  if (run)
    connect(action, &QAction::triggered, this, [this, run] {
      UpdateActions();
      (this->*run)();
    });
  return action;
}

void TFuncsMngForm::CreateActions()
{
  acNewFunc = CreateAction(Qt::Key_F1, &TFuncsMngForm::NewFunction);
  acRemoveFunc = CreateAction(Qt::Key_Delete, &TFuncsMngForm::RemoveFunction);
  acRenameFunc = CreateAction(Qt::Key_F2, &TFuncsMngForm::RenameFunction);
  acNewVar = CreateAction(Qt::Key_F3, &TFuncsMngForm::NewData);
  acRemoveVar = CreateAction(Qt::Key_F4, &TFuncsMngForm::RemoveData);
  acKindFunc = CreateAction(Qt::Key_F10, &TFuncsMngForm::ShowReturnTypeMenu);
  acReturnsFunc = CreateAction(Qt::Key_F11, &TFuncsMngForm::EditReturnExpression);
  acClose = CreateAction(QKeySequence(Qt::SHIFT | Qt::Key_Return), nullptr);
  connect(acClose, &QAction::triggered, this, &QDialog::close);
  acNewCond = CreateAction(QKeySequence(Qt::CTRL | Qt::Key_N), &TFuncsMngForm::NewCondition);
  acRemoveCond = CreateAction(QKeySequence(Qt::CTRL | Qt::Key_D), &TFuncsMngForm::RemoveCondition);
}

void TFuncsMngForm::CreatePages()
{
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, Scale(8), 0, 0);
  layout->setSpacing(Scale(8));

  lbTitle = new QLabel(this);
  lbTitle->setAlignment(Qt::AlignCenter);
  QFont titleFont = lbTitle->font();
  titleFont.setBold(true);
  titleFont.setPixelSize(Scale(16));
  lbTitle->setFont(titleFont);
  layout->addWidget(lbTitle);

  MngNotebook = new QStackedWidget(this);
  FProjectPage = new TProjectPage(FContext);
  MngNotebook->addWidget(FProjectPage);
  FFunctionsPage = new TFunctionsPage(
      FContext, {acNewFunc, acRemoveFunc, acRenameFunc, acKindFunc, acReturnsFunc, acNewVar, acRemoveVar});
  MngNotebook->addWidget(FFunctionsPage);
  FBlockPage = new TBlockContentPage(FContext, acNewCond, acRemoveCond);
  MngNotebook->addWidget(FBlockPage);
  layout->addWidget(MngNotebook, 1);

  auto* pnlBottom = new QWidget(this);
  pnlBottom->setFixedHeight(Scale(50));
  auto* bottom = new QHBoxLayout(pnlBottom);
  bottom->setContentsMargins(Scale(10), Scale(8), Scale(10), Scale(8));
  bottom->addStretch(1);
  FButtonOK = new TTVCBButton(pnlBottom);
  FButtonOK->SetCaption(QStringLiteral("OK"));
  FButtonOK->SetAutoSize(false);
  FButtonOK->setFixedWidth(Scale(80));
  FButtonOK->OnClick = [this](TTVCBButton& sender) { ApplyChanges(&sender); };
  bottom->addWidget(FButtonOK);
  layout->addWidget(pnlBottom);
}

void TFuncsMngForm::NameControls()
{
  edtName = FProjectPage->edtName;
  edtAuthor = FProjectPage->edtAuthor;
  edtDesc = FProjectPage->edtDesc;

  lbFuncs = FFunctionsPage->lbFuncs;
  Splitter1 = FFunctionsPage->Splitter1;
  for (int i = 0; i < 3; ++i)
    lbft[i] = FFunctionsPage->lbft[i];
  DataStringGrid = FFunctionsPage->DataStringGrid;
  lbUnableToEdit = FFunctionsPage->lbUnableToEdit;
  FButtonKindFunc = FFunctionsPage->FButtonKindFunc;

  TBlockContentPage& block = *FBlockPage;
  beNotebook = block.beNotebook;
  SynEditAsgn = block.SynEditAsgn;
  swBreakPoint = block.swBreakPoint;
  edtComment = block.edtComment;
  edtInputs = block.edtInputs;
  edtOutputs1 = block.edtOutputs1;
  edtOutputs2 = block.edtOutputs2;
  edtCond = block.edtCond;
  edtIterator = block.edtIterator;
  edtForFrom = block.edtForFrom;
  edtForTo = block.edtForTo;
  swForStep1 = block.swForStep1;
  edtCalls1 = block.edtCalls1;
  edtCalls2 = block.edtCalls2;
  lbOutputFormatTitle = block.lbOutputFormatTitle;
  lbCallFormatTitle = block.lbCallFormatTitle;

  edtSecName = SectionPage().edtSecName;
  SectionStringGrid = SectionPage().SectionStringGrid;
  Splitter2 = SectionPage().Splitter2;
}

// ---- texts and colours ------------------------------------------------------------------------

void TFuncsMngForm::ApplyLanguage()
{
  setWindowTitle(FContext.Text(2068));
  QAction* const actions[] = {acNewFunc, acRemoveFunc, acRenameFunc, acNewVar, acRemoveVar, acKindFunc, acReturnsFunc};
  for (std::size_t i = 0; i < std::size(actions); ++i) {
    actions[i]->setText(FContext.Text(4200 + 2 * i));
    actions[i]->setToolTip(FContext.Text(4201 + 2 * i));
  }
  acNewCond->setText(FContext.Text(4200));
  acNewCond->setToolTip(FContext.Text(4200));
  acRemoveCond->setText(FContext.Text(4202));
  acRemoveCond->setToolTip(FContext.Text(4202));
  FProjectPage->ApplyLanguage();
  FFunctionsPage->ApplyLanguage();
  FBlockPage->ApplyLanguage();
}

void TFuncsMngForm::ApplyColorMode()
{
  const TTVCBPalette scheme = FContext.Scheme();
  const TColor accent = FContext.Accent();
  const bool dark = IsDarkColor(scheme.WindowColor);
  QPalette p = palette();
  p.setColor(QPalette::Window, ColorToQColor(scheme.WindowColor));
  p.setColor(QPalette::WindowText, ColorToQColor(scheme.TextColor));
  p.setColor(QPalette::Text, ColorToQColor(scheme.TextColor));
  p.setColor(QPalette::Base, ColorToQColor(scheme.WindowColor));
  p.setColor(QPalette::Highlight, ColorToQColor(accent));
  setPalette(p);

  FButtonOK->SetStyle(dark ? DarkButtonStyle() : LightButtonStyle());
  FButtonOK->SetFontColor(scheme.TextColor);
  // The pages' own colours go over the general ones.
  ApplyThemeToControls(scheme, MngNotebook);
  lbTitle->setStyleSheet(QStringLiteral("color: %1;").arg(ColorToQColor(accent).name()));
  FProjectPage->ApplyColorMode();
  FFunctionsPage->ApplyColorMode();
  FBlockPage->ApplyColorMode();
  update();
}

void TFuncsMngForm::paintEvent(QPaintEvent* event)
{
  QDialog::paintEvent(event);
  QPainter painter(this);
  const int y = MngNotebook->geometry().top() - Scale(3);
  painter.fillRect(QRect(Scale(25), y, width() - 2 * Scale(25), 1), ColorToQColor(FContext.Scheme().LineColor));
}

void TFuncsMngForm::resizeEvent(QResizeEvent* event)
{
  QDialog::resizeEvent(event);
  BalanceSectionPage();
}

// ---- switching pages, opening and closing -------------------------------------------------------

TSectionPage& TFuncsMngForm::SectionPage() { return FBlockPage->SectionPage(); }
int TFuncsMngForm::CurrentPage() const { return MngNotebook->currentIndex(); }
int TFuncsMngForm::CurrentBlockPage() const { return FBlockPage->CurrentBlockPage(); }

void TFuncsMngForm::ShowPage(int page)
{
  ApplyLanguage();
  MngNotebook->setCurrentIndex(page);
  switch (page) {
    case pgProjOpts:
      lbTitle->setText(FContext.Text(2069));
      FProjectPage->Load();
      break;
    case pgFuncs:
      lbTitle->setText(FContext.Text(2070));
      FFunctionsPage->Load();
      break;
    case pgBlockEdit:
      lbTitle->setText(FContext.Text(2071));
      FBlockPage->BuildCompletionList();
      break;
    default: break;
  }
  UpdateActions();
}

void TFuncsMngForm::EditBlock(TTVCBProjectObject* block)
{
  OpenBlock(block);
  exec();
}

void TFuncsMngForm::OpenBlock(TTVCBProjectObject* block)
{
  if (dynamic_cast<TTVCBProjectObjectStartStop*>(block)) {
    ShowPage(pgFuncs);
    return;
  }
  ShowPage(pgBlockEdit);
  FBlockPage->Open(block);
  UpdateActions();
}

void TFuncsMngForm::done(int result)
{
  if (!FClosing) {
    FClosing = true;
    FormClose();
    FClosing = false;
  }
  QDialog::done(result);
}

void TFuncsMngForm::FormClose()
{
  ApplyChanges(nullptr);
  FBlockPage->Close();
  FFunctionsPage->CloseGrid();
}

void TFuncsMngForm::showEvent(QShowEvent* event)
{
  ApplyColorMode();
  QDialog::showEvent(event);
}

void TFuncsMngForm::ProjectReplaced() { FFunctionsPage->ProjectReplaced(); }

void TFuncsMngForm::ApplyChanges(QObject* sender)
{
  ITVCBAlgorithmEditor* editor = FHost.Editor;
  switch (CurrentPage()) {
    case pgProjOpts:
      FProjectPage->Store();
      if (FHost.PropertiesApplied) FHost.PropertiesApplied();
      break;
    case pgFuncs:
      if (editor) editor->RefreshVariables();
      FFunctionsPage->Store();
      break;
    case pgBlockEdit: FBlockPage->Store(); break;
    default: break;
  }
  if (FHost.Applied) FHost.Applied();
  if (editor) {
    editor->ClampScroll();
    editor->Relayout();
    editor->Invalidate();
  }
  if (sender) close();
}

void TFuncsMngForm::UpdateActions()
{
  const int page = CurrentPage();
  const bool funcs = page == pgFuncs;
  const int selected = FFunctionsPage->lbFuncs->currentRow();
  const TTVCBFunctionFlowchart* function = FFunctionsPage->SelectedFunction();
  const bool other = funcs && selected > 0 && function;
  const bool gridShown = FFunctionsPage->GridShown();
  const QTableWidget& grid = *FFunctionsPage->DataStringGrid;
  acNewFunc->setEnabled(funcs);
  acRemoveFunc->setEnabled(other);
  acRenameFunc->setEnabled(other);
  acKindFunc->setEnabled(other);
  acReturnsFunc->setEnabled(other && function->MemoryManager->ReturnKind != mrkNone);
  acNewVar->setEnabled(funcs && gridShown);
  acRemoveVar->setEnabled(funcs && gridShown && grid.currentRow() >= 0 && grid.rowCount() > 0);
  const bool section = page == pgBlockEdit && FBlockPage->CurrentBlockPage() == bpSection;
  acNewCond->setEnabled(section);
  acRemoveCond->setEnabled(section && SectionPage().SectionStringGrid->rowCount() > 0);
  RepaintToolButtons(FFunctionsPage->ToolButtons());
  RepaintToolButtons(SectionPage().ToolButtons());
}

// ---- the pages' commands and state, under the window's names ---------------------------------------

void TFuncsMngForm::NewFunction() { FFunctionsPage->NewFunction(); }
void TFuncsMngForm::RenameFunction() { FFunctionsPage->RenameFunction(); }
void TFuncsMngForm::RemoveFunction() { FFunctionsPage->RemoveFunction(); }
void TFuncsMngForm::ShowReturnTypeMenu() { FFunctionsPage->ShowReturnTypeMenu(); }
void TFuncsMngForm::ReturnTypeItemClick(const QString& caption) { FFunctionsPage->ReturnTypeItemClick(caption); }
void TFuncsMngForm::EditReturnExpression() { FFunctionsPage->EditReturnExpression(); }
void TFuncsMngForm::NewData() { FFunctionsPage->NewData(); }
void TFuncsMngForm::RemoveData() { FFunctionsPage->RemoveData(); }
void TFuncsMngForm::SelectTab(int tab) { FFunctionsPage->SelectTab(tab); }
void TFuncsMngForm::StoreDataGrid() { FFunctionsPage->StoreDataGrid(); }
void TFuncsMngForm::NewCondition() { SectionPage().NewCondition(); }
void TFuncsMngForm::RemoveCondition() { SectionPage().RemoveCondition(); }
void TFuncsMngForm::BalanceSectionPage()
{
  if (FBlockPage) SectionPage().BalanceSectionPage();
}

TTVCBProjectObject* TFuncsMngForm::EditedBlock() const { return FBlockPage->EditedBlock(); }
std::int64_t TFuncsMngForm::GridFuncIndex() const { return FFunctionsPage->GridFuncIndex(); }
int TFuncsMngForm::CurrentTab() const { return FFunctionsPage->CurrentTab(); }
bool TFuncsMngForm::GridShown() const { return FFunctionsPage->GridShown(); }
TDeclarationPickLists TFuncsMngForm::PickLists() const { return FFunctionsPage->PickLists(); }
std::vector<TDeclarationRow> TFuncsMngForm::GridRows() const { return FFunctionsPage->GridRows(); }
std::vector<TSectionRow> TFuncsMngForm::SectionRows() const { return FBlockPage->SectionPage().SectionRows(); }
TTVCBSynCompletionList& TFuncsMngForm::CompletionList() { return FBlockPage->CompletionList(); }
TStatementCompletion& TFuncsMngForm::Completion() { return FBlockPage->Completion(); }
TtvPopupMenu& TFuncsMngForm::ReturnTypeMenu() { return FFunctionsPage->ReturnTypeMenu(); }
