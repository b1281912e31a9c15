#include "collab/ProtocolConnection.h"

#include "collab/ProtocolCodec.h"

#include <QEventLoop>
#include <QHostAddress>
#include <QTcpSocket>
#include <QTimer>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <utility>

#include <fcntl.h>
#include <linux/tcp.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// The state of the socket DESCRIPTOR as the system's TCP keeps it; false when it cannot be read.
bool ReadTcpInfo(qintptr descriptor, tcp_info& info)
{
  if (descriptor < 0) return false;
  info = {};
  socklen_t size = sizeof info;
  return ::getsockopt(static_cast<int>(descriptor), IPPROTO_TCP, TCP_INFO, &info, &size) == 0;
}

// The system's TCP states (tcpi_state) that matter here; the kernel's user headers do not name them.
enum TTcpState : std::uint8_t {
  tsTimeWait = 6,
  tsClose = 7,
  tsCloseWait = 8,
  tsLastAck = 9,
  tsClosing = 11,
};

// The states in which the peer's end of stream has arrived.
bool PeerEndArrived(const tcp_info& info)
{
  switch (info.tcpi_state) {
    case tsCloseWait:
    case tsLastAck:
    case tsClosing:
    case tsTimeWait:
    case tsClose: return true;
    default: return false;
  }
}

}  // namespace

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
  connect(FSocket, &QTcpSocket::bytesWritten, this, &TNDProtocolConnection::Written);
  connect(FSocket, &QTcpSocket::errorOccurred, this, [this](QAbstractSocket::SocketError error) {
    // The peer closing its side is an ordinary end, reported by Closed.
    if (error != QAbstractSocket::RemoteHostClosedError) emit ErrorOccurred(FSocket->errorString(), false);
  });
  // Bytes may have arrived before this object took the socket over.
  if (FSocket->bytesAvailable() > 0) QTimer::singleShot(0, this, &TNDProtocolConnection::ReadAvailable);
}

TNDProtocolConnection::~TNDProtocolConnection()
{
  if (FCheckDescriptor >= 0) ::close(FCheckDescriptor);
}

void TNDProtocolConnection::Written(qint64 bytes)
{
  FBytesWritten += static_cast<quint64>(std::max<qint64>(0, bytes));
  // A close from this side writes out what is queued before it disconnects: still open.
  const auto state = FSocket->state();
  if (FSocket->bytesToWrite() != 0
      || (state != QAbstractSocket::ConnectedState && state != QAbstractSocket::ClosingState))
    return;
  // Whether the peer still reads is known only from what its system does with the bytes.
  if (FCheckAfterPeerEnd && (CheckingWrites() || PeerFinished())) {
    StartWriteCheck();
    return;
  }
  emit AllWritten();
}

void TNDProtocolConnection::StartWriteCheck()
{
  if (CheckingWrites()) return;
  // Qt closes its descriptor at the end of stream and at its own close; this one keeps the
  // socket, and its state, until the check is over.
  FCheckDescriptor = ::fcntl(static_cast<int>(FSocket->socketDescriptor()), F_DUPFD_CLOEXEC, 0);
  if (FCheckDescriptor < 0) {
    emit NotTaken();
    return;
  }
  // The peer learns that nothing more comes; nothing more is sent from here.
  ::shutdown(FCheckDescriptor, SHUT_WR);
  FSendingFinished = true;
  FCheckDeadline = QDeadlineTimer(CheckWaitMs, Qt::PreciseTimer);
  FCheckTimer = new QTimer(this);
  connect(FCheckTimer, &QTimer::timeout, this, &TNDProtocolConnection::CheckWrites);
  FCheckTimer->start(10);
  // Not from inside Qt's own write handler, which may go on using the socket.
  QTimer::singleShot(0, this, [this] {
    if (FSocket->state() == QAbstractSocket::ConnectedState) FSocket->disconnectFromHost();
  });
  CheckWrites();
}

void TNDProtocolConnection::CheckWrites()
{
  if (!CheckingWrites()) return;
  tcp_info info;
  if (!ReadTcpInfo(FCheckDescriptor, info)) {
    FinishWriteCheck(false);
    return;
  }
  // Acknowledged: the peer's system took every byte while its socket was still open. A closed
  // peer answers with a reset instead, which ends the connection with bytes unacknowledged.
  if (info.tcpi_bytes_acked >= FBytesWritten)
    FinishWriteCheck(true);
  else if (info.tcpi_state == tsClose || FCheckDeadline.hasExpired())
    FinishWriteCheck(false);
}

void TNDProtocolConnection::FinishWriteCheck(bool taken)
{
  ::close(std::exchange(FCheckDescriptor, -1));
  if (FCheckTimer != nullptr) {
    FCheckTimer->stop();
    FCheckTimer->deleteLater();
    FCheckTimer = nullptr;
  }
  if (taken)
    emit AllWritten();
  else
    emit NotTaken();
  emit WriteCheckFinished();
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
  tcp_info info;
  return ReadTcpInfo(FSocket->socketDescriptor(), info) && PeerEndArrived(info);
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
  const auto over = [this] { return FSocket->state() == QAbstractSocket::UnconnectedState && !CheckingWrites(); };
  if (over()) return;
  QEventLoop loop;
  QTimer timeout;
  timeout.setSingleShot(true);
  connect(&timeout, &QTimer::timeout, &loop, &QEventLoop::quit);
  const auto quitWhenOver = [&] {
    if (over()) loop.quit();
  };
  connect(FSocket, &QTcpSocket::disconnected, &loop, quitWhenOver);
  connect(this, &TNDProtocolConnection::WriteCheckFinished, &loop, quitWhenOver);
  // disconnectFromHost writes out what is queued before closing.
  if (FSocket->state() != QAbstractSocket::UnconnectedState) FSocket->disconnectFromHost();
  if (over()) return;
  // The check has a bound of its own.
  timeout.start(CloseWaitMs + CheckWaitMs);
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
