#pragma once

#include "ui/menus/MenuTypes.h"
#include "ui/theme/Colors.h"
#include "ui/theme/Dpi.h"

#include <QFont>
#include <QRect>
#include <QString>

class QPainter;

// Window background and outline colour of a pop-up (also the gallery background).
struct TMenuSkinColors {
  TColor Window;
  TColor Border;
};
TMenuSkinColors MenuSkinColor(TtvMenuSkinTheme theme);

// Which edge of the window the size grip sits on.
enum class TtvGripPosition { Top = 1, Bottom = 2 };

// Caption font of rows and gallery buttons: "Segoe UI", SY(16) cell height for the Office
// themes and SY(14) for the others.
int MenuFontHeight(TtvMenuSkinTheme theme);
QFont MenuCaptionFont(TtvMenuSkinTheme theme, bool bold);

// The strip of a row its caption is drawn in.
QRect MenuCaptionRect(TtvMenuSkinTheme theme, const QRect& rect, TtvMenuItemType kind, int indent, bool enabled);

// Row (and gallery-button background) painter: background, image column, highlight, split
// line, drop-down arrow and caption of one theme.
void PaintMenuSkin(TtvMenuSkinTheme theme, QPainter& canvas, const QRect& rect, TtvMenuBtnState state,
                   const QString& caption, TtvMenuItemType kind, int indent, bool isDefault, bool enabled);

// The width a row needs to show its caption whole, and the width a caption band needs.
int MenuRowWidthFor(TtvMenuSkinTheme theme, const QString& caption, TtvMenuItemType kind, int indent, bool isDefault);
int MenuSeparatorWidthFor(TtvMenuSkinTheme theme, const QString& caption);

// A plain line (hasCaption false) or a caption band.
void PaintMenuSeparator(TtvMenuSkinTheme theme, QPainter& canvas, const QRect& rect, bool hasCaption,
                        const QString& caption, bool simpleSep, int offset);

void PaintMenuSizeGrip(TtvMenuSkinTheme theme, QPainter& canvas, const QRect& rect, bool verticalOnly,
                       TtvGripPosition position);
