#include "flowchart/model/ProjectClipboard.h"

#include "flowchart/model/BlockNesting.h"
#include "flowchart/model/FunctionFlowchart.h"
#include "flowchart/model/SectionBlock.h"
#include "flowchart/model/StartStopBlock.h"

std::uint16_t UndoLimit = 100;

TTVCBProjectClipboard::TTVCBProjectClipboard(TTVCBFunctionFlowchart* flowchart) : Flowchart(flowchart) {}

TTVCBProjectClipboard::~TTVCBProjectClipboard() = default;

void TTVCBProjectClipboard::SaveSnapshot() { AddSnapshot(Flowchart->Root->Clone()); }

void TTVCBProjectClipboard::AddSnapshot(std::unique_ptr<TTVCBProjectObject> root)
{
  RedoList.Clear();
  TrimList(UndoList);
  UndoList.Add(std::move(root));
}

void TTVCBProjectClipboard::TrimList(TTVCBProjectObjects& list)
{
  // "While" rather than "if": a limit lowered at run time must not leave a list above it.
  while (!list.IsEmpty() && list.Count() >= UndoLimit) {
    list.Remove(list.First());
  }
}

void TTVCBProjectClipboard::ClearAll()
{
  UndoList.Clear();
  RedoList.Clear();
  ClipBlock.reset();
}

bool TTVCBProjectClipboard::CanCopy() const
{
  return Flowchart->Selected != nullptr && Flowchart->Selected->Kind != pokStartStop;
}

bool TTVCBProjectClipboard::CanCut() const { return CanCopy() && Flowchart->SelectedList != nullptr; }

void TTVCBProjectClipboard::SetClip(const TTVCBProjectObject* block)
{
  if (block != nullptr && block->Kind == pokStartStop) {
    return;
  }
  ClipBlock.reset();
  if (block != nullptr) {
    ClipBlock = block->Clone();
  }
}

void TTVCBProjectClipboard::Copy()
{
  if (CanCopy()) {
    SetClip(Flowchart->Selected);
  }
}

void TTVCBProjectClipboard::Cut()
{
  SetClip(Flowchart->Selected);
  Flowchart->SelectedList->Remove(Flowchart->Selected);
  Flowchart->Selected = nullptr;
  Flowchart->SelectedList = nullptr;
}

bool TTVCBProjectClipboard::PasteFits() const
{
  if (!CanPaste()) {
    return false;
  }
  TTVCBProjectObjectStartStop* root = Flowchart->Root.get();
  TTVCBProjectObjects* target = Flowchart->SelectedList != nullptr ? Flowchart->SelectedList : root->Body.get();
  // The clip brings its own depth along; a chart may not nest deeper than a file may.
  return FitsNesting(*root, target, *ClipBlock);
}

void TTVCBProjectClipboard::Paste()
{
  TTVCBProjectObjectStartStop* root = Flowchart->Root.get();
  std::unique_ptr<TTVCBProjectObject> block = ClipBlock->Clone();
  // The clip may outlive the root it was copied under (an undo frees roots): whatever section
  // it carries belongs to the root it is pasted into.
  block->ForEach([root](TTVCBProjectObject* b) {
    if (auto* section = dynamic_cast<TTVCBProjectObjectSection*>(b)) {
      section->Parent = root;
    }
  });
  block->SetEditor(Flowchart->Editor);
  block->SetFlowchartIndex(root->FlowchartIndex);
  if (Flowchart->SelectedList != nullptr) {
    const std::int64_t at = Flowchart->SelectedList->IndexOfBlock(Flowchart->Selected) + 1;
    Flowchart->SelectedList->Insert(at, std::move(block));
  } else {
    root->Body->Add(std::move(block));
  }
}

void TTVCBProjectClipboard::Undo()
{
  if (CanUndo()) {
    Restore(UndoList, RedoList);
  }
}

void TTVCBProjectClipboard::Redo()
{
  if (CanRedo()) {
    Restore(RedoList, UndoList);
  }
}

void TTVCBProjectClipboard::Restore(TTVCBProjectObjects& from, TTVCBProjectObjects& to)
{
  Flowchart->Deselect();
  TrimList(to);
  to.Add(Flowchart->Root->Clone());
  auto* snapshot = static_cast<TTVCBProjectObjectStartStop*>(from.Last());
  std::unique_ptr<TTVCBProjectObjectStartStop> restored = snapshot->CloneRoot();
  // A clone carries neither editor nor function index; the restored chart needs both to draw,
  // load sections and run like the one it replaces.
  const std::int64_t index = Flowchart->Root->FlowchartIndex;
  restored->SetEditor(Flowchart->Editor);
  restored->SetFlowchartIndex(index);
  Flowchart->Root = std::move(restored);
  from.Remove(snapshot);
}
