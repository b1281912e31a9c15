#include "app/SingleInstance.h"

#include "app/LanguagePack.h"
#include "app/LanguageTexts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>

#include <cerrno>
#include <cstring>

#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// What the program found, without the full stop the line ends with.
constexpr std::uint64_t TextTempNotWritable = 2341;
constexpr std::uint64_t TextTempNotUsable = 2342;
constexpr std::uint64_t TextStaleNotRemoved = 2343;
constexpr std::uint64_t TextSocketPathTooLong = 2344;
constexpr std::uint64_t TextSocketNotMade = 2345;

enum class TProbe { Running, Absent, Stale };

TProbe ProbeServer(const QString& name)
{
  QLocalSocket socket;
  socket.connectToServer(name);
  // A local connect either succeeds or fails at once; the wait only collects the outcome.
  if (socket.waitForConnected(1000)) {
    socket.disconnectFromServer();
    return TProbe::Running;
  }
  // The socket file is there but nobody listens: its owner ended without removing it.
  return socket.error() == QLocalSocket::ConnectionRefusedError ? TProbe::Stale : TProbe::Absent;
}

QString SystemWords(int code) { return QString::fromLocal8Bit(std::strerror(code)); }

// The folder the local server's socket goes to: the temporary folder, named as the user set it
// even when it does not exist. (The library would then put the socket in the root folder.)
QString SocketFolder()
{
  const QString temp = QDir::tempPath();
  if (!temp.isEmpty()) return temp;
  const QString configured = qEnvironmentVariable("TMPDIR");
  return QFileInfo(configured.isEmpty() ? QStringLiteral("/tmp") : configured).absoluteFilePath();
}

QString SocketPath(const QString& name) { return QDir(SocketFolder()).filePath(name); }

// Why the server at PATH could not be started, looked for where the library gives no reason of
// the system's: the folder is missing or no folder, nothing can be created in it, or the
// socket's path does not fit a socket address.
TNDSingleInstanceFinding WhyNoServer(const QString& path)
{
  const QString folder = QFileInfo(path).path();
  const QByteArray encoded = QFile::encodeName(folder);
  struct stat entry {};
  if (::stat(encoded.constData(), &entry) != 0) {
    const int code = errno;
    return {TextTempNotUsable, folder, SystemWords(code)};
  }
  if (!S_ISDIR(entry.st_mode)) return {TextTempNotUsable, folder, SystemWords(ENOTDIR)};
  // The library makes a folder of its own there and moves the socket out of it when it is ready.
  QByteArray probe = QFile::encodeName(QDir(folder).filePath(QStringLiteral(".nodrel-XXXXXX")));
  if (::mkdtemp(probe.data()) == nullptr) {
    const int code = errno;
    return {TextTempNotWritable, folder, SystemWords(code)};
  }
  ::rmdir(probe.constData());
  if (static_cast<std::size_t>(QFile::encodeName(path).size()) >= sizeof(sockaddr_un{}.sun_path))
    return {TextSocketPathTooLong, path, {}};
  return {TextSocketNotMade, path, {}};
}

QString EnglishText(std::uint64_t id)
{
  for (const TNDTextRow& row : NDTextTable)
    if (row.Id == id) return QString::fromUtf8(row.English);
  return {};
}

// The finding as one sentence: the text with its path, and the system's words after it.
QString FindingLine(const TNDSingleInstanceFinding& finding, const QString& text)
{
  const QString sentence = text.arg(QDir::toNativeSeparators(finding.Path));
  return finding.SystemWords.isEmpty() ? sentence + QLatin1Char('.')
                                       : sentence + QStringLiteral(": ") + finding.SystemWords + QLatin1Char('.');
}

}  // namespace

ENDSingleInstanceError::ENDSingleInstanceError(const TNDSingleInstanceFinding& finding)
    : std::runtime_error("Cannot start the single-instance server: "
                         + FindingLine(finding, EnglishText(finding.TextId)).toStdString()),
      FFinding(finding)
{
}

TNDSingleInstance::~TNDSingleInstance()
{
  if (FServer) FServer->close();
}

QString TNDSingleInstance::ServerName(const QString& identifier)
{
  return QStringLiteral("tuniqueinstance_") + identifier;
}

QString TNDSingleInstance::DefaultIdentifier()
{
  QString user = qEnvironmentVariable("USERNAME");
  if (user.isEmpty()) user = qEnvironmentVariable("USER");
  QString safe;
  for (const QChar c : user)
    safe += (c.isLetterOrNumber() && c.unicode() < 128) || c == QLatin1Char('-') ? c : QLatin1Char('_');
  return QStringLiteral("NODREL_") + safe;
}

bool TNDSingleInstance::Check(const QString& identifier)
{
  // Named by its whole path, so that every copy looks in the same place, and one whose temporary
  // folder is missing is told so.
  const QString path = SocketPath(ServerName(identifier));
  if (ProbeServer(path) == TProbe::Running) return true;

  auto server = std::make_unique<QLocalServer>();
  server->setSocketOptions(QLocalServer::UserAccessOption);
  // Later copies only look for the server; whatever connects is closed at once.
  QLocalServer* raw = server.get();
  QObject::connect(raw, &QLocalServer::newConnection, raw, [raw] {
    while (QLocalSocket* s = raw->nextPendingConnection()) {
      s->disconnectFromServer();
      s->deleteLater();
    }
  });
  if (!server->listen(path)) {
    if (server->serverError() != QAbstractSocket::AddressInUseError) throw ENDSingleInstanceError(WhyNoServer(path));
    // Another copy may have started between the probe and the listen; only a socket nobody
    // answers on is removed.
    switch (ProbeServer(path)) {
      case TProbe::Running: return true;
      case TProbe::Stale: {
        if (::unlink(QFile::encodeName(path).constData()) != 0 && errno != ENOENT) {
          const int code = errno;
          throw ENDSingleInstanceError({TextStaleNotRemoved, path, SystemWords(code)});
        }
        break;
      }
      case TProbe::Absent: break;
    }
    if (!server->listen(path)) throw ENDSingleInstanceError(WhyNoServer(path));
  }
  FServer = std::move(server);
  return false;
}

QString SingleInstanceWarning(const ENDSingleInstanceError& error, const TNDLanguagePack& pack)
{
  const TNDSingleInstanceFinding& finding = error.Finding();
  return pack.GetText(2337) + QStringLiteral("\r\n") + FindingLine(finding, pack.GetText(finding.TextId));
}

bool HasMultiInstanceOption(const QStringList& arguments)
{
  for (qsizetype i = 1; i < arguments.size(); ++i) {
    const QString& a = arguments[i];
    if (a == QLatin1String("-mi") || a == QLatin1String("--mi") || a.startsWith(QLatin1String("--mi="))) return true;
  }
  return false;
}
