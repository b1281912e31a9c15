#pragma once
// The project manager's functions page: the list of functions with its commands, and the grid
// of the selected function's parameters, variables or constants.

#include "windows/DeclarationRows.h"
#include "windows/funcsmng/PageContext.h"

#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QAction;
class QLabel;
class QListWidget;
class QStackedWidget;
class QTableWidget;
class TClickLabel;
class TFunctionListDelegate;
class TGridCellDelegate;
class TLineSplitter;
class TPaintPanel;
class TTVCBButton;
class TTVCBFunctionFlowchart;
class TtvPopupMenu;

// The window's actions the page's buttons and commands use.
struct TFunctionsPageActions {
  QAction* NewFunc = nullptr;
  QAction* RemoveFunc = nullptr;
  QAction* RenameFunc = nullptr;
  QAction* KindFunc = nullptr;
  QAction* ReturnsFunc = nullptr;
  QAction* NewVar = nullptr;
  QAction* RemoveVar = nullptr;
};

class TFunctionsPage : public QWidget {
  Q_OBJECT
public:
  TFunctionsPage(const TFuncsMngPageContext& context, const TFunctionsPageActions& actions, QWidget* parent = nullptr);
  ~TFunctionsPage() override;

  // Fills the list and selects the function the editor shows.
  void Load();
  // Writes the grid's rows back into the function they came from.
  void Store() { StoreDataGrid(); }
  void ApplyLanguage();
  void ApplyColorMode();
  // The window closed: the grid's rows belong to no function any more.
  void CloseGrid();
  // The project was replaced: the same, and the main program is selected again.
  void ProjectReplaced();

  // Commands of the window's actions.
  void NewFunction();
  void RenameFunction();
  void RemoveFunction();
  void ShowReturnTypeMenu();
  void ReturnTypeItemClick(const QString& caption);
  void EditReturnExpression();
  void NewData();
  void RemoveData();
  // Store, then load the tab (0 parameters, 1 variables, 2 constants) of the selected function.
  void SelectTab(int tab);
  void StoreDataGrid();

  TTVCBFunctionFlowchart* SelectedFunction() const;
  std::int64_t GridFuncIndex() const { return FGridFuncIndex; }
  int CurrentTab() const { return FTab; }
  bool GridShown() const { return FGridShown; }
  TDeclarationPickLists PickLists() const;
  std::vector<TDeclarationRow> GridRows() const;
  TtvPopupMenu& ReturnTypeMenu() { return *FReturnTypeMenu; }
  const std::vector<TTVCBButton*>& ToolButtons() const { return FButtons; }

  QListWidget* lbFuncs;
  TLineSplitter* Splitter1;
  TClickLabel* lbft[3];
  QTableWidget* DataStringGrid;
  QLabel* lbUnableToEdit;
  TTVCBButton* FButtonKindFunc;

private:
  QWidget* CreateFunctionsToolBar();
  QWidget* CreateDeclarationsPanel(QWidget* parent);
  void CreateDataGrid(QWidget* parent);
  // Widths of the type, array and array size columns from their titles and pick-list entries.
  void FitDataColumns();
  void CreateReturnTypeMenu();
  TTVCBButton* AddToolButton(QWidget* parent, QAction* action, int glyphSize, int glyph);

  void FillFunctionList();
  void LoadGrid();
  void AppendGridRow(const TDeclarationRow& row);
  // Asks for a name until it is valid or the user gives up; the answer, or nothing.
  std::optional<QString> AskName(const QString& caption, const QString& prompt, const QString& initial,
                                 std::int64_t functionIndex, const std::function<QString(const QString&)>& makeName);
  void RefuseName(const QString& name, bool& retry);
  // Asks whether the named entry really goes.
  bool ConfirmRemoval(const QString& name);

  const TFuncsMngPageContext& FContext;
  TFunctionsPageActions FActions;
  std::int64_t FGridFuncIndex = -1;
  int FTab = 0;
  bool FGridShown = false;
  std::unique_ptr<TtvPopupMenu> FReturnTypeMenu;
  QStackedWidget* FGridStack = nullptr;
  TGridCellDelegate* FDataDelegate = nullptr;
  TFunctionListDelegate* FFunctionDelegate = nullptr;
  TPaintPanel* FTabStrip = nullptr;
  std::vector<TTVCBButton*> FButtons;
  std::vector<std::pair<QLabel*, std::uint64_t>> FLabelTexts;
};
