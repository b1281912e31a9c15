#pragma once

#include "ui/buttons/ImageStrip.h"
#include "ui/theme/ButtonStyle.h"
#include "ui/theme/Colors.h"

#include <QPointer>
#include <QWidget>

#include <functional>

class QAction;

// The themed push button of every window: a rounded face in the rest, hover and pressed
// looks of its style, an optional icon from an image strip, an optional owner-painted glyph,
// an optional chevron, a dimmed variant that marks the current button of a set, keyboard
// activation and a preferred size that fits its content.
class TTVCBButton : public QWidget {
  Q_OBJECT
public:
  // Placement of the caption in the content box.
  static constexpr int tdLeft = 0;
  static constexpr int tdCenter = 4;

  using TDrawGlyphEvent = std::function<void(TTVCBButton& Sender, QPainter& Surface, const QRect& Rect)>;

  explicit TTVCBButton(QWidget* Owner = nullptr);
  ~TTVCBButton() override;

  // Size of the owner-painted glyph at 96 DPI, read at every paint.
  QPoint GlyphSize{16, 16};
  // Icon of Images to show; negative shows none.
  int ImageIndex = -1;
  // Source of the icon, not owned.
  const TImageStrip* Images = nullptr;
  // Paints the glyph; called on every paint while set.
  TDrawGlyphEvent OnDrawGlyph;
  // Runs on a click when no action is linked.
  std::function<void(TTVCBButton& Sender)> OnClick;

  QString Caption() const { return FCaption; }
  void SetCaption(const QString& S);
  TColor FontColor() const { return FFontColor; }
  void SetFontColor(TColor C);

  bool Dimmed() const { return FDimmed; }
  void SetDimmed(bool V);
  bool DropDownArrow() const { return FDropDownArrow; }
  void SetDropDownArrow(bool V);
  bool ArrowRight() const { return FArrowRight; }
  void SetArrowRight(bool V);
  int TextDirection() const { return FTextDirection; }
  void SetTextDirection(int V);
  const TTVCBPadding& Padding() const { return FPadding; }
  void SetPadding(const TTVCBPadding& P);
  const TTVCBButtonStyle& Style() const { return FStyle; }
  void SetStyle(const TTVCBButtonStyle& S);

  // Copies Source's font (colour included) and style; no repaint of its own.
  void AssignStyle(const TTVCBButton& Source);
  // Gives every other push button of the same parent this button's font and style.
  void ApplyStyleToSiblings();

  bool AutoSize() const { return FAutoSize; }
  void SetAutoSize(bool V);

  // The linked action: its caption, hint and enabled state are followed, and a click runs it.
  QAction* Action() const { return FAction; }
  void SetAction(QAction* A);

  // Runs the action when one is linked, else OnClick.
  void Click();

  bool Hovered() const { return FHovered; }
  bool Down() const { return FDown; }

  // The size that fits the content (padding, border, caption, glyph, icon, chevron).
  QSize PreferredSize() const;
  // The same with the chevron shown or not, whatever the button shows now.
  QSize PreferredSize(bool WithArrow) const;
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

protected:
  void paintEvent(QPaintEvent* e) override;
  void enterEvent(QEnterEvent* e) override;
  void leaveEvent(QEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void focusInEvent(QFocusEvent* e) override;
  void focusOutEvent(QFocusEvent* e) override;
  void changeEvent(QEvent* e) override;
  void showEvent(QShowEvent* e) override;
  void hideEvent(QHideEvent* e) override;

private:
  void ActionChanged();
  void SyncHoverWithPointer();
  void ContentChanged();

  QString FCaption;
  TColor FFontColor = 0x000000;
  bool FDimmed = false;
  bool FDropDownArrow = false;
  bool FArrowRight = false;
  TTVCBPadding FPadding;
  int FTextDirection = tdCenter;
  TTVCBButtonStyle FStyle;
  bool FHovered = false;
  bool FDown = false;
  bool FAutoSize = true;
  QPointer<QAction> FAction;
  QMetaObject::Connection FActionChanged;
};

// Contrasting colour of C for the focus outline: inverted when C is far from mid-grey, else
// each channel moved 160 away from the middle.
TColor ContrastColor(TColor C);
