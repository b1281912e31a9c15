// Reading and writing the database file: NextId, NodeCount and the node records, little-endian.
#include "collab/ByteReader.h"
#include "collab/ByteWriter.h"
#include "collab/Database.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringList>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>

namespace {

QString Native(const QString& fileName) { return QDir::toNativeSeparators(fileName); }

[[noreturn]] void Fail(const QString& message, TNDDatabaseProblem problem, const QStringList& args)
{
  throw ENDDatabaseError(message, problem, args);
}

// Writes DATA to FILENAME through a temporary file renamed over it, so that a failure leaves the
// old file whole.
void WriteWhole(const QString& fileName, const QByteArray& data, QSaveFile& file)
{
  file.setFileName(fileName);
  if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size() || !file.flush())
    Fail(QStringLiteral("Cannot write the database file \"%1\": %2").arg(Native(fileName), file.errorString()),
         TNDDatabaseProblem::dpWrite, {Native(fileName), file.errorString()});
}

}  // namespace

void TNDDatabase::Load()
{
  Nodes.Clear();
  NextId = 0;
  LastError.clear();
  // Until the whole file has been read, what is in memory is not the file: Save must not write
  // it over.
  FLoadFailed = true;
  const QString fileName = FileName();
  QFile file(fileName);
  LastOpenProblem = TOpenProblem::opUnreadable;
  LastOpenDetail.clear();
  if (!file.open(QIODevice::ReadOnly)) {
    LastOpenDetail = file.errorString();
    Fail(QStringLiteral("Cannot read the database file \"%1\": %2").arg(Native(fileName), file.errorString()),
         TNDDatabaseProblem::dpUnreadable, {Native(fileName), file.errorString()});
  }
  // Refused before it is read; read with the same bound, in case the file grows meanwhile.
  const auto tooLarge = [&](qint64 size) {
    LastOpenDetail =
        QStringLiteral("%1 bytes, over the limit of %2 MiB").arg(size).arg(MaxDatabaseFileBytes / (1024 * 1024));
    Fail(QStringLiteral("The database file \"%1\" was not read: it is %2 bytes long, over the limit of %3 MiB.")
             .arg(Native(fileName))
             .arg(size)
             .arg(MaxDatabaseFileBytes / (1024 * 1024)),
         TNDDatabaseProblem::dpTooLarge,
         {Native(fileName), QString::number(size), QString::number(MaxDatabaseFileBytes / (1024 * 1024))});
  };
  if (file.size() > MaxDatabaseFileBytes) tooLarge(file.size());
  const QByteArray data = file.read(std::min(file.size(), MaxDatabaseFileBytes) + 1);
  if (file.error() != QFileDevice::NoError) {
    LastOpenDetail = file.errorString();
    Fail(QStringLiteral("Cannot read the database file \"%1\": %2").arg(Native(fileName), file.errorString()),
         TNDDatabaseProblem::dpUnreadable, {Native(fileName), file.errorString()});
  }
  if (data.size() > MaxDatabaseFileBytes) tooLarge(data.size());
  try {
    LoadFromBytes(data);
  } catch (const ENDDatabaseReadError& e) {
    LastOpenProblem = TOpenProblem::opDamaged;
    LastOpenDetail = QString::fromStdString(e.what());
    Fail(QStringLiteral("The database file \"%1\" is damaged: %2.")
             .arg(Native(fileName), QString::fromStdString(e.what())),
         TNDDatabaseProblem::dpDamaged, {Native(fileName), QString::fromStdString(e.what())});
  }
  FLoadFailed = false;
  LastOpenProblem = TOpenProblem::opNone;
}

void TNDDatabase::LoadFromBytes(const QByteArray& data)
{
  TNDByteReader stream(data);
  const std::uint32_t nextId = stream.ReadUInt32("NextId");
  // One above the last id means that no id is left: such a file still opens, additions fail.
  if (nextId > MaxNodeId + 1u)
    TNDByteReader::Fail("NextId", 0,
                        "the counter " + std::to_string(nextId) + " is beyond the last usable id "
                            + std::to_string(MaxNodeId));
  const std::int64_t countOffset = stream.Offset();
  const std::uint32_t nodeCount = stream.ReadUInt32("NodeCount");
  stream.CheckCount(nodeCount, TNDDatabaseNode::MinRecordBytes, "NodeCount", countOffset);
  NextId = nextId;
  std::int64_t highestId = -1;
  for (std::uint32_t i = 0; i < nodeCount; ++i) {
    const std::int64_t idOffset = stream.Offset();
    std::unique_ptr<TNDDatabaseNode> node = TNDDatabaseNode::LoadFromStream(stream);
    if (node->Id > MaxNodeId)
      TNDByteReader::Fail("Id", idOffset,
                          "the id " + std::to_string(node->Id) + " is beyond the last usable id "
                              + std::to_string(MaxNodeId));
    // Id 0 stands for "nobody" wherever an id is looked up.
    if (node->Id == 0 && node->Kind != dnkNull)
      TNDByteReader::Fail("Id", idOffset, "the id 0 belongs to the null node alone");
    // A later record would silently replace the earlier one: a student's record under the
    // administrator's id would remove the administrator at the next save.
    if (Node(node->Id) != nullptr)
      TNDByteReader::Fail("Id", idOffset, "the id " + std::to_string(node->Id) + " is used by an earlier node too");
    highestId = std::max<std::int64_t>(highestId, node->Id);
    const std::uint32_t id = node->Id;
    Nodes.Add(id, node.release());
  }
  // A counter at or below an id in use would hand that id out again.
  if (highestId >= 0 && NextId <= highestId) NextId = static_cast<std::uint32_t>(highestId + 1);
  CheckRequiredNodes();
}

void TNDDatabase::CheckRequiredNodes() const
{
  // Without these every sign-in is refused and added users cannot sign in: not a database to use.
  static constexpr std::pair<TNDDatabaseNodeKind, const char*> required[] = {
      {dnkCollection, "users"},    {dnkCollection, "groups"},  {dnkProperty, "login"}, {dnkProperty, "password"},
      {dnkProperty, "first_name"}, {dnkProperty, "last_name"}, {dnkProperty, "role"},  {dnkProperty, "custom_time"},
  };
  QStringList missing;
  for (const auto& [kind, name] : required)
    if (FindDefinition(kind, QString::fromLatin1(name)) == nullptr)
      missing << (kind == dnkCollection ? QStringLiteral("the collection \"%1\"")
                                        : QStringLiteral("the property definition \"%1\""))
                     .arg(QLatin1String(name));
  if (!missing.isEmpty()) throw ENDDatabaseReadError("it lacks " + missing.join(QStringLiteral(", ")).toStdString());
}

QByteArray TNDDatabase::ToBytes() const
{
  TNDByteWriter stream;
  stream.WriteUInt32(NextId);
  stream.WriteUInt32(Nodes.Count());
  for (auto it = Nodes.First(); it != Nodes.EndIterator(); it.Next())
    it.Value()->SaveToStream(stream);
  return stream.Data();
}

void TNDDatabase::Save()
{
  const QString fileName = FileName();
  if (FLoadFailed)
    Fail(QStringLiteral("The database was not saved: the file \"%1\" could not be read, and saving would replace it "
                        "by the part that was read.")
             .arg(Native(fileName)),
         TNDDatabaseProblem::dpLoadFailed, {Native(fileName)});
  const QByteArray data = ToBytes();
  if (data.size() > MaxDatabaseFileBytes)
    Fail(QStringLiteral("The database was not saved: it would be %1 bytes long, over the limit of %2 MiB that can be "
                        "read back.")
             .arg(data.size())
             .arg(MaxDatabaseFileBytes / (1024 * 1024)),
         TNDDatabaseProblem::dpSaveTooLarge,
         {QString::number(data.size()), QString::number(MaxDatabaseFileBytes / (1024 * 1024)), Native(fileName)});
  // Read back with the reader itself, so that no file is written that the next start would refuse.
  try {
    TNDDatabase readBack;
    readBack.LoadFromBytes(data);
  } catch (const ENDDatabaseReadError& e) {
    Fail(QStringLiteral("The database was not saved: the file would be refused when read back (%1). \"%2\" and its "
                        "backup stay as they were.")
             .arg(QString::fromStdString(e.what()), Native(fileName)),
         TNDDatabaseProblem::dpSaveUnreadable, {QString::fromStdString(e.what()), Native(fileName)});
  }

  const QString folder = QFileInfo(fileName).absolutePath();
  if (!QDir().mkpath(folder))
    Fail(QStringLiteral("Cannot create the folder \"%1\".").arg(Native(folder)), TNDDatabaseProblem::dpFolder,
         {Native(folder)});
  QSaveFile file;
  WriteWhole(fileName, data, file);
  // The file being replaced becomes the backup, itself written whole or not at all.
  if (QFileInfo::exists(fileName)) {
    QFile old(fileName);
    if (!old.open(QIODevice::ReadOnly))
      Fail(QStringLiteral("Cannot read the database file \"%1\" to keep a backup: %2")
               .arg(Native(fileName), old.errorString()),
           TNDDatabaseProblem::dpBackupRead, {Native(fileName), old.errorString()});
    const QByteArray previous = old.readAll();
    QSaveFile backup;
    WriteWhole(fileName + QStringLiteral(".bak"), previous, backup);
    if (!backup.commit())
      Fail(QStringLiteral("Cannot save the backup \"%1\": %2").arg(Native(backup.fileName()), backup.errorString()),
           TNDDatabaseProblem::dpBackupWrite, {Native(backup.fileName()), backup.errorString()});
  }
  if (!file.commit())
    Fail(QStringLiteral("Cannot save the database file \"%1\": %2").arg(Native(fileName), file.errorString()),
         TNDDatabaseProblem::dpWrite, {Native(fileName), file.errorString()});
}
