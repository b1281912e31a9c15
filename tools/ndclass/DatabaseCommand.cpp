/*
 * Runs the `ndclass db` command on a database file. It opens the file with the admin password,
 * then does one of three things: prints every node when nothing else is asked; adds a user and/or
 * a group, saves, and prints their new ids; checks a login and prints the user's id and role.
 * Helpers report problems by throwing ECommandError through Fail. RunDatabaseCommand catches it,
 * prints an "error" line and returns status 2. Property values are written escaped and quoted, so
 * each node stays on one output line.
 */
#include "DatabaseCommand.h"

#include "collab/Credentials.h"
#include "collab/Database.h"

#include <cstdio>
#include <ostream>
#include <stdexcept>
#include <string>

namespace {

// Derives from runtime_error, so the std::exception handler in RunDatabaseCommand prints its text.
class ECommandError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

// Marked noreturn, so callers can use it in a bare if without a return after it.
[[noreturn]] void Fail(const QString& message) { throw ECommandError(message.toStdString()); }

// A text in double quotes; quotes, backslashes and control bytes escaped so one node stays one line.
std::string Quoted(const QByteArray& bytes)
{
  std::string text = "\"";
  for (char c : bytes) {
    // Compared as unsigned, so bytes 0x80 and above, as in UTF-8 text, pass through unchanged.
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      text += '\\';
      text += c;
    } else if (byte < 0x20 || byte == 0x7F) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
      text += escaped;
    } else {
      text += c;
    }
  }
  return text + "\"";
}

const char* KindName(TNDDatabaseNodeKind kind)
{
  switch (kind) {
    case dnkNull: return "null";
    case dnkProperty: return "property";
    case dnkCollection: return "collection";
    case dnkRecord: return "record";
  }
  // Reached only for a value outside the four enumerators.
  return "?";
}

std::string ValueText(const TNDDatabaseValue& value, bool isPassword)
{
  // A password value is never printed. Only its form is shown, for example "pbkdf2 100000" with
  // the iteration count, or "legacy", or "invalid".
  if (isPassword) {
    const TNDPasswordEntryInfo info = PasswordEntryInfo(value.AsBytes());
    if (info.Form == TNDPasswordEntryForm::Pbkdf2) return "pbkdf2 " + std::to_string(info.Iterations);
    return info.Form == TNDPasswordEntryForm::Legacy ? "legacy" : "invalid";
  }
  if (value.IsText()) return Quoted(value.AsBytes());
  if (value.IsReal()) {
    char text[40];
    // %.17g prints enough digits for the double to read back unchanged: 0.1 prints as
    // 0.10000000000000001.
    std::snprintf(text, sizeof text, "%.17g", value.AsReal());
    return text;
  }
  // Unsigned values are printed apart, so values above the int64 range do not print as negative
  // numbers.
  if (value.Type() == dvtUInt64) return std::to_string(value.AsUInt64());
  return std::to_string(value.AsInt64());
}

// NextId, then one line per node in the order the file holds them: id, kind, name, links and each
// property as id, type code and value, tab-separated.
void PrintDatabase(const TNDDatabase& db, std::ostream& out)
{
  // The password property's node is looked up once; its Id is the key under which each user's
  // password sits in Props.
  const TNDDatabaseNode* password = db.FindProperty(QStringLiteral("password"));
  out << "NextId " << db.NextId << "\n";
  for (auto it = db.Nodes.First(); it != db.Nodes.EndIterator(); it.Next()) {
    const TNDDatabaseNode& node = *it.Value();
    out << node.Id << "\t" << KindName(node.Kind) << "\t" << Quoted(node.Name()) << "\tlinks";
    for (std::uint32_t link : node.Links)
      out << " " << link;
    for (auto prop = node.Props.First(); prop != node.Props.EndIterator(); prop.Next()) {
      // Values of types that are not storable are left out of the printout.
      if (!IsStorableDatabaseValueType(prop.Value().Type())) continue;
      const bool isPassword = password != nullptr && prop.Key() == password->Id;
      out << "\t" << prop.Key() << " " << prop.Value().Type() << " " << ValueText(prop.Value(), isPassword);
    }
    out << "\n";
  }
}

TNDDatabaseNode* UserByLogin(const TNDDatabase& db, const QString& login)
{
  const TNDDatabaseNode* property = db.FindProperty(QStringLiteral("login"));
  // Without a "login" property no user can match, so the answer is null rather than a query.
  if (property == nullptr) return nullptr;
  return db.Query(QStringLiteral("users"), {property->Id}, {TNDDatabaseValue::Text(login)});
}

std::uint32_t AddUser(TNDDatabase& db, const TNDDatabaseCommand& command)
{
  const QString& login = *command.AddUser;
  // The checks run in order: login shape, password shape, then the duplicate login, so the first
  // failure decides the message.
  if (!IsValidCredential(login)) Fail(QStringLiteral("a login needs at least 4 bytes and no space"));
  if (!IsValidCredential(command.UserPassword)) Fail(QStringLiteral("a password needs at least 4 bytes and no space"));
  if (UserByLogin(db, login) != nullptr) Fail(QStringLiteral("User \"%1\" already exists.").arg(login));
  // "Anna Maria Nowak": the last word is the last name.
  const QString display = command.DisplayName.trimmed();
  // The display "Anna Maria Nowak" splits into first "Anna Maria" and last "Nowak"; a single word
  // "Anna" gives first "Anna" and an empty last name.
  const qsizetype space = display.lastIndexOf(QLatin1Char(' '));
  const QString first = space < 0 ? display : display.left(space).trimmed();
  const QString last = space < 0 ? QString() : display.mid(space + 1);
  return db.AddUser(first, last, login, command.UserPassword, static_cast<std::uint8_t>(command.Role), 0, -1)->Id;
}

std::uint32_t AddGroup(TNDDatabase& db, const TNDDatabaseCommand& command)
{
  const QString& name = *command.AddGroup;
  // A name made only of spaces counts as no name.
  if (name.trimmed().isEmpty()) Fail(QStringLiteral("a group needs a name"));
  const TNDDatabaseNode* nameProperty = db.FindProperty(QStringLiteral("name"));
  // The duplicate check runs only when a "name" property exists.
  if (nameProperty != nullptr
      && db.Query(QStringLiteral("groups"), {nameProperty->Id}, {TNDDatabaseValue::Text(name)}) != nullptr)
    Fail(QStringLiteral("Group \"%1\" already exists.").arg(name));
  std::vector<TNDDatabaseNode*> members;
  // Every member's login is resolved before the group is made, so an unknown login fails without
  // creating anything.
  for (const QString& login : command.Members) {
    TNDDatabaseNode* member = UserByLogin(db, login);
    if (member == nullptr) Fail(QStringLiteral("no user has the login \"%1\"").arg(login));
    members.push_back(member);
  }
  // The teacher who creates it owns it: the one logging in, else the administrator.
  const QString owner = command.Login.value_or(QStringLiteral("admin"));
  TNDDatabaseNode* group = db.AddGroup(name, owner, 0);
  // AddGroup returns null when the owner's login finds no user.
  if (group == nullptr) Fail(QStringLiteral("no user has the login \"%1\" to own the group").arg(owner));
  // Membership as the users manager makes it: linked both ways.
  for (TNDDatabaseNode* member : members) {
    group->Links.Add(member->Id);
    member->Links.Add(group->Id);
  }
  return group->Id;
}

void SaveOrFail(TNDDatabase& db)
{
  try {
    db.Save();
  } catch (const std::exception& e) {
    // Any exception from Save is rethrown as ECommandError with the same text.
    Fail(QString::fromStdString(e.what()));
  }
}

}  // namespace

int RunDatabaseCommand(const TNDDatabaseCommand& command, std::ostream& out)
{
  TNDDatabase db;
  // With no file given, the database keeps its own default file name.
  if (!command.File.isEmpty()) db.SetFileName(command.File);
  if (!db.Open(command.AdminPassword)) {
    out << "error " << db.LastError.toStdString() << "\n";
    return 2;
  }
  try {
    // With none of login, add-user or add-group asked, the command only prints.
    const bool acts = command.Login || command.AddUser || command.AddGroup;
    if (!acts) {
      PrintDatabase(db, out);
      return 0;
    }
    if (command.AddUser || command.AddGroup) {
      std::vector<std::uint32_t> added;
      // The user is added before the group, and the ids are printed only after the save succeeds.
      // A failure in either addition throws before SaveOrFail runs.
      if (command.AddUser) added.push_back(AddUser(db, command));
      if (command.AddGroup) added.push_back(AddGroup(db, command));
      SaveOrFail(db);
      for (std::uint32_t id : added)
        out << id << "\n";
    }
    if (command.Login) {
      bool upgraded = false;
      // A login check may follow the additions in the same run. A refused login prints "refused"
      // with status 1.
      const TNDDatabaseNode* user = db.Login(*command.Login, command.LoginPassword, &upgraded);
      if (user == nullptr) {
        out << "refused\n";
        return 1;
      }
      // As a teacher login does: an old entry is rewritten at once.
      if (upgraded) SaveOrFail(db);
      const TNDDatabaseNode* role = db.FindProperty(QStringLiteral("role"));
      const TNDDatabaseValue value = role != nullptr ? user->Property(role->Id) : TNDDatabaseValue();
      // For example "ok 12 1". The role is shown as "-" when there is no role property or the
      // value is not an integer.
      out << "ok " << user->Id << " " << (value.IsInteger() ? std::to_string(value.AsInt64()) : "-") << "\n";
    }
    return 0;
  } catch (const std::exception& e) {
    out << "error " << e.what() << "\n";
    return 2;
  }
}
