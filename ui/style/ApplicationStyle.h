#pragma once

#include <QPalette>
#include <QProxyStyle>

// The style of every window: Fusion, except for the scroll bars' thumb. Fusion draws the thumb a
// shade lighter than its groove, so on a light scheme the thumb reads as a gap and the darker
// groove beside it passes for the thumb: every bar seems to work backwards. Here the thumb is
// filled with the palette's mid colour (the scheme's line colour), darker than the groove in the
// light scheme and lighter in the dark one, and darker or lighter still while held or hovered.
class TTVCBApplicationStyle : public QProxyStyle {
public:
  TTVCBApplicationStyle();

  void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                          const QWidget* widget = nullptr) const override;
};

// The thumb's fill on a bar of this palette: the mid colour when it stands apart from the groove
// on the right side (darker on a light bar, lighter on a dark one), otherwise a shade of the
// groove that does; HOT is the thumb held or under the pointer.
QColor ScrollBarThumbColor(const QPalette& palette, bool hot);

// Makes the style the application's own; the windows take their colours from the palette the
// colour scheme sets.
void InstallApplicationStyle();
