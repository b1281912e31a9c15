#pragma once
// The class of the sign-in benchmarks signing in at once: every student connects, sends his login
// and waits for the acceptance; and the counters each such run reports.

#include "TeacherProcess.h"
#include "collab/ProtocolConnection.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QHostAddress>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

namespace bench_sign_in {

// Milliseconds from the first connect until each of STUDENTS was accepted, -1 for one who was not
// within timeoutMs. Student i connects from the address `from` gives for i.
inline std::vector<qint64> SignInClass(quint16 port, const std::vector<TStudentLogin>& students, int timeoutMs,
                                       const std::function<QHostAddress(int)>& from)
{
  const int count = static_cast<int>(students.size());
  std::vector<std::unique_ptr<TNDProtocolConnection>> connections;
  std::vector<qint64> acceptedAt(students.size(), -1);
  int accepted = 0;
  QEventLoop loop;
  QElapsedTimer clock;
  clock.start();
  for (int i = 0; i < count; ++i) {
    connections.emplace_back(TNDProtocolConnection::ConnectTo(QHostAddress::LocalHost, port, from(i)));
    TNDProtocolConnection* connection = connections.back().get();
    const TStudentLogin& student = students[static_cast<std::size_t>(i)];
    QObject::connect(connection, &TNDProtocolConnection::Connected, connection, [connection, &student] {
      QString error;
      connection->Send(TNDLoginMessage{student.Login, student.Digest}, error);
    });
    QObject::connect(connection, &TNDProtocolConnection::MessageReceived, connection,
                     [&, i](const TNDProtocolMessage& message) {
                       if (!std::holds_alternative<TNDAcceptMessage>(message) || acceptedAt[i] >= 0) return;
                       acceptedAt[i] = clock.elapsed();
                       if (++accepted == count) loop.quit();
                     });
  }
  QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
  loop.exec();
  return acceptedAt;
}

// Sets the iteration's time to the last acceptance and the counters accepted, over_8s and
// last_ms; returns how many were accepted.
inline int ReportClass(benchmark::State& state, const std::vector<qint64>& acceptedAt)
{
  const qint64 last = *std::max_element(acceptedAt.begin(), acceptedAt.end());
  const auto accepted = std::count_if(acceptedAt.begin(), acceptedAt.end(), [](qint64 at) { return at >= 0; });
  state.SetIterationTime(static_cast<double>(std::max<qint64>(last, 0)) / 1000.0);
  state.counters["accepted"] = static_cast<double>(accepted);
  state.counters["over_8s"] = static_cast<double>(
      std::count_if(acceptedAt.begin(), acceptedAt.end(), [](qint64 at) { return at < 0 || at > StudentWaitMs; }));
  state.counters["last_ms"] = static_cast<double>(last);
  return static_cast<int>(accepted);
}

}  // namespace bench_sign_in
