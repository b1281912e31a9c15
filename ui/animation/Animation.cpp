/*
 * Progress comes from a replaceable millisecond clock polled by a 10 ms timer. Start records the
 * start time and reports 0, each tick turns elapsed time into a fraction of the duration, and
 * reaching the duration calls Stop, which reports 1 and then OnFinish.
 */
#include "ui/animation/Animation.h"

#include <chrono>
#include <cmath>

std::uint32_t SystemTickCount()
{
  using namespace std::chrono;
  return static_cast<std::uint32_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

TCustomAnimation::TCustomAnimation()
    : FTimer(std::make_unique<TtvEsTimer>(
        10, [this](TtvEsTimer&) { TimerHandler(); }, false)),
      FClock(SystemTickCount)
{
}

TCustomAnimation::~TCustomAnimation() = default;

void TCustomAnimation::SetClock(TTickClock clock) { FClock = clock ? std::move(clock) : TTickClock(SystemTickCount); }

void TCustomAnimation::Start()
{
  FStartTime = FClock();
  FProgress = 0.0f;
  FTimer->Start();
  DoTick();
}

void TCustomAnimation::Stop()
{
  FTimer->Stop();
  FProgress = 1.0f;
  DoTick();
  if (OnFinish) {
    OnFinish(*this);
  }
}

void TCustomAnimation::DoTick()
{
  if (OnTick) {
    OnTick(*this);
  }
}

void TCustomAnimation::TimerHandler()
{
  // Elapsed time modulo 2^32, so a run across the counter's wrap ends on time.
  const std::uint32_t elapsed = FClock() - FStartTime;
  // With the duration still at its initial 0, the first tick stops here, before any division by
  // zero.
  if (elapsed >= FDuration) {
    Stop();
    return;
  }
  FProgress = static_cast<float>(elapsed) / static_cast<float>(FDuration);
  DoTick();
}

float TCustomAnimation::Value() const
{
  // Reverse eases the mirrored progress and then mirrors the result back, so cubic gives 1 − (1 −
  // p)³, which is 0.875 at 0.5.
  const float p = FReverse ? 1.0f - FProgress : FProgress;
  float e = 0.0f;
  switch (FEasing) {
    case aeLinear: e = p; break;
    case aeCubic: e = p * p * p; break;
    default: e = 0.0f; break;
  }
  return FReverse ? 1.0f - e : e;
}

void TIntegerAnimation::SetStartValue(int value)
{
  if (value != FStartValue) {
    FStartValue = value;
  }
}

void TIntegerAnimation::SetStopValue(int value)
{
  if (value != FStopValue) {
    FStopValue = value;
  }
}

int TIntegerAnimation::Current() const
{
  const float v = Value();
  // Adding 0.5 and then truncating rounds the result: from 0 to 10 at 0.25 this gives 3.0, so 3.
  const float mixed = v * static_cast<float>(FStopValue) + (1.0f - v) * static_cast<float>(FStartValue) + 0.5f;
  return static_cast<int>(std::trunc(mixed));
}
