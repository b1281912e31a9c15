// The three ways on from the welcome window: a new blank project, a recent project and a
// classroom sign-in, each ending with the main window shown for that choice.
#include "app/welcome/Welcome.h"

#include "app/FileErrorMessage.h"
#include "app/MainForm.h"
#include "app/ProjectCommands.h"
#include "app/WatchEditor.h"
#include "collab/Session.h"
#include "collab/SessionAddress.h"
#include "flowchart/interp/AlgoScript.h"
#include "flowchart/model/AlgorithmProject.h"
#include "ui/buttons/Button.h"
#include "ui/console/ConsoleControl.h"
#include "ui/dialogs/DialogService.h"

#include <QFileInfo>
#include <QLineEdit>
#include <QTimer>

namespace {

TNDDialogService& Ask(const TMainForm& main)
{
  return main.ProjectCommands->Dialogs != nullptr ? *main.ProjectCommands->Dialogs : DialogService();
}

void RunHook(const std::function<void()>& hook)
{
  if (hook) hook();
}

// Clears the busy state however the sign-in ends, an exception included.
class TLoginGuard {
public:
  explicit TLoginGuard(TfrmWelcome& window) : FWindow(window)
  {
    FWindow.FLoginRunning = true;
    FWindow.setEnabled(false);
  }
  ~TLoginGuard()
  {
    FWindow.FLoginRunning = false;
    FWindow.setEnabled(true);
  }
  TLoginGuard(const TLoginGuard&) = delete;
  TLoginGuard& operator=(const TLoginGuard&) = delete;

private:
  TfrmWelcome& FWindow;
};

}  // namespace

void TfrmWelcome::StopAndReset()
{
  FMain.Script()->Stop();
  RunHook(FMain.ProjectCommands->Hooks.EndInsertMode);
  FMain.Editor->Project()->Reset();
  FMain.Console->Clear();
  CloseFileMenu();
}

void TfrmWelcome::CloseFileMenu() { RunHook(FMain.ProjectCommands->Hooks.CloseFileMenu); }

void TfrmWelcome::ResetProjectManager() { RunHook(FMain.ProjectCommands->Hooks.ResetProjectManager); }

void TfrmWelcome::HandOver()
{
  FChoiceMade = true;
  close();
  FMain.show();
}

void TfrmWelcome::NewBlankClick()
{
  if (Session != nullptr) Session->Reset();
  StopAndReset();
  ResetProjectManager();
  FMain.Editor->Relayout();
  HandOver();
}

void TfrmWelcome::RecentProjectClick(TTVCBButton& sender)
{
  if (Session != nullptr) Session->Reset();
  const QString path = sender.toolTip();
  if (!QFileInfo::exists(path)) {
    const int tag = sender.property("Tag").toInt();
    Ask(FMain).Message(this, Text(2024));
    QStringList& recent = FMain.Settings->RecentProjects;
    // The entry the button stands for, found again by its path should the list have moved.
    if (tag >= 0 && tag < recent.size() && recent[tag] == path)
      recent.removeAt(tag);
    else
      recent.removeOne(path);
    BuildRecentList();
    ApplyColorMode();
    return;
  }
  StopAndReset();
  RunHook(FMain.ProjectCommands->Hooks.EndInsertMode);
  try {
    FMain.Editor->Project()->LoadFromFile(path.toStdString());
  } catch (const ETVCBProjectFileError& error) {
    // A damaged file is no fault of the program: the user hears which file and what is wrong,
    // over this window, and may choose again.
    ShowFileError(Ask(FMain), FMain.Settings->CurrentLanguagePack(), FileErrorOf(error), this);
    return;
  }
  // The list is not touched: an entry opened here keeps its place.
  RunHook(FMain.ProjectCommands->Hooks.ShowFirstFunction);
  ResetProjectManager();
  FMain.Editor->Relayout();
  ShowReplacedCharacters(Ask(FMain), FMain.Settings->CurrentLanguagePack(), path,
                         FMain.Editor->Project()->ReplacedCharacters, this);
  HandOver();
}

void TfrmWelcome::Login()
{
  if (FLoginRunning || Session == nullptr) return;
  bool accepted = false;
  {
    const TLoginGuard busy(*this);
    if (OnlineCheckOn()) {
      // Only an address that passed the check is used, so a port that is no number or does not
      // fit 16 bits never reaches the connection as some other port.
      edAddressEditingDone();
      QString host;
      quint16 port = 0;
      if (ParseServerAddress(FLastValidAddress, host, port))
        accepted = Session->StudentConnect(edLogin->text(), edPassword->text(), host, port);
      else
        Session->LastError = Text(208);
    } else {
      accepted = Session->TeacherLogin(edLogin->text(), edPassword->text());
    }
  }
  if (!accepted) {
    TNDTaskDialog dialog;
    dialog.Owner = this;
    dialog.Caption = Text(201);
    dialog.Title = Text(200);
    dialog.Text = Session->LastError;
    dialog.Icon = TNDTaskIcon::tiError;
    dialog.Buttons = {{QStringLiteral("OK"), 1}};
    dialog.DefaultResult = 1;
    dialog.CancelResult = 1;
    dialog.PlainText = true;
    Ask(FMain).TaskDialog(dialog);
    return;
  }
  edPassword->clear();
  StopAndReset();
  // A student starts from the section the teacher sent with the acceptance, loaded as a recent
  // project is; one that cannot be read leaves the empty project and is told once the main
  // window shows.
  const QString startProblem = Session->Mode == smStudent ? LoadStartProject() : QString();
  ResetProjectManager();
  FMain.Editor->Relayout();
  FChoiceMade = true;
  close();
  if (Session->Mode == smStudent)
    FMain.SessionTimer->start();
  else
    FMain.SessionTimer->stop();
  FMain.show();
  FMain.UpdateAllActions();
  if (!startProblem.isEmpty()) Ask(FMain).Error(&FMain, Text(201), startProblem);
  // Work kept on this computer from another start, or that this start does not take back: he
  // shows it to the teacher.
  if (Session->Mode == smStudent)
    for (const QString& notice : Session->TakeSignInNotices())
      FMain.ShowSessionMessage(TNDTaskIcon::tiWarning, Text(2249), Text(2249), notice);
  // A student whose time ran out while he was away is handed in, signed out at once and told.
  if (Session->Mode == smStudent && Session->Accepted && Session->TimeLimit <= 0) FMain.SignedInAfterTheEnd();
}

QString TfrmWelcome::LoadStartProject()
{
  // A copy kept on this computer from an earlier sign-in to this test, whose hand-in did not go
  // out, takes the place of the teacher's.
  const std::string& start = Session->ProjectToStartFrom();
  if (start.empty()) return {};
  RunHook(FMain.ProjectCommands->Hooks.EndInsertMode);
  TTVCBAlgorithmProject& project = *FMain.Editor->Project();
  try {
    project.LoadFromString(start);
  } catch (const ETVCBProjectFileError& error) {
    return QString(Text(2213))
        .replace(QStringLiteral("%s"), FileErrorReason(FMain.Settings->CurrentLanguagePack(), FileErrorOf(error)));
  }
  // The test's project, tied to no file: the student's own copies go where the session puts them.
  project.FileName.clear();
  if (!Session->Setup.Name.empty()) project.Name = Session->Setup.Name;
  RunHook(FMain.ProjectCommands->Hooks.ShowFirstFunction);
  return {};
}
