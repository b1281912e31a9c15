#pragma once
// The block-content page of a test section: its name, the place where the statement editor sits
// for the section's initial instructions, and the grid of its final conditions.

#include "windows/SectionRows.h"
#include "windows/funcsmng/PageContext.h"

#include <QWidget>

#include <cstdint>
#include <utility>
#include <vector>

class QAction;
class QLabel;
class QLineEdit;
class QTableWidget;
class QVBoxLayout;
class TGridCellDelegate;
class TLineSplitter;
class TPaintPanel;
class TTVCBButton;
class TTVCBProjectObjectSection;

// The window's actions the page's buttons show.
struct TSectionPageActions {
  QAction* NewCondition = nullptr;
  QAction* RemoveCondition = nullptr;
};

class TSectionPage : public QWidget {
  Q_OBJECT
public:
  TSectionPage(const TFuncsMngPageContext& context, const TSectionPageActions& actions, QWidget* parent = nullptr);

  // Shows the section's name and final conditions (as they are, until stored).
  void Load(const TTVCBProjectObjectSection& section);
  // Writes the grid's conditions into the section; a real change marks the project modified.
  void Store(TTVCBProjectObjectSection& section);
  void ApplyLanguage();
  void ApplyColorMode();

  // Where the statement editor goes while a section is edited.
  QWidget* CodeHost() const { return FSectionCodeHost; }
  std::vector<TSectionRow> SectionRows() const;
  // Balances the page: each part keeps at least a third.
  void BalanceSectionPage();
  void NewCondition();
  void RemoveCondition();
  const std::vector<TTVCBButton*>& ToolButtons() const { return FButtons; }

  QLineEdit* edtSecName;
  QTableWidget* SectionStringGrid;
  TLineSplitter* Splitter2 = nullptr;

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  QWidget* CreateNamePanel();
  // A part under the splitter: a title over what the caller adds to the layout.
  std::pair<QWidget*, QVBoxLayout*> CreateTitledPanel(std::uint64_t titleId);
  QWidget* CreateCodePanel();
  QWidget* CreateConditionsPanel();
  void AppendSectionRow(const TSectionRow& row);

  const TFuncsMngPageContext& FContext;
  QAction* FNewCondition;
  QAction* FRemoveCondition;
  bool FLoadingGrid = false;
  TPaintPanel* FFramePanel = nullptr;
  QWidget* FSectionCodeHost = nullptr;
  TGridCellDelegate* FSectionDelegate = nullptr;
  std::vector<TTVCBButton*> FButtons;
  std::vector<std::pair<QLabel*, std::uint64_t>> FLabelTexts;
};
