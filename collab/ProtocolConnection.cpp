#include "collab/ProtocolConnection.h"

#include "collab/ProtocolCodec.h"

#include <QEventLoop>
#include <QHostAddress>
#include <QTcpSocket>
#include <QTimer>

#include <cerrno>

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>

TNDProtocolConnection::TNDProtocolConnection(QTcpSocket* socket, TNDProtocolReceiver receiver, QObject* parent)
    : QObject(parent), FSocket(socket), FDecoder(receiver)
{
  FSocket->setParent(this);
  if (FSocket->state() == QAbstractSocket::ConnectedState)
    FPeerText = FSocket->peerAddress().toString() + QLatin1Char(':') + QString::number(FSocket->peerPort());
  connect(FSocket, &QTcpSocket::connected, this, &TNDProtocolConnection::Connected);
  connect(FSocket, &QTcpSocket::readyRead, this, &TNDProtocolConnection::ReadAvailable);
  connect(FSocket, &QTcpSocket::disconnected, this, [this] {
    if (FClosedSignalled) return;
    FClosedSignalled = true;
    emit Closed();
  });
  connect(FSocket, &QTcpSocket::bytesWritten, this, [this] {
    // A close from this side writes out what is queued before it disconnects: still open.
    const auto state = FSocket->state();
    if (FSocket->bytesToWrite() == 0
        && (state == QAbstractSocket::ConnectedState || state == QAbstractSocket::ClosingState))
      emit AllWritten();
  });
  connect(FSocket, &QTcpSocket::errorOccurred, this, [this](QAbstractSocket::SocketError error) {
    // The peer closing its side is an ordinary end, reported by Closed.
    if (error != QAbstractSocket::RemoteHostClosedError) emit ErrorOccurred(FSocket->errorString(), false);
  });
  // Bytes may have arrived before this object took the socket over.
  if (FSocket->bytesAvailable() > 0) QTimer::singleShot(0, this, &TNDProtocolConnection::ReadAvailable);
}

TNDProtocolConnection* TNDProtocolConnection::ConnectTo(const QHostAddress& address, quint16 port, QObject* parent)
{
  return ConnectTo(address, port, QHostAddress(), parent);
}

TNDProtocolConnection* TNDProtocolConnection::ConnectTo(const QHostAddress& address, quint16 port,
                                                        const QHostAddress& from, QObject* parent)
{
  auto* socket = new QTcpSocket;
  auto* connection = new TNDProtocolConnection(socket, TNDProtocolReceiver::Student, parent);
  // A failed bind leaves the socket unbound; the connect then reports its own error.
  if (!from.isNull()) socket->bind(from, 0);
  socket->connectToHost(address, port);
  return connection;
}

bool TNDProtocolConnection::Send(const TNDProtocolMessage& message, QString& error)
{
  QByteArray frame;
  if (!EncodeFrame(message, frame, error)) return false;
  if (!IsOpen() || FSendingFinished) {
    error = tr("The connection is closed.");
    return false;
  }
  // The socket keeps the frame queued until all of it is written.
  if (FSocket->write(frame) != frame.size()) {
    error = FSocket->errorString();
    return false;
  }
  return true;
}

bool TNDProtocolConnection::ReceivingFrame() const
{
  return !FDecoder.Violated() && (FDecoder.InFrame() || FSocket->bytesAvailable() > 0);
}

bool TNDProtocolConnection::PeerFinished() const
{
  const qintptr descriptor = FSocket->socketDescriptor();
  if (descriptor < 0 || FSocket->state() != QAbstractSocket::ConnectedState) return false;
  char byte = 0;
  return ::recv(static_cast<int>(descriptor), &byte, 1, MSG_PEEK | MSG_DONTWAIT) == 0;
}

qsizetype TNDProtocolConnection::ReservedBytes() const { return FDecoder.ReservedBytes() + FSocket->bytesAvailable(); }

void TNDProtocolConnection::EnableKeepAlive()
{
  FSocket->setSocketOption(QAbstractSocket::KeepAliveOption, 1);
  // The system's own default waits two hours before the first probe: longer than any test.
  const qintptr descriptor = FSocket->socketDescriptor();
  if (descriptor < 0) return;
  const int idleSeconds = KeepAliveIdleSeconds;
  const int intervalSeconds = KeepAliveIntervalSeconds;
  const int probes = KeepAliveProbes;
  setsockopt(static_cast<int>(descriptor), IPPROTO_TCP, TCP_KEEPIDLE, &idleSeconds, sizeof idleSeconds);
  setsockopt(static_cast<int>(descriptor), IPPROTO_TCP, TCP_KEEPINTVL, &intervalSeconds, sizeof intervalSeconds);
  setsockopt(static_cast<int>(descriptor), IPPROTO_TCP, TCP_KEEPCNT, &probes, sizeof probes);
}

bool TNDProtocolConnection::IsOpen() const
{
  return FSocket->state() == QAbstractSocket::ConnectedState || FSocket->state() == QAbstractSocket::ConnectingState
         || FSocket->state() == QAbstractSocket::HostLookupState;
}

void TNDProtocolConnection::CloseGracefully()
{
  if (FSocket->state() == QAbstractSocket::UnconnectedState) return;
  QEventLoop loop;
  QTimer timeout;
  timeout.setSingleShot(true);
  connect(&timeout, &QTimer::timeout, &loop, &QEventLoop::quit);
  connect(FSocket, &QTcpSocket::disconnected, &loop, &QEventLoop::quit);
  // disconnectFromHost writes out what is queued before closing.
  FSocket->disconnectFromHost();
  if (FSocket->state() == QAbstractSocket::UnconnectedState) return;
  timeout.start(CloseWaitMs);
  loop.exec();
}

bool TNDProtocolConnection::FinishSending()
{
  if (FSocket->state() != QAbstractSocket::ConnectedState) return true;
  if (FSocket->bytesToWrite() > 0) FSocket->flush();
  if (FSocket->bytesToWrite() > 0) return false;
  const qintptr descriptor = FSocket->socketDescriptor();
  if (descriptor >= 0 && ::shutdown(static_cast<int>(descriptor), SHUT_WR) != 0 && errno == EINTR) return false;
  FSendingFinished = true;
  return true;
}

void TNDProtocolConnection::ReadAvailable()
{
  if (FDecoder.Violated()) {
    // Whatever a cut-off peer still sends is dropped, not kept until the socket closes.
    FSocket->skip(FSocket->bytesAvailable());
    return;
  }
  FDecoder.Feed(FSocket->readAll());
  while (auto frame = FDecoder.Next()) {
    switch (frame->Kind) {
      case TNDDecodedFrame::TKind::Message: emit MessageReceived(frame->Message); break;
      case TNDDecodedFrame::TKind::Ignored: break;
      case TNDDecodedFrame::TKind::Violation:
        emit ErrorOccurred(frame->Error, true);
        // Not waited for here: the peer may never read, and the rest of the program carries on.
        FSocket->disconnectFromHost();
        return;
    }
  }
}
