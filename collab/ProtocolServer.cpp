#include "collab/ProtocolServer.h"

#include <QTcpSocket>

#include <algorithm>

TNDProtocolServer::TNDProtocolServer(QObject* parent) : QObject(parent)
{
  connect(&FServer, &QTcpServer::newConnection, this, &TNDProtocolServer::AcceptPending);
}

TNDProtocolServer::~TNDProtocolServer() { CloseAll(); }

bool TNDProtocolServer::Listen(QString& error, quint16 port, const QHostAddress& address)
{
  if (FServer.listen(address, port)) return true;
  error = FServer.errorString();
  return false;
}

void TNDProtocolServer::CloseAll()
{
  FServer.close();
  // Closing one connection runs an event loop that may remove others: work on a copy.
  const auto connections = FConnections;
  for (TNDProtocolConnection* connection : connections)
    if (std::find(FConnections.begin(), FConnections.end(), connection) != FConnections.end())
      connection->CloseGracefully();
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
