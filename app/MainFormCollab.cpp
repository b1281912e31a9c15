// The teacher's Collaboration tab: test sections and the locks on blocks.
#include "app/ActionTable.h"
#include "app/MainForm.h"
#include "app/WatchEditor.h"
#include "flowchart/model/BlockKinds.h"
#include "flowchart/model/FunctionFlowchart.h"
#include "flowchart/model/ProjectObject.h"

#include <QAction>

#include <utility>
#include <vector>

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

// The visitors of Lock All and Unlock All: both flags of every block but the start/stop and the
// sections, through the block's own setters.
void LockAllCallback(TTVCBProjectObject* block)
{
  if (block == nullptr || !Lockable(*block)) return;
  block->SetLockDeleting(true);
  block->SetLockModifing(true);
}

void UnlockAllCallback(TTVCBProjectObject* block)
{
  if (block == nullptr || !Lockable(*block)) return;
  block->SetLockDeleting(false);
  block->SetLockModifing(false);
}

std::vector<std::pair<bool, bool>> LocksOf(TTVCBProjectObject& root)
{
  std::vector<std::pair<bool, bool>> locks;
  root.ForEach([&locks](TTVCBProjectObject* b) { locks.emplace_back(b->LockDeleting, b->LockModifing); });
  return locks;
}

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
  const auto before = LocksOf(*f->Root);
  f->Root->ForEach(locked ? LockAllCallback : UnlockAllCallback);
  // Nothing left to lock or unlock is no change of the project.
  if (LocksOf(*f->Root) != before)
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
