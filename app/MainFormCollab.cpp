// The teacher's Collaboration tab: test sections and the locks on blocks.
#include "app/ActionTable.h"
#include "app/MainForm.h"
#include "app/WatchEditor.h"
#include "flowchart/model/BlockKinds.h"
#include "flowchart/model/FunctionFlowchart.h"
#include "flowchart/model/ProjectObject.h"

#include <QAction>

namespace {

bool Lockable(const TTVCBProjectObject& block) { return block.Kind != pokStartStop && block.Kind != pokSection; }

// The four commands on the selected block: which flag each sets, and to what.
const struct {
  const char* Name;
  bool Deleting;
  bool Locked;
} SingleLockCommands[] = {
    {"acCollabBlockDel", true, true},
    {"acCollabUnblockDel", true, false},
    {"acCollabBlockLook", false, true},
    {"acCollabUnblockLook", false, false},
};

}  // namespace

void TMainForm::BindCollabCommands()
{
  const auto bind = [this](const char* name, TNDActionList::THandler h) {
    ActionList1->SetExecute(ActionIndex(name), std::move(h));
  };
  bind("acCollabDelAllSec", [this] {
    // One undo point, the selection cleared; a chart without blocks records nothing.
    if (TTVCBFunctionFlowchart* f = ActiveFlowchart()) f->DeleteAllOfKind(f->Root->Body.get(), pokSection);
    RefreshFunctionList();
  });
  bind("acCollabViewSections", [this] {
    Editor->SetShowSections(ActionList1->Action("acCollabViewSections")->isChecked());
    RefreshFunctionList();
  });
  for (const auto& command : SingleLockCommands) {
    const bool deleting = command.Deleting;
    const bool locked = command.Locked;
    bind(command.Name, [this, deleting, locked] {
      TTVCBFunctionFlowchart* f = ActiveFlowchart();
      if (f == nullptr || f->Selected == nullptr || !Lockable(*f->Selected)) return;
      if (deleting)
        f->Selected->SetLockDeleting(locked);
      else
        f->Selected->SetLockModifing(locked);
      LocksChanged();
    });
  }
  bind("acCollabBlockAll", [this] { LockShownFunction(true); });
  bind("acCollabUnblockAll", [this] { LockShownFunction(false); });
}

void TMainForm::LockShownFunction(bool locked)
{
  TTVCBFunctionFlowchart* f = ActiveFlowchart();
  if (f == nullptr) return;
  bool changed = false;
  f->Root->ForEach([locked, &changed](TTVCBProjectObject* block) {
    if (block == nullptr || !Lockable(*block)) return;
    changed = changed || block->LockDeleting != locked || block->LockModifing != locked;
    block->SetLockDeleting(locked);
    block->SetLockModifing(locked);
  });
  if (changed)
    LocksChanged();
  else
    RefreshFunctionList();
}

void TMainForm::LocksChanged()
{
  // Locks are saved with the project but are no undo step: the project is only marked modified,
  // so closing it after a lock still asks to save.
  Editor->Changed();
  RefreshFunctionList();
}
