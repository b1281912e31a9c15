#pragma once

#include "expr/ObjectList.h"
#include "flowchart/model/FunctionFlowchart.h"

#include <string>
#include <vector>

// One node of the variable watch: a function (Kind -1) or one of its variables (Kind is the
// variable's kind, Value its current value as text).
struct TTVCBWatchNodeData {
  std::string Name;
  std::int32_t Kind = -1;
  std::string Value;
  bool operator==(const TTVCBWatchNodeData&) const = default;
};

// A function node with its variables below it, as a tree view shows them (all expanded).
struct TTVCBWatchNode {
  TTVCBWatchNodeData Data;
  std::vector<TTVCBWatchNodeData> Children;
};

// The project's functions; index 0 is the main program and the list is never left empty by
// its own operations.
class TTVCBFunctionFlowchartList : public TTVObjectList<TTVCBFunctionFlowchart> {
public:
  explicit TTVCBFunctionFlowchartList(ITVCBAlgorithmEditor* editor);

  std::int64_t ActiveIndex = 0;
  ITVCBAlgorithmEditor* Editor;

  // One empty function named "main".
  void Reset();
  TTVCBFunctionFlowchart* AddNew();
  void SetActiveIndex(std::int64_t index);
  TTVCBFunctionFlowchart* MainFlowchart() const { return First(); }

  pugi::xml_node SaveToXML(pugi::xml_node parent) const;
  // Reads the "flowchart-list" child of the project element.
  void LoadFromXML(pugi::xml_node projectElement);
  // Throws when the arrays a "flowchart-list" element declares hold more elements in all than
  // a project may: the reader refuses such a file, so the writer never makes one.
  static void CheckArrayTotal(pugi::xml_node listElement);

  // The watch contents: every function with its variables.
  void FillWatchTree(std::vector<TTVCBWatchNode>& tree) const;
};

// A variable's current value as the watch shows it.
std::string WatchValueText(const TTVCBAlgMemoryVar& variable);
