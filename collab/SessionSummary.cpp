/*
 * Builds the teacher's per-student summary of a test from the setup's sections. BuildSummary
 * clears it and resolves each section's target, either a group expanded to its member users or a
 * single user, then calls AddSummaryStudent for each. That call fills one shared scratch editor's
 * project with the test name, the author's login, optional init instructions and the chosen
 * function's blocks with their locks kept. It then saves the project with the start mark and
 * stores the record with its maximum points.
 */
#include "collab/Database.h"
#include "collab/DayCountDateTime.h"
#include "collab/Session.h"
#include "flowchart/model/AssignBlock.h"
#include "flowchart/model/FunctionFlowchart.h"
#include "flowchart/model/HeadlessEditor.h"

#include <vector>

namespace {

// Pairs with CloneWithLocks, which matches source and clone blocks by position, so both walks must
// visit blocks in the same order.
std::vector<TTVCBProjectObject*> BlocksInOrder(TTVCBProjectObject& block)
{
  std::vector<TTVCBProjectObject*> blocks;
  block.ForEach([&blocks](TTVCBProjectObject* each) { blocks.push_back(each); });
  return blocks;
}

// A clone leaves the locks behind (a pasted copy is the user's to change), but the teacher's
// locks are what keeps a student from changing the given blocks of a task.
std::unique_ptr<TTVCBProjectObject> CloneWithLocks(TTVCBProjectObject& source)
{
  std::unique_ptr<TTVCBProjectObject> clone = source.Clone();
  const std::vector<TTVCBProjectObject*> from = BlocksInOrder(source);
  const std::vector<TTVCBProjectObject*> to = BlocksInOrder(*clone);
  // Bounded by both sizes, so if the clone's walk differs in length, only the common prefix gets
  // its locks copied.
  for (std::size_t i = 0; i < from.size() && i < to.size(); ++i) {
    to[i]->LockDeleting = from[i]->LockDeleting;
    to[i]->LockModifing = from[i]->LockModifing;
  }
  return clone;
}

}  // namespace

ITVCBAlgorithmEditor& TNDSession::ScratchEditor()
{
  // An editor supplied through TestManager takes precedence over the private one.
  if (TestManager.ScratchEditor != nullptr) return *TestManager.ScratchEditor;
  // Created on first use and then reused for every student.
  if (!FScratchEditor) FScratchEditor = std::make_unique<TTVCBHeadlessEditor>();
  return *FScratchEditor;
}

void TNDSession::BuildSummary()
{
  Summary.Clear();
  TNDDatabase& database = Db();
  const TNDDatabaseNode* groups = database.FindCollection(QStringLiteral("groups"));
  const TNDDatabaseNode* users = database.FindCollection(QStringLiteral("users"));
  // Without either collection no target can be classified, so the summary stays empty.
  if (groups == nullptr || users == nullptr) return;
  for (const TNDSessionTestSection& section : Setup.Sections) {
    const TNDDatabaseNode* target = database.Node(section.TargetId);
    if (target == nullptr) continue;
    if (groups->Links.Contains(target->Id)) {
      // A group's links hold its owner too, so the teacher's own account gets a record.
      std::vector<std::uint32_t> members(target->Links.begin(), target->Links.end());
      // Sorted so the records of a group are added in ascending id order, whatever order its links
      // hold.
      std::sort(members.begin(), members.end());
      for (std::uint32_t id : members)
        if (users->Links.Contains(id)) AddSummaryStudent(id, section);
    } else {
      AddSummaryStudent(target->Id, section);
    }
  }
}

void TNDSession::AddSummaryStudent(std::uint32_t userId, const TNDSessionTestSection& section)
{
  TNDSessionStudentInfo info;
  info.UserId = userId;
  info.StartTime = SessionNoDate;
  info.TimeLimit = Setup.Duration;
  info.Conditions = section.Conditions;

  ITVCBAlgorithmEditor& scratch = ScratchEditor();
  TTVCBAlgorithmProject& project = *scratch.Project();
  // The scratch project is shared, so the previous student's blocks must be cleared before
  // building this one.
  project.Reset();
  project.Name = Setup.Name;
  project.DateCreated = DayCountToDateTime(SessionNoDate);
  project.DateModified = project.DateCreated;
  const TNDDatabaseNode* user = Db().Node(userId);
  project.Author = user != nullptr ? Db().UserProperty(*user, "login").AsBytes().toStdString() : std::string();
  project.Modified = true;

  TTVCBFunctionFlowchart* target = project.Flowcharts->MainFlowchart();
  ITVCBAlgorithmEditor* sourceEditor = Application.ProjectEditor ? Application.ProjectEditor() : nullptr;
  TTVCBAlgorithmProject* sourceProject = sourceEditor != nullptr ? sourceEditor->Project() : nullptr;
  TTVCBFunctionFlowchart* source = nullptr;
  if (sourceProject != nullptr && section.FunctionIndex >= 0
      && section.FunctionIndex < sourceProject->Flowcharts->Count())
    source = sourceProject->Flowcharts->GetItem(section.FunctionIndex);
  // Copies the source function's memory manager, so the cloned blocks find what the source had.
  if (source != nullptr) target->MemoryManager->Assign(*source->MemoryManager);

  TTVCBProjectObjects& body = *target->Root->Body;
  // Init instructions become a single assign block ahead of the copied blocks.
  if (!section.InitInstructions.isEmpty()) {
    auto init = std::make_unique<TTVCBProjectObjectAssign>(section.InitInstructions.toStdString());
    init->SetEditor(&scratch);
    body.Add(init.release());
  }
  if (source != nullptr) {
    const TTVCBProjectObjects& from = *source->Root->Body;
    // Copies only the blocks after BlockIndex: BlockIndex 2 starts at item 3, while -1 or lower
    // starts at item 0.
    for (std::int64_t i = std::max<std::int64_t>(section.BlockIndex + 1, 0); i < from.Count(); ++i) {
      TTVCBProjectObject* block = from.GetItem(i);
      if (block->Kind == pokSection) continue;
      std::unique_ptr<TTVCBProjectObject> clone = CloneWithLocks(*block);
      clone->SetEditor(&scratch);
      // Index 0 because every block lands in the scratch project's main flowchart.
      clone->SetFlowchartIndex(0);
      body.Add(clone.release());
    }
  }
  // The start mark makes each start's project bytes differ.
  info.Project = project.SaveToString() + FStartMark;

  TNDSessionTestStudent student;
  student.SetInfo(info);
  std::int64_t maxPoints = 0;
  // Only required conditions with positive points count: required 5, required 0 and optional 3
  // give 5.
  for (const TNDSessionTestSectionCondition& condition : info.Conditions)
    if (condition.Required && condition.Points > 0) maxPoints += condition.Points;
  student.SetMaxPoints(maxPoints);
  Summary.SetItem(userId, student);
}
