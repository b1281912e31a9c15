/*
 * Installs a proxy of the Fusion style whose only change is how a scroll bar's thumb is painted.
 * drawComplexControl lets Fusion draw the groove and arrows with the slider removed. It then fills
 * a rounded thumb in a colour that ScrollBarThumbColor derives from the bar's palette and its hot
 * state.
 */
#include "ui/style/ApplicationStyle.h"

#include "ui/theme/Colors.h"
#include "ui/theme/Shading.h"

#include <QApplication>
#include <QPainter>
#include <QStyleFactory>
#include <QStyleOptionSlider>

#include <algorithm>

namespace {

// How far in grey the thumb stays from the bar's button colour, of which Fusion shades the groove.
constexpr int ThumbContrast = 24;

// A colour counts as light when its grey level is above the midpoint of 0..255.
bool IsLightColor(const QColor& c) { return qGray(c.rgb()) > 127; }

}  // namespace

TTVCBApplicationStyle::TTVCBApplicationStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}

QColor ScrollBarThumbColor(const QPalette& palette, bool hot)
{
  const QColor groove = palette.color(QPalette::Button);
  const bool light = IsLightColor(groove);
  QColor thumb = palette.color(QPalette::Mid);
  // Gap is the thumb's grey minus the groove's grey. On a light groove the mid colour must be at
  // least 24 darker, and on a dark groove at least 24 lighter. Otherwise the groove darkened or
  // lightened by 0.25 is used instead. For example, a groove grey of 240 with a mid grey of 230
  // gives a gap of -10, so the darkened groove wins.
  const int gap = qGray(thumb.rgb()) - qGray(groove.rgb());
  if (light ? gap > -ThumbContrast : gap < ThumbContrast)
    thumb = ColorToQColor(light ? Darken(QColorToColor(groove), 0.25) : Lighten(QColorToColor(groove), 0.25));
  if (hot) thumb = light ? thumb.darker(120) : thumb.lighter(130);
  return thumb;
}

void TTVCBApplicationStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                                               QPainter* painter, const QWidget* widget) const
{
  const auto* bar = qstyleoption_cast<const QStyleOptionSlider*>(option);
  // Controls other than scroll bars, bars without a slider to draw, and bars whose maximum does
  // not exceed their minimum (no thumb) are left entirely to Fusion.
  if (control != CC_ScrollBar || bar == nullptr || !(bar->subControls & SC_ScrollBarSlider)
      || bar->maximum <= bar->minimum) {
    QProxyStyle::drawComplexControl(control, option, painter, widget);
    return;
  }
  // Fusion draws the groove and the arrows; the thumb is ours.
  QStyleOptionSlider withoutThumb(*bar);
  withoutThumb.subControls &= ~SC_ScrollBarSlider;
  QProxyStyle::drawComplexControl(control, &withoutThumb, painter, widget);
  const QRect slider = subControlRect(CC_ScrollBar, bar, SC_ScrollBarSlider, widget);
  const bool horizontal = bar->orientation == Qt::Horizontal;
  const QRectF thumb =
      QRectF(slider).adjusted(horizontal ? 1 : 3, horizontal ? 3 : 1, horizontal ? -1 : -3, horizontal ? -3 : -1);
  if (thumb.isEmpty()) return;
  // The thumb is hot only when the slider is the active sub-control and the bar is pressed or
  // hovered.
  const bool hot = (bar->activeSubControls & SC_ScrollBarSlider) && (bar->state & (State_Sunken | State_MouseOver));
  painter->save();
  painter->setRenderHint(QPainter::Antialiasing);
  painter->setPen(Qt::NoPen);
  painter->setBrush(ScrollBarThumbColor(bar->palette, hot));
  // A radius of half the shorter side gives the thumb fully round ends.
  const double radius = std::min(thumb.width(), thumb.height()) / 2.0;
  painter->drawRoundedRect(thumb, radius, radius);
  painter->restore();
}

// QApplication takes ownership of the style passed to setStyle.
void InstallApplicationStyle() { QApplication::setStyle(new TTVCBApplicationStyle()); }
