#pragma once

#include "flowchart/interp/AlgoScript.h"
#include "flowchart/model/HeadlessEditor.h"

#include <memory>

// An editor without a window that owns an interpreter, for tools, tests and benchmarks. It
// counts the repaints and watch refreshes the interpreter asks for.
class TTVCBHeadlessScriptEditor : public TTVCBHeadlessEditor {
public:
  TTVCBHeadlessScriptEditor() : FScript(std::make_unique<TTVCBAlgoScript>(this)) {}

  TTVCBAlgoScript* Script() const override { return FScript.get(); }
  void Invalidate() override { ++RepaintCount; }
  void RefreshVariables() override { ++RefreshCount; }

  int RepaintCount = 0;
  int RefreshCount = 0;

private:
  std::unique_ptr<TTVCBAlgoScript> FScript;
};
