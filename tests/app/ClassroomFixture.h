#pragma once

#include "tests/app/MainFormFixture.h"
#include "tests/app/QuizHost.h"

#include "collab/Database.h"
#include "flowchart/model/HeadlessEditor.h"
#include "ui/dialogs/DialogService.h"

#include <QTest>
#include <QTimer>

#include <map>
#include <optional>

// A main window with a classroom database in the test's own folder: a teacher, Tom, and a
// student, Anna. The window's session can sign in as Tom, or as Anna to a second session in this
// process that hosts a test for her on 127.0.0.1. Questions and error dialogs go to Dialogs.
class ClassroomFixture : public MainFormFixture {
protected:
  void SetUp() override
  {
    MainFormFixture::SetUp();
    if (HasFatalFailure()) return;
    FPreviousDialogs = SetDialogService(&Dialogs);
    FTempFolder.emplace("TEMP", FTemp.filePath("tmp").toUtf8());
    ASSERT_TRUE(QDir().mkpath(FTemp.filePath("tmp")));
    Database.SetFileName(FTemp.filePath("classroom.nddb"));
    Database.PasswordIterations = 2;
    ASSERT_TRUE(Database.Open(QStringLiteral("nodrel-admin")));
    Database.AddUser("Tom", "Teacher", "teacher", "teach123", 1, 0, -1);
    AnnaId = Database.AddUser("Anna", "Nowak", "anowak", "secret1", 0, 0, -1)->Id;
    Database.Save();
    Session->SetDatabase(&Database);
    QObject::connect(Session, &TNDSession::ErrorReported, [this](const QString& e) { Errors << e; });
  }
  void TearDown() override
  {
    if (Teacher.Running) Teacher.StopTest();
    if (Session != nullptr) {
      Session->Reset();
      Session->SetDatabase(nullptr);
    }
    MainFormFixture::TearDown();
    SetDialogService(FPreviousDialogs);
  }

  void SignInAsTeacher()
  {
    ASSERT_TRUE(Session->TeacherLogin(QStringLiteral("teacher"), QStringLiteral("teach123")))
        << Session->LastError.toStdString();
    Form->UpdateAllActions();
  }

  // The second session signs Tom in and hosts a test of DURATION seconds for Anna, blocking
  // BLOCKED; the window's session then signs Anna in to it, as the welcome window would, and the
  // countdown is switched on as the student's sign-in does.
  void SignInAsStudent(std::int64_t duration = 600, std::vector<std::int32_t> blocked = {})
  {
    ASSERT_NO_FATAL_FAILURE(HostQuiz(Teacher, Database, TeacherEditor, AnnaId, duration, std::move(blocked)));
    QObject::connect(&Teacher, &TNDSession::HandInSaved,
                     [this](std::uint32_t id, const QString& file) { HandIns[id].push_back(file); });
    ASSERT_TRUE(Session->StudentConnect(QStringLiteral("anowak"), QStringLiteral("secret1"),
                                        QStringLiteral("127.0.0.1"), Teacher.Tcp.Port()))
        << Session->LastError.toStdString();
    Form->SessionTimer->start();
    Form->UpdateAllActions();
  }

  TNDScriptedDialogService Dialogs;
  TNDDatabase Database;
  TTVCBHeadlessEditor TeacherEditor;
  TNDSession Teacher;
  std::optional<NodrelTest::TScopedEnvironmentVariable> FTempFolder;
  std::uint32_t AnnaId = 0;
  // The files the hosting session saved, by student, in order.
  std::map<std::uint32_t, std::vector<QString>> HandIns;
  QStringList Errors;

private:
  TNDDialogService* FPreviousDialogs = nullptr;
};
