#pragma once

#include "ui/animation/EsTimer.h"

#include <cstdint>
#include <functional>
#include <memory>

// Curve applied to the linear progress; other values make Value() 0.
enum TAnimationEasing : std::uint8_t { aeLinear = 0, aeCubic = 1 };

// Turns elapsed wall-clock time into a progress from 0 to 1, polled every 10 ms. Start reports
// a first tick at 0, Stop a last one at 1 followed by OnFinish, also when an owner cuts the
// animation short. An owner that wants to free the animation from OnFinish must defer it:
// Stop is still running when the handler returns.
class TCustomAnimation {
public:
  using TNotifyEvent = std::function<void(TCustomAnimation& sender)>;
  // Millisecond tick counter; 32 bits wide, differences are taken modulo 2^32.
  using TTickClock = std::function<std::uint32_t()>;

  TCustomAnimation();
  virtual ~TCustomAnimation();

  TCustomAnimation(const TCustomAnimation&) = delete;
  TCustomAnimation& operator=(const TCustomAnimation&) = delete;

  virtual void Start();
  virtual void Stop();
  // Eased progress, 0 to 1.
  virtual float Value() const;

  // Called by the animation's timer every 10 ms; public so a driver can step it by hand.
  virtual void TimerHandler();

  std::uint8_t Easing() const { return FEasing; }
  void SetEasing(std::uint8_t value) { FEasing = value; }
  std::uint32_t Duration() const { return FDuration; }
  void SetDuration(std::uint32_t value) { FDuration = value == 0 ? 1 : value; }
  bool Reverse() const { return FReverse; }
  void SetReverse(bool value) { FReverse = value; }
  float Progress() const { return FProgress; }
  bool Running() const { return FTimer->Enabled(); }

  // Replaces the system tick count, for tests and previews.
  void SetClock(TTickClock clock);

  TNotifyEvent OnTick;
  TNotifyEvent OnFinish;

protected:
  virtual void DoTick();

private:
  std::uint8_t FEasing = aeLinear;
  std::uint32_t FDuration = 0;
  std::unique_ptr<TtvEsTimer> FTimer;
  std::uint32_t FStartTime = 0;
  float FProgress = 0.0f;
  bool FReverse = false;
  TTickClock FClock;
};

// Interpolates between two integers along the animation's curve.
class TIntegerAnimation : public TCustomAnimation {
public:
  TIntegerAnimation() = default;

  int StartValue() const { return FStartValue; }
  void SetStartValue(int value);
  int StopValue() const { return FStopValue; }
  void SetStopValue(int value);

  // The interpolated value, rounded half up (for non-negative results), in single precision.
  int Current() const;

private:
  int FStartValue = 0;
  int FStopValue = 0;
};

// The system's millisecond tick count (monotonic, wraps after about 49.7 days).
std::uint32_t SystemTickCount();
