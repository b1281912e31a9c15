#pragma once

#include "ui/theme/Dpi.h"

#include <QCoreApplication>
#include <QEvent>

// Forces a density for one test and restores the screen's afterwards.
struct PpiGuard {
  explicit PpiGuard(double ppi) { SetPixelsPerInch(ppi); }
  ~PpiGuard() { SetPixelsPerInch(0.0); }
  PpiGuard(const PpiGuard&) = delete;
  PpiGuard& operator=(const PpiGuard&) = delete;
};

// Deletes the windows that closed with deleteLater, as the event loop would.
inline void FlushDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
