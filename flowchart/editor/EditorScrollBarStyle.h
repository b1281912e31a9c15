#pragma once

#include <QProxyStyle>

// The canvas's scroll bars with a thumb that stands out from its groove. Fusion draws the thumb
// a shade lighter than the groove, and on the light canvas the thumb then reads as a gap while
// the darker groove beside it passes for the thumb: the bar seems to work backwards. Here the
// thumb is filled with the palette's mid colour (the colour scheme's line colour), darker than
// the groove in the light scheme and lighter in the dark one; darker still while held or hovered.
class TTVCBEditorScrollBarStyle : public QProxyStyle {
public:
  using QProxyStyle::QProxyStyle;

  void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                          const QWidget* widget = nullptr) const override;
};
