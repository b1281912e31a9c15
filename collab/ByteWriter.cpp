/*
 * Writes a double as its raw 64-bit pattern, and each integer as its bytes, lowest first.
 */
#include "collab/ByteWriter.h"

#include <bit>

void TNDByteWriter::WriteDouble(double value) { WriteUInt64(std::bit_cast<std::uint64_t>(value)); }

void TNDByteWriter::WriteLittleEndian(std::uint64_t value, int bytes)
{
  for (int i = 0; i < bytes; ++i)
    FData.append(static_cast<char>((value >> (8 * i)) & 0xFF));
}
