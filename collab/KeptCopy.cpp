#include "collab/KeptCopy.h"

#include "expr/Identifier.h"
#include "platform/DataFolder.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSaveFile>

#include <algorithm>

namespace {

const QByteArray NoteHeader = QByteArrayLiteral("nodrel-kept-copy 2");
// The readable part of a name is cut so that the whole name stays well within a file name's limit.
constexpr std::size_t ReadableBytes = 60;
constexpr std::size_t OldNameBytes = 100;

QString OldBaseName(const std::string& testName, const QString& login)
{
  return QString::fromLatin1(MakeIdentifier(testName + "_" + login.toStdString()).substr(0, OldNameBytes));
}

}  // namespace

bool WriteWholeFile(const QString& fileName, const QByteArray& bytes, QString* error)
{
  QSaveFile file(fileName);
  if (file.open(QIODevice::WriteOnly) && file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner)
      && file.write(bytes) == bytes.size() && file.commit())
    return true;
  if (error != nullptr) *error = QStringLiteral("%1: %2").arg(fileName, file.errorString());
  return false;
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
  // A zero byte cannot stand in either text, so no other pair joins to the same bytes.
  const QByteArray exact = QByteArray::fromStdString(testName) + '\0' + login.toUtf8();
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

int TNDKeptCopies::FreeSlot() const
{
  int slot = 1;
  while (QFile::exists(FileName(slot)) || QFile::exists(NoteFileName(slot)))
    ++slot;
  return slot;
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
  // The students' work is theirs alone.
  if (QDir().mkpath(FFolder)
      && QFile::setPermissions(FFolder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner))
    return true;
  if (error != nullptr) *error = FFolder;
  return false;
}

TNDKeptCopies::TWriteResult TNDKeptCopies::Write(int slot, const TNDKeptCopy& copy, QString* error) const
{
  if (!MakeFolder(error)) return wrNothingWritten;
  const QByteArray project = QByteArray::fromStdString(copy.Project);
  // The copy first: the newest work is on disk even when its note cannot follow, and the old
  // note names the old copy's digest, so it never vouches for the new one.
  if (!WriteWholeFile(FileName(slot), project, error)) return wrNothingWritten;
  if (!WriteWholeFile(NoteFileName(slot), Note(copy, KeptCopyDigest(project)), error)) return wrCopyWithoutNote;
  return wrWritten;
}

bool TNDKeptCopies::MarkTold(int slot) const
{
  QFile copyFile(FileName(slot));
  if (!copyFile.open(QIODevice::ReadOnly)) return false;
  const QByteArray project = copyFile.readAll();
  TNDKeptCopy copy = Read(slot).value_or(TNDKeptCopy{});
  copy.Told = true;
  return WriteWholeFile(NoteFileName(slot), Note(copy, KeptCopyDigest(project)), nullptr);
}

void TNDKeptCopies::Remove(int slot) const
{
  // The copy first: a note without its copy is only a name taken.
  QFile::remove(FileName(slot));
  QFile::remove(NoteFileName(slot));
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
