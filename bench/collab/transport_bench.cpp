#include "BenchApplication.h"
#include "collab/ProtocolConnection.h"
#include "collab/ProtocolServer.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QHostAddress>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// Runs the event loop until DONE is signalled by SENDER or 10 s pass.
template <typename Signal>
bool WaitFor(const TNDProtocolConnection* sender, Signal done)
{
  QEventLoop loop;
  QTimer::singleShot(10000, &loop, [&loop] { loop.exit(1); });
  QObject::connect(sender, done, &loop, [&loop] { loop.exit(0); });
  return loop.exec() == 0;
}

// A 1 MiB hand-in from a student to the teacher on loopback, answered by the teacher with a short
// message: the time until the student has the answer.
void BM_LoopbackHandInRoundTrip(benchmark::State& state)
{
  EnsureBenchApplication();
  TNDProtocolServer server;
  QString error;
  if (!server.Listen(error, 0, QHostAddress::LocalHost)) {
    state.SkipWithError(qPrintable(error));
    return;
  }
  QObject::connect(&server, &TNDProtocolServer::NewConnection, [](TNDProtocolConnection* teacherSide) {
    QObject::connect(teacherSide, &TNDProtocolConnection::MessageReceived, [teacherSide](const TNDProtocolMessage&) {
      QString sendError;
      teacherSide->Send(TNDCollectMessage{}, sendError);
    });
  });
  std::unique_ptr<TNDProtocolConnection> student(
      TNDProtocolConnection::ConnectTo(QHostAddress::LocalHost, server.Port()));
  if (!WaitFor(student.get(), &TNDProtocolConnection::Connected)) {
    state.SkipWithError("no connection");
    return;
  }
  const TNDSolutionMessage handIn{7, QString(1024 * 1024, u'x')};
  for (auto _ : state) {
    student->Send(handIn, error);
    if (!WaitFor(student.get(), &TNDProtocolConnection::MessageReceived)) {
      state.SkipWithError("no answer");
      break;
    }
  }
  state.SetBytesProcessed(state.iterations() * 1024 * 1024);
  student->CloseGracefully();
  server.CloseAll();
}
BENCHMARK(BM_LoopbackHandInRoundTrip)->Unit(benchmark::kMillisecond);

}  // namespace
