// The main window's side of the project commands: the hooks they call back and the actions
// that run them.
#include "app/ActionTable.h"
#include "app/MainForm.h"
#include "app/ProjectCommands.h"
#include "app/WatchEditor.h"
#include "flowchart/interp/AlgoScript.h"
#include "flowchart/model/AlgorithmProject.h"
#include "flowchart/model/FunctionFlowchartList.h"
#include "ui/console/ConsoleControl.h"

#include <QListWidget>

void TMainForm::BindProjectCommands()
{
  ProjectCommands = std::make_unique<TNDProjectCommands>(*Editor, *Settings, LastSaveSucceeded);
  ProjectCommands->Owner = this;
  TNDProjectCommandHooks& h = ProjectCommands->Hooks;
  h.StopInterpreter = [this] {
    if (Script()->IsRunning())
      Script()->Stop();
  };
  h.EndInsertMode = [this] { ActionList1->Execute(ActionIndex("acInsertSelect")); };
  h.ClearConsole = [this] { Console->Clear(); };
  h.ShowFirstFunction = [this] {
    RefreshFunctionList();
    {
      const QSignalBlocker quiet(lstFuncs);
      lstFuncs->setCurrentRow(0);
    }
    lstFuncsSelectionChange(0);
    Editor->RefreshVariables();
  };
  h.SessionMode = [this] { return SessionMode(); };

  const auto bind = [this](const char* name, TNDActionList::THandler handler) {
    ActionList1->SetExecute(ActionIndex(name), std::move(handler));
  };
  bind("acProjectNewBlank", [this] { ProjectCommands->NewBlank(); });
  bind("acProjectOpen", [this] { ProjectCommands->Open(); });
  bind("acProjectSave", [this] { ProjectCommands->Save(); });
  bind("acProjectSaveAs", [this] { ProjectCommands->SaveAs(); });
}
