#pragma once

#include "ui/buttons/ImageStrip.h"
#include "ui/buttons/Rect.h"
#include "ui/console/PaletteSource.h"
#include "ui/ribbon/RibbonButton.h"
#include "ui/ribbon/RibbonParts.h"
#include "ui/theme/Palette.h"

#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <atomic>
#include <cstdint>
#include <functional>

class QAction;
class QPainter;

// The command bar at the top of a window: an application-menu button, a strip of tabs with
// a sliding underline, and below it the active tab's groups of buttons, scrolled sideways by
// arrows and the wheel when they do not fit. It also keeps the program's current colour
// scheme, which the console and the other windows read back from it.
class TTVCBRibbon : public QWidget, public TTVCBPaletteSource {
  Q_OBJECT
public:
  // The fixed height of the bar in pixels.
  static constexpr int RibbonHeight = 103;

  explicit TTVCBRibbon(QWidget* Owner = nullptr);
  ~TTVCBRibbon() override;

  TTVCBRibbonTabs& Tabs() { return FTabs; }
  const TTVCBRibbonTabs& Tabs() const { return FTabs; }

  // The current scheme. The owner reads it and scales its font sizes in place.
  TTVCBPalette Palette;
  const TTVCBPalette& GetPalette() const override { return Palette; }
  TColor GetAccentColor() const override;
  void SetPalette(const TTVCBPalette& P);

  TColor Color() const { return FColor; }
  void SetColor(TColor C);
  QString MenuCaption() const { return FMenuCaption; }
  void SetMenuCaption(const QString& S);
  bool MenuVisible() const { return FMenuVisible; }
  void SetMenuVisible(bool B);
  // The accent used while the scheme leaves its own at clDefault; stored without a repaint.
  TColor Accent = 0x0083FF;  // $BBGGRR: orange (255, 131, 0)
  std::int64_t ActiveTab() const { return FActiveTab; }
  void SetActiveTab(std::int64_t Index);
  const TImageStrip* ImagesD2() const { return FImagesD2; }
  void SetImagesD2(const TImageStrip* Strip);

  std::function<void(TTVCBRibbon& Sender)> MenuClick;
  // Fires after every SetActiveTab, whether or not the tab changed.
  std::function<void(TTVCBRibbon& Sender)> OnTabChanged;

  void LayoutTabs();
  // Guarded repaint: dropped while more than four are under way. Returns whether it ran.
  bool SafeInvalidate();
  // Shows Text as the hint at the global point P (with the action's shortcut when it has
  // one); an empty text hides the hint. Repeating the current text does nothing.
  void ShowButtonHint(const QString& Text, QPoint P, QAction* Action);
  QString CurrentHint() const { return FHintText; }
  void ShowPickList(TTVCBRibbonPickList* PickList, QPoint P);
  void HidePickList(TTVCBRibbonPickList* PickList);

  // Fixed parts of the bar, in client coordinates.
  TTVCBRect MenuButtonRect() const;
  TTVCBRect TabStripRect() const;
  TTVCBRect GroupAreaRect() const;
  TTVCBRect ButtonsAreaRect() const;
  TTVCBRect ButtonsHitAreaRect() const;
  TTVCBRect LeftArrowRect() const;
  TTVCBRect RightArrowRect() const;
  bool LeftArrowShown() const;
  bool RightArrowShown() const;

  // The surface font for a palette size: 1.5 x the size in pixels; a negative size is in
  // points.
  QFont MakeFont(int Size, bool Bold = false) const;

  // The active tab, or null.
  TTVCBRibbonTab* ActiveTabItem() const;
  QTimer& AnimationTimer() { return FTimer; }
  bool Compressed() const { return FCompressed; }
  // The caption as the tab draws it in FONT: whole where it fits, otherwise (tabs sharing a strip
  // too narrow for them) elided at its end, the whole caption then being the tab's hint.
  QString ShownTabCaption(const TTVCBRibbonTab& Tab, const QFont& Font) const;
  // The underline: left, right and its vertical position (Top).
  TTVCBRect Underline() const { return FUnderline; }
  double AnimationClock() const { return FClock; }
  bool Animating() const { return FAnimating && FTimer.isActive(); }
  // Horizontal slide of the groups and opacity of the fade overlay while a tab change runs.
  int SlideOffset() const;
  int OverlayOpacity() const;
  // One step of the tab-change animation (the timer calls it).
  void AnimationTick();
  // The last pointer position; (-1, -1) while the pointer is outside.
  QPoint MousePoint() const { return FMousePoint; }
  bool MousePressed() const { return FPressed; }
  int RepaintCounter() const { return FRepaintCounter.load(); }

protected:
  // The repaint request behind SafeInvalidate.
  virtual void InvalidateNow();
  // Puts the (mark-up) hint on screen at the global point P, and takes it away; the
  // application's hint window does both.
  virtual void PresentHint(const QString& Shown, QPoint P);
  virtual void DismissHint();

  void paintEvent(QPaintEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void enterEvent(QEnterEvent* e) override;
  void leaveEvent(QEvent* e) override;
  void showEvent(QShowEvent* e) override;
  void hideEvent(QHideEvent* e) override;
  void keyReleaseEvent(QKeyEvent* e) override;
  void wheelEvent(QWheelEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  void moveEvent(QMoveEvent* e) override;

private:
  void Click(QPoint P);
  void ForgetPointer();
  void StartAnimation();
  TTVCBRect UnderlineTarget() const;
  bool ValidVisibleTab(std::int64_t Index) const;
  void CancelHint();

  // The painting steps, in the order paintEvent takes them. The hint is what the mouse rests
  // on; it is shown once the painter is done.
  struct TPaintedHint {
    bool Shown = false;
    QString Text;
    QPoint Point;
    QAction* Action = nullptr;
  };
  void PaintGroupArea(QPainter& p, const TTVCBRect& area, const TTVCBRibbonTab* active, bool custom);
  void PaintMenuButton(QPainter& p, double radius);
  double PaintTabs(QPainter& p, double radius, TPaintedHint& hint);
  void PaintUnderline(QPainter& p, const TTVCBRibbonTab& active, bool custom, double extension);
  void PaintGroups(QPainter& p, const TTVCBRibbonTab& active, bool leftShown, bool rightShown, TPaintedHint& hint);
  void PaintScrollArrow(QPainter& p, const TTVCBRect& r, bool left);

  TTVCBRibbonTabs FTabs;
  TColor FColor = LightWindowColor;
  QString FMenuCaption;
  bool FMenuVisible = true;
  std::int64_t FActiveTab = -1;
  const TImageStrip* FImagesD2 = nullptr;
  QPoint FMousePoint{-1, -1};
  bool FPressed = false;
  bool FCompressed = false;
  TTVCBRect FUnderline;
  QTimer FTimer;
  int FDeltaLeft = 0;
  int FDeltaRight = 0;
  int FTargetTop = 0;
  int FTargetBottom = 0;
  TTVCBRect FStart;
  double FClock = 0.0;
  bool FAnimating = false;
  std::atomic<int> FRepaintCounter{0};
  QString FHintText;
};
