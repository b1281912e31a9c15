#pragma once
// The classroom prefix of a student's function names.

#include <QString>

// The student's login made into an identifier, then "_".
QString StudentPrefix(const QString& login);
// A new function's name: the trimmed answer, behind the prefix when there is one (always, even
// when the answer already starts with it).
QString NewFunctionName(const QString& answer, const QString& prefix);
// A renamed function's name: the trimmed answer, behind the prefix unless it is empty or
// already starts with the prefix in any letter case.
QString RenamedFunctionName(const QString& answer, const QString& prefix);
