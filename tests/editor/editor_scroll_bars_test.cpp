#include "EditorTestUtil.h"

#include "ui/style/ApplicationStyle.h"

#include <QImage>
#include <QPalette>
#include <QScrollBar>
#include <QWheelEvent>

#include <cstdlib>

namespace {

// The editor with both bars shown as needed, as in the main window.
struct TEditorScrollBars : TEditorFixture {
  TEditorScrollBars()
  {
    Editor->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    Editor->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  }

  QScrollBar* Bar(Qt::Orientation o) const
  {
    return o == Qt::Horizontal ? Editor->horizontalScrollBar() : Editor->verticalScrollBar();
  }
  int Offset(Qt::Orientation o) const
  {
    return o == Qt::Horizontal ? Editor->ScrollPos().x() : Editor->ScrollPos().y();
  }
  // Where the chart's near and far edges stand in the client.
  int NearEdge(Qt::Orientation o)
  {
    const TTVCBProjectObjectLocation& at = Chart().Root->Location;
    return o == Qt::Horizontal ? at.Left : at.Top;
  }
  int FarEdge(Qt::Orientation o)
  {
    const TTVCBProjectObjectLocation& at = Chart().Root->Location;
    return o == Qt::Horizontal ? at.Left + at.Width : at.Top + at.Height;
  }
  int ClientLength(Qt::Orientation o) { return o == Qt::Horizontal ? Client().width() : Client().height(); }
  void Wheel(Qt::Orientation o, int delta)
  {
    const QPoint angle = o == Qt::Horizontal ? QPoint(delta, 0) : QPoint(0, delta);
    QWheelEvent event(QPointF(20, 20), Editor->viewport()->mapToGlobal(QPointF(20, 20)), QPoint(), angle, Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(Editor->viewport(), &event);
  }
};

// The bar's position is the offset, at every zoom and density: the thumb at its start shows the
// chart's near edge and at its end the far edge; the arrows move by the line step (density
// only), a page by the client's length; wheel and keys move the thumb with the view.
TEST_F(TEditorScrollBars, ThumbArrowsPageWheelAndKeysAgreeWithTheView)
{
  struct {
    double Ppi, Zoom;
    int LineStep;
  } cases[] = {{96, 0.5, 10}, {96, 1.0, 10}, {96, 2.0, 10}, {144, 1.0, 15}};
  for (const auto& c : cases) {
    for (const Qt::Orientation o : {Qt::Horizontal, Qt::Vertical}) {
      SCOPED_TRACE(testing::Message() << c.Ppi << " ppi, zoom " << c.Zoom
                                      << (o == Qt::Horizontal ? ", horizontal" : ", vertical"));
      SetPixelsPerInch(c.Ppi);
      UseSizedChart(3000, 2400);
      Editor->SetZoom(c.Zoom);
      Editor->SetScrollPos({0, 0});
      Editor->ClampScroll();
      QApplication::processEvents();
      QScrollBar* bar = Bar(o);
      const int client = ClientLength(o);
      ASSERT_GT(FarEdge(o) - NearEdge(o), 2 * client) << "the chart is longer than the view";

      // Opened at its origin: thumb at the start, the chart's near edge at the client's.
      EXPECT_EQ(bar->value(), bar->minimum());
      EXPECT_EQ(NearEdge(o), 0);

      bar->triggerAction(QAbstractSlider::SliderToMaximum);
      EXPECT_EQ(bar->value(), bar->maximum());
      EXPECT_EQ(Offset(o), bar->value());
      EXPECT_EQ(FarEdge(o), client) << "thumb at the end shows the far edge";

      const auto moves = [&](const char* what, auto action, int expected) {
        SCOPED_TRACE(what);
        const int before = Offset(o);
        action();
        EXPECT_EQ(Offset(o) - before, expected);
        EXPECT_EQ(bar->value(), Offset(o)) << "the thumb follows";
        EXPECT_EQ(NearEdge(o), -Offset(o)) << "the view follows";
      };
      moves(
          "arrow back", [&] { bar->triggerAction(QAbstractSlider::SliderSingleStepSub); }, -c.LineStep);
      moves(
          "page back", [&] { bar->triggerAction(QAbstractSlider::SliderPageStepSub); }, -client);
      moves(
          "arrow forward", [&] { bar->triggerAction(QAbstractSlider::SliderSingleStepAdd); }, c.LineStep);
      moves(
          "page forward", [&] { bar->triggerAction(QAbstractSlider::SliderPageStepAdd); }, client);
      moves(
          "wheel back a notch", [&] { Wheel(o, 120); }, -30);
      moves(
          "wheel forward a notch", [&] { Wheel(o, -120); }, 30);
      moves(
          "key back", [&] { QTest::keyClick(Editor.get(), o == Qt::Horizontal ? Qt::Key_Left : Qt::Key_Up); },
          -c.LineStep);
      moves(
          "key forward", [&] { QTest::keyClick(Editor.get(), o == Qt::Horizontal ? Qt::Key_Right : Qt::Key_Down); },
          c.LineStep);
      moves(
          "thumb dragged", [&] { bar->setSliderPosition(bar->value() - 77); }, -77);
      bar->triggerAction(QAbstractSlider::SliderToMinimum);
      EXPECT_EQ(Offset(o), 0);
      EXPECT_EQ(NearEdge(o), 0);
    }
  }
}

// The thumb is the part of the bar that stands out: at the start of the bar it is the darkest
// part of the bar's left half (top half), at the end of its right half, and never lighter than
// the groove as Fusion draws it on the light canvas, where the groove then passes for the thumb.
// The bars are drawn by the program's style, as in the main window.
TEST_F(TEditorScrollBars, TheThumbIsDrawnDarkerThanItsGroove)
{
  InstallApplicationStyle();
  QPalette light = QApplication::palette();
  light.setColor(QPalette::Button, QColor(0xF0, 0xF0, 0xF0));
  light.setColor(QPalette::Window, QColor(0xF5, 0xF5, 0xF5));
  light.setColor(QPalette::Mid, QColor(0xCE, 0xCE, 0xCE));
  Editor->setPalette(light);
  UseSizedChart(3000, 2400);
  QApplication::processEvents();
  for (const Qt::Orientation o : {Qt::Horizontal, Qt::Vertical}) {
    QScrollBar* bar = Bar(o);
    for (const bool atEnd : {false, true}) {
      SCOPED_TRACE(testing::Message() << (o == Qt::Horizontal ? "horizontal" : "vertical")
                                      << (atEnd ? ", end" : ", start"));
      bar->triggerAction(atEnd ? QAbstractSlider::SliderToMaximum : QAbstractSlider::SliderToMinimum);
      const QImage shot = bar->grab().toImage();
      if (const char* folder = std::getenv("NODREL_SCREENSHOTS"))
        shot.save(QStringLiteral("%1/scroll-bar-%2-%3.png").arg(folder).arg(int(o)).arg(atEnd));
      // Mean lightness of the middle line along the bar, in the near and far halves of its
      // track (the arrow buttons left out).
      const int length = o == Qt::Horizontal ? shot.width() : shot.height();
      const int across = (o == Qt::Horizontal ? shot.height() : shot.width()) / 2;
      const int button = o == Qt::Horizontal ? shot.height() : shot.width();
      const auto mean = [&](int from, int to) {
        long sum = 0;
        for (int i = from; i < to; ++i)
          sum += qGray(o == Qt::Horizontal ? shot.pixel(i, across) : shot.pixel(across, i));
        return double(sum) / (to - from);
      };
      const double nearHalf = mean(button, length / 2);
      const double farHalf = mean(length / 2, length - button);
      if (atEnd)
        EXPECT_LT(farHalf, nearHalf);
      else
        EXPECT_LT(nearHalf, farHalf);
    }
  }
}

}  // namespace
