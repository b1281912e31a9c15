#pragma once

#include "flowchart/model/ProjectObjects.h"

#include <cstdint>
#include <memory>

class TTVCBFunctionFlowchart;

// Most snapshots each of the undo and redo lists keeps.
extern std::uint16_t UndoLimit;

// A function's undo and redo history (whole copies of its root, taken before every edit) and the
// block last copied or cut. Nothing here touches the system clipboard.
class TTVCBProjectClipboard {
public:
  explicit TTVCBProjectClipboard(TTVCBFunctionFlowchart* flowchart);
  ~TTVCBProjectClipboard();

  TTVCBProjectClipboard(const TTVCBProjectClipboard&) = delete;
  TTVCBProjectClipboard& operator=(const TTVCBProjectClipboard&) = delete;

  // Root snapshots, oldest first.
  TTVCBProjectObjects UndoList{true};
  TTVCBProjectObjects RedoList{true};
  std::unique_ptr<TTVCBProjectObject> ClipBlock;
  TTVCBFunctionFlowchart* Flowchart;

  // An undo point: clears the redo history and keeps at most UndoLimit snapshots.
  void SaveSnapshot();
  // The same with a root cloned earlier, before an edit that has since been made.
  void AddSnapshot(std::unique_ptr<TTVCBProjectObject> root);
  // Drops the oldest snapshots until there is room for one more.
  void TrimList(TTVCBProjectObjects& list);
  void ClearAll();

  bool CanUndo() const { return !UndoList.IsEmpty(); }
  bool CanRedo() const { return !RedoList.IsEmpty(); }
  bool CanCopy() const;
  bool CanCut() const;
  bool CanPaste() const { return ClipBlock != nullptr; }

  // Keeps a clone of the block; a root is never taken.
  void SetClip(const TTVCBProjectObject* block);
  void Copy();
  // The parts of an edit: the flowchart's Cut and Paste bracket them with the undo point and the
  // report to the editor.
  // Takes the selected block into the clip and out of its list; needs CanCut.
  void Cut();
  // Whether the clip may go after the selection without nesting the chart deeper than a file may.
  bool PasteFits() const;
  // Inserts a clone of the clip after the selection (or at the end of the root body); needs
  // PasteFits.
  void Paste();
  void Undo();
  void Redo();

private:
  // Replaces the flowchart's root by a clone of the newest snapshot of `from`, after keeping a
  // clone of the current root in `to`.
  void Restore(TTVCBProjectObjects& from, TTVCBProjectObjects& to);
};
