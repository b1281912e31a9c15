#pragma once

#include <QFont>
#include <QString>

// A font described the way the controls store it: a family name and a pixel height whose sign
// tells what is measured. A negative height is the character (em) height, a positive one the
// whole cell (ascent plus descent); 0 means "not set yet".
struct TMarkupFont {
  QString Name = QStringLiteral("Segoe UI");
  int Height = 0;
  bool Bold = false;
  bool Italic = false;
  bool Underline = false;
  bool StrikeOut = false;

  friend bool operator==(const TMarkupFont&, const TMarkupFont&) = default;
};

// The QFont for a stored font: pixel sized, antialiased.
QFont MarkupQFont(const TMarkupFont& font);
QFont FontFromHeight(const QString& name, int height);
