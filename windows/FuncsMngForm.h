#pragma once
// The project manager: one modal window with three pages — the project's properties, its
// functions with their declarations, and the content of one block. There is no Cancel: edits
// go into the project while the user works or when the window closes, however it is closed.
//
// The main window creates it once and calls:
//   ShowPage(0) then exec()   project properties (from the file menu)
//   ShowPage(1) then exec()   functions (insert-function command)
//   EditBlock(block)          block content, shown modally (a start/stop block opens page 1)
//   ProjectReplaced()         whenever the editor's project is replaced

#include "expr/Completion.h"
#include "ui/theme/Palette.h"
#include "windows/DeclarationRows.h"
#include "windows/FuncsMngTexts.h"
#include "windows/SectionRows.h"

#include <QDialog>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class ITVCBAlgorithmEditor;
class QAction;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QStackedWidget;
class QTableWidget;
class QsciScintilla;
class TClickLabel;
class TFunctionListDelegate;
class TGridCellDelegate;
class TLineSplitter;
class TPaintPanel;
class TStatementCompletion;
class TTVCBAlgorithmProject;
class TTVCBButton;
class TTVCBFunctionFlowchart;
class TTVCBProjectObject;
class TtvPopupMenu;
class TtvxUWPSwitch;

// What the window needs of the main window; every member may be left empty.
struct TFuncsMngHost {
  // The editor whose project is edited.
  ITVCBAlgorithmEditor* Editor = nullptr;
  // Texts of the current language; English when empty.
  TTextLookup Text;
  // The naming-rules message of the current language.
  std::function<QString()> NamingRules;
  // The main window's colour scheme and accent.
  std::function<TTVCBPalette()> ColorScheme;
  std::function<TColor()> AccentColor;
  // The login of the user when this copy is a student's in a classroom test, else nothing.
  std::function<std::optional<QString>()> StudentLogin;
  // After every commit: the main window refreshes its function list and the editor's zoom.
  std::function<void()> Applied;
  // After the properties page is committed: the file menu repaints its information page.
  std::function<void()> PropertiesApplied;
};

// A question with two own buttons; the answer is 6 for the first button, 7 for the second.
struct TTaskDialogRequest {
  QString Title;
  QString Text;
  QString FirstButton;
  QString SecondButton;
  bool Error = false;
};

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
  std::function<std::optional<QString>(const QString& caption, const QString& prompt,
                                       const QString& initial)>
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

  // State, for the main window and tests.
  TTVCBProjectObject* EditedBlock() const { return FEditedBlock; }
  std::int64_t GridFuncIndex() const { return FGridFuncIndex; }
  int CurrentPage() const;
  int CurrentBlockPage() const;
  int CurrentTab() const { return FTab; }
  bool GridShown() const { return FGridShown; }
  TDeclarationPickLists PickLists() const;
  std::vector<TDeclarationRow> GridRows() const;
  std::vector<TSectionRow> SectionRows() const;
  // Balances the section page: each part keeps at least a third.
  void BalanceSectionPage();

  TTVCBSynCompletionList& CompletionList() { return *FCompletionList; }
  TStatementCompletion& Completion() { return *FCompletion; }
  TtvPopupMenu& ReturnTypeMenu() { return *FReturnTypeMenu; }

  // The window's controls, by the names the rest of the program knows them by.
  QLabel* lbTitle;
  QStackedWidget* MngNotebook;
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

  TTVCBButton* FButtonOK;
  TTVCBButton* FButtonKindFunc;

protected:
  void done(int result) override;
  void showEvent(QShowEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  QString Text(std::uint64_t id) const;
  TTVCBAlgorithmProject* Project() const;
  TTVCBFunctionFlowchart* SelectedFunction() const;
  TTVCBPalette Scheme() const;
  TColor Accent() const;

  void CreatePages();
  QWidget* CreatePropertiesPage();
  QWidget* CreateFunctionsPage();
  QWidget* CreateBlockPage();
  QWidget* CreateSectionPage();
  TTVCBButton* CreateToolButton(QWidget* parent, QAction* action, int glyphSize, int glyph);
  QAction* CreateAction(const QKeySequence& shortcut, void (TFuncsMngForm::*run)());

  void LoadProperties();
  void FillFunctionList();
  void FunctionSelected();
  void LoadGrid();
  void AppendGridRow(const TDeclarationRow& row);
  void AppendSectionRow(const TSectionRow& row);
  void BuildCompletionList();
  void LoadBlockPage(int page);
  void PlaceStatementEditor(int page);
  void FormClose();
  // Asks for a name until it is valid or the user gives up; the answer, or nothing.
  std::optional<QString> AskName(const QString& caption, const QString& prompt,
                                 const QString& initial, std::int64_t functionIndex,
                                 const std::function<QString(const QString&)>& makeName);
  void RefuseName(const QString& name, bool& retry);
  void MarkProjectModified();
  // Stores a text into a block field; a real change marks the project modified.
  void StoreField(std::string& field, const std::string& value);
  void StoreBlockText(QObject* sender);
  void ApplyGridColors(QTableWidget& grid, int titleHeight);
  void RepaintEditFrames();

  TFuncsMngHost FHost;
  TTVCBProjectObject* FEditedBlock = nullptr;
  std::int64_t FGridFuncIndex = -1;
  std::unique_ptr<TTVCBSynCompletionList> FCompletionList;
  std::unique_ptr<TtvPopupMenu> FReturnTypeMenu;
  TStatementCompletion* FCompletion = nullptr;
  QStringList FCompletionNames;
  int FTab = 0;
  bool FGridShown = false;
  bool FLoadingGrid = false;
  bool FClosing = false;

  QStackedWidget* FGridStack = nullptr;
  TGridCellDelegate* FDataDelegate = nullptr;
  TGridCellDelegate* FSectionDelegate = nullptr;
  TFunctionListDelegate* FFunctionDelegate = nullptr;
  TPaintPanel* FTabStrip = nullptr;
  QWidget* FAssignHost = nullptr;
  QWidget* FSectionCodeHost = nullptr;
  std::vector<TPaintPanel*> FFramePanels;
  // The edits framed on each block page.
  std::array<std::vector<QWidget*>, 9> FFrameEdits;
  std::vector<TTVCBButton*> FButtons;
  std::vector<QLabel*> FAccentLabels;
  // Labels whose texts come from the language: widget and text id.
  std::vector<std::pair<QLabel*, std::uint64_t>> FLabelTexts;
};
