#pragma once

#include <QPoint>

class TTVCBAlgorithmProject;
class TTVCBAlgoScript;

// What blocks, flowcharts and the project need of the editor that shows them. The editor control
// implements it; TTVCBHeadlessEditor stands in where there is no window (tools, tests), so the
// model never depends on a widget.
class ITVCBAlgorithmEditor {
public:
  virtual ~ITVCBAlgorithmEditor() = default;

  virtual TTVCBAlgorithmProject* Project() const = 0;
  // The interpreter, or nullptr while none exists.
  virtual TTVCBAlgoScript* Script() const = 0;

  // Reports an edit, a pause or a stop: the window refreshes and the project is marked modified.
  virtual void Changed() = 0;
  // Reports what changes only the view (a selection, the shown function): the window refreshes,
  // the project stays as it is, so looking at a chart never asks to save it.
  virtual void ViewChanged() = 0;
  // Measures and places the shown chart again.
  virtual void Relayout() = 0;
  virtual void ClampScroll() = 0;
  // Asks for a repaint.
  virtual void Invalidate() = 0;
  // Re-reads the scroll bars, clamps and lays out again.
  virtual void Resize() = 0;
  virtual void RefreshVariables() = 0;
  virtual void SetScrollPos(QPoint position) = 0;
  // Applies the show-sections setting to every section of every root body.
  virtual void RefreshSections() = 0;

  virtual bool IsDragging() const = 0;
  virtual bool DraggingSection() const = 0;
  virtual QPoint MousePoint() const = 0;
  virtual bool MouseIsDown() const = 0;
  // Pixels per inch / 96 times the zoom.
  virtual double GetScale() const = 0;
};
