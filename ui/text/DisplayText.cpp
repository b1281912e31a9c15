/*
 * Provides text helpers for display and search. They turn a variant value into a short readable
 * form and report which characters of a text a plain or regular-expression search hits. They also
 * strip tags and trim leading and trailing spaces or control characters. Hit positions are always
 * 1-based indices into the original text, not into its lowered copy.
 */
#include "ui/text/DisplayText.h"

#include "expr/AlgTables.h"
#include "expr/FloatFormat.h"
#include "expr/Variant.h"

#include <QRegularExpression>

QString VariantToDisplayText(const TVariant& value)
{
  // Floats are written with 15 digits, and strings are wrapped in single quotes. Arrays are
  // summarised by a type name from the table, the first dimension's bounds and the dimension
  // count, never their contents. Any other kind of value gives "<...>".
  if (value.IsFloating()) return QString::fromStdString(FloatToText(value.AsDouble(), 15));
  if (value.IsBoolean()) return value.AsBoolean() ? QStringLiteral("true") : QStringLiteral("false");
  if (value.IsInteger()) return QString::number(static_cast<qint64>(value.AsInt64()));
  if (value.IsString()) return QLatin1Char('\'') + QString::fromStdString(value.AsString()) + QLatin1Char('\'');
  if (value.IsArray()) {
    const TVariantBound first = value.Bounds(0);
    return QStringLiteral("<%1 [%2..%3]^%4>")
        .arg(QString::fromStdString(AlgTypeNames[5]))
        .arg(first.Low)
        .arg(first.High)
        .arg(value.DimCount());
  }
  return QStringLiteral("<...>");
}

namespace {

// The text lower-cased one character at a time, with the 0-based position in the text that each
// unit of the result came from: a letter whose lower case is longer ("İ" becomes "i" and a
// combining dot) maps all its units back to itself, so hits stay on the characters that matched.
struct TLoweredText {
  QString Text;
  std::vector<qsizetype> Origin;
};

TLoweredText LowerWithOrigins(const QString& text)
{
  TLoweredText lowered;
  lowered.Text.reserve(text.size());
  lowered.Origin.reserve(static_cast<std::size_t>(text.size()));
  // A valid surrogate pair is lowered as one character, while a lone surrogate is lowered on its
  // own.
  for (qsizetype i = 0; i < text.size();) {
    const qsizetype length =
        text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate() ? 2 : 1;
    const QString piece = text.mid(i, length).toLower();
    lowered.Text += piece;
    for (qsizetype k = 0; k < piece.size(); ++k)
      lowered.Origin.push_back(i + (k < length ? k : length - 1));
    i += length;
  }
  return lowered;
}

// 1-based positions in the original text of the lowered units hit, each position once.
void AddOrigin(std::vector<std::int64_t>& result, const TLoweredText& lowered, qsizetype unit)
{
  const std::int64_t position = lowered.Origin[static_cast<std::size_t>(unit)] + 1;
  // Only the previous entry is checked, which is enough because callers add units in ascending
  // order. The several units of one source letter therefore collapse into one position.
  if (result.empty() || result.back() != position) result.push_back(position);
}

}  // namespace

std::vector<std::int64_t> MatchPositions(const QString& text, const QString& pattern, bool allowSubsequence)
{
  std::vector<std::int64_t> result;
  if (text.isEmpty() || pattern.isEmpty()) return result;
  const TLoweredText t = LowerWithOrigins(text);
  const QString p = pattern.toLower();
  // A contiguous match in the lowered text takes precedence, and only its first occurrence is
  // reported.
  const qsizetype at = t.Text.indexOf(p);
  if (at >= 0) {
    for (qsizetype i = 0; i < p.size(); ++i)
      AddOrigin(result, t, at + i);
    return result;
  }
  if (!allowSubsequence) return result;
  // Otherwise each pattern character is searched for in order after the previous hit, and any
  // missing character empties the whole result. For example, text "abc" with pattern "ac" fails
  // contiguously and then gives positions 1 and 3.
  qsizetype from = 0;
  for (const QChar c : p) {
    const qsizetype found = t.Text.indexOf(c, from);
    if (found < 0) return {};
    AddOrigin(result, t, found);
    from = found + 1;
  }
  return result;
}

namespace {

QRegularExpression MultiLine(const QString& expression)
{
  return QRegularExpression(expression, QRegularExpression::MultilineOption);
}

}  // namespace

std::vector<std::int64_t> RegexMatchPositions(const QString& text, const QString& expression)
{
  std::vector<std::int64_t> result;
  if (text.isEmpty() || expression.isEmpty()) return result;
  const QRegularExpression re = MultiLine(expression);
  if (!re.isValid()) return result;
  const QRegularExpressionMatch m = re.match(text);
  if (!m.hasMatch()) return result;
  // A pattern without capturing groups reports every position of the text, not only the span of
  // the match.
  if (re.captureCount() == 0) {
    for (qsizetype i = 1; i <= text.size(); ++i)
      result.push_back(i);
    return result;
  }
  // Only the first match is used, taking its capturing groups in group order, so nested or
  // overlapping groups can repeat positions.
  for (int g = 1; g <= re.captureCount(); ++g) {
    const qsizetype start = m.capturedStart(g);
    if (start < 0) continue;  // the group took no part in the match
    for (qsizetype i = 0; i < m.capturedLength(g); ++i)
      result.push_back(start + i + 1);
  }
  return result;
}

bool RegexMatches(const QString& text, const QString& expression)
{
  const QRegularExpression re = MultiLine(expression);
  // Unlike RegexMatchPositions, empty input is not refused here, and an empty expression matches.
  // An invalid expression counts as no match.
  return re.isValid() && re.match(text).hasMatch();
}

std::string StripTags(const std::string& text)
{
  std::string result = text;
  // Each pass removes the first '<' through the next '>'. An unclosed '<' drops the rest of the
  // text, so "a<b>c<d" becomes "ac".
  for (std::size_t open = result.find('<'); open != std::string::npos; open = result.find('<')) {
    const std::size_t close = result.find('>', open);
    result.erase(open, close == std::string::npos ? std::string::npos : close - open + 1);
  }
  return result;
}

QString TrimControls(const QString& text)
{
  qsizetype first = 0;
  qsizetype last = text.size();
  // Any code unit up to 32 (space and the control characters) is trimmed from both ends. A text
  // made only of such units becomes empty.
  while (first < last && text.at(first).unicode() <= 32)
    ++first;
  while (last > first && text.at(last - 1).unicode() <= 32)
    --last;
  return text.mid(first, last - first);
}
