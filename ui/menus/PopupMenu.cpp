#include "ui/menus/PopupMenu.h"

#include "ui/menus/PopupWnd.h"

#include <QWidget>

namespace {

std::function<void(QAction*)>& ActionUpdater()
{
  static std::function<void(QAction*)> updater;
  return updater;
}

}  // namespace

void SetMenuActionUpdater(std::function<void(QAction*)> updater) { ActionUpdater() = std::move(updater); }

void UpdateMenuAction(QAction* action)
{
  if (action != nullptr && ActionUpdater()) {
    ActionUpdater()(action);
  }
}

TtvCustomPopupMenu::TtvCustomPopupMenu(QObject* owner) : QObject(owner) {}

namespace {

// An open window goes with its menu. One that is already closing has its deletion queued and
// may be inside the click that is destroying the menu, so it is left to finish on its own.
void FreeWindow(QPointer<QWidget>& window)
{
  auto* wnd = static_cast<TtvPopupWnd*>(window.data());
  window.clear();
  if (wnd != nullptr && !wnd->Closing()) {
    try {
      delete wnd;
    } catch (...) {
    }
  }
}

}  // namespace

TtvCustomPopupMenu::~TtvCustomPopupMenu() { FreeWindow(FPopupWnd); }

TtvPopupWnd* TtvCustomPopupMenu::PopupWindow() const { return static_cast<TtvPopupWnd*>(FPopupWnd.data()); }

TtvPopupMenu::TtvPopupMenu(QObject* owner) : TtvCustomPopupMenu(owner) {}

TtvPopupMenu::~TtvPopupMenu()
{
  // Before the items, which the window was built from.
  FreeWindow(FPopupWnd);
}

void TtvPopupMenu::Popup(int x, int y)
{
  if (QWidget* grabber = QWidget::mouseGrabber()) {
    grabber->releaseMouse();
  }
  // A window still open from an earlier Popup is closed, so the menu only ever refers to the
  // window on screen.
  if (TtvPopupWnd* previous = PopupWindow()) {
    previous->CloseMenu();
  }
  // The pop-up belongs to the owner's top-level window (a frame's is the main window).
  QWidget* ownerWindow = nullptr;
  if (auto* w = qobject_cast<QWidget*>(parent())) {
    ownerWindow = w->window();
  }
  auto* wnd = new TtvPopupWnd(ownerWindow);
  wnd->SetTheme(FTheme);
  wnd->SetSizeGripOnlyToDown(FSizeGripOnlyToDown);
  wnd->SetSizeGrip(FSizeGrip);
  wnd->SetMenu(this);
  wnd->SetMenuWidth(FWidth);
  wnd->BuildItems(FItems);
  FPopupWnd = wnd;
  wnd->ShowAt(x, y);
}
