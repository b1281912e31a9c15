#pragma once

#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

// The part a running copy takes in a classroom test.
enum TNDSessionMode : std::int32_t {
  smNone = 0,
  smTeacher = 1,
  smStudent = 2,
};

struct TNDSessionTestSectionCondition {
  std::string Condition;
  bool Required = false;
  std::int32_t Points = 0;
};

struct TNDSessionTestSection {
  QString InitInstructions;
  QString Name;
  std::vector<TNDSessionTestSectionCondition> Conditions;
  std::int64_t FunctionIndex = 0;
  std::uint32_t TargetId = 0;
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

// The classroom session: its mode, the commands it blocks and who is logged in. One global
// instance lives from start-up to exit; every window reaches it through Session only. The
// network side comes with the classroom windows.
class TNDSession {
public:
  TNDSession() = default;
  ~TNDSession();
  TNDSession(const TNDSession&) = delete;
  TNDSession& operator=(const TNDSession&) = delete;

  // Action indexes that stay disabled while they are listed.
  std::vector<std::int32_t> BlockedActions;
  QString LastError;
  TNDSessionMode Mode = smNone;
  bool Accepted = false;
  std::uint32_t UserId = 0;
  std::string StartProject;
  // The teacher's clock at acceptance, in days, and the test's length in seconds (student).
  double ServerTime = 0.0;
  std::int64_t TimeLimit = 0;
  QString Login;
  QString DisplayName;
  bool Running = false;
  TNDSessionTestSetup Setup;

  bool IsBlocked(std::int32_t actionIndex) const;

  // Logging out: back to no session with no blocked commands. Login, the student's test
  // data and the setup stay, as the windows that show them last still read them.
  void Reset();
};

// The global session; null only before start-up creates it and after exit frees it.
extern TNDSession* Session;

// Creates the global session at start-up and frees it at exit; nesting is not allowed.
class TNDSessionModule {
public:
  TNDSessionModule();
  ~TNDSessionModule();
  TNDSessionModule(const TNDSessionModule&) = delete;
  TNDSessionModule& operator=(const TNDSessionModule&) = delete;

private:
  std::unique_ptr<TNDSession> FSession;
};
