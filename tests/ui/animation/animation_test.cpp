/*
 * Drives the animation classes with a hand-driven clock. Each case starts an animation, advances
 * the clock by a chosen number of milliseconds and calls TimerHandler directly. It then checks
 * progress, eased value, the rounded integer value, running state and how often OnTick and
 * OnFinish fired, with Recorder collecting those callbacks. The last two tests drop the fake clock
 * and instead pump the Qt event loop, with a 30-second guard, so the timers fire on their own.
 */
#include "ui/animation/Animation.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <gtest/gtest.h>

#include <vector>

namespace {

// A hand-driven clock so ticks land at exact times.
struct FakeClock {
  // Readings start at 1000; cases either add elapsed milliseconds to this or overwrite it
  // outright, as the counter-wrap cases do.
  std::uint32_t Now = 1000;
  TCustomAnimation::TTickClock Fn()
  {
    // The lambda holds a pointer to this clock, so the clock must outlive any animation given it;
    // the loops declare the clock before the animation so it is destroyed after it.
    return [this] { return Now; };
  }
};

struct Recorder {
  std::vector<float> Ticks;
  int Finishes = 0;
  void Attach(TCustomAnimation& a)
  {
    // Stores the progress at each tick; Start and Stop alone account for the 0 and 1 entries
    // checked in the first test.
    a.OnTick = [this](TCustomAnimation& s) { Ticks.push_back(s.Progress()); };
    a.OnFinish = [this](TCustomAnimation&) { ++Finishes; };
  }
};

TEST(CustomAnimation, StartThenStopReportsFirstAndLastTickAndFinishesOnce)
{
  TCustomAnimation a;
  Recorder r;
  r.Attach(a);
  a.SetDuration(200);
  a.Start();
  EXPECT_TRUE(a.Running());
  a.Stop();
  EXPECT_FALSE(a.Running());
  EXPECT_EQ(r.Ticks, (std::vector<float>{0.0f, 1.0f}));
  EXPECT_EQ(r.Finishes, 1);
}

struct ValueCase {
  std::uint8_t Easing;
  bool Reverse;
  std::uint32_t Elapsed;
  float Progress;
  float Value;
};

TEST(CustomAnimation, ProgressAndEasedValueAtATick)
{
  // Progress is elapsed over the 200 ms duration, so 100 ms gives 0.5. Cubic gives 0.5^3 = 0.125
  // forward and 1 - (1 - 0.5)^3 = 0.875 reversed. At 50 ms, p = 0.25 and 1 - 0.75^3 = 0.578125.
  // Easing 7 is expected to give 0 forward and 1 reversed.
  const ValueCase cases[] = {
      {aeLinear, false, 100, 0.5f, 0.5f},
      {aeLinear, true, 100, 0.5f, 0.5f},
      {aeCubic, false, 100, 0.5f, 0.125f},
      {aeCubic, true, 100, 0.5f, 0.875f},  // 1 - (1 - p)^3: fast start, slow end
      {aeCubic, true, 50, 0.25f, 0.578125f},
      {aeLinear, false, 0, 0.0f, 0.0f},
      {7, false, 100, 0.5f, 0.0f},  // unknown easing
      {7, true, 100, 0.5f, 1.0f},
  };
  for (const ValueCase& c : cases) {
    SCOPED_TRACE(testing::Message() << int(c.Easing) << " rev " << c.Reverse << " t " << c.Elapsed);
    FakeClock clock;
    TCustomAnimation a;
    a.SetClock(clock.Fn());
    a.SetDuration(200);
    a.SetEasing(c.Easing);
    a.SetReverse(c.Reverse);
    a.Start();
    clock.Now += c.Elapsed;
    a.TimerHandler();
    EXPECT_FLOAT_EQ(a.Progress(), c.Progress);
    EXPECT_FLOAT_EQ(a.Value(), c.Value);
    // Every case stays short of the 200 ms duration, so the animation must still be running after
    // the tick.
    EXPECT_TRUE(a.Running());
  }
}

TEST(CustomAnimation, FinishesAtTheFirstTickAfterItsDuration)
{
  struct Case {
    std::uint32_t Duration;
    std::uint32_t Start;
    std::uint32_t Tick;
    bool Finished;
  };
  // An animation finishes once elapsed reaches its duration: 1199 - 1000 = 199 keeps it going,
  // while 200 ends it. In the wrap cases, elapsed is 0x10 - 0xFFFFFF00 modulo 2^32 = 0x110 = 272
  // ms, which passes 200 but not 500.
  const Case cases[] = {
      {200, 1000, 1199, false},
      {200, 1000, 1200, true},
      {0, 1000, 1000, false},  // 0 is stored as 1 ms: done at the first tick after
      {0, 1000, 1001, true},
      {200, 0xFFFFFF00u, 0x10u, true},  // across the counter's wrap: 272 ms have passed
      {500, 0xFFFFFF00u, 0x10u, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.Duration << " " << c.Start << " -> " << c.Tick);
    FakeClock clock;
    clock.Now = c.Start;
    TCustomAnimation a;
    Recorder r;
    r.Attach(a);
    a.SetClock(clock.Fn());
    a.SetDuration(c.Duration);
    EXPECT_GE(a.Duration(), 1u);
    a.Start();
    clock.Now = c.Tick;
    a.TimerHandler();
    EXPECT_EQ(r.Finishes, c.Finished ? 1 : 0);
    EXPECT_EQ(a.Running(), !c.Finished);
    if (c.Finished) {
      // The finishing tick must report full progress, however far past the end it landed.
      EXPECT_FLOAT_EQ(r.Ticks.back(), 1.0f);
    }
  }
}

TEST(IntegerAnimation, InterpolatesAndRoundsHalfUp)
{
  struct Case {
    int From;
    int To;
    std::uint8_t Easing;
    bool Reverse;
    std::uint32_t Elapsed;  // of 200 ms; 200 means stopped
    int Expected;
  };
  // The value is From + (To - From) * eased, plus 0.5, then truncated. For example, linear at 100
  // of 200 ms on 0 to 24 gives 12 + 0.5, so 12. At 200 ms the animation has stopped on To.
  const Case cases[] = {
      {0, 24, aeCubic, true, 0, 0},     {0, 24, aeCubic, true, 100, 21},  // trunc(0.875 * 24 + 0.5)
      {0, 24, aeCubic, true, 200, 24},  {0, 24, aeLinear, false, 100, 12},
      {24, 0, aeCubic, true, 100, 3},    // trunc(0.875 * 0 + 0.125 * 24 + 0.5)
      {5, 29, aeLinear, false, 50, 11},  // 6 + 5 + 0.5
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.From << "->" << c.To << " t " << c.Elapsed);
    FakeClock clock;
    TIntegerAnimation a;
    a.SetClock(clock.Fn());
    a.SetStartValue(c.From);
    a.SetStopValue(c.To);
    a.SetEasing(c.Easing);
    a.SetReverse(c.Reverse);
    a.SetDuration(200);
    std::vector<int> seen;
    a.OnTick = [&](TCustomAnimation&) { seen.push_back(a.Current()); };
    a.Start();
    // Start fires a tick at once, so the first value seen must be the start value.
    EXPECT_EQ(seen.front(), c.From);
    clock.Now += c.Elapsed;
    a.TimerHandler();
    EXPECT_EQ(seen.back(), c.Expected);
  }
}

TEST(EsTimer, TicksThroughTheEventLoopAndIgnoresRepeatedStartOrStop)
{
  int ticks = 0;
  // The timer is built stopped, as the first check expects; the callback also checks that it is
  // handed the timer itself.
  TtvEsTimer t(
      5,
      [&](TtvEsTimer& sender) {
        EXPECT_EQ(&sender, &t);
        ++ticks;
      },
      false);
  EXPECT_FALSE(t.Enabled());
  t.Stop();  // stopping a stopped timer changes nothing
  EXPECT_FALSE(t.Enabled());
  t.Start();
  // A repeated Start must still leave a single working timer that the later Stop fully halts.
  t.Start();
  EXPECT_TRUE(t.Enabled());
  QElapsedTimer guard;
  guard.start();
  // Waits for at least three ticks, giving up after 30 seconds so a timer that never fires fails
  // the check instead of hanging.
  while (ticks < 3 && guard.elapsed() < 30000) {
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
  }
  EXPECT_GE(ticks, 3);
  t.Stop();
  const int stoppedAt = ticks;
  // Runs a 50 ms loop after Stop; any tick during it would change the count.
  QEventLoop loop;
  QTimer::singleShot(50, &loop, &QEventLoop::quit);
  loop.exec();
  EXPECT_EQ(ticks, stoppedAt);
}

TEST(CustomAnimation, RunsToTheEndOnItsOwnTimer)
{
  TIntegerAnimation a;
  a.SetStartValue(0);
  a.SetStopValue(10);
  a.SetDuration(30);
  int finishes = 0;
  int last = -1;
  a.OnTick = [&](TCustomAnimation&) { last = a.Current(); };
  a.OnFinish = [&](TCustomAnimation&) { ++finishes; };
  a.Start();
  QElapsedTimer guard;
  guard.start();
  // Pumps events until the animation stops by itself; the last tick must carry the stop value and
  // OnFinish must fire exactly once.
  while (a.Running() && guard.elapsed() < 30000) {
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
  }
  EXPECT_EQ(finishes, 1);
  EXPECT_EQ(last, 10);
}

}  // namespace
