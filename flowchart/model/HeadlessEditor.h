#pragma once

#include "flowchart/model/AlgorithmProject.h"
#include "flowchart/model/EditorLink.h"

#include <memory>

// An editor without a window: it owns a project and keeps the change bookkeeping, so tools and
// tests can load, edit, save and run projects headless. Layout requests are ignored.
class TTVCBHeadlessEditor : public ITVCBAlgorithmEditor {
public:
  TTVCBHeadlessEditor();
  ~TTVCBHeadlessEditor() override;

  TTVCBAlgorithmProject* Project() const override { return FProject.get(); }
  TTVCBAlgoScript* Script() const override { return nullptr; }
  void Changed() override;
  void ViewChanged() override { ++ViewChangeCount; }
  void Relayout() override {}
  void ClampScroll() override {}
  void Invalidate() override {}
  void Resize() override {}
  void RefreshVariables() override {}
  void SetScrollPos(QPoint position) override { FScrollPos = position; }
  void RefreshSections() override;
  bool IsDragging() const override { return false; }
  bool DraggingSection() const override { return false; }
  QPoint MousePoint() const override { return FMousePoint; }
  bool MouseIsDown() const override { return false; }
  double GetScale() const override { return 1.0; }

  // The shown function; an index outside the list first goes back to 0.
  TTVCBFunctionFlowchart* GetActiveFlowchart();

  bool ShowSections = false;
  // How many times Changed was called, for callers that watch the notifications.
  int ChangeCount = 0;
  // How many times ViewChanged was called.
  int ViewChangeCount = 0;
  QPoint FMousePoint{-1, -1};
  QPoint FScrollPos;

private:
  std::unique_ptr<TTVCBAlgorithmProject> FProject;
};
