// A window that comes back on screen under a pointer that has not moved, as the window system
// brings it back: restored after a minimise, or uncovered by a modal window that closes.
#pragma once

#include <QApplication>
#include <QCursor>
#include <QDialog>
#include <QEnterEvent>
#include <QTest>
#include <QWidget>
#include <QWindow>
#include <gtest/gtest.h>

#include <memory>

namespace NodrelTest {

// The window system tells a window that comes back under a still pointer of the enter, at the
// pointer, and sends no move.
inline void PlatformEnter(QWidget& window, QPoint global)
{
  QWindow* handle = window.windowHandle();
  ASSERT_NE(handle, nullptr);
  const QPointF local = handle->mapFromGlobal(QPointF(global));
  QEnterEvent enter(local, local, QPointF(global));
  QApplication::sendEvent(handle, &enter);
  QApplication::processEvents();
}

// Minimised and restored; while it is minimised the pointer is over whatever the screen shows
// there, here another window.
inline void MinimiseAndRestoreUnder(QWidget& window, QPoint global)
{
  window.setWindowState(Qt::WindowMinimized);
  QApplication::processEvents();
  auto desktop = std::make_unique<QWidget>();
  desktop->setGeometry(window.geometry());
  desktop->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(desktop.get()));
  window.setWindowState(Qt::WindowNoState);
  QApplication::processEvents();
  desktop.reset();
  PlatformEnter(window, global);
}

// A modal window of `size` opens with the pointer on it and closes again.
inline void CloseModalOver(QWidget& window, QPoint global, QSize size)
{
  QDialog modal;
  modal.setWindowModality(Qt::ApplicationModal);
  modal.setGeometry(QRect(global - QPoint(size.width() / 2, size.height() / 2), size));
  modal.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&modal));
  QCursor::setPos(global);
  QApplication::processEvents();
  modal.reject();
  QApplication::processEvents();
  PlatformEnter(window, global);
}

}  // namespace NodrelTest
