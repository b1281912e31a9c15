#pragma once

#include "ui/theme/Colors.h"

#include <QPointer>
#include <QWidget>

#include <cstdint>
#include <functional>

// Parts of the switch that have a colour, and the rows of its colour table.
enum TSwitchPart : int { spTrackFill = 0, spTrackBorder = 1, spThumb = 2 };
enum TSwitchRow : int {
  srOff = 0,
  srOffHovered = 1,
  srDisabledOff = 2,
  srOn = 3,
  srOnHovered = 4,
  srDisabledOn = 5,
  srPressed = 6,
};

// The switch's three base colours; clDefault takes the owner's font colour (frame), the
// highlight colour (main) and the window colour (thumb) from the owner's palette.
class TtvSwitchStyle {
public:
  explicit TtvSwitchStyle(QWidget* owner = nullptr, std::function<void()> onChange = {});

  TColor MainColor() const { return FMainColor; }
  TColor FrameColor() const { return FFrameColor; }
  TColor ThumbColor() const { return FThumbColor; }
  // Each ignores an unchanged value; otherwise stores it and raises the change event.
  void SetMainColor(TColor value);
  void SetFrameColor(TColor value);
  void SetThumbColor(TColor value);

  // Colour of table cell index (part + 3 x row) as ARGB; 0 means "not drawn".
  virtual std::uint32_t GetColor(int index) const;
  virtual ~TtvSwitchStyle() = default;

  // Copies the three colours into the other style, which then reports its change.
  void AssignTo(TtvSwitchStyle& other) const;

  std::function<void()> OnChange;

protected:
  virtual void Changed();

private:
  QColor Base(int source) const;

  QPointer<QWidget> FOwner;
  TColor FMainColor = clDefault;
  TColor FFrameColor = clDefault;
  TColor FThumbColor = clDefault;
};
