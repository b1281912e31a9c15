/*
 * Writes one database node to the file's byte stream and reads it back. A node record holds its
 * id, kind, lower-cased name, link ids and typed property values. SaveToStream writes the fields
 * in the order LoadFromStream reads them: Id (uint32), Kind (uint8), name length (int32) and
 * bytes, link count (int64) and uint32 ids, property count (uint32), then for each property its id
 * (uint32), a uint16 type code and the value. WriteValue and ReadValue share the type codes. Every
 * read that finds damage raises through the reader with the field's name and its byte offset.
 */
#include "collab/DatabaseNode.h"

#include "collab/ByteReader.h"
#include "collab/ByteWriter.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

// The smallest property entry (one value byte): a count that asks for more of them than the
// bytes left can hold is damage.
constexpr std::int64_t MinPropertyEntryBytes = 4 + 2 + 1;

// Integer types are narrowed from AsInt64 by a cast. Double and date both take eight bytes. Text
// is written as an int32 length followed by its bytes. An empty value writes nothing.
void WriteValue(TNDByteWriter& stream, const TNDDatabaseValue& value)
{
  switch (value.Type()) {
    case dvtInt32: stream.WriteInt32(static_cast<std::int32_t>(value.AsInt64())); break;
    case dvtDouble:
    case dvtDate: stream.WriteDouble(value.AsReal()); break;
    case dvtUInt8: stream.WriteUInt8(static_cast<std::uint8_t>(value.AsInt64())); break;
    case dvtUInt32: stream.WriteUInt32(static_cast<std::uint32_t>(value.AsInt64())); break;
    case dvtInt64: stream.WriteInt64(value.AsInt64()); break;
    case dvtUInt64: stream.WriteUInt64(value.AsUInt64()); break;
    case dvtString:
    case dvtUString:
      stream.WriteInt32(static_cast<std::int32_t>(value.AsBytes().size()));
      stream.WriteBytes(value.AsBytes());
      break;
    case dvtEmpty: break;
  }
}

TNDDatabaseValue ReadValue(TNDByteReader& stream, std::uint16_t type, std::int64_t typeOffset)
{
  switch (type) {
    case dvtInt32: return TNDDatabaseValue::Int32(stream.ReadInt32("Value"));
    case dvtDouble:
    // A date shares the double's layout; the type code is passed on so that the value is read back
    // as a date.
    case dvtDate: return TNDDatabaseValue::Real(stream.ReadDouble("Value"), static_cast<TNDDatabaseValueType>(type));
    case dvtUInt8: return TNDDatabaseValue::UInt8(stream.ReadUInt8("Value"));
    case dvtUInt32: return TNDDatabaseValue::UInt32(stream.ReadUInt32("Value"));
    case dvtInt64: return TNDDatabaseValue::Int64(stream.ReadInt64("Value"));
    case dvtUInt64: return TNDDatabaseValue::UInt64(stream.ReadUInt64("Value"));
    case dvtString:
    case dvtUString: {
      const std::int64_t countOffset = stream.Offset();
      const std::int32_t count = stream.ReadInt32("Value");
      // A negative length is refused here, before it can reach ReadBytes.
      if (count < 0) TNDByteReader::Fail("Value", countOffset, "negative text length " + std::to_string(count));
      return TNDDatabaseValue::Text(stream.ReadBytes(count, "Value"), static_cast<TNDDatabaseValueType>(type));
    }
    default:
      // Reading no bytes here would take the next entry's bytes as this value's.
      TNDByteReader::Fail("VarType", typeOffset, "unknown type code " + std::to_string(type));
  }
}

}  // namespace

// The name is kept in lower case, so "Login" is stored as "login".
TNDDatabaseNode::TNDDatabaseNode(std::uint32_t id, TNDDatabaseNodeKind kind, const QByteArray& name)
    : Id(id), Kind(kind), FName(name.toLower())
{
}

void TNDDatabaseNode::SetName(const QByteArray& name)
{
  // A name already equal is left alone; any other is lowered, so "USERS" becomes "users".
  if (name != FName) FName = name.toLower();
}

TNDDatabaseValue TNDDatabaseNode::Property(std::uint32_t propertyId) const
{
  // A property the node lacks gives this default-constructed value.
  TNDDatabaseValue value;
  Props.TryGetValue(propertyId, value);
  return value;
}

void TNDDatabaseNode::SaveToStream(TNDByteWriter& stream) const
{
  stream.WriteUInt32(Id);
  stream.WriteUInt8(Kind);
  stream.WriteInt32(static_cast<std::int32_t>(FName.size()));
  stream.WriteBytes(FName);
  // The link count is written as int64, the width LoadFromStream reads back.
  stream.WriteInt64(Links.Count());
  for (std::uint32_t link : Links)
    stream.WriteUInt32(link);
  // The count precedes the entries, so it is counted first. Both loops skip the same unstorable
  // types, which keeps the count equal to the number of entries that follow it.
  std::uint32_t written = 0;
  for (auto it = Props.First(); it != Props.EndIterator(); it.Next())
    if (IsStorableDatabaseValueType(it.Value().Type())) ++written;
  stream.WriteUInt32(written);
  for (auto it = Props.First(); it != Props.EndIterator(); it.Next()) {
    if (!IsStorableDatabaseValueType(it.Value().Type())) continue;
    stream.WriteUInt32(it.Key());
    stream.WriteUInt16(it.Value().Type());
    WriteValue(stream, it.Value());
  }
}

std::unique_ptr<TNDDatabaseNode> TNDDatabaseNode::LoadFromStream(TNDByteReader& stream)
{
  const std::uint32_t id = stream.ReadUInt32("Id");
  const std::int64_t kindOffset = stream.Offset();
  const std::uint8_t kind = stream.ReadUInt8("Kind");
  // Kind codes above dnkRecord are refused as damage.
  if (kind > dnkRecord) TNDByteReader::Fail("Kind", kindOffset, "unknown node kind " + std::to_string(kind));
  const std::int32_t nameLength = stream.ReadInt32("NameLength");
  // A length of zero or below reads no bytes and gives an empty name.
  const QByteArray name = nameLength > 0 ? stream.ReadBytes(nameLength, "Name") : QByteArray();
  auto node = std::make_unique<TNDDatabaseNode>(id, static_cast<TNDDatabaseNodeKind>(kind), name);

  const std::int64_t linkCountOffset = stream.Offset();
  const std::int64_t linkCount = stream.ReadInt64("LinkCount");
  // Each link takes four bytes. A count larger than the remaining bytes can hold is refused before
  // the vector is allocated: 1,000,000 links with 100 bytes left fails here.
  if (linkCount > 0) stream.CheckCount(static_cast<std::uint64_t>(linkCount), 4, "LinkCount", linkCountOffset);
  if (linkCount > 0) {
    // Sorted once rather than inserted one by one: the same ascending set without repeats, but a
    // long list in falling order costs n log n instead of n squared.
    std::vector<std::uint32_t> links(static_cast<std::size_t>(linkCount));
    for (std::uint32_t& link : links)
      link = stream.ReadUInt32("Links");
    std::sort(links.begin(), links.end());
    links.erase(std::unique(links.begin(), links.end()), links.end());
    // After duplicates are removed, a list longer than MaxCount keeps only its smallest ids.
    if (static_cast<std::int64_t>(links.size()) > TNDDatabaseNodeIdList::MaxCount)
      links.resize(TNDDatabaseNodeIdList::MaxCount);
    node->Links.Assign(std::move(links));
  }

  const std::int64_t propCountOffset = stream.Offset();
  const std::uint32_t propCount = stream.ReadUInt32("PropCount");
  // Each property entry takes at least 7 bytes (4 for the id, 2 for the type, 1 for the value), so
  // this check bounds the loop by the bytes left.
  stream.CheckCount(propCount, MinPropertyEntryBytes, "PropCount", propCountOffset);
  for (std::uint32_t i = 0; i < propCount; ++i) {
    const std::uint32_t propId = stream.ReadUInt32("PropId");
    const std::int64_t typeOffset = stream.Offset();
    const std::uint16_t type = stream.ReadUInt16("VarType");
    node->Props.SetItem(propId, ReadValue(stream, type, typeOffset));
  }
  return node;
}
