#pragma once
// The command palette: a frameless search window over the top of the main window. Typing lists
// commands, block contents, an expression's value or help texts (PaletteSearch.h); Enter or a
// click runs the chosen row. It closes on Esc, when it loses the focus and after running a row.
//
// The window lives in windows/ and never sees the main window's class: everything it needs of
// the main window comes through the host below.

#include "ui/theme/Palette.h"
#include "windows/palette/PaletteItem.h"

#include <QPalette>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>

class QAction;
class QLineEdit;
class QListView;
class ITVCBAlgorithmEditor;
class TNDPaletteDelegate;
class TNDPaletteModel;
class TShadowFrm;
class TTVCBProjectObject;

// What the palette needs of the main window; every member may be left empty.
struct TfrmPaletteHost {
  // The main window's commands in the order of its action list.
  std::function<QList<QAction*>()> Actions;
  // Runs a command the checked way, as its ribbon button would (its rule, then the blocked
  // list); false when it is refused.
  std::function<bool(QAction*)> Execute;
  // The editor: its project for the block search, its interpreter for expressions.
  ITVCBAlgorithmEditor* Editor = nullptr;
  // Selects the function in the function list, brings the block into view in the editor and
  // gives the editor the focus.
  std::function<void(std::int64_t functionIndex, TTVCBProjectObject* block)> ShowBlock;
  // Texts of the current language by id.
  std::function<QString(std::uint64_t id)> Text;
  std::function<TTVCBPalette()> ColorScheme;
  std::function<TColor()> AccentColor;
  // The window the palette covers and its top bar, where the palette's top edge goes.
  QWidget* MainWindow = nullptr;
  QWidget* TopBar = nullptr;
  // The colours of the console's input box, which the search box takes.
  std::function<QPalette()> SearchPalette;
  // The face and colour of the rows' text: those of the watch's evaluate button.
  std::function<QString()> RowFontName;
  std::function<TColor()> RowTextColor;
  // Runs every command's update rule, so the palette command is enabled again after closing.
  std::function<void()> UpdateAllActions;
};

class TfrmPalette : public QWidget {
  Q_OBJECT
public:
  explicit TfrmPalette(TfrmPaletteHost host = {}, QWidget* parent = nullptr);
  ~TfrmPalette() override;

  TfrmPaletteHost& Host() { return FHost; }

  // Places the window over the main window, empties the search and shows it with the help rows.
  void ShowPalette();
  // Hides the window and its shadow, then runs the main window's update pass.
  void ClosePalette();
  // Rebuilds the rows from the search box's text; nothing is selected afterwards.
  void Search();
  // Runs the selected row: a command, a command's gallery or a jump to a block. Headers,
  // separators and information rows do nothing.
  void RunSelected();
  // The selected row, -1 for none.
  int SelectedRow() const;
  void SelectRow(int row);
  const TNDPaletteModel& Results() const { return *FResults; }
  TShadowFrm* Shadow() const { return FShadow.get(); }

  QLineEdit* edSearch = nullptr;
  QListView* lstResults = nullptr;
  QAction* acClose = nullptr;

protected:
  bool event(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void moveEvent(QMoveEvent* event) override;
  void hideEvent(QHideEvent* event) override;

private:
  void PlaceOverMainWindow();
  void ApplyColors();
  void LayoutControls();
  void PlaceShadow();
  void ApplyShape();
  void MoveSelection(int step);
  TTVCBPalette Scheme() const;
  bool IsDark() const;
  // Whether the block is still in that function's chart: the project may have changed since
  // the rows were built.
  bool BlockExists(std::int64_t functionIndex, const TTVCBProjectObject* block) const;

  TfrmPaletteHost FHost;
  std::unique_ptr<TShadowFrm> FShadow;
  TNDPaletteModel* FResults = nullptr;
  TNDPaletteDelegate* FDelegate = nullptr;
  bool FClosing = false;
};
