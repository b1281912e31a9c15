/*
 * Converts a section block's three parallel arrays (final conditions, required flags, points) into
 * grid rows of strings and back, and cleans each edited cell. SectionToRows reads the arrays side
 * by side, and RowsToSection clears and rewrites all three in step before the section normalises
 * them.
 */
#include "windows/SectionRows.h"
#include "windows/Utf8Text.h"

#include "expr/TextHelpers.h"
#include "flowchart/model/SectionBlock.h"
#include "windows/BlockContent.h"

namespace {
}  // namespace

TSectionRow NewSectionRow() { return {QStringLiteral("true"), QStringLiteral("1"), QStringLiteral("0")}; }

QString ValidateSectionCell(int column, const QString& oldText, const QString& newText)
{
  // Every column is trimmed first, so " 5 " in the points column is checked and kept as "5".
  const QString text = FromUtf8(TrimmedUtf8(newText));
  switch (column) {
    case scCondition: return text.isEmpty() ? QStringLiteral("true") : text;
    case scRequired: return text == QLatin1String("0") ? text : QStringLiteral("1");
    case scPoints: {
      std::int64_t points = 0;
      if (!TryTextToInt(text.toStdString(), points)) return oldText;
      return points >= -1000 && points <= 1000 ? text : QStringLiteral("1");
    }
    default: return text;
  }
}

std::vector<TSectionRow> SectionToRows(const TTVCBProjectObjectSection& section)
{
  std::vector<TSectionRow> rows;
  // Arrays of unequal length are cut to the shortest: 3 conditions, 2 flags and 3 points give only
  // 2 rows.
  const std::size_t count =
      std::min({section.FinalConditions.size(), section.FinalRequires.size(), section.FinalPoints.size()});
  for (std::size_t i = 0; i < count; ++i)
    rows.push_back(
        {FromUtf8(section.FinalConditions[i]), FromUtf8(section.FinalRequires[i]), FromUtf8(section.FinalPoints[i])});
  return rows;
}

void RowsToSection(const std::vector<TSectionRow>& rows, TTVCBProjectObjectSection& section)
{
  section.FinalConditions.clear();
  section.FinalRequires.clear();
  section.FinalPoints.clear();
  for (const TSectionRow& row : rows) {
    section.FinalConditions.push_back(row[scCondition].toUtf8().toStdString());
    section.FinalRequires.push_back(row[scRequired].toUtf8().toStdString());
    section.FinalPoints.push_back(row[scPoints].toUtf8().toStdString());
  }
  // Normalize runs last, when all three arrays have as many entries as there are rows.
  section.Normalize();
}
