#include "collab/KeptCopy.h"

#include "expr/Identifier.h"
#include "platform/DataFolder.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QSaveFile>

#include <algorithm>
#include <cstdio>

namespace {

constexpr double SecondsPerDay = 86400.0;
const QByteArray NoteHeader = QByteArrayLiteral("nodrel-kept-copy 1");

bool WriteWhole(const QString& fileName, const QByteArray& bytes, QString* error)
{
  QSaveFile file(fileName);
  if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit()) return true;
  if (error != nullptr) *error = QStringLiteral("%1: %2").arg(fileName, file.errorString());
  return false;
}

}  // namespace

QByteArray KeptCopyDigest(const QByteArray& project)
{
  return QCryptographicHash::hash(project, QCryptographicHash::Sha256).toHex();
}

bool TNDKeptCopy::Belongs(double acceptedAt, std::int64_t secondsLeft, const QByteArray& acceptedDigest) const
{
  if (std::find(Line.begin(), Line.end(), acceptedDigest) == Line.end()) return false;
  // A second of leeway for the rounding of the time left.
  return acceptedAt < End + 1.0 / SecondsPerDay || secondsLeft == 0;
}

TNDKeptCopyFiles::TNDKeptCopyFiles(const std::string& testName, const QString& login)
    : FFolder(NodrelDataFolder() + QStringLiteral("/kept"))
{
  // The same name as the copy in the temporary folder: only the test's name and the login.
  const std::string name = MakeIdentifier(testName + "_" + login.toStdString()).substr(0, 100);
  FBase = FFolder + QLatin1Char('/') + QString::fromLatin1(name);
}

std::optional<TNDKeptCopy> TNDKeptCopyFiles::Read() const
{
  QFile copyFile(FileName());
  QFile noteFile(NoteFileName());
  if (!copyFile.open(QIODevice::ReadOnly) || !noteFile.open(QIODevice::ReadOnly)) return std::nullopt;
  const QList<QByteArray> lines = noteFile.readAll().split('\n');
  if (lines.size() < 2 || lines[0] != NoteHeader || !lines[1].startsWith("end ")) return std::nullopt;
  TNDKeptCopy copy;
  bool ok = false;
  copy.End = lines[1].mid(4).toDouble(&ok);
  if (!ok) return std::nullopt;
  for (qsizetype i = 2; i < lines.size(); ++i)
    if (lines[i].startsWith("from ")) copy.Line.push_back(lines[i].mid(5));
  copy.Project = copyFile.readAll().toStdString();
  return copy;
}

bool TNDKeptCopyFiles::Write(const TNDKeptCopy& copy, bool ownsCurrent, QString* error) const
{
  // The students' work is theirs alone.
  if (!QDir().mkpath(FFolder)
      || !QFile::setPermissions(FFolder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner)) {
    if (error != nullptr) *error = FFolder;
    return false;
  }
  if (!ownsCurrent && QFile::exists(FileName())) {
    // rename() replaces an earlier copy moved aside in one step: one such copy is enough.
    if (std::rename(QFile::encodeName(FileName()).constData(), QFile::encodeName(AsideFileName()).constData()) != 0) {
      if (error != nullptr) *error = AsideFileName();
      return false;
    }
    QFile::remove(NoteFileName());
  }
  QByteArray note = NoteHeader + "\nend " + QByteArray::number(copy.End, 'g', 17) + '\n';
  for (const QByteArray& digest : copy.Line)
    note += "from " + digest + '\n';
  // The copy first: a copy without its note is never offered, but it is still there.
  return WriteWhole(FileName(), QByteArray::fromStdString(copy.Project), error)
         && WriteWhole(NoteFileName(), note, error);
}

void TNDKeptCopyFiles::Remove() const
{
  QFile::remove(NoteFileName());
  QFile::remove(FileName());
}
