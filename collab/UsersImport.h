#pragma once
// The import of users from a semicolon-separated file: one user per line in six fields (login,
// first name, last name, role, custom time, password), no header. Rows are checked first, the
// password entries of the rows to add are derived on worker threads, and the users are then
// added in file order on the calling (GUI) thread. The report lines are fixed English texts.

#include "collab/CsvReader.h"
#include "collab/PasswordEntry.h"

#include <QByteArray>
#include <QFuture>
#include <QSet>
#include <QString>

#include <cstdint>
#include <exception>
#include <functional>
#include <optional>
#include <vector>

class TNDDatabase;

// The limits of a custom time, in seconds, as the users manager's dialogs take it.
inline constexpr std::int64_t MinCustomTime = -86400;
inline constexpr std::int64_t MaxCustomTime = 86400;

struct TNDUsersImportResult {
  int Analyzed = 0;
  int Added = 0;
  int Erroneous = 0;
  // "[Error@N]: ...\r\n" and "[Warning@N]: ...\r\n" lines in file order.
  QString Report;
  // An exception ended the import; the users added before it stay.
  bool Failed = false;
  QString ExceptionClass;
  QString ExceptionMessage;
};

class TNDUsersImport {
public:
  explicit TNDUsersImport(TNDDatabase& database);

  // Makes a password entry for a digest; replaceable so a test can make one fail.
  std::function<QByteArray(const QString& digest, std::int32_t iterations)> MakeEntry =
      [](const QString& digest, std::int32_t iterations) { return MakePasswordEntry(digest, iterations); };

  // Checks every row against the database and the rows before it; changes nothing yet.
  void Prepare(const TNDCsvTable& table);
  // How many rows will be added (each needs a password entry).
  int PendingUsers() const;
  // Derives the password entries on the thread pool; progress counts the rows done.
  QFuture<void> DeriveEntries();
  // Adds the users in file order (entries not derived yet are derived here) and gives the counters
  // and the report. An entry that failed ends the import there, as an exception does.
  TNDUsersImportResult Finish();

  // The failure of a step outside the rows (the file that cannot be read), as Finish reports one.
  static TNDUsersImportResult FailedResult(const std::exception& error);

  // A row that gets a user, once its password entry is made.
  struct TRow {
    int Number = 0;
    QString Login;
    QString FirstName;
    QString LastName;
    QString Password;
    std::uint8_t Role = 0;
    std::int64_t CustomTime = 0;
    // Where a failure of the adding goes in the report: after the row's warnings.
    qsizetype ReportAt = 0;
    // The erroneous rows before this one.
    int ErroneousBefore = 0;
    bool EntryDone = false;
    QByteArray Entry;
    std::exception_ptr EntryError;
  };

private:
  // Checks the row, writing its warnings and error to the report; the row to add, if any.
  std::optional<TRow> CheckRow(int number, const TNDCsvTable& table, std::size_t index);
  void AddLine(const char* kind, int row, const QString& message);
  void DeriveEntry(TRow& row) const;

  TNDDatabase& FDatabase;
  // Only the rows to add are kept; the others are reported as they are checked, so that a file of
  // blank lines costs its report and nothing more.
  std::vector<TRow> FPending;
  // The report of the rows checked: warnings and errors in file order.
  QString FReport;
  int FErroneous = 0;
  // The logins of the database and of the rows accepted so far, as UTF-8 bytes.
  QSet<QByteArray> FLogins;
  std::int32_t FIterations = DefaultPasswordIterations;
  std::optional<TNDCsvOpenQuote> FOpenQuote;
  int FWidestFieldCount = 0;
  // Every row's error when the widest row has not six fields.
  QString FColumnCountError;
};

// Imports the table without a progress dialog (entries still derived on the pool).
TNDUsersImportResult ImportUsers(TNDDatabase& database, const TNDCsvTable& table);
// Reads and imports a file; a file that cannot be read gives a failed result.
TNDUsersImportResult ImportUsersFile(TNDDatabase& database, const QString& fileName);
