// The main window's side of the project commands: the hooks they call back and the actions
// that run them.
#include "app/ActionTable.h"
#include "app/GuardedApplication.h"
#include "app/LanguagePack.h"
#include "app/LanguageTables.h"
#include "app/MainForm.h"
#include "app/ProjectCommands.h"
#include "app/Settings.h"
#include "app/WatchEditor.h"
#include "app/welcome/Welcome.h"
#include "collab/Session.h"
#include "collab/forms/TestMngForm.h"
#include "collab/forms/UsersMngForm.h"
#include "flowchart/interp/AlgoScript.h"
#include "flowchart/model/AlgorithmProject.h"
#include "flowchart/model/FunctionFlowchart.h"
#include "flowchart/model/FunctionFlowchartList.h"
#include "ui/buttons/ImageStrip.h"
#include "ui/console/ConsoleControl.h"
#include "ui/dialogs/DialogService.h"
#include "ui/ribbon/Ribbon.h"
#include "windows/FuncsMngForm.h"

#include <QCloseEvent>
#include <QListWidget>

void TMainForm::BindProjectCommands()
{
  ProjectCommands = std::make_unique<TNDProjectCommands>(*Editor, *Settings, LastSaveSucceeded);
  ProjectCommands->Owner = this;
  TNDProjectCommandHooks& h = ProjectCommands->Hooks;
  h.StopInterpreter = [this] {
    if (Script()->IsRunning()) Script()->Stop();
  };
  h.EndInsertMode = [this] { ActionList1->Execute(ActionIndex("acInsertSelect")); };
  h.ClearConsole = [this] { Console->Clear(); };
  h.ShowFirstFunction = [this] {
    // Showing the main program after a load is the program's own step, not an edit: a file
    // saved while it showed a function must not read as changed the moment it is opened.
    TTVCBAlgorithmProject& project = *Editor->Project();
    const bool modified = project.Modified;
    const QDateTime dateModified = project.DateModified;
    RefreshFunctionList();
    {
      const QSignalBlocker quiet(lstFuncs);
      lstFuncs->setCurrentRow(0);
    }
    lstFuncsSelectionChange(0);
    Editor->RefreshVariables();
    project.Modified = modified;
    project.DateModified = dateModified;
    RefreshFunctionList();
  };
  h.SessionMode = [this] { return SessionMode(); };
  h.SubmitProject = [] {
    if (Session != nullptr) Session->SubmitProject();
  };
  // The hand-in made before is flushed before the connection closes, so it reaches the teacher
  // even though the program ends right after. The countdown stops first: no tick may hand in a
  // second time.
  h.EndStudentSession = [this] {
    SessionTimer->stop();
    if (Session != nullptr) Session->Reset();
  };
  h.StudentHandedInAtEnd = [] { return Session != nullptr && Session->HandedInAtEnd(); };
  h.StudentWorkOnlyInWindow = [] { return Session != nullptr && Session->WorkOnlyInWindow(); };
  h.ShowSessionLeft = [this] { ShowSessionLeft(); };
  // A manager never opened has nothing of the old project loaded.
  h.ResetProjectManager = [this] {
    if (FFuncsMngForm != nullptr) FFuncsMngForm->ProjectReplaced();
  };
  h.CloseFileMenu = [this] {
    if (MenuFrame && MenuFrame->IsOpenAndVisible()) CloseMenuFrame(MenuFrame);
  };
  // A save that failed inside the save question, or settings that could not be written on
  // exit: the user hears it, and the command that asked goes on with the answer.
  h.ReportException = [](const std::exception_ptr& error) {
    auto* app = dynamic_cast<TNDApplication*>(QCoreApplication::instance());
    if (app != nullptr && app->ExceptionHandler)
      app->ExceptionHandler(error);
    else if (WarningSink)
      WarningSink(DescribeException(error).Message);
  };

  const auto bind = [this](const char* name, TNDActionList::THandler handler) {
    ActionList1->SetExecute(ActionIndex(name), std::move(handler));
  };
  bind("acProjectNewBlank", [this] { ProjectCommands->NewBlank(); });
  bind("acProjectOpen", [this] { ProjectCommands->Open(); });
  bind("acProjectSave", [this] { ProjectCommands->Save(); });
  bind("acProjectSaveAs", [this] { ProjectCommands->SaveAs(); });
  bind("acProjectUpdate", [this] { ProjectCommands->SyncChanges(); });
  // Exit closes the palette before the window's close query.
  h.CloseMainWindow = [this] { close(); };
  bind("acExit", [this] { ProjectCommands->Exit(); });

  // Back to the welcome window: a student's project is handed in first (whatever the test
  // blocks), the session ends and the commands follow the mode of no session.
  h.ResetSession = [this] {
    SessionTimer->stop();
    if (Session != nullptr) Session->Reset();
    UpdateAllActions();
  };
  h.HideMainWindow = [this] { hide(); };
  h.ShowWelcome = [] {
    if (frmWelcome != nullptr) frmWelcome->show();
  };
  bind("acWelcomeReturn", [this] { ProjectCommands->ReturnToWelcome(); });

  // The commands that open a window close the palette first, so it never covers the window.
  bind("acInsertFunc", [this] {
    ClosePalette();
    TFuncsMngForm& manager = ProjectManager();
    manager.ShowPage(TFuncsMngForm::pgFuncs);
    manager.exec();
  });
  bind("acBlockContent", [this] {
    ClosePalette();
    if (TTVCBFunctionFlowchart* f = ActiveFlowchart(); f != nullptr && f->Selected != nullptr)
      ProjectManager().EditBlock(f->Selected);
  });
}

void TMainForm::BindSession()
{
  if (Session == nullptr) return;
  TNDSessionApplicationLink& link = Session->Application;
  link.ProjectEditor = [this]() -> ITVCBAlgorithmEditor* { return Editor.get(); };
  link.Text = [this](std::uint64_t id) { return Settings->CurrentLanguagePack().GetText(id); };
  link.InitialAdminPassword = [this] { return Settings->AdminPassword; };
  // A hand-in that failed on the way out is reported once the welcome window is back: over it,
  // or the always-on-top window would hide the modal message and stay blocked behind it.
  link.ShowError = [this](const QString& caption, const QString& title, const QString& message) {
    ShowSessionMessage(TNDTaskIcon::tiError, caption, title, message);
  };
  link.ShowInformation = [this](const QString& caption, const QString& title, const QString& message) {
    ShowSessionMessage(TNDTaskIcon::tiInformation, caption, title, message);
  };
  // The teacher ended the test: the countdown has nothing more to count.
  connect(Session, &TNDSession::TestEnded, this, [this] { SessionTimer->stop(); });
}

void TMainForm::ShowSessionMessage(TNDTaskIcon icon, const QString& caption, const QString& title,
                                   const QString& message)
{
  TNDTaskDialog dialog;
  dialog.Owner = DialogOwnerOver(this);
  dialog.Caption = caption;
  dialog.Title = title;
  dialog.Text = message;
  dialog.Icon = icon;
  dialog.Buttons = {{QStringLiteral("OK"), 1}};
  dialog.DefaultResult = 1;
  dialog.CancelResult = 1;
  (ProjectCommands->Dialogs != nullptr ? *ProjectCommands->Dialogs : DialogService()).TaskDialog(dialog);
}

void TMainForm::closeEvent(QCloseEvent* event)
{
  // The one close query: a modified project is only given up when it was saved or the user
  // declined; the settings file is written once the window may close. A student's copy
  // hands the project in instead and leaves the settings as they were.
  if (ProjectCommands->CloseQuery())
    event->accept();
  else
    event->ignore();
}

TFuncsMngForm& TMainForm::ProjectManager()
{
  if (FFuncsMngForm != nullptr) return *FFuncsMngForm;
  TFuncsMngHost host;
  host.Editor = Editor.get();
  host.Text = [this](std::uint64_t id) { return Settings->CurrentLanguagePack().GetText(id); };
  host.NamingRules = [] { return NamingRulesText; };
  host.ColorScheme = [this] { return GetColorScheme(); };
  host.AccentColor = [this] { return GetAccentColor(); };
  host.StudentLogin = []() -> std::optional<QString> {
    if (Session != nullptr && Session->Mode == smStudent) return Session->Login;
    return std::nullopt;
  };
  host.Applied = [this] {
    RefreshFunctionList();
    Editor->RefreshZoom();
  };
  host.PropertiesApplied = [this] {
    if (MenuFrame) MenuFrame->ProjectChanged();
  };
  // Parented to this window, which therefore frees it.
  FFuncsMngForm = new TFuncsMngForm(std::move(host), this);
  FFuncsMngForm->setObjectName(QStringLiteral("FuncsMngForm"));
  return *FFuncsMngForm;
}

TTestMngHost TMainForm::TestManagerHost()
{
  TTestMngHost host;
  host.Actions = [this] {
    const TImageStrip* images = IsDarkPalette(GetColorScheme()) ? RibbonImageStripD.get() : RibbonImageStripL.get();
    std::vector<TTestMngAction> actions;
    for (int i = 0; i < ActionList1->Count(); ++i) {
      const QAction& action = *ActionList1->Action(i);
      TTestMngAction entry;
      entry.Index = i;
      entry.Name = QString::fromLatin1(NDActionTable[static_cast<std::size_t>(i)].Name);
      entry.Caption = action.text();
      entry.Hint = action.toolTip() == action.text() ? QString() : action.toolTip();
      const QVariant image = action.property("ImageIndex");
      if (images != nullptr && image.isValid() && images->Contains(image.toInt()))
        entry.Icon = QIcon(QPixmap::fromImage(images->Image(image.toInt())));
      actions.push_back(std::move(entry));
    }
    return actions;
  };
  host.Editor = Editor.get();
  host.ColorScheme = [this] { return GetColorScheme(); };
  host.AccentColor = [this] { return GetAccentColor(); };
  host.Text = [this](std::uint64_t id) { return Settings->CurrentLanguagePack().GetText(id); };
  host.Dialogs = ProjectCommands->Dialogs;
  host.Session = Session;
  host.UpdateAllActions = [this] { UpdateAllActions(); };
  return host;
}

void TMainForm::BindTestManager(TfrmTestMng* window)
{
  ActionList1->SetExecute(ActionIndex("acCollabTest"), [window] { window->exec(); });
}

TUsersMngHost TMainForm::UsersManagerHost()
{
  TUsersMngHost host;
  host.ColorScheme = [this] { return GetColorScheme(); };
  host.AccentColor = [this] { return GetAccentColor(); };
  host.Text = [this](std::uint64_t id) { return Settings->CurrentLanguagePack().GetText(id); };
  host.RibbonImages = [this]() -> const TImageStrip* {
    return IsDarkPalette(GetColorScheme()) ? RibbonImageStripD.get() : RibbonImageStripL.get();
  };
  host.Dialogs = ProjectCommands->Dialogs;
  host.Session = Session;
  return host;
}

void TMainForm::BindUsersManager(TfrmUsersMng* window)
{
  ActionList1->SetExecute(ActionIndex("acCollabUsers"), [window] {
    window->ShowPage(0);
    window->exec();
  });
  ActionList1->SetExecute(ActionIndex("acCollabGroups"), [window] {
    window->ShowPage(1);
    window->exec();
  });
}

TNDMenuFrameHost TMainForm::MenuHost()
{
  TNDMenuFrameHost host;
  host.Window = this;
  host.Ribbon = Ribbon;
  host.EditorView = EditorView;
  host.Editor = Editor.get();
  host.Settings = Settings.get();
  host.Commands = ProjectCommands.get();
  host.ColorScheme = [this] { return GetColorScheme(); };
  host.AccentColor = [this] { return GetAccentColor(); };
  host.ScrollPos = [this] { return Editor->ScrollPos(); };
  // Only a run is stopped: stopping reports a change, and opening the menu or a recent entry
  // over an idle interpreter is no edit of the project.
  host.StopInterpreter = [this] {
    if (!Script()->IsRunning()) return;
    Script()->Stop();
    RefreshFunctionList();
  };
  host.Execute = [this](const char* actionName) { ActionList1->Execute(ActionIndex(actionName)); };
  host.WelcomeReturnAction = ActionList1->Action("acWelcomeReturn");
  host.UpdateAllActions = [this] { UpdateAllActions(); };
  host.EditProperties = [this] {
    TFuncsMngForm& manager = ProjectManager();
    manager.ShowPage(TFuncsMngForm::pgProjOpts);
    manager.exec();
  };
  host.Released = [this](TMenuFrame* frame) {
    if (MenuFrame == frame) MenuFrame = nullptr;
  };
  host.RefreshFunctionList = [this] { RefreshFunctionList(); };
  // The menu asks through the same service as the project commands.
  host.Dialogs = ProjectCommands->Dialogs;
  return host;
}

void TMainForm::RibbonMainMenuClick() { ShowMenuFrame(MenuFrame, MenuHost(), SessionMode()); }
