/*
 * Turns the palette's search text into result rows. After control characters are trimmed, an empty
 * text gives the help rows and "?" gives the list of modes. A leading "=" evaluates the rest as an
 * expression, a leading "@" searches the text of the blocks in every function's chart, and
 * anything else searches the commands. TNDPaletteMatcher turns the text into approximate matching,
 * exact matching after "!" or a regular expression after "#". It reports the matched characters as
 * 1-based positions, which HighlightPositions wraps in colour mark-up.
 */
#include "windows/palette/PaletteSearch.h"

#include "expr/Expression.h"
#include "flowchart/interp/AlgoScript.h"
#include "flowchart/model/AlgorithmProject.h"
#include "flowchart/model/BlockKinds.h"
#include "flowchart/model/EditorLink.h"
#include "flowchart/model/FunctionFlowchart.h"
#include "flowchart/model/FunctionFlowchartList.h"
#include "flowchart/model/ProjectObject.h"
#include "flowchart/model/ProjectObjects.h"
#include "flowchart/model/StartStopBlock.h"
#include "ui/text/DisplayText.h"

#include <QAction>
#include <QVariant>

#include <algorithm>

namespace {

// Each highlighted character is wrapped in this pair. Adjacent wraps are merged at the end of
// HighlightPositions.
const QString HighlightOpen = QStringLiteral("<font color=#FF8300><i>");
const QString HighlightClose = QStringLiteral("</i></font>");

QString Text(const TNDPaletteSearchSource& source, std::uint64_t id)
{
  // Without a Text callback every text is empty.
  return source.Text ? source.Text(id) : QString();
}

TNDPaletteItem Row(TNDPaletteItemKind kind, const QString& text)
{
  TNDPaletteItem item;
  item.Kind = kind;
  item.Text = text;
  return item;
}

// A mode's prefix character as the list of modes shows it, followed by two spaces.
QString Prefix(char c) { return QStringLiteral("<font color=#FF8300><b>%1</b></font>  ").arg(QLatin1Char(c)); }

// Only what a user may type needs escaping; "&" first, so the entities are not escaped again.
QString EscapeMarkup(QString text)
{
  return text.replace(QLatin1Char('&'), QStringLiteral("&amp;"))
      .replace(QLatin1Char('<'), QStringLiteral("&lt;"))
      .replace(QLatin1Char('>'), QStringLiteral("&gt;"));
}

// Only the repeat, while, for, if and start/stop blocks are searched inside: the lists of the
// exception blocks and sections are not part of the drawn chart the user jumps to.
bool SearchedInside(TTVCBProjectObjectKind kind)
{
  return kind == pokRepeat || kind == pokWhile || kind == pokFor || kind == pokIf || kind == pokStartStop;
}

struct TBlockSearch {
  const TNDPaletteMatcher& Matcher;
  std::vector<TNDPaletteItem>& Rows;
  QString FunctionName;
  std::int64_t FunctionIndex = 0;

  void Search(TTVCBProjectObject& block)
  {
    // Pre-order: a block's own hit is added before the hits inside it, and functions keep the
    // order of their charts.
    const QString text = QString::fromStdString(block.GetDisplayText());
    if (!Matcher.Positions(text).empty()) {
      TNDPaletteItem item = Row(pkBlockHit, EscapeBlockText(text));
      item.Block = &block;
      item.FunctionIndex = FunctionIndex;
      // The second line reads "function: kind@(left, top)", with the function underlined and the
      // kind in italics.
      item.Description = QStringLiteral("<u>") + FunctionName + QStringLiteral("</u>: <i>")
                         + EscapeMarkup(QString::fromStdString(BlockKindNames[static_cast<std::size_t>(block.Kind)]))
                         + QStringLiteral("</i>@(") + QString::number(block.Location.Left) + QStringLiteral(", ")
                         + QString::number(block.Location.Top) + QLatin1Char(')');
      Rows.push_back(std::move(item));
    }
    if (!SearchedInside(block.Kind)) return;
    // Recurses into every chart list of the block; a list's items are searched in their list
    // order.
    for (const TTVCBBodyList& list : block.BodyLists().ChartLists())
      for (std::int64_t i = 0; i < list.List->Count(); ++i)
        Search(*list.List->GetItem(i));
  }
};

}  // namespace

QKeySequence TNDPaletteItem::GetShortCut() const { return Action != nullptr ? Action->shortcut() : QKeySequence(); }

TNDPaletteMatcher TNDPaletteMatcher::FromText(const QString& text)
{
  // Cases: "abc" is approximate "abc"; "!abc" is exact "abc"; "#a.c" is regular "a.c"; "" is exact
  // with an empty pattern. A text starting with "#" counts as approximate too, but the regular
  // test takes it first.
  const bool approximate = !text.isEmpty() && !text.startsWith(QLatin1Char('!'));
  const bool regular = !text.isEmpty() && text.startsWith(QLatin1Char('#'));
  if (approximate && !regular) return TNDPaletteMatcher(pmApproximate, text);
  return TNDPaletteMatcher(regular ? pmRegular : pmExact, TrimControls(text.mid(1)));
}

TNDPaletteMatcher::TNDPaletteMatcher(TMethod method, const QString& pattern) : FMethod(method), FPattern(pattern)
{
  if (method == pmRegular) {
    FExpression = QRegularExpression(pattern, QRegularExpression::MultilineOption);
    // Compiled now, once for every text of the search.
    FExpression.optimize();
  }
}

std::vector<std::int64_t> TNDPaletteMatcher::Positions(const QString& text) const
{
  // Exact and approximate matching share MatchPositions, which is told only whether to match
  // approximately.
  if (FMethod != pmRegular) return MatchPositions(text, FPattern, FMethod == pmApproximate);
  // RegexMatchPositions with the expression compiled once per search instead of once per text.
  std::vector<std::int64_t> result;
  if (text.isEmpty() || FPattern.isEmpty() || !FExpression.isValid()) return result;
  const QRegularExpressionMatch m = FExpression.match(text);
  // Only the first match of the expression is used.
  if (!m.hasMatch()) return result;
  const int groups = FExpression.captureCount();
  // An expression without groups marks the whole text: "abc" gives 1, 2 and 3.
  if (groups == 0) {
    result.reserve(static_cast<std::size_t>(text.size()));
    for (qsizetype i = 1; i <= text.size(); ++i)
      result.push_back(i);
    return result;
  }
  // With groups, only captured characters are marked. Example: a group starting at index 2 with
  // length 2 gives positions 3 and 4.
  for (int g = 1; g <= groups; ++g) {
    const qsizetype start = m.capturedStart(g);
    if (start < 0) continue;  // the group took no part in the match
    for (qsizetype i = 0; i < m.capturedLength(g); ++i)
      result.push_back(start + i + 1);
  }
  return result;
}

QString HighlightPositions(const QString& text, std::vector<std::int64_t> positions)
{
  // Nested groups repeat positions, and the groups of an expression need not hit the text in
  // order: each character is wrapped once, left to right.
  std::sort(positions.begin(), positions.end());
  positions.erase(std::unique(positions.begin(), positions.end()), positions.end());
  // Positions outside 1..length are dropped, so each remaining one indexes a real character.
  positions.erase(
      std::remove_if(positions.begin(), positions.end(), [&](std::int64_t p) { return p < 1 || p > text.size(); }),
      positions.end());
  if (positions.empty()) return text;
  // Example: "Save" with positions {1, 2}. This takes nothing before "S". The loop adds the
  // wrapped "S", then the empty gap before position 2, then the wrapped "a" followed by "ve".
  // Removing the close-then-open pair leaves "a" and "S" in one wrap.
  QString result = text.left(positions.front() - 1);
  for (std::size_t k = 0; k < positions.size(); ++k) {
    const qsizetype p = positions[k];
    result += HighlightOpen + text.at(p - 1) + HighlightClose;
    if (k + 1 == positions.size())
      result += text.mid(p);
    else
      result += text.mid(p, positions[k + 1] - p - 1);
  }
  return result.remove(HighlightClose + HighlightOpen);
}

QString CleanHint(const QString& hint)
{
  QString h = TrimControls(hint);
  const qsizetype paragraph = h.indexOf(QStringLiteral("<br><br>"));
  // Only the first blank line becomes ": ", giving "title: body". Example: "Open<br><br>Opens a
  // file" becomes "Open: Opens a file".
  if (paragraph >= 0) h.replace(paragraph, 8, QStringLiteral(": "));
  h.replace(QStringLiteral("<br>"), QStringLiteral(" "));
  // A run of three spaces and then each pair are collapsed in one pass each; longer runs may keep
  // more than one space.
  h.replace(QStringLiteral("   "), QStringLiteral(" "));
  h.replace(QStringLiteral("  "), QStringLiteral(" "));
  return QString::fromStdString(StripTags(h.toStdString()));
}

QString EscapeBlockText(const QString& text)
{
  QString escaped = EscapeMarkup(text);
  // "\r\n" is replaced first, so a Windows line break becomes one space rather than two.
  escaped.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
  escaped.replace(QLatin1Char('\n'), QLatin1Char(' '));
  escaped.replace(QLatin1Char('\r'), QLatin1Char(' '));
  return escaped;
}

std::vector<TNDPaletteItem> PaletteHelpRows(const TNDPaletteSearchSource& source)
{
  return {Row(pkInformation, Text(source, 2201)), Row(pkInformation, Text(source, 2202))};
}

std::vector<TNDPaletteItem> PaletteModeRows(const TNDPaletteSearchSource& source)
{
  return {
      Row(pkHeader, Text(source, 2207)),
      Row(pkInformation, Text(source, 2208)),
      Row(pkInformation, Prefix('@') + Text(source, 2210)),
      Row(pkInformation, Prefix('=') + Text(source, 2209)),
      Row(pkSeparator, QStringLiteral("-")),
      Row(pkHeader, Text(source, 2203)),
      Row(pkInformation, Text(source, 2204)),
      Row(pkInformation, Prefix('!') + Text(source, 2205)),
      Row(pkInformation, Prefix('#') + Text(source, 2206)),
  };
}

std::vector<TNDPaletteItem> PaletteExpressionRows(const QString& expression, const TNDPaletteSearchSource& source)
{
  TTVCBAlgoScript* script = source.Editor != nullptr ? source.Editor->Script() : nullptr;
  TVariant value;
  try {
    // No function handlers: console commands are unknown here, and nothing the expression
    // assigns is copied back; the expression holds copies of the program's values.
    TTVCBAlgExpression e;
    if (script != nullptr) {
      // While the program runs, the call stack's variables are visible; otherwise every variable
      // is declared.
      if (script->IsRunning())
        script->DeclareCallStackVariables(e);
      else
        script->DeclareAllVariables(e, 0);
    }
    e.SetExpression(expression.toStdString());
    value = e.Evaluate();
    if (e.HasError() || !e.GetErrorMessage().empty()) return {};
  } catch (...) {
    return {};
  }
  // "<array [0..4]^1>", "<...>" and texts holding "<" would otherwise be read as tags and vanish.
  return {Row(pkHeader, Text(source, 310)), Row(pkInformation, EscapeMarkup(VariantToDisplayText(value)))};
}

std::vector<TNDPaletteItem> PaletteBlockRows(const TNDPaletteMatcher& matcher, const TNDPaletteSearchSource& source)
{
  std::vector<TNDPaletteItem> rows;
  if (source.Editor == nullptr || source.Editor->Project() == nullptr) return rows;
  const TTVCBFunctionFlowchartList& charts = *source.Editor->Project()->Flowcharts;
  const QString mainName = EscapeMarkup(QString::fromStdString(BlockKindNames[pokStartStop]));
  for (std::int64_t f = 0; f < charts.Count(); ++f) {
    TTVCBFunctionFlowchart& chart = *charts.GetItem(f);
    // Function 0 is the main program and is named after the start/stop block kind. Every other
    // function takes its memory manager's name.
    const QString name = f == 0 ? mainName : EscapeMarkup(QString::fromStdString(chart.MemoryManager->Name));
    TBlockSearch search{matcher, rows, name, f};
    if (chart.Root) search.Search(*chart.Root);
  }
  return rows;
}

std::vector<TNDPaletteItem> PaletteCommandRows(const TNDPaletteMatcher& matcher, const TNDPaletteSearchSource& source)
{
  std::vector<TNDPaletteItem> rows;
  if (!source.Actions) return rows;
  for (QAction* action : source.Actions()) {
    const int tag = action->property("Tag").toInt();
    // A negative Tag or a disabled action is never listed.
    if (tag < 0 || !action->isEnabled()) continue;
    // An action without a hint of its own reports its caption as its tool tip.
    const QString caption = action->text();
    // A tool tip equal to the caption counts as no hint, so such a command can match only by its
    // caption.
    const QString hint = CleanHint(action->toolTip() == caption ? QString() : action->toolTip());
    std::vector<std::int64_t> positions;
    bool captionHit = false;
    // Tag 1 marks a drop-down, which is matched only by its hint and never by its caption.
    if (tag != 1) {
      positions = matcher.Positions(caption);
      captionHit = !positions.empty();
    }
    // The hint is tried only when the caption did not match.
    if (!captionHit) positions = matcher.Positions(hint);
    if (positions.empty()) continue;
    const QString text = HighlightPositions(captionHit ? caption : hint, positions);
    if (tag == 0) {
      TNDPaletteItem item = Row(pkCommand, text);
      item.Action = action;
      // When only the hint matched, the highlighted hint is both text and description, and
      // PaintRow then draws it on one line.
      item.Description = captionHit ? hint : text;
      rows.push_back(std::move(item));
    } else if (tag == 1) {
      TNDPaletteItem item = Row(pkDropDown, text);
      item.Action = action;
      rows.push_back(std::move(item));
    }
  }
  return rows;
}

std::vector<TNDPaletteItem> PaletteSearch(const QString& searchText, const TNDPaletteSearchSource& source)
{
  const QString s = TrimControls(searchText);
  if (s.isEmpty()) return PaletteHelpRows(source);
  if (s == QLatin1String("?")) return PaletteModeRows(source);
  // The expression after "=" is not trimmed again; "@" searches are trimmed once more after the
  // prefix.
  if (s.startsWith(QLatin1Char('='))) return PaletteExpressionRows(s.mid(1), source);
  if (s.startsWith(QLatin1Char('@')))
    return PaletteBlockRows(TNDPaletteMatcher::FromText(TrimControls(s.mid(1))), source);
  return PaletteCommandRows(TNDPaletteMatcher::FromText(s), source);
}
