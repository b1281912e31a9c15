// Runs a whole classroom test through the ndclass tool: a teacher process hosting on loopback and
// student processes handing in, each with a data and a temporary folder of the test's own.

#include "collab/Credentials.h"
#include "collab/ProtocolCodec.h"
#include "collab/ProtocolConnection.h"
#include "flowchart/model/AssignBlock.h"
#include "flowchart/model/FunctionFlowchart.h"
#include "flowchart/model/HeadlessEditor.h"
#include "flowchart/model/StartStopBlock.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <set>
#include <tuple>

#ifndef NDCLASS_PATH
#define NDCLASS_PATH ""  // tools not built: the tests skip
#endif

namespace {

// Generous: the tool runs with sanitizers, and a refused login waits out the sign-in throttle.
constexpr int WaitMs = 120000;

// A running ndclass with the lines it printed so far.
class TTool {
public:
  TTool(const QStringList& arguments, const QProcessEnvironment& environment)
  {
    FProcess.setProcessEnvironment(environment);
    FProcess.setProcessChannelMode(QProcess::SeparateChannels);
    FProcess.start(QString::fromUtf8(NDCLASS_PATH), arguments);
  }
  ~TTool()
  {
    if (FProcess.state() != QProcess::NotRunning) {
      FProcess.kill();
      FProcess.waitForFinished(WaitMs);
    }
  }

  // The first line not taken yet that starts with PREFIX, waiting for it; empty when it never
  // comes. Lines before it stay for later look-ups, so events may come in any order.
  QString Take(const QString& prefix)
  {
    for (;;) {
      for (std::size_t i = 0; i < FLines.size(); ++i)
        if (FTaken.count(i) == 0 && FLines[i].startsWith(prefix)) {
          FTaken.insert(i);
          return FLines[i];
        }
      if (FProcess.state() == QProcess::NotRunning && !FProcess.canReadLine()) return {};
      if (!FProcess.canReadLine() && !FProcess.waitForReadyRead(WaitMs) && !FProcess.canReadLine()) {
        if (FProcess.state() != QProcess::NotRunning) return {};
      }
      while (FProcess.canReadLine())
        FLines.push_back(QString::fromUtf8(FProcess.readLine()).chopped(1));
    }
  }

  // The last line read so far that starts with PREFIX; empty when there is none.
  QString Last(const QString& prefix) const
  {
    for (auto line = FLines.rbegin(); line != FLines.rend(); ++line)
      if (line->startsWith(prefix)) return *line;
    return {};
  }

  // Every line read so far that starts with PREFIX, in the order printed.
  QStringList All(const QString& prefix) const
  {
    QStringList lines;
    for (const QString& line : FLines)
      if (line.startsWith(prefix)) lines << line;
    return lines;
  }

  // Where the first line read so far that starts with PREFIX stands; -1 when there is none.
  int Position(const QString& prefix) const
  {
    for (std::size_t i = 0; i < FLines.size(); ++i)
      if (FLines[i].startsWith(prefix)) return static_cast<int>(i);
    return -1;
  }

  // Written out at once: without an event loop the pipe is only fed inside a wait.
  void Write(const char* line)
  {
    FProcess.write(line);
    FProcess.waitForBytesWritten(WaitMs);
  }

  // The exit status once it ended, with the rest of its output read; -1 when it did not end.
  // A wait for the end of a process already ended fails, and an event loop of the test may have
  // seen it end.
  int Finish()
  {
    if (FProcess.state() != QProcess::NotRunning && !FProcess.waitForFinished(WaitMs)) return -1;
    if (FProcess.exitStatus() != QProcess::NormalExit) return -1;
    for (const QByteArray& line : FProcess.readAllStandardOutput().split('\n'))
      if (!line.isEmpty()) FLines.push_back(QString::fromUtf8(line));
    return FProcess.exitCode();
  }

  // Whether a line starting with PREFIX has been printed, taking what has come without waiting,
  // so that the caller's event loop runs meanwhile.
  bool Printed(const QString& prefix)
  {
    while (FProcess.canReadLine())
      FLines.push_back(QString::fromUtf8(FProcess.readLine()).chopped(1));
    return Position(prefix) >= 0;
  }

  // Everything printed, for failure messages.
  std::string Transcript() const
  {
    QStringList lines(FLines.begin(), FLines.end());
    return (lines.join(QLatin1Char('\n')) + QStringLiteral("\n[stderr] ")
            + QString::fromUtf8(const_cast<QProcess&>(FProcess).readAllStandardError()))
        .toStdString();
  }

  QProcess& Process() { return FProcess; }

private:
  QProcess FProcess;
  std::vector<QString> FLines;
  std::set<std::size_t> FTaken;
};

struct TToolResult {
  QString Out;
  int Status = -1;
};

// "handin FILE delivered": the file, which may hold spaces.
QString StudentHandInFile(const QString& line)
{
  const QString rest = line.mid(QStringLiteral("handin ").size());
  return rest.left(rest.lastIndexOf(QLatin1Char(' ')));
}

// "handin ID FILE": the file.
QString TeacherHandInFile(const QString& line) { return line.section(QLatin1Char(' '), 2); }

class NdclassSessionTest : public ::testing::Test {
protected:
  void SetUp() override
  {
    if (std::string(NDCLASS_PATH).empty()) GTEST_SKIP() << "ndclass is not built";
    NodrelTest::EnsureCoreApplication();
    ASSERT_TRUE(FTemp.isValid());
    TeacherId = AddUser("--add-user teacher --password teach123 --role 1 --name 'Tom Teacher'");
    AnnaId = AddUser("--add-user anowak --password secret1 --name 'Anna Nowak'");
    BobId = AddUser("--add-user bkowal --password secret1 --name 'Bob Kowal'");
    GroupId = AddUser("--add-group 3a --members bkowal");

    // "Loops 1": section 0 "First" (initialised with "x := 0", one condition row), "a := 1",
    // section 1 "Second", "b := 2"; saved by the program itself.
    TestProject = FTemp.filePath(QStringLiteral("loops.ndproj"));
    ASSERT_TRUE(QFile::copy(NodrelTest::QDataPath(QStringLiteral("collab/two_sections.ndproj")), TestProject));
  }

  // Runs "ndclass db ARGS" through the shell and gives the id it printed.
  std::uint32_t AddUser(const std::string& args)
  {
    const TToolResult result = RunShell("db " + args);
    EXPECT_EQ(result.Status, 0) << result.Out.toStdString();
    return result.Out.trimmed().toUInt();
  }

  TToolResult RunShell(const std::string& args)
  {
    QProcess shell;
    shell.setProcessEnvironment(Environment(QStringLiteral("tmp")));
    shell.start(QStringLiteral("/bin/sh"),
                {QStringLiteral("-c"),
                 QStringLiteral("'%1' %2").arg(QString::fromUtf8(NDCLASS_PATH), QString::fromStdString(args))});
    shell.closeWriteChannel();
    if (!shell.waitForFinished(WaitMs)) return {};
    return {QString::fromUtf8(shell.readAllStandardOutput()), shell.exitCode()};
  }

  template <typename Fill>
  void SaveProject(const QString& fileName, const char* name, Fill fill)
  {
    TTVCBHeadlessEditor editor;
    editor.Project()->Name = name;
    TTVCBFunctionFlowchart& main = *editor.Project()->Flowcharts->MainFlowchart();
    fill(main);
    main.Root->SetEditor(&editor);
    editor.Project()->SaveToFile(fileName.toStdString());
  }

  // A student's own project: one assignment that tells whose it is.
  QString StudentProject(const char* statement)
  {
    const QString fileName = FTemp.filePath(QString::fromLatin1(statement).left(4).trimmed() + ".ndproj");
    SaveProject(fileName, "Mine", [statement](TTVCBFunctionFlowchart& main) {
      main.Root->Body->Add(new TTVCBProjectObjectAssign(statement));
    });
    return fileName;
  }

  // The data folder is the test's; TEMP is a folder of its own per process, so each student has
  // his own private folder.
  QProcessEnvironment Environment(const QString& tempName) const
  {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("APPDATA"), FTemp.path());
    const QString temp = FTemp.filePath(tempName);
    QDir().mkpath(temp);
    environment.insert(QStringLiteral("TEMP"), temp);
    return environment;
  }

  std::unique_ptr<TTool> Teacher(const QStringList& more)
  {
    return std::make_unique<TTool>(
        QStringList{QStringLiteral("teacher"), QStringLiteral("--login"), QStringLiteral("teacher"),
                    QStringLiteral("--password"), QStringLiteral("teach123"), QStringLiteral("--project"), TestProject,
                    QStringLiteral("--function"), QStringLiteral("0"), QStringLiteral("--address"),
                    QStringLiteral("127.0.0.1"), QStringLiteral("--port"), QStringLiteral("0")}
            + more,
        Environment(QStringLiteral("tmp-teacher")));
  }

  std::unique_ptr<TTool> Student(quint16 port, const char* login, const char* password, const QString& project)
  {
    return std::make_unique<TTool>(
        QStringList{QStringLiteral("student"), QStringLiteral("--host"), QStringLiteral("127.0.0.1"),
                    QStringLiteral("--port"), QString::number(port), QStringLiteral("--login"),
                    QString::fromLatin1(login), QStringLiteral("--password"), QString::fromLatin1(password),
                    QStringLiteral("--project"), project,
                    // A loaded machine may take longer than the program's 8 s to answer.
                    QStringLiteral("--wait"), QStringLiteral("60")},
        Environment(QStringLiteral("tmp-") + QString::fromLatin1(login) + QString::fromLatin1(password)));
  }

  QTemporaryDir FTemp;
  QString TestProject;
  std::uint32_t TeacherId = 0;
  std::uint32_t AnnaId = 0;
  std::uint32_t BobId = 0;
  std::uint32_t GroupId = 0;
};

}  // namespace

TEST_F(NdclassSessionTest, TwoStudentsTakeATestFromLoginToTheEnd)
{
  auto teacher = Teacher({QStringLiteral("--section"), QStringLiteral("0=anowak"), QStringLiteral("--section"),
                          QStringLiteral("1=3a"), QStringLiteral("--lock"), QStringLiteral("3,17"),
                          QStringLiteral("--duration"), QStringLiteral("900")});
  const QString listening = teacher->Take(QStringLiteral("listening "));
  const quint16 port = listening.section(QLatin1Char(' '), 1).toUShort();
  ASSERT_NE(port, 0) << teacher->Transcript();

  // The refused student hears of it once the teacher's answer comes; it runs beside the others.
  auto refused = Student(port, "anowak", "wrong-one", StudentProject("a := 0"));
  auto anna = Student(port, "anowak", "secret1", StudentProject("anna := 1"));
  auto bob = Student(port, "bkowal", "secret1", StudentProject("bob := 2"));
  EXPECT_EQ(anna->Take(QStringLiteral("accepted ")), QStringLiteral("accepted %1 900 Anna Nowak 3,17").arg(AnnaId))
      << anna->Transcript();
  EXPECT_EQ(bob->Take(QStringLiteral("accepted ")), QStringLiteral("accepted %1 900 Bob Kowal 3,17").arg(BobId))
      << bob->Transcript();
  EXPECT_EQ(teacher->Take(QStringLiteral("accepted %1 ").arg(AnnaId)),
            QStringLiteral("accepted %1 anowak").arg(AnnaId));
  EXPECT_EQ(teacher->Take(QStringLiteral("accepted %1 ").arg(BobId)), QStringLiteral("accepted %1 bkowal").arg(BobId));

  teacher->Write("addtime 60\n");
  EXPECT_EQ(anna->Take(QStringLiteral("addtime")), QStringLiteral("addtime 60"));
  EXPECT_EQ(bob->Take(QStringLiteral("addtime")), QStringLiteral("addtime 60"));
  teacher->Write("what now\n");
  EXPECT_EQ(teacher->Take(QStringLiteral("error")), QStringLiteral("error unknown command what now"));

  // Each round of hand-ins: the teacher's saved file equals the student's own copy byte for byte.
  // The teacher's saved file equals the student's own copy byte for byte, and is his project.
  const auto checkHandIn = [](const QString& sent, const QString& savedLine, const char* statement) {
    EXPECT_TRUE(sent.endsWith(QStringLiteral(" delivered"))) << sent.toStdString();
    const QString saved = TeacherHandInFile(savedLine);
    ASSERT_FALSE(saved.isEmpty());
    const QByteArray bytes = NodrelTest::ReadFileBytes(saved);
    EXPECT_EQ(bytes, NodrelTest::ReadFileBytes(StudentHandInFile(sent))) << saved.toStdString();
    EXPECT_TRUE(bytes.contains(statement)) << "each student hands in his own project";
    EXPECT_TRUE(QFileInfo(saved).absolutePath().endsWith(QStringLiteral("_Loops_1"))) << saved.toStdString();
  };
  const std::tuple<TTool*, std::uint32_t, const char*> students[] = {{anna.get(), AnnaId, "anna := 1"},
                                                                     {bob.get(), BobId, "bob := 2"}};
  teacher->Write("collect\n");
  for (auto [student, id, statement] : students) {
    EXPECT_EQ(student->Take(QStringLiteral("collect")), QStringLiteral("collect")) << student->Transcript();
    checkHandIn(student->Take(QStringLiteral("handin ")), teacher->Take(QStringLiteral("handin %1 ").arg(id)),
                statement);
  }

  EXPECT_EQ(refused->Finish(), 1);
  EXPECT_EQ(refused->Take(QString()),
            QStringLiteral("error The teacher did not accept this sign-in: the login or the password is not correct, "
                           "or this login takes no part in this test."))
      << refused->Transcript();
  EXPECT_EQ(teacher->Take(QStringLiteral("closed 0")), QStringLiteral("closed 0")) << "the refused connection";

  // Ending collects once more and then ends, so each student hands in twice; the last hand-ins
  // are compared once everyone has gone.
  teacher->Write("end\n");
  for (auto [student, id, statement] : students) {
    EXPECT_EQ(student->Finish(), 0) << student->Transcript();
    EXPECT_EQ(student->Take(QStringLiteral("end")), QStringLiteral("end")) << student->Transcript();
  }
  EXPECT_EQ(teacher->Finish(), 0);
  EXPECT_EQ(teacher->Take(QStringLiteral("ended")), QStringLiteral("ended")) << teacher->Transcript();
  for (auto [student, id, statement] : students) {
    checkHandIn(student->Last(QStringLiteral("handin ")), teacher->Last(QStringLiteral("handin %1 ").arg(id)),
                statement);
    EXPECT_EQ(teacher->Take(QStringLiteral("closed %1").arg(id)), QStringLiteral("closed %1").arg(id));
  }
  EXPECT_EQ(teacher->Take(QStringLiteral("error")), QString()) << teacher->Transcript();
}

// A script ends one student's test and, at once, everyone's: what it wrote while the forced end
// waited is done after it, in order.
TEST_F(NdclassSessionTest, ForceEndFollowedAtOnceByTheEndIsHandledFirst)
{
  auto teacher = Teacher(
      {QStringLiteral("--section"), QStringLiteral("0=anowak"), QStringLiteral("--section"), QStringLiteral("1=3a")});
  const quint16 port = teacher->Take(QStringLiteral("listening ")).section(QLatin1Char(' '), 1).toUShort();
  ASSERT_NE(port, 0) << teacher->Transcript();
  auto anna = Student(port, "anowak", "secret1", StudentProject("anna := 1"));
  auto bob = Student(port, "bkowal", "secret1", StudentProject("bob := 2"));
  ASSERT_FALSE(anna->Take(QStringLiteral("accepted ")).isEmpty()) << anna->Transcript();
  ASSERT_FALSE(bob->Take(QStringLiteral("accepted ")).isEmpty()) << bob->Transcript();
  ASSERT_FALSE(teacher->Take(QStringLiteral("accepted %1 ").arg(AnnaId)).isEmpty()) << teacher->Transcript();
  ASSERT_FALSE(teacher->Take(QStringLiteral("accepted %1 ").arg(BobId)).isEmpty()) << teacher->Transcript();

  // A second forced end of hers does nothing; a login not in the test is an error.
  teacher->Write("forceend anowak\nforceend anowak\nforceend nobody\nend\n");
  EXPECT_EQ(anna->Finish(), 0) << anna->Transcript();
  EXPECT_EQ(bob->Finish(), 0) << bob->Transcript();
  EXPECT_EQ(teacher->Finish(), 0) << teacher->Transcript();
  EXPECT_EQ(anna->All(QStringLiteral("end")), QStringList{QStringLiteral("end")}) << anna->Transcript();
  EXPECT_TRUE(anna->All(QStringLiteral("collect")).isEmpty()) << "her test had ended before everyone's";
  EXPECT_EQ(bob->All(QStringLiteral("collect")), QStringList{QStringLiteral("collect")}) << bob->Transcript();
  EXPECT_EQ(bob->All(QStringLiteral("end")), QStringList{QStringLiteral("end")}) << bob->Transcript();

  // Her hand-in and close come first, then the error, then the end of the test.
  const int annaHandIn = teacher->Position(QStringLiteral("handin %1 ").arg(AnnaId));
  const int annaClosed = teacher->Position(QStringLiteral("closed %1").arg(AnnaId));
  const int error = teacher->Position(QStringLiteral("error "));
  const int bobClosed = teacher->Position(QStringLiteral("closed %1").arg(BobId));
  const int ended = teacher->Position(QStringLiteral("ended"));
  EXPECT_GE(annaHandIn, 0) << teacher->Transcript();
  EXPECT_LT(annaHandIn, error) << teacher->Transcript();
  EXPECT_LT(annaClosed, error) << teacher->Transcript();
  EXPECT_LT(error, bobClosed) << teacher->Transcript();
  EXPECT_LT(bobClosed, ended) << teacher->Transcript();
  EXPECT_EQ(teacher->All(QStringLiteral("error ")),
            QStringList{QStringLiteral("error nobody is not a student of the running test")});
  EXPECT_EQ(teacher->All(QStringLiteral("closed %1").arg(AnnaId)).size(), 1);
  // What the teacher holds of hers is her copy's hand-in at the end.
  const QString held = TeacherHandInFile(teacher->Last(QStringLiteral("handin %1 ").arg(AnnaId)));
  EXPECT_EQ(NodrelTest::ReadFileBytes(held),
            NodrelTest::ReadFileBytes(StudentHandInFile(anna->Last(QStringLiteral("handin ")))));
}

// Copy A of a student is force-ended and has half of its end-of-test hand-in on the way when copy
// B of the same login signs in. A is read to its close: the teacher prints A's hand-in and a
// close for the student, while B stays his until the end of the test.
TEST_F(NdclassSessionTest, ASecondCopyDuringAForcedEndLeavesTheFirstOnesHandInAndCloseToIt)
{
  auto teacher = Teacher(
      {QStringLiteral("--section"), QStringLiteral("0=anowak"), QStringLiteral("--section"), QStringLiteral("1=3a")});
  const quint16 port = teacher->Take(QStringLiteral("listening ")).section(QLatin1Char(' '), 1).toUShort();
  ASSERT_NE(port, 0) << teacher->Transcript();

  // Bare copies that speak the protocol as this test says.
  // CLOSEONEND: the end of the test is answered with a close (B); A answers it as this test says.
  const auto connectCopy = [port](bool& accepted, bool closeOnEnd) {
    auto copy = std::unique_ptr<TNDProtocolConnection>(TNDProtocolConnection::ConnectTo(QHostAddress::LocalHost, port));
    TNDProtocolConnection* raw = copy.get();
    QObject::connect(raw, &TNDProtocolConnection::Connected, raw, [raw] {
      QString error;
      raw->Send(TNDLoginMessage{"anowak", PasswordHash(QStringLiteral("secret1"))}, error);
    });
    QObject::connect(raw, &TNDProtocolConnection::MessageReceived, raw,
                     [&accepted, raw, closeOnEnd](const TNDProtocolMessage& message) {
                       accepted = accepted || std::holds_alternative<TNDAcceptMessage>(message);
                       if (closeOnEnd && std::holds_alternative<TNDEndTestMessage>(message))
                         raw->Socket()->disconnectFromHost();
                     });
    return copy;
  };
  const QByteArray workOfA = NodrelTest::ReadFileBytes(StudentProject("first := 1"));
  QByteArray frame;
  QString error;
  ASSERT_TRUE(EncodeFrame(TNDSolutionMessage{AnnaId, QString::fromUtf8(workOfA)}, frame, error));
  bool aAccepted = false;
  bool bAccepted = false;
  std::unique_ptr<TNDProtocolConnection> a = connectCopy(aAccepted, false);
  std::unique_ptr<TNDProtocolConnection> b;
  ASSERT_TRUE(QTest::qWaitFor([&] { return aAccepted && teacher->Printed(QStringLiteral("accepted ")); }, WaitMs));
  QObject::connect(a.get(), &TNDProtocolConnection::MessageReceived, a.get(), [&](const TNDProtocolMessage& message) {
    if (!std::holds_alternative<TNDEndTestMessage>(message)) return;
    a->Socket()->write(frame.left(frame.size() / 2));
    a->Socket()->flush();
    b = connectCopy(bAccepted, true);
  });

  teacher->Write("forceend anowak\n");
  ASSERT_TRUE(QTest::qWaitFor([&] { return bAccepted; }, WaitMs)) << teacher->Transcript();
  ASSERT_TRUE(QTest::qWaitFor(
      [&] {
        return teacher->Printed(QStringLiteral("accepted ")) && teacher->All(QStringLiteral("accepted ")).size() == 2;
      },
      WaitMs))
      << teacher->Transcript();
  a->Socket()->write(frame.mid(frame.size() / 2));
  a->Socket()->flush();
  a->Socket()->disconnectFromHost();
  const QString closed = QStringLiteral("closed %1").arg(AnnaId);
  const QString handIn = QStringLiteral("handin %1 ").arg(AnnaId);
  ASSERT_TRUE(QTest::qWaitFor([&] { return teacher->Printed(closed) && teacher->Printed(handIn); }, WaitMs))
      << teacher->Transcript();
  EXPECT_TRUE(b->IsOpen()) << "the newer copy is not closed";
  const QString answer = TeacherHandInFile(teacher->Last(handIn));
  EXPECT_EQ(NodrelTest::ReadFileBytes(answer), workOfA) << teacher->Transcript();
  EXPECT_TRUE(answer.endsWith(QStringLiteral("/%1_anowak.ndproj").arg(AnnaId))) << answer.toStdString();

  teacher->Write("end\n");
  // B answers the end from this test's event loop.
  ASSERT_TRUE(QTest::qWaitFor([&] { return teacher->Printed(QStringLiteral("ended")); }, WaitMs));
  EXPECT_EQ(teacher->Finish(), 0) << teacher->Transcript();
  EXPECT_EQ(teacher->All(QStringLiteral("closed ")), (QStringList{closed, closed})) << teacher->Transcript();
  EXPECT_TRUE(teacher->Position(closed) < teacher->Position(QStringLiteral("ended")));
}

TEST_F(NdclassSessionTest, TheEndOfInputEndsAnEmptyTest)
{
  auto teacher = Teacher({QStringLiteral("--section"), QStringLiteral("0=3a")});
  ASSERT_TRUE(teacher->Take(QStringLiteral("listening ")).size() > 10) << teacher->Transcript();
  teacher->Process().closeWriteChannel();
  EXPECT_EQ(teacher->Finish(), 0);
  EXPECT_EQ(teacher->Take(QString()), QStringLiteral("ended")) << teacher->Transcript();
}

TEST_F(NdclassSessionTest, ATestThatCannotBeHostedSaysWhy)
{
  const std::string base = "teacher --project '" + TestProject.toStdString() + "' --address 127.0.0.1 ";
  struct TCase {
    std::string Args;
    const char* Out;
    int Status;
  };
  const TCase cases[] = {
      {"--login teacher --password wrong --function 0 --section 0=anowak", "error The login details are not correct.\n",
       1},
      {"--login anowak --password secret1 --function 0 --section 0=anowak",
       "error The login details are not correct.\n", 1},
      {"--login teacher --password teach123 --function 1 --section 0=anowak", "error the project has no function 1\n",
       2},
      {"--login teacher --password teach123 --function 0 --section 2=anowak",
       "error function 0 has no section 2 (it has 2)\n", 2},
      {"--login teacher --password teach123 --function 0 --section 0=nobody",
       "error no user has the login \"nobody\" and no group that name\n", 2},
      {"--login teacher --password teach123 --function 0 --section 0=bkowal --section 1=3a",
       "error the sections must each reach someone, and no student may be in two of them\n", 2},
  };
  for (const TCase& c : cases) {
    const TToolResult result = RunShell(base + c.Args + " < /dev/null");
    EXPECT_EQ(result.Out.toStdString(), c.Out) << c.Args;
    EXPECT_EQ(result.Status, c.Status) << c.Args;
  }
  const TToolResult unreadable =
      RunShell("student --host 127.0.0.1 --port 1 --login anowak --password secret1 --project '"
               + FTemp.filePath(QStringLiteral("missing.ndproj")).toStdString() + "'");
  EXPECT_TRUE(unreadable.Out.startsWith(QStringLiteral("error "))) << unreadable.Out.toStdString();
  EXPECT_EQ(unreadable.Status, 2);
  const TToolResult noWait =
      RunShell("student --host 127.0.0.1 --port 1 --login anowak --password secret1 --project x --wait 0");
  EXPECT_EQ(noWait.Status, 2);
}
