#include "ui/ribbon/Ribbon.h"

#include "ui/animation/AnimationTiming.h"
#include "ui/buttons/PaintHelpers.h"
#include "ui/buttons/PointerOver.h"
#include "ui/hints/HintManager.h"
#include "ui/ribbon/PickList.h"
#include "ui/theme/Dpi.h"
#include "ui/theme/Easing.h"
#include "ui/theme/Shading.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QKeyEvent>

#include <algorithm>
#include <cmath>

TTVCBRibbon::TTVCBRibbon(QWidget* Owner) : QWidget(Owner), FTabs(this)
{
  GetLightPalette(Palette);
  setFixedHeight(RibbonHeight);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  setFocusPolicy(Qt::StrongFocus);
  setMouseTracking(true);
  setAttribute(Qt::WA_OpaquePaintEvent, true);
  // The slide was tuned against a timer that fired about every 15 ms; twelve ticks of that.
  FTimer.setInterval(FastAnimationInterval);
  connect(&FTimer, &QTimer::timeout, this, &TTVCBRibbon::AnimationTick);
}

TTVCBRibbon::~TTVCBRibbon() { FTimer.stop(); }

// clDefault in the palette means no accent of its own; the ribbon's Accent is used instead.
TColor TTVCBRibbon::GetAccentColor() const { return Palette.AccentColor != clDefault ? Palette.AccentColor : Accent; }

void TTVCBRibbon::SetPalette(const TTVCBPalette& P)
{
  Palette = P;
  // A new palette also resets the background colour to the palette's window colour, overriding any
  // earlier SetColor.
  FColor = P.WindowColor;
  SafeInvalidate();
}

void TTVCBRibbon::SetColor(TColor C)
{
  FColor = C;
  update();
}

void TTVCBRibbon::SetMenuCaption(const QString& S)
{
  if (S == FMenuCaption) {
    return;
  }
  FMenuCaption = S;
  // An empty caption gives the menu button no width, so the tab strip moves with it.
  LayoutTabs();
  SafeInvalidate();
}

void TTVCBRibbon::SetMenuVisible(bool B)
{
  if (B == FMenuVisible) {
    return;
  }
  FMenuVisible = B;
  LayoutTabs();
  SafeInvalidate();
}

void TTVCBRibbon::SetImagesD2(const TImageStrip* Strip)
{
  if (Strip == FImagesD2) {
    // The same strip only repaints; layout is redone only when the icons change.
    SafeInvalidate();
    return;
  }
  FImagesD2 = Strip;
  // The buttons' widths include their icons: measured without them, the captions are cut.
  LayoutTabs();
  update();
}

// --- geometry ---

TTVCBRect TTVCBRibbon::MenuButtonRect() const
{
  const TTVCBRect cr = TTVCBRect::FromQRect(rect());
  const int left = cr.Left + Scale(3);
  // The button is 2 * Scale(8) + Scale(70) wide when shown with a caption; otherwise it has zero
  // width. The bottom is Scale(36) - Scale(3), which is also the underline's row.
  const int right = (FMenuVisible && !FMenuCaption.isEmpty()) ? left + 2 * Scale(8) + Scale(70) : left;
  return {left, cr.Top + Scale(3), right, cr.Top + Scale(36) - Scale(3)};
}

TTVCBRect TTVCBRibbon::TabStripRect() const
{
  const TTVCBRect m = MenuButtonRect();
  return {m.Right + 1, m.Top, rect().width(), m.Bottom};
}

TTVCBRect TTVCBRibbon::GroupAreaRect() const { return {0, Scale(36), rect().width(), rect().height()}; }

TTVCBRect TTVCBRibbon::ButtonsAreaRect() const
{
  return {Scale(12), Scale(36), rect().width() - Scale(12), rect().height()};
}

TTVCBRect TTVCBRibbon::ButtonsHitAreaRect() const
{
  // The hit area is inset by one pixel and by Scale(3) at the top. It leaves out a band of
  // Scale(14) + 2 * Scale(3) at the bottom, so presses there reach no button.
  return {Scale(12) + 1, Scale(36) + 1 + Scale(3), rect().width() - Scale(12) - 1,
          rect().height() - 1 - Scale(14) - 2 * Scale(3)};
}

TTVCBRect TTVCBRibbon::LeftArrowRect() const { return {0, Scale(36) + 1, Scale(12) - 1, rect().height() - 1}; }

TTVCBRect TTVCBRibbon::RightArrowRect() const
{
  return {rect().width() - Scale(12), Scale(36) + 1, rect().width(), rect().height() - 1};
}

bool TTVCBRibbon::LeftArrowShown() const
{
  const TTVCBRibbonTab* tab = ActiveTabItem();
  // An arrow appears only when the tab's content is wider than the buttons area, and only on a
  // side with more to scroll to.
  return tab != nullptr && ButtonsAreaRect().Width() < tab->ContentWidth() && tab->ScrollPos() > 0;
}

bool TTVCBRibbon::RightArrowShown() const
{
  const TTVCBRibbonTab* tab = ActiveTabItem();
  return tab != nullptr && ButtonsAreaRect().Width() < tab->ContentWidth() && !tab->AtEnd();
}

QFont TTVCBRibbon::MakeFont(int Size, bool Bold) const
{
  double size = Size;
  if (size < 0) {
    // A negative size is taken as points and converted at the screen's DPI. Either way it is
    // scaled by 1.5, so -9 at 96 DPI becomes 12 and then an 18-pixel font.
    size = -size / 72.0 * PixelsPerInch();
  }
  QFont f = font();
  f.setPixelSize(std::max(1, RoundEven(size * 1.5)));
  f.setBold(Bold);
  f.setStyleStrategy(QFont::PreferAntialias);
  return f;
}

TTVCBRibbonTab* TTVCBRibbon::ActiveTabItem() const
{
  return FActiveTab >= 0 && FActiveTab < FTabs.Count() ? FTabs.GetItem(FActiveTab) : nullptr;
}

bool TTVCBRibbon::ValidVisibleTab(std::int64_t Index) const
{
  return Index >= 0 && Index < FTabs.Count() && FTabs.GetItem(Index)->Visible();
}

// --- layout ---

void TTVCBRibbon::LayoutTabs()
{
  // With no visible tabs the function returns here. The tab rectangles and the underline are then
  // left as they were.
  FCompressed = false;
  const std::int64_t n = FTabs.VisibleCount();
  if (n == 0) {
    return;
  }
  // The active and the hovered tab draw their captions bold: measure in bold, so a caption
  // never spills into its neighbour and a hover does not change the widths.
  const QFontMetricsF fm(MakeFont(Palette.TabFontSize, true));
  const TTVCBRect t = TabStripRect();
  for (const auto& tab : FTabs) {
    tab->Layout();
  }
  int previousRight = t.Left;
  int w = 0;
  for (const auto& tab : FTabs) {
    if (!tab->Visible()) {
      // Hidden tabs get an empty rectangle, so hit tests in Click cannot land on them.
      tab->SetRect({});
      continue;
    }
    const int width = 2 * Scale(8) + RoundEven(fm.horizontalAdvance(tab->Caption()));
    const TTVCBRect r{previousRight + 1, t.Top, previousRight + 1 + width, t.Bottom};
    tab->SetRect(r);
    previousRight = r.Right;
    w += r.Width() + 1;
    // Measuring stops once the strip is overfull, because the compressed layout below replaces
    // every rectangle anyway.
    if (w > t.Width()) {
      break;
    }
  }
  if (w > t.Width()) {
    // Too many to fit: equal widths, with a separator after each.
    FCompressed = true;
    const double each = static_cast<double>(t.Width()) / static_cast<double>(n) - 1;
    // Each tab takes an equal step with one pixel between neighbours. For a strip 400 wide and 5
    // visible tabs, each is 79, the step is 80, and tab k spans Left + 80k to Left + 80k + 78.
    const int step = RoundEven(each) + 1;
    int k = 0;
    for (const auto& tab : FTabs) {
      if (!tab->Visible()) {
        tab->SetRect({});
        continue;
      }
      tab->SetRect({t.Left + step * k, t.Top, t.Left + step * (k + 1) - 2, t.Bottom});
      ++k;
    }
  }
  // The tabs may have moved (a caption, a tab's visibility or the menu button changed): keep
  // the underline under its tab, or let a running slide end there.
  const TTVCBRect target = UnderlineTarget();
  if (FTimer.isActive()) {
    // A running slide keeps its start point and only re-aims its deltas, so it ends under the
    // tab's new place.
    FDeltaLeft = target.Left - FStart.Left;
    FDeltaRight = target.Right - FStart.Right;
  } else {
    FUnderline = target;
  }
}

// --- tabs and the slide ---

void TTVCBRibbon::SetActiveTab(std::int64_t Index)
{
  if (!ValidVisibleTab(Index)) {
    // An invalid or hidden index falls back to the first visible tab, so key navigation onto a
    // hidden tab lands there.
    Index = FTabs.FirstVisibleIndex();
  }
  // The slide restarts even when the index is unchanged; only the flag records whether the tab
  // really changed. OnTabChanged is raised in both cases.
  FAnimating = FActiveTab != Index;
  FActiveTab = Index;
  StartAnimation();
  if (OnTabChanged) {
    OnTabChanged(*this);
  }
}

TTVCBRect TTVCBRibbon::UnderlineTarget() const
{
  const int y = MenuButtonRect().Bottom;
  if (const TTVCBRibbonTab* tab = ActiveTabItem()) {
    return {tab->Rect().Left + Scale(8), y, tab->Rect().Right - Scale(8), y};
  }
  // With no active tab, the underline shrinks to a point at the strip's left end.
  return {TabStripRect().Left, y, TabStripRect().Left, y};
}

void TTVCBRibbon::StartAnimation()
{
  const TTVCBRect target = UnderlineTarget();
  FTimer.stop();
  // Deltas are measured from where the underline is now, so a slide interrupted by another tab
  // change continues from its current place instead of jumping.
  FDeltaLeft = target.Left - FUnderline.Left;
  FDeltaRight = target.Right - FUnderline.Right;
  FTargetTop = target.Top;
  FTargetBottom = target.Bottom;
  FStart = FUnderline;
  // The vertical position is set at once; only the left and right ends slide.
  FUnderline.Top = FTargetTop;
  FUnderline.Bottom = FTargetTop;
  FClock = 0;
  FTimer.start();
}

void TTVCBRibbon::AnimationTick()
{
  // Each tick adds 90 of 1000, so the slide takes twelve ticks: 90, 180 and so on up to 990, then
  // 1000 caps it.
  FClock = std::min(FClock + 90.0, 1000.0);
  const double e = EaseIn(FClock / 1000.0);
  FUnderline.Left = FStart.Left + RoundEven(FDeltaLeft * e);
  // The right end follows the left end plus the change in width. For a start of 10..50 and a
  // target of 100..160, with e at 1 the left end is 100 and the right is 100 + 40 + 20 = 160.
  FUnderline.Right = FUnderline.Left + (FStart.Right - FStart.Left) + RoundEven((FDeltaRight - FDeltaLeft) * e);
  SafeInvalidate();
  if (FClock >= 1000.0) {
    FTimer.stop();
  }
}

int TTVCBRibbon::SlideOffset() const
{
  return Animating() ? static_cast<int>(std::trunc((1 - EaseIn(FClock / 1000.0)) * ScaleF(5))) : 0;
}

int TTVCBRibbon::OverlayOpacity() const
{
  return Animating() ? static_cast<int>(std::trunc((1 - EaseIn(FClock / 1000.0)) * 255)) : 0;
}

// --- repaint guard and hints ---

bool TTVCBRibbon::SafeInvalidate()
{
  // Refuses when more than four calls are already in progress. The counter is atomic and is
  // dropped again after the update request.
  if (FRepaintCounter.load() > 4) {
    return false;
  }
  FRepaintCounter.fetch_add(1);
  InvalidateNow();
  FRepaintCounter.fetch_sub(1);
  return true;
}

void TTVCBRibbon::InvalidateNow() { update(); }

void TTVCBRibbon::CancelHint() { DismissHint(); }

void TTVCBRibbon::PresentHint(const QString& Shown, QPoint P) { ShowApplicationHint(P, Shown, this); }

void TTVCBRibbon::DismissHint() { HideApplicationHint(); }

void TTVCBRibbon::ShowButtonHint(const QString& Text, QPoint P, QAction* Action)
{
  // Compared without the shortcut suffix: the pointer moving over the same button must not
  // restart the hint's fade on every move.
  if (Text == FHintText) {
    return;
  }
  CancelHint();
  FHintText = Text;
  QString shown = Text;
  if (Action != nullptr && !Action->shortcut().isEmpty()) {
    // The shortcut is appended in italic markup in the platform's native text.
    shown += QStringLiteral(" <i>(") + Action->shortcut().toString(QKeySequence::NativeText) + QStringLiteral(")</i>");
  }
  setToolTip(shown);
  // An empty text clears the tool tip and shows nothing.
  if (shown.isEmpty()) {
    return;
  }
  PresentHint(shown, P);
}

// --- pick lists ---

void TTVCBRibbon::ShowPickList(TTVCBRibbonPickList* PickList, QPoint P)
{
  if (PickList == nullptr || PickList->Shown()) {
    return;
  }
  // Shown is set before showing. The pick list's hideEvent uses it to tell a close from outside
  // apart from one made here.
  PickList->SetShown(true);
  // The ribbon's window stays active while the list is open.
  PickList->setAttribute(Qt::WA_ShowWithoutActivating, true);
  PickList->move(P);
  PickList->show();
  PickList->raise();
  if (PickList->ListBox()->focusPolicy() != Qt::NoFocus) {
    PickList->ListBox()->setFocus();
  }
}

void TTVCBRibbon::HidePickList(TTVCBRibbonPickList* PickList)
{
  if (PickList == nullptr || !PickList->Shown()) {
    return;
  }
  if (QWidget* grabber = QWidget::mouseGrabber()) {
    // A pop-up may still hold the mouse grab; it is released so the ribbon receives the pointer
    // again.
    grabber->releaseMouse();
  }
  // Shown is cleared before hide(), so the pick list's hideEvent does not call back in here.
  PickList->SetShown(false);
  PickList->hide();
  SafeInvalidate();
  if (focusPolicy() != Qt::NoFocus) {
    setFocus();
  }
}

// --- input ---

void TTVCBRibbon::Click(QPoint P)
{
  // Areas are tested in order: menu button, buttons area, tab strip, then the scroll arrows left
  // and right of the buttons area.
  if (MenuButtonRect().Contains(P)) {
    if (MenuClick) {
      MenuClick(*this);
    }
    return;
  }
  TTVCBRibbonTab* active = ActiveTabItem();
  if (ButtonsAreaRect().Contains(P)) {
    // Only the first group containing the point is searched, and only its first visible button
    // under the point is clicked.
    if (ButtonsHitAreaRect().Contains(P) && active != nullptr && active->Groups.Count() > 0) {
      for (const auto& group : active->Groups) {
        if (!group->ScrolledRect().Contains(P)) {
          continue;
        }
        for (const auto& button : group->Buttons) {
          if (button->Visible() && button->ScrolledRect().Contains(P)) {
            button->Click();
            break;
          }
        }
        break;
      }
    }
    return;
  }
  if (TabStripRect().Contains(P)) {
    for (std::int64_t i = 0; i < FTabs.Count(); ++i) {
      const TTVCBRibbonTab* tab = FTabs.GetItem(i);
      // A click on the tab already active does nothing, so the slide is not restarted.
      if (tab->Visible() && i != FActiveTab && tab->Rect().Contains(P)) {
        SetActiveTab(i);
        break;
      }
    }
    return;
  }
  if (active != nullptr) {
    if (LeftArrowRect().Contains(P) && active->ScrollPos() > 0) {
      // Each arrow click scrolls by Scale(30), and the left side stops at 0.
      active->SetScrollPos(std::max(0.0, active->ScrollPos() - Scale(30)));
      return;
    }
    if (RightArrowRect().Contains(P) && !active->AtEnd()) {
      active->SetScrollPos(active->ScrollPos() + Scale(30));
    }
  }
}

void TTVCBRibbon::mouseMoveEvent(QMouseEvent* e)
{
  QWidget::mouseMoveEvent(e);
  FMousePoint = e->position().toPoint();
  // During the slide the timer already repaints every tick.
  if (!FTimer.isActive()) {
    SafeInvalidate();
  }
}

void TTVCBRibbon::mousePressEvent(QMouseEvent* e)
{
  QWidget::mousePressEvent(e);
  FMousePoint = e->position().toPoint();
  FPressed = true;
  SafeInvalidate();
  e->accept();
}

void TTVCBRibbon::mouseReleaseEvent(QMouseEvent* e)
{
  QWidget::mouseReleaseEvent(e);
  const bool wasPressed = FPressed;
  FPressed = false;
  SafeInvalidate();
  e->accept();
  // A click needs a left press that started on the ribbon and a release inside it. It is
  // dispatched at the point last recorded by a press or move.
  if (wasPressed && e->button() == Qt::LeftButton && rect().contains(e->position().toPoint())) {
    Click(FMousePoint);
  }
}

void TTVCBRibbon::enterEvent(QEnterEvent* e)
{
  QWidget::enterEvent(e);
  // A window restored under the pointer, or uncovered by one that closed, learns where the
  // pointer is from its enter alone: no move follows until the user moves it.
  FMousePoint = e->position().toPoint();
  if (!FTimer.isActive()) {
    SafeInvalidate();
  }
}

void TTVCBRibbon::leaveEvent(QEvent* e)
{
  QWidget::leaveEvent(e);
  ForgetPointer();
}

void TTVCBRibbon::showEvent(QShowEvent* e)
{
  QWidget::showEvent(e);
  // A window shown where the pointer is not gets no leave for a hover left over from before.
  FMousePoint = PointerIsOver(*this) ? mapFromGlobal(QCursor::pos()) : QPoint(-1, -1);
}

void TTVCBRibbon::hideEvent(QHideEvent* e)
{
  QWidget::hideEvent(e);
  // A hidden ribbon gets no leave or release: it would show them again on its next showing.
  FPressed = false;
  // The pointer is treated as gone, so no hover or hint survives the hide.
  ForgetPointer();
}

void TTVCBRibbon::ForgetPointer()
{
  FMousePoint = QPoint(-1, -1);
  // Clearing the remembered text lets the same button's hint show again when the pointer comes
  // back.
  FHintText.clear();
  setToolTip(QString());
  CancelHint();
  SafeInvalidate();
}

void TTVCBRibbon::keyReleaseEvent(QKeyEvent* e)
{
  QWidget::keyReleaseEvent(e);
  const std::int64_t count = FTabs.Count();
  // Auto-repeat is ignored, so holding an arrow key moves one tab per press.
  if (count == 0 || e->isAutoRepeat()) {
    return;
  }
  if (e->key() == Qt::Key_Left) {
    // Navigation wraps around: with 3 tabs, Left on tab 0 selects tab 2 and Right on tab 2 selects
    // tab 0.
    SetActiveTab(FActiveTab - 1 < 0 ? count - 1 : FActiveTab - 1);
  } else if (e->key() == Qt::Key_Right) {
    SetActiveTab(FActiveTab + 1 >= count ? 0 : FActiveTab + 1);
  }
}

void TTVCBRibbon::wheelEvent(QWheelEvent* e)
{
  TTVCBRibbonTab* tab = ActiveTabItem();
  const int delta = e->angleDelta().y();
  // Wheeling down scrolls toward the end and wheeling up toward the start, Scale(30) per event.
  if (delta < 0) {
    if (tab != nullptr && !tab->AtEnd()) {
      tab->SetScrollPos(tab->ScrollPos() + Scale(30));
    }
  } else if (delta > 0) {
    if (tab != nullptr && tab->ScrollPos() > 0) {
      tab->SetScrollPos(std::max(0.0, tab->ScrollPos() - Scale(30)));
    }
  }
  QWidget::wheelEvent(e);
}

void TTVCBRibbon::resizeEvent(QResizeEvent* e)
{
  QWidget::resizeEvent(e);
  LayoutTabs();
  // A new width invalidates every tab's scroll position, as a move of the window does.
  for (const auto& tab : FTabs) {
    // Tab positions and the underline target have changed, so every tab is scrolled back to the
    // start. The slide is then restarted toward the active tab, which also raises OnTabChanged.
    tab->SetScrollPos(0);
  }
  SetActiveTab(FActiveTab);
}

void TTVCBRibbon::moveEvent(QMoveEvent* e)
{
  QWidget::moveEvent(e);
  // The slide restarts toward the active tab and every tab's scroll is reset, the same as on a
  // resize but in the opposite order.
  SetActiveTab(FActiveTab);
  for (const auto& tab : FTabs) {
    tab->SetScrollPos(0);
  }
}
