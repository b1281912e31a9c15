#include "collab/Database.h"
#include "collab/ProtocolConnection.h"
#include "collab/Session.h"
#include "expr/Identifier.h"
#include "flowchart/model/AlgorithmProject.h"
#include "platform/DataFolder.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFutureWatcher>
#include <QSaveFile>
#include <QtConcurrent/QtConcurrentRun>

#include <utility>

namespace {

// Names taken from the test or the database become identifiers of at most 64 bytes, so nothing a
// user typed can steer a path.
QString PathPart(const std::string& text) { return QString::fromLatin1(MakeIdentifier(text).substr(0, 64)); }

}  // namespace

QString TNDSession::MakeHandInFolder() const
{
  const QString root = NodrelDataFolder() + QStringLiteral("/handins");
  const QString base = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss")) + QLatin1Char('_')
                       + PathPart(Setup.Name);
  // The students' work is for the teacher's eyes only.
  if (!QDir().mkpath(root)
      || !QFile::setPermissions(root, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner))
    return {};
  // A new folder for every start, even two starts within one second.
  for (int number = 1; number < 1000; ++number) {
    const QString name = number == 1 ? base : base + QStringLiteral("-%1").arg(number);
    if (QDir(root).mkdir(name)) return root + QLatin1Char('/') + name;
  }
  return {};
}

void TNDSession::ReceiveHandIn(TNDProtocolConnection* connection, const TNDSolutionMessage& message)
{
  TNDSessionTestStudent student;
  // Only the student logged in on this connection hands in, and only his own project.
  if (!Summary.TryGetValue(message.UserId, student) || student.Socket != connection) {
    const std::uint32_t owner = StudentIdBySocket(connection);
    ReportPeerEvent(connection, owner == 0 ? Text(2216).arg(message.UserId) : Text(2217).arg(message.UserId).arg(owner));
    Drop(connection);
    return;
  }
  const QByteArray bytes = message.Project.toUtf8();
  if (bytes.isEmpty()) return;

  // Read with the same reader as any project file, so a damaged or hostile hand-in is refused
  // before anything is stored; the student's last good hand-in stays.
  const TNDDatabaseNode* user = Db().Node(message.UserId);
  const std::string login = user != nullptr ? Db().UserProperty(*user, "login").AsBytes().toStdString() : std::string();
  try {
    TTVCBAlgorithmProject parsed(nullptr);
    parsed.LoadFromString(bytes.toStdString());
  } catch (const std::exception& e) {
    ReportPeerEvent(connection, Text(2218).arg(QString::fromStdString(login)).arg(message.UserId),
                    QString::fromUtf8(e.what()));
    return;
  }
  student.Info.SetProject(bytes.toStdString());
  Summary.SetItem(message.UserId, student);

  if (FHandInFolder.isEmpty()) {
    ReportError(Text(2219)
                    .arg(QString::fromStdString(login))
                    .arg(message.UserId)
                    .arg(NodrelDataFolder()),
                true);
    return;
  }
  const QString fileName = FHandInFolder + QStringLiteral("/%1_%2.ndproj").arg(message.UserId).arg(PathPart(login));
  WriteHandIn({message.UserId, QString::fromStdString(login), fileName, bytes});
}

namespace {

// Writes the file beside the old one and swaps it in whole, so a failed write keeps the previous
// hand-in. Runs on a worker thread and touches only its arguments; the error, or nothing.
QString WriteHandInFile(const QString& fileName, const QByteArray& bytes)
{
  QSaveFile file(fileName);
  if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit()) return {};
  return file.errorString();
}

}  // namespace

void TNDSession::WriteHandIn(const THandInWrite& write)
{
  // A student's hand-ins are written one after another, so an older one never lands last; of
  // those that wait, only the newest matters.
  THandInQueue& queue = FHandInWrites[write.UserId];
  if (queue.InFlight) {
    queue.Next = write;
    return;
  }
  queue.InFlight = true;
  // The disk's flush would hold the teacher's window for a whole class arriving at once.
  auto* watcher = new QFutureWatcher<QString>(this);
  connect(watcher, &QFutureWatcher<QString>::finished, this, [this, watcher, write] {
    const QString error = watcher->result();
    watcher->deleteLater();
    if (error.isEmpty())
      emit HandInSaved(write.UserId, write.FileName);
    else
      ReportError(Text(2220)
                      .arg(write.Login)
                      .arg(write.UserId)
                      .arg(write.FileName, error),
                  true);
    THandInQueue& queue = FHandInWrites[write.UserId];
    queue.InFlight = false;
    if (std::optional<THandInWrite> next = std::exchange(queue.Next, std::nullopt))
      WriteHandIn(*next);
    else
      FHandInWrites.erase(write.UserId);
  });
  watcher->setFuture(QtConcurrent::run(WriteHandInFile, write.FileName, write.Bytes));
}
