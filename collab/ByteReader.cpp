/*
 * Reads little-endian integers, doubles and byte runs from a held copy of the buffer. Every read
 * goes through Take, which checks the length against what is left and only then moves the offset.
 * A read that does not fit throws through Fail, naming the field and its offset.
 */
#include "collab/ByteReader.h"

#include <bit>
#include <cstring>

void TNDByteReader::Fail(const char* field, std::int64_t offset, const std::string& problem)
{
  throw ENDDatabaseReadError("field " + std::string(field) + " at byte " + std::to_string(offset) + ": " + problem);
}

const unsigned char* TNDByteReader::Take(std::int64_t count, const char* field)
{
  // A negative count is refused too, so the offset only moves forward. With 3 bytes left, Take(4)
  // fails at the current offset and leaves the offset where it was.
  if (count < 0 || count > Remaining())
    Fail(field, FOffset,
         "the file ends inside the field (" + std::to_string(count) + " bytes needed, " + std::to_string(Remaining())
             + " left)");
  const auto* start = reinterpret_cast<const unsigned char*>(FData.constData()) + FOffset;
  FOffset += count;
  return start;
}

std::uint8_t TNDByteReader::ReadUInt8(const char* field) { return *Take(1, field); }

std::uint16_t TNDByteReader::ReadUInt16(const char* field)
{
  const unsigned char* p = Take(2, field);
  return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

std::uint32_t TNDByteReader::ReadUInt32(const char* field)
{
  const unsigned char* p = Take(4, field);
  return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8)
         | (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

std::uint64_t TNDByteReader::ReadUInt64(const char* field)
{
  const unsigned char* p = Take(8, field);
  std::uint64_t value = 0;
  // Walks from the highest byte down so that p[0] ends lowest: the bytes 01 00 00 00 00 00 00 00
  // give 1.
  for (int i = 7; i >= 0; --i)
    value = (value << 8) | p[i];
  return value;
}

double TNDByteReader::ReadDouble(const char* field) { return std::bit_cast<double>(ReadUInt64(field)); }

QByteArray TNDByteReader::ReadBytes(std::int64_t count, const char* field)
{
  const unsigned char* p = Take(count, field);
  return QByteArray(reinterpret_cast<const char*>(p), static_cast<qsizetype>(count));
}

void TNDByteReader::CheckCount(std::uint64_t count, std::int64_t itemBytes, const char* field,
                               std::int64_t fieldOffset) const
{
  // Dividing what is left, instead of multiplying the count, keeps a huge count from overflowing:
  // with 10 bytes left and 4-byte items, a count of 2 passes and 3 fails.
  if (count > static_cast<std::uint64_t>(Remaining() / itemBytes))
    Fail(field, fieldOffset,
         "a count of " + std::to_string(count) + " needs more than the " + std::to_string(Remaining())
             + " bytes left in the file");
}
