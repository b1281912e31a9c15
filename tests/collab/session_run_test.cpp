/*
 * Tests a teacher's session while a test runs with students signed in. The tests cover hand-ins
 * written on both sides, added time, stopping the test, a student's log-out, a hand-in while the
 * connection is down, a legacy password entry upgraded on disk, a repeated stop and a second
 * log-in on one connection. The fixture starts the teacher for the group before each test and
 * records each saved hand-in in Saved. It also gathers the teacher's reported errors so failed
 * waits can print them. Accepted signs a student in and loads the teacher's start project into
 * that student's editor.
 */
#include "tests/collab/SessionTestUtil.h"

#include "collab/KeptCopy.h"

#include "collab/Credentials.h"
#include "collab/PasswordEntry.h"
#include "collab/ProtocolConnection.h"
#include "collab/ProtocolServer.h"
#include "flowchart/model/AlgorithmProject.h"
#include "platform/PrivateTempFolder.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QFileInfo>

#include <limits>

namespace {

}  // namespace

class SessionRunTest : public SessionTest {
protected:
  // The base SetUp runs first; the teacher is then started for GroupId, and a fatal failure there
  // ends the test before any hooks are connected.
  void SetUp() override
  {
    SessionTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(TeacherStarts({GroupId}));
    RecordSavedHandIns(Saved);
    QObject::connect(&Teacher, &TNDSession::ErrorReported, [this](const QString& e) { Errors << e; });
  }

  // Returns the student even when the log-in was refused, so the EXPECT records the failure with
  // LastError but the test goes on.
  TStudent& Accepted(const char* login)
  {
    TStudent& student = LogIn(login);
    EXPECT_TRUE(student.Session.Accepted) << student.Session.LastError.toStdString();
    student.Editor.Project()->LoadFromString(student.Session.StartProject);
    return student;
  }

  // Keyed by student id; each value is the path of the file the teacher wrote for that hand-in.
  std::map<std::uint32_t, QString> Saved;
  QStringList Errors;
};

TEST_F(SessionRunTest, HandInIsSavedAsSentUnderTheTestsFolder)
{
  TStudent& anna = Accepted("anowak");
  // Adding a statement marks the project modified, so the later Modified check shows that handing
  // in saved it.
  anna.Editor.Project()->Flowcharts->MainFlowchart()->Root->Body->Add(new TTVCBProjectObjectAssign("c := 3"));
  QString submitted;
  bool delivered = false;
  QObject::connect(&anna.Session, &TNDSession::ProjectSubmitted, [&](const QString& file, bool d) {
    submitted = file;
    delivered = d;
  });
  anna.Session.SubmitProject();
  ASSERT_TRUE(QTest::qWaitFor([&] { return delivered; }, 5000)) << "gone out once written whole";
  EXPECT_EQ(QFileInfo(submitted).fileName(),
            StudentFileBaseName("Loops 1", QStringLiteral("anowak"), AnnaId) + QStringLiteral(".ndproj"));
  // The error text from PrivateTempFolder is discarded; only the folder path is compared.
  EXPECT_EQ(QFileInfo(submitted).absolutePath(), QFileInfo([] {
                                                   QString e;
                                                   return PrivateTempFolder(&e);
                                                 }())
                                                     .absoluteFilePath());
  EXPECT_FALSE(anna.Editor.Project()->Modified) << "handing in saves the project";

  ASSERT_TRUE(QTest::qWaitFor([&] { return Saved.count(AnnaId) != 0; }, 5000)) << Errors.join("\n").toStdString();
  const QString saved = Saved[AnnaId];
  EXPECT_EQ(FileBytes(saved), FileBytes(submitted));
  // The teacher's copy is named "<id>_<login>.ndproj" and lies in a per-test folder ending
  // "_Loops_1" under nodrel-data/handins.
  EXPECT_EQ(QFileInfo(saved).fileName(), QStringLiteral("%1_anowak.ndproj").arg(AnnaId));
  EXPECT_EQ(QFileInfo(saved).absolutePath(), Teacher.HandInFolder());
  EXPECT_TRUE(QFileInfo(Teacher.HandInFolder()).fileName().endsWith(QStringLiteral("_Loops_1")));
  EXPECT_TRUE(Teacher.HandInFolder().startsWith(FTemp.filePath("nodrel-data/handins/")));
  // Every group and other permission bit; the handins folder must have none of them set.
  const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup
                                          | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
  EXPECT_EQ(QFileInfo(FTemp.filePath("nodrel-data/handins")).permissions() & others, QFileDevice::Permissions())
      << "other users of the machine cannot read the students' work";
  EXPECT_EQ(Teacher.Summary.GetItem(AnnaId).Info.Project, FileBytes(submitted).toStdString());
}

TEST_F(SessionRunTest, AddTimeReachesTheStudentAndTheRecord)
{
  TStudent& anna = Accepted("anowak");
  // Anna starts at 600, like Bob: 600 + 120 - 20 = 700. Bob has no connection, so he keeps 600.
  Teacher.AddTime(120);
  Teacher.AddTime(-20);
  ASSERT_TRUE(QTest::qWaitFor([&] { return anna.Session.TimeLimit == 700; }, 5000)) << anna.Session.TimeLimit;
  EXPECT_EQ(Teacher.Summary.GetItem(AnnaId).Info.TimeLimit, 700);
  EXPECT_EQ(Teacher.Summary.GetItem(BobId).Info.TimeLimit, 600) << "no connection, no extra time";

  // Adding int64 max to 700 must end at max on both sides rather than wrap round.
  Teacher.AddTime(std::numeric_limits<std::int64_t>::max());
  ASSERT_TRUE(
      QTest::qWaitFor([&] { return anna.Session.TimeLimit == std::numeric_limits<std::int64_t>::max(); }, 5000));
  EXPECT_EQ(Teacher.Summary.GetItem(AnnaId).Info.TimeLimit, std::numeric_limits<std::int64_t>::max());
}

TEST_F(SessionRunTest, StopTestCollectsEveryHandInBeforeClosing)
{
  TStudent& anna = Accepted("anowak");
  TStudent& bob = Accepted("bkowal");
  // StopTest returns only after both hand-ins are saved, because Saved is checked at once without
  // waiting. All connections are also closed, so no socket maps to a student id.
  Teacher.StopTest();
  EXPECT_FALSE(Teacher.Running);
  EXPECT_EQ(Saved.size(), 2u) << Errors.join("\n").toStdString();
  EXPECT_TRUE(Teacher.Tcp.Connections().empty());
  EXPECT_TRUE(Teacher.Summary.GetItem(AnnaId).Socket.isNull());
  EXPECT_EQ(Teacher.StudentIdBySocket(nullptr), 0u);
  for (TStudent* student : {&anna, &bob}) {
    // Each student's side stays in student mode, but its client is no longer open.
    EXPECT_EQ(student->Session.Mode, smStudent) << "the student's side stays until the log-out";
    EXPECT_FALSE(student->Session.Tcp.Client && student->Session.Tcp.Client->IsOpen());
  }
}

TEST_F(SessionRunTest, StudentsLogOutClosesTheConnectionAfterTheHandIn)
{
  TStudent& anna = Accepted("anowak");
  std::uint32_t closed = 0;
  QObject::connect(&Teacher, &TNDSession::StudentClosed, [&](std::uint32_t id) { closed = id; });
  // Reset runs straight after the submit. The teacher must still take in the hand-in before it
  // sees the close.
  anna.Session.SubmitProject();
  anna.Session.Reset();
  EXPECT_EQ(anna.Session.Mode, smNone);
  EXPECT_EQ(anna.Session.BlockedActions.Count(), 0);
  ASSERT_TRUE(QTest::qWaitFor([&] { return closed == AnnaId; }, 5000));
  // Taken before the close was seen; its file is written a moment later.
  EXPECT_EQ(Teacher.Summary.GetItem(AnnaId).Info.Project,
            FileBytes(anna.Session.StudentCopyFileName(nullptr)).toStdString())
      << "the hand-in sent just before the log-out arrives";
  EXPECT_TRUE(QTest::qWaitFor([&] { return Saved.count(AnnaId) == 1; }, 5000));
  EXPECT_TRUE(Teacher.Summary.GetItem(AnnaId).Socket.isNull());
}

TEST_F(SessionRunTest, HandInWithTheConnectionDownIsKeptLocallyAndSaysSo)
{
  TStudent& anna = Accepted("anowak");
  // The server closes every connection; the wait ends once Anna's client has no open connection.
  Teacher.Tcp.Server->CloseAll();
  ASSERT_TRUE(QTest::qWaitFor([&] { return !anna.Session.Tcp.Client || !anna.Session.Tcp.Client->IsOpen(); }, 5000));
  QString error;
  // Starts true so that the check below shows the signal reported false. With no connection the
  // submit reports at once, so no wait is needed.
  bool delivered = true;
  QString submitted;
  QObject::connect(&anna.Session, &TNDSession::ErrorReported, [&](const QString& e) { error = e; });
  QObject::connect(&anna.Session, &TNDSession::ProjectSubmitted, [&](const QString& file, bool d) {
    submitted = file;
    delivered = d;
  });
  anna.Session.SubmitProject();
  EXPECT_FALSE(delivered);
  EXPECT_TRUE(QFileInfo::exists(submitted));
  EXPECT_TRUE(error.contains(submitted)) << error.toStdString();
  EXPECT_TRUE(error.contains(QStringLiteral("could not be handed in"))) << error.toStdString();
}

TEST_F(SessionRunTest, LegacyPasswordEntryIsUpgradedAndSavedWhenTheTestEnds)
{
  // Bob gets a legacy entry built from the digest, and it is saved to disk. Signing in upgrades it
  // in memory only.
  FDatabase.StorePasswordEntry(*FDatabase.Node(BobId), PasswordHash(QStringLiteral("secret1")).toLatin1());
  FDatabase.Save();
  Accepted("bkowal");
  // Loads a fresh database from the same file, so the result shows what is on disk rather than in
  // memory.
  const auto entryOnDisk = [this] {
    TNDDatabase disk;
    disk.SetFileName(FDatabase.FileName());
    disk.Load();
    return PasswordEntryInfo(disk.UserProperty(*disk.Node(BobId), "password").AsBytes()).Form;
  };
  EXPECT_EQ(PasswordEntryInfo(FDatabase.UserProperty(*FDatabase.Node(BobId), "password").AsBytes()).Form,
            TNDPasswordEntryForm::Pbkdf2);
  EXPECT_EQ(entryOnDisk(), TNDPasswordEntryForm::Legacy) << "the file is written once, when the test ends";
  Teacher.StopTest();
  EXPECT_EQ(entryOnDisk(), TNDPasswordEntryForm::Pbkdf2);
}

TEST_F(SessionRunTest, StopTestRequestedAgainWhileItWaitsIsIgnored)
{
  Accepted("anowak");
  int stops = 0;
  // Calling StopTest again from within HandInSaved, while the first call waits, must not break the
  // stop.
  QObject::connect(&Teacher, &TNDSession::HandInSaved, [&] {
    ++stops;
    Teacher.StopTest();
  });
  Teacher.StopTest();
  EXPECT_GE(stops, 1);
  EXPECT_FALSE(Teacher.Running);
  EXPECT_TRUE(Teacher.Tcp.Connections().empty());
}

TEST_F(SessionRunTest, LoggingInAgainAsAnotherStudentLetsGoOfTheFirst)
{
  // A raw connection, so the test can log in twice on one socket and send any message.
  QPointer<TNDProtocolConnection> peer = TNDProtocolConnection::ConnectTo(QHostAddress::LocalHost, Teacher.Tcp.Port());
  int accepts = 0;
  QObject::connect(peer, &TNDProtocolConnection::MessageReceived, [&](const TNDProtocolMessage& message) {
    accepts += std::holds_alternative<TNDAcceptMessage>(message) ? 1 : 0;
  });
  ASSERT_TRUE(QTest::qWaitFor([&] { return peer->Socket()->state() == QAbstractSocket::ConnectedState; }, 5000));
  QString error;
  const QString digest = PasswordHash(QStringLiteral("secret1"));
  ASSERT_TRUE(peer->Send(TNDLoginMessage{"anowak", digest}, error));
  ASSERT_TRUE(QTest::qWaitFor([&] { return accepts == 1; }, 5000));
  // Both students use secret1, so the same digest serves. The second acceptance detaches Anna and
  // gives the only connection to Bob.
  ASSERT_TRUE(peer->Send(TNDLoginMessage{"bkowal", digest}, error));
  ASSERT_TRUE(QTest::qWaitFor([&] { return accepts == 2; }, 5000));
  EXPECT_TRUE(Teacher.Summary.GetItem(AnnaId).Socket.isNull());
  EXPECT_EQ(Teacher.StudentIdBySocket(Teacher.Tcp.Connections().front()), BobId);

  // A hand-in for Anna's id on Bob's connection makes the teacher close it, and nothing is saved.
  ASSERT_TRUE(peer->Send(TNDSolutionMessage{AnnaId, QString::fromStdString(Source.Project()->SaveToString())}, error));
  EXPECT_TRUE(QTest::qWaitFor([&] { return peer.isNull() || !peer->IsOpen(); }, 5000)) << "a hand-in for another id";
  EXPECT_TRUE(Saved.empty());
  // The QPointer is null if the connection was already deleted, so it is deleted only while it
  // still exists.
  if (peer) delete peer;
}
