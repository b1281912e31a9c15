/*
 * Checks the lifetime and the reset of the collaboration session. Constructing a TNDSessionModule
 * publishes one global Session with no mode, no blocked actions, no login and not running, and
 * clears that global again when the module goes out of scope. Reset ends the session's state but
 * keeps the login, the time limit, the user id and the test setup.
 */
#include "collab/Session.h"

#include <gtest/gtest.h>

#include <stdexcept>

TEST(CollabSession, ModuleCreatesOneGlobalWithNoSessionAndFreesIt)
{
  // Passes only if no earlier test left a global Session behind.
  ASSERT_EQ(Session, nullptr);
  {
    TNDSessionModule module;
    ASSERT_NE(Session, nullptr);
    EXPECT_EQ(Session->Mode, smNone);
    EXPECT_EQ(Session->BlockedActions.Count(), 0);
    EXPECT_TRUE(Session->Login.isEmpty());
    EXPECT_FALSE(Session->Running);
    // The second module is built inside the assertion, so its refusal is checked against the first
    // module that is still alive.
    EXPECT_THROW(TNDSessionModule second, std::logic_error);
    EXPECT_NE(Session, nullptr) << "a refused second start must leave the first session in place";
  }
  EXPECT_EQ(Session, nullptr);
}

TEST(CollabSession, ResetEndsTheSessionButKeepsTheTestData)
{
  TNDSession s;
  s.Mode = smStudent;
  s.BlockedActions.Assign({2, 42, 80});
  s.LastError = QStringLiteral("x");
  s.DisplayName = QStringLiteral("Anna Nowak");
  s.Login = QStringLiteral("anowak");
  s.Accepted = true;
  s.Running = true;
  s.TimeLimit = 600;
  s.UserId = 7;
  s.Setup.Name = "Test 1";

  EXPECT_TRUE(s.IsBlocked(42));
  EXPECT_FALSE(s.IsBlocked(3));
  // Before the reset, 42 is blocked and 3 is not, so the later false shows that Reset emptied the
  // list.
  s.Reset();

  EXPECT_EQ(s.Mode, smNone);
  EXPECT_EQ(s.BlockedActions.Count(), 0);
  EXPECT_FALSE(s.IsBlocked(42));
  EXPECT_TRUE(s.LastError.isEmpty());
  EXPECT_TRUE(s.DisplayName.isEmpty());
  EXPECT_FALSE(s.Accepted);
  EXPECT_FALSE(s.Running);
  EXPECT_EQ(s.Login, QStringLiteral("anowak"));
  EXPECT_EQ(s.TimeLimit, 600);
  EXPECT_EQ(s.UserId, 7u);
  EXPECT_EQ(s.Setup.Name, "Test 1");
}
