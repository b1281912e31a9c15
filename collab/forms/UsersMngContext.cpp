/*
 * Answers each shared need of the users manager through the host, falling back when the host
 * leaves it unset. Texts fall back to the built-in English table, colours to the light palette,
 * the session and database to the program-wide ones, and dialogs to the global dialog service.
 * Nothing is cached, so every call reads the host again. It also turns user properties from the
 * database into the text the user lists show.
 */
#include "collab/forms/UsersMngContext.h"

#include "collab/Database.h"
#include "collab/DatabaseMessage.h"
#include "collab/Session.h"
#include "ui/dialogs/DialogService.h"

#include <array>
#include <utility>

QString TUsersMngContext::Text(std::uint64_t id) const { return Host->Text ? Host->Text(id) : DefaultUsersMngText(id); }

QString TUsersMngContext::DatabaseErrorText(const std::exception& error) const
{
  return DatabaseErrorMessage(error, Host->Text);
}

TTVCBPalette TUsersMngContext::Scheme() const { return Host->ColorScheme ? Host->ColorScheme() : LightPalette(); }

// The host's accent wins. Without one, the scheme's accent is used, unless the scheme leaves it at
// clDefault, in which case a fixed colour is used.
TColor TUsersMngContext::Accent() const
{
  if (Host->AccentColor) return Host->AccentColor();
  const TTVCBPalette scheme = Scheme();
  return scheme.AccentColor == clDefault ? TColor{0x0083FF} : scheme.AccentColor;
}

// A host session comes first; otherwise the global Session is used, which can itself be null.
TNDSession* TUsersMngContext::Session() const { return Host->Session != nullptr ? Host->Session : ::Session; }

// The database is taken in this order: the host's, then the resolved session's, then the global
// Database().
TNDDatabase& TUsersMngContext::Db() const
{
  if (Host->Database != nullptr) return *Host->Database;
  return Session() != nullptr ? Session()->Db() : Database();
}

TNDDialogService& TUsersMngContext::Dialogs() const
{
  return Host->Dialogs != nullptr ? *Host->Dialogs : DialogService();
}

QString TUsersMngContext::Login() const { return Session() != nullptr ? Session()->Login : QString(); }

// Text values come back as they are and integers as decimal text, so an integer 42 gives "42". Any
// other kind of value, an unset property included, gives an empty string.
QString TUsersMngContext::PropertyText(const TNDDatabaseNode* node, const char* name) const
{
  if (node == nullptr) return {};
  const TNDDatabaseValue value = Db().UserProperty(*node, name);
  if (value.IsText()) return value.AsText();
  if (value.IsInteger()) return QString::number(value.AsInt64());
  return {};
}

// A missing node gives empty text for every column. Any column outside 0–4 falls to the default
// branch and shows the node's "name" property.
QString TUsersMngContext::UserCellText(std::uint32_t userId, int column) const
{
  const TNDDatabaseNode* user = Db().Node(userId);
  if (user == nullptr) return {};
  switch (column) {
    case 0: return PropertyText(user, "login");
    case 1: return PropertyText(user, "first_name");
    case 2: return PropertyText(user, "last_name");
    case 3: {
      // Integer role 0 shows Text(2421) and 1 shows Text(2420), "Student" and "Teacher" in the
      // built-in table. Any other value, integer or not, shows "(?)".
      const TNDDatabaseValue role = Db().UserProperty(*user, "role");
      if (role.IsEmpty()) return {};
      if (role.IsInteger() && role.AsInt64() == 0) return Text(2421);
      if (role.IsInteger() && role.AsInt64() == 1) return Text(2420);
      return QStringLiteral("(?)");
    }
    case 4: {
      const TNDDatabaseValue time = Db().UserProperty(*user, "custom_time");
      if (time.IsEmpty()) return {};
      // Older files keep a negative time as its unsigned 32 bits; it still shows with its sign.
      const auto seconds = time.IsInteger() ? static_cast<std::int32_t>(time.AsInt64()) : 0;
      return QString::number(seconds) + QStringLiteral(" s");
    }
    default: return PropertyText(user, "name");
  }
}

// Uses the same linear lookup and "<id>" fallback as the test manager's table. Entries 202 and
// 2424 carry %s and %d placeholders, and 2456 holds <br> and <i> markup for the import command's
// rich tooltip.
QString DefaultUsersMngText(std::uint64_t id)
{
  static constexpr std::array<std::pair<std::uint64_t, const char*>, 36> texts = {{
      {200, "Unexpected error occurred"},
      {201, "Error"},
      {202, "Exception Class: %s\r\nMessage: %s"},
      {317, "Are you sure you want to delete “%s”?"},
      {318, "This operation cannot be undone."},
      {319, "Yes"},
      {320, "No"},
      {321, "Add Group"},
      {322, "Enter a group name:"},
      {323, "Change Group Data"},
      {324, "Add User"},
      {325, "Change User Data"},
      {1050, "User Management"},
      {1051, "User Group Management"},
      {2400, "First Name"},
      {2401, "Last Name"},
      {2402, "User Name"},
      {2403, "Password"},
      {2404, "Role"},
      {2405, "Custom Time"},
      {2420, "Teacher"},
      {2421, "Student"},
      {2422, "Importing From A CSV File"},
      {2423, "User Import Statistics"},
      {2424, "Analyzed Rows: %d\r\nAdded Users: %d\r\nErroneous Rows Detected: %d"},
      {2425, "The user database could not be saved; your changes are kept until the next save."},
      {2426, "The password could not be stored."},
      {2450, "New User"},
      {2451, "New Group"},
      {2452, "Delete"},
      {2453, "Change Data"},
      {2454, "Import Users From A CSV File"},
      {2456, "The data in the CSV file should be separated by <br>semicolons and arranged in the following order: <br>"
             " 1) <i>User Name</i> (Text), <br> 2) <i>First Name</i> (Text), <br> 3) <i>Last Name</i> (Text), <br>"
             " 4) <i>Role</i> (0 or 1), <br> 5) <i>Custom Time</i> (Integer [Seconds]), <br>"
             " 6) <i>Password</i> (Text). <br>The file cannot contain column names."},
      {2457, "Update Changes To The Database File"},
      {4094, "Users List"},
      {4095, "Groups"},
  }};
  for (const auto& [key, text] : texts)
    if (key == id) return QString::fromUtf8(text);
  return QStringLiteral("<%1>").arg(id);
}
