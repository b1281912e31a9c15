/*
 * Wraps a QTimer that is created on first enable, stopped but kept when disabled, and handed to
 * deleteLater on destruction. Start, Stop, SetEnabled and SetInterval only change the state and
 * leave the QTimer itself to UpdateTimer.
 */
#include "ui/animation/EsTimer.h"

#include <QTimer>

TtvEsTimer::TtvEsTimer(unsigned interval, TNotifyEvent onTimer, bool enabled)
    : OnTimer(std::move(onTimer)), FInterval(interval), FEnabled(enabled)
{
  UpdateTimer();
}

TtvEsTimer::~TtvEsTimer()
{
  // Stopping first keeps the QTimer, which lives on until deleteLater runs, from firing again.
  FEnabled = false;
  UpdateTimer();
  if (FTimer) {
    // The owner may free the timer from its own tick; the QTimer is still inside its signal.
    QObject::disconnect(FTimer.get(), nullptr, nullptr, nullptr);
    FTimer.release()->deleteLater();
  }
}

void TtvEsTimer::Start()
{
  if (!FEnabled) {
    FEnabled = true;
    UpdateTimer();
  }
}

void TtvEsTimer::Stop()
{
  if (FEnabled) {
    FEnabled = false;
    UpdateTimer();
  }
}

void TtvEsTimer::SetEnabled(bool value)
{
  if (value) {
    Start();
  } else {
    Stop();
  }
}

void TtvEsTimer::SetInterval(unsigned value)
{
  if (value == FInterval) {
    return;
  }
  FInterval = value;
  if (FEnabled) {
    UpdateTimer();
  }
}

void TtvEsTimer::Timer()
{
  if (OnTimer) {
    OnTimer(*this);
  }
}

void TtvEsTimer::UpdateTimer()
{
  if (FEnabled) {
    if (!FTimer) {
      FTimer = std::make_unique<QTimer>();
      FTimer->setTimerType(Qt::PreciseTimer);
      // The lambda holds this, which is why the destructor disconnects before the QTimer outlives
      // it.
      QObject::connect(FTimer.get(), &QTimer::timeout, [this] { Timer(); });
    }
    FTimer->start(static_cast<int>(FInterval));
  } else if (FTimer) {
    FTimer->stop();
  }
}
