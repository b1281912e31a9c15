#include "platform/PrivateTempFolder.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstring>

#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

namespace {

QString SystemReason(int code) { return QString::fromLocal8Bit(std::strerror(code)); }

// Why an existing entry cannot serve as this user's private folder; empty when it can.
QString Unsuitable(const QString& path, const struct stat& entry)
{
  if (S_ISLNK(entry.st_mode)) {
    return QStringLiteral("The private temporary folder \"%1\" is a symbolic link, not a folder.").arg(path);
  }
  if (!S_ISDIR(entry.st_mode)) {
    return QStringLiteral("The private temporary folder \"%1\" exists but is not a folder.").arg(path);
  }
  if (entry.st_uid != getuid()) {
    return QStringLiteral("The private temporary folder \"%1\" belongs to another user (user id %2).")
        .arg(path)
        .arg(entry.st_uid);
  }
  if ((entry.st_mode & (S_IRWXG | S_IRWXO)) != 0) {
    return QStringLiteral("The private temporary folder \"%1\" is open to other users (mode %2); it must be 700.")
        .arg(path)
        .arg(entry.st_mode & 07777, 4, 8, QLatin1Char('0'));
  }
  if ((entry.st_mode & S_IRWXU) != S_IRWXU) {
    return QStringLiteral("The private temporary folder \"%1\" cannot be used: its owner may not read, write and "
                          "enter it (mode %2).")
        .arg(path)
        .arg(entry.st_mode & 07777, 4, 8, QLatin1Char('0'));
  }
  return {};
}

}  // namespace

QString PrivateTempFolder(QString* error)
{
  const auto fail = [error](const QString& message) {
    if (error != nullptr) {
      *error = message;
    }
    return QString();
  };
  const QString temp = qEnvironmentVariableIsEmpty("TEMP") ? QDir::tempPath() : qEnvironmentVariable("TEMP");
  const QString path = QDir(temp).filePath(QStringLiteral("nodrel-%1").arg(getuid()));
  const QByteArray local = QFile::encodeName(path);

  // Created with its final mode in one call, so there is no moment in which another user could
  // get in; when it already exists, what is there is checked without following a link.
  if (mkdir(local.constData(), S_IRWXU) != 0 && errno != EEXIST) {
    const int code = errno;
    return fail(QStringLiteral("Cannot create the private temporary folder \"%1\": %2.").arg(path, SystemReason(code)));
  }
  struct stat entry {};
  if (lstat(local.constData(), &entry) != 0) {
    const int code = errno;
    return fail(
        QStringLiteral("Cannot examine the private temporary folder \"%1\": %2.").arg(path, SystemReason(code)));
  }
  if (const QString reason = Unsuitable(path, entry); !reason.isEmpty()) {
    return fail(reason);
  }
  return path;
}
