#include "collab/KeptCopy.h"

#include "expr/Identifier.h"
#include "platform/DataFolder.h"
#include "platform/WholeFileCommit.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QRegularExpression>
#include <QSaveFile>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QByteArray NoteHeader = QByteArrayLiteral("nodrel-kept-copy 2");
// The readable part of a name is cut so that the whole name stays well within a file name's limit.
constexpr std::size_t ReadableBytes = 60;
constexpr std::size_t OldNameBytes = 100;
// Far more slots or numbered files than any lesson leaves; a bound keeps a folder full of
// strange names from stalling the window.
constexpr int MaxNumber = 10000;
// A check and its change take milliseconds: a lock older than this was left by a copy of the
// program that ended (or hangs), and keeping never waits long for one.
constexpr int StaleLockMs = 5000;
constexpr int LockWaitMs = 300;

QString SystemReason(int code) { return QString::fromLocal8Bit(std::strerror(code)); }

QString FolderReason(const QString& folder, const QString& reason)
{
  return QStringLiteral("\"%1\": %2").arg(QDir::toNativeSeparators(folder), reason);
}

// Makes FOLDER and the folders above it; false with the system's reason, naming FOLDER.
bool MakePath(const QString& folder, QString* error)
{
  std::error_code code;
  std::filesystem::create_directories(std::filesystem::path(QFile::encodeName(folder).toStdString()), code);
  if (!code && QFileInfo(folder).isDir()) return true;
  if (error != nullptr)
    *error = FolderReason(folder, code ? QString::fromLocal8Bit(code.message().c_str()) : SystemReason(ENOTDIR));
  return false;
}

QByteArray FileBytesOrNothing(const QString& fileName, bool* read = nullptr)
{
  QFile file(fileName);
  const bool opened = file.open(QIODevice::ReadOnly);
  if (read != nullptr) *read = opened;
  return opened ? file.readAll() : QByteArray();
}

// Held while a slot is checked and then changed. One left by a copy of the program that ended
// is taken over; one held by another copy is waited for briefly, and then the caller keeps its
// work elsewhere rather than wait.
class TSlotLock {
public:
  explicit TSlotLock(const QString& fileName) : FLock(fileName)
  {
    FLock.setStaleLockTime(StaleLockMs);
    FHeld = FLock.tryLock(LockWaitMs);
    if (!FHeld) qWarning("The kept copies' lock \"%s\" could not be had", qPrintable(fileName));
  }
  bool Held() const { return FHeld; }
  // Why the lock was not had, in the program's own words (English, as the system's are).
  QString Reason() const
  {
    const QString name = QDir::toNativeSeparators(QFileInfo(FLock.fileName()).fileName());
    switch (FLock.error()) {
      case QLockFile::LockFailedError:
        return QStringLiteral("another copy of the program is changing these kept copies (it holds \"%1\")").arg(name);
      case QLockFile::PermissionError: return QStringLiteral("the lock \"%1\" cannot be created").arg(name);
      default: return QStringLiteral("the lock \"%1\" cannot be had").arg(name);
    }
  }

private:
  QLockFile FLock;
  bool FHeld = false;
};

// Creates FILENAME with BYTES, readable by the owner alone, only when no file has that name.
enum class TCreateResult { crCreated, crExists, crFailed };
TCreateResult CreateNewFile(const QString& fileName, const QByteArray& bytes, QString* error)
{
  const QString folder = QFileInfo(fileName).absolutePath();
  const QByteArray local = QFile::encodeName(fileName);
  // O_EXCL: the name is had by this call alone, whoever else is creating or keeping there.
  const int fd = ::open(local.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, S_IRUSR | S_IWUSR);
  if (fd < 0) {
    if (errno == EEXIST) return TCreateResult::crExists;
    if (error != nullptr) *error = FolderReason(folder, SystemReason(errno));
    return TCreateResult::crFailed;
  }
  qsizetype written = 0;
  int code = 0;
  while (written < bytes.size()) {
    const ssize_t step = ::write(fd, bytes.constData() + written, static_cast<size_t>(bytes.size() - written));
    if (step < 0 && errno == EINTR) continue;
    if (step <= 0) {
      code = step < 0 ? errno : ENOSPC;
      break;
    }
    written += step;
  }
  if (code == 0 && ::fsync(fd) != 0 && errno != EINVAL) code = errno;
  if (::close(fd) != 0 && code == 0 && errno != EINTR) code = errno;
  if (code == 0) return TCreateResult::crCreated;
  // Only this call made the file, so taking back what it could not finish harms nothing.
  ::unlink(local.constData());
  if (error != nullptr) *error = FolderReason(folder, SystemReason(code));
  return TCreateResult::crFailed;
}

// Puts BYTES under FILENAME whole, only when no file has that name: written aside first, then
// linked in, so that nobody ever reads half of it and a file another copy of the program put
// there in the meantime is never replaced.
TCreateResult CreateWholeNewFile(const QString& fileName, const QByteArray& bytes, QString* error)
{
  const QString folder = QFileInfo(fileName).absolutePath();
  QString aside;
  for (int n = 1; n <= MaxNumber && aside.isEmpty(); ++n) {
    const QString name = fileName + QStringLiteral(".new-%1").arg(n);
    switch (CreateNewFile(name, bytes, error)) {
      case TCreateResult::crCreated: aside = name; break;
      case TCreateResult::crExists: continue;
      case TCreateResult::crFailed: return TCreateResult::crFailed;
    }
  }
  if (aside.isEmpty()) {
    if (error != nullptr) *error = FolderReason(folder, SystemReason(EEXIST));
    return TCreateResult::crFailed;
  }
  const QByteArray from = QFile::encodeName(aside);
  const QByteArray to = QFile::encodeName(fileName);
  // A link is made only where no name is: a note that appeared meanwhile stays as it is.
  int code = ::link(from.constData(), to.constData()) == 0 ? 0 : errno;
  if (code == EPERM || code == EOPNOTSUPP || code == ENOSYS || code == EMLINK) {
    // A file system without links (a memory stick's): the caller's lock is all that guards it.
    struct stat status {};
    code = ::lstat(to.constData(), &status) == 0 ? EEXIST : ::rename(from.constData(), to.constData()) == 0 ? 0 : errno;
  }
  ::unlink(from.constData());
  if (code == 0) return TCreateResult::crCreated;
  if (code == EEXIST) return TCreateResult::crExists;
  if (error != nullptr) *error = FolderReason(folder, SystemReason(code));
  return TCreateResult::crFailed;
}

QString OldBaseName(const std::string& testName, const QString& login)
{
  return QString::fromLatin1(MakeIdentifier(testName + "_" + login.toStdString()).substr(0, OldNameBytes));
}

}  // namespace

bool WriteWholeFile(const QString& fileName, const QByteArray& bytes, QString* error)
{
  QSaveFile file(fileName);
  if (file.open(QIODevice::WriteOnly) && file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner)
      && file.write(bytes) == bytes.size() && CommitWhole(file))
    return true;
  // The folder is named, not the file: a file that was not written is never named as if it were.
  if (error != nullptr) *error = FolderReason(QFileInfo(fileName).absolutePath(), file.errorString());
  return false;
}

QString WriteNotHandedIn(const QString& folder, const QString& base, const QByteArray& bytes, QString* error)
{
  for (int n = 1; n <= MaxNumber; ++n) {
    const QString name = folder + QLatin1Char('/') + base + QStringLiteral(".not-handed-in-") + QString::number(n)
                         + QStringLiteral(".ndproj");
    switch (CreateNewFile(name, bytes, error)) {
      case TCreateResult::crCreated: return name;
      case TCreateResult::crExists: continue;
      case TCreateResult::crFailed: return {};
    }
  }
  if (error != nullptr) *error = FolderReason(folder, SystemReason(EEXIST));
  return {};
}

QByteArray KeptCopyDigest(const QByteArray& project)
{
  return QCryptographicHash::hash(project, QCryptographicHash::Sha256).toHex();
}

bool TNDKeptCopy::Belongs(const QByteArray& acceptedDigest) const
{
  return std::find(Line.begin(), Line.end(), acceptedDigest) != Line.end();
}

QString StudentFileBaseName(const std::string& testName, const QString& login, std::uint32_t userId)
{
  const std::string readable = MakeIdentifier(testName + "_" + login.toStdString()).substr(0, ReadableBytes);
  const QByteArray test = QByteArray::fromStdString(testName);
  const QByteArray user = login.toUtf8();
  // Joined at a zero byte, as every earlier name was made, when neither text holds one. A text
  // with one would make the join ambiguous, so such a pair is told apart by the test name's
  // length; its bytes then hold at least three zero bytes and never equal a join, which has one.
  const bool joinable = !test.contains('\0') && !user.contains('\0');
  const QByteArray exact = joinable ? QByteArray(test + '\0' + user)
                                    : QByteArray('\0' + QByteArray::number(test.size()) + '\0' + test + user);
  const QByteArray hash = QCryptographicHash::hash(exact, QCryptographicHash::Sha256).toHex().left(16);
  return QString::fromLatin1(readable) + QLatin1Char('_') + QString::number(userId) + QLatin1Char('_')
         + QString::fromLatin1(hash);
}

TNDKeptCopies::TNDKeptCopies(const std::string& testName, const QString& login, std::uint32_t userId)
    : TNDKeptCopies(NodrelDataFolder() + QStringLiteral("/kept"), testName, login, userId)
{
}

TNDKeptCopies::TNDKeptCopies(const QString& folder, const std::string& testName, const QString& login,
                             std::uint32_t userId)
    : FFolder(folder), FBase(StudentFileBaseName(testName, login, userId)), FTestName(testName), FLogin(login),
      FUserId(userId)
{
}

QString TNDKeptCopies::FileName(int slot) const
{
  const QString suffix = slot > 1 ? QStringLiteral("-%1").arg(slot) : QString();
  return FFolder + QLatin1Char('/') + FBase + suffix + QStringLiteral(".ndproj");
}

QString TNDKeptCopies::NoteFileName(int slot) const
{
  const QString suffix = slot > 1 ? QStringLiteral("-%1").arg(slot) : QString();
  return FFolder + QLatin1Char('/') + FBase + suffix + QStringLiteral(".note");
}

std::vector<int> TNDKeptCopies::Slots() const
{
  const QRegularExpression pattern(
      QStringLiteral("^%1(?:-([0-9]{1,6}))?\\.ndproj$").arg(QRegularExpression::escape(FBase)));
  std::vector<int> taken;
  for (const QString& name : QDir(FFolder).entryList({FBase + QStringLiteral("*.ndproj")}, QDir::Files)) {
    const QRegularExpressionMatch match = pattern.match(name);
    if (!match.hasMatch()) continue;
    const QString number = match.captured(1);
    const int slot = number.isEmpty() ? 1 : number.toInt();
    // "NAME-1" and "NAME-02" are no names this program gives.
    if (number.isEmpty() || (slot >= 2 && number == QString::number(slot))) taken.push_back(slot);
  }
  std::sort(taken.begin(), taken.end());
  return taken;
}

QString TNDKeptCopies::LockFileName() const { return FFolder + QLatin1Char('/') + FBase + QStringLiteral(".lock"); }

QByteArray TNDKeptCopies::CopyDigest(int slot) const
{
  bool read = false;
  const QByteArray bytes = FileBytesOrNothing(FileName(slot), &read);
  return read ? KeptCopyDigest(bytes) : QByteArray();
}

QByteArray TNDKeptCopies::Note(const TNDKeptCopy& copy, const QByteArray& copyDigest) const
{
  QByteArray note = NoteHeader + '\n';
  note += "user " + QByteArray::number(FUserId) + '\n';
  note += "login " + FLogin.toUtf8().toHex() + '\n';
  note += "test " + QByteArray::fromStdString(FTestName).toHex() + '\n';
  note += "copy " + copyDigest + '\n';
  note += QByteArray("told ") + (copy.Told ? '1' : '0') + '\n';
  for (const QByteArray& digest : copy.Line)
    note += "from " + digest + '\n';
  return note;
}

std::optional<TNDKeptCopy> TNDKeptCopies::Read(int slot) const
{
  QFile copyFile(FileName(slot));
  QFile noteFile(NoteFileName(slot));
  if (!copyFile.open(QIODevice::ReadOnly) || !noteFile.open(QIODevice::ReadOnly)) return std::nullopt;
  const QByteArray project = copyFile.readAll();
  const QList<QByteArray> lines = noteFile.readAll().split('\n');
  if (lines.isEmpty() || lines[0] != NoteHeader) return std::nullopt;
  TNDKeptCopy copy;
  QByteArray user, login, test, digest;
  for (qsizetype i = 1; i < lines.size(); ++i) {
    const QByteArray& line = lines[i];
    const qsizetype space = line.indexOf(' ');
    if (space < 0) continue;
    const QByteArray key = line.left(space);
    const QByteArray value = line.mid(space + 1);
    if (key == "user")
      user = value;
    else if (key == "login")
      login = value;
    else if (key == "test")
      test = value;
    else if (key == "copy")
      digest = value;
    else if (key == "told")
      copy.Told = value == "1";
    else if (key == "from")
      copy.Line.push_back(value);
  }
  // Another student's note, or the note of another copy than the one beside it, says nothing of it.
  if (user != QByteArray::number(FUserId) || login != FLogin.toUtf8().toHex()
      || test != QByteArray::fromStdString(FTestName).toHex() || digest != KeptCopyDigest(project))
    return std::nullopt;
  copy.Project = project.toStdString();
  return copy;
}

bool TNDKeptCopies::MakeFolder(QString* error) const
{
  if (!MakePath(FFolder, error)) return false;
  // The students' work is theirs alone.
  if (QFile::setPermissions(FFolder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner))
    return true;
  if (error != nullptr) *error = FolderReason(FFolder, SystemReason(EPERM));
  return false;
}

TNDKeptCopies::TWriteResult TNDKeptCopies::Write(int slot, const TNDKeptCopy& copy, QString* error) const
{
  const QByteArray project = QByteArray::fromStdString(copy.Project);
  // The copy first: the newest work is on disk even when its note cannot follow, and the old
  // note names the old copy's digest, so it never vouches for the new one.
  if (!WriteWholeFile(FileName(slot), project, error)) return wrNothingWritten;
  if (!WriteWholeFile(NoteFileName(slot), Note(copy, KeptCopyDigest(project)), error)) return wrCopyWithoutNote;
  return wrWritten;
}

TNDKeptCopies::TWriteResult TNDKeptCopies::WriteNew(const TNDKeptCopy& copy, int& slot, QString* error) const
{
  if (!MakeFolder(error)) return wrNothingWritten;
  // The slot is made, copy and note, under the lock every other change of these files takes:
  // another window that marks or replaces a copy never finds this one without its note. Without
  // the lock nothing is made here, and the work goes where it is kept outside this folder.
  const TSlotLock lock(LockFileName());
  if (!lock.Held()) {
    if (error != nullptr) *error = FolderReason(FFolder, lock.Reason());
    return wrNothingWritten;
  }
  const QByteArray project = QByteArray::fromStdString(copy.Project);
  const QByteArray note = Note(copy, KeptCopyDigest(project));
  for (slot = 1; slot <= MaxNumber; ++slot) {
    // A note without its copy is a name taken.
    if (QFileInfo::exists(NoteFileName(slot))) continue;
    switch (CreateNewFile(FileName(slot), project, error)) {
      case TCreateResult::crExists: continue;
      case TCreateResult::crFailed: return wrNothingWritten;
      case TCreateResult::crCreated: break;
    }
    switch (CreateWholeNewFile(NoteFileName(slot), note, error)) {
      case TCreateResult::crCreated: return wrWritten;
      case TCreateResult::crFailed: return wrCopyWithoutNote;
      case TCreateResult::crExists:
        // Another copy of the program wrote a note here after all (one that took the lock over
        // as left behind): the slot is its, and this copy, made by this call alone, goes again.
        if (CopyDigest(slot) == KeptCopyDigest(project)) QFile::remove(FileName(slot));
        continue;
    }
  }
  if (error != nullptr) *error = FolderReason(FFolder, SystemReason(EEXIST));
  return wrNothingWritten;
}

TNDKeptCopies::TWriteResult TNDKeptCopies::Replace(int slot, const QByteArray& mine, const TNDKeptCopy& copy,
                                                   QString* error) const
{
  const TSlotLock lock(LockFileName());
  if (!lock.Held() || mine.isEmpty() || CopyDigest(slot) != mine) return wrNothingWritten;
  return Write(slot, copy, error);
}

bool TNDKeptCopies::MarkTold(int slot, const QByteArray& mine) const
{
  const TSlotLock lock(LockFileName());
  bool read = false;
  const QByteArray project = FileBytesOrNothing(FileName(slot), &read);
  if (!lock.Held() || !read || mine.isEmpty() || KeptCopyDigest(project) != mine) return false;
  TNDKeptCopy copy = Read(slot).value_or(TNDKeptCopy{});
  copy.Told = true;
  return WriteWholeFile(NoteFileName(slot), Note(copy, mine), nullptr);
}

bool TNDKeptCopies::Remove(int slot, const QByteArray& mine) const
{
  const TSlotLock lock(LockFileName());
  if (!lock.Held() || mine.isEmpty() || CopyDigest(slot) != mine) return false;
  // The copy first: a note without its copy is only a name taken.
  QFile::remove(FileName(slot));
  QFile::remove(NoteFileName(slot));
  return true;
}

QString TNDKeptCopies::OldToldFileName() const { return FFolder + QLatin1Char('/') + FBase + QStringLiteral(".told"); }

QStringList TNDKeptCopies::OldCopiesNotTold() const
{
  QFile toldFile(OldToldFileName());
  QStringList told;
  if (toldFile.open(QIODevice::ReadOnly))
    for (const QByteArray& line : toldFile.readAll().split('\n'))
      if (!line.isEmpty()) told << QString::fromUtf8(line);
  const QString base = FFolder + QLatin1Char('/') + OldBaseName(FTestName, FLogin);
  QStringList found;
  for (const QString& name : {base + QStringLiteral(".ndproj"), base + QStringLiteral(".earlier-not-handed-in.ndproj")})
    if (QFile::exists(name) && !told.contains(name)) found << name;
  return found;
}

bool TNDKeptCopies::MarkOldTold(const QString& fileName) const
{
  QFile toldFile(OldToldFileName());
  QByteArray told = toldFile.open(QIODevice::ReadOnly) ? toldFile.readAll() : QByteArray();
  toldFile.close();
  told += fileName.toUtf8() + '\n';
  return MakeFolder(nullptr) && WriteWholeFile(OldToldFileName(), told, nullptr);
}
