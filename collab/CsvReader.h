#pragma once
// A small reader of semicolon-separated text: fields may be quoted with double quotes (a doubled
// quote stands for one), and a quoted field may hold the delimiter and line breaks. Plain
// functions, no widgets, so the import runs and is tested anywhere.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <vector>

// A CSV file that cannot be read; the message names the file.
class ENDCsvError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

// A CSV file larger than this is refused before it is read. A file of line breaks alone is the
// most costly one: every byte is a row with a report line of its own, and the task dialog lays
// out every line of its details (some 900 bytes a row in all). At this size the whole import,
// report and dialog included, stays under 256 MB, and the limit is still far above any class list
// (a thousand users take some 40 kB).
inline constexpr qint64 MaxCsvFileBytes = 192 * 1024;

// A quoted field still open at the end of the text: it took in every line after its own.
struct TNDCsvOpenQuote {
  // The row (from 0) the quote opened in.
  int Row = 0;
  // How many line breaks the open field swallowed: the lines that would have been the rows after it.
  int SwallowedLines = 0;
};

// The rows of a CSV text. Every row counts as WidestFieldCount fields wide, the missing ones
// empty; a row keeps only its fields up to its last non-empty one, as UTF-8 in one buffer, so a
// blank line costs four bytes and the whole table at most a few times the text's size.
class TNDCsvTable {
public:
  std::size_t RowCount() const { return FRowFirstField.empty() ? 0 : FRowFirstField.size() - 1; }
  // Field INDEX of row ROW, empty past the fields the row has.
  QString Field(std::size_t row, int index) const;
  // The fields of row ROW up to its last non-empty one.
  QStringList Fields(std::size_t row) const;
  // The bytes the table holds, for the memory it may take.
  std::size_t HeldBytes() const;

  // The number of fields of the widest row.
  int WidestFieldCount = 0;
  std::optional<TNDCsvOpenQuote> OpenQuote;

private:
  friend class TNDCsvParser;

  // The stored fields' contents one after the other; a field starts where the one before it ends.
  QByteArray FText;
  // Where each stored field ends in FText.
  std::vector<std::uint32_t> FFieldEnds;
  // The first stored field of each row, and one past the last row's.
  std::vector<std::uint32_t> FRowFirstField;
};

// Splits TEXT (UTF-8) into rows at CR LF, LF or CR outside quotes and into fields at DELIMITER
// (an ASCII character).
// Byte-order marks are dropped wherever they are: one inside the text comes from files joined
// together and would otherwise become part of a login no one could sign in with. A line break at
// the very end starts no new row.
// White space outside quotes stays part of the field. A quote opens a quoted field only at the
// start of a field; elsewhere it is an ordinary character.
TNDCsvTable ParseCsv(const QByteArray& text, char delimiter = ';');

// Reads the whole file and parses it. Raises ENDCsvError when the file cannot be read or is
// larger than MaxCsvFileBytes (then before reading it).
TNDCsvTable ReadCsvFile(const QString& fileName, char delimiter = ';');
