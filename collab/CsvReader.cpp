#include "collab/CsvReader.h"

#include <QFile>

#include <algorithm>

QString TNDCsvTable::Field(std::size_t row, int index) const
{
  const std::size_t field = FRowFirstField[row] + static_cast<std::size_t>(index);
  if (index < 0 || field >= FRowFirstField[row + 1]) return {};
  const std::uint32_t start = field == 0 ? 0 : FFieldEnds[field - 1];
  return QString::fromUtf8(FText.constData() + start, FFieldEnds[field] - start);
}

QStringList TNDCsvTable::Fields(std::size_t row) const
{
  QStringList fields;
  for (std::uint32_t i = 0; i < FRowFirstField[row + 1] - FRowFirstField[row]; ++i)
    fields << Field(row, static_cast<int>(i));
  return fields;
}

std::size_t TNDCsvTable::HeldBytes() const
{
  return static_cast<std::size_t>(FText.capacity()) + FFieldEnds.capacity() * sizeof(std::uint32_t)
         + FRowFirstField.capacity() * sizeof(std::uint32_t);
}

// Two passes over the text: the first counts what the table will hold, the second stores it into
// buffers of exactly that size, so that no buffer grows (and is copied) on the way.
class TNDCsvParser {
public:
  TNDCsvParser(const QByteArray& text, char delimiter)
      : FData(text.constData()), FLength(text.size()), FDelimiter(delimiter)
  {
  }

  TNDCsvTable Run()
  {
    Pass<false>();
    FTable.FText.reserve(static_cast<qsizetype>(FTextBytes));
    FTable.FFieldEnds.reserve(FStoredFields);
    FTable.FRowFirstField.reserve(FRows + 1);
    FTable.FRowFirstField.push_back(0);
    Pass<true>();
    return std::move(FTable);
  }

private:
  template <bool Store>
  void Pass()
  {
    FTextBytes = 0;
    FStoredFields = 0;
    FRows = 0;
    FTable.WidestFieldCount = 0;
    FTable.OpenQuote.reset();
    qsizetype pos = Skip(0);
    while (pos < FLength)
      pos = Skip(ReadRow<Store>(pos));
  }

  // Reads one row from POS; returns the position after its line break.
  template <bool Store>
  qsizetype ReadRow(qsizetype pos)
  {
    int fields = 0;
    // Empty fields not stored yet: stored only when a non-empty one follows in the row.
    std::uint32_t pendingEmpty = 0;
    while (true) {
      const std::size_t start = FTextBytes;
      pos = Skip(pos);
      if (pos < FLength && FData[pos] == '"') pos = ReadQuoted<Store>(pos + 1);
      while ((pos = Skip(pos)) < FLength && FData[pos] != FDelimiter && !IsLineBreak(FData[pos]))
        Append<Store>(FData[pos++]);
      ++fields;
      if (FTextBytes == start) {
        ++pendingEmpty;
      } else {
        FStoredFields += pendingEmpty + 1;
        if constexpr (Store) {
          FTable.FFieldEnds.insert(FTable.FFieldEnds.end(), pendingEmpty, static_cast<std::uint32_t>(start));
          FTable.FFieldEnds.push_back(static_cast<std::uint32_t>(FTextBytes));
        }
        pendingEmpty = 0;
      }
      if (pos < FLength && FData[pos] == FDelimiter) {
        ++pos;
        continue;
      }
      break;
    }
    if (pos < FLength) pos = SkipLineBreak<Store>(pos, false);
    FTable.WidestFieldCount = std::max(FTable.WidestFieldCount, fields);
    ++FRows;
    if constexpr (Store) FTable.FRowFirstField.push_back(static_cast<std::uint32_t>(FStoredFields));
    return pos;
  }

  // Reads a quoted field's content from just after its opening quote; returns the position after
  // the closing quote, or the end of the text when the quote stays open.
  template <bool Store>
  qsizetype ReadQuoted(qsizetype pos)
  {
    int lineBreaks = 0;
    while ((pos = Skip(pos)) < FLength) {
      const char c = FData[pos];
      if (c == '"') {
        const qsizetype next = Skip(pos + 1);
        if (next < FLength && FData[next] == '"') {
          Append<Store>('"');
          pos = next + 1;
          continue;
        }
        return pos + 1;
      }
      if (IsLineBreak(c)) {
        pos = SkipLineBreak<Store>(pos, true);
        // A break at the very end swallows no line.
        if (Skip(pos) < FLength) ++lineBreaks;
        continue;
      }
      Append<Store>(c);
      ++pos;
    }
    if (!FTable.OpenQuote) FTable.OpenQuote = TNDCsvOpenQuote{static_cast<int>(FRows), lineBreaks};
    return pos;
  }

  template <bool Store>
  void Append(char c)
  {
    ++FTextBytes;
    if constexpr (Store) FTable.FText.append(c);
  }

  static bool IsLineBreak(char c) { return c == '\n' || c == '\r'; }

  // Past a line break at POS (CR LF counts as one); a break inside a quoted field is CONTENT.
  template <bool Store>
  qsizetype SkipLineBreak(qsizetype pos, bool content)
  {
    const char c = FData[pos];
    if (content) Append<Store>(c);
    ++pos;
    if (c == '\r') {
      const qsizetype next = Skip(pos);
      if (next < FLength && FData[next] == '\n') {
        if (content) Append<Store>('\n');
        return next + 1;
      }
    }
    return pos;
  }

  // Past any byte-order marks at POS: the text reads as if they were not there.
  qsizetype Skip(qsizetype pos) const
  {
    while (pos + 2 < FLength && FData[pos] == '\xEF' && FData[pos + 1] == '\xBB' && FData[pos + 2] == '\xBF')
      pos += 3;
    return pos;
  }

  const char* FData;
  const qsizetype FLength;
  const char FDelimiter;
  TNDCsvTable FTable;
  std::size_t FTextBytes = 0;
  std::size_t FStoredFields = 0;
  std::size_t FRows = 0;
};

TNDCsvTable ParseCsv(const QByteArray& text, char delimiter) { return TNDCsvParser(text, delimiter).Run(); }

TNDCsvTable ReadCsvFile(const QString& fileName, char delimiter)
{
  QFile file(fileName);
  if (!file.open(QIODevice::ReadOnly))
    throw ENDCsvError(QStringLiteral("Cannot open \"%1\": %2").arg(fileName, file.errorString()).toStdString());
  const auto tooLarge = [&](qint64 size) {
    throw ENDCsvError(QStringLiteral("The file \"%1\" was not read: it is %2 bytes long, over the limit of %3 KiB "
                                     "(%4 bytes) for a list of users.")
                          .arg(fileName)
                          .arg(size)
                          .arg(MaxCsvFileBytes / 1024)
                          .arg(MaxCsvFileBytes)
                          .toStdString());
  };
  // Refused before it is read; read with the same bound, in case the file grows meanwhile.
  if (file.size() > MaxCsvFileBytes) tooLarge(file.size());
  const QByteArray bytes = file.read(MaxCsvFileBytes + 1);
  if (file.error() != QFileDevice::NoError)
    throw ENDCsvError(QStringLiteral("Cannot read \"%1\": %2").arg(fileName, file.errorString()).toStdString());
  if (bytes.size() > MaxCsvFileBytes) tooLarge(bytes.size());
  return ParseCsv(bytes, delimiter);
}
