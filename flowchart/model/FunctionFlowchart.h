#pragma once

#include "expr/MemoryManager.h"
#include "flowchart/model/ProjectClipboard.h"
#include "flowchart/model/ProjectObjects.h"
#include "flowchart/model/StartStopBlock.h"

#include <functional>
#include <memory>
#include <type_traits>

class ITVCBAlgorithmEditor;

// One function of the project: its chart, its declarations, its undo store and the editing
// state of the chart.
class TTVCBFunctionFlowchart {
public:
  explicit TTVCBFunctionFlowchart(ITVCBAlgorithmEditor* editor);
  ~TTVCBFunctionFlowchart();

  TTVCBFunctionFlowchart(const TTVCBFunctionFlowchart&) = delete;
  TTVCBFunctionFlowchart& operator=(const TTVCBFunctionFlowchart&) = delete;

  ITVCBAlgorithmEditor* Editor;
  // Replaced by undo and redo: never keep a reference to it across an edit.
  std::unique_ptr<TTVCBProjectObjectStartStop> Root;
  std::unique_ptr<TTVCBAlgMemoryManager> MemoryManager;
  std::unique_ptr<TTVCBProjectClipboard> Clipboard;
  TTVCBProjectObject* Selected = nullptr;
  // The list holding Selected; nullptr also when the root itself is selected.
  TTVCBProjectObjects* SelectedList = nullptr;
  TTVCBInsertionTarget DropTarget;

  // One edit of the chart: keeps an undo point of the chart as it was, runs the change, then lays
  // the chart out again and reports the edit to the editor. A change that finds it cannot go on
  // returns false before touching anything; then nothing is recorded or reported. Cheap checks
  // belong before the call: the undo point is cloned before the change runs.
  //   flowchart.Edit([&] { block->Font.Color = colour; });
  bool Edit(const std::function<bool()>& change);
  template <typename Change>
  requires std::is_void_v<std::invoke_result_t<Change&>>
  bool Edit(Change&& change)
  {
    return Edit(std::function<bool()>([&change] {
      change();
      return true;
    }));
  }

  // The undo point of a change made piece by piece while a window is open (the block editor
  // stores every keystroke): `before` is the root as cloned when the window opened. When the
  // chart now differs from it, it becomes one undo point and the change is reported like any
  // edit; true then. An unchanged chart records and reports nothing.
  bool KeepUndoPoint(std::unique_ptr<TTVCBProjectObject> before);

  void Refresh();
  void Deselect();
  void Cut();
  void Paste();
  void Undo();
  void Redo();
  // Removes the selected block unless it is the root or locked against deletion; true when a
  // block was removed.
  bool DeleteSelected();
  // Removes every block of the kind directly in the list (not in nested lists).
  void DeleteAllOfKind(TTVCBProjectObjects* list, TTVCBProjectObjectKind kind);
  bool SelectAtMouse();
  bool UpdateDropTarget();

  // Measures the chart and places the root at (x, y).
  void Layout(std::int32_t x, std::int32_t y, double scale);
  // The chart, then the drop marker while a palette block is dragged over a target.
  void Paint(QPainter& surface);
  void PaintTo(QPainter& surface);

  // Appends the memory manager and the root to the element.
  pugi::xml_node SaveToXML(pugi::xml_node element) const;
  void LoadFromXML(pugi::xml_node element);

private:
  // What follows every edit: layout, scroll range, repaint, then the editor hears of the change.
  void AfterEdit();
  // What follows an undo or a redo: the restored chart is a new object and needs the whole view
  // refreshed.
  void AfterRestore();
};
