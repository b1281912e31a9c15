#include "collab/CsvReader.h"

#include <QFile>

#include <algorithm>

namespace {

class TCsvParser {
public:
  TCsvParser(const QString& text, QChar delimiter) : FText(text), FDelimiter(delimiter) {}

  TNDCsvTable Run()
  {
    const qsizetype length = FText.size();
    qsizetype i = 0;
    while (i < length) {
      i = ReadRow(i);
    }
    return std::move(FTable);
  }

private:
  // Reads one row from POS; returns the position after its line break.
  qsizetype ReadRow(qsizetype pos)
  {
    QStringList fields;
    const qsizetype length = FText.size();
    while (true) {
      QString field;
      if (pos < length && FText[pos] == QLatin1Char('"')) {
        pos = ReadQuoted(pos + 1, field);
      }
      while (pos < length && FText[pos] != FDelimiter && !IsLineBreak(FText[pos]))
        field += FText[pos++];
      fields << field;
      if (pos < length && FText[pos] == FDelimiter) {
        ++pos;
        continue;
      }
      break;
    }
    if (pos < length) pos = SkipLineBreak(pos);
    FTable.WidestFieldCount = std::max(FTable.WidestFieldCount, static_cast<int>(fields.size()));
    FTable.FieldCounts.push_back(static_cast<int>(fields.size()));
    FTable.Rows.push_back(std::move(fields));
    return pos;
  }

  // Reads a quoted field's content from just after its opening quote; returns the position after
  // the closing quote, or the end of the text when the quote stays open.
  qsizetype ReadQuoted(qsizetype pos, QString& field)
  {
    const qsizetype length = FText.size();
    int lineBreaks = 0;
    while (pos < length) {
      const QChar c = FText[pos];
      if (c == QLatin1Char('"')) {
        if (pos + 1 < length && FText[pos + 1] == QLatin1Char('"')) {
          field += c;
          pos += 2;
          continue;
        }
        return pos + 1;
      }
      if (IsLineBreak(c)) {
        const qsizetype next = SkipLineBreak(pos);
        field += FText.mid(pos, next - pos);
        pos = next;
        // A break at the very end swallows no line.
        if (pos < length) ++lineBreaks;
        continue;
      }
      field += c;
      ++pos;
    }
    if (!FTable.OpenQuote) FTable.OpenQuote = TNDCsvOpenQuote{static_cast<int>(FTable.Rows.size()), lineBreaks};
    return pos;
  }

  static bool IsLineBreak(QChar c) { return c == QLatin1Char('\n') || c == QLatin1Char('\r'); }

  qsizetype SkipLineBreak(qsizetype pos) const
  {
    if (FText[pos] == QLatin1Char('\r') && pos + 1 < FText.size() && FText[pos + 1] == QLatin1Char('\n'))
      return pos + 2;
    return pos + 1;
  }

  const QString FText;
  const QChar FDelimiter;
  TNDCsvTable FTable;
};

}  // namespace

TNDCsvTable ParseCsv(const QByteArray& text, QChar delimiter)
{
  QString decoded = QString::fromUtf8(text);
  decoded.remove(QChar(0xFEFF));
  return TCsvParser(decoded, delimiter).Run();
}

TNDCsvTable ReadCsvFile(const QString& fileName, QChar delimiter)
{
  QFile file(fileName);
  if (!file.open(QIODevice::ReadOnly))
    throw ENDCsvError(QStringLiteral("Cannot open \"%1\": %2").arg(fileName, file.errorString()).toStdString());
  const QByteArray bytes = file.readAll();
  if (file.error() != QFileDevice::NoError)
    throw ENDCsvError(QStringLiteral("Cannot read \"%1\": %2").arg(fileName, file.errorString()).toStdString());
  return ParseCsv(bytes, delimiter);
}
