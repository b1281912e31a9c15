#include "app/MainForm.h"

#include "app/ActionRules.h"
#include "app/WindowAppearance.h"

#include <QApplication>

#include <QAction>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QSplitter>
#include <QTreeWidget>
#include <QVBoxLayout>

TMainForm* MainForm = nullptr;

std::function<void(const QString&)> TMainForm::WarningSink = [](const QString& message) {
  QMessageBox::warning(nullptr, QStringLiteral("Nodrel"), message);
};

namespace {

// The ribbon's accent until the ribbon itself supplies it.
constexpr TColor DefaultAccent = 0x0083FFu;

QWidget* Panel(const char* name, QWidget* parent)
{
  auto* w = new QWidget(parent);
  w->setObjectName(QString::fromLatin1(name));
  w->setAutoFillBackground(true);
  return w;
}

}  // namespace

TMainForm::TMainForm(QWidget* parent) : QMainWindow(parent)
{
  MainForm = this;
  setObjectName(QStringLiteral("MainForm"));
  setWindowTitle(QStringLiteral("Nodrel"));
  setMinimumSize(700, 500);
  resize(800, 500);
  setAcceptDrops(true);
  SetDarkTitleBar(this);

  ActionList1 = new TNDActionList(this);
  addActions(ActionList1->Actions());
  TNDActionContext context;
  context.SessionMode = [this] { return SessionMode ? SessionMode() : 0; };
  context.OptionsVisible = [] {
    for (const QWidget* w : QApplication::topLevelWidgets())
      if (w->objectName() == QLatin1String("frmOptions") && w->isVisible())
        return true;
    return false;
  };
  context.Text = [this](int id) {
    return Settings ? Settings->CurrentLanguagePack().GetText(static_cast<std::uint64_t>(id)) : QString();
  };
  InstallSessionRules(*ActionList1, context);
  BuildLayout();

  // The settings come after the window's parts exist: applying the language and the colour
  // mode reaches into them.
  Settings = std::make_unique<TNDSettings>();
  Settings->Hooks.ApplyColorMode = [this](bool light) { ApplyColorMode(light); };
  Settings->Hooks.ApplyLanguage = [this] { ApplyLanguage(); };
  Settings->Hooks.ColorSchemeChanged = [this](const TTVCBPalette&) { ApplySchemeColours(); };
  Settings->Hooks.Warn = [](const QString& m) {
    if (WarningSink)
      WarningSink(m);
  };
  Settings->UpdateLanguage();
  Settings->Load();
  ApplyLanguage();
  UpdateAllActions();
  hide();
}

TMainForm::~TMainForm()
{
  if (MainForm == this)
    MainForm = nullptr;
}

void TMainForm::BuildLayout()
{
  auto* central = new QWidget(this);
  auto* column = new QVBoxLayout(central);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);

  pnlTopBar = Panel("pnlTopBar", central);
  pnlTopBar->setFixedHeight(42);
  column->addWidget(pnlTopBar);

  auto* body = new QSplitter(Qt::Horizontal, central);
  body->setObjectName(QStringLiteral("Splitter1"));
  body->setChildrenCollapsible(false);

  auto* pnlList = Panel("pnlList", body);
  pnlList->setMaximumWidth(400);
  auto* listLayout = new QVBoxLayout(pnlList);
  listLayout->setContentsMargins(5, 5, 5, 5);
  lstFuncs = new QListWidget(pnlList);
  lstFuncs->setObjectName(QStringLiteral("lstFuncs"));
  lstFuncs->setFrameShape(QFrame::NoFrame);
  listLayout->addWidget(lstFuncs);

  auto* mainSplit = new QSplitter(Qt::Vertical, body);
  mainSplit->setObjectName(QStringLiteral("Splitter2"));
  mainSplit->setChildrenCollapsible(false);
  pnlMain = Panel("pnlMain", mainSplit);
  pnlConsole = Panel("pnlConsole", mainSplit);
  pnlConsole->setMaximumHeight(300);
  auto* consoleLayout = new QVBoxLayout(pnlConsole);
  consoleLayout->setContentsMargins(0, 0, 0, 0);
  consoleLayout->addStretch(1);
  auto* pnlConsoleInput = Panel("pnlConsoleInput", pnlConsole);
  pnlConsoleInput->setFixedHeight(50);
  auto* inputLayout = new QHBoxLayout(pnlConsoleInput);
  inputLayout->setContentsMargins(15, 10, 15, 10);
  edConsoleInput = new QLineEdit(pnlConsoleInput);
  edConsoleInput->setObjectName(QStringLiteral("edConsoleInput"));
  edConsoleInput->setFrame(false);
  inputLayout->addWidget(edConsoleInput);
  consoleLayout->addWidget(pnlConsoleInput);
  mainSplit->setStretchFactor(0, 1);
  mainSplit->setSizes({320, 180});

  pnlVars = Panel("pnlVars", body);
  pnlVars->setMinimumWidth(180);
  pnlVars->setMaximumWidth(350);
  auto* varsLayout = new QVBoxLayout(pnlVars);
  varsLayout->setContentsMargins(10, 10, 10, 10);
  VST = new QTreeWidget(pnlVars);
  VST->setObjectName(QStringLiteral("VST"));
  VST->setColumnCount(3);
  VST->setRootIsDecorated(true);
  VST->header()->setStretchLastSection(true);
  VST->setColumnWidth(0, 80);
  VST->setColumnWidth(1, 55);
  varsLayout->addWidget(VST);

  body->setStretchFactor(1, 1);
  body->setSizes({200, 370, 230});
  column->addWidget(body, 1);

  pnlStatus = Panel("pnlStatus", central);
  pnlStatus->setFixedHeight(24);
  auto* statusLayout = new QHBoxLayout(pnlStatus);
  statusLayout->setContentsMargins(5, 0, 5, 0);
  lbStatus = new QLabel(pnlStatus);
  lbStatus->setObjectName(QStringLiteral("lbStatus"));
  statusLayout->addWidget(lbStatus);
  statusLayout->addStretch(1);
  column->addWidget(pnlStatus);

  setCentralWidget(central);
}

TColor TMainForm::GetAccentColor() const
{
  const TColor accent = Settings->ColorScheme.AccentColor;
  return accent == clDefault ? DefaultAccent : accent;
}

void TMainForm::ApplyColorMode(bool light)
{
  Settings->SetColorScheme(light ? LightPalette() : DarkPalette());
}

void TMainForm::ApplySchemeColours()
{
  const TTVCBPalette& scheme = Settings->ColorScheme;
  const bool dark = IsDarkPalette(scheme);
  QPalette pal = palette();
  pal.setColor(QPalette::Window, ColorToQColor(scheme.WindowColor));
  pal.setColor(QPalette::WindowText, ColorToQColor(scheme.TextColor));
  pal.setColor(QPalette::Base, ColorToQColor(dark ? scheme.PaneColor : 0xFFFFFFu));
  pal.setColor(QPalette::Text, ColorToQColor(scheme.TextColor));
  setPalette(pal);

  QPalette status = pnlStatus->palette();
  status.setColor(QPalette::Window, ColorToQColor(GetAccentColor()));
  status.setColor(QPalette::WindowText, Qt::white);
  pnlStatus->setPalette(status);
  for (QWidget* w : {static_cast<QWidget*>(lstFuncs), static_cast<QWidget*>(VST),
                     static_cast<QWidget*>(edConsoleInput)})
    SetControlDarkMode(w, dark);
}

void TMainForm::ApplyLanguage()
{
  const TNDLanguagePack& pack = Settings->CurrentLanguagePack();
  VST->setHeaderLabels({pack.GetText(2001), pack.GetText(2002), pack.GetText(2003)});
  edConsoleInput->setPlaceholderText(pack.GetText(2004));
  lbStatus->setText(pack.GetText(1700));
  ActionList1->ApplyTexts(pack, (SessionMode ? SessionMode() : 0) != 0);
  if (isVisible())
    UpdateAllActions();
}

void TMainForm::UpdateAllActions()
{
  ActionList1->UpdateAll();
}

void TMainForm::closeEvent(QCloseEvent* event)
{
  // The settings are written once, when the window closes; a failure is raised to the
  // application's exception handler and the program still ends. A student's copy writes
  // nothing, so a test run leaves the settings as they were.
  event->accept();
  if (SessionMode && SessionMode() == 2)
    return;
  Settings->Save();
}
