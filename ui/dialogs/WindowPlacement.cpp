#include "ui/dialogs/WindowPlacement.h"

#include <QScreen>
#include <QWidget>

#include <algorithm>

void CentreOnOwner(QWidget& window)
{
  const QWidget* parent = window.parentWidget();
  if (parent == nullptr || !window.isWindow()) return;
  if (window.windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)) return;
  const QWidget* owner = parent->window();
  QRect placed(QPoint(0, 0), window.size());
  placed.moveCenter(owner->geometry().center());
  // The owner's frame stands for the window's own, which is alike under one window manager.
  const QRect frame = owner->frameGeometry();
  const QRect client = owner->geometry();
  const QMargins margins(client.left() - frame.left(), client.top() - frame.top(), frame.right() - client.right(),
                         frame.bottom() - client.bottom());
  if (const QScreen* screen = owner->screen()) {
    const QRect room = screen->availableGeometry().marginsRemoved(margins);
    // Right and bottom first, so that a window larger than the screen keeps its title bar on it.
    placed.moveLeft(std::max(room.left(), std::min(placed.left(), room.right() - placed.width() + 1)));
    placed.moveTop(std::max(room.top(), std::min(placed.top(), room.bottom() - placed.height() + 1)));
  }
  // Placed by the program (this marks it so): a dialog's own placement at its showing, which
  // guesses the frame, stays out.
  window.setGeometry(placed);
}
