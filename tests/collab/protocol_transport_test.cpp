/*
 * Runs the protocol over real loopback sockets. The fixture's server listens on a port chosen by
 * the system, and each connection it accepts is stored in accept order; the same index selects
 * that connection's received messages and error count, filled by signal handlers. ConnectStudent
 * opens a client connection held by the fixture and waits until the server has accepted it. The
 * tests send in both directions, close while large messages are still in flight, and feed raw
 * bytes from a plain QTcpSocket, waiting with QTest::qWaitFor, which runs the event loop the
 * sockets depend on.
 */
#include "ProtocolTestUtil.h"

#include "collab/Credentials.h"
#include "collab/ProtocolConnection.h"
#include "collab/ProtocolServer.h"

#include "tests/support/TestSupport.h"

#include <QCoreApplication>
#include <QTcpSocket>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// Real sockets on loopback, a port picked by the system.
class ProtocolTransportTest : public ::testing::Test {
protected:
  // A core application must exist before any socket or wait; one for the suite is enough.
  static void SetUpTestSuite() { NodrelTest::EnsureCoreApplication(); }

  void SetUp() override
  {
    QString error;
    // Port 0 asks the system for a free port; the next check shows a real one was bound.
    ASSERT_TRUE(Server.Listen(error, 0, QHostAddress::LocalHost)) << error.toStdString();
    ASSERT_NE(Server.Port(), 0);
    QObject::connect(&Server, &TNDProtocolServer::NewConnection, [this](TNDProtocolConnection* connection) {
      // The index is taken before the push, so Accepted, TeacherReceived and TeacherErrors grow
      // together and each handler writes only to its own connection's slot.
      const auto index = Accepted.size();
      Accepted.push_back(connection);
      TeacherReceived.emplace_back();
      TeacherErrors.push_back(0);
      QObject::connect(connection, &TNDProtocolConnection::MessageReceived,
                       [this, index](const TNDProtocolMessage& m) { TeacherReceived[index].push_back(m); });
      QObject::connect(connection, &TNDProtocolConnection::ErrorOccurred,
                       [this, index](const QString&) { ++TeacherErrors[index]; });
    });
  }

  void TearDown() override
  {
    // Students close first, then the server closes its side of every connection.
    for (auto& student : Students)
      student->CloseGracefully();
    Server.CloseAll();
  }

  // A student connected and accepted by the server.
  TNDProtocolConnection* ConnectStudent(std::vector<TNDProtocolMessage>& received)
  {
    // The count before connecting lets the wait tell that the new connection has arrived.
    const auto accepted = Accepted.size();
    // The fixture holds each student connection in Students; the returned pointer stays valid for
    // the rest of the test.
    Students.emplace_back(TNDProtocolConnection::ConnectTo(QHostAddress::LocalHost, Server.Port()));
    TNDProtocolConnection* student = Students.back().get();
    QObject::connect(student, &TNDProtocolConnection::MessageReceived,
                     [&received](const TNDProtocolMessage& m) { received.push_back(m); });
    // Both sides must be ready: the server has reported the connection and the student's socket is
    // connected.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return Accepted.size() > accepted && student->Socket()->state() == QAbstractSocket::ConnectedState; }));
    return student;
  }

  // Marks the test failed, without stopping it, when Send refuses the message, and shows the
  // refusal.
  static void SendOrFail(TNDProtocolConnection* connection, const TNDProtocolMessage& message)
  {
    QString error;
    EXPECT_TRUE(connection->Send(message, error)) << error.toStdString();
  }

  // Teacher-side connections in the order the server reported them; the fixture never deletes
  // them.
  std::vector<TNDProtocolConnection*> Accepted;
  // Messages and error counts per accepted connection, at the same index as in Accepted.
  std::vector<std::vector<TNDProtocolMessage>> TeacherReceived;
  std::vector<int> TeacherErrors;
  std::vector<std::unique_ptr<TNDProtocolConnection>> Students;
  // Last, so it goes first: its connections still report into the vectors above while closing.
  TNDProtocolServer Server;
};

TEST_F(ProtocolTransportTest, EveryKindArrivesEqualAndInOrder)
{
  std::vector<TNDProtocolMessage> studentReceived;
  TNDProtocolConnection* student = ConnectStudent(studentReceived);
  ASSERT_EQ(Accepted.size(), 1u);

  // Kinds a student sends to the teacher; the next list holds those going the other way.
  const std::vector<TNDProtocolMessage> toTeacher = {
      TNDLoginMessage{"ala", PasswordHash(QString())},
      TNDSolutionMessage{7, QString(9000, u's')},
  };
  const std::vector<TNDProtocolMessage> toStudent = {
      SampleAccept(), TNDAddTimeMessage{-60}, TNDCollectMessage{}, TNDRejectMessage{}, TNDEndTestMessage{},
  };
  for (const auto& message : toTeacher)
    SendOrFail(student, message);
  for (const auto& message : toStudent)
    SendOrFail(Accepted[0], message);

  // Both directions are awaited together; the comparisons then also check order.
  ASSERT_TRUE(QTest::qWaitFor(
      [&] { return TeacherReceived[0].size() >= toTeacher.size() && studentReceived.size() >= toStudent.size(); }));
  EXPECT_EQ(TeacherReceived[0], toTeacher);
  EXPECT_EQ(studentReceived, toStudent);
}

TEST_F(ProtocolTransportTest, HandInOfSeveralMegabytesSentJustBeforeTheCloseArrivesWhole)
{
  std::vector<TNDProtocolMessage> studentReceived;
  TNDProtocolConnection* student = ConnectStudent(studentReceived);
  bool teacherSawClose = false;
  QObject::connect(&Server, &TNDProtocolServer::ConnectionClosed, [&] { teacherSawClose = true; });

  QString project;
  // Appends numbered blocks until the text reaches 8 Mi characters, far above the 4096-byte piece
  // size.
  for (int i = 0; project.size() < 8 * 1024 * 1024; ++i)
    project += QStringLiteral("<block id=\"%1\">i := i + 1</block>\n").arg(i);
  const TNDSolutionMessage handIn{7, project};
  SendOrFail(student, handIn);
  // Closed right after sending: the socket must already be unconnected when CloseGracefully
  // returns, yet the teacher must still get the whole hand-in.
  student->CloseGracefully();
  EXPECT_EQ(student->Socket()->state(), QAbstractSocket::UnconnectedState);

  // Waits up to 20 s for the server to report the close; only then must exactly one intact message
  // be there.
  ASSERT_TRUE(QTest::qWaitFor([&] { return teacherSawClose; }, 20000));
  ASSERT_EQ(TeacherReceived[0].size(), 1u);
  EXPECT_EQ(TeacherReceived[0][0], TNDProtocolMessage(handIn));
}

TEST_F(ProtocolTransportTest, ClosingEveryConnectionBeforeExitFlushesWhatWasSent)
{
  std::vector<TNDProtocolMessage> firstReceived;
  std::vector<TNDProtocolMessage> secondReceived;
  TNDProtocolConnection* first = ConnectStudent(firstReceived);
  TNDProtocolConnection* second = ConnectStudent(secondReceived);

  TNDAcceptMessage accept = SampleAccept();
  // A 6 Mi-character starting project, so much is likely still unsent when CloseAll runs.
  accept.StartProject = QString(6 * 1024 * 1024, u'p');
  SendOrFail(Accepted[0], accept);
  SendOrFail(Accepted[1], TNDEndTestMessage{});
  // CloseAll empties the server's list at once, while both students must still receive everything
  // written before it.
  Server.CloseAll();
  EXPECT_TRUE(Server.Connections().empty());

  ASSERT_TRUE(QTest::qWaitFor([&] { return !first->IsOpen() && !second->IsOpen(); }, 20000));
  EXPECT_EQ(firstReceived, std::vector<TNDProtocolMessage>{accept});
  EXPECT_EQ(secondReceived, std::vector<TNDProtocolMessage>{TNDEndTestMessage{}});
}

TEST_F(ProtocolTransportTest, ViolatingConnectionIsClosedWhileAnotherCarriesOn)
{
  std::vector<TNDProtocolMessage> studentReceived;
  TNDProtocolConnection* student = ConnectStudent(studentReceived);

  QTcpSocket hostile;
  hostile.connectToHost(QHostAddress::LocalHost, Server.Port());
  ASSERT_TRUE(QTest::qWaitFor([&] { return Accepted.size() == 2; }));
  // Connections lists the accepted connections in accept order.
  EXPECT_EQ(Server.Connections(), Accepted);  // accepting order
  TNDProtocolConnection* hostileOnTeacherSide = Accepted[1];
  // A login whose length is beyond every limit.
  hostile.write(RawHeader(static_cast<std::uint8_t>(TNDSessionCommand::scLogin), 0xFFFFFFF0u) + QByteArray(64, 'x'));

  // The server drops the peer: its socket closes, an error is counted and no message is delivered.
  ASSERT_TRUE(QTest::qWaitFor([&] { return hostile.state() == QAbstractSocket::UnconnectedState; }));
  EXPECT_GE(TeacherErrors[1], 1);
  EXPECT_TRUE(TeacherReceived[1].empty());
  // The hostile connection leaves the server's list and only the first student remains.
  ASSERT_TRUE(QTest::qWaitFor([&] { return Server.Connections().size() == 1; }));
  EXPECT_EQ(Server.Connections()[0], Accepted[0]);
  EXPECT_NE(Server.Connections()[0], hostileOnTeacherSide);

  // The remaining connection still works both ways and has counted no error.
  const TNDLoginMessage login{"ola", PasswordHash(QStringLiteral("tajne"))};
  SendOrFail(student, login);
  SendOrFail(Accepted[0], TNDRejectMessage{});
  ASSERT_TRUE(QTest::qWaitFor([&] { return !TeacherReceived[0].empty() && !studentReceived.empty(); }));
  EXPECT_EQ(TeacherReceived[0], std::vector<TNDProtocolMessage>{login});
  EXPECT_EQ(studentReceived, std::vector<TNDProtocolMessage>{TNDRejectMessage{}});
  EXPECT_EQ(TeacherErrors[0], 0);
}

TEST_F(ProtocolTransportTest, IgnoredFramesAreDroppedAndRefusedMessagesAreNotWritten)
{
  std::vector<TNDProtocolMessage> studentReceived;
  TNDProtocolConnection* student = ConnectStudent(studentReceived);

  QString error;
  // 4097 bytes exceed the login limit, so Send refuses and fills in the error.
  EXPECT_FALSE(student->Send(TNDLoginMessage{QByteArray(4097, 'a'), PasswordHash(QString())}, error));
  EXPECT_FALSE(error.isEmpty());
  // Nothing of the refused message reached the socket's write buffer.
  EXPECT_EQ(student->Socket()->bytesToWrite(), 0);

  // Code 0, and a code meant for students, are skipped by the teacher.
  QTcpSocket raw;
  raw.connectToHost(QHostAddress::LocalHost, Server.Port());
  ASSERT_TRUE(QTest::qWaitFor([&] { return Accepted.size() == 2; }));
  const TNDLoginMessage login{"ala", PasswordHash(QString())};
  // A frame with code 0 and an AddTime frame, which only students take, come before a valid login;
  // the teacher must skip both without counting an error and still deliver the login.
  raw.write(RawFrame(0, "abc") + Encoded(TNDAddTimeMessage{5}) + Encoded(login));
  const TNDSolutionMessage handIn{3, QStringLiteral("<project/>")};
  // Meanwhile the student's hand-in reaches the teacher on its own connection.
  SendOrFail(student, handIn);

  ASSERT_TRUE(QTest::qWaitFor([&] { return !TeacherReceived[0].empty() && !TeacherReceived[1].empty(); }));
  EXPECT_EQ(TeacherReceived[0], std::vector<TNDProtocolMessage>{handIn});
  EXPECT_EQ(TeacherReceived[1], std::vector<TNDProtocolMessage>{login});
  EXPECT_EQ(TeacherErrors[1], 0);
  raw.disconnectFromHost();
}

}  // namespace
