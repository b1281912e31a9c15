#pragma once
// A small reader of semicolon-separated text: fields may be quoted with double quotes (a doubled
// quote stands for one), and a quoted field may hold the delimiter and line breaks. Plain
// functions, no widgets, so the import runs and is tested anywhere.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>
#include <stdexcept>
#include <vector>

// A CSV file that cannot be read; the message names the file.
class ENDCsvError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

// A quoted field still open at the end of the text: it took in every line after its own.
struct TNDCsvOpenQuote {
  // The row (from 0) the quote opened in.
  int Row = 0;
  // How many line breaks the open field swallowed: the lines that would have been the rows after it.
  int SwallowedLines = 0;
};

struct TNDCsvTable {
  // The fields of each row as the file holds them. Every row counts as WidestFieldCount fields
  // wide, the missing ones empty (Field); they are not stored, so that a few long lines among many
  // short ones cost no more than the file's own size.
  std::vector<QStringList> Rows;
  // How many fields each row has in the file.
  std::vector<int> FieldCounts;
  // The number of fields of the widest row.
  int WidestFieldCount = 0;
  std::optional<TNDCsvOpenQuote> OpenQuote;

  // Field INDEX of row ROW, empty past the fields the row has.
  QString Field(std::size_t row, int index) const
  {
    const QStringList& fields = Rows[row];
    return index < fields.size() ? fields[index] : QString();
  }
};

// Splits TEXT (UTF-8) into rows at CR LF, LF or CR outside quotes and into fields at DELIMITER.
// Byte-order marks are dropped wherever they are: one inside the text comes from files joined
// together and would otherwise become part of a login no one could sign in with. A line break at
// the very end starts no new row.
// White space outside quotes stays part of the field. A quote opens a quoted field only at the
// start of a field; elsewhere it is an ordinary character.
TNDCsvTable ParseCsv(const QByteArray& text, QChar delimiter = QLatin1Char(';'));

// Reads the whole file and parses it. Raises ENDCsvError when the file cannot be read.
TNDCsvTable ReadCsvFile(const QString& fileName, QChar delimiter = QLatin1Char(';'));
