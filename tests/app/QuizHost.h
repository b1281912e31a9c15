#pragma once
// A teacher hosting the test "Quiz" for Anna on 127.0.0.1 in the test's own process, for the
// welcome window's and the main window's classroom tests to sign in to.

#include "collab/Database.h"
#include "collab/Session.h"
#include "flowchart/model/HeadlessEditor.h"

#include <QHostAddress>

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

// A new database in FILE with Tom, a teacher, and Anna; returns Anna's id.
inline std::uint32_t SeedTeacherDatabase(TNDDatabase& db, const QString& file)
{
  db.PasswordIterations = 2;
  db.SetFileName(file);
  EXPECT_TRUE(db.Open(QStringLiteral("nodrel-admin")));
  db.AddUser("Tom", "Teacher", "teacher", "teach123", 1, 0, -1);
  const std::uint32_t anna = db.AddUser("Anna", "Nowak", "anowak", "secret1", 0, 0, -1)->Id;
  db.Save();
  return anna;
}

// TEACHER, over DB and with the projects of EDITOR, signs Tom in and starts "Quiz" of DURATION
// seconds for STUDENT, blocking BLOCKED.
inline void HostQuiz(TNDSession& teacher, TNDDatabase& db, TTVCBHeadlessEditor& editor, std::uint32_t student,
                     std::int64_t duration = 600, std::vector<std::int32_t> blocked = {})
{
  teacher.SetDatabase(&db);
  teacher.ListenAddress = QHostAddress::LocalHost;
  teacher.Application.ProjectEditor = [&editor]() -> ITVCBAlgorithmEditor* { return &editor; };
  ASSERT_TRUE(teacher.TeacherLogin(QStringLiteral("teacher"), QStringLiteral("teach123")))
      << teacher.LastError.toStdString();
  TNDSessionTestSetup setup;
  setup.Name = "Quiz";
  setup.Duration = duration;
  setup.Port = 0;
  setup.BlockedActions = std::move(blocked);
  TNDSessionTestSection section;
  section.TargetId = student;
  section.BlockIndex = -1;
  setup.Sections.push_back(section);
  teacher.StartTest(setup);
  ASSERT_TRUE(teacher.Running);
}
