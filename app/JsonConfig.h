#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <stdexcept>

// Raised for every failure of reading or writing the settings file: a folder that cannot be
// made, a file that cannot be opened, written or committed, or a document that is not JSON.
class ENDSettingsError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

// A JSON document addressed by key paths such as "/nodrel/project/recent": every segment but
// the last names a nested object. Values are plain QJsonValues.
class TNDJsonConfig {
public:
  // Parses a document; a text that is not a JSON object raises ENDSettingsError with the reason
  // in a few words (the caller says which file it is).
  static TNDJsonConfig FromJson(const QByteArray& json);

  // The value at the path, or an undefined value when any segment is missing or not an object.
  QJsonValue GetValue(const QString& path) const;
  // Sets the value, creating the objects along the path (replacing non-objects in the way).
  void SetValue(const QString& path, const QJsonValue& value);
  void Clear() { FRoot = QJsonObject(); }
  bool IsEmpty() const { return FRoot.isEmpty(); }
  // The document, indented.
  QByteArray ToJson() const;

private:
  QJsonObject FRoot;
};
