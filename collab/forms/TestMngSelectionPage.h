#pragma once
// The wizard's second step: one function of the project, its top-level test sections in a grid,
// and for each section the group or student who gets it.

#include "collab/SessionRecords.h"
#include "collab/forms/TestMngContext.h"

#include <QWidget>

#include <functional>
#include <vector>

class QLabel;
class QListWidget;
class QTableWidget;
class TTVCBProjectObject;

class TTestMngSelectionPage : public QWidget {
public:
  TTestMngSelectionPage(const TTestMngContext& context, TNDSessionTestSetup& setup, QWidget* parent = nullptr);

  QLabel* lblFuncCharts;
  QListWidget* lstFuncCharts;
  QLabel* lblSections;
  QTableWidget* SectionStringGrid;

  // Step 2's flag after every change of the function or a target.
  std::function<void(bool done)> StepDoneChanged;

  // Every showing: the project's functions, an empty grid and the pick list from the database.
  void Fill();
  // The sections of the setup from the grid; true when the session's check passes.
  bool BuildTestSections();
  // What choosing VALUE in ROW's target cell does: a target another row has already keeps the
  // old value; then the sections are built again.
  void SetTarget(int row, const QString& value);

  const QStringList& PickList() const { return FPickList; }
  int SelectedFunction() const { return FSelectedFunction; }
  void ApplyTheme();

protected:
  void paintEvent(QPaintEvent* event) override;

private:
  void FunctionSelected();
  // The section block that column 0's handle names, while it still stands in its function.
  const TTVCBProjectObject* ListedBlock(std::uint64_t handle, std::int64_t* blockIndex) const;

  // The section blocks the grid lists; column 0 shows the handle of one of these rows.
  struct TListedSection {
    std::uint64_t Handle = 0;
    std::int64_t Function = 0;
    const TTVCBProjectObject* Block = nullptr;
  };

  const TTestMngContext& FContext;
  TNDSessionTestSetup& FSetup;
  QStringList FPickList;
  std::vector<TListedSection> FListed;
  std::uint64_t FNextHandle = 1;
  int FSelectedFunction = -1;
};
