// The palette's row heights by kind, and what decides between one and two lines.
#include "tests/support/Screenshots.h"
#include "ui/theme/Dpi.h"
#include "windows/palette/PaletteDelegate.h"
#include "windows/palette/PaletteModel.h"

#include <QAction>
#include <QImage>
#include <QPainter>
#include <QStyleOptionViewItem>

#include <gtest/gtest.h>

namespace {

TEST(PaletteRows, HeightsByKind)
{
  // The expected heights hold at 96 pixels per inch; the test sets the density back to 0 at the
  // end.
  SetPixelsPerInch(96);
  QAction withShortcut;
  withShortcut.setShortcut(QKeySequence(QStringLiteral("Ctrl+Shift+S")));
  QAction withoutShortcut;
  // The cases fix the rule: a command takes two lines (52) when a highlighted caption has a hint
  // under it, or when a hint-only hit also has a shortcut, and one line (36) otherwise; a block
  // hit takes two lines only with a description.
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
  // A null item, as for space outside the list, gets 16.
  EXPECT_EQ(PaletteRowHeight(nullptr), 16) << "outside the list";

  // Twice the density, twice the height.
  SetPixelsPerInch(192);
  TNDPaletteItem header;
  header.Kind = pkHeader;
  // The header's 32 at 96 becomes 64 at 192.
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
  // With several shortcuts set, the item reports the first one.
  EXPECT_EQ(item.GetShortCut(), QKeySequence(QStringLiteral("Ctrl+N")));
}

// The rows [first, last] of the first run of ink in the columns [left, right) of a row picture.
std::pair<int, int> FirstInkRun(const QImage& row, int left, int right)
{
  // Both stay -1 when the columns hold no ink at all.
  int first = -1, last = -1;
  for (int y = 0; y < row.height(); ++y) {
    bool ink = false;
    for (int x = left; x < right && !ink; ++x)
      ink = qGray(row.pixel(x, y)) < 160;
    if (ink && first < 0) first = y;
    if (ink) last = y;
    // The scan stops at the first clean row after ink, so only the first run is measured.
    if (!ink && first >= 0) break;
  }
  return {first, last};
}

// A command's shortcut sits on its caption's line at the right, not below it.
TEST(PaletteRows, ShortcutSitsOnTheCaptionLine)
{
  QAction action;
  action.setShortcut(QKeySequence(QStringLiteral("Ctrl+S")));
  for (const char* description : {"Save the project", ""}) {
    SCOPED_TRACE(description);
    TNDPaletteItem item;
    item.Kind = pkCommand;
    item.Text = QStringLiteral("<i>Sa</i>ve");
    item.Description = QString::fromLatin1(description);
    item.Action = &action;
    TNDPaletteModel model;
    model.SetItems({item});
    TNDPaletteDelegate delegate(model);
    // Black text on the white fill keeps the ink threshold clear of the background.
    delegate.Scheme = [] {
      TTVCBPalette scheme = LightPalette();
      scheme.GroupFontColor = 0x000000;
      return scheme;
    };
    delegate.TextColor = [] { return TColor{0x000000}; };
    // The height comes from PaletteRowHeight, so the case with a description paints a two-line row
    // and the other a one-line row.
    const int w = 600, h = PaletteRowHeight(&item);
    QImage row(w, h, QImage::Format_ARGB32_Premultiplied);
    row.fill(Qt::white);
    {
      QPainter p(&row);
      QStyleOptionViewItem option;
      option.rect = QRect(0, 0, w, h);
      delegate.paint(&p, option, model.index(0, 0));
    }
    // File suffix 1 is the case without a description, 2 the case with one.
    NodrelTest::SaveScreenshot(row, QStringLiteral("palette_shortcut_%1.png").arg(item.Description.isEmpty() ? 1 : 2));
    // The caption is looked for in the leftmost 100 columns and the shortcut in the rightmost 150,
    // so each ink run belongs to only one of them.
    const auto caption = FirstInkRun(row, 0, 100);
    const auto shortcut = FirstInkRun(row, w - 150, w);
    ASSERT_GE(caption.first, 0);
    ASSERT_GE(shortcut.first, 0);
    // Neither has a descender: the two share their baseline.
    EXPECT_NEAR(shortcut.second, caption.second, 2) << "caption rows " << caption.first << "-" << caption.second
                                                    << ", shortcut rows " << shortcut.first << "-" << shortcut.second;
  }
}

}  // namespace
