#pragma once

#include "flowchart/editor/EditorScroll.h"
#include "flowchart/model/EditorLink.h"
#include "ui/theme/Colors.h"

#include <QAbstractScrollArea>
#include <QPoint>

#include <cstdint>
#include <functional>
#include <memory>

class QTreeWidget;
class TTVCBConsoleControl;
class TTVCBFunctionFlowchart;
class TTVCBProjectObject;

// The canvas on which the user sees and edits one function of the project. It owns the project
// and the interpreter, lays the shown chart out at the current scale and paints it; it turns
// clicks into selections and palette drops and reports to the main window through four events.
//
// Layout happens on every change, scroll and zoom (Relayout, ClampScroll, SetZoom), never while
// painting: a paint only draws what the last layout placed.
class TTVCBAlgorithmEditor : public QAbstractScrollArea, public ITVCBAlgorithmEditor {
  Q_OBJECT

public:
  explicit TTVCBAlgorithmEditor(QWidget* owner = nullptr);
  ~TTVCBAlgorithmEditor() override;

  // ---- the editor interface of the model -----------------------------------------------------
  TTVCBAlgorithmProject* Project() const override { return FProject.get(); }
  TTVCBAlgoScript* Script() const override { return FScript.get(); }
  void Changed() override;
  void ViewChanged() override;
  void Relayout() override;
  void ClampScroll() override;
  void Invalidate() override;
  // Re-reads both scroll bars, clamps and lays out again.
  void Resize() override;
  void RefreshVariables() override;
  void SetScrollPos(QPoint position) override { FScrollPos = position; }
  void RefreshSections() override;
  bool IsDragging() const override { return FDragging; }
  bool DraggingSection() const override { return FDraggingSection; }
  QPoint MousePoint() const override { return FMousePoint; }
  bool MouseIsDown() const override { return FMouseIsDown; }
  double GetScale() const override;

  // ---- set by the main window ----------------------------------------------------------------
  // Receives program output, input echoes and errors; handed on to the interpreter.
  void SetConsole(TTVCBConsoleControl* console);
  TTVCBConsoleControl* Console() const { return FConsole; }
  // The variable watch: one node per function with its variables below; nullptr for none.
  QTreeWidget* VariablesTree = nullptr;
  // Insert mode: a palette block waits for the next click on the canvas.
  void SetDragging(bool value);
  void SetDraggingSection(bool value) { FDraggingSection = value; }
  // The canvas colour; the edge shadows are shaded from it. It is the window role of the
  // control's palette, so a colour given to the panel that holds the editor reaches the canvas
  // too; SetColor sets it on the control itself, which then keeps it.
  void SetColor(TColor color);
  TColor Color() const;

  // ---- events --------------------------------------------------------------------------------
  std::function<void(TTVCBProjectObject* block)> OnBlockActivated;
  std::function<void(TTVCBAlgorithmEditor* sender)> OnChange;
  std::function<void(TTVCBAlgorithmEditor* sender)> OnFunctionChanged;
  // Asked for a new block of the pending palette kind; may leave the pointer empty.
  std::function<void(std::unique_ptr<TTVCBProjectObject>& block)> OnCreateObject;

  // ---- view ----------------------------------------------------------------------------------
  // The shown function; an active index at or above the count goes back to 0 first.
  TTVCBFunctionFlowchart* GetActiveFlowchart() const;
  double Zoom() const { return FZoom; }
  // No limits here: the main window's zoom commands keep it within their own bounds.
  void SetZoom(double value);
  // Lays out again after a style change.
  void RefreshZoom();
  bool ShowSections() const { return FShowSections; }
  void SetShowSections(bool value);
  QPoint ScrollPos() const { return FScrollPos; }
  QPoint LastScrollPos() const { return FLastScrollPos; }
  // Shows the function and brings the block into the visible area with a small margin.
  void ScrollIntoView(std::int64_t functionIndex, TTVCBProjectObject* block);
  // One scroll request in one direction, followed by a clamp.
  void DoScroll(Qt::Orientation orientation, TTVCBEditorScroll request);
  // Inserts the pending palette block at the drop target; true when a block came back from
  // OnCreateObject. Insert mode ends in every case.
  bool FinishDrop();
  void UpdateFlowchartIndices();
  void SetEditorOnRoots();
  void DoFunctionChanged();
  // Keyboard step and scroll-into-view margin belong to the control: DPI only, no zoom.
  static std::int32_t LineStep();

protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void moveEvent(QMoveEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  bool viewportEvent(QEvent* event) override;
  void scrollContentsBy(int dx, int dy) override;
  void changeEvent(QEvent* event) override;

private:
  void Click();
  void DblClick();
  void MouseLeave();
  void UpdateCursor();
  void UpdateScrollBars();
  // After a scroll only the offsets changed: the blocks are placed again without measuring,
  // unless the chart or the scale differ from the last full layout.
  void Reposition();
  void ResetScroll();
  // The chart's extent: the root's width and height after the last layout.
  QSize ChartSize() const;
  void PaintEdgeShadows(QPainter& surface) const;

  std::unique_ptr<TTVCBAlgorithmProject> FProject;
  std::unique_ptr<TTVCBAlgoScript> FScript;
  TTVCBConsoleControl* FConsole = nullptr;
  bool FDragging = false;
  bool FDraggingSection = false;
  bool FShowSections = false;
  double FZoom = 1.0;
  QPoint FMousePoint{-1, -1};
  bool FMouseIsDown = false;
  QPoint FScrollPos;
  QPoint FLastScrollPos;
  // Set while the editor itself moves the bars, so their signals are not read back as requests.
  bool FUpdatingBars = false;
  // What the last full layout measured.
  const void* FLaidOutRoot = nullptr;
  double FLaidOutScale = 0.0;
  // The control's own size at the last resize: a scroll bar that comes or goes changes only
  // the viewport, and that keeps the offsets.
  QSize FOuterSize;
  // The release that ends a double click is no click.
  bool FDoubleClicked = false;
};
