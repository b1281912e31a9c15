#include "ui/buttons/PointerOver.h"

#include <QApplication>
#include <QCursor>
#include <QWidget>

// A modal window lets pointer input through to itself and to the windows it owns only.
bool BlockedByModalWindow(const QWidget& W)
{
  const QWidget* modal = QApplication::activeModalWidget();
  if (modal == nullptr) {
    return false;
  }
  for (const QWidget* w = &W; w != nullptr; w = w->parentWidget()) {
    if (w == modal) {
      return false;
    }
  }
  return true;
}

bool PointerIsOver(const QWidget& W)
{
  if (!W.isVisible() || BlockedByModalWindow(W)) {
    return false;
  }
  const QPoint at = QCursor::pos();
  if (!W.rect().contains(W.mapFromGlobal(at))) {
    return false;
  }
  const QWidget* top = QApplication::widgetAt(at);
  return top != nullptr && (top == &W || W.isAncestorOf(top));
}
