#pragma once

#include "app/ActionList.h"
#include "app/Settings.h"

#include <QMainWindow>

#include <functional>
#include <memory>

class QLabel;
class QLineEdit;
class QListWidget;
class QTreeWidget;
class TImageStrip;
class TTVCBAlgorithmProject;
class TTVCBButton;
class TTVCBConsoleControl;
class TTVCBFunctionFlowchart;
class TTVCBHeadlessEditor;
class TTVCBRibbon;
class TTVCBRibbonButton;
class TtvImageList;
class TtvPopupMenu;
class TtvxRadialMenu;

// The program's working window. It owns the settings object, the 81 commands, the ribbon,
// the console, the pop-up menus and the project. Created hidden: the welcome window (or,
// until it exists, the start-up) shows it.
class TMainForm : public QMainWindow
{
  Q_OBJECT
public:
  explicit TMainForm(QWidget* parent = nullptr);
  ~TMainForm() override;

  std::unique_ptr<TNDSettings> Settings;
  TNDActionList* ActionList1 = nullptr;
  TTVCBRibbon* Ribbon = nullptr;
  TTVCBConsoleControl* Console = nullptr;
  // Stands in for the flowchart editor control until it is built: it owns the project whose
  // functions the list shows and whose state the commands' rules read.
  std::unique_ptr<TTVCBHeadlessEditor> Editor;
  TtvxRadialMenu* EditorRadialMenu = nullptr;
  TtvPopupMenu* FontNameMenu = nullptr;
  TtvPopupMenu* FontSizeMenu = nullptr;
  TtvPopupMenu* StepTimeMenu = nullptr;
  TtvPopupMenu* BorderMenu = nullptr;
  TtvPopupMenu* FillMenu = nullptr;
  TtvPopupMenu* StyleMenu = nullptr;
  TtvPopupMenu* UserMenu = nullptr;
  TtvPopupMenu* ConsoleMenu = nullptr;
  TTVCBRibbonButton* ZoomSeparator = nullptr;
  TTVCBButton* RefreshButton = nullptr;
  TTVCBButton* EvaluateButton = nullptr;
  TTVCBButton* ConsoleMenuButton = nullptr;
  int InsertKind = 0;
  bool LastSaveSucceeded = false;

  QWidget* pnlTopBar = nullptr;
  QLabel* lbTime = nullptr;
  QWidget* pnlList = nullptr;
  QListWidget* lstFuncs = nullptr;
  QWidget* pnlMain = nullptr;
  // The place of the flowchart editor control.
  QWidget* EditorView = nullptr;
  QWidget* pnlConsole = nullptr;
  QWidget* pnlConsoleInput = nullptr;
  QLineEdit* edConsoleInput = nullptr;
  QWidget* pnlVars = nullptr;
  QLabel* lbVarsTitle = nullptr;
  QWidget* pnlVarsTop = nullptr;
  QTreeWidget* VST = nullptr;
  QWidget* pnlStatus = nullptr;
  QLabel* lbStatus = nullptr;

  // The fixed step times of the step-time gallery, in milliseconds.
  static const std::vector<int>& StepTimes();

  // Where problems that do not stop the program are reported (a damaged settings file).
  // A message box by default; tests collect them instead.
  static std::function<void(const QString&)> WarningSink;

  // Every text of the window from the current language pack.
  void ApplyLanguage();
  void ApplyActionTexts();
  void ApplyGalleryTexts();
  // The light (true) or dark (false) scheme, applied to everything the window owns.
  void ApplyColorMode(bool light);
  // The ribbon's scheme and accent: every window colours itself with these.
  TTVCBPalette GetColorScheme() const;
  TColor GetAccentColor() const;
  // Runs every action's update rule and then the blocked list.
  void UpdateAllActions();
  // The general after-change routine: the function list, then every action's rule.
  void RefreshFunctionList();
  // One entry per function, the main program by its localised name; keeps the selection.
  void FillFunctionList();
  TTVCBFunctionFlowchart* ActiveFlowchart() const;
  bool PreviewVisible() const;
  // The classroom session's mode, 0 when there is none.
  int SessionMode() const;

protected:
  void closeEvent(QCloseEvent* event) override;

private:
  void BuildLayout();
  void BuildPreviewImages();
  void BuildGalleries();
  void BuildRibbon();
  void BuildIcons();
  void SetupEditor();
  void SetupConsole();
  void StyleRadialMenu();
  void BuildVarsButtons();
  void InstallRules();
  void BindExecutes();

  std::unique_ptr<TtvImageList> SwatchImages;
  std::unique_ptr<TtvImageList> BorderPreviewImages;
  std::unique_ptr<TtvImageList> StylePreviewImages;
  std::unique_ptr<TImageStrip> RibbonImageStripL;
  std::unique_ptr<TImageStrip> RibbonImageStripD;
};

// The application's main window, set while it exists.
extern TMainForm* MainForm;
