// Reading and writing the database file: NextId, NodeCount and the node records, little-endian.
#include "collab/ByteReader.h"
#include "collab/ByteWriter.h"
#include "collab/Database.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>
#include <memory>

namespace {

QString Native(const QString& fileName) { return QDir::toNativeSeparators(fileName); }

[[noreturn]] void Fail(const QString& message) { throw ENDDatabaseError(message.toStdString()); }

// Writes DATA to FILENAME through a temporary file renamed over it, so that a failure leaves the
// old file whole.
void WriteWhole(const QString& fileName, const QByteArray& data, QSaveFile& file)
{
  file.setFileName(fileName);
  if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size() || !file.flush())
    Fail(QStringLiteral("Cannot write the database file \"%1\": %2").arg(Native(fileName), file.errorString()));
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
    Fail(QStringLiteral("Cannot read the database file \"%1\": %2").arg(Native(fileName), file.errorString()));
  }
  const QByteArray data = file.readAll();
  if (file.error() != QFileDevice::NoError) {
    LastOpenDetail = file.errorString();
    Fail(QStringLiteral("Cannot read the database file \"%1\": %2").arg(Native(fileName), file.errorString()));
  }
  try {
    LoadFromBytes(data);
  } catch (const ENDDatabaseReadError& e) {
    LastOpenProblem = TOpenProblem::opDamaged;
    LastOpenDetail = QString::fromStdString(e.what());
    Fail(QStringLiteral("The database file \"%1\" is damaged: %2.")
             .arg(Native(fileName), QString::fromStdString(e.what())));
  }
  FLoadFailed = false;
  LastOpenProblem = TOpenProblem::opNone;
}

void TNDDatabase::LoadFromBytes(const QByteArray& data)
{
  TNDByteReader stream(data);
  const std::uint32_t nextId = stream.ReadUInt32("NextId");
  const std::int64_t countOffset = stream.Offset();
  const std::uint32_t nodeCount = stream.ReadUInt32("NodeCount");
  stream.CheckCount(nodeCount, TNDDatabaseNode::MinRecordBytes, "NodeCount", countOffset);
  NextId = nextId;
  std::int64_t highestId = -1;
  for (std::uint32_t i = 0; i < nodeCount; ++i) {
    std::unique_ptr<TNDDatabaseNode> node = TNDDatabaseNode::LoadFromStream(stream);
    highestId = std::max<std::int64_t>(highestId, node->Id);
    // A repeated id: the later record wins and the earlier node is freed with its entry.
    Nodes.Remove(node->Id);
    const std::uint32_t id = node->Id;
    Nodes.Add(id, node.release());
  }
  // A counter at or below an id in use would hand that id out again.
  if (highestId >= 0 && NextId <= highestId) NextId = static_cast<std::uint32_t>(highestId + 1);
}

void TNDDatabase::Save()
{
  const QString fileName = FileName();
  if (FLoadFailed)
    Fail(QStringLiteral("The database was not saved: the file \"%1\" could not be read, and saving would replace it "
                        "by the part that was read.")
             .arg(Native(fileName)));
  TNDByteWriter stream;
  stream.WriteUInt32(NextId);
  stream.WriteUInt32(Nodes.Count());
  for (auto it = Nodes.First(); it != Nodes.EndIterator(); it.Next())
    it.Value()->SaveToStream(stream);

  const QString folder = QFileInfo(fileName).absolutePath();
  if (!QDir().mkpath(folder)) Fail(QStringLiteral("Cannot create the folder \"%1\".").arg(Native(folder)));
  QSaveFile file;
  WriteWhole(fileName, stream.Data(), file);
  // The file being replaced becomes the backup, itself written whole or not at all.
  if (QFileInfo::exists(fileName)) {
    QFile old(fileName);
    if (!old.open(QIODevice::ReadOnly))
      Fail(QStringLiteral("Cannot read the database file \"%1\" to keep a backup: %2")
               .arg(Native(fileName), old.errorString()));
    const QByteArray previous = old.readAll();
    QSaveFile backup;
    WriteWhole(fileName + QStringLiteral(".bak"), previous, backup);
    if (!backup.commit())
      Fail(QStringLiteral("Cannot save the backup \"%1\": %2").arg(Native(backup.fileName()), backup.errorString()));
  }
  if (!file.commit())
    Fail(QStringLiteral("Cannot save the database file \"%1\": %2").arg(Native(fileName), file.errorString()));
}
