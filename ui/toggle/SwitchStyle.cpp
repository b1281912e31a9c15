/*
 * Turns three configurable base colours into the ARGB colour of each part of a toggle switch in
 * each state. GetColor maps a flat index to a cell of ColorTable, and Base resolves that cell's
 * colour source, falling back to the owner's palette, or the application palette, when a colour is
 * clDefault. The cell's own alpha is then joined with that colour's RGB. The setters and AssignTo
 * report through Changed, which calls OnChange only when one is set.
 */
#include "ui/toggle/SwitchStyle.h"

#include <QApplication>
#include <QPalette>

namespace {

// csNone marks a cell that is not drawn; GetColor returns 0 for it without reading any palette.
enum TColorSource : int { csNone, csFrame, csMain, csThumb };

struct TCell {
  TColorSource Source;
  int Alpha;
};

// Rows: off, off hovered, disabled off, on, on hovered, disabled on, pressed.
// Columns: track fill, track border, thumb.
constexpr TCell ColorTable[7][3] = {
    {{csNone, 0}, {csFrame, 0xCC}, {csFrame, 0xCC}}, {{csNone, 0}, {csFrame, 0xFF}, {csFrame, 0xFF}},
    {{csNone, 0}, {csFrame, 0x33}, {csFrame, 0x33}}, {{csMain, 0xFF}, {csNone, 0}, {csThumb, 0xFF}},
    {{csMain, 0xCC}, {csNone, 0}, {csThumb, 0xFF}},  {{csFrame, 0x99}, {csNone, 0}, {csThumb, 0xFF}},
    {{csFrame, 0x99}, {csNone, 0}, {csThumb, 0xFF}},
};

}  // namespace

TtvSwitchStyle::TtvSwitchStyle(QWidget* owner, std::function<void()> onChange)
    : OnChange(std::move(onChange)), FOwner(owner)
{
}

void TtvSwitchStyle::SetMainColor(TColor value)
{
  if (value != FMainColor) {
    FMainColor = value;
    Changed();
  }
}

void TtvSwitchStyle::SetFrameColor(TColor value)
{
  if (value != FFrameColor) {
    FFrameColor = value;
    Changed();
  }
}

void TtvSwitchStyle::SetThumbColor(TColor value)
{
  if (value != FThumbColor) {
    FThumbColor = value;
    Changed();
  }
}

void TtvSwitchStyle::Changed()
{
  if (OnChange) {
    OnChange();
  }
}

// Only the three colours are copied; the other's owner and OnChange stay as they were, and
// other.Changed fires even when nothing differed.
void TtvSwitchStyle::AssignTo(TtvSwitchStyle& other) const
{
  other.FMainColor = FMainColor;
  other.FFrameColor = FFrameColor;
  other.FThumbColor = FThumbColor;
  other.Changed();
}

QColor TtvSwitchStyle::Base(int source) const
{
  // FOwner is a QPointer, so once the owner widget is destroyed it reads as null and the
  // application palette is used instead.
  const QPalette palette = FOwner ? FOwner->palette() : QApplication::palette();
  switch (source) {
    case csFrame:
      if (FFrameColor != clDefault) {
        return ColorToQColor(FFrameColor);
      }
      return FOwner ? palette.color(QPalette::Active, FOwner->foregroundRole())
                    : palette.color(QPalette::Active, QPalette::ButtonText);
    case csMain:
      return FMainColor != clDefault ? ColorToQColor(FMainColor) : palette.color(QPalette::Active, QPalette::Highlight);
    case csThumb:
      return FThumbColor != clDefault ? ColorToQColor(FThumbColor) : palette.color(QPalette::Active, QPalette::Base);
    default: return QColor();
  }
}

std::uint32_t TtvSwitchStyle::GetColor(int index) const
{
  // 21 is the 7 rows times 3 columns of ColorTable.
  if (index < 0 || index >= 21) {
    return 0;
  }
  // Example: index 13 gives row 4 (on hovered), column 1 (track border), which is csNone, so 0;
  // index 12 gives row 4, column 0, which is csMain with alpha 0xCC.
  const TCell cell = ColorTable[index / 3][index % 3];
  if (cell.Source == csNone) {
    return 0;
  }
  const QColor c = Base(cell.Source);
  // Alpha always comes from the table, never from the base colour, so a colour's own transparency
  // is dropped.
  return (static_cast<std::uint32_t>(cell.Alpha) << 24) | (static_cast<std::uint32_t>(c.red()) << 16)
         | (static_cast<std::uint32_t>(c.green()) << 8) | static_cast<std::uint32_t>(c.blue());
}
