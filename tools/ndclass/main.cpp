// ndclass db [--file F] [--admin-password P] [--login L --password P]
//            [--add-user LOGIN --password P [--role R] [--name DISPLAY]]
//            [--add-group NAME --members LOGIN,LOGIN...]
//
// Opens the classroom database as the teacher's login does (a missing file becomes the default
// database, its administrator with --admin-password or the default initial password) and:
//   - without --login, --add-user or --add-group, prints "NextId N" and one line per node in the
//     order the file holds them: id, kind, name, "links" with the linked ids, then each property
//     as "ID CODE VALUE", fields separated by tabs; a password only as "pbkdf2 ITERATIONS" or
//     "legacy";
//   - --add-user and --add-group add through the database's own operations, save, and print each
//     new id; --members are linked both ways; the group's owner is the --login user, else "admin";
//   - --login prints "ok ID ROLE" or "refused".
// --password belongs to the --login or --add-user before it. --name "Anna Nowak": the last word is
// the last name.
//
// Exit status: 0 done or the login accepted, 1 the login refused, 2 "error TEXT" (an unreadable
// file, a rejected addition) or wrong arguments.

#include "DatabaseCommand.h"

#include "platform/DefaultAdminPassword.h"

#include <QCoreApplication>

#include <cstring>
#include <iostream>

namespace {

int Usage(const std::string& message)
{
  std::cerr << "ndclass: " << message << "\n"
            << "usage: ndclass db [--file F] [--admin-password P] [--login L --password P]\n"
            << "                  [--add-user LOGIN --password P [--role R] [--name DISPLAY]]\n"
            << "                  [--add-group NAME --members LOGIN,LOGIN...]\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv)
{
  QCoreApplication application(argc, argv);
  if (argc < 2 || std::strcmp(argv[1], "db") != 0) return Usage("the only subcommand is db");

  TNDDatabaseCommand command;
  command.AdminPassword = QString::fromLatin1(DefaultAdminPassword);
  // Which option a following --password belongs to.
  QString* passwordTarget = nullptr;
  for (int i = 2; i < argc; ++i) {
    const std::string option = argv[i];
    if (i + 1 >= argc) return Usage(option + " needs a value");
    const QString value = QString::fromLocal8Bit(argv[++i]);
    if (option == "--file") {
      command.File = value;
    } else if (option == "--admin-password") {
      command.AdminPassword = value;
    } else if (option == "--login") {
      command.Login = value;
      passwordTarget = &command.LoginPassword;
    } else if (option == "--add-user") {
      command.AddUser = value;
      passwordTarget = &command.UserPassword;
    } else if (option == "--password") {
      if (passwordTarget == nullptr) return Usage("--password follows --login or --add-user");
      *passwordTarget = value;
    } else if (option == "--role") {
      if (value != QLatin1String("0") && value != QLatin1String("1"))
        return Usage("--role is 0 (student) or 1 (teacher)");
      command.Role = value.toInt();
    } else if (option == "--name") {
      command.DisplayName = value;
    } else if (option == "--add-group") {
      command.AddGroup = value;
    } else if (option == "--members") {
      command.Members = value.split(QLatin1Char(','), Qt::SkipEmptyParts);
    } else {
      return Usage("unknown option " + option);
    }
  }
  if (!command.AddUser && (command.Role != 0 || !command.DisplayName.isEmpty()))
    return Usage("--role and --name belong to --add-user");
  if (!command.AddGroup && !command.Members.isEmpty()) return Usage("--members belongs to --add-group");
  return RunDatabaseCommand(command, std::cout);
}
