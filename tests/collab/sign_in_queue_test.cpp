// The order of the teacher's password checks, without sockets: which checks start, for whom, in
// which order, and what is dropped.

#include "collab/SignInQueue.h"
#include "collab/SignInThrottle.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using TAdded = TNDSignInQueue::TAdded;

TNDSignInQueue::TTry Try(TNDSignInQueue::TTryId id, const char* address, const char* login, const char* password)
{
  return {id, QString::fromLatin1(address), QByteArray(login), QString::fromLatin1(password)};
}

// "login/password@address" of each check, in the order given.
std::vector<std::string> Names(const std::vector<TNDSignInQueue::TCheck>& checks)
{
  std::vector<std::string> names;
  for (const TNDSignInQueue::TCheck& check : checks)
    names.push_back((check.Login + "/" + check.Digest.toLatin1() + "@" + check.Address.toLatin1()).toStdString());
  return names;
}

// Runs the queue one check at a time to the end and gives the checks in the order they started.
std::vector<std::string> RunOneByOne(TNDSignInQueue& queue, std::size_t atMost = 1000)
{
  std::vector<TNDSignInQueue::TCheck> order;
  while (order.size() < atMost) {
    const std::vector<TNDSignInQueue::TCheck> started = queue.TakeStartable();
    if (started.empty()) break;
    for (const TNDSignInQueue::TCheck& check : started) {
      order.push_back(check);
      queue.Finish(check.Id);
    }
  }
  return Names(order);
}

TEST(SignInQueueTest, ALoginHasOneCheckAndTheSamePasswordTakesItsResult)
{
  TNDSignInQueue queue(4);
  EXPECT_EQ(queue.Add(Try(1, "127.0.0.2", "anna", "right")), TAdded::Queued);
  EXPECT_EQ(queue.Add(Try(2, "127.0.0.9", "anna", "guess1")), TAdded::Queued);
  EXPECT_EQ(queue.Add(Try(3, "127.0.0.2", "anna", "right")), TAdded::Queued);
  EXPECT_EQ(queue.Add(Try(4, "127.0.0.9", "anna", "guess2")), TAdded::Queued);
  EXPECT_EQ(queue.Add(Try(5, "127.0.0.3", "anna", "guess1")), TAdded::Queued);
  EXPECT_EQ(queue.Add(Try(5, "127.0.0.3", "anna", "guess1")), TAdded::AlreadyThere);

  // One check per login, however many slots are free.
  const std::vector<TNDSignInQueue::TCheck> first = queue.TakeStartable();
  ASSERT_EQ(Names(first), std::vector<std::string>{"anna/right@127.0.0.2"});
  EXPECT_TRUE(queue.TakeStartable().empty()) << "the login's next check waits for this one";
  // A retry that comes while the check runs joins it.
  EXPECT_EQ(queue.Add(Try(6, "127.0.0.2", "anna", "right")), TAdded::Joined);
  EXPECT_EQ(queue.Finish(first[0].Id), (std::vector<TNDSignInQueue::TTryId>{1, 3, 6}));

  // The next check serves both tries with "guess1", from two addresses, at once.
  const std::vector<TNDSignInQueue::TCheck> second = queue.TakeStartable();
  ASSERT_EQ(Names(second), std::vector<std::string>{"anna/guess1@127.0.0.9"});
  EXPECT_EQ(queue.Finish(second[0].Id), (std::vector<TNDSignInQueue::TTryId>{2, 5}));
  EXPECT_EQ(RunOneByOne(queue), std::vector<std::string>{"anna/guess2@127.0.0.9"});
  EXPECT_EQ(queue.QueuedTries(), 0u);
}

TEST(SignInQueueTest, ChecksAndTheTriesForOneLoginAreServedInTurnByAddress)
{
  struct TCase {
    const char* Name;
    std::vector<TNDSignInQueue::TTry> Tries;
    std::vector<std::string> Order;
  };
  const TCase cases[] = {
      {"a guesser's many logins take one turn in each round",
       {Try(1, "g", "x1", "p"), Try(2, "g", "x2", "p"), Try(3, "g", "x3", "p"), Try(4, "a", "anna", "s"),
        Try(5, "b", "bob", "s"), Try(6, "g", "x4", "p")},
       {"x1/p@g", "anna/s@a", "bob/s@b", "x2/p@g", "x3/p@g", "x4/p@g"}},
      {"a class behind one address gets every other turn while another address guesses",
       {Try(1, "g", "x1", "p"), Try(2, "g", "x2", "p"), Try(3, "g", "x3", "p"), Try(4, "g", "x4", "p"),
        Try(5, "c", "s1", "s"), Try(6, "c", "s2", "s"), Try(7, "c", "s3", "s")},
       {"x1/p@g", "s1/s@c", "x2/p@g", "s2/s@c", "x3/p@g", "s3/s@c", "x4/p@g"}},
      {"the tries for one login: a guesser's passwords take turns with the student's",
       {Try(1, "g", "anna", "p1"), Try(2, "g", "anna", "p2"), Try(3, "g", "anna", "p3"), Try(4, "a", "anna", "s")},
       {"anna/p1@g", "anna/s@a", "anna/p2@g", "anna/p3@g"}},
      {"a guesser's tries for the students' own logins do not hold them back",
       {Try(1, "g", "anna", "p"), Try(2, "g", "bob", "p"), Try(3, "g", "carl", "p"), Try(4, "a", "anna", "s"),
        Try(5, "b", "bob", "s"), Try(6, "c", "carl", "s")},
       {"anna/p@g", "anna/s@a", "bob/s@b", "carl/s@c", "bob/p@g", "carl/p@g"}},
      {"nobody else: one address is served as it came",
       {Try(1, "c", "s1", "s"), Try(2, "c", "s2", "s"), Try(3, "c", "s3", "s")},
       {"s1/s@c", "s2/s@c", "s3/s@c"}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TNDSignInQueue queue(1);
    for (const TNDSignInQueue::TTry& attempt : c.Tries)
      queue.Add(attempt);
    EXPECT_EQ(RunOneByOne(queue), c.Order);
  }
}

// A try whose login has a check running lets the next address go first, and keeps its place.
TEST(SignInQueueTest, ATryForALoginBeingCheckedKeepsItsPlace)
{
  TNDSignInQueue queue(2);
  queue.Add(Try(1, "g", "anna", "p1"));
  queue.Add(Try(2, "a", "anna", "s"));
  queue.Add(Try(3, "b", "bob", "s"));
  queue.Add(Try(4, "g", "carl", "p1"));
  const std::vector<TNDSignInQueue::TCheck> first = queue.TakeStartable();
  EXPECT_EQ(Names(first), (std::vector<std::string>{"anna/p1@g", "bob/s@b"}));
  queue.Finish(first[0].Id);
  EXPECT_EQ(Names(queue.TakeStartable()), std::vector<std::string>{"anna/s@a"});
}

TEST(SignInQueueTest, AWaitingCheckIsDroppedOnlyWhenEveryoneWaitingForItHasGone)
{
  TNDSignInQueue queue(1);
  queue.Add(Try(1, "a", "anna", "s"));
  queue.Add(Try(2, "g", "bob", "guess"));
  queue.Add(Try(3, "g", "bob", "guess"));
  queue.Add(Try(4, "g", "carl", "guess"));
  queue.Add(Try(5, "b", "bob", "s"));
  const std::vector<TNDSignInQueue::TCheck> running = queue.TakeStartable();
  ASSERT_EQ(Names(running), std::vector<std::string>{"anna/s@a"});

  // Gone before their turn: carl's try goes, bob's guess stays while one of its two connections is
  // open.
  queue.Withdraw(4);
  queue.Withdraw(2);
  EXPECT_EQ(queue.WaitingTries(), 2u);
  // A started check is never dropped, and its result goes to nobody who has gone.
  queue.Withdraw(1);
  EXPECT_EQ(queue.RunningChecks(), 1);
  EXPECT_TRUE(queue.Finish(running[0].Id).empty());
  EXPECT_EQ(RunOneByOne(queue), (std::vector<std::string>{"bob/guess@g", "bob/s@b"}));

  // The guesser closes both: bob's own check comes next, and no guess is ever checked.
  queue.Add(Try(6, "g", "bob", "guess"));
  queue.Add(Try(7, "b", "bob", "s"));
  queue.Withdraw(6);
  EXPECT_EQ(RunOneByOne(queue), std::vector<std::string>{"bob/s@b"});
  EXPECT_EQ(queue.QueuedTries(), 0u);
  EXPECT_EQ(queue.RunningChecks(), 0);
}

TEST(SignInQueueTest, TriesBeyondTheBoundWaitUnansweredAndComeInInTurn)
{
  TNDSignInQueue queue(1, 3);
  EXPECT_EQ(queue.Add(Try(1, "g", "x1", "p")), TAdded::Queued);
  EXPECT_EQ(queue.Add(Try(2, "g", "x2", "p")), TAdded::Queued);
  EXPECT_EQ(queue.Add(Try(3, "g", "x3", "p")), TAdded::Queued);
  EXPECT_EQ(queue.Add(Try(4, "g", "x4", "p")), TAdded::Parked);
  EXPECT_EQ(queue.Add(Try(5, "g", "x5", "p")), TAdded::Parked);
  EXPECT_EQ(queue.Add(Try(6, "a", "anna", "s")), TAdded::Parked);
  EXPECT_TRUE(queue.IsParked(6));
  EXPECT_FALSE(queue.IsParked(1));
  EXPECT_EQ(queue.QueuedTries(), 3u);

  // A parked try that goes is forgotten; room lets the parked in by address in turn.
  queue.Withdraw(5);
  queue.Withdraw(2);
  EXPECT_FALSE(queue.IsParked(4)) << "the first parked came in";
  EXPECT_TRUE(queue.IsParked(6));
  EXPECT_EQ(RunOneByOne(queue), (std::vector<std::string>{"x1/p@g", "x3/p@g", "anna/s@a", "x4/p@g"}));
  EXPECT_FALSE(queue.Contains(6));
}

TEST(SignInQueueTest, AsManyChecksRunAsThereAreSlots)
{
  TNDSignInQueue queue(2);
  for (TNDSignInQueue::TTryId id = 1; id <= 5; ++id)
    queue.Add(Try(id, "c", ("s" + std::to_string(id)).c_str(), "s"));
  const std::vector<TNDSignInQueue::TCheck> first = queue.TakeStartable();
  EXPECT_EQ(first.size(), 2u);
  EXPECT_TRUE(queue.TakeStartable().empty());
  queue.Finish(first[1].Id);
  EXPECT_EQ(Names(queue.TakeStartable()), std::vector<std::string>{"s3/s@c"});
  queue.SetSlots(4);
  EXPECT_EQ(queue.TakeStartable().size(), 2u);
  EXPECT_EQ(queue.RunningChecks(), 4);
  EXPECT_TRUE(queue.Finish(9999).empty()) << "an unknown check changes nothing";
  EXPECT_EQ(queue.RunningChecks(), 4);
}

// What a refusal that needs no check waits: the first timed check replaces the guess, later ones
// move the estimate a quarter of the way.
TEST(SignInQueueTest, TheCheckTimeEstimateFollowsTheChecksThatRan)
{
  TNDSignInThrottle throttle;
  EXPECT_EQ(throttle.CheckTimeMs(), TNDSignInThrottle::InitialCheckTimeMs);
  throttle.NoteCheckTime(100);
  EXPECT_EQ(throttle.CheckTimeMs(), 100);
  throttle.NoteCheckTime(200);
  EXPECT_EQ(throttle.CheckTimeMs(), 125);
}

}  // namespace
