/*
 * Keeps settings as one QJsonObject root addressed by slash-separated paths. FromJson parses and
 * checks a document. GetValue walks the path down through nested objects. SetValue rebuilds the
 * objects along the path through SetIn. ToJson writes the whole root back out, indented.
 */
#include "app/JsonConfig.h"

#include <QJsonDocument>
#include <QJsonParseError>
#include <QStringList>

#include <functional>

namespace {

// Empty segments are dropped, so "/a//b/" and "a/b" address the same value.
QStringList Segments(const QString& path) { return path.split(QLatin1Char('/'), Qt::SkipEmptyParts); }

// QJsonObject holds its children by value, so a nested write rebuilds the objects on the
// way back up.
void SetIn(QJsonObject& object, const QStringList& segments, int index, const QJsonValue& value)
{
  const QString& key = segments[index];
  if (index == segments.size() - 1) {
    object.insert(key, value);
    return;
  }
  // A missing key or a value that is not an object yields an empty object. The write therefore
  // replaces it with a fresh object that holds only the new branch.
  QJsonObject child = object.value(key).toObject();
  SetIn(child, segments, index + 1, value);
  object.insert(key, child);
}

}  // namespace

TNDJsonConfig TNDJsonConfig::FromJson(const QByteArray& json)
{
  QJsonParseError error{};
  const QJsonDocument doc = QJsonDocument::fromJson(json, &error);
  if (error.error != QJsonParseError::NoError)
    throw ENDSettingsError("not valid JSON: " + error.errorString().toStdString() + " at offset "
                           + std::to_string(error.offset));
  if (!doc.isObject()) throw ENDSettingsError("not a JSON object");
  TNDJsonConfig config;
  config.FRoot = doc.object();
  return config;
}

QJsonValue TNDJsonConfig::GetValue(const QString& path) const
{
  const QStringList segments = Segments(path);
  if (segments.isEmpty()) return QJsonValue(QJsonValue::Undefined);
  // Works on a copy, so reading never changes FRoot.
  QJsonObject object = FRoot;
  for (int i = 0; i < segments.size() - 1; ++i) {
    const QJsonValue child = object.value(segments[i]);
    if (!child.isObject()) return QJsonValue(QJsonValue::Undefined);
    object = child.toObject();
  }
  return object.value(segments.last());
}

void TNDJsonConfig::SetValue(const QString& path, const QJsonValue& value)
{
  const QStringList segments = Segments(path);
  // A path made only of slashes, or an empty path, leaves no key to write.
  if (segments.isEmpty()) throw std::invalid_argument("Empty settings key.");
  SetIn(FRoot, segments, 0, value);
}

QByteArray TNDJsonConfig::ToJson() const { return QJsonDocument(FRoot).toJson(QJsonDocument::Indented); }
