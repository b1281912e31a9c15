#pragma once

#include "collab/DatabaseNodeIdList.h"
#include "collab/DatabaseValue.h"
#include "collab/ZircelHashMap.h"

#include <QByteArray>

#include <cstdint>
#include <memory>

class TNDByteReader;
class TNDByteWriter;

enum TNDDatabaseNodeKind : std::uint8_t {
  dnkNull = 0,
  dnkProperty = 1,
  dnkCollection = 2,
  dnkRecord = 3,
};

// A node's property values by the id of the property's definition node.
using TNDDatabaseNodePropMap = TZircelHashMap<std::uint32_t, TNDDatabaseValue, TZircelHashMapUInt32Function>;

// One node of the user and group database: a property definition, a collection ("users",
// "groups") or a record (a user or a group).
class TNDDatabaseNode {
public:
  // A record with no name, links or properties.
  static constexpr std::int64_t MinRecordBytes = 4 + 1 + 4 + 8 + 4;

  TNDDatabaseNode(std::uint32_t id, TNDDatabaseNodeKind kind, const QByteArray& name);
  TNDDatabaseNode(const TNDDatabaseNode&) = delete;
  TNDDatabaseNode& operator=(const TNDDatabaseNode&) = delete;

  TNDDatabaseNodeIdList Links;
  std::uint32_t Id;
  TNDDatabaseNodeKind Kind;
  TNDDatabaseNodePropMap Props;

  // Always lower case (ASCII letters; other UTF-8 bytes stay).
  const QByteArray& Name() const { return FName; }
  void SetName(const QByteArray& name);

  // The value stored under the property id, or the empty value; never adds the property.
  TNDDatabaseValue Property(std::uint32_t propertyId) const;

  // One node record of the database file.
  void SaveToStream(TNDByteWriter& stream) const;
  // Reads one record; raises ENDDatabaseReadError on a damaged one, before allocating anything
  // a count in it asks for.
  static std::unique_ptr<TNDDatabaseNode> LoadFromStream(TNDByteReader& stream);

private:
  QByteArray FName;
};
