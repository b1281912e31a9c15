#pragma once
// The project manager: one modal window with three pages — the project's properties, its
// functions with their declarations, and the content of one block. There is no Cancel: edits
// go into the project while the user works or when the window closes, however it is closed.
//
// The window is a frame: the title, the OK bar, the actions with their shortcuts and the
// switching between pages. Each page is its own widget (windows/funcsmng/) with its own controls
// and commands.
//
// The main window creates it once and calls:
//   ShowPage(0) then exec()   project properties (from the file menu)
//   ShowPage(1) then exec()   functions (insert-function command)
//   EditBlock(block)          block content, shown modally (a start/stop block opens page 1)
//   ProjectReplaced()         whenever the editor's project is replaced

#include "windows/funcsmng/PageContext.h"

#include <QDialog>

#include <functional>
#include <optional>

class QAction;
class QLabel;
class QStackedWidget;
class TBlockContentPage;
class TFunctionsPage;
class TProjectPage;
class TTVCBButton;
class TTVCBProjectObject;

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

  // Runs the enabled rules of every action.
  void UpdateActions();

  // The pages; their controls and commands are reached through them.
  TProjectPage& ProjectPage() { return *FProjectPage; }
  TFunctionsPage& FunctionsPage() { return *FFunctionsPage; }
  TBlockContentPage& BlockContentPage() { return *FBlockPage; }
  int CurrentPage() const;

  // The window's own controls.
  QLabel* lbTitle;
  QStackedWidget* MngNotebook;
  TTVCBButton* FButtonOK;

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
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

private:
  void CreateActions();
  void CreatePages();
  QAction* CreateAction(const QKeySequence& shortcut, std::function<void()> run);
  void FormClose();
  // Puts the text of a grid cell being edited into its cell.
  void CommitCellEditors();

  TFuncsMngHost FHost;
  TFuncsMngPageContext FContext;
  bool FClosing = false;
  TProjectPage* FProjectPage = nullptr;
  TFunctionsPage* FFunctionsPage = nullptr;
  TBlockContentPage* FBlockPage = nullptr;
};
