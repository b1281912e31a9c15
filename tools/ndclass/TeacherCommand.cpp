/*
 * Runs `ndclass teacher`. It logs the teacher in and loads the project. It then builds a test
 * whose sections come from one function's section blocks, each aimed at a user or a group, and
 * checks and starts that test. While the test runs, session events are printed as lines, and
 * commands are read from standard input until "end" or the end of input. Input lines are queued
 * and drained one at a time, so a command that waits inside the event loop is never re-entered by
 * a line that arrives meanwhile. After the loop it keeps processing events until hand-in writes
 * finish.
 */
#include "TeacherCommand.h"

#include "InputLines.h"
#include "ToolOutput.h"

#include "collab/Database.h"
#include "collab/Session.h"
#include "flowchart/model/FunctionFlowchart.h"
#include "flowchart/model/HeadlessEditor.h"
#include "flowchart/model/SectionBlock.h"
#include "flowchart/model/StartStopBlock.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFileInfo>

#include <deque>
#include <exception>
#include <limits>
#include <optional>

namespace {

// "3,17" into action indexes; false for anything but whole numbers separated by commas.
bool ParseIndexList(const QString& text, std::vector<std::int32_t>& indexes)
{
  // Cleared first, so the list holds only this call's numbers. Each part is trimmed: " 3, 17"
  // gives {3, 17}, while "3,x" or a negative part fails.
  indexes.clear();
  for (const QString& part : text.split(QLatin1Char(','))) {
    long long value = 0;
    if (!ParseInteger(part.trimmed(), value) || value < 0 || value > std::numeric_limits<std::int32_t>::max())
      return false;
    indexes.push_back(static_cast<std::int32_t>(value));
  }
  return true;
}

// The user with the login NAME, else the group called NAME.
const TNDDatabaseNode* TargetNode(const TNDDatabase& db, const QString& name)
{
  const TNDDatabaseValue wanted = TNDDatabaseValue::Text(name);
  // The login is tried first, so a name that is both a login and a group name targets the user.
  if (const TNDDatabaseNode* login = db.FindProperty(QStringLiteral("login")))
    if (const TNDDatabaseNode* user = db.Query(QStringLiteral("users"), {login->Id}, {wanted})) return user;
  if (const TNDDatabaseNode* groupName = db.FindProperty(QStringLiteral("name")))
    return db.Query(QStringLiteral("groups"), {groupName->Id}, {wanted});
  return nullptr;
}

bool IsRequiredText(const std::string& text)
{
  // " Yes ", "TRUE" and "1" count as required; anything else, the empty cell included, does not.
  const QString value = QString::fromStdString(text).trimmed().toLower();
  return value == QLatin1String("1") || value == QLatin1String("true") || value == QLatin1String("yes");
}

std::int32_t PointsOf(const std::string& text)
{
  long long value = 0;
  // Text that is not a whole number gives 0 points. Numbers outside int32 are clamped, so
  // 5000000000 becomes 2147483647.
  if (!ParseInteger(QString::fromStdString(text).trimmed(), value)) return 0;
  return static_cast<std::int32_t>(
      std::clamp<long long>(value, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

// A test section from the section block at BLOCKINDEX of the function's top-level list.
TNDSessionTestSection SectionFrom(const TTVCBProjectObjectSection& block, std::int64_t functionIndex,
                                  std::int64_t blockIndex)
{
  TNDSessionTestSection section;
  section.Name = QString::fromStdString(block.Name);
  section.InitInstructions = QString::fromStdString(block.InitInstructions);
  section.FunctionIndex = functionIndex;
  section.BlockIndex = blockIndex;
  // The three rows may differ in length in a file; a missing cell counts as empty.
  const auto cell = [](const std::vector<std::string>& row, std::size_t i) { return i < row.size() ? row[i] : ""; };
  for (std::size_t i = 0; i < block.FinalConditions.size(); ++i) {
    TNDSessionTestSectionCondition condition;
    condition.Condition = block.FinalConditions[i];
    condition.Required = IsRequiredText(cell(block.FinalRequires, i));
    condition.Points = PointsOf(cell(block.FinalPoints, i));
    section.Conditions.push_back(condition);
  }
  return section;
}

// The test as the options describe it, from the open project; false with the reason in ERROR.
bool BuildSetup(const TNDTeacherCommand& command, const TTVCBAlgorithmProject& project, const TNDDatabase& db,
                TNDSessionTestSetup& setup, QString& error)
{
  // The setup is reset first, so nothing from an earlier content is left over.
  setup = TNDSessionTestSetup();
  // A project without a name takes the file's name up to its last dot: "loop.test.alg" gives
  // "loop.test".
  setup.Name = project.Name.empty() ? QFileInfo(command.ProjectFile).completeBaseName().toStdString() : project.Name;
  setup.Duration = command.Duration;
  setup.BlockedActions = command.BlockedActions;
  setup.Port = command.Port;
  // The function index from the options is checked against the project here, since parsing only
  // knows it is not negative.
  if (command.FunctionIndex < 0 || command.FunctionIndex >= project.Flowcharts->Count()) {
    error = QStringLiteral("the project has no function %1").arg(command.FunctionIndex);
    return false;
  }
  const TTVCBProjectObjects& body = *project.Flowcharts->GetItem(command.FunctionIndex)->Root->Body;
  std::vector<std::int64_t> sectionPositions;
  // Section numbers count only the section blocks: for a body [assign, section, loop, section],
  // section 0 is at position 1 and section 1 at position 3.
  for (std::int64_t i = 0; i < body.Count(); ++i)
    if (body.GetItem(i)->Kind == pokSection) sectionPositions.push_back(i);
  for (const TNDTeacherSectionArgument& argument : command.Sections) {
    if (argument.SectionNumber < 0 || argument.SectionNumber >= static_cast<std::int64_t>(sectionPositions.size())) {
      error = QStringLiteral("function %1 has no section %2 (it has %3)")
                  .arg(command.FunctionIndex)
                  .arg(argument.SectionNumber)
                  .arg(sectionPositions.size());
      return false;
    }
    const std::int64_t position = sectionPositions[static_cast<std::size_t>(argument.SectionNumber)];
    // The cast relies on the pokSection check that chose these positions.
    const auto& block = static_cast<const TTVCBProjectObjectSection&>(*body.GetItem(position));
    // BlockIndex receives the position in the body, not the section number.
    TNDSessionTestSection section = SectionFrom(block, command.FunctionIndex, position);
    // Targets are resolved per section. The first section whose target is unknown stops the build
    // with its error.
    const TNDDatabaseNode* target = TargetNode(db, argument.Target);
    if (target == nullptr) {
      error = QStringLiteral("no user has the login \"%1\" and no group that name").arg(argument.Target);
      return false;
    }
    section.TargetId = target->Id;
    setup.Sections.push_back(section);
  }
  return true;
}

// Ends the test of the student with the login LOGIN, as the window's Force End does; what
// follows shows in the hand-in and close lines of any student. An error line for a login that is
// not one of the running test's students.
void ForceEnd(TNDSession& session, const TNDDatabase& db, const QString& login)
{
  // Summary keys are user node ids. The first whose user's login matches gets the forced end.
  for (const auto& entry : session.Summary)
    if (const TNDDatabaseNode* user = db.Node(entry.Key);
        user != nullptr && db.UserProperty(*user, "login").AsText() == login) {
      session.ForceEnd(entry.Key);
      return;
    }
  PrintLine(QStringLiteral("error %1 is not a student of the running test").arg(login));
}

}  // namespace

bool ParseTeacherArguments(const QStringList& arguments, TNDTeacherCommand& command, QString& error)
{
  bool hasFunction = false;
  const bool read = ForEachOption(arguments, error, [&](const QString& option, const QString& value) {
    // Session options are tried first, so --login, --password and --project never reach the checks
    // below.
    if (command.Take(option, value)) return true;
    long long number = 0;
    if (option == QLatin1String("--function")) {
      if (!ParseInteger(value, number) || number < 0) {
        error = QStringLiteral("--function takes a function's index, 0 for the main function");
        return false;
      }
      command.FunctionIndex = number;
      hasFunction = true;
    } else if (option == QLatin1String("--section")) {
      const qsizetype equals = value.indexOf(QLatin1Char('='));
      // "2=class3a" gives section 2 for "class3a". "2=" fails on the length check, and text
      // without "=" fails too.
      if (equals < 0 || !ParseInteger(value.left(equals), number) || number < 0 || equals + 1 >= value.size()) {
        error = QStringLiteral("--section takes K=LOGIN or K=GROUP, K the section's number in the function");
        return false;
      }
      // Each --section adds one entry, so several sections may be listed.
      command.Sections.push_back({number, value.mid(equals + 1)});
    } else if (option == QLatin1String("--lock")) {
      // A repeated --lock replaces the earlier list, since ParseIndexList clears it.
      if (!ParseIndexList(value, command.BlockedActions)) {
        error = QStringLiteral("--lock takes action indexes separated by commas");
        return false;
      }
    } else if (option == QLatin1String("--port")) {
      // Port 0 is accepted here. The port actually listened on is printed later from
      // session.Tcp.Port().
      if (!ParseInteger(value, number) || number < 0 || number > 65535) {
        error = QStringLiteral("--port takes 0 to 65535");
        return false;
      }
      command.Port = static_cast<quint16>(number);
    } else if (option == QLatin1String("--address")) {
      command.Address = QHostAddress(value);
      // An unparsable address string yields a null QHostAddress.
      if (command.Address.isNull()) {
        error = QStringLiteral("--address takes an IP address");
        return false;
      }
    } else if (option == QLatin1String("--duration")) {
      if (!ParseInteger(value, number) || number <= 0) {
        error = QStringLiteral("--duration takes a number of seconds above 0");
        return false;
      }
      command.Duration = number;
    } else {
      error = QStringLiteral("unknown option ") + option;
      return false;
    }
    return true;
  });
  if (!read) return false;
  // All session options, a function and at least one section are required; the function's range is
  // checked only once the project is loaded.
  if (!command.Complete() || !hasFunction || command.Sections.empty()) {
    error = QStringLiteral("teacher needs --login, --password, --project, --function and at least one --section");
    return false;
  }
  return true;
}

int RunTeacherCommand(const TNDTeacherCommand& command)
{
  TNDDatabase database;
  TTVCBHeadlessEditor editor;
  TNDSession session;
  // The database is given to the session before the login, which is checked against it.
  session.SetDatabase(&database);
  session.ListenAddress = command.Address;
  session.Application.ProjectEditor = [&editor]() -> ITVCBAlgorithmEditor* { return &editor; };

  // A refused login returns status 1 before the project is read. A load, build or check error
  // returns status 2.
  if (!session.TeacherLogin(command.Login, command.Password)) {
    PrintLine(QStringLiteral("error ") + session.LastError);
    return 1;
  }
  try {
    editor.Project()->LoadFromFile(command.ProjectFile.toStdString());
  } catch (const std::exception& e) {
    PrintLine(QStringLiteral("error ") + QString::fromUtf8(e.what()));
    return 2;
  }
  TNDSessionTestSetup setup;
  QString error;
  if (!BuildSetup(command, *editor.Project(), database, setup, error)) {
    PrintLine(QStringLiteral("error ") + error);
    return 2;
  }
  // Checked against the built setup and the logged-in teacher before anything starts.
  if (!ValidateTestSetup(setup, database, session.Login)) {
    PrintLine(QStringLiteral("error the sections must each reach someone, and no student may be in two of them"));
    return 2;
  }
  // StartTest reports failure only through Running and LastError.
  session.StartTest(setup);
  if (!session.Running) {
    PrintLine(QStringLiteral("error ") + session.LastError);
    return 1;
  }

  QObject::connect(&session, &TNDSession::StudentAccepted, [](std::uint32_t id, const QString& login) {
    PrintLine(QStringLiteral("accepted %1 %2").arg(id).arg(login));
  });
  QObject::connect(&session, &TNDSession::HandInSaved, [](std::uint32_t id, const QString& fileName) {
    PrintLine(QStringLiteral("handin %1 %2").arg(id).arg(fileName));
  });
  QObject::connect(&session, &TNDSession::StudentClosed,
                   [](std::uint32_t id) { PrintLine(QStringLiteral("closed %1").arg(id)); });
  QObject::connect(&session, &TNDSession::ErrorReported,
                   [](const QString& message) { PrintLine(QStringLiteral("error ") + message); });
  // Printed before input is read, so a caller learns the port first.
  PrintLine(QStringLiteral("listening %1").arg(session.Tcp.Port()));

  QEventLoop loop;
  bool ending = false;
  const auto end = [&] {
    // Setting ending first stops drain from handling queued lines after "end", including during
    // StopTest's wait.
    ending = true;
    session.StopTest();
    PrintLine(QStringLiteral("ended"));
    loop.quit();
  };
  // A forced end and the end of the test wait with the event loop running, where more input (or
  // its end) arrives: it waits here and is handled after them, in the order it came.
  std::deque<std::optional<QString>> pending;
  bool handling = false;
  const auto handle = [&](const QString& line) {
    // Splits on single spaces and skips the empty parts, so "  collect " still counts as
    // "collect". An "addtime" whose argument is not an integer falls through to "unknown command".
    const QStringList words = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    long long seconds = 0;
    if (words.isEmpty()) return;
    if (words == QStringList{QStringLiteral("collect")})
      session.RequestSubmissions();
    else if (words.size() == 2 && words[0] == QLatin1String("addtime") && ParseInteger(words[1], seconds))
      session.AddTime(seconds);
    else if (words.size() == 2 && words[0] == QLatin1String("forceend"))
      ForceEnd(session, database, words[1]);
    else if (words == QStringList{QStringLiteral("end")})
      end();
    else
      PrintLine(QStringLiteral("error unknown command ") + line.trimmed());
  };
  const auto drain = [&] {
    // A line that arrives while a command waits in the event loop is only queued; the outer drain
    // loop picks it up afterwards, in order.
    if (handling) return;
    handling = true;
    while (!pending.empty() && !ending) {
      const std::optional<QString> next = std::move(pending.front());
      pending.pop_front();
      // An empty optional marks the end of input, which ends the test just as "end" does.
      if (next)
        handle(*next);
      else
        end();
    }
    handling = false;
  };
  TNDInputLines input;
  // Connected with the loop as context, and before Start, so the reading thread's first line
  // already finds a receiver.
  QObject::connect(&input, &TNDInputLines::Finished, &loop, [&] {
    pending.emplace_back(std::nullopt);
    drain();
  });
  QObject::connect(&input, &TNDInputLines::LineRead, &loop, [&](const QString& line) {
    pending.emplace_back(line);
    drain();
  });
  input.Start();
  loop.exec();
  // A hand-in whose write End Test did not wait for (a hung network folder) still gets its line
  // when the write ends; the tool ends after it.
  while (session.WritingHandIns())
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  // Status 0 once the loop has ended, whichever way the test ended.
  return 0;
}
