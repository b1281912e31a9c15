#include "ui/menus/PopupMenu.h"

#include "ui/menus/PopupWnd.h"

#include <QWidget>

namespace {

std::function<void(QAction*)>& ActionUpdater()
{
  static std::function<void(QAction*)> updater;
  return updater;
}

} // namespace

void SetMenuActionUpdater(std::function<void(QAction*)> updater) { ActionUpdater() = std::move(updater); }

void UpdateMenuAction(QAction* action)
{
  if (action != nullptr && ActionUpdater()) {
    ActionUpdater()(action);
  }
}

TtvCustomPopupMenu::TtvCustomPopupMenu(QObject* owner) : QObject(owner) {}

TtvCustomPopupMenu::~TtvCustomPopupMenu()
{
  // An open window goes first; it must not outlive the items it was built from.
  try {
    delete FPopupWnd.data();
  } catch (...) {
  }
  FPopupWnd.clear();
}

TtvPopupWnd* TtvCustomPopupMenu::PopupWindow() const { return static_cast<TtvPopupWnd*>(FPopupWnd.data()); }

TtvPopupMenu::TtvPopupMenu(QObject* owner) : TtvCustomPopupMenu(owner) {}

TtvPopupMenu::~TtvPopupMenu()
{
  delete FPopupWnd.data();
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
