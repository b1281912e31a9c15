#pragma once
// The project manager: one modal window with three pages — the project's properties, its
// functions with their declarations, and the content of one block. There is no Cancel: edits
// go into the project while the user works or when the window closes, however it is closed.
//
// The window is a frame: the title, the OK bar, the actions with their shortcuts and the
// switching between pages. Each page is its own widget (windows/funcsmng/); the members below
// that name a page's controls point into that page, by the names the rest of the program knows.
//
// The main window creates it once and calls:
//   ShowPage(0) then exec()   project properties (from the file menu)
//   ShowPage(1) then exec()   functions (insert-function command)
//   EditBlock(block)          block content, shown modally (a start/stop block opens page 1)
//   ProjectReplaced()         whenever the editor's project is replaced

#include "expr/Completion.h"
#include "windows/DeclarationRows.h"
#include "windows/SectionRows.h"
#include "windows/funcsmng/PageContext.h"

#include <QDialog>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QAction;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QStackedWidget;
class QTableWidget;
class QsciScintilla;
class TBlockContentPage;
class TClickLabel;
class TFunctionsPage;
class TLineSplitter;
class TProjectPage;
class TSectionPage;
class TStatementCompletion;
class TTVCBButton;
class TTVCBProjectObject;
class TtvPopupMenu;
class TtvxUWPSwitch;

class TFuncsMngForm : public QDialog {
  Q_OBJECT
public:
  enum TPage : int { pgProjOpts = 0, pgFuncs = 1, pgBlockEdit = 2 };

  explicit TFuncsMngForm(TFuncsMngHost host = {}, QWidget* parent = nullptr);
  ~TFuncsMngForm() override;

  TFuncsMngHost& Host() { return FHost; }

  void ShowPage(int page);
  // Loads the block's page (or the functions page for a start/stop block) and shows the window
  // modally.
  void EditBlock(TTVCBProjectObject* block);
  // EditBlock without showing the window.
  void OpenBlock(TTVCBProjectObject* block);
  // The project was replaced: the grid's rows belong to no function any more.
  void ProjectReplaced();
  // Commits the shown page and refreshes the main window; a sender (the OK button) also
  // closes the window.
  void ApplyChanges(QObject* sender);
  void ApplyLanguage();
  void ApplyColorMode();

  // The dialogs, replaceable (tests answer them without a user).
  std::function<std::optional<QString>(const QString& caption, const QString& prompt, const QString& initial)>
      InputQuery;
  std::function<int(const TTaskDialogRequest&)> TaskDialog;

  // Function and declaration commands.
  void NewFunction();
  void RenameFunction();
  void RemoveFunction();
  void ShowReturnTypeMenu();
  // Chooses a return kind by its caption, as a click on the menu does.
  void ReturnTypeItemClick(const QString& caption);
  void EditReturnExpression();
  void NewData();
  void RemoveData();
  // Store, then load the tab (0 parameters, 1 variables, 2 constants) of the selected function.
  void SelectTab(int tab);
  void StoreDataGrid();
  void NewCondition();
  void RemoveCondition();
  // Runs the enabled rules of every action.
  void UpdateActions();

  // The pages.
  TProjectPage& ProjectPage() { return *FProjectPage; }
  TFunctionsPage& FunctionsPage() { return *FFunctionsPage; }
  TBlockContentPage& BlockContentPage() { return *FBlockPage; }
  TSectionPage& SectionPage();

  // State, for the main window and tests.
  TTVCBProjectObject* EditedBlock() const;
  std::int64_t GridFuncIndex() const;
  int CurrentPage() const;
  int CurrentBlockPage() const;
  int CurrentTab() const;
  bool GridShown() const;
  TDeclarationPickLists PickLists() const;
  std::vector<TDeclarationRow> GridRows() const;
  std::vector<TSectionRow> SectionRows() const;
  // Balances the section page: each part keeps at least a third.
  void BalanceSectionPage();

  TTVCBSynCompletionList& CompletionList();
  TStatementCompletion& Completion();
  TtvPopupMenu& ReturnTypeMenu();

  // The window's own controls.
  QLabel* lbTitle;
  QStackedWidget* MngNotebook;
  TTVCBButton* FButtonOK;
  // The pages' controls, by the names the rest of the program knows them by.
  QLineEdit* edtName;
  QLineEdit* edtAuthor;
  QPlainTextEdit* edtDesc;
  QListWidget* lbFuncs;
  TLineSplitter* Splitter1;
  TClickLabel* lbft[3];
  QTableWidget* DataStringGrid;
  QLabel* lbUnableToEdit;
  QStackedWidget* beNotebook;
  QsciScintilla* SynEditAsgn;
  TtvxUWPSwitch* swBreakPoint;
  QPlainTextEdit* edtComment;
  QLineEdit* edtInputs;
  QLineEdit* edtOutputs1;
  QLineEdit* edtOutputs2;
  QLineEdit* edtCond;
  QLineEdit* edtIterator;
  QLineEdit* edtForFrom;
  QLineEdit* edtForTo;
  TtvxUWPSwitch* swForStep1;
  QLineEdit* edtCalls1;
  QLineEdit* edtCalls2;
  QLineEdit* edtSecName;
  QTableWidget* SectionStringGrid;
  TLineSplitter* Splitter2;
  TClickLabel* lbOutputFormatTitle;
  QLabel* lbCallFormatTitle;
  TTVCBButton* FButtonKindFunc;

  QAction* acNewFunc;
  QAction* acRemoveFunc;
  QAction* acRenameFunc;
  QAction* acNewVar;
  QAction* acRemoveVar;
  QAction* acKindFunc;
  QAction* acReturnsFunc;
  QAction* acClose;
  QAction* acNewCond;
  QAction* acRemoveCond;

protected:
  void done(int result) override;
  void showEvent(QShowEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

private:
  void CreateActions();
  void CreatePages();
  // The pages' controls under their old names.
  void NameControls();
  QAction* CreateAction(const QKeySequence& shortcut, void (TFuncsMngForm::*run)());
  void FormClose();

  TFuncsMngHost FHost;
  TFuncsMngPageContext FContext;
  bool FClosing = false;
  TProjectPage* FProjectPage = nullptr;
  TFunctionsPage* FFunctionsPage = nullptr;
  TBlockContentPage* FBlockPage = nullptr;
};
