#pragma once

#include "collab/ProtocolConnection.h"

#include <QHostAddress>
#include <QObject>
#include <QTcpServer>

#include <vector>

// The teacher's listening side: every accepted student becomes a TNDProtocolConnection that takes
// what students send. Connections are kept in the order they were accepted.
class TNDProtocolServer : public QObject {
  Q_OBJECT

public:
  explicit TNDProtocolServer(QObject* parent = nullptr);
  ~TNDProtocolServer() override;

  // Listens on ADDRESS and PORT (0 picks a free port, see Port). False with the reason in ERROR.
  bool Listen(QString& error, quint16 port, const QHostAddress& address = QHostAddress::AnyIPv4);
  quint16 Port() const { return FServer.serverPort(); }
  // Connections the system queues before they are accepted.
  static constexpr int ListenBacklog = 512;

  // Accepted connections still open or not yet removed, in accepting order.
  const std::vector<TNDProtocolConnection*>& Connections() const { return FConnections; }

  // Stops listening and closes every connection after flushing it, waiting for them together in
  // an event loop at most TNDProtocolConnection::CloseWaitMs; for the end of a test and before the
  // program exits.
  void CloseAll();

signals:
  void NewConnection(TNDProtocolConnection* connection);
  // CONNECTION is closed and no longer among Connections(); it is deleted later.
  void ConnectionClosed(TNDProtocolConnection* connection);

private:
  void AcceptPending();
  void Forget(TNDProtocolConnection* connection);

  QTcpServer FServer;
  std::vector<TNDProtocolConnection*> FConnections;
};
