#pragma once

#include "collab/ZircelHashMap.h"
#include "collab/ZircelHashMapFunction.h"

#include <QPointer>
#include <QString>

#include <cstdint>
#include <string>
#include <vector>

class TNDProtocolConnection;

struct TNDSessionTestSectionCondition {
  std::string Condition;
  bool Required = false;
  std::int32_t Points = 0;
};

// One test section: what a user or a group starts from in one function of the open project.
struct TNDSessionTestSection {
  QString InitInstructions;
  QString Name;
  std::vector<TNDSessionTestSectionCondition> Conditions;
  std::int64_t FunctionIndex = 0;
  // A database node: a user or a group.
  std::uint32_t TargetId = 0;
  // Where the section block stands in the function's top-level list; its successors are the task.
  std::int64_t BlockIndex = 0;
};

// What a teacher prepares for a test. BlockedActions holds indexes into the main window's
// fixed action list, which is why that list never changes its order.
struct TNDSessionTestSetup {
  std::string Name;
  std::int64_t Duration = 0;
  std::vector<TNDSessionTestSection> Sections;
  std::vector<std::int32_t> BlockedActions;
  std::uint16_t Port = 6565;
};

// The date-time every starting project and record carries instead of a real one.
inline constexpr double SessionNoDate = -693593.99999999;

struct TNDSessionStudentInfo {
  std::uint32_t UserId = 0;
  // The starting project, later the last good hand-in (a project document).
  std::string Project;
  double StartTime = SessionNoDate;
  std::int64_t TimeLimit = 0;
  std::vector<TNDSessionTestSectionCondition> Conditions;

  // An empty text leaves the old project.
  void SetProject(const std::string& text);
  // Saturates instead of overflowing.
  void AddTime(std::int64_t seconds);
};

struct TNDSessionTestStudent {
  // The student's connection once logged in; it clears when the connection closes.
  QPointer<TNDProtocolConnection> Socket;
  TNDSessionStudentInfo Info;
  std::int64_t Points = 0;
  std::int64_t MaxPoints = 0;

  void SetInfo(const TNDSessionStudentInfo& info) { Info = info; }
  void SetSocket(TNDProtocolConnection* socket);
  void SetPoints(std::int64_t points) { Points = points; }
  void SetMaxPoints(std::int64_t points) { MaxPoints = points; }
};

// The students of a hosted test by user id. Reading gives a copy: a change is stored back.
using TNDSessionTestSummary = TZircelHashMap<std::uint32_t, TNDSessionTestStudent, TZircelHashMapUInt32Function>;
