#include "collab/UsersImport.h"

#include "collab/Credentials.h"
#include "collab/Database.h"
#include "ui/text/DisplayText.h"

#include <QtConcurrent/QtConcurrentMap>

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

namespace {

QString ExceptionClassName(const std::exception& error)
{
  const char* mangled = typeid(error).name();
  int status = 0;
  std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
  return QString::fromLatin1(status == 0 && demangled ? demangled.get() : mangled);
}

QString Quoted(const QString& text) { return QLatin1Char('"') + text + QLatin1Char('"'); }

void AddLine(QString& report, const char* kind, int row, const QString& message)
{
  report += QStringLiteral("[%1@%2]: %3\r\n").arg(QLatin1String(kind)).arg(row).arg(message);
}

// Reads a whole integer field; only digits with an optional sign count.
bool ReadInt64(const QString& text, std::int64_t& value)
{
  bool ok = false;
  const qlonglong number = text.toLongLong(&ok, 10);
  if (ok) value = number;
  return ok;
}

}  // namespace

TNDUsersImport::TNDUsersImport(TNDDatabase& database) : FDatabase(database)
{
  FIterations = database.PasswordIterations;
}

void TNDUsersImport::Prepare(const TNDCsvTable& table)
{
  FRows.clear();
  FPending.clear();
  FLogins.clear();
  FOpenQuote = table.OpenQuote;
  // One walk over the users instead of a query per row: a class of thousands stays linear.
  if (const TNDDatabaseNode* users = FDatabase.FindCollection(QStringLiteral("users"))) {
    const TNDDatabaseNode* loginProperty = FDatabase.FindProperty(QStringLiteral("login"));
    for (std::uint32_t id : users->Links) {
      const TNDDatabaseNode* user = FDatabase.Node(id);
      if (user == nullptr || loginProperty == nullptr) continue;
      const TNDDatabaseValue login = user->Property(loginProperty->Id);
      if (login.IsText()) FLogins.insert(login.AsBytes());
    }
  }
  FRows.resize(table.Rows.size());
  for (std::size_t r = 0; r < table.Rows.size(); ++r) {
    FRows[r].Number = static_cast<int>(r) + 1;
    CheckRow(FRows[r], table, r);
  }
  for (TRow& row : FRows)
    if (row.Pending) FPending.push_back(&row);
}

void TNDUsersImport::CheckRow(TRow& row, const TNDCsvTable& table, std::size_t index)
{
  // A short row is read as filled up to the widest, so the widest decides the count.
  const int fieldCount = table.WidestFieldCount;
  const auto field = [&](int i) { return table.Field(index, i); };
  if (FOpenQuote && FOpenQuote->Row + 1 == row.Number) {
    const int swallowed = FOpenQuote->SwallowedLines;
    if (swallowed == 0)
      row.Error = QStringLiteral("Quote left open.");
    else if (swallowed == 1)
      row.Error = QStringLiteral("Quote left open. Row %1 was read into it and not imported.").arg(row.Number + 1);
    else
      row.Error = QStringLiteral("Quote left open. Rows %1 to %2 were read into it and not imported.")
                      .arg(row.Number + 1)
                      .arg(row.Number + swallowed);
    return;
  }
  if (fieldCount != 6) {
    row.Error = QStringLiteral("Column count (%1) <> 6.").arg(fieldCount);
    return;
  }
  row.Login = TrimControls(field(0));
  if (FLogins.contains(row.Login.toUtf8())) {
    row.Error = QStringLiteral("User %1 already exists.").arg(Quoted(row.Login));
    return;
  }
  if (!IsValidCredential(row.Login)) {
    row.Error = QStringLiteral("Invalid user name %1.").arg(Quoted(row.Login));
    return;
  }
  row.FirstName = TrimControls(field(1));
  row.LastName = TrimControls(field(2));
  std::int64_t role = 0;
  // Only the two roles there are: a typo must not make a teacher.
  if (!ReadInt64(TrimControls(field(3)), role) || (role != 0 && role != 1)) {
    role = 0;
    row.Warnings << QStringLiteral("Invalid role number. Set to default value (0).");
  }
  row.Role = static_cast<std::uint8_t>(role);
  std::int64_t customTime = 0;
  if (!ReadInt64(TrimControls(field(4)), customTime) || customTime < MinCustomTime || customTime > MaxCustomTime) {
    customTime = 0;
    row.Warnings << QStringLiteral("Invalid custom time value. Set to default value (0 s).");
  }
  row.CustomTime = customTime;
  row.Password = TrimControls(field(5));
  if (!IsValidCredential(row.Password)) {
    row.Error = QStringLiteral("Invalid password for user %1.").arg(Quoted(row.Login));
    return;
  }
  row.Pending = true;
  FLogins.insert(row.Login.toUtf8());
}

int TNDUsersImport::PendingUsers() const { return static_cast<int>(FPending.size()); }

void TNDUsersImport::DeriveEntry(TRow& row) const
{
  try {
    row.Entry = MakeEntry(PasswordHash(row.Password), FIterations);
  } catch (...) {
    row.EntryError = std::current_exception();
  }
  row.EntryDone = true;
}

QFuture<void> TNDUsersImport::DeriveEntries()
{
  return QtConcurrent::map(FPending, [this](TRow* row) {
    DeriveEntry(*row);
    // Pool threads outlive the import; give back what the crypto library keeps per thread.
    ReleasePasswordThreadState();
  });
}

TNDUsersImportResult TNDUsersImport::FailedResult(const std::exception& error)
{
  TNDUsersImportResult result;
  result.Failed = true;
  result.ExceptionClass = ExceptionClassName(error);
  result.ExceptionMessage = QString::fromUtf8(error.what());
  return result;
}

TNDUsersImportResult TNDUsersImport::Finish()
{
  TNDUsersImportResult result;
  try {
    for (TRow& row : FRows) {
      for (const QString& warning : row.Warnings)
        AddLine(result.Report, "Warning", row.Number, warning);
      if (!row.Pending) {
        AddLine(result.Report, "Error", row.Number, row.Error);
        ++result.Erroneous;
        continue;
      }
      if (!row.EntryDone) DeriveEntry(row);
      if (row.EntryError) std::rethrow_exception(row.EntryError);
      if (FDatabase.AddUserWithEntry(row.FirstName, row.LastName, row.Login, row.Entry, row.Role, row.CustomTime, -1)
          == nullptr) {
        AddLine(result.Report, "Error", row.Number, QStringLiteral("Database error."));
        ++result.Erroneous;
        continue;
      }
      ++result.Added;
    }
  } catch (const std::exception& error) {
    TNDUsersImportResult failed = FailedResult(error);
    failed.Added = result.Added;
    failed.Erroneous = result.Erroneous;
    failed.Analyzed = result.Added + result.Erroneous;
    return failed;
  }
  result.Analyzed = result.Added + result.Erroneous;
  return result;
}

TNDUsersImportResult ImportUsers(TNDDatabase& database, const TNDCsvTable& table)
{
  TNDUsersImport import(database);
  import.Prepare(table);
  import.DeriveEntries().waitForFinished();
  return import.Finish();
}

TNDUsersImportResult ImportUsersFile(TNDDatabase& database, const QString& fileName)
{
  try {
    return ImportUsers(database, ReadCsvFile(fileName));
  } catch (const std::exception& error) {
    return TNDUsersImport::FailedResult(error);
  }
}
