#pragma once

#include "ui/toggle/SwitchStyle.h"

#include <QMetaObject>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>

class QAction;
class TIntegerAnimation;

enum class TSwitchAlignment { Left, Right };
enum class TSwitchLayout { Fixed, AutoSize, Client };

// An on/off switch: a capsule track with a round thumb that slides right when on, and an
// optional caption (one text per state) beside it. A click, a drag of the thumb past the
// middle, Space or Enter toggle it; a change made by the user or from code runs the linked
// action, else OnClick, exactly once. A change that comes from the action runs nothing.
class TtvCustomSwitch : public QWidget {
  Q_OBJECT

public:
  using TNotifyEvent = std::function<void(TtvCustomSwitch& sender)>;

  explicit TtvCustomSwitch(QWidget* parent = nullptr);
  ~TtvCustomSwitch() override;

  bool Checked() const { return FChecked; }
  void SetChecked(bool value);
  const QString& TextOn() const { return FTextOn; }
  void SetTextOn(const QString& value);
  const QString& TextOff() const { return FTextOff; }
  void SetTextOff(const QString& value);
  bool ShowCaption() const { return FShowCaption; }
  void SetShowCaption(bool value);
  TSwitchAlignment Alignment() const { return FAlignment; }
  void SetAlignment(TSwitchAlignment value);
  TSwitchLayout SwitchLayout() const { return FLayout; }
  void SetSwitchLayout(TSwitchLayout value);
  bool AutoSize() const { return FAutoSize; }
  void SetAutoSize(bool value);
  int SwitchWidth() const { return FSwitchWidth; }
  void SetSwitchWidth(int value);
  int SwitchHeight() const { return FSwitchHeight; }
  void SetSwitchHeight(int value);
  int ThumbBorder() const { return FThumbBorder; }
  // 1..100 pixels between the track's border and the thumb; not scaled.
  void SetThumbBorder(int value);
  unsigned VerticalSpace() const { return FVerticalSpace; }
  // Counts from the next automatic sizing.
  void SetVerticalSpace(unsigned value) { FVerticalSpace = value; }
  bool Animated() const { return FAnimated; }
  void SetAnimated(bool value) { FAnimated = value; }
  TColor GetFrameColor() const { return FStyle->FrameColor(); }
  void SetFrameColor(TColor value) { FStyle->SetFrameColor(value); }
  TColor MainColor() const { return FStyle->MainColor(); }
  void SetMainColor(TColor value) { FStyle->SetMainColor(value); }
  TColor ThumbColor() const { return FStyle->ThumbColor(); }
  void SetThumbColor(TColor value) { FStyle->SetThumbColor(value); }
  // Background filled before the switch is drawn; clNone (the default) leaves the parent's.
  TColor Color() const { return FColor; }
  void SetColor(TColor value);

  // The linked command: its check state, enabled state, visibility and tool tip follow it,
  // and a user's toggle triggers it instead of OnClick.
  QAction* Action() const { return FAction; }
  void SetAction(QAction* action);

  TNotifyEvent OnClick;

  // Visual state: 0 off, 1 off hovered, 2 pressed, 3 on, 4 on hovered.
  int VisualState() const { return FVisualState; }
  // Geometry of the track and the thumb's left edge as drawn now.
  QRect SwitchRect() const;
  int ThumbSize() const { return SwitchRect().height(); }
  int ThumbPos(bool on) const;
  int DrawnThumbX() const;
  // The thumb's slide while it runs; null otherwise.
  TIntegerAnimation* ThumbAnimation() const { return FAnimating ? FAnimation.get() : nullptr; }
  int CaptionWidth() const { return FCaptionWidth; }
  int TextHeight() const { return FTextHeight; }

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override { return sizeHint(); }

protected:
  virtual std::unique_ptr<TtvSwitchStyle> CreateSwitchStyle();
  virtual std::uint32_t GetTrackBorderColor(int row) const;
  virtual std::uint32_t GetTrackFillColor(int row) const;
  virtual std::uint32_t GetThumbColor(int row) const;
  virtual int GetThumbSize() const { return ThumbSize(); }
  virtual void MeasureCaption();
  virtual void AdjustSwitchSize();

  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void changeEvent(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

private:
  void DoClick();
  void StartThumbAnimation(int from, bool toChecked);
  void ActionChanged();
  int ColorRow() const;

  std::unique_ptr<TtvSwitchStyle> FStyle;
  bool FChecked = false;
  QString FTextOn = QStringLiteral("On");
  QString FTextOff = QStringLiteral("Off");
  bool FShowCaption = false;
  TSwitchAlignment FAlignment = TSwitchAlignment::Right;
  TSwitchLayout FLayout = TSwitchLayout::Fixed;
  bool FAutoSize = true;
  int FSwitchWidth = 44;
  int FSwitchHeight = 20;
  int FThumbBorder = 3;
  unsigned FVerticalSpace = 0;
  bool FAnimated = true;
  TColor FColor = clNone;
  int FTrackBorderWidth = 2;

  int FVisualState = 0;
  int FCaptionWidth = 0;
  int FTextHeight = 0;
  int FThumbX = 0;
  int FDragOffset = 0;
  bool FDragging = false;
  QPoint FPressPoint;
  bool FClickFlag = false;
  std::unique_ptr<TIntegerAnimation> FAnimation;
  // A finished slide, kept until it is safe to free (it is still inside its own Stop).
  std::unique_ptr<TIntegerAnimation> FRetired;
  bool FAnimating = false;
  bool FFocused = false;
  bool FClickLock = false;

  QPointer<QAction> FAction;
  QMetaObject::Connection FActionConnection;
};

class TtvxUWPSwitch : public TtvCustomSwitch {
  Q_OBJECT

public:
  using TtvCustomSwitch::TtvCustomSwitch;
};
