#pragma once

#include <QString>
#include <QStringList>

#include <iosfwd>
#include <optional>

// What `ndclass db` was asked to do.
struct TNDDatabaseCommand {
  QString File;
  QString AdminPassword;
  std::optional<QString> Login;
  QString LoginPassword;
  std::optional<QString> AddUser;
  QString UserPassword;
  int Role = 0;
  QString DisplayName;
  std::optional<QString> AddGroup;
  QStringList Members;
};

// Runs the command and writes its output; the exit status: 0 done (or the login accepted),
// 1 the login refused, 2 an error ("error TEXT").
int RunDatabaseCommand(const TNDDatabaseCommand& command, std::ostream& out);
