#include "tests/app/MainFormFixture.h"

#include "app/ActionList.h"
#include "collab/Database.h"
#include "flowchart/model/HeadlessEditor.h"

#include <QTest>

#include <map>

// A student's main window against a teacher's session in this process, over loopback.
class MainWindowClassroomTest : public MainFormFixture {
protected:
  void SetUp() override
  {
    MainFormFixture::SetUp();
    if (HasFatalFailure()) return;
    FTempFolder.emplace("TEMP", FTemp.filePath("tmp").toUtf8());
    ASSERT_TRUE(QDir().mkpath(FTemp.filePath("tmp")));
    FDatabase.SetFileName(FTemp.filePath("teacher.nddb"));
    FDatabase.PasswordIterations = 2;
    ASSERT_TRUE(FDatabase.Open(QStringLiteral("nodrel-admin")));
    FDatabase.AddUser("Tom", "Teacher", "teacher", "teach123", 1, 0, -1);
    AnnaId = FDatabase.AddUser("Anna", "Nowak", "anowak", "secret1", 0, 0, -1)->Id;
    FDatabase.Save();

    Teacher.SetDatabase(&FDatabase);
    Teacher.ListenAddress = QHostAddress::LocalHost;
    Teacher.Application.ProjectEditor = [this]() -> ITVCBAlgorithmEditor* { return &Source; };
    ASSERT_TRUE(Teacher.TeacherLogin(QStringLiteral("teacher"), QStringLiteral("teach123")));
    TNDSessionTestSetup setup;
    setup.Name = "Quiz";
    setup.Duration = 600;
    setup.Port = 0;
    TNDSessionTestSection section;
    section.TargetId = AnnaId;
    section.BlockIndex = -1;
    setup.Sections.push_back(section);
    Teacher.StartTest(setup);
    ASSERT_TRUE(Teacher.Running);
    QObject::connect(&Teacher, &TNDSession::HandInSaved, [this](std::uint32_t id, const QString&) { ++HandIns[id]; });

    ASSERT_TRUE(Session->StudentConnect(QStringLiteral("anowak"), QStringLiteral("secret1"),
                                        QStringLiteral("127.0.0.1"), Teacher.Tcp.Port()))
        << Session->LastError.toStdString();
    Form->UpdateAllActions();
  }
  void TearDown() override
  {
    if (Session != nullptr) Session->Reset();
    MainFormFixture::TearDown();
  }

  TNDDatabase FDatabase;
  TTVCBHeadlessEditor Source;
  TNDSession Teacher;
  std::optional<NodrelTest::TScopedEnvironmentVariable> FTempFolder;
  std::uint32_t AnnaId = 0;
  std::map<std::uint32_t, int> HandIns;
};

TEST_F(MainWindowClassroomTest, SyncChangesHandsTheOpenProjectIn)
{
  QAction* update = Form->ActionList1->Action(ActionIndex("acProjectUpdate"));
  ASSERT_TRUE(update->isEnabled());
  update->trigger();
  ASSERT_TRUE(QTest::qWaitFor([this] { return HandIns[AnnaId] == 1; }, 5000));
  EXPECT_FALSE(Form->Editor->Project()->Modified);
  EXPECT_TRUE(QString::fromStdString(Form->Editor->Project()->FileName).startsWith(FTemp.filePath("tmp/nodrel-")));
  EXPECT_EQ(Session->Mode, smStudent);
}

TEST_F(MainWindowClassroomTest, ClosingTheWindowHandsInAndLogsOut)
{
  Form->show();
  std::uint32_t closed = 0;
  QObject::connect(&Teacher, &TNDSession::StudentClosed, [&closed](std::uint32_t id) { closed = id; });
  EXPECT_TRUE(Form->close()) << "a student's window closes without the save question";
  EXPECT_EQ(Session->Mode, smNone);
  ASSERT_TRUE(QTest::qWaitFor([&] { return closed == AnnaId; }, 5000));
  EXPECT_TRUE(QTest::qWaitFor([&] { return HandIns[AnnaId] == 1; }, 5000)) << "the hand-in arrives before the close";
}
