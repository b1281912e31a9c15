#pragma once
// The one configuration of every Pascal text view of the program: the statement editor of the
// project manager and the code preview. Both call these functions, so the two look alike.

#include "ui/theme/Colors.h"

#include <QFont>

class QsciScintilla;

struct TCodeEditorColors {
  TColor Text;
  TColor Background;
  // Line numbers and the folding part of the gutter.
  TColor Gutter;
};

// The colours of a code view in the light or the dark scheme.
TCodeEditorColors CodeEditorColors(bool dark);
// "Consolas", 15 pixels (the family is mapped to an installed monospace one).
QFont CodeEditorFont();

// Pascal highlighting, the font, a gutter of marks (24), line numbers (two digits at least) and
// folding, 51 pixels in all with no mouse actions, bracket matching in bold without colours,
// visible blanks, no current-line highlight, no border. Gives the editor a lexer it owns.
void ConfigureCodeEditor(QsciScintilla& editor);
// Colours of the text, the background, the gutter and the highlighting for a scheme.
void ApplyCodeEditorColors(QsciScintilla& editor, bool dark);
