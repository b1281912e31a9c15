#pragma once

#include "SessionArguments.h"

#include <QHostAddress>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

// One --section K=TARGET of `ndclass teacher`: the K-th section block of the function, for the
// user with the login TARGET, else the group of that name.
struct TNDTeacherSectionArgument {
  std::int64_t SectionNumber = 0;
  QString Target;
};

// What `ndclass teacher` was asked to do.
struct TNDTeacherCommand : TNDSessionArguments {
  std::int64_t FunctionIndex = 0;
  std::vector<TNDTeacherSectionArgument> Sections;
  std::vector<std::int32_t> BlockedActions;
  quint16 Port = 0;
  QHostAddress Address = QHostAddress::AnyIPv4;
  std::int64_t Duration = 600;
};

// Reads the options after "teacher"; false with the reason in ERROR.
bool ParseTeacherArguments(const QStringList& arguments, TNDTeacherCommand& command, QString& error);

// Hosts the test until "end" or the end of standard input; the exit status.
int RunTeacherCommand(const TNDTeacherCommand& command);
