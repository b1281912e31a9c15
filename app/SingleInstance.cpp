#include "app/SingleInstance.h"

#include "app/LanguagePack.h"

#include <QLocalSocket>

namespace {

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

}  // namespace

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
  const QString name = ServerName(identifier);
  if (ProbeServer(name) == TProbe::Running) return true;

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
  const auto reason = [&name](const QString& why) { return QStringLiteral("\"%1\": %2").arg(name, why); };
  if (!server->listen(name)) {
    if (server->serverError() != QAbstractSocket::AddressInUseError) throw ENDSingleInstanceError(reason(server->errorString()));
    // Another copy may have started between the probe and the listen; only a socket nobody
    // answers on is removed.
    switch (ProbeServer(name)) {
      case TProbe::Running: return true;
      case TProbe::Stale:
        if (!QLocalServer::removeServer(name))
          throw ENDSingleInstanceError(reason(QStringLiteral("the socket left by a copy that ended cannot be removed")));
        break;
      case TProbe::Absent: break;
    }
    if (!server->listen(name)) throw ENDSingleInstanceError(reason(server->errorString()));
  }
  FServer = std::move(server);
  return false;
}

QString SingleInstanceWarning(const ENDSingleInstanceError& error, const TNDLanguagePack& pack)
{
  return pack.GetText(2337) + QStringLiteral("\r\n") + error.Reason();
}

bool HasMultiInstanceOption(const QStringList& arguments)
{
  for (qsizetype i = 1; i < arguments.size(); ++i) {
    const QString& a = arguments[i];
    if (a == QLatin1String("-mi") || a == QLatin1String("--mi") || a.startsWith(QLatin1String("--mi="))) return true;
  }
  return false;
}
