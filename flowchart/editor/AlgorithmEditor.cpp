/*
 * A scroll area that shows and edits the active flowchart of a project it owns, together with that
 * project's interpreter. Scrolling is held in FScrollPos, not in the bars. Every change goes
 * through ClampScroll, which limits the offset to the chart, moves or relays out the chart by the
 * negative offset, and repaints; the bars only mirror that offset. A drag of a bar comes back as a
 * thumb-track request. Mouse events record the pointer and turn a release into a click, which
 * selects a block or finishes dropping a new one. Changed marks the project modified, while
 * ViewChanged only notifies.
 */
#include "flowchart/editor/AlgorithmEditor.h"

#include "flowchart/interp/AlgoScript.h"
#include "flowchart/model/AlgorithmProject.h"
#include "flowchart/model/BlockNesting.h"
#include "flowchart/model/FunctionFlowchart.h"
#include "flowchart/model/FunctionFlowchartList.h"
#include "ui/console/ConsoleControl.h"
#include "ui/theme/Dpi.h"

#include <QDateTime>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTreeWidget>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

TTVCBAlgorithmEditor::TTVCBAlgorithmEditor(QWidget* owner) : QAbstractScrollArea(owner)
{
  setFocusPolicy(Qt::StrongFocus);
  setFrameShape(QFrame::NoFrame);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  viewport()->setMouseTracking(true);
  // The whole canvas is painted each time; the background fill is ours.
  viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
  // The project is given the editor, which its blocks reach through SetEditor.
  FProject = std::make_unique<TTVCBAlgorithmProject>(this);
  FScript = std::make_unique<TTVCBAlgoScript>(this);
  // The interpreter asks the editor to show the block it is running and reports function switches
  // through these two callbacks.
  FScript->OnScrollIntoView = [this](std::int64_t index, TTVCBProjectObject* block) { ScrollIntoView(index, block); };
  FScript->OnFunctionChanged = [this] { DoFunctionChanged(); };
}

TTVCBAlgorithmEditor::~TTVCBAlgorithmEditor()
{
  // The interpreter refers to the project's blocks; it goes first.
  FScript.reset();
  FProject.reset();
}

// Example: 144 pixels per inch at zoom 1.0 gives a scale of 1.5.
double TTVCBAlgorithmEditor::GetScale() const { return PixelsPerInch() / 96.0 * FZoom; }

// Ten unscaled pixels, scaled and rounded: 15 at scale 1.5.
std::int32_t TTVCBAlgorithmEditor::LineStep() { return static_cast<std::int32_t>(std::lround(ScaleF(10.0))); }

void TTVCBAlgorithmEditor::SetConsole(TTVCBConsoleControl* console)
{
  FConsole = console;
  // The interpreter writes to the same console.
  FScript->Console = console;
}

void TTVCBAlgorithmEditor::SetColor(TColor color)
{
  // The color is stored in the Window role of the widget's own palette, which is where Color reads
  // it back.
  QPalette own = palette();
  own.setColor(QPalette::Window, ColorToQColor(color));
  setPalette(own);
  viewport()->update();
}

TColor TTVCBAlgorithmEditor::Color() const { return QColorToColor(palette().color(QPalette::Window)); }

void TTVCBAlgorithmEditor::changeEvent(QEvent* event)
{
  QAbstractScrollArea::changeEvent(event);
  if (event->type() == QEvent::PaletteChange) {
    viewport()->update();
  }
}

// This has a side effect: an out-of-range active index is reset to 0. It returns null when there
// is no project, no list or no chart.
TTVCBFunctionFlowchart* TTVCBAlgorithmEditor::GetActiveFlowchart() const
{
  if (FProject == nullptr || FProject->Flowcharts == nullptr) {
    return nullptr;
  }
  TTVCBFunctionFlowchartList& list = *FProject->Flowcharts;
  if (list.Count() == 0) {
    return nullptr;
  }
  // A negative index is as unusable as one past the end.
  if (list.ActiveIndex >= list.Count() || list.ActiveIndex < 0) {
    list.SetActiveIndex(0);
  }
  return list.GetItem(list.ActiveIndex);
}

// Use this for edits of the project; ViewChanged alone is for changes that do not alter the file.
void TTVCBAlgorithmEditor::Changed()
{
  ViewChanged();
  if (FProject != nullptr) {
    FProject->Modified = true;
    FProject->DateModified = QDateTime::currentDateTime();
  }
}

void TTVCBAlgorithmEditor::ViewChanged()
{
  if (OnChange) {
    OnChange(this);
  }
}

void TTVCBAlgorithmEditor::DoFunctionChanged()
{
  if (OnFunctionChanged) {
    OnFunctionChanged(this);
  }
}

// The chart is laid out at the negative scroll offset, so block locations are in viewport
// coordinates. The root and scale are remembered so that Reposition can shift the chart instead of
// laying it out again.
void TTVCBAlgorithmEditor::Relayout()
{
  FLaidOutRoot = nullptr;
  if (TTVCBFunctionFlowchart* flowchart = GetActiveFlowchart()) {
    flowchart->Layout(-FScrollPos.x(), -FScrollPos.y(), GetScale());
    FLaidOutRoot = flowchart->Root.get();
    FLaidOutScale = GetScale();
  }
  UpdateScrollBars();
}

void TTVCBAlgorithmEditor::Reposition()
{
  TTVCBFunctionFlowchart* flowchart = GetActiveFlowchart();
  // A full layout is needed when another chart or root is shown, or when the scale has changed
  // since the last layout.
  if (flowchart == nullptr || flowchart->Root.get() != FLaidOutRoot || FLaidOutScale != GetScale()) {
    Relayout();
    return;
  }
  flowchart->Root->SetPosition(-FScrollPos.x(), -FScrollPos.y());
  UpdateScrollBars();
}

// The chart's size is the root block's laid-out size; it is empty when there is no chart.
QSize TTVCBAlgorithmEditor::ChartSize() const
{
  const TTVCBFunctionFlowchart* flowchart = GetActiveFlowchart();
  if (flowchart == nullptr || flowchart->Root == nullptr) {
    return {};
  }
  return {flowchart->Root->Location.Width, flowchart->Root->Location.Height};
}

void TTVCBAlgorithmEditor::UpdateScrollBars()
{
  const QSize chart = ChartSize();
  const QSize client = viewport()->size();
  // An arrow of a bar moves as far as an arrow key: the bar's own step is one pixel otherwise.
  const int line = std::max(LineStep(), 1);
  // setRange and setValue may call scrollContentsBy, and this flag makes that call ignore them.
  // Example: a chart 1000 high in a client 400 high gives a range of 0..600 and a page of 400.
  FUpdatingBars = true;
  QScrollBar* vertical = verticalScrollBar();
  vertical->setSingleStep(line);
  vertical->setPageStep(std::max(client.height(), 1));
  vertical->setRange(0, std::max(chart.height() - client.height(), 0));
  vertical->setValue(FScrollPos.y());
  QScrollBar* horizontal = horizontalScrollBar();
  horizontal->setSingleStep(line);
  horizontal->setPageStep(std::max(client.width(), 1));
  horizontal->setRange(0, std::max(chart.width() - client.width(), 0));
  horizontal->setValue(FScrollPos.x());
  FUpdatingBars = false;
}

void TTVCBAlgorithmEditor::ClampScroll()
{
  const QSize chart = ChartSize();
  const QSize client = viewport()->size();
  const std::int32_t maxY = MaxScrollOffset(chart.height(), client.height());
  const std::int32_t maxX = MaxScrollOffset(chart.width(), client.width());
  // The offset is kept between 0 and the largest offset on each axis.
  FScrollPos.setY(std::min(std::max(FScrollPos.y(), 0), maxY));
  FScrollPos.setX(std::min(std::max(FScrollPos.x(), 0), maxX));
  // Only an actual move shifts the chart and repaints it.
  if (FScrollPos != FLastScrollPos) {
    Reposition();
    Invalidate();
  }
  FLastScrollPos = FScrollPos;
  // The chart moved under a still pointer, so the block under it may have changed.
  if (FDragging) {
    if (TTVCBFunctionFlowchart* flowchart = GetActiveFlowchart()) {
      flowchart->UpdateDropTarget();
    }
  }
}

void TTVCBAlgorithmEditor::Invalidate() { viewport()->update(); }

// Bar positions are read back only from bars that have a range; the offsets are then clamped and
// the chart laid out again.
void TTVCBAlgorithmEditor::Resize()
{
  // The bars only hold what the chart allows; a bar without a range keeps the offset as it is.
  if (verticalScrollBar()->maximum() > 0) {
    FScrollPos.setY(verticalScrollBar()->sliderPosition());
  }
  if (horizontalScrollBar()->maximum() > 0) {
    FScrollPos.setX(horizontalScrollBar()->sliderPosition());
  }
  ClampScroll();
  Relayout();
}

void TTVCBAlgorithmEditor::ResetScroll()
{
  DoScroll(Qt::Vertical, TTVCBEditorScroll::esStart);
  DoScroll(Qt::Horizontal, TTVCBEditorScroll::esStart);
}

void TTVCBAlgorithmEditor::resizeEvent(QResizeEvent* event)
{
  QAbstractScrollArea::resizeEvent(event);
  Resize();
  // Resizing the control shows the chart from its origin; a scroll bar that appears or goes
  // as the chart grows or shrinks only narrows the view and keeps the offsets.
  if (size() != FOuterSize) {
    FOuterSize = size();
    ResetScroll();
  }
}

void TTVCBAlgorithmEditor::moveEvent(QMoveEvent* event)
{
  QAbstractScrollArea::moveEvent(event);
  // Moving the control also shows the chart from its origin.
  ResetScroll();
}

// The tree is rebuilt from scratch. Each node becomes a top-level item with its name, and each
// child a leaf with its name in column 0 and value in column 1. Both keep their kind under
// Qt::UserRole.
void TTVCBAlgorithmEditor::RefreshVariables()
{
  if (VariablesTree == nullptr || FProject == nullptr || FProject->Flowcharts == nullptr) {
    return;
  }
  std::vector<TTVCBWatchNode> nodes;
  FProject->Flowcharts->FillWatchTree(nodes);
  VariablesTree->clear();
  for (const TTVCBWatchNode& node : nodes) {
    auto* item = new QTreeWidgetItem(VariablesTree);  // owned by the tree
    item->setText(0, QString::fromStdString(node.Data.Name));
    item->setData(0, Qt::UserRole, node.Data.Kind);
    for (const TTVCBWatchNodeData& child : node.Children) {
      auto* leaf = new QTreeWidgetItem(item);  // owned by its parent item
      leaf->setText(0, QString::fromStdString(child.Name));
      leaf->setText(1, QString::fromStdString(child.Value));
      leaf->setData(0, Qt::UserRole, child.Kind);
    }
  }
  VariablesTree->expandAll();
}

// Only the top-level blocks of each chart's body are checked for sections.
void TTVCBAlgorithmEditor::RefreshSections()
{
  if (FProject == nullptr || FProject->Flowcharts == nullptr) {
    return;
  }
  for (TTVCBFunctionFlowchart* flowchart : *FProject->Flowcharts) {
    for (TTVCBProjectObject* block : *flowchart->Root->Body) {
      if (block->Kind == pokSection) {
        block->Visible = FShowSections;
      }
    }
  }
  Relayout();
  Invalidate();
}

void TTVCBAlgorithmEditor::SetShowSections(bool value)
{
  if (value == FShowSections) {
    return;
  }
  FShowSections = value;
  RefreshSections();
}

// Resize then re-clamps the offsets to the new chart size, and its own Relayout places the chart
// at the clamped offset.
void TTVCBAlgorithmEditor::SetZoom(double value)
{
  if (value == FZoom) {
    return;
  }
  FZoom = value;
  Relayout();
  Resize();
  Invalidate();
}

void TTVCBAlgorithmEditor::RefreshZoom()
{
  // Back to the value itself, not to value + 0.01 - 0.01: in floating point that is not always
  // the same number (2.0 would become 1.9999999999999998), and the zoom would leave its step.
  const double zoom = FZoom;
  SetZoom(zoom + 0.01);
  SetZoom(zoom);
}

void TTVCBAlgorithmEditor::SetDragging(bool value)
{
  if (value == FDragging) {
    return;
  }
  FDragging = value;
  // Leaving drag mode drops the pointing cursor shown over a drop target.
  if (!value) {
    viewport()->unsetCursor();
  }
}

void TTVCBAlgorithmEditor::UpdateFlowchartIndices()
{
  if (FProject == nullptr) {
    return;
  }
  // Charts are numbered in list order, so the main program is 0; the list is assumed to exist.
  std::int64_t index = 0;
  for (TTVCBFunctionFlowchart* flowchart : *FProject->Flowcharts) {
    flowchart->Root->SetFlowchartIndex(index++);
  }
}

void TTVCBAlgorithmEditor::SetEditorOnRoots()
{
  if (FProject == nullptr) {
    return;
  }
  for (TTVCBFunctionFlowchart* flowchart : *FProject->Flowcharts) {
    flowchart->Root->SetEditor(this);
  }
}

// The editor switches to the block's function first, then scrolls by the least amount that brings
// the block into view, with a scaled margin of 5 on the far side only. Example: a right edge at
// 820 in a client 800 wide, with m 5, moves the offset right by 25. A block left of the view moves
// the offset so that its left edge lands at 0.
void TTVCBAlgorithmEditor::ScrollIntoView(std::int64_t functionIndex, TTVCBProjectObject* block)
{
  if (block == nullptr || FProject == nullptr) {
    return;
  }
  if (FProject->Flowcharts->ActiveIndex != functionIndex) {
    FProject->Flowcharts->SetActiveIndex(functionIndex);
  }
  const TTVCBProjectObjectLocation& at = block->Location;
  QRect r(at.Left, at.Top, at.Width, at.Height);
  // Before and at its start terminal a function only needs its start terminal in view.
  if (block->Kind == pokStartStop && block->RunState < 1 && !at.Metrics.empty()) {
    r.setHeight(at.Metrics[0]);
  }
  const std::int32_t m = static_cast<std::int32_t>(std::lround(ScaleF(5.0)));
  const QSize client = viewport()->size();
  const std::int32_t right = r.x() + r.width();
  const std::int32_t bottom = r.y() + r.height();
  if (right > client.width()) {
    FScrollPos.rx() += right - client.width() + m;
  } else if (r.x() < 0) {
    FScrollPos.rx() += r.x();
  }
  if (bottom > client.height()) {
    FScrollPos.ry() += bottom - client.height() + m;
  } else if (r.y() < 0) {
    FScrollPos.ry() += r.y();
  }
  ClampScroll();
}

// Builds the scroll context for one axis and lets ScrollRequestOffset compute the new offset;
// ClampScroll then limits it.
void TTVCBAlgorithmEditor::DoScroll(Qt::Orientation orientation, TTVCBEditorScroll request)
{
  const QSize chart = ChartSize();
  const QSize client = viewport()->size();
  const bool vertical = orientation == Qt::Vertical;
  TTVCBScrollContext context;
  context.Position = vertical ? FScrollPos.y() : FScrollPos.x();
  context.LineStep = LineStep();
  context.Page = vertical ? client.height() : client.width();
  context.Extent = vertical ? chart.height() : chart.width();
  context.TrackPos = vertical ? verticalScrollBar()->sliderPosition() : horizontalScrollBar()->sliderPosition();
  const std::int32_t offset = ScrollRequestOffset(request, context);
  if (vertical) {
    FScrollPos.setY(offset);
  } else {
    FScrollPos.setX(offset);
  }
  ClampScroll();
}

bool TTVCBAlgorithmEditor::FinishDrop()
{
  // The result is whether a block was created, even when it found no place and was freed.
  bool result = false;
  if (OnCreateObject) {
    std::unique_ptr<TTVCBProjectObject> block;
    OnCreateObject(block);
    result = block != nullptr;
    TTVCBFunctionFlowchart* flowchart = GetActiveFlowchart();
    // A container dropped into the deepest body would nest the chart deeper than a file may.
    if (block != nullptr && flowchart != nullptr && !flowchart->DropTarget.IsEmpty()
        && flowchart->DropTarget.List != nullptr && FitsNesting(*flowchart->Root, flowchart->DropTarget.List, *block)) {
      block->SetEditor(this);
      if (block->Kind == pokSection) {
        block->Visible = FShowSections;
      }
      TTVCBProjectObject* inserted = block.get();
      // The target is copied before the edit because the edit's scroll clamp may recompute
      // DropTarget while the insertion runs.
      const TTVCBInsertionTarget target = flowchart->DropTarget;
      flowchart->Edit([&] { target.List->Insert(target.Index, std::move(block)); });
      // Cleared after the edit: the edit's scroll clamp looks for a target again while dragging.
      flowchart->DropTarget = TTVCBInsertionTarget{};
      ScrollIntoView(FProject->Flowcharts->ActiveIndex, inserted);
    }
    // A block without a place to go is freed here, with the unique pointer.
  }
  // Drag mode always ends here, whether or not the block was inserted.
  SetDragging(false);
  FDraggingSection = false;
  return result;
}

// ---- input ---------------------------------------------------------------------------------

void TTVCBAlgorithmEditor::Click()
{
  if (TTVCBFunctionFlowchart* flowchart = GetActiveFlowchart()) {
    flowchart->SelectAtMouse();
  }
  // A drop reports its own edit; the click itself only selects.
  if (FDragging) {
    FinishDrop();
  }
  ViewChanged();
}

void TTVCBAlgorithmEditor::DblClick()
{
  // Only the selected block is reported, so a double click activates whatever the first click
  // selected.
  const TTVCBFunctionFlowchart* flowchart = GetActiveFlowchart();
  if (OnBlockActivated && flowchart != nullptr && flowchart->Selected != nullptr) {
    OnBlockActivated(flowchart->Selected);
  }
}

void TTVCBAlgorithmEditor::UpdateCursor()
{
  const TTVCBFunctionFlowchart* flowchart = GetActiveFlowchart();
  if (FDragging && flowchart != nullptr && !flowchart->DropTarget.IsEmpty()) {
    viewport()->setCursor(Qt::PointingHandCursor);
  } else {
    viewport()->unsetCursor();
  }
}

void TTVCBAlgorithmEditor::mousePressEvent(QMouseEvent* event)
{
  QAbstractScrollArea::mousePressEvent(event);
  // A new press starts a fresh click; only the double-click handler sets FDoubleClicked.
  FDoubleClicked = false;
  FMouseIsDown = true;
  // A press is also where the pointer is now, even when no move came before it.
  FMousePoint = event->position().toPoint();
  if (FDragging) {
    if (TTVCBFunctionFlowchart* flowchart = GetActiveFlowchart()) {
      flowchart->UpdateDropTarget();
    }
    UpdateCursor();
  }
  Invalidate();
}

void TTVCBAlgorithmEditor::mouseReleaseEvent(QMouseEvent* event)
{
  QAbstractScrollArea::mouseReleaseEvent(event);
  const bool wasDown = FMouseIsDown;
  FMouseIsDown = false;
  Invalidate();
  // A release is a click only for the left button, after a press in this widget, not ending a
  // double click, and inside the viewport. The release after a double click therefore neither
  // selects nor drops.
  if (event->button() == Qt::LeftButton && wasDown && !FDoubleClicked
      && viewport()->rect().contains(event->position().toPoint())) {
    FMousePoint = event->position().toPoint();
    Click();
  }
  FDoubleClicked = false;
}

void TTVCBAlgorithmEditor::mouseDoubleClickEvent(QMouseEvent* event)
{
  QAbstractScrollArea::mouseDoubleClickEvent(event);
  FMouseIsDown = true;
  FDoubleClicked = true;
  if (event->button() == Qt::LeftButton) {
    DblClick();
  }
}

void TTVCBAlgorithmEditor::mouseMoveEvent(QMouseEvent* event)
{
  QAbstractScrollArea::mouseMoveEvent(event);
  FMousePoint = event->position().toPoint();
  if (FDragging) {
    if (TTVCBFunctionFlowchart* flowchart = GetActiveFlowchart()) {
      flowchart->UpdateDropTarget();
    }
  }
  UpdateCursor();
}

void TTVCBAlgorithmEditor::MouseLeave()
{
  // (-1, -1) marks the pointer as outside the view.
  FMousePoint = QPoint(-1, -1);
  viewport()->unsetCursor();
}

bool TTVCBAlgorithmEditor::viewportEvent(QEvent* event)
{
  if (event->type() == QEvent::Leave) {
    MouseLeave();
  }
  return QAbstractScrollArea::viewportEvent(event);
}

void TTVCBAlgorithmEditor::wheelEvent(QWheelEvent* event)
{
  const QSize chart = ChartSize();
  const QSize client = viewport()->size();
  const QPoint delta = event->angleDelta();
  // A notch of 120 moves 30 pixels; a chart that fits does not move.
  if (delta.y() != 0 && client.height() < chart.height()) {
    // Each axis is clamped on its own. Example: a delta of 240 scrolls 60 pixels up.
    FScrollPos.ry() -= delta.y() / 4;
    ClampScroll();
  }
  if (delta.x() != 0 && client.width() < chart.width()) {
    FScrollPos.rx() -= delta.x() / 4;
    ClampScroll();
  }
  event->accept();
}

void TTVCBAlgorithmEditor::keyPressEvent(QKeyEvent* event)
{
  struct TKeyScroll {
    int Key;
    Qt::Orientation Orientation;
    TTVCBEditorScroll Request;
  };
  // Home and End work vertically; any other key goes to the base class.
  static constexpr TKeyScroll KeyScrolls[] = {
      {Qt::Key_PageUp, Qt::Vertical, TTVCBEditorScroll::esPageBack},
      {Qt::Key_PageDown, Qt::Vertical, TTVCBEditorScroll::esPageForward},
      {Qt::Key_End, Qt::Vertical, TTVCBEditorScroll::esEnd},
      {Qt::Key_Home, Qt::Vertical, TTVCBEditorScroll::esStart},
      {Qt::Key_Left, Qt::Horizontal, TTVCBEditorScroll::esLineBack},
      {Qt::Key_Right, Qt::Horizontal, TTVCBEditorScroll::esLineForward},
      {Qt::Key_Up, Qt::Vertical, TTVCBEditorScroll::esLineBack},
      {Qt::Key_Down, Qt::Vertical, TTVCBEditorScroll::esLineForward},
  };
  for (const TKeyScroll& entry : KeyScrolls) {
    if (entry.Key == event->key()) {
      DoScroll(entry.Orientation, entry.Request);
      event->accept();
      return;
    }
  }
  QAbstractScrollArea::keyPressEvent(event);
}

void TTVCBAlgorithmEditor::scrollContentsBy(int dx, int dy)
{
  // Our own bar updates come back here too; only a user's drag of a bar is a request.
  if (FUpdatingBars) {
    return;
  }
  // dx and dy only tell which bar moved; DoScroll reads the slider position itself.
  if (dy != 0) {
    DoScroll(Qt::Vertical, TTVCBEditorScroll::esThumbTrack);
  }
  if (dx != 0) {
    DoScroll(Qt::Horizontal, TTVCBEditorScroll::esThumbTrack);
  }
}

// ---- painting ------------------------------------------------------------------------------

void TTVCBAlgorithmEditor::paintEvent(QPaintEvent* event)
{
  // The exposed area is cleared to the background first. The chart is painted between save and
  // restore so that its painter changes do not reach the edge shadows, which are drawn last, over
  // the chart.
  QPainter surface(viewport());
  // Blocks outside the exposed area cost nothing on screen.
  surface.setClipRect(event->rect());
  surface.fillRect(event->rect(), ColorToQColor(Color()));
  if (TTVCBFunctionFlowchart* flowchart = GetActiveFlowchart()) {
    surface.save();
    flowchart->Paint(surface);
    surface.restore();
  }
  PaintEdgeShadows(surface);
}
