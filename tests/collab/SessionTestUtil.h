// A teacher's database, the teacher's open project and sessions that talk over loopback.
//
// Users: "teacher" (a teacher, "Tom Teacher", password "teach123"), who owns the group "3a" with
// "anowak" ("Anna Nowak") and "bkowal" ("Bob Kowal"), and "cwolny" ("Cezary Wolny") in no group;
// every student's password is "secret1". The open project's main function holds: section 0,
// "a := 1" (locked against deleting), section 1 "Second", "b := 2".
#pragma once

#include "collab/DayCountDateTime.h"
#include "collab/Session.h"
#include "flowchart/model/AssignBlock.h"
#include "flowchart/model/FunctionFlowchart.h"
#include "flowchart/model/HeadlessEditor.h"
#include "flowchart/model/SectionBlock.h"
#include "tests/collab/DatabaseTestUtil.h"

#include <QTest>

#include <memory>

class SessionTest : public DatabaseTest {
protected:
  static void SetUpTestSuite() { NodrelTest::EnsureCoreApplication(); }

  void SetUp() override
  {
    DatabaseTest::SetUp();
    FTempFolder = std::make_unique<NodrelTest::TScopedEnvironmentVariable>("TEMP", FTemp.filePath("tmp").toUtf8());
    ASSERT_TRUE(QDir().mkpath(FTemp.filePath("tmp")));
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
  std::uint32_t TeacherId = 0;
  std::uint32_t GroupId = 0;
  std::uint32_t AnnaId = 0;
  std::uint32_t BobId = 0;
  std::uint32_t CezaryId = 0;
};
