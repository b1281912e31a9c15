#pragma once
// The active flowchart drawn as lines and text on a paged device (a PDF writer or a printer)
// instead of as the export bitmap. It is laid out with the device's own font metrics: a device
// measures text a little differently from the screen, and a chart laid out for the screen would
// show its texts wider than their shapes there.

#include <QRectF>
#include <QSize>

class QPainter;
class TTVCBFunctionFlowchart;

// The resolution the device is used at while the chart is on it: the chart's own unit at scale 1
// (96 per inch), so fonts in points come out at the size of the screen and the PNG.
inline constexpr int ChartDeviceResolution = 96;

// While it lives, the chart may be laid out for a device; at its end the editor lays the chart
// out again at its own zoom and scroll, and the project's modified flag is as it was.
class TDeviceChartScope {
public:
  explicit TDeviceChartScope(TTVCBFunctionFlowchart& chart);
  ~TDeviceChartScope();
  TDeviceChartScope(const TDeviceChartScope&) = delete;
  TDeviceChartScope& operator=(const TDeviceChartScope&) = delete;

private:
  TTVCBFunctionFlowchart& FChart;
  bool FModified = false;
};

// Lays the chart out at scale 1 with the font metrics of the surface's device and returns its
// size. The selection is cleared, so no selection marks are drawn.
QSize LayOutChartOn(TTVCBFunctionFlowchart& chart, QPainter& surface);

// Paints the chart as last laid out, scaled uniformly into the target rectangle.
void PaintChartInto(TTVCBFunctionFlowchart& chart, QPainter& surface, const QRectF& target);
