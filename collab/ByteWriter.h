/*
 * Appends little-endian values to a buffer that Data exposes. Every width above one byte goes
 * through WriteLittleEndian, and raw runs are appended as they are.
 */
#pragma once

#include <QByteArray>

#include <cstdint>

// Little-endian writes appended to a growing buffer.
class TNDByteWriter {
public:
  const QByteArray& Data() const { return FData; }

  void WriteUInt8(std::uint8_t value) { FData.append(static_cast<char>(value)); }
  void WriteUInt16(std::uint16_t value) { WriteLittleEndian(value, 2); }
  void WriteUInt32(std::uint32_t value) { WriteLittleEndian(value, 4); }
  // A signed value goes out as its two's-complement bits, so -1 writes FF FF FF FF.
  void WriteInt32(std::int32_t value) { WriteLittleEndian(static_cast<std::uint32_t>(value), 4); }
  void WriteUInt64(std::uint64_t value) { WriteLittleEndian(value, 8); }
  void WriteInt64(std::int64_t value) { WriteLittleEndian(static_cast<std::uint64_t>(value), 8); }
  void WriteDouble(double value);
  void WriteBytes(const QByteArray& bytes) { FData.append(bytes); }

private:
  void WriteLittleEndian(std::uint64_t value, int bytes);

  QByteArray FData;
};
