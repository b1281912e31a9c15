// The palette's row heights by kind, and what decides between one and two lines.
#include "ui/theme/Dpi.h"
#include "windows/palette/PaletteDelegate.h"

#include <QAction>

#include <gtest/gtest.h>

namespace {

TEST(PaletteRows, HeightsByKind)
{
  SetPixelsPerInch(96);
  QAction withShortcut;
  withShortcut.setShortcut(QKeySequence(QStringLiteral("Ctrl+Shift+S")));
  QAction withoutShortcut;
  const struct {
    const char* What;
    TNDPaletteItemKind Kind;
    const char* Text;
    const char* Description;
    QAction* Action;
    int Height;
  } cases[] = {
      {"separator", pkSeparator, "-", "", nullptr, 3},
      {"header", pkHeader, "Search Modes", "", nullptr, 32},
      {"information", pkInformation, "Exact Text", "", nullptr, 36},
      {"drop-down", pkDropDown, "Font", "", &withoutShortcut, 38},
      {"caption hit with hint", pkCommand, "<i>Sa</i>ve", "Save the project", &withoutShortcut, 52},
      {"hint hit, no shortcut", pkCommand, "Save <i>the</i>", "Save <i>the</i>", &withoutShortcut, 36},
      {"hint hit with shortcut", pkCommand, "Save <i>the</i>", "Save <i>the</i>", &withShortcut, 52},
      {"no hint", pkCommand, "<i>Sa</i>ve", "", &withShortcut, 36},
      {"no caption", pkCommand, "", "Save the project", &withShortcut, 36},
      {"block hit", pkBlockHit, "i := 1", "<u>main program</u>: <i>assign</i>@(0, 0)", nullptr, 52},
      {"block hit without description", pkBlockHit, "i := 1", "", nullptr, 36},
  };
  for (const auto& c : cases) {
    TNDPaletteItem item;
    item.Kind = c.Kind;
    item.Text = QString::fromLatin1(c.Text);
    item.Description = QString::fromLatin1(c.Description);
    item.Action = c.Action;
    EXPECT_EQ(PaletteRowHeight(&item), c.Height) << c.What;
  }
  EXPECT_EQ(PaletteRowHeight(nullptr), 16) << "outside the list";

  // Twice the density, twice the height.
  SetPixelsPerInch(192);
  TNDPaletteItem header;
  header.Kind = pkHeader;
  EXPECT_EQ(PaletteRowHeight(&header), 64);
  SetPixelsPerInch(0);
}

TEST(PaletteRows, ShortcutComesFromTheAction)
{
  TNDPaletteItem item;
  EXPECT_TRUE(item.GetShortCut().isEmpty()) << "no action";
  QAction action;
  item.Action = &action;
  EXPECT_TRUE(item.GetShortCut().isEmpty()) << "no shortcut";
  action.setShortcuts({QKeySequence(QStringLiteral("Ctrl+N")), QKeySequence(QStringLiteral("F5"))});
  EXPECT_EQ(item.GetShortCut(), QKeySequence(QStringLiteral("Ctrl+N")));
}

}  // namespace
