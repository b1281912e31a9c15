#include "collab/ProtocolServer.h"

#include <QEventLoop>
#include <QTcpSocket>
#include <QTimer>

#include <algorithm>

TNDProtocolServer::TNDProtocolServer(QObject* parent) : QObject(parent)
{
  connect(&FServer, &QTcpServer::newConnection, this, &TNDProtocolServer::AcceptPending);
}

TNDProtocolServer::~TNDProtocolServer() { CloseAll(); }

bool TNDProtocolServer::Listen(QString& error, quint16 port, const QHostAddress& address)
{
  // A whole class connects at once, often while the teacher's thread is busy; with a short queue
  // the system drops the rest and their retries come seconds later.
  FServer.setListenBacklogSize(ListenBacklog);
  if (FServer.listen(address, port)) return true;
  error = FServer.errorString();
  return false;
}

void TNDProtocolServer::CloseAll()
{
  FServer.close();
  if (FConnections.empty()) return;
  // Every connection flushes and closes at the same time, so the wait is at most one timeout.
  QEventLoop loop;
  QTimer timeout;
  timeout.setSingleShot(true);
  connect(&timeout, &QTimer::timeout, &loop, &QEventLoop::quit);
  connect(this, &TNDProtocolServer::ConnectionClosed, &loop, [this, &loop] {
    if (FConnections.empty()) loop.quit();
  });
  const auto connections = FConnections;
  for (TNDProtocolConnection* connection : connections)
    connection->Socket()->disconnectFromHost();
  if (FConnections.empty()) return;
  timeout.start(TNDProtocolConnection::CloseWaitMs);
  loop.exec();
}

void TNDProtocolServer::AcceptPending()
{
  while (QTcpSocket* socket = FServer.nextPendingConnection()) {
    auto* connection = new TNDProtocolConnection(socket, TNDProtocolReceiver::Teacher, this);
    FConnections.push_back(connection);
    connect(connection, &TNDProtocolConnection::Closed, this, [this, connection] { Forget(connection); });
    emit NewConnection(connection);
  }
}

void TNDProtocolServer::Forget(TNDProtocolConnection* connection)
{
  auto found = std::find(FConnections.begin(), FConnections.end(), connection);
  if (found == FConnections.end()) return;
  FConnections.erase(found);
  emit ConnectionClosed(connection);
  connection->deleteLater();
}
