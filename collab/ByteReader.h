#pragma once

#include <QByteArray>

#include <cstdint>
#include <stdexcept>
#include <string>

// A damaged database file: the message names the field and its byte offset.
class ENDDatabaseReadError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

// Little-endian reads over a buffer that never go past its end: a read that would raises
// ENDDatabaseReadError naming the field and the offset where it starts.
class TNDByteReader {
public:
  explicit TNDByteReader(const QByteArray& data) : FData(data) {}

  std::int64_t Offset() const { return FOffset; }
  std::int64_t Remaining() const { return FData.size() - FOffset; }

  std::uint8_t ReadUInt8(const char* field);
  std::uint16_t ReadUInt16(const char* field);
  std::uint32_t ReadUInt32(const char* field);
  std::int32_t ReadInt32(const char* field) { return static_cast<std::int32_t>(ReadUInt32(field)); }
  std::uint64_t ReadUInt64(const char* field);
  std::int64_t ReadInt64(const char* field) { return static_cast<std::int64_t>(ReadUInt64(field)); }
  double ReadDouble(const char* field);
  QByteArray ReadBytes(std::int64_t count, const char* field);

  // Raises unless COUNT items of at least ITEMBYTES bytes each fit in what is left, so that a
  // hostile count fails before anything is allocated or looped over. FIELDOFFSET is where the
  // count itself was read.
  void CheckCount(std::uint64_t count, std::int64_t itemBytes, const char* field, std::int64_t fieldOffset) const;

  [[noreturn]] static void Fail(const char* field, std::int64_t offset, const std::string& problem);

private:
  const unsigned char* Take(std::int64_t count, const char* field);

  QByteArray FData;
  std::int64_t FOffset = 0;
};
