/*
 * Draws the scroll bar as the base style does, then paints a rounded thumb over the slider in the
 * palette's mid colour, so the thumb stands out from its groove.
 */
#include "flowchart/editor/EditorScrollBarStyle.h"

#include <QPainter>
#include <QStyleOptionSlider>

#include <algorithm>

void TTVCBEditorScrollBarStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                                                   QPainter* painter, const QWidget* widget) const
{
  QProxyStyle::drawComplexControl(control, option, painter, widget);
  const auto* bar = qstyleoption_cast<const QStyleOptionSlider*>(option);
  // Only scroll bars showing a slider, with a range to move through, get the extra thumb; a bar
  // whose maximum is not above its minimum keeps the base drawing.
  if (control != CC_ScrollBar || bar == nullptr || !(bar->subControls & SC_ScrollBarSlider)
      || bar->maximum <= bar->minimum) {
    return;
  }
  const QRect slider = subControlRect(CC_ScrollBar, bar, SC_ScrollBarSlider, widget);
  const bool horizontal = bar->orientation == Qt::Horizontal;
  // The thumb is inset 3 px across the bar and 1 px along it, e.g. a vertical slider 12 wide gives
  // a thumb 6 wide.
  const QRectF thumb =
      QRectF(slider).adjusted(horizontal ? 1 : 3, horizontal ? 3 : 1, horizontal ? -1 : -3, horizontal ? -3 : -1);
  if (thumb.isEmpty()) {
    return;
  }
  const bool active = bar->activeSubControls & SC_ScrollBarSlider;
  QColor fill = bar->palette.color(QPalette::Mid);
  if (active && (bar->state & (State_Sunken | State_MouseOver))) {
    // A light fill darkens and a dark one lightens, so the held or hovered thumb always shifts
    // away from its resting shade.
    fill = fill.lightness() > 127 ? fill.darker(120) : fill.lighter(130);
  }
  painter->save();
  painter->setRenderHint(QPainter::Antialiasing);
  painter->setPen(Qt::NoPen);
  painter->setBrush(fill);
  // Half the shorter side rounds the ends fully.
  const double radius = std::min(thumb.width(), thumb.height()) / 2.0;
  painter->drawRoundedRect(thumb, radius, radius);
  painter->restore();
}
