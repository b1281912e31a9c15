#pragma once
// What the command palette lists for a search text. Five modes, chosen by the whole text or its
// first character: help lines (empty), the list of modes ("?"), an expression's value ("="),
// the contents of every block ("@") and, by default, the main window's commands. Command and
// block searches match approximately (characters in order), exactly ("!") or by a regular
// expression ("#"); the characters hit are highlighted in command rows.

#include "windows/palette/PaletteItem.h"

#include <QList>
#include <QRegularExpression>
#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

class QAction;
class ITVCBAlgorithmEditor;
class TTVCBProjectObject;

// How one search matches its texts. The pattern is prepared once per search (lower-cased, or
// compiled as a regular expression) and then tried on every text.
class TNDPaletteMatcher {
public:
  enum TMethod { pmApproximate, pmExact, pmRegular };

  // The method and pattern a command text or a block pattern (the text after "@") asks for:
  // "!" exact, "#" regular expression, each with the rest trimmed; anything else approximate.
  // An empty text is the exact method with an empty pattern, which finds nothing.
  static TNDPaletteMatcher FromText(const QString& text);
  TNDPaletteMatcher(TMethod method, const QString& pattern);

  TMethod Method() const { return FMethod; }
  const QString& Pattern() const { return FPattern; }
  // 1-based UTF-16 positions of the text that the pattern hit, as MatchPositions and
  // RegexMatchPositions give them; empty for no hit.
  std::vector<std::int64_t> Positions(const QString& text) const;

private:
  TMethod FMethod;
  QString FPattern;
  QRegularExpression FExpression;
};

// The text with the characters at the positions wrapped in the highlight mark-up; neighbouring
// highlighted characters form one run. Repeated positions are highlighted once and positions
// outside the text are left out.
QString HighlightPositions(const QString& text, std::vector<std::int64_t> positions);

// A command's hint as the palette matches and shows it: trimmed, the first "<br><br>" as ": ",
// the other line breaks as spaces, runs of spaces shortened and the tags removed.
QString CleanHint(const QString& hint);

// A block's display text as mark-up that shows it literally, on one line.
QString EscapeBlockText(const QString& text);

// What the search reads of the program. Every member may be left empty.
struct TNDPaletteSearchSource {
  // The main window's commands in the order of its action list.
  std::function<QList<QAction*>()> Actions;
  // The editor: its project for the block search, its interpreter for expressions.
  ITVCBAlgorithmEditor* Editor = nullptr;
  // Texts of the current language by id.
  std::function<QString(std::uint64_t id)> Text;
};

// The rows for the search box's text.
std::vector<TNDPaletteItem> PaletteSearch(const QString& searchText, const TNDPaletteSearchSource& source);

// The parts of a search, for the window and the tests.
std::vector<TNDPaletteItem> PaletteHelpRows(const TNDPaletteSearchSource& source);
std::vector<TNDPaletteItem> PaletteModeRows(const TNDPaletteSearchSource& source);
// The value of the expression (the text after "="): a header and the value, or nothing when it
// does not evaluate. Nothing is ever written back into the program's variables.
std::vector<TNDPaletteItem> PaletteExpressionRows(const QString& expression, const TNDPaletteSearchSource& source);
std::vector<TNDPaletteItem> PaletteBlockRows(const TNDPaletteMatcher& matcher, const TNDPaletteSearchSource& source);
std::vector<TNDPaletteItem> PaletteCommandRows(const TNDPaletteMatcher& matcher, const TNDPaletteSearchSource& source);
