#pragma once

#include <QString>

#include <cstdint>
#include <string>
#include <vector>

class TVariant;

// Stateless helpers that turn values and texts into what the windows show or search.

// A value as the watch and the command palette show it: reals in the general format with a
// decimal point whatever the language, texts between single quotes, arrays by their type
// name, bounds and dimensions ("<array [0..9]^1>"), anything else "<...>".
QString VariantToDisplayText(const TVariant& value);

// 1-based UTF-16 positions of the first case-insensitive occurrence of pattern in text; with
// allowSubsequence, when there is none, the positions of the pattern's characters found one
// after another. Empty when nothing was hit.
std::vector<std::int64_t> MatchPositions(const QString& text, const QString& pattern, bool allowSubsequence);
// 1-based positions hit by the first match of a case-sensitive, multi-line expression: every
// position of the text when the expression has no groups, else the positions of each group
// that took part. Empty for no match or an invalid expression.
std::vector<std::int64_t> RegexMatchPositions(const QString& text, const QString& expression);
// Whether the expression matches anywhere in the text; false for an invalid expression.
bool RegexMatches(const QString& text, const QString& expression);
// The text without blanks and control characters (everything up to the space) at either end.
QString TrimControls(const QString& text);
// The text without its mark-up: every "<" through the next ">" removed; a "<" that no ">"
// follows is cut off with the rest of the text.
std::string StripTags(const std::string& text);
