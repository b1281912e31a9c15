/*
 * Imports users from a parsed semicolon table in three steps that must run in order. Prepare loads
 * the database's existing logins into FLogins, checks every row, writes warnings and errors to
 * FReport, and keeps the rows to add in FPending. DeriveEntries fills each pending row's password
 * entry, or its exception, on Qt's thread pool. Finish then adds the rows to the database in file
 * order, deriving any entry not yet marked done, and stops at the first exception. ImportUsers
 * runs the three steps synchronously, and ImportUsersFile turns a failure to read or import the
 * file into a failed result.
 */
#include "collab/UsersImport.h"

#include "collab/Credentials.h"
#include "collab/Database.h"
#include "ui/text/DisplayText.h"

#include <QtConcurrent/QtConcurrentMap>

#include <cxxabi.h>

#include <charconv>
#include <cstdlib>
#include <memory>
#include <typeinfo>

namespace {

QString ExceptionClassName(const std::exception& error)
{
  const char* mangled = typeid(error).name();
  int status = 0;
  // __cxa_demangle returns a malloc'd buffer, hence std::free as the deleter; on a nonzero status
  // or null result the mangled name is shown.
  std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
  return QString::fromLatin1(status == 0 && demangled ? demangled.get() : mangled);
}

QString Quoted(const QString& text) { return QLatin1Char('"') + text + QLatin1Char('"'); }

// Reads a whole integer field; only digits with an optional sign count.
bool ReadInt64(const QString& text, std::int64_t& value)
{
  bool ok = false;
  const qlonglong number = text.toLongLong(&ok, 10);
  // value is left untouched when the text is not a number.
  if (ok) value = number;
  return ok;
}

}  // namespace

TNDUsersImport::TNDUsersImport(TNDDatabase& database) : FDatabase(database)
{
  // The iteration count is read once, at construction.
  FIterations = database.PasswordIterations;
}

void TNDUsersImport::AddLine(const char* kind, int row, const QString& message)
{
  // Appended piece by piece: a file of blank lines makes a line for each of its bytes.
  char number[16];
  // 16 chars hold any int in decimal; the returned ptr bounds the text, so no terminator is
  // written.
  const auto end = std::to_chars(number, number + sizeof number, row).ptr;
  FReport += QLatin1Char('[');
  FReport += QLatin1String(kind);
  FReport += QLatin1Char('@');
  FReport += QLatin1String(number, end);
  FReport += QLatin1String("]: ");
  FReport += message;
  FReport += QLatin1String("\r\n");
}

void TNDUsersImport::Prepare(const TNDCsvTable& table)
{
  FPending.clear();
  FReport.clear();
  FErroneous = 0;
  FLogins.clear();
  FOpenQuote = table.OpenQuote;
  FWidestFieldCount = table.WidestFieldCount;
  // Built once because every row reuses it when the widest row is not six fields wide.
  FColumnCountError = QStringLiteral("Column count (%1) <> 6.").arg(FWidestFieldCount);
  // One walk over the users instead of a query per row: a class of thousands stays linear.
  if (const TNDDatabaseNode* users = FDatabase.FindCollection(QStringLiteral("users"))) {
    const TNDDatabaseNode* loginProperty = FDatabase.FindProperty(QStringLiteral("login"));
    for (std::uint32_t id : users->Links) {
      const TNDDatabaseNode* user = FDatabase.Node(id);
      // Missing nodes are skipped; without a login property no existing login is collected.
      if (user == nullptr || loginProperty == nullptr) continue;
      const TNDDatabaseValue login = user->Property(loginProperty->Id);
      if (login.IsText()) FLogins.insert(login.AsBytes());
    }
  }
  // Rows are numbered from 1: index 0 is row 1.
  for (std::size_t r = 0; r < table.RowCount(); ++r)
    if (std::optional<TRow> row = CheckRow(static_cast<int>(r) + 1, table, r)) FPending.push_back(std::move(*row));
}

std::optional<TNDUsersImport::TRow> TNDUsersImport::CheckRow(int number, const TNDCsvTable& table, std::size_t index)
{
  const auto error = [&](const QString& message) {
    AddLine("Error", number, message);
    ++FErroneous;
    return std::nullopt;
  };
  // Example: a quote opened at index 4 is reported on row 5; with 2 lines swallowed the message
  // says rows 6 to 7.
  if (FOpenQuote && FOpenQuote->Row + 1 == number) {
    const int swallowed = FOpenQuote->SwallowedLines;
    if (swallowed == 0) return error(QStringLiteral("Quote left open."));
    if (swallowed == 1)
      return error(QStringLiteral("Quote left open. Row %1 was read into it and not imported.").arg(number + 1));
    return error(QStringLiteral("Quote left open. Rows %1 to %2 were read into it and not imported.")
                     .arg(number + 1)
                     .arg(number + swallowed));
  }
  // A short row is read as filled up to the widest, so the widest decides the count.
  if (FWidestFieldCount != 6) return error(FColumnCountError);
  const auto field = [&](int i) { return TrimControls(table.Field(index, i)); };
  TRow row;
  row.Number = number;
  row.Login = field(0);
  // Checked against the database and the rows accepted earlier, so the second of two rows with the
  // same login gets this error.
  if (FLogins.contains(row.Login.toUtf8()))
    return error(QStringLiteral("User %1 already exists.").arg(Quoted(row.Login)));
  if (!IsValidCredential(row.Login)) return error(QStringLiteral("Invalid user name %1.").arg(Quoted(row.Login)));
  row.FirstName = field(1);
  row.LastName = field(2);
  std::int64_t role = 0;
  // Only the two roles there are: a typo must not make a teacher.
  if (!ReadInt64(field(3), role) || (role != 0 && role != 1)) {
    role = 0;
    AddLine("Warning", number, QStringLiteral("Invalid role number. Set to default value (0)."));
  }
  row.Role = static_cast<std::uint8_t>(role);
  std::int64_t customTime = 0;
  // Anything outside -86400..86400 seconds, or not a number, becomes 0 with a warning rather than
  // an error.
  if (!ReadInt64(field(4), customTime) || customTime < MinCustomTime || customTime > MaxCustomTime) {
    customTime = 0;
    AddLine("Warning", number, QStringLiteral("Invalid custom time value. Set to default value (0 s)."));
  }
  row.CustomTime = customTime;
  row.Password = field(5);
  // A row refused here never records its login, so a later row with that login can still be
  // accepted.
  if (!IsValidCredential(row.Password))
    return error(QStringLiteral("Invalid password for user %1.").arg(Quoted(row.Login)));
  FLogins.insert(row.Login.toUtf8());
  // The report's length now, after this row's warnings, is where a later database error for it is
  // inserted.
  row.ReportAt = FReport.size();
  row.ErroneousBefore = FErroneous;
  return row;
}

int TNDUsersImport::PendingUsers() const { return static_cast<int>(FPending.size()); }

void TNDUsersImport::DeriveEntry(TRow& row) const
{
  try {
    // Any exception is kept as an exception_ptr so that a failure on a pool thread reaches Finish
    // on the calling thread, which rethrows it.
    row.Entry = MakeEntry(PasswordHash(row.Password), FIterations);
  } catch (...) {
    row.EntryError = std::current_exception();
  }
  // Set even after a failure, so Finish does not derive the entry again.
  row.EntryDone = true;
}

QFuture<void> TNDUsersImport::DeriveEntries()
{
  // The rows of FPending are changed in place, so FPending must stay unchanged until the future
  // has finished.
  return QtConcurrent::map(FPending, [this](TRow& row) {
    DeriveEntry(row);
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
  // Lines of failed additions, each inserted after its row's warnings.
  qsizetype inserted = 0;
  int failedAdditions = 0;
  for (TRow& row : FPending) {
    try {
      if (!row.EntryDone) DeriveEntry(row);
      if (row.EntryError) std::rethrow_exception(row.EntryError);
      // A null user counts as erroneous, and the import continues with the next row.
      if (FDatabase.AddUserWithEntry(row.FirstName, row.LastName, row.Login, row.Entry, row.Role, row.CustomTime, -1)
          == nullptr) {
        const QString line = QStringLiteral("[Error@%1]: Database error.\r\n").arg(row.Number);
        FReport.insert(row.ReportAt + inserted, line);
        inserted += line.size();
        ++failedAdditions;
        continue;
      }
    } catch (const std::exception& error) {
      TNDUsersImportResult failed = FailedResult(error);
      failed.Added = result.Added;
      // Rows refused before this one plus failed additions; the failed result carries no report.
      failed.Erroneous = row.ErroneousBefore + failedAdditions;
      failed.Analyzed = failed.Added + failed.Erroneous;
      return failed;
    }
    ++result.Added;
  }
  // Every checked-out row plus every row the database refused.
  result.Erroneous = FErroneous + failedAdditions;
  result.Analyzed = result.Added + result.Erroneous;
  // The report grew line by line; the dialog that shows it lives while it does.
  FReport.squeeze();
  result.Report = std::move(FReport);
  // Leaves FReport empty and usable after the move.
  FReport.clear();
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
    // Any std::exception from reading the file or importing it becomes a failed result with zero
    // counts.
    return ImportUsers(database, ReadCsvFile(fileName));
  } catch (const std::exception& error) {
    return TNDUsersImport::FailedResult(error);
  }
}
