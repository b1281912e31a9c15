// A teacher's database, the teacher's open project and sessions that talk over loopback.
//
// Users: "teacher" (a teacher, "Tom Teacher", password "teach123"), who owns the group "3a" with
// "anowak" ("Anna Nowak") and "bkowal" ("Bob Kowal"), and "cwolny" ("Cezary Wolny") in no group;
// every student's password is "secret1". The open project's main function holds: section 0,
// "a := 1" (locked against deleting), section 1 "Second", "b := 2".
#pragma once

#include "collab/Credentials.h"
#include "collab/DayCountDateTime.h"
#include "collab/ProtocolConnection.h"
#include "collab/Session.h"
#include "flowchart/model/AssignBlock.h"
#include "flowchart/model/FunctionFlowchart.h"
#include "flowchart/model/HeadlessEditor.h"
#include "flowchart/model/SectionBlock.h"
#include "tests/collab/DatabaseTestUtil.h"
#include "tests/support/TestSupport.h"

#include <QTcpSocket>
#include <QTest>

#include <map>
#include <memory>
#include <string>

// The bytes of a file; none when it cannot be read.
inline QByteArray FileBytes(const QString& path) { return NodrelTest::ReadFileBytes(path); }

// A valid project document of at least MINBYTES bytes and its own for each SEED: the main function
// of a new project holds assignment blocks "vSEED_K := K" until the document is that long.
inline std::string DistinctProject(int seed, std::size_t minBytes)
{
  TTVCBHeadlessEditor editor;
  TTVCBAlgorithmProject& project = *editor.Project();
  project.Name = "student " + std::to_string(seed);
  TTVCBFunctionFlowchart& main = *project.Flowcharts->MainFlowchart();
  std::string text = project.SaveToString();
  int blocks = 0;
  while (text.size() < minBytes) {
    // Blocks take about 320 bytes: added in batches of half the gap, so a document is saved a few times
    // and ends at most a block over MINBYTES.
    const std::size_t batch = (minBytes - text.size()) / 640 + 1;
    for (std::size_t i = 0; i < batch; ++i, ++blocks)
      main.Root->Body->Add(new TTVCBProjectObjectAssign("v" + std::to_string(seed) + "_" + std::to_string(blocks)
                                                        + " := " + std::to_string(blocks)));
    main.Root->SetEditor(&editor);
    text = project.SaveToString();
  }
  return text;
}

// A student without a session of its own: a bare connection that logs in as the program does,
// hands PROJECT in once accepted and answers the teacher as the program does: a collect with
// the project, the end of the test with the project and then the close, flushed.
struct TRawStudent {
  QByteArray Login;
  QString Password;
  std::string Project;
  // Written before the login, for peers that first try something else.
  QByteArray Prelude;
  // Off: the end of the test is answered with the hand-in only; the test closes when it likes.
  bool CloseOnEnd = true;
  // Off: nothing is handed in of itself, neither on acceptance nor on a collect or the end.
  bool HandsIn = true;

  std::unique_ptr<TNDProtocolConnection> Connection;
  std::uint32_t UserId = 0;
  bool Accepted = false;
  bool Rejected = false;
  bool Closed = false;
  bool Ended = false;
  int HandInsSent = 0;
  QString SendError;

  void Start(quint16 port)
  {
    Connection.reset(TNDProtocolConnection::ConnectTo(QHostAddress::LocalHost, port));
    TNDProtocolConnection* connection = Connection.get();
    QObject::connect(connection, &TNDProtocolConnection::Connected, connection, [this, connection] {
      if (!Prelude.isEmpty()) connection->Socket()->write(Prelude);
      Send(TNDLoginMessage{Login, PasswordHash(Password)});
    });
    QObject::connect(connection, &TNDProtocolConnection::Closed, connection, [this] { Closed = true; });
    QObject::connect(connection, &TNDProtocolConnection::MessageReceived, connection,
                     [this, connection](const TNDProtocolMessage& message) {
                       if (const auto* accept = std::get_if<TNDAcceptMessage>(&message)) {
                         Accepted = true;
                         UserId = accept->UserId;
                         if (HandsIn) HandIn();
                       } else if (std::holds_alternative<TNDRejectMessage>(message)) {
                         Rejected = true;
                       } else if (std::holds_alternative<TNDCollectMessage>(message)) {
                         if (HandsIn) HandIn();
                       } else if (std::holds_alternative<TNDEndTestMessage>(message)) {
                         Ended = true;
                         if (HandsIn) HandIn();
                         if (CloseOnEnd) connection->Socket()->disconnectFromHost();
                       }
                     });
  }

  void HandIn()
  {
    if (Send(TNDSolutionMessage{UserId, QString::fromStdString(Project)})) ++HandInsSent;
  }

  bool Send(const TNDProtocolMessage& message)
  {
    QString error;
    if (Connection->Send(message, error)) return true;
    SendError = error;
    return false;
  }

  bool IsOpen() const { return Connection && Connection->IsOpen(); }
};

class SessionTest : public DatabaseTest {
protected:
  static void SetUpTestSuite() { NodrelTest::EnsureCoreApplication(); }

  void SetUp() override
  {
    DatabaseTest::SetUp();
    FTempFolder = std::make_unique<NodrelTest::TScopedEnvironmentVariable>("TEMP", FTemp.filePath("tmp").toUtf8());
    ASSERT_TRUE(QDir().mkpath(FTemp.filePath("tmp")));
    // Work that can be kept nowhere else goes to the home folder: the test's own.
    FHomeFolder = std::make_unique<NodrelTest::TScopedEnvironmentVariable>("HOME", FTemp.filePath("home").toUtf8());
    ASSERT_TRUE(QDir().mkpath(FTemp.filePath("home")));
    TNDDatabase& db = Fresh();
    TeacherId = db.AddUser("Tom", "Teacher", "teacher", "teach123", 1, 0, -1)->Id;
    GroupId = db.AddGroup("3a", "teacher", 0)->Id;
    AnnaId = db.AddUser("Anna", "Nowak", "anowak", "secret1", 0, 0, -1)->Id;
    BobId = db.AddUser("Bob", "Kowal", "bkowal", "secret1", 0, 0, -1)->Id;
    Join(GroupId, AnnaId);
    Join(GroupId, BobId);
    CezaryId = db.AddUser("Cezary", "Wolny", "cwolny", "secret1", 0, 0, -1)->Id;
    db.Save();

    BuildSourceProject();
    Prepare(Teacher);
    Teacher.Application.ProjectEditor = [this]() -> ITVCBAlgorithmEditor* { return &Source; };
    Teacher.ListenAddress = QHostAddress::LocalHost;
    Teacher.StopWaitMs = 10000;
  }

  void TearDown() override
  {
    Students.clear();
    DatabaseTest::TearDown();
  }

  // Members are linked both ways, as the users manager links them.
  void Join(std::uint32_t group, std::uint32_t user)
  {
    FDatabase.Node(group)->Links.Add(user);
    FDatabase.Node(user)->Links.Add(group);
  }

  // Short waits: a refused login would otherwise take the full eight seconds.
  void Prepare(TNDSession& session)
  {
    session.SetDatabase(&FDatabase);
    session.LoginWaitMs = 3000;
    session.ConnectTimeoutMs = 3000;
  }

  void BuildSourceProject()
  {
    TTVCBFunctionFlowchart& main = *Source.Project()->Flowcharts->MainFlowchart();
    TTVCBProjectObjects& body = *main.Root->Body;
    auto first = std::make_unique<TTVCBProjectObjectSection>(main.Root.get());
    first->Name = "First";
    body.Add(first.release());
    auto a = std::make_unique<TTVCBProjectObjectAssign>("a := 1");
    a->LockDeleting = true;
    body.Add(a.release());
    auto second = std::make_unique<TTVCBProjectObjectSection>(main.Root.get());
    second->Name = "Second";
    body.Add(second.release());
    body.Add(new TTVCBProjectObjectAssign("b := 2"));
    main.Root->SetEditor(&Source);
  }

  // A setup with one section per target, all of the main function from section 0.
  // Tom signs in and starts the test for TARGETS.
  // Keeps in SAVED the file of the newest hand-in the teacher saved for each student.
  void RecordSavedHandIns(std::map<std::uint32_t, QString>& saved)
  {
    QObject::connect(&Teacher, &TNDSession::HandInSaved,
                     [&saved](std::uint32_t id, const QString& file) { saved[id] = file; });
  }

  void TeacherStarts(std::initializer_list<std::uint32_t> targets, std::int64_t duration = 600)
  {
    ASSERT_TRUE(Teacher.TeacherLogin(QStringLiteral("teacher"), QStringLiteral("teach123")));
    Teacher.StartTest(SetupFor(targets, duration));
    ASSERT_TRUE(Teacher.Running);
  }

  TNDSessionTestSetup SetupFor(std::initializer_list<std::uint32_t> targets, std::int64_t duration = 600)
  {
    TNDSessionTestSetup setup;
    setup.Name = "Loops 1";
    setup.Duration = duration;
    setup.Port = 0;
    setup.BlockedActions = {3, 17};
    for (std::uint32_t target : targets) {
      TNDSessionTestSection section;
      section.TargetId = target;
      section.BlockIndex = 0;
      setup.Sections.push_back(section);
    }
    return setup;
  }

  // A student's copy with a project of its own, connected and logged in unless refused.
  struct TStudent {
    TNDSession Session;
    TTVCBHeadlessEditor Editor;
  };
  TStudent& NewStudent()
  {
    Students.push_back(std::make_unique<TStudent>());
    TStudent& student = *Students.back();
    Prepare(student.Session);
    student.Session.Application.ProjectEditor = [&student]() -> ITVCBAlgorithmEditor* { return &student.Editor; };
    return student;
  }
  TStudent& LogIn(const char* login, const char* password = "secret1")
  {
    TStudent& student = NewStudent();
    student.Session.StudentConnect(QString::fromLatin1(login), QString::fromLatin1(password),
                                   QStringLiteral("127.0.0.1"), Teacher.Tcp.Port());
    return student;
  }

  TTVCBHeadlessEditor Source;
  TNDSession Teacher;
  std::vector<std::unique_ptr<TStudent>> Students;
  std::unique_ptr<NodrelTest::TScopedEnvironmentVariable> FTempFolder;
  std::unique_ptr<NodrelTest::TScopedEnvironmentVariable> FHomeFolder;
  std::uint32_t TeacherId = 0;
  std::uint32_t GroupId = 0;
  std::uint32_t AnnaId = 0;
  std::uint32_t BobId = 0;
  std::uint32_t CezaryId = 0;
};
