#include "collab/Database.h"
#include "collab/ProtocolConnection.h"
#include "collab/Session.h"
#include "expr/Identifier.h"
#include "flowchart/model/AlgorithmProject.h"
#include "platform/DataFolder.h"
#include "platform/WholeFileCommit.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QRandomGenerator>
#include <QSaveFile>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <cerrno>
#include <utility>

#include <fcntl.h>
#include <unistd.h>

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

std::uint32_t TNDSession::StudentOn(const TNDProtocolConnection* connection)
{
  if (const TPeer* peer = Peer(connection)) return peer->Student;
  return StudentIdBySocket(connection);
}

void TNDSession::ReceiveHandIn(TNDProtocolConnection* connection, const TNDSolutionMessage& message)
{
  TNDSessionTestStudent student;
  // Only the student logged in on this connection hands in, and only his own project.
  const std::uint32_t owner = StudentOn(connection);
  if (!Summary.TryGetValue(message.UserId, student) || owner != message.UserId) {
    ReportPeerEvent(connection,
                    owner == 0 ? Text(2216).arg(message.UserId) : Text(2217).arg(message.UserId).arg(owner));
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
  TPeer* peer = Peer(connection);
  const bool beside = peer != nullptr && peer->Beside;
  // Work made after the student's end neither replaces his answer nor is what a later sign-in of
  // his starts from.
  if (!beside) {
    student.Info.SetProject(bytes.toStdString());
    Summary.SetItem(message.UserId, student);
  }

  // A hand-in that is not kept is the log's, as the peers' events are: nothing the teacher can
  // change in the middle of a lesson, and a box would hide the test until he closed it.
  if (FHandInFolder.isEmpty()) {
    ReportPeerEvent(connection,
                    Text(2219).arg(QString::fromStdString(login)).arg(message.UserId).arg(NodrelDataFolder()));
    return;
  }
  QString fileName = FHandInFolder + QStringLiteral("/%1_%2.ndproj").arg(message.UserId).arg(PathPart(login));
  if (beside) {
    fileName = BesideFileFor(*peer, message.UserId, login);
    if (fileName.isEmpty()) {
      ReportPeerEvent(connection, Text(2339)
                                      .arg(QString::fromStdString(login))
                                      .arg(message.UserId)
                                      .arg(QDir::toNativeSeparators(FHandInFolder), Text(2360)));
      return;
    }
  }
  WriteHandIn({message.UserId, QString::fromStdString(login), fileName, bytes, beside, connection->PeerText()});
}

QString TNDSession::BesideFileFor(TPeer& peer, std::uint32_t userId, const std::string& login)
{
  if (!peer.BesideFile.isEmpty()) return peer.BesideFile;
  // One file per connection, numbered for the student. The name is only chosen here: the file
  // appears with the bytes of its first hand-in, so a write that fails, or a program that ends
  // before it, leaves no empty file behind. A name in use is skipped, never replaced.
  const QString base = FHandInFolder + QStringLiteral("/%1_%2.after-end-").arg(userId).arg(PathPart(login));
  int& count = FBesideFiles[userId];
  for (int tries = 0; tries < 1000; ++tries) {
    const QString name = base + QString::number(++count) + QStringLiteral(".ndproj");
    if (FHandInWrites.count(name) == 0 && !QFileInfo::exists(name)) {
      peer.BesideFile = name;
      return name;
    }
  }
  return {};
}

namespace {

struct THandInFileResult {
  // Empty when written.
  QString Error;
  // The name held a file before: a failed write left it as it was.
  bool Replacing = false;
};

// Writes the file beside the old one and swaps it in whole, so a failed write keeps the previous
// hand-in. Runs on a worker thread and touches only its arguments.
THandInFileResult WriteHandInFile(const QString& fileName, const QByteArray& bytes)
{
  const bool replacing = QFileInfo::exists(fileName);
  QSaveFile file(fileName);
  if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && CommitWhole(file)) return {};
  return {file.errorString(), replacing};
}

// Writes all of BYTES to DESCRIPTOR; false with errno set otherwise.
bool WriteAll(int descriptor, const QByteArray& bytes)
{
  for (qsizetype done = 0; done < bytes.size();) {
    const ssize_t written = ::write(descriptor, bytes.constData() + done, static_cast<size_t>(bytes.size() - done));
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) {
      if (written == 0) errno = EIO;
      return false;
    }
    done += written;
  }
  return true;
}

// Writes BYTES to DESCRIPTOR and flushes them to the disk, then closes it; the reason when any of
// it fails.
QString WriteAndClose(int descriptor, const QByteArray& bytes)
{
  QString error;
  if (!WriteAll(descriptor, bytes) || ::fsync(descriptor) != 0) error = qt_error_string(errno);
  ::close(descriptor);
  return error;
}

// Links the unnamed file DESCRIPTOR under TO, never over another file; 0 or the error number.
int LinkUnnamed(int descriptor, const QByteArray& to)
{
  const QByteArray self = QByteArrayLiteral("/proc/self/fd/") + QByteArray::number(descriptor);
  if (::linkat(AT_FDCWD, self.constData(), AT_FDCWD, to.constData(), AT_SYMLINK_FOLLOW) == 0) return 0;
  const int error = errno;
  // Without /proc the file is linked by its descriptor, which needs more rights.
  if (error == ENOENT && ::linkat(descriptor, "", AT_FDCWD, to.constData(), AT_EMPTY_PATH) == 0) return 0;
  return error == ENOENT ? errno : error;
}

// Where the file system has no unnamed files: a temporary file beside the name, linked under it,
// or where it has no links either, the name created and written directly (removed again when
// that fails).
THandInFileResult CreateThroughNamedFile(const QString& fileName, const QByteArray& bytes)
{
  const QByteArray to = QFile::encodeName(fileName);
  QByteArray from;
  int descriptor = -1;
  for (int tries = 0; tries < 100 && descriptor < 0; ++tries) {
    from = to + '.' + QByteArray::number(QRandomGenerator::global()->generate(), 36);
    descriptor = ::open(from.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (descriptor < 0 && errno != EEXIST) return {qt_error_string(errno)};
  }
  if (descriptor < 0) return {qt_error_string(EEXIST)};
  if (const QString error = WriteAndClose(descriptor, bytes); !error.isEmpty()) {
    ::unlink(from.constData());
    return {error};
  }
  const int linked = ::link(from.constData(), to.constData()) == 0 ? 0 : errno;
  ::unlink(from.constData());
  if (linked == 0) return {};
  if (linked != EPERM && linked != EOPNOTSUPP && linked != ENOSYS) return {qt_error_string(linked)};
  descriptor = ::open(to.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (descriptor < 0) return {qt_error_string(errno)};
  if (const QString error = WriteAndClose(descriptor, bytes); !error.isEmpty()) {
    ::unlink(to.constData());
    return {error};
  }
  return {};
}

// Makes FILENAME with all of BYTES at once and never over another file, with the permissions any
// new file gets, as an answer has them: the bytes go to an unnamed file in the folder, which is
// linked under the name once they are on the disk, so a crash leaves the whole file or none, and
// no temporary one under a name. Runs on a worker thread and touches only its arguments.
THandInFileResult CreateHandInFile(const QString& fileName, const QByteArray& bytes)
{
  const QByteArray folder = QFile::encodeName(QFileInfo(fileName).absolutePath());
  // The mode is narrowed by the umask, as for any file created.
  const int descriptor = ::open(folder.constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
  if (descriptor < 0) {
    const int error = errno;
    if (error == EOPNOTSUPP || error == EISDIR || error == EINVAL) return CreateThroughNamedFile(fileName, bytes);
    return {qt_error_string(error)};
  }
  if (!WriteAll(descriptor, bytes) || ::fsync(descriptor) != 0) {
    const int error = errno;
    ::close(descriptor);
    return {qt_error_string(error)};
  }
  const int linked = LinkUnnamed(descriptor, QFile::encodeName(fileName));
  ::close(descriptor);
  if (linked != 0) return {qt_error_string(linked)};
  return {};
}

// A later hand-in of the same copy replaces its file; the first one makes it.
THandInFileResult WriteOrCreateHandInFile(const QString& fileName, const QByteArray& bytes)
{
  return QFileInfo::exists(fileName) ? WriteHandInFile(fileName, bytes) : CreateHandInFile(fileName, bytes);
}

}  // namespace

void TNDSession::LogWritesPastTheEnd()
{
  for (const auto& [fileName, queue] : FHandInWrites) {
    if (!FWritesPastTheEnd.insert(fileName).second) continue;
    TNDPeerEvent event;
    event.Time = Clock.Now();
    if (const TNDDatabaseNode* user = Db().Node(queue.UserId)) event.Login = Db().UserProperty(*user, "login").AsText();
    event.Text = Text(2362)
                     .arg(event.Login)
                     .arg(queue.UserId)
                     .arg(QDir::toNativeSeparators(fileName))
                     .arg(HandInWriteWaitMs / 1000);
    LastError = event.Text;
    emit ErrorReported(event.Text);
    emit PeerEventLogged(event);
  }
}

bool TNDSession::HandInsBeingWritten(std::uint32_t userId) const
{
  return std::any_of(FHandInWrites.begin(), FHandInWrites.end(),
                     [userId](const auto& entry) { return entry.second.UserId == userId; });
}

void TNDSession::WriteHandIn(const THandInWrite& write)
{
  // The hand-ins of one file are written one after another, so an older one never lands last; of
  // those that wait, only the newest matters. Another file's write waits in its own queue.
  THandInQueue& queue = FHandInWrites[write.FileName];
  if (queue.InFlight) {
    queue.Next = write;
    return;
  }
  queue.InFlight = true;
  queue.UserId = write.UserId;
  // The disk's flush would hold the teacher's window for a whole class arriving at once.
  auto* watcher = new QFutureWatcher<THandInFileResult>(this);
  connect(watcher, &QFutureWatcher<THandInFileResult>::finished, this, [this, watcher, write] {
    const THandInFileResult result = watcher->result();
    watcher->deleteLater();
    // A log line on this write's student.
    const auto eventOf = [this, &write](const QString& text) {
      TNDPeerEvent event;
      event.Time = Clock.Now();
      event.Address = write.Address;
      event.Login = write.Login;
      event.Text = text;
      return event;
    };
    if (result.Error.isEmpty()) {
      // The first work of a connection that lies beside the answer is named in the log.
      if (write.Beside && FBesideLogged.insert(write.FileName).second) {
        emit PeerEventLogged(
            eventOf(Text(2320).arg(write.Login).arg(write.UserId).arg(QDir::toNativeSeparators(write.FileName))));
      }
      emit HandInSaved(write.UserId, write.FileName);
      // End Test did not wait for it: the log names the file now, once its newest work is in.
      if (!FHandInWrites[write.FileName].Next && FWritesPastTheEnd.erase(write.FileName) != 0) {
        emit PeerEventLogged(
            eventOf(Text(2363).arg(write.Login).arg(write.UserId).arg(QDir::toNativeSeparators(write.FileName))));
      }
    } else {
      FWritesPastTheEnd.erase(write.FileName);
      // Without an earlier file of that name nothing of this hand-in is kept in the folder.
      const TNDPeerEvent event = eventOf(Text(result.Replacing ? 2220 : 2339)
                                             .arg(write.Login)
                                             .arg(write.UserId)
                                             .arg(QDir::toNativeSeparators(write.FileName), result.Error));
      LastError = event.Text;
      emit ErrorReported(event.Text);
      emit PeerEventLogged(event);
    }
    THandInQueue& queue = FHandInWrites[write.FileName];
    queue.InFlight = false;
    if (std::optional<THandInWrite> next = std::exchange(queue.Next, std::nullopt))
      WriteHandIn(*next);
    else
      FHandInWrites.erase(write.FileName);
  });
  watcher->setFuture(QtConcurrent::run([hook = BeforeHandInWrite, write] {
    if (hook) hook(write.FileName);
    return (write.Beside ? WriteOrCreateHandInFile : WriteHandInFile)(write.FileName, write.Bytes);
  }));
}
