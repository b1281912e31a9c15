/*
 * A modal dialog that frames three pages in a stacked widget, with a title above them and an OK
 * bar below. The pages share FContext, which sends their questions through the replaceable
 * InputQuery and TaskDialog members and lets them refresh the actions or confirm. The keyboard
 * actions belong to the dialog, have window-wide shortcuts and call into the pages; UpdateActions
 * recomputes which of them are enabled after each action, page switch and opening. Every way of
 * closing passes through done, which stores the shown page through ApplyChanges.
 */
#include "windows/FuncsMngForm.h"

#include "flowchart/model/AlgorithmProject.h"
#include "flowchart/model/EditorLink.h"
#include "flowchart/model/StartStopBlock.h"
#include "ui/buttons/ApplyTheme.h"
#include "ui/buttons/Button.h"
#include "ui/dialogs/WindowPlacement.h"
#include "ui/theme/ButtonStyle.h"
#include "ui/theme/Dpi.h"
#include "windows/BlockContent.h"
#include "windows/InputQuery.h"
#include "windows/funcsmng/BlockContentPage.h"
#include "windows/funcsmng/FunctionsPage.h"
#include "windows/funcsmng/PageWidgets.h"
#include "windows/funcsmng/ProjectPage.h"
#include "windows/funcsmng/SectionPage.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShowEvent>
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

  // The default asks through the shared InputQuery helper, with this window as the parent.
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
    // Any outcome other than a click on the first button, including closing the box, counts as the
    // second choice.
    return box.clickedButton() == first ? TaskFirst : TaskFirst + 1;
  };

  // The pages ask through whatever dialogs the window holds when they ask.
  FContext.Host = &FHost;
  FContext.InputQuery = [this](const QString& caption, const QString& prompt, const QString& initial) {
    return InputQuery(caption, prompt, initial);
  };
  FContext.TaskDialog = [this](const TTaskDialogRequest& request) { return TaskDialog(request); };
  FContext.UpdateActions = [this] { UpdateActions(); };
  // Confirm passes the OK button as sender, so a page that confirms also closes the window.
  FContext.Confirm = [this] { ApplyChanges(FButtonOK); };

  // The order matters: the pages receive the action pointers, ApplyLanguage calls into the pages,
  // and the event filter can only find the memos once the pages exist.
  CreateActions();
  CreatePages();
  // A multi-line field would take Shift+Enter for a line break; Enter alone makes one there.
  for (QPlainTextEdit* memo : findChildren<QPlainTextEdit*>())
    memo->installEventFilter(this);
  ApplyLanguage();
  UpdateActions();
}

TFuncsMngForm::~TFuncsMngForm() = default;

// ---- construction -------------------------------------------------------------------------------

QAction* TFuncsMngForm::CreateAction(const QKeySequence& shortcut, std::function<void()> run)
{
  // The dialog owns the action; adding it to the dialog with a window context makes its shortcut
  // work from any child that has the focus.
  auto* action = new QAction(this);
  action->setShortcut(shortcut);
  action->setShortcutContext(Qt::WindowShortcut);
  addAction(action);
  if (run)
    connect(action, &QAction::triggered, this, [this, run = std::move(run)] {
      // The enabled states are recomputed before the command runs.
      UpdateActions();
      run();
    });
  return action;
}

void TFuncsMngForm::CreateActions()
{
  // The pages are made after the actions (their buttons show them), so the commands find them
  // when they run.
  acNewFunc = CreateAction(Qt::Key_F1, [this] { FFunctionsPage->NewFunction(); });
  acRemoveFunc = CreateAction(Qt::Key_Delete, [this] { FFunctionsPage->RemoveFunction(); });
  acRenameFunc = CreateAction(Qt::Key_F2, [this] { FFunctionsPage->RenameFunction(); });
  acNewVar = CreateAction(Qt::Key_F3, [this] { FFunctionsPage->NewData(); });
  acRemoveVar = CreateAction(Qt::Key_F4, [this] { FFunctionsPage->RemoveData(); });
  acKindFunc = CreateAction(Qt::Key_F10, [this] { FFunctionsPage->ShowReturnTypeMenu(); });
  acReturnsFunc = CreateAction(Qt::Key_F11, [this] { FFunctionsPage->EditReturnExpression(); });
  // Passing no command leaves triggered unconnected, so the only connection is the close below.
  acClose = CreateAction(QKeySequence(Qt::SHIFT | Qt::Key_Return), nullptr);
  // Enter of the keypad too.
  acClose->setShortcuts({QKeySequence(Qt::SHIFT | Qt::Key_Return), QKeySequence(Qt::SHIFT | Qt::Key_Enter)});
  // close on a dialog ends in reject and then done, so this shortcut also stores the page through
  // FormClose.
  connect(acClose, &QAction::triggered, this, &QDialog::close);
  // Condition commands go through the block page's section page, which exists only after
  // CreatePages.
  acNewCond = CreateAction(QKeySequence(Qt::CTRL | Qt::Key_N), [this] { FBlockPage->SectionPage().NewCondition(); });
  acRemoveCond =
      CreateAction(QKeySequence(Qt::CTRL | Qt::Key_D), [this] { FBlockPage->SectionPage().RemoveCondition(); });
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
  FBlockPage = new TBlockContentPage(FContext, {acNewCond, acRemoveCond});
  MngNotebook->addWidget(FBlockPage);
  // Stretch factor 1 gives the notebook all the spare height; the title and the 50-pixel bar keep
  // their size.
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
  // A non-null sender makes ApplyChanges close the window after storing.
  FButtonOK->OnClick = [this](TTVCBButton& sender) { ApplyChanges(&sender); };
  bottom->addWidget(FButtonOK);
  layout->addWidget(pnlBottom);
}

// ---- texts and colours ------------------------------------------------------------------------

void TFuncsMngForm::ApplyLanguage()
{
  setWindowTitle(FContext.Text(2068));
  // The array order must follow the text ids: action i takes text 4200 + 2i and tooltip 4201 + 2i,
  // so acRenameFunc at index 2 takes 4204 and 4205, and acKindFunc at index 5 takes 4210 and 4211.
  QAction* const actions[] = {acNewFunc, acRemoveFunc, acRenameFunc, acNewVar, acRemoveVar, acKindFunc, acReturnsFunc};
  for (std::size_t i = 0; i < std::size(actions); ++i) {
    actions[i]->setText(FContext.Text(4200 + 2 * i));
    actions[i]->setToolTip(FContext.Text(4201 + 2 * i));
  }
  // The condition actions reuse the plain Add and Remove texts, for both the caption and the
  // tooltip.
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
  // The window colour alone decides whether the OK button gets the dark or the light button style.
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
  // A one-pixel rule 3 scaled pixels above the notebook, kept Scale(25) away from both sides, in
  // the scheme's line colour.
  painter.fillRect(QRect(Scale(25), y, width() - 2 * Scale(25), 1), ColorToQColor(FContext.Scheme().LineColor));
}

void TFuncsMngForm::resizeEvent(QResizeEvent* event)
{
  QDialog::resizeEvent(event);
  // The section page is balanced again after each resize; FBlockPage is null until CreatePages has
  // run.
  if (FBlockPage) FBlockPage->SectionPage().BalanceSectionPage();
}

// ---- switching pages, opening and closing -------------------------------------------------------

int TFuncsMngForm::CurrentPage() const { return MngNotebook->currentIndex(); }

// The language is applied again on every switch, so the texts follow whatever pack the context
// currently gives.
void TFuncsMngForm::ShowPage(int page)
{
  ApplyLanguage();
  MngNotebook->setCurrentIndex(page);
  // Each page gets its title and loads itself from the project when it is shown; the block page
  // only rebuilds its completion list, because Open loads the block.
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
  // A start/stop block has no content page, so the window shows the functions page and opens no
  // block.
  if (dynamic_cast<TTVCBProjectObjectStartStop*>(block)) {
    ShowPage(pgFuncs);
    return;
  }
  ShowPage(pgBlockEdit);
  FBlockPage->Open(block);
  FBlockPage->FocusFirstField();
  // Called again because Open can change the block page's sub-page, which the condition actions
  // depend on.
  UpdateActions();
}

void TFuncsMngForm::done(int result)
{
  // FClosing keeps FormClose from running a second time if done is re-entered while it is storing.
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

bool TFuncsMngForm::eventFilter(QObject* watched, QEvent* event)
{
  if (event->type() == QEvent::ShortcutOverride) {
    const auto* key = static_cast<QKeyEvent*>(event);
    // The keypad modifier is removed so that keypad Enter with Shift matches the Shift+Enter
    // sequence held by acClose.
    const QKeySequence pressed(QKeyCombination(key->modifiers() & ~Qt::KeypadModifier, Qt::Key(key->key())));
    // Left unclaimed, so that the window's shortcut closes the window.
    if (acClose->shortcuts().contains(pressed)) {
      // Ignoring the override keeps the memo from consuming the key, so the key reaches acClose's
      // shortcut.
      event->ignore();
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

void TFuncsMngForm::showEvent(QShowEvent* event)
{
  // Only programmatic shows, not ones caused by the window system, re-centre the window on its
  // owner.
  if (!event->spontaneous()) CentreOnOwner(*this);
  // Colours are applied again on every show, so a theme change made while the window was hidden
  // takes effect.
  ApplyColorMode();
  // The window is made once and shown again for every opening, and would give the focus back to
  // whatever held it when it last closed (the OK button, after a click on it). Every opening
  // starts as the first one does instead: at the first field of the page.
  if (!event->spontaneous())
    if (QWidget* kept = focusWidget()) kept->clearFocus();
  QDialog::showEvent(event);
  // What the user types first goes into the block at once, over its old text.
  if (CurrentPage() == pgBlockEdit && FBlockPage->EditedBlock() != nullptr) FBlockPage->FocusFirstField();
}

void TFuncsMngForm::ProjectReplaced() { FFunctionsPage->ProjectReplaced(); }

void TFuncsMngForm::CommitCellEditors()
{
  QWidget* focus = QApplication::focusWidget();
  for (QAbstractItemView* view : findChildren<QAbstractItemView*>()) {
    // Only a view whose viewport contains the focus widget has an open editor to commit.
    if (focus == nullptr || !view->viewport()->isAncestorOf(focus)) continue;
    // The editor is the view port's child that holds the focus (a view ignores any other widget).
    QWidget* cellEditor = focus;
    while (cellEditor != nullptr && cellEditor->parentWidget() != view->viewport())
      cellEditor = cellEditor->parentWidget();
    if (cellEditor == nullptr) continue;
    // The commit is followed by closing the editor, which is also what happens when the user
    // leaves a cell; NoHint keeps the current cell where it is.
    emit view->itemDelegate()->commitData(cellEditor);
    emit view->itemDelegate()->closeEditor(cellEditor, QAbstractItemDelegate::NoHint);
  }
}

void TFuncsMngForm::ApplyChanges(QObject* sender)
{
  // A cell still being typed in goes into its grid first, as leaving the cell would put it there
  // (the window may close on a key typed in it, or by its title bar).
  CommitCellEditors();
  // Editor can be null; every call on it below is guarded.
  ITVCBAlgorithmEditor* editor = FHost.Editor;
  switch (CurrentPage()) {
    case pgProjOpts:
      FProjectPage->Store();
      if (FHost.PropertiesApplied) FHost.PropertiesApplied();
      break;
    case pgFuncs:
      // The editor's variables are refreshed before the functions page stores.
      if (editor) editor->RefreshVariables();
      FFunctionsPage->Store();
      break;
    case pgBlockEdit: FBlockPage->Store(); break;
    default: break;
  }
  // Applied runs after every store, whichever page was shown.
  if (FHost.Applied) FHost.Applied();
  if (editor) {
    editor->ClampScroll();
    editor->Relayout();
    editor->Invalidate();
  }
  // FormClose passes null because the window is already closing, and closing it again here would
  // re-enter done.
  if (sender) close();
}

void TFuncsMngForm::UpdateActions()
{
  const int page = CurrentPage();
  const bool funcs = page == pgFuncs;
  const int selected = FFunctionsPage->lbFuncs->currentRow();
  const TTVCBFunctionFlowchart* function = FFunctionsPage->SelectedFunction();
  // Row 0 never enables Remove, Rename or the kind action, and nothing is enabled without a
  // selected function.
  const bool other = funcs && selected > 0 && function;
  const bool gridShown = FFunctionsPage->GridShown();
  const QTableWidget& grid = *FFunctionsPage->DataStringGrid;
  acNewFunc->setEnabled(funcs);
  acRemoveFunc->setEnabled(other);
  acRenameFunc->setEnabled(other);
  acKindFunc->setEnabled(other);
  // function is dereferenced only when other holds, which has already checked it for null.
  acReturnsFunc->setEnabled(other && function->MemoryManager->ReturnKind != mrkNone);
  acNewVar->setEnabled(funcs && gridShown);
  // Removing data needs a grid that is shown, has rows and has a current row.
  acRemoveVar->setEnabled(funcs && gridShown && grid.currentRow() >= 0 && grid.rowCount() > 0);
  const bool section = page == pgBlockEdit && FBlockPage->CurrentBlockPage() == bpSection;
  acNewCond->setEnabled(section);
  TSectionPage& sectionPage = FBlockPage->SectionPage();
  acRemoveCond->setEnabled(section && sectionPage.SectionStringGrid->rowCount() > 0);
  // The tool buttons are repainted so that they show the new enabled states of their actions.
  RepaintToolButtons(FFunctionsPage->ToolButtons());
  RepaintToolButtons(sectionPage.ToolButtons());
}
