// `ndclass teacher` as a process of its own whose limit on open files is low (96, soft and hard):
// a flood of idle connections fills it, and a student still signs in, whether the flood is gone or
// still there.

#include "collab/Credentials.h"
#include "collab/Database.h"
#include "collab/ProtocolConnection.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QProcess>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>

#include <sys/resource.h>

#include <memory>
#include <vector>

#ifndef NDCLASS_PATH
#define NDCLASS_PATH ""  // tools not built: the tests skip
#endif

namespace {

constexpr rlim_t FileLimit = 96;
// Well beyond what the teacher can hold under that limit.
constexpr int FloodConnections = 200;
// Generous: the tool runs with sanitizers on a machine that may be busy.
constexpr int ToolWaitMs = 60000;

class NdclassOpenFilesTest : public ::testing::Test {
protected:
  void SetUp() override
  {
    if (std::string(NDCLASS_PATH).empty()) GTEST_SKIP() << "ndclass is not built";
    NodrelTest::EnsureCoreApplication();
    ASSERT_TRUE(FTemp.isValid());
    ASSERT_TRUE(QDir().mkpath(FTemp.filePath(QStringLiteral("nodrel-data"))));
    TNDDatabase db;
    db.SetFileName(FTemp.filePath(QStringLiteral("nodrel-data/nodreldb.nddb")));
    db.PasswordIterations = 1;
    db.CreateDefault(QStringLiteral("nodrel-admin"));
    db.AddUser(QStringLiteral("Tom"), QStringLiteral("Teacher"), QStringLiteral("teacher"), QStringLiteral("teach123"),
               1, 0, -1);
    db.AddUser(QStringLiteral("Anna"), QStringLiteral("Nowak"), QStringLiteral("anowak"), QStringLiteral("secret1"), 0,
               0, -1);
    db.Save();
  }

  void TearDown() override
  {
    if (FTeacher.state() != QProcess::NotRunning) {
      FTeacher.kill();
      FTeacher.waitForFinished(ToolWaitMs);
    }
  }

  // Starts the teacher under the low limit; its port, 0 when it did not start.
  quint16 StartTeacher()
  {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("APPDATA"), FTemp.path());
    environment.insert(QStringLiteral("TEMP"), FTemp.path());
    FTeacher.setProcessEnvironment(environment);
    FTeacher.setChildProcessModifier([] {
      const rlimit limit{FileLimit, FileLimit};
      setrlimit(RLIMIT_NOFILE, &limit);
    });
    FTeacher.start(QString::fromUtf8(NDCLASS_PATH),
                   {QStringLiteral("teacher"), QStringLiteral("--login"), QStringLiteral("teacher"),
                    QStringLiteral("--password"), QStringLiteral("teach123"), QStringLiteral("--project"),
                    NodrelTest::QDataPath(QStringLiteral("collab/two_sections.ndproj")), QStringLiteral("--function"),
                    QStringLiteral("0"), QStringLiteral("--section"), QStringLiteral("0=anowak"),
                    QStringLiteral("--address"), QStringLiteral("127.0.0.1"), QStringLiteral("--port"),
                    QStringLiteral("0")});
    while (FTeacher.waitForReadyRead(ToolWaitMs)) {
      FOutput += FTeacher.readAllStandardOutput();
      const qsizetype at = FOutput.indexOf("listening ");
      const qsizetype end = FOutput.indexOf('\n', at);
      if (at >= 0 && end > at) return static_cast<quint16>(FOutput.mid(at + 10, end - at - 10).toUInt());
    }
    return 0;
  }

  std::string Transcript()
  {
    FOutput += FTeacher.readAllStandardOutput();
    return (FOutput + "\n[stderr] " + FTeacher.readAllStandardError()).toStdString();
  }

  QTemporaryDir FTemp;
  QProcess FTeacher;
  QByteArray FOutput;
};

TEST_F(NdclassOpenFilesTest, AStudentSignsInAfterAFloodFilledTheLimitOnOpenFiles)
{
  struct TCase {
    const char* Name;
    bool FloodCloses;
  };
  for (const TCase& c : {TCase{"the flood closed", true}, TCase{"the flood left open", false}}) {
    SCOPED_TRACE(c.Name);
    const quint16 port = StartTeacher();
    ASSERT_NE(port, 0) << Transcript();

    std::vector<std::unique_ptr<QTcpSocket>> flood;
    for (int i = 0; i < FloodConnections; ++i) {
      flood.push_back(std::make_unique<QTcpSocket>());
      flood.back()->bind(QHostAddress(QStringLiteral("127.0.0.9")), 0);
      flood.back()->connectToHost(QHostAddress::LocalHost, port);
    }
    // Each one made (the system queues what the teacher has not taken), or already closed by him.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
          return std::none_of(flood.begin(), flood.end(), [](const auto& socket) {
            return socket->state() == QAbstractSocket::ConnectingState
                   || socket->state() == QAbstractSocket::HostLookupState;
          });
        },
        ToolWaitMs));
    if (c.FloodCloses) {
      for (const auto& socket : flood)
        socket->abort();
      flood.clear();
    }

    std::unique_ptr<TNDProtocolConnection> anna(
        TNDProtocolConnection::ConnectTo(QHostAddress::LocalHost, port, QHostAddress(QStringLiteral("127.0.0.2"))));
    bool accepted = false;
    QObject::connect(anna.get(), &TNDProtocolConnection::Connected, anna.get(), [&anna] {
      QString error;
      anna->Send(TNDLoginMessage{"anowak", PasswordHash(QStringLiteral("secret1"))}, error);
    });
    QObject::connect(anna.get(), &TNDProtocolConnection::MessageReceived, anna.get(),
                     [&accepted](const TNDProtocolMessage& message) {
                       if (std::holds_alternative<TNDAcceptMessage>(message)) accepted = true;
                     });
    EXPECT_TRUE(QTest::qWaitFor([&] { return accepted; }, ToolWaitMs)) << Transcript();

    anna.reset();
    flood.clear();
    FTeacher.kill();
    FTeacher.waitForFinished(ToolWaitMs);
    FOutput.clear();
  }
}

}  // namespace
