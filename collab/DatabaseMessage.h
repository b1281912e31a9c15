#pragma once

#include "collab/Database.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <exception>
#include <functional>

// The user's message for a problem with the database file: what happened, the file concerned and
// what stays as it was, in the words TEXT gives for each text id (English where TEXT is unset).
// Empty for dpOther, whose exception text is all there is to say.
QString DatabaseProblemMessage(TNDDatabaseProblem problem, const QStringList& args,
                               const std::function<QString(std::uint64_t)>& text);
// The same for a failure caught as an exception: the exception's own text where it is no
// database problem.
QString DatabaseErrorMessage(const std::exception& error, const std::function<QString(std::uint64_t)>& text);
