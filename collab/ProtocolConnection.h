#pragma once

#include "collab/FrameDecoder.h"
#include "collab/ProtocolMessages.h"

#include <QDeadlineTimer>
#include <QObject>
#include <QString>

class QHostAddress;
class QTcpSocket;
class QTimer;

// One classroom connection: the teacher's side of an accepted student, or a student's connection
// to the teacher. Frames are decoded as their bytes arrive and whole messages come out one signal
// each; a peer that breaks the framing or a limit is cut off. Everything runs on the thread that
// owns the socket (the GUI thread); nothing blocks.
class TNDProtocolConnection : public QObject {
  Q_OBJECT

public:
  // Takes over SOCKET (connected or still connecting); RECEIVER is what this side accepts.
  TNDProtocolConnection(QTcpSocket* socket, TNDProtocolReceiver receiver, QObject* parent = nullptr);
  ~TNDProtocolConnection() override;

  // Encodes MESSAGE and queues its frame with one write. False, with nothing written and the
  // reason in ERROR, when the message is beyond what the receiver accepts or the socket is gone.
  bool Send(const TNDProtocolMessage& message, QString& error);

  // Flushes what is queued, disconnects and waits for the disconnection in an event loop, at most
  // CloseWaitMs, and for the check of bytes written after the peer's end of stream (see
  // SetCheckWritesAfterPeerEnd), at most CheckWaitMs more. Never aborts: the bytes written before
  // the close still reach the peer.
  void CloseGracefully();

  // Bytes written after the peer's end of stream has arrived count as written (AllWritten) only
  // once the peer's system has taken them: a peer that shut only its sending side and still reads
  // acknowledges them, one that has closed answers with a reset, and one that is gone does not
  // answer within CheckWaitMs. Meanwhile this side's sending is shut and nothing more is sent;
  // a check that fails gives NotTaken. For a student's connection, whose teacher may end a test
  // either way.
  void SetCheckWritesAfterPeerEnd(bool check) { FCheckAfterPeerEnd = check; }
  // Such a check is under way.
  bool CheckingWrites() const { return FCheckDescriptor >= 0; }

  // Tells the peer that nothing more comes from this side (its sending side is shut once what is
  // queued has been written) while this side goes on reading until the peer closes. False while
  // queued bytes are still being written: asked again later.
  bool FinishSending();

  // A student's connection to the teacher at ADDRESS and PORT; Connected follows once it is made.
  // FROM, when given, is the local address it is made from.
  static TNDProtocolConnection* ConnectTo(const QHostAddress& address, quint16 port, QObject* parent = nullptr);
  static TNDProtocolConnection* ConnectTo(const QHostAddress& address, quint16 port, const QHostAddress& from,
                                          QObject* parent = nullptr);

  bool IsOpen() const;
  QTcpSocket* Socket() const { return FSocket; }
  // The peer's address and port as "ADDRESS:PORT", taken when the connection was accepted, so it
  // is still known after the socket closed; empty for a connection made from this side.
  QString PeerText() const { return FPeerText; }

  // Whether a hand-in may come over this connection: a teacher's connection takes none until
  // its student has signed in, and closes at the first hand-in header before then.
  void SetHandInsAllowed(bool allowed) { FDecoder.SetHandInsAllowed(allowed); }
  // The peer's end of stream has reached this side's system, read or not: it sends nothing more,
  // and may read nothing more either.
  bool PeerFinished() const;
  // Bytes of a frame have come from the peer and the rest of it has not been read yet.
  bool ReceivingFrame() const;
  // The memory held for bytes received and not yet handled.
  qsizetype ReservedBytes() const;
  // Has the system probe a silent peer, so that one that vanished (switched off, cable pulled) is
  // noticed within a few minutes while a student who is merely quiet stays connected.
  void EnableKeepAlive();

  static constexpr int CloseWaitMs = 5000;
  // How long the peer's system may take to acknowledge bytes written after its end of stream.
  static constexpr int CheckWaitMs = 5000;
  // A silent peer is probed after a minute, then every 10 s; six probes unanswered close it.
  static constexpr int KeepAliveIdleSeconds = 60;
  static constexpr int KeepAliveIntervalSeconds = 10;
  static constexpr int KeepAliveProbes = 6;

signals:
  void Connected();
  void MessageReceived(const TNDProtocolMessage& message);
  // The peer broke the protocol (VIOLATION; the connection is being closed) or the socket failed.
  void ErrorOccurred(const QString& error, bool violation);
  // The connection is closed, by either side.
  void Closed();
  // Every byte queued so far has been written to the system while the connection was open (and,
  // when written after the peer's end of stream, taken by the peer's system).
  void AllWritten();
  // Bytes written after the peer's end of stream were not taken: the peer had closed, or did not
  // answer. The connection is over.
  void NotTaken();
  // The check of bytes written after the peer's end of stream is over, either way.
  void WriteCheckFinished();

private:
  void ReadAvailable();
  void Written(qint64 bytes);
  // Keeps the socket past the close of Qt's descriptor, shuts its sending side and watches for
  // the acknowledgement of every byte written.
  void StartWriteCheck();
  void CheckWrites();
  void FinishWriteCheck(bool taken);

  QTcpSocket* FSocket;
  TNDFrameDecoder FDecoder;
  bool FClosedSignalled = false;
  bool FSendingFinished = false;
  QString FPeerText;
  bool FCheckAfterPeerEnd = false;
  // Every byte written to the system so far.
  quint64 FBytesWritten = 0;
  // A descriptor of the socket's own while written bytes are checked; -1 otherwise.
  int FCheckDescriptor = -1;
  QTimer* FCheckTimer = nullptr;
  QDeadlineTimer FCheckDeadline;
};
