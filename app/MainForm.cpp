/*
 * Builds the program's main window. The constructor creates the action list, lays out the panels,
 * builds the ribbon, editor, console and radial menu, and installs the action rules and command
 * handlers. Only after all that does it create the settings, whose hooks call back into those
 * parts. The rules read the window's state through lambdas, so each UpdateAllActions recomputes
 * enabled and visible states from live values. The function list mirrors the project's flowcharts,
 * and RefreshFunctionList brings its placeholder items and cards up to date after every editor
 * change.
 */
#include "app/MainForm.h"

#include "app/ActionRules.h"
#include "app/EditorRules.h"
#include "app/FunctionListCards.h"
#include "app/MainFormPanels.h"
#include "app/ProjectCommands.h"
#include "app/WatchEditor.h"
#include "app/WindowAppearance.h"
#include "app/welcome/Welcome.h"
#include "collab/Session.h"
#include "flowchart/interp/AlgoScript.h"
#include "flowchart/model/AlgorithmProject.h"
#include "flowchart/model/BlockKinds.h"
#include "flowchart/model/FunctionFlowchart.h"
#include "flowchart/model/FunctionFlowchartList.h"
#include "ui/buttons/Button.h"
#include "ui/buttons/ImageStrip.h"
#include "ui/console/ConsoleControl.h"
#include "ui/hints/HintGlobals.h"
#include "ui/menus/ImageList.h"
#include "ui/menus/PopupMenu.h"
#include "ui/radial/RadialMenu.h"
#include "ui/ribbon/Ribbon.h"
#include "ui/theme/ButtonStyle.h"
#include "ui/theme/Dpi.h"
#include "ui/theme/Shading.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QMimeData>
#include <QPainter>
#include <QSplitter>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

// The constructor sets this, and the destructor clears it only while it still points at that
// window.
TMainForm* MainForm = nullptr;

std::function<void(const QString&)> TMainForm::WarningSink = [](const QString& message) {
  // Over the welcome window while it shows: it stays on top, and a box behind it would block it unseen.
  QMessageBox::warning(DialogOwnerOver(nullptr), QStringLiteral("Nodrel"), message);
};

namespace {

// Auto-fill makes each panel paint its palette background before its children. The parent owns the
// panel through Qt's object tree.
QWidget* Panel(const char* name, QWidget* parent)
{
  // Every panel paints through the window's handlers when it has them.
  auto* w = new TNDPanel(parent);
  w->setObjectName(QString::fromLatin1(name));
  w->setAutoFillBackground(true);
  return w;
}

// Looks windows up by object name among the top-level widgets, so a window that exists but is
// hidden counts as not visible.
bool TopLevelVisible(const char* name)
{
  for (const QWidget* w : QApplication::topLevelWidgets())
    if (w->objectName() == QLatin1String(name) && w->isVisible()) return true;
  return false;
}

}  // namespace

// The values ascend from 10 to 20000. The function-local static builds the list once, on first
// use.
const std::vector<int>& TMainForm::StepTimes()
{
  static const std::vector<int> times = {10,   50,   100,  200,  250,  300,  400,   500,   600,   700,   750,  800,
                                         900,  1000, 1250, 1500, 1750, 2000, 2250,  2500,  2750,  3000,  3500, 4000,
                                         4500, 5000, 6000, 7000, 8000, 9000, 10000, 12500, 15000, 17500, 20000};
  return times;
}

TMainForm::TMainForm(QWidget* parent) : QMainWindow(parent)
{
  // Published first, so code reached from the build steps below can already find the window
  // through MainForm.
  MainForm = this;
  setObjectName(QStringLiteral("MainForm"));
  setWindowTitle(QStringLiteral("Nodrel"));
  setMinimumSize(700, 500);
  resize(800, 500);
  setAcceptDrops(true);

  // Hints scale with screen density against 96 pixels per inch; at 144 ppi, for example, HintScale
  // is 1.5.
  HintScale = PixelsPerInch() / 96.0;
  SetDarkTitleBar(this);

  ActionList1 = new TNDActionList(this);
  addActions(ActionList1->Actions());
  // Called whenever the actions update. It returns the session's blocked action ids, or an empty
  // list while there is no session.
  ActionList1->BlockedActions = [] {
    QList<int> list;
    if (Session != nullptr)
      for (std::int32_t i : Session->BlockedActions)
        list << i;
    return list;
  };

  // The order matters. The layout creates the panels that the editor and console fill. The console
  // and radial menu read the ribbon. The radial menu and the variable buttons take actions from
  // ActionList1.
  BuildLayout();
  BuildIcons();
  BuildPreviewImages();
  BuildGalleries();
  Ribbon = new TTVCBRibbon(this);
  BuildRibbon();
  SetupEditor();
  SetupConsole();
  StyleRadialMenu();
  BuildVarsButtons();
  InstallRules();
  BindExecutes();

  // The settings come after the window's parts exist: applying the language and the colour
  // mode reaches into them.
  Settings = std::make_unique<TNDSettings>();
  Settings->Hooks.ApplyColorMode = [this](bool light) { ApplyColorMode(light); };
  Settings->Hooks.ApplyLanguage = [this] { ApplyLanguage(); };
  Settings->Hooks.ColorSchemeChanged = [this](const TTVCBPalette& p) { Ribbon->SetPalette(p); };
  Settings->Hooks.MenuAnimationChanged = [this](bool on) { EditorRadialMenu->Metrics.Animation = on; };
  Settings->Hooks.Warn = [](const QString& m) {
    if (WarningSink) WarningSink(m);
  };
  // ApplyLanguage runs again after Load, so the window's texts follow whatever language the stored
  // settings select.
  Settings->UpdateLanguage();
  BindProjectCommands();
  BindSession();
  BindOptionsCommands();
  BindPanels();
  RefreshFunctionList();
  Settings->Load();
  ApplyLanguage();
  // Runs once everything is bound, so the first enabled states reflect the finished window.
  UpdateAllActions();
  // The window ends hidden, whatever the steps above did to its visibility.
  hide();
}

TMainForm::~TMainForm()
{
  // The check leaves the pointer alone when a newer window has already replaced it.
  if (MainForm == this) MainForm = nullptr;
  // The session outlives the windows; it must not call back into this one.
  if (Session != nullptr && Session->Application.ProjectEditor) Session->Application = {};
}

// Returns 0 when there is no session.
int TMainForm::SessionMode() const { return Session != nullptr ? static_cast<int>(Session->Mode) : 0; }

void TMainForm::BuildLayout()
{
  auto* central = new QWidget(this);
  central->setObjectName(QStringLiteral("MainClient"));
  auto* column = new QVBoxLayout(central);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);

  pnlTopBar = Panel("pnlTopBar", central);
  pnlTopBar->setFixedHeight(42);
  auto* topLayout = new QHBoxLayout(pnlTopBar);
  topLayout->setContentsMargins(5, 4, 5, 4);
  lbTime = new QLabel(pnlTopBar);
  lbTime->setObjectName(QStringLiteral("lbTime"));
  topLayout->addWidget(lbTime);
  // Gets a one-second interval here but is not started.
  SessionTimer = new QTimer(this);
  SessionTimer->setObjectName(QStringLiteral("SessionTimer"));
  SessionTimer->setInterval(1000);
  topLayout->addStretch(1);
  column->addWidget(pnlTopBar);

  // Three panes from left to right: the function list, the editor above the console, and the
  // variables tree.
  auto* body = new TNDSplitter(Qt::Horizontal, central);
  body->setObjectName(QStringLiteral("Splitter1"));
  body->setChildrenCollapsible(false);
  body->setHandleWidth(3);

  pnlList = Panel("pnlList", body);
  pnlList->setMinimumWidth(150);
  pnlList->setMaximumWidth(400);
  auto* listLayout = new QVBoxLayout(pnlList);
  listLayout->setContentsMargins(5, 5, 5, 5);
  lstFuncs = new QListWidget(pnlList);
  lstFuncs->setObjectName(QStringLiteral("lstFuncs"));
  lstFuncs->setFrameShape(QFrame::NoFrame);
  // Cards grow with the panel's width: every resize measures the items again.
  lstFuncs->setResizeMode(QListView::Adjust);
  lstFuncs->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  lstFuncs->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
  auto* cards = new TFunctionListCards(lstFuncs);
  // The cards paint through callbacks, so they read the project and the colours at paint time
  // rather than from item data.
  cards->CardText = [this](int index) { return FunctionCardText(index); };
  cards->Scheme = [this] { return GetColorScheme(); };
  cards->Accent = [this] { return GetAccentColor(); };
  lstFuncs->setItemDelegate(cards);
  // The list starts with the main program's card.
  lstFuncs->addItem(QString());
  listLayout->addWidget(lstFuncs);

  auto* mainSplit = new TNDSplitter(Qt::Vertical, body);
  mainSplit->setObjectName(QStringLiteral("Splitter2"));
  mainSplit->setChildrenCollapsible(false);
  mainSplit->setHandleWidth(3);
  pnlMain = Panel("pnlMain", mainSplit);
  pnlMain->setMinimumHeight(150);
  auto* mainLayout = new QVBoxLayout(pnlMain);
  mainLayout->setContentsMargins(10, 10, 10, 10);
  EditorView = Panel("Editor", pnlMain);
  mainLayout->addWidget(EditorView);

  pnlConsole = Panel("pnlConsole", mainSplit);
  pnlConsole->setMinimumHeight(150);
  pnlConsole->setMaximumHeight(300);
  auto* consoleLayout = new QVBoxLayout(pnlConsole);
  consoleLayout->setContentsMargins(0, 0, 0, 0);
  consoleLayout->setSpacing(0);
  pnlConsoleInput = Panel("pnlConsoleInput", pnlConsole);
  pnlConsoleInput->setFixedHeight(50);
  auto* inputLayout = new QHBoxLayout(pnlConsoleInput);
  inputLayout->setContentsMargins(15, 15, 5, 15);
  inputLayout->setSpacing(5);
  edConsoleInput = new QLineEdit(pnlConsoleInput);
  edConsoleInput->setObjectName(QStringLiteral("edConsoleInput"));
  edConsoleInput->setFrame(false);
  edConsoleInput->setPlaceholderText(QString::fromUtf8("Wprowadź dane lub polecenie"));
  inputLayout->addWidget(edConsoleInput);
  // Only the editor pane takes extra height, while the console keeps between 150 and 300 pixels.
  mainSplit->setStretchFactor(0, 1);
  mainSplit->setSizes({320, 180});

  pnlVars = Panel("pnlVars", body);
  pnlVars->setMinimumWidth(180);
  pnlVars->setMaximumWidth(350);
  auto* varsLayout = new QVBoxLayout(pnlVars);
  varsLayout->setContentsMargins(10, 10, 10, 10);
  varsLayout->setSpacing(10);
  lbVarsTitle = new QLabel(pnlVars);
  lbVarsTitle->setObjectName(QStringLiteral("lbVarsTitle"));
  lbVarsTitle->setAlignment(Qt::AlignCenter);
  lbVarsTitle->setVisible(false);
  varsLayout->addWidget(lbVarsTitle);
  pnlVarsTop = Panel("pnlVarsTop", pnlVars);
  pnlVarsTop->setFixedHeight(30);
  varsLayout->addWidget(pnlVarsTop);
  VST = new QTreeWidget(pnlVars);
  VST->setObjectName(QStringLiteral("VST"));
  VST->setColumnCount(3);
  VST->setRootIsDecorated(true);
  // The name column takes the spare width; type and value keep their own.
  VST->header()->setStretchLastSection(false);
  VST->header()->setMinimumSectionSize(50);
  VST->header()->setSectionResizeMode(0, QHeaderView::Stretch);
  VST->setColumnWidth(1, 55);
  VST->setColumnWidth(2, 60);
  varsLayout->addWidget(VST, 1);

  // Only the middle pane grows with the window. The widths 200, 370 and 230 are starting sizes,
  // clamped by each side panel's minimum and maximum.
  body->setStretchFactor(1, 1);
  body->setSizes({200, 370, 230});
  column->addWidget(body, 1);

  pnlStatus = Panel("pnlStatus", central);
  pnlStatus->setFixedHeight(24);
  auto* statusLayout = new QHBoxLayout(pnlStatus);
  statusLayout->setContentsMargins(5, 0, 5, 0);
  lbStatus = new QLabel(pnlStatus);
  lbStatus->setObjectName(QStringLiteral("lbStatus"));
  QFont statusFont = lbStatus->font();
  statusFont.setPixelSize(12);
  lbStatus->setFont(statusFont);
  statusLayout->addWidget(lbStatus);
  statusLayout->addStretch(1);
  column->addWidget(pnlStatus);

  setCentralWidget(central);
}

void TMainForm::SetupEditor()
{
  Editor = std::make_unique<TNDWatchEditor>(EditorView);
  Editor->setObjectName(QStringLiteral("AlgorithmEditor"));
  auto* layout = new QVBoxLayout(EditorView);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(Editor.get());
  EditorView->setContextMenuPolicy(Qt::CustomContextMenu);
  Editor->VariablesTree = VST;
  // Any editor change rebuilds the function list and, through it, recomputes the actions.
  Editor->OnChange = [this](TTVCBAlgorithmEditor*) { RefreshFunctionList(); };
  Editor->OnFunctionChanged = [this](TTVCBAlgorithmEditor*) { EditorFunctionChanged(); };
  Editor->OnCreateObject = [this](std::unique_ptr<TTVCBProjectObject>& block) { CreateBlockOfKind(block); };
  Editor->OnBlockActivated = [this](TTVCBProjectObject*) {
    ActionList1->Execute(ActionIndex("acBlockContent"));  // refuses when it is disabled
  };
  connect(lstFuncs, &QListWidget::currentRowChanged, this, [this](int row) {
    // A row of -1 comes when the list has no current item and is ignored.
    if (!FFillingList && row >= 0) lstFuncsSelectionChange(row);
  });
}

void TMainForm::SetupConsole()
{
  Console = new TTVCBConsoleControl(this);
  Console->setObjectName(QStringLiteral("Console"));
  Console->setParent(pnlConsole);
  // The input row was only parented in BuildLayout. Inserting the console at 0 and then adding the
  // input row places the input below the console.
  static_cast<QVBoxLayout*>(pnlConsole->layout())->insertWidget(0, Console, 1);
  static_cast<QVBoxLayout*>(pnlConsole->layout())->addWidget(pnlConsoleInput);
  QFont font = Console->font();
  font.setFamily(QStringLiteral("Consolas"));
  Console->setFont(font);
  // The console takes its colours from the ribbon, which is why the ribbon is built before this
  // step.
  Console->SetPaletteSource(Ribbon);

  ConsoleMenuButton = new TTVCBButton(pnlConsoleInput);
  ConsoleMenuButton->setObjectName(QStringLiteral("ConsoleMenuButton"));
  ConsoleMenuButton->SetCaption(QString());
  ConsoleMenuButton->SetAutoSize(false);
  ConsoleMenuButton->setFixedSize(40, 40);
  ConsoleMenuButton->setCursor(Qt::PointingHandCursor);
  ConsoleMenuButton->GlyphSize = QPoint(8, 24);
  // Three dots stacked: the console menu's glyph.
  ConsoleMenuButton->OnDrawGlyph = [](TTVCBButton& b, QPainter& p, const QRect& r) {
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(ColorToQColor(b.FontColor()));
    const double d = 3.0;
    // Draws three dots 6 pixels apart, centred on the glyph rectangle, each with a radius of 2
    // pixels (3/2 + 0.5).
    for (int i = -1; i <= 1; ++i)
      p.drawEllipse(QPointF(r.center().x() + 0.5, r.center().y() + 0.5 + i * 6.0), d / 2 + 0.5, d / 2 + 0.5);
  };
  ConsoleMenuButton->OnClick = [this](TTVCBButton& b) {
    const QPoint at = b.mapToGlobal(QPoint(b.width(), 0));
    // Offsets of 250 and 4*32+8 scaled pixels place the popup to the left of and above the
    // button's top-right corner.
    ConsoleMenu->Popup(at.x() - Scale(250), at.y() - Scale(4 * 32 + 8));
  };
  pnlConsoleInput->layout()->addWidget(ConsoleMenuButton);
  Editor->SetConsole(Console);
  connect(edConsoleInput, &QLineEdit::returnPressed, this, [this] { SubmitConsoleLine(); });
}

void TMainForm::StyleRadialMenu()
{
  EditorRadialMenu = new TtvxRadialMenu(this);
  EditorRadialMenu->Metrics.R = 140;
  EditorRadialMenu->Metrics.RBtn = 25;
  EditorRadialMenu->Metrics.Border = 25;
  EditorRadialMenu->Metrics.Animation = true;
  EditorRadialMenu->Font.Name = QStringLiteral("Segoe UI");
  EditorRadialMenu->Font.Height = -12;
  for (const char* name : {"acCopy", "acCut", "acPaste", "acDelete"})
    EditorRadialMenu->Items.Add().SetAction(ActionList1->Action(name));
  TtvxRadialMenuItem& more = EditorRadialMenu->Items.Add();
  more.Caption = QString::fromUtf8("Więcej");
  more.Items.Add().SetAction(ActionList1->Action("acUndo"));
  more.Items.Add().SetAction(ActionList1->Action("acRedo"));
  EditorRadialMenu->Items.Add().SetAction(ActionList1->Action("acBlockContent"));
  EditorRadialMenu->SetAsContextMenu(EditorView);

  // The state colours are the ribbon's accent darkened by 0.1, 0.15 and 0.2, taken once from the
  // ribbon's current accent.
  const TColorB accent = ColorToColorB(Ribbon->Accent);
  EditorRadialMenu->Style.Border = Ribbon->Accent;
  EditorRadialMenu->Style.BtnActive = ColorBToColor(Darken(accent, 0.1));
  EditorRadialMenu->Style.BorderMoreBtnHover = ColorBToColor(Darken(accent, 0.15));
  EditorRadialMenu->Style.BorderMoreBtn = ColorBToColor(Darken(accent, 0.2));
  EditorRadialMenu->Style.BtnHover = ColorBToColor(Darken(accent, 0.2));
}

void TMainForm::BuildVarsButtons()
{
  auto* row = new QHBoxLayout(pnlVarsTop);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(1);
  RefreshButton = new TTVCBButton(pnlVarsTop);
  RefreshButton->setObjectName(QStringLiteral("RefreshButton"));
  RefreshButton->GlyphSize = QPoint(12, 12);
  RefreshButton->SetAction(ActionList1->Action("acViewVarsRefresh"));
  EvaluateButton = new TTVCBButton(pnlVarsTop);
  EvaluateButton->setObjectName(QStringLiteral("EvaluateButton"));
  EvaluateButton->GlyphSize = QPoint(12, 12);
  EvaluateButton->SetAction(ActionList1->Action("acViewVarsGet"));
  // A circular arrow for refresh and a check mark for evaluate, in the button's text colour.
  RefreshButton->OnDrawGlyph = [](TTVCBButton& b, QPainter& p, const QRect& r) {
    p.setRenderHint(QPainter::Antialiasing);
    // The pen is 1.5 pixels wide at 96 ppi and scales with density, so it is 2.25 at 144 ppi.
    p.setPen(QPen(ColorToQColor(b.FontColor()), 1.5 * PixelsPerInch() / 96.0));
    const QRectF box = QRectF(r).adjusted(1.5, 1.5, -1.5, -1.5);
    // Three quarters of a circle from the top, clockwise, ending on the right.
    p.drawArc(box, 90 * 16, -270 * 16);
    // The arc ends at the left middle of the box, where two 2.5-pixel strokes form the arrowhead.
    const QPointF end(box.left(), box.center().y());
    p.drawLine(end, end + QPointF(-2.5, 2.5));  // moving up at its end
    p.drawLine(end, end + QPointF(2.5, 2.5));
  };
  EvaluateButton->OnDrawGlyph = [](TTVCBButton& b, QPainter& p, const QRect& r) {
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(ColorToQColor(b.FontColor()), 1.5 * PixelsPerInch() / 96.0));
    // The check mark runs from the left middle down to the bottom centre, then up to the top
    // right.
    const QRectF box = QRectF(r).adjusted(0.5, 0.5, -0.5, -0.5);
    const QPointF mid(box.left(), box.center().y());
    const QPointF bottom(box.center().x(), box.bottom());
    p.drawLine(mid, bottom);
    p.drawLine(bottom, box.topRight());
  };
  // Narrower than the default padding, so both captions fit the panel's smallest width.
  for (TTVCBButton* b : {RefreshButton, EvaluateButton})
    b->SetPadding(MakePadding(6, 4, 6, 4));
  row->addWidget(RefreshButton);
  row->addWidget(EvaluateButton);
  row->addStretch(1);
}

// Returns null until the editor exists. Each rule lambda goes through this or Script, so an early
// call sees nothing to act on.
TTVCBFunctionFlowchart* TMainForm::ActiveFlowchart() const { return Editor ? Editor->GetActiveFlowchart() : nullptr; }

TTVCBAlgoScript* TMainForm::Script() const { return Editor ? Editor->Script() : nullptr; }

// Tab 5 is the one acAlgPreview shows and acAlgClosePreview hides. The count check covers a ribbon
// with fewer tabs.
bool TMainForm::PreviewVisible() const { return Ribbon->Tabs().Count() > 5 && Ribbon->Tabs().GetItem(5)->Visible(); }

void TMainForm::InstallRules()
{
  TNDActionContext context;
  context.SessionMode = [this] { return SessionMode(); };
  context.Running = [this] { return Script() != nullptr && Script()->IsRunning(); };
  context.OptionsVisible = [] { return TopLevelVisible("frmOptions"); };
  context.Text = [this](int id) {
    // InstallRules runs before the settings exist, so until then this text lookup returns empty
    // strings.
    return Settings ? Settings->CurrentLanguagePack().GetText(static_cast<std::uint64_t>(id)) : QString();
  };
  InstallSessionRules(*ActionList1, context);

  TNDEditorRuleContext e;
  e.Flowchart = [this] { return ActiveFlowchart(); };
  e.ActiveIndex = [this]() -> std::int64_t {
    return Editor && Editor->Project() ? Editor->Project()->Flowcharts->ActiveIndex : 0;
  };
  e.Running = [this] { return Script() != nullptr && Script()->IsRunning(); };
  e.Paused = [this] { return Script() != nullptr && Script()->IsPaused(); };
  e.Waiting = [this] { return Script() != nullptr && Script()->IsWaitingForInput(); };
  e.StepMode = [this] { return Script() != nullptr && Script()->GetStepMode(); };
  e.TimerOn = [this] { return Script() != nullptr && Script()->IsTimerActive(); };
  // Without a script, the rules see an interval of 1000.
  e.StepInterval = [this] { return Script() != nullptr ? Script()->GetInterval() : std::int32_t{1000}; };
  e.Zoom = [this] { return Editor ? Editor->Zoom() : 1.0; };
  e.Dragging = [this] { return Editor && Editor->IsDragging(); };
  e.Preview = [this] { return PreviewVisible(); };
  e.InsertKind = [this] { return InsertKind; };
  e.ConsoleMessages = [this] { return static_cast<int>(Console->Messages().size()); };
  e.PaletteVisible = [] { return TopLevelVisible("frmPalette"); };
  e.FileMenuOpen = [this] { return FileMenuOpen(); };
  e.Teacher = [this] { return SessionMode() == smTeacher; };
  e.Locale = [this] { return Settings ? Settings->CurrentLanguagePack().GetFormatSettings() : QLocale::c(); };
  // Both rule sets share the same text lookup.
  e.Text = context.Text;
  e.SetFunctionListEnabled = [this](bool on) { lstFuncs->setEnabled(on); };
  e.SetZoomResetButtonVisible = [this](bool on) {
    // Searches group 1 of ribbon tab 3 for the button bound to acViewZoomReset, and changes only
    // that button's visibility.
    for (const auto& b : Ribbon->Tabs().GetItem(3)->Groups.GetItem(1)->Buttons)
      if (b->GetAction() == ActionList1->Action("acViewZoomReset")) b->SetVisible(on);
  };
  e.SetStatus = [this](const QString& text) { lbStatus->setText(text); };
  InstallEditorRules(*ActionList1, e);
}

void TMainForm::BindExecutes()
{
  const auto bind = [this](const char* name, TNDActionList::THandler h) {
    ActionList1->SetExecute(ActionIndex(name), std::move(h));
  };
  // Passes the opposite of the current mode: a dark scheme asks for light, and a light one for
  // dark.
  bind("acSwitchColorModes", [this] { ApplyColorMode(IsDarkPalette(GetColorScheme())); });
  bind("acAlgPreview", [this] {
    // The tab is shown before it is activated, and closing activates tab 0 before hiding it, so
    // the active tab is never a hidden one.
    Ribbon->Tabs().GetItem(5)->SetVisible(true);
    Ribbon->SetActiveTab(5);
    // PreviewVisible has just changed, so the actions that depend on it recompute.
    UpdateAllActions();
  });
  bind("acAlgClosePreview", [this] {
    Ribbon->SetActiveTab(0);
    Ribbon->Tabs().GetItem(5)->SetVisible(false);
    UpdateAllActions();
  });
  BindViewCommands();
  bind("acConsoleClear", [this] {
    Console->Clear();
    // Clearing changes the message count the rules read. RefreshFunctionList also updates the
    // actions.
    RefreshFunctionList();
  });
  BindCommandExecutes();
  BindInsertCommands();
  BindFormatCommands();
  BindCollabCommands();
  BindSessionTimer();
}

void TMainForm::RefreshFunctionList()
{
  FillFunctionList();
  lstFuncs->viewport()->update();
  UpdateAllActions();
  // The file menu's Info page shows the project's properties while the menu is open.
  if (MenuFrame) MenuFrame->ProjectChanged();
}

QString TMainForm::FunctionCardText(int index) const
{
  // Returns empty text before the editor has a project and for an index outside the project's
  // flowcharts.
  if (!Editor || !Editor->Project()) return {};
  const auto& charts = *Editor->Project()->Flowcharts;
  if (index < 0 || index >= charts.Count()) return {};
  // The main program goes by its localised kind name, the others by their signatures.
  return index == 0 ? QString::fromStdString(BlockKindNames[pokStartStop])
                    : QString::fromStdString(charts.GetItem(index)->MemoryManager->GetSignature());
}

void TMainForm::FillFunctionList()
{
  if (!Editor || !Editor->Project()) return;
  const auto& charts = *Editor->Project()->Flowcharts;
  const int count = static_cast<int>(charts.Count());
  // Rebuilding the items must not read as the user choosing a function.
  const QSignalBlocker quiet(lstFuncs);
  // Items are rebuilt only when the count differs; a renamed function only changes the texts in
  // the loop below.
  if (lstFuncs->count() != count) {
    // The items are placeholders: the first stays, the rest follow the number of functions.
    const int keep = lstFuncs->currentRow();
    // For example, with 4 items and a project of 2 flowcharts, rows 1 to 3 are removed and one
    // placeholder is added back. The current row then becomes the editor's active index, 0 or 1.
    if (lstFuncs->count() > 1) lstFuncs->model()->removeRows(1, lstFuncs->count() - 1);
    while (lstFuncs->count() < count)
      lstFuncs->addItem(QString());
    int row = keep >= 0 && keep < count ? keep : 0;
    // A removed function before the shown one moves the shown one's index: the selected card
    // stays the one the editor shows, never a neighbour the editor does not show.
    const int shown = static_cast<int>(charts.ActiveIndex);
    if (shown >= 0 && shown < count) row = shown;
    lstFuncs->setCurrentRow(row);
  }
  // The cards paint from the project; the item texts carry the same words for accessibility.
  for (int i = 0; i < lstFuncs->count(); ++i) {
    const QString text = FunctionCardText(i);
    // Only changed texts are set, so a refresh with nothing new leaves the items untouched.
    if (lstFuncs->item(i)->text() != text) lstFuncs->item(i)->setText(text);
  }
}

void TMainForm::UpdateAllActions() { ActionList1->UpdateAll(); }

void TMainForm::dragEnterEvent(QDragEnterEvent* event)
{
  // Only drags whose data CanDropFiles accepts get a drop cursor.
  if (event->mimeData() != nullptr && CanDropFiles(*event->mimeData()))
    event->acceptProposedAction();
  else
    event->ignore();
}

void TMainForm::dropEvent(QDropEvent* event)
{
  // Without MIME data the drop is neither read nor accepted.
  if (event->mimeData() == nullptr) return;
  const QStringList names = DroppedFileNames(*event->mimeData());
  // Accepted before the project commands run, whatever they then do with the names.
  event->acceptProposedAction();
  ProjectCommands->DropFiles(names);
}
