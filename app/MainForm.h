#pragma once

#include "app/ActionList.h"
#include "app/MenuFrame.h"
#include "app/Settings.h"

#include <QDateTime>
#include <QMainWindow>
#include <QPointer>
#include <QProperty>

#include <functional>
#include <memory>
#include <span>
#include <string>

class QLabel;
class QTimer;
class QLineEdit;
class QListWidget;
class QMenu;
class QSystemTrayIcon;
class QTreeWidget;
class TImageStrip;
class TFuncsMngForm;
class TfrmPalette;
struct TfrmPaletteHost;
class TfrmTestMng;
struct TTestMngHost;
class TfrmUsersMng;
struct TUsersMngHost;
class TTVCBAlgorithmProject;
class TTVCBButton;
class TTVCBConsoleControl;
class TTVCBFunctionFlowchart;
class TNDProjectCommands;
class TNDWatchEditor;
class TTVCBAlgoScript;
class TTVCBProjectObject;
class TVariant;
class TTVCBRibbon;
class TTVCBRibbonButton;
class TtvImageList;
class TtvPopupMenu;
class TtvxRadialMenu;
class TfrmOptions;
enum class TNDTaskIcon;
struct TOptionsHost;
class QUrl;

// The program's working window. It owns the settings object, the 81 commands, the ribbon,
// the console, the pop-up menus and the project. Created hidden: the welcome window shows it.
class TMainForm : public QMainWindow {
  Q_OBJECT
public:
  explicit TMainForm(QWidget* parent = nullptr);
  ~TMainForm() override;

  std::unique_ptr<TNDSettings> Settings;
  TNDActionList* ActionList1 = nullptr;
  TTVCBRibbon* Ribbon = nullptr;
  TTVCBConsoleControl* Console = nullptr;
  // The flowchart editor control; it owns the project and the interpreter.
  std::unique_ptr<TNDWatchEditor> Editor;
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
  // New, open, save and the save question, around the editor's project.
  std::unique_ptr<TNDProjectCommands> ProjectCommands;
  int InsertKind = 0;
  bool LastSaveSucceeded = false;

  QWidget* pnlTopBar = nullptr;
  QLabel* lbTime = nullptr;
  // The student's countdown: 1000 ms, off until a student signs in.
  QTimer* SessionTimer = nullptr;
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
  // One placeholder item per function; only a change in their number rebuilds them, and the
  // selection then follows the function the editor shows.
  void FillFunctionList();
  // What the function list's card at that index shows: the main program's localised name or a
  // function's signature.
  QString FunctionCardText(int index) const;
  TTVCBFunctionFlowchart* ActiveFlowchart() const;
  TTVCBAlgoScript* Script() const;

  // ---- commands ------------------------------------------------------------------------------
  // The block the editor asks for when a palette block is dropped, by InsertKind; empty for a
  // kind no insert command sets.
  void CreateBlockOfKind(std::unique_ptr<TTVCBProjectObject>& block);
  // A step-time gallery cell: its caption without " s", read in the current number format, in
  // milliseconds. A caption that is no number raises std::invalid_argument and changes nothing.
  void ChooseStepTimeCaption(const QString& caption);
  // Enter in the console's input box: input for a waiting program, else the line evaluated.
  void SubmitConsoleLine();
  // The console's own functions, called by the expression language for names it does not know.
  void ExecuteConsoleCommand(TVariant& result, const std::string& name, std::span<const TVariant> args);
  static int ConsoleCommandArity(const std::string& name);
  // Shows the function of that index in the editor, as a click in the function list does.
  void lstFuncsSelectionChange(int index);
  // The interpreter switched the shown function or stopped.
  void EditorFunctionChanged();
  // The evaluate command's input box and result dialog; tests answer and collect instead.
  std::function<bool(QString& expression)> AskExpression;
  std::function<void(bool error, const QString& title, const QString& text)> ShowEvaluation;
  bool PreviewVisible() const;
  // Generate Code: every function translated into the six languages, shown in the code preview.
  void GenerateCode();
  // The project and function manager, created on first use and kept until the window goes.
  TFuncsMngForm& ProjectManager();
  // What the test manager reads of this window, and its binding to the New Test command.
  TTestMngHost TestManagerHost();
  void BindTestManager(TfrmTestMng* window);
  TUsersMngHost UsersManagerHost();
  // The users and groups commands show the window on their page.
  void BindUsersManager(TfrmUsersMng* window);
  bool HasProjectManager() const { return FFuncsMngForm != nullptr; }
  // The file menu, while one is open.
  QPointer<TMenuFrame> MenuFrame;
  // The ribbon's menu button: opens the file menu.
  void RibbonMainMenuClick();
  // What the file menu needs of this window.
  TNDMenuFrameHost MenuHost();
  // The classroom session's mode, 0 when there is none.
  int SessionMode() const;
  // ---- classroom -----------------------------------------------------------------------------
  // One tick of the countdown: the caption, and when the time is up the hand-in and the log-out.
  void SessionTimerTimer();
  // A student signed in after his end: the kept work is handed in, the session left, and he is
  // told so.
  void SignedInAfterTheEnd();
  // The window as it is without a session, after a student's session ended with it open.
  void ShowSessionLeft();
  // A message of the classroom session, over the window (or the welcome window in its place).
  void ShowSessionMessage(TNDTaskIcon icon, const QString& caption, const QString& title, const QString& message);
  // What follows the session's mode on screen: the file menu's button, the classroom tabs and
  // the caption of Log Out / Welcome Screen.
  void ApplySessionMode();
  // ---- command palette (MainFormPalette.cpp) --------------------------------------------------
  // What the palette reads of this window; binding it gives the palette command its execute and
  // lets the commands that change the project or open a window close it first.
  TfrmPaletteHost PaletteHost();
  void BindPalette(TfrmPalette* window);
  // The palette window of the start-up, made and bound; the caller owns it.
  std::unique_ptr<QWidget> CreatePalette();
  // Closes the palette when it is open.
  void ClosePalette();
  // Whether the file menu is open: the palette does not open over it.
  bool FileMenuOpen() const;
  // How often a formatting command laid the chart out again at its zoom (text or border
  // extents changed); tests read it.
  int FormatRemeasures = 0;

  // ---- showing and the tray icon ---------------------------------------------------------------
  // Shown exactly while the window is visible, where the desktop has a tray.
  QSystemTrayIcon* NDTrayIcon = nullptr;
  QMenu* NDTrayPopupMenu = nullptr;
  QAction* mnAppToFront = nullptr;
  // Whether the desktop has a tray; tests put their own answer in its place.
  static std::function<bool()> TrayAvailable;
  // The tray icon's click and its Bring To Front item: restored when minimised, then raised.
  void BringToFront();

protected:
  // Each showing fits the ribbon, the commands and the tray icon to the session mode.
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  // A project file dropped on the window opens as the open command would.
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;

private:
  void BuildLayout();
  void FormShow();
  void ShowTrayIcon(bool visible);
  void BuildPreviewImages();
  void BuildGalleries();
  void BuildRibbon();
  void BuildIcons();
  void SetupEditor();
  void SetupConsole();
  void StyleRadialMenu();
  void BuildVarsButtons();
  // The watch panel's smallest width: what its two buttons need in the current language.
  void FitVarsPanelToItsButtons();
  void InstallRules();
  void BindExecutes();
  void BindCommandExecutes();
  void BindInsertCommands();
  void BindProjectCommands();
  // The Design tab's commands and gallery cells.
  void BindFormatCommands();
  void BindFormatGalleries();
  // The selected block when the formatting action is enabled after its update, else nullptr.
  TTVCBProjectObject* FormattedBlock(const char* action);
  // One change of the selected block through the chart's edit (undo point, layout, Changed);
  // a change returning false records and reports nothing.
  bool FormatBlock(const std::function<bool(TTVCBProjectObject&)>& change);
  // The function list and the editor's repaint, and with `remeasure` the layout at the zoom.
  void RefreshAfterFormat(bool remeasure);
  // Lets the classroom session reach the open project, the error dialog and the texts.
  void BindSession();
  // The Collaboration tab's sections and locks, and the student's countdown.
  void BindCollabCommands();
  void BindSessionTimer();
  // Both locks of every block of the shown function, its start/stop and sections aside.
  void LockShownFunction(bool locked);
  QPropertyNotifier FSessionTimerWatch;
  void EvaluateExpression();
  bool FFillingList = false;
  TFuncsMngForm* FFuncsMngForm = nullptr;
  QPointer<TfrmPalette> FPalette;

  std::unique_ptr<TtvImageList> SwatchImages;
  std::unique_ptr<TtvImageList> BorderPreviewImages;
  std::unique_ptr<TtvImageList> StylePreviewImages;
  std::unique_ptr<TImageStrip> RibbonImageStripL;
  std::unique_ptr<TImageStrip> RibbonImageStripD;

  // ---- options window, view commands and the painted chrome ---------------------------------
public:
  // What the options window reads and changes through this window.
  TOptionsHost OptionsHost();
  // The options window the start-up made; without one (a window made alone) the first use
  // makes one of its own.
  void BindOptions(TfrmOptions* window);
  TfrmOptions& OptionsForm();
  bool HasOptionsForm() const;
  // Opens a web address in the default browser; tests record the addresses instead.
  static std::function<void(const QUrl&)> UrlOpener;

  // The top bar's mouse state: the last and the previous point over it ((-1, -1) outside), a
  // button held down, the search box and whether the last move was over the user area.
  bool TopBarPressed = false;
  QPoint TopBarMouse{-1, -1};
  QPoint TopBarPrevMouse{-1, -1};
  QRect SearchBoxRect;
  bool OverUserArea = false;
  // How often the top bar's handlers asked for a repaint.
  int TopBarRepaints = 0;
  // Whether the user area (the right 15 % of the top bar in a classroom session) holds the point.
  bool InUserArea(const QPoint& p) const;
  // No grip, no sizing cursor and no resizing while maximised or full-screen.
  bool StatusGripShown() const;
  // Whether the grip follows a drag itself because the platform refused the system resize.
  bool GripDragging() const { return FGripDragging; }

  void pnlTopBarResize();
  // Fits the countdown caption into the room left of the search box.
  void FitCountdownCaption();
  void pnlTopBarMouseDown(const QPoint& p);
  void pnlTopBarMouseUp(const QPoint& p);
  void pnlTopBarMouseMove(const QPoint& p);
  void pnlTopBarMouseLeave();
  void pnlTopBarClick();
  void pnlStatusMouseDown(const QPoint& p, const QPoint& global);
  void pnlStatusMouseMove(const QPoint& p, const QPoint& global);
  void pnlStatusMouseUp();

private:
  void BindOptionsCommands();
  void BindViewCommands();
  void BindPanels();
  void ShowSidePanel(const char* action, QWidget* panel);
  void RepaintTopBar();
  void pnlMainPaint(QPainter& p);
  void pnlConsoleInputPaint(QPainter& p);
  void pnlVarsPaint(QPainter& p);
  void pnlStatusPaint(QPainter& p);
  void pnlTopBarPaint(QPainter& p);
  void PaintSearchBox(QPainter& p, TColor base, TColor border, bool dark);
  void PaintUserArea(QPainter& p);
  QPointer<TfrmOptions> FOptionsForm;
  bool FGripDragging = false;
  QPoint FGripStart;
  QSize FGripStartSize;
};

// The application's main window, set while it exists.
extern TMainForm* MainForm;
