/*
 * Routes every tooltip in the application into one custom hint window. The manager filters all
 * application events: tooltip requests and Qt's own tooltip label become calls to ShowHint.
 * ShowHint sizes the text through the window, places it below or above the pointer inside the
 * screen's free area, and starts a single-shot timer that ends in HideHint. Pointer leave, clicks,
 * wheel, keys, deactivation and the owner hiding or being destroyed also end in HideHint, which
 * clears the owner and the requested flag. The free functions all reach one shared manager,
 * created on first use.
 */
#include "ui/hints/HintManager.h"

#include "ui/hints/HintGlobals.h"
#include "ui/hints/HintWindow.h"

#include <QApplication>
#include <QCursor>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QScreen>

#include "ui/theme/Rounding.h"
#include <algorithm>
#include <cmath>

namespace {

// Guarded pointer, so it reads null once the application has deleted the manager, and the next
// install then creates a new one.
QPointer<TNDPHintManager> GManager;

// How long a hint stays: ten seconds, more for long texts, as the desktop's tooltips do.
int HidePause(const QString& text) { return 10000 + 40 * std::max<int>(0, static_cast<int>(text.size()) - 100); }

}  // namespace

TNDPHintManager::TNDPHintManager(QObject* parent) : QObject(parent), FWindow(std::make_unique<TNDPHintWindow>())
{
  FHideTimer.setSingleShot(true);
  connect(&FHideTimer, &QTimer::timeout, this, &TNDPHintManager::HideHint);
  // A filter on the application sees events for every object, which is how the tooltips of all
  // widgets are caught.
  qApp->installEventFilter(this);
}

TNDPHintManager::~TNDPHintManager()
{
  if (qApp) {
    qApp->removeEventFilter(this);
  }
}

TNDPHintWindow* TNDPHintManager::Window() const { return FWindow.get(); }

QString TNDPHintManager::CurrentText() const { return FWindow->isVisible() ? FWindow->HintText() : QString(); }

QWidget* TNDPHintManager::CurrentOwner() const { return FWindow->isVisible() ? FOwner.data() : nullptr; }

void TNDPHintManager::ShowHint(const QPoint& globalPos, const QString& text, QWidget* owner)
{
  if (text.isEmpty()) {
    HideHint();
    return;
  }
  // Returns without restarting the hide timer, so the hint still leaves at the end of its first
  // pause.
  if (FWindow->isVisible() && text == FWindow->HintText() && owner == FOwner) {
    return;
  }
  FOwner = owner;
  FRequested = false;
  const double s = HintScale;
  QRect r = FWindow->CalcHintRect(0, text);
  // The body starts below the pointer, left-aligned with it; the shadow margin lies outside.
  r.moveTopLeft(globalPos + QPoint(-RoundEven(1.2 * HintMarginX * s), RoundEven(20 * s) - RoundEven(HintMarginY * s)));
  if (const QScreen* screen = QGuiApplication::screenAt(globalPos)) {
    const QRect area = screen->availableGeometry();
    if (r.right() > area.right()) {
      r.moveRight(area.right());
    }
    if (r.bottom() > area.bottom()) {
      // No room below: show it above the pointer instead.
      r.moveBottom(globalPos.y() - RoundEven(4 * s) + RoundEven(2 * HintMarginY * s));
    }
    // Applied last, so for a hint wider or taller than the screen area the left and top edges are
    // the ones kept on screen.
    r.moveLeft(std::max(r.left(), area.left()));
    r.moveTop(std::max(r.top(), area.top()));
  }
  FWindow->ActivateHint(r, text);
  // For a 150-character text the pause is 10000 + 40 × 50 = 12000 ms.
  FHideTimer.start(HidePause(text));
}

void TNDPHintManager::ShowRequestedHint(const QPoint& globalPos, const QString& text, QWidget* owner)
{
  ShowHint(globalPos, text, owner);
  // Set after ShowHint, which clears it; an empty text hides the window and so leaves the flag
  // false.
  FRequested = FWindow->isVisible();
}

void TNDPHintManager::HideHint()
{
  FHideTimer.stop();
  FOwner = nullptr;
  FRequested = false;
  FWindow->hide();
}

void TNDPHintManager::HideHintOf(const QWidget* owner)
{
  if (owner != nullptr && CurrentOwner() == owner) HideHint();
}

bool TNDPHintManager::eventFilter(QObject* watched, QEvent* event)
{
  switch (event->type()) {
    case QEvent::ToolTip: {
      auto* widget = qobject_cast<QWidget*>(watched);
      if (!widget || widget->toolTip().isEmpty()) {
        // The widget may answer itself (its parts have their own hints), or the request
        // travels on to its parent.
        return false;
      }
      // Returning true keeps Qt from showing its own tooltip for this request.
      ShowHint(static_cast<QHelpEvent*>(event)->globalPos(), widget->toolTip(), widget);
      return true;
    }
    case QEvent::Show:
      // A tooltip a widget raised on its own: show its text as our hint instead.
      if (auto* label = qobject_cast<QLabel*>(watched);
          label && label->objectName() == QLatin1String("qtooltip_label")) {
        const QString text = label->text();
        label->hide();
        // With no owner, Leave and owner Hide events never end this hint; only the timer, clicks,
        // keys or deactivation do.
        ShowHint(QCursor::pos(), text);
      }
      return false;
    case QEvent::Leave:
      if (watched == FOwner) {
        HideHint();
      }
      return false;
    case QEvent::ShortcutOverride:
    case QEvent::KeyPress:
      // Accepting the override keeps shortcuts from firing on Esc, so the key arrives as a press,
      // which then hides the hint and is consumed here.
      if (FRequested && FWindow->isVisible() && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        // Taken here, so that no dialog closes and no Esc shortcut runs under the hint.
        event->accept();
        if (event->type() == QEvent::KeyPress) HideHint();
        return true;
      }
      // Any other key, or Esc on a hint nobody asked for, closes a visible hint but still reaches
      // its target.
      if (event->type() == QEvent::KeyPress && FWindow->isVisible()) {
        HideHint();
      }
      return false;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::ApplicationDeactivate:
      if (FWindow->isVisible()) {
        HideHint();
      }
      return false;
    case QEvent::Hide:
    case QEvent::Destroy:
      if (watched == FOwner && FOwner) {
        HideHint();
      }
      return false;
    default: return false;
  }
}

TNDPHintManager* InstallHintWindow()
{
  if (!GManager) {
    // Parented to the application, which deletes it when it is destroyed.
    GManager = new TNDPHintManager(qApp);
  }
  return GManager;
}

void ShowApplicationHint(const QPoint& globalPos, const QString& text, QWidget* owner)
{
  InstallHintWindow()->ShowHint(globalPos, text, owner);
}

void ShowRequestedApplicationHint(const QPoint& globalPos, const QString& text, QWidget* owner)
{
  InstallHintWindow()->ShowRequestedHint(globalPos, text, owner);
}

void HideApplicationHint()
{
  if (GManager) {
    GManager->HideHint();
  }
}

void HideApplicationHintOf(const QWidget* owner)
{
  if (GManager) {
    GManager->HideHintOf(owner);
  }
}

QString ApplicationHintText() { return GManager ? GManager->CurrentText() : QString(); }

QWidget* ApplicationHintOwner() { return GManager ? GManager->CurrentOwner() : nullptr; }
