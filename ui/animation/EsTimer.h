#pragma once

#include <functional>
#include <memory>

class QTimer;

// A plain timer object whose ticks arrive through the GUI thread's event loop. Its Qt timer
// exists only while it is enabled, so a switched-off timer holds no system resources.
class TtvEsTimer {
public:
  using TNotifyEvent = std::function<void(TtvEsTimer& sender)>;

  TtvEsTimer(unsigned interval, TNotifyEvent onTimer, bool enabled);
  virtual ~TtvEsTimer();

  TtvEsTimer(const TtvEsTimer&) = delete;
  TtvEsTimer& operator=(const TtvEsTimer&) = delete;

  void Start();
  void Stop();

  bool Enabled() const { return FEnabled; }
  void SetEnabled(bool value);
  unsigned Interval() const { return FInterval; }
  void SetInterval(unsigned value);

  // Raises OnTimer; called on every tick.
  virtual void Timer();

  TNotifyEvent OnTimer;

private:
  void UpdateTimer();

  std::unique_ptr<QTimer> FTimer;
  unsigned FInterval = 0;
  bool FEnabled = false;
};
