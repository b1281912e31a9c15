#include "collab/ProtocolServer.h"

#include <QEventLoop>
#include <QTcpSocket>

#include <algorithm>
#include <cerrno>

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// Connections taken at one turn of the event loop, so that those already connected are served
// between the batches of a crowd.
constexpr int AcceptBatch = 32;

}  // namespace

TNDProtocolServer::TNDProtocolServer(QObject* parent) : QObject(parent)
{
  FAcceptPause.setSingleShot(true);
  FAcceptPause.setInterval(AcceptPauseMs);
  connect(&FAcceptPause, &QTimer::timeout, this, [this] {
    if (FPending) FPending->setEnabled(true);
  });
}

TNDProtocolServer::~TNDProtocolServer() { CloseAll(); }

bool TNDProtocolServer::Listen(QString& error, quint16 port, const QHostAddress& address)
{
  // A whole class connects at once, often while the teacher's thread is busy; with a short queue
  // the system drops the rest and their retries come seconds later.
  FServer.setListenBacklogSize(ListenBacklog);
  if (!FServer.listen(address, port)) {
    error = FServer.errorString();
    return false;
  }
  FServer.pauseAccepting();
  FPending = std::make_unique<QSocketNotifier>(FServer.socketDescriptor(), QSocketNotifier::Read);
  connect(FPending.get(), &QSocketNotifier::activated, this, &TNDProtocolServer::AcceptPending);
  return true;
}

void TNDProtocolServer::StopListening()
{
  FAcceptPause.stop();
  // Before its descriptor closes.
  FPending.reset();
  FServer.close();
}

void TNDProtocolServer::CloseAll()
{
  StopListening();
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
  for (int taken = 0; FPending && FPending->isEnabled() && taken < AcceptBatch;) {
    const int descriptor = accept4(static_cast<int>(FServer.socketDescriptor()), nullptr, nullptr, SOCK_CLOEXEC);
    if (descriptor < 0) {
      switch (errno) {
        case EINTR: continue;
        case EAGAIN:
#if EAGAIN != EWOULDBLOCK
        case EWOULDBLOCK:
#endif
          return;
        case EMFILE:
        case ENFILE:
        case ENOBUFS:
        case ENOMEM:
          // The system takes the file before it looks for a connection: out of files, an accept
          // fails also when nobody waits, and then nothing is closed.
          if (ConnectionWaits()) {
            ++FAcceptErrors;
            MakeRoom();
          }
          return;
        case ECONNABORTED:
        case EPROTO:
        case ENOPROTOOPT:
        case EHOSTDOWN:
        case ENONET:
        case EHOSTUNREACH:
        case ENETDOWN:
        case ENETUNREACH:
        case EOPNOTSUPP:
        case EPERM:
          // That connection failed (the peer went, its network broke, a firewall refused it); the
          // next one may be fine.
          continue;
        default:
          // Whatever it is, it must not spin: the next try comes after a pause.
          FPending->setEnabled(false);
          FAcceptPause.start();
          return;
      }
    }
    ++taken;
    auto* socket = new QTcpSocket;
    if (!socket->setSocketDescriptor(descriptor)) {
      ::close(descriptor);
      delete socket;
      continue;
    }
    auto* connection = new TNDProtocolConnection(socket, TNDProtocolReceiver::Teacher, this);
    FConnections.push_back(connection);
    connect(connection, &TNDProtocolConnection::Closed, this, [this, connection] { Forget(connection); });
    emit NewConnection(connection);
  }
}

bool TNDProtocolServer::ConnectionWaits() const
{
  pollfd listening{static_cast<int>(FServer.socketDescriptor()), POLLIN, 0};
  return poll(&listening, 1, 0) > 0 && (listening.revents & POLLIN) != 0;
}

void TNDProtocolServer::MakeRoom()
{
  TNDProtocolConnection* connection = ConnectionToClose ? ConnectionToClose() : nullptr;
  if (connection == nullptr) {
    FPending->setEnabled(false);
    FAcceptPause.start();
    return;
  }
  ++FClosedForRoom;
  // At once: its file is free for the next accept, at the next turn of the event loop.
  connection->Socket()->abort();
}

void TNDProtocolServer::Forget(TNDProtocolConnection* connection)
{
  auto found = std::find(FConnections.begin(), FConnections.end(), connection);
  if (found == FConnections.end()) return;
  FConnections.erase(found);
  emit ConnectionClosed(connection);
  connection->deleteLater();
}
