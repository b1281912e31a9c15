#pragma once
// The pass conditions of a test section as grid rows: condition, required ("1"/"0"), points.

#include <QString>

#include <array>
#include <vector>

class TTVCBProjectObjectSection;

enum TSectionColumn : int { scCondition = 0, scRequired = 1, scPoints = 2 };

using TSectionRow = std::array<QString, 3>;

// The row a new condition starts with: required, always true, no points.
TSectionRow NewSectionRow();

// What an edited cell becomes: trimmed; an empty condition "true"; a required flag other than
// "0" is "1"; points stay when they are an integer within -1000..1000, become "1" outside it
// and fall back to the old text when they are no integer.
QString ValidateSectionCell(int column, const QString& oldText, const QString& newText);

std::vector<TSectionRow> SectionToRows(const TTVCBProjectObjectSection& section);
// Writes the rows into the three arrays and normalises them.
void RowsToSection(const std::vector<TSectionRow>& rows, TTVCBProjectObjectSection& section);
