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
//
// ndclass teacher --login L --password P --project FILE --function N --section K=LOGIN|GROUP ...
//                 [--lock I,J] [--port N] [--address A] [--duration S]
//
// Raises its soft limit of open files to the hard limit, as the program does at start, logs the
// teacher in against the database in the data folder, opens FILE as the teacher's
// project and hosts a test named after the project (after FILE's base name when it has none):
// each --section gives the K-th section block (from 0) of function N's top-level list to the user
// with that login, else to the group of that name; --lock lists the blocked action indexes,
// --duration the seconds (600), --port the port (0: any free one), --address the address to listen
// on (every IPv4 address). Prints, one line each, flushed:
//   listening PORT        once the test runs;
//   accepted ID LOGIN     a student logged in;
//   handin ID FILE        a hand-in was saved to FILE (the rest of the line);
//   closed ID             a connection closed (ID 0: one that never logged in);
//   error TEXT            a failure (line breaks in TEXT become spaces);
//   ended                 after "end": every student handed in and closed, or the wait ran out.
// Reads commands from standard input, one a line: "collect" (every student hands in), "addtime S"
// (S more seconds, or fewer when negative), "end" (collect, end the test, exit); the end of input
// counts as "end"; anything else prints "error unknown command TEXT".
// Exit status: 0 ended, 1 the login refused or the test could not start ("error TEXT"), 2 wrong
// arguments, an unreadable project or a setup that cannot be hosted ("error TEXT").
//
// ndclass student --host H --port N --login L --password P --project FILE [--wait S]
//
// Opens FILE as the student's project, connects to the teacher at H:N and logs in, waiting S
// seconds (default 8, as the program) for the answer. Prints, one line
// each, flushed:
//   accepted ID SECONDS NAME INDEXES   the user id, the test's length, the display name (may hold
//                                      spaces) and the blocked action indexes as one word, "3,17",
//                                      or "-" for none: the first two words and the last one are
//                                      fixed, the name is what lies between;
//   addtime S | collect | end | reject each message of the teacher after the login;
//   handin FILE delivered|kept         the project was saved to FILE (all but the last word) and
//                                      handed in, or kept there only (the connection was closed);
//   error TEXT                         a failure after the login.
// FILE's project is handed in on "collect" and on "end", saved first to this user's private
// folder under TEMP. After "end" or when the connection is lost the program exits.
// Exit status: 0 the test ended or the connection closed, 1 the login refused ("error TEXT"), 2 an
// unreadable project ("error TEXT") or wrong arguments.

#include "DatabaseCommand.h"
#include "StudentCommand.h"
#include "TeacherCommand.h"

#include "platform/DefaultAdminPassword.h"
#include "platform/OpenFileLimit.h"

#include <QCoreApplication>

#include <cstring>
#include <iostream>

namespace {

int Usage(const std::string& message)
{
  std::cerr << "ndclass: " << message << "\n"
            << "usage: ndclass db [--file F] [--admin-password P] [--login L --password P]\n"
            << "                  [--add-user LOGIN --password P [--role R] [--name DISPLAY]]\n"
            << "                  [--add-group NAME --members LOGIN,LOGIN...]\n"
            << "       ndclass teacher --login L --password P --project FILE --function N\n"
            << "                       --section K=LOGIN|GROUP ... [--lock I,J] [--port N] [--address A]\n"
            << "                       [--duration S]\n"
            << "       ndclass student --host H --port N --login L --password P --project FILE\n"
            << "                       [--wait S]\n";
  return 2;
}

QStringList ArgumentsAfterSubcommand(int argc, char** argv)
{
  QStringList arguments;
  for (int i = 2; i < argc; ++i)
    arguments << QString::fromLocal8Bit(argv[i]);
  return arguments;
}

}  // namespace

int main(int argc, char** argv)
{
  QCoreApplication application(argc, argv);
  if (argc >= 2 && std::strcmp(argv[1], "teacher") == 0) {
    TNDTeacherCommand teacher;
    QString error;
    if (!ParseTeacherArguments(ArgumentsAfterSubcommand(argc, argv), teacher, error)) return Usage(error.toStdString());
    // As the program does when it starts.
    RaiseOpenFileLimit();
    return RunTeacherCommand(teacher);
  }
  if (argc >= 2 && std::strcmp(argv[1], "student") == 0) {
    TNDStudentCommand student;
    QString error;
    if (!ParseStudentArguments(ArgumentsAfterSubcommand(argc, argv), student, error)) return Usage(error.toStdString());
    return RunStudentCommand(student);
  }
  if (argc < 2 || std::strcmp(argv[1], "db") != 0) return Usage("the subcommands are db, teacher and student");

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
