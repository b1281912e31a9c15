#pragma once

#include <QString>

#include <array>

// Texts of the shell's own modules that follow the language: the file menu's template names
// and the project manager's naming rules. Polish until a language is applied.
extern std::array<QString, 6> TemplateNames;
extern QString NamingRulesText;

// Which column of the per-language tables a pack name selects; -1 for a name that is none
// of "Polski", "English", "Deutsch" (exact, case-sensitive).
int LanguageTableColumn(const QString& packName);

// Copies one language's column over the name and message tables of the expression language,
// the block model, the interpreter (when it is part of the build) and the shell. An unknown
// column changes nothing.
void CopyLanguageTables(int column);
