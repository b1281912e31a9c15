#pragma once

#include "flowchart/editor/AlgorithmEditor.h"

// The main window's flowchart editor: the control itself, with the variable watch filled in
// the watch's three columns (name, localised type, value).
class TNDWatchEditor : public TTVCBAlgorithmEditor {
  Q_OBJECT
public:
  explicit TNDWatchEditor(QWidget* owner = nullptr) : TTVCBAlgorithmEditor(owner) {}
  // Refills VariablesTree from the flowcharts' watch rows: a bold row per function, its
  // declared variables below it, every row expanded.
  void RefreshVariables() override;
  // Names the rows again in the current language (the main program's row and the type column)
  // and leaves the values as the last refill found them.
  void RelabelVariables();
};
