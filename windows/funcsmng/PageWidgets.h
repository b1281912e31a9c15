#pragma once
// Small builders the project manager's pages share: the tool buttons with their drawn glyphs,
// the plain labels and edits, and the UTF-8 conversions of the model's texts.

#include "ui/theme/Palette.h"
#include "windows/Utf8Text.h"

#include <QString>

#include <string>
#include <vector>

class QAction;
class QLabel;
class QLineEdit;
class QWidget;
class TTVCBButton;

// Glyphs of the tool buttons.
enum TToolGlyph : int { glPlus, glMinus, glRename, glKind, glReturns };

// A button for the action, its glyph drawn in the button's font colour; half transparent while
// the action is disabled, unless alwaysOpaque.
TTVCBButton* CreateToolButton(QWidget* parent, QAction* action, int glyphSize, int glyph, bool alwaysOpaque = false);
// The tool buttons take the window's colour and corner radius.
void StyleToolButtons(const std::vector<TTVCBButton*>& buttons, const TTVCBPalette& scheme);
void RepaintToolButtons(const std::vector<TTVCBButton*>& buttons);

// A word-wrapping label.
QLabel* NewLabel(QWidget* parent);
// A line edit without a frame of its own (the page paints one behind it).
QLineEdit* NewEdit(QWidget* parent);


class QTableWidget;
// The pages' grids: whole rows selected one at a time, dashed lines, no row titles, columns that
// fill the width, a title row at least titleHeight (unscaled) pixels high, and a typed key or a
// click on the current cell starts editing.
void SetUpGrid(QTableWidget& grid, int titleHeight);
// A grid in the window's colours, its title row at least titleHeight (unscaled) pixels high.
void ApplyGridColors(QTableWidget& grid, int titleHeight, const TTVCBPalette& scheme, TColor accent);
// An edit bound to a block field always shows black text on white, or on a light shade of a
// dark window.
void ApplyBoundEditColors(QLineEdit& edit, const TTVCBPalette& scheme);
