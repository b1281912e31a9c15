/*
 * Lays a flowchart out and paints it for a device. The scope records the project's modified flag
 * on entry. On exit it has the editor relayout, clamp its scroll and repaint, then restores the
 * flag, so layout and paint calls belong inside the scope's lifetime.
 */
#include "app/DeviceChart.h"

#include "flowchart/model/AlgorithmProject.h"
#include "flowchart/model/EditorLink.h"
#include "flowchart/model/FunctionFlowchart.h"
#include "flowchart/model/ProjectObjects.h"
#include "flowchart/model/StartStopBlock.h"

#include <QPainter>

#include <algorithm>

namespace {

TTVCBAlgorithmProject* ProjectOf(const TTVCBFunctionFlowchart& chart)
{
  return chart.Editor != nullptr ? chart.Editor->Project() : nullptr;
}

}  // namespace

TDeviceChartScope::TDeviceChartScope(TTVCBFunctionFlowchart& chart) : FChart(chart)
{
  const TTVCBAlgorithmProject* project = ProjectOf(chart);
  FModified = project != nullptr && project->Modified;
}

TDeviceChartScope::~TDeviceChartScope()
{
  if (ITVCBAlgorithmEditor* editor = FChart.Editor) {
    editor->Relayout();
    editor->ClampScroll();
    editor->Invalidate();
  }
  // Drawing for a device is not an edit.
  if (TTVCBAlgorithmProject* project = ProjectOf(FChart)) project->Modified = FModified;
}

QSize LayOutChartOn(TTVCBFunctionFlowchart& chart, QPainter& surface)
{
  chart.Deselect();
  MeasureAndPlace(*chart.Root, 0, 0, 1.0, surface);
  const auto& where = chart.Root->Location;
  return QSize(std::max(0, where.Width), std::max(0, where.Height));
}

void PaintChartInto(TTVCBFunctionFlowchart& chart, QPainter& surface, const QRectF& target)
{
  const auto& where = chart.Root->Location;
  // A zero-size layout paints nothing, which also avoids dividing by zero below.
  if (where.Width <= 0 || where.Height <= 0) return;
  // Example: a 400 x 200 chart drawn into 800 x 800 gives k = min(2, 4) = 2, fitting the whole
  // chart while keeping its aspect ratio.
  const double k = std::min(target.width() / where.Width, target.height() / where.Height);
  surface.save();
  surface.setRenderHint(QPainter::Antialiasing);
  surface.setRenderHint(QPainter::TextAntialiasing);
  surface.translate(target.center());
  surface.scale(k, k);
  // Puts the chart's centre at the origin, which the first translation placed at the target's
  // centre.
  surface.translate(-(where.Left + where.Width / 2.0), -(where.Top + where.Height / 2.0));
  chart.PaintTo(surface);
  surface.restore();
}
