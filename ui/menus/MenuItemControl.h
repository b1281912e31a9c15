#pragma once

#include "ui/menus/MenuTypes.h"

#include <QPointer>
#include <QString>
#include <QWidget>

class QAction;
class TtvImageList;

// One row of a pop-up window (and the base of gallery buttons).
class TtvMenuItemControl : public QWidget {
  Q_OBJECT
public:
  explicit TtvMenuItemControl(QWidget* parent = nullptr);

  const QString& Caption() const { return FCaption; }
  bool AllowDown() const { return FAllowDown; }
  bool AllowPressed() const { return FAllowPressed; }
  bool Default() const { return FDefault; }
  TtvImageList* Images() const { return FImages; }
  bool IsCircle() const { return FIsCircle; }
  TtvMenuBtnState State() const { return FState; }
  bool Down() const { return FDown; }
  int ImageIndex() const { return FImageIndex; }
  TtvMenuItemType BaseType() const { return FBaseType; }
  TtvMenuSkinTheme Theme() const { return FTheme; }
  QAction* Action() const { return FAction; }
  const QString& Hint() const { return FHint; }
  bool ShowHint() const { return FShowHint; }

  void SetCaption(const QString& value);
  void SetAllowDown(bool value) { FAllowDown = value; }
  void SetAllowPressed(bool value) { FAllowPressed = value; }
  void SetDefault(bool value);
  // Also sets the row height: 30, or the image height plus 30 for images of 27 or more.
  void SetImages(TtvImageList* value);
  void SetIsCircle(bool value) { FIsCircle = value; }
  void SetDown(bool value);
  void SetImageIndex(int value);
  void SetBaseType(TtvMenuItemType value);
  void SetTheme(TtvMenuSkinTheme value);
  // Links the row to an action: it takes the action's caption, enabled state, hint and
  // visibility now, and keeps each in step while the row's value still equals the action's.
  void SetAction(QAction* value);
  void SetHint(const QString& value);
  void SetShowHint(bool value);

  TtvMenuClickEvent OnClick;
  TtvMenuLivePreviewEvent OnLivePreview;
  TtvMenuCustomDrawEvent OnCustomDraw;

  // The row's click: toggles Down when allowed, closes the pop-up window (unless the row is a
  // plain drop-down), then runs OnClick and the action. The menu is gone before the command runs.
  virtual void Click();

protected:
  void paintEvent(QPaintEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

  // Width of the image column beyond the standard 16-pixel images.
  int ImageIndent() const;
  bool HasImage() const;
  void PaintFocusOutline(QPainter& painter) const;
  void SetState(TtvMenuBtnState value);

private:
  void ActionChanged();
  void ApplyToolTip();

  QString FCaption = QStringLiteral("Menu Item");
  bool FAllowDown = false;
  bool FAllowPressed = false;
  bool FDefault = false;
  TtvImageList* FImages = nullptr;
  bool FIsCircle = false;
  TtvMenuBtnState FState = mbsNormal;
  bool FDown = false;
  int FImageIndex = -1;
  TtvMenuItemType FBaseType = mitButton;
  TtvMenuSkinTheme FTheme = mstWin7;
  QPointer<QAction> FAction;
  QString FHint;
  bool FShowHint = true;
  bool FPressedInside = false;
  // What the action showed when last synchronised, to tell linked values from overridden ones.
  QString FLinkedCaption;
  QString FLinkedHint;
  bool FLinkedEnabled = true;
  bool FLinkedVisible = true;
};
