#include "tests/collab/SessionTestUtil.h"

#include "collab/ProtocolConnection.h"

#include <QTcpServer>
#include <QTcpSocket>

namespace {

struct TShownError {
  QString Caption;
  QString Title;
  QString Message;
};

}  // namespace

class SessionErrorsTest : public SessionTest {
protected:
  void SetUp() override
  {
    SessionTest::SetUp();
    Teacher.Application.ShowError = [this](const QString& caption, const QString& title, const QString& message) {
      Shown.push_back({caption, title, message});
    };
    ASSERT_TRUE(Teacher.TeacherLogin(QStringLiteral("teacher"), QStringLiteral("teach123")));
  }

  std::vector<TShownError> Shown;
};

TEST_F(SessionErrorsTest, TestThatCannotStartIsReportedInTheErrorDialog)
{
  QTcpServer taken;
  ASSERT_TRUE(taken.listen(QHostAddress::LocalHost));
  TNDSessionTestSetup busyPort = SetupFor({AnnaId});
  busyPort.Port = taken.serverPort();
  TNDSessionTestSetup longName = SetupFor({AnnaId});
  longName.Name = std::string(5000, 'x');

  for (const TNDSessionTestSetup& setup : {busyPort, longName}) {
    Shown.clear();
    Teacher.StartTest(setup);
    EXPECT_FALSE(Teacher.Running);
    EXPECT_FALSE(Teacher.LastError.isEmpty());
    ASSERT_TRUE(QTest::qWaitFor([this] { return !Shown.empty(); }, 2000));
    EXPECT_EQ(Shown[0].Caption, QStringLiteral("Error"));
    EXPECT_EQ(Shown[0].Title, QStringLiteral("Unexpected error occurred"));
    EXPECT_EQ(Shown[0].Message, Teacher.LastError);
  }
  EXPECT_TRUE(Shown[0].Message.contains(QStringLiteral("test name")));
}

TEST_F(SessionErrorsTest, NetworkErrorIsShownAfterTheHandlerReturns)
{
  Teacher.StartTest(SetupFor({AnnaId}));
  ASSERT_TRUE(Teacher.Running);
  bool shownInsideHandler = false;
  QObject::connect(&Teacher, &TNDSession::ErrorReported, [&] { shownInsideHandler = !Shown.empty(); });
  QTcpSocket peer;
  peer.connectToHost(QHostAddress::LocalHost, Teacher.Tcp.Port());
  ASSERT_TRUE(peer.waitForConnected(5000));
  // A login frame claiming four gigabytes breaks the protocol's limits.
  peer.write(QByteArray::fromHex("0500ffffffff"));
  ASSERT_TRUE(QTest::qWaitFor([this] { return !Shown.empty(); }, 5000));
  EXPECT_FALSE(shownInsideHandler) << "the dialog's event loop must not run inside the network handler";
  EXPECT_EQ(Shown[0].Message, Teacher.LastError);
}
