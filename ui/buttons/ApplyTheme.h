#pragma once

#include "ui/theme/Palette.h"

class QWidget;

// Colours the ordinary controls of a window page from a scheme, walking Parent's child
// widgets in order:
//  - a label takes TextColor, or the accent when its "Tag" property is -1 (the default text
//    colour while the scheme's accent is still clDefault); other negative tags keep theirs;
//  - a push button takes the light or dark button style and TextColor;
//  - a line edit or a multi-line edit takes TextColor on PanelColor lightened by 0.2;
//  - any other widget is walked into. Buttons, labels and edits are not walked into.
void ApplyThemeToControls(const TTVCBPalette& P, QWidget* Parent);
