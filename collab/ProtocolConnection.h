#pragma once

#include "collab/FrameDecoder.h"
#include "collab/ProtocolMessages.h"

#include <QObject>
#include <QString>

class QHostAddress;
class QTcpSocket;

// One classroom connection: the teacher's side of an accepted student, or a student's connection
// to the teacher. Frames are decoded as their bytes arrive and whole messages come out one signal
// each; a peer that breaks the framing or a limit is cut off. Everything runs on the thread that
// owns the socket (the GUI thread); nothing blocks.
class TNDProtocolConnection : public QObject {
  Q_OBJECT

public:
  // Takes over SOCKET (connected or still connecting); RECEIVER is what this side accepts.
  TNDProtocolConnection(QTcpSocket* socket, TNDProtocolReceiver receiver, QObject* parent = nullptr);

  // Encodes MESSAGE and queues its frame with one write. False, with nothing written and the
  // reason in ERROR, when the message is beyond what the receiver accepts or the socket is gone.
  bool Send(const TNDProtocolMessage& message, QString& error);

  // Flushes what is queued, disconnects and waits for the disconnection in an event loop, at most
  // CloseWaitMs. Never aborts: the bytes written before the close still reach the peer.
  void CloseGracefully();

  // A student's connection to the teacher at ADDRESS and PORT; Connected follows once it is made.
  static TNDProtocolConnection* ConnectTo(const QHostAddress& address, quint16 port, QObject* parent = nullptr);

  bool IsOpen() const;
  QTcpSocket* Socket() const { return FSocket; }
  // The peer's address and port as "ADDRESS:PORT", taken when the connection was accepted, so it
  // is still known after the socket closed; empty for a connection made from this side.
  QString PeerText() const { return FPeerText; }

  static constexpr int CloseWaitMs = 5000;

signals:
  void Connected();
  void MessageReceived(const TNDProtocolMessage& message);
  // The peer broke the protocol (VIOLATION; the connection is being closed) or the socket failed.
  void ErrorOccurred(const QString& error, bool violation);
  // The connection is closed, by either side.
  void Closed();

private:
  void ReadAvailable();

  QTcpSocket* FSocket;
  TNDFrameDecoder FDecoder;
  bool FClosedSignalled = false;
  QString FPeerText;
};
