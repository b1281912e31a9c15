/*
 * Change bookkeeping for the windowless editor: Changed counts every notification and marks the
 * project modified with the current time, RefreshSections applies ShowSections to section blocks,
 * and GetActiveFlowchart puts an out-of-range active index back to 0.
 */
#include "flowchart/model/HeadlessEditor.h"

// The project is built with this editor as its link, and FProject stays null until make_unique
// returns, which is why Changed and RefreshSections test it.
TTVCBHeadlessEditor::TTVCBHeadlessEditor() { FProject = std::make_unique<TTVCBAlgorithmProject>(this); }

TTVCBHeadlessEditor::~TTVCBHeadlessEditor() = default;

void TTVCBHeadlessEditor::Changed()
{
  ++ChangeCount;
  // The project reports changes while it is being built; it is not there yet then.
  if (FProject != nullptr) {
    FProject->Modified = true;
    FProject->DateModified = QDateTime::currentDateTime();
  }
}

void TTVCBHeadlessEditor::RefreshSections()
{
  if (FProject == nullptr) {
    return;
  }
  for (TTVCBFunctionFlowchart* flowchart : *FProject->Flowcharts) {
    // Only the root's own body is walked, so section blocks nested inside other blocks keep their
    // visibility.
    for (TTVCBProjectObject* block : *flowchart->Root->Body) {
      if (block->Kind == pokSection) {
        block->Visible = ShowSections;
      }
    }
  }
}

TTVCBFunctionFlowchart* TTVCBHeadlessEditor::GetActiveFlowchart()
{
  if (FProject == nullptr || FProject->Flowcharts == nullptr) {
    return nullptr;
  }
  TTVCBFunctionFlowchartList& list = *FProject->Flowcharts;
  if (list.ActiveIndex >= list.Count() || list.ActiveIndex < 0) {
    // Going through SetActiveIndex also resets FScrollPos to (0, 0) and adds one to
    // ViewChangeCount.
    list.SetActiveIndex(0);
  }
  return list.GetItem(list.ActiveIndex);
}
