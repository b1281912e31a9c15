#pragma once
// What the test manager's pages share with the window around them: the host's look-ups with
// their fallbacks, read at every use.

#include "collab/forms/TestMngHost.h"

#include <QFont>

#include <functional>

class TNDDatabase;
class TNDDialogService;
class TNDSession;
class TTVCBAlgorithmProject;

struct TTestMngContext {
  const TTestMngHost* Host = nullptr;
  // Runs the enabled rules of the window's actions.
  std::function<void()> UpdateActions;

  QString Text(std::uint64_t id) const;
  TTVCBPalette Scheme() const;
  TColor Accent() const;
  bool Dark() const { return IsDarkPalette(Scheme()); }
  // The hosting session; null only where the program made none (some tests of other windows).
  TNDSession* Session() const;
  TNDDatabase& Db() const;
  TNDDialogService& Dialogs() const;
  TTVCBAlgorithmProject* Project() const;
  // The font of the lists: the window's at 12 points, scaled.
  QFont ListFont(const QFont& base) const;
};
