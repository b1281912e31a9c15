#pragma once

#include "collab/ProtocolConnection.h"

#include <QHostAddress>
#include <QObject>
#include <QSocketNotifier>
#include <QTcpServer>
#include <QTimer>

#include <functional>
#include <memory>
#include <vector>

// The teacher's listening side: every accepted student becomes a TNDProtocolConnection that takes
// what students send. Connections are kept in the order they were accepted.
//
// It accepts on its own rather than through QTcpServer, which on running out of open files either
// tries again at every turn of the event loop or stops accepting for good: here a connection is
// closed to make room (ConnectionToClose), or accepting waits AcceptPauseMs and tries again, so it
// never stops while listening.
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

  // Out of open files: the connection to close so that the next one can be taken; null when none
  // may be closed. Unset: none.
  std::function<TNDProtocolConnection*()> ConnectionToClose;
  static constexpr int AcceptPauseMs = 100;
  // Accepts that failed for want of a file (or of memory) since listening, and the connections
  // closed to make room for a new one.
  int AcceptErrors() const { return FAcceptErrors; }
  int ClosedForRoom() const { return FClosedForRoom; }

  // Accepted connections still open or not yet removed, in accepting order.
  const std::vector<TNDProtocolConnection*>& Connections() const { return FConnections; }

  // Stops listening; the connections stay as they are.
  void StopListening();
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
  // A connection is queued for accepting.
  bool ConnectionWaits() const;
  // Out of files: closes one connection, or pauses accepting when none may be closed.
  void MakeRoom();
  void Forget(TNDProtocolConnection* connection);

  // Binds and listens, and gives its errors; its own accepting stays paused.
  QTcpServer FServer;
  std::unique_ptr<QSocketNotifier> FPending;
  QTimer FAcceptPause;
  int FAcceptErrors = 0;
  int FClosedForRoom = 0;
  std::vector<TNDProtocolConnection*> FConnections;
};
