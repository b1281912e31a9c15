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
      TTVCBProjectObject& block = *f->Selected;
      f->Edit([&] {
        if (deleting)
          block.SetLockDeleting(locked);
        else
          block.SetLockModifing(locked);
      });
      RefreshFunctionList();
    });
  }
  bind("acCollabBlockAll", [this] { LockShownFunction(true); });
  bind("acCollabUnblockAll", [this] { LockShownFunction(false); });
}

void TMainForm::LockShownFunction(bool locked)
{
  TTVCBFunctionFlowchart* f = ActiveFlowchart();
  if (f == nullptr) return;
  // Locks are saved with the project, and an undo brings back the chart with the locks it had:
  // a lock is an edit of its own, or undoing an earlier edit would silently take it back.
  // Nothing left to lock or unlock is no change of the project.
  f->Edit([&] {
    const auto before = LocksOf(*f->Root);
    f->Root->ForEach(locked ? LockAllCallback : UnlockAllCallback);
    return LocksOf(*f->Root) != before;
  });
  RefreshFunctionList();
}
