/*
 * Resolves what the test manager's pages share by asking the host first and falling back to
 * program-wide defaults when the host leaves an entry unset. Nothing is cached, so every call
 * reads the host again.
 */
#include "collab/forms/TestMngContext.h"

#include "collab/Database.h"
#include "collab/Session.h"
#include "collab/forms/TestMngTexts.h"
#include "flowchart/model/EditorLink.h"
#include "ui/dialogs/DialogService.h"
#include "ui/theme/Dpi.h"

QString TTestMngContext::Text(std::uint64_t id) const { return Host->Text ? Host->Text(id) : DefaultTestMngText(id); }

TTVCBPalette TTestMngContext::Scheme() const { return Host->ColorScheme ? Host->ColorScheme() : LightPalette(); }

TColor TTestMngContext::Accent() const
{
  // A host accent wins even when the host also supplies its own scheme.
  if (Host->AccentColor) return Host->AccentColor();
  const TTVCBPalette scheme = Scheme();
  // The ribbon's own accent stands in for clDefault.
  return scheme.AccentColor == clDefault ? TColor{0x0083FF} : scheme.AccentColor;
}

TNDSession* TTestMngContext::Session() const { return Host->Session != nullptr ? Host->Session : ::Session; }

TNDDatabase& TTestMngContext::Db() const
{
  if (Host->Database != nullptr) return *Host->Database;
  // Without a host database, the session's comes before the program-wide one.
  return Session() != nullptr ? Session()->Db() : Database();
}

TNDDialogService& TTestMngContext::Dialogs() const
{
  return Host->Dialogs != nullptr ? *Host->Dialogs : DialogService();
}

TTVCBAlgorithmProject* TTestMngContext::Project() const
{
  // Null when the host has no editor, so callers check it.
  return Host->Editor != nullptr ? Host->Editor->Project() : nullptr;
}

QFont TTestMngContext::ListFont(const QFont& base) const
{
  // Only the size changes; family and weight stay those of base.
  QFont font = base;
  font.setPixelSize(Scale(16));
  return font;
}
