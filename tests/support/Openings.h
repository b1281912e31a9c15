// Where a window of the program opens over its owner, opening after opening.
#pragma once

#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace NodrelTest {

// Opens WINDOW three times (OPEN prepares each opening, as its caller in the program does), moved
// away between the openings, and gives where each opening put its client area.
inline std::vector<QRect> PlacesOfOpenings(QWidget& window, const std::function<void()>& open = {})
{
  std::vector<QRect> places;
  for (int opening = 0; opening < 3; ++opening) {
    if (open) open();
    window.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    places.push_back(window.geometry());
    window.move(window.pos() + QPoint(37, 23));
    window.hide();
  }
  return places;
}

// Shows WINDOW, a stand-in for the main window, with its client area at OFFSET from the screen's
// top left corner.
inline void ShowAsMainWindow(QWidget& window, QPoint offset, QSize size)
{
  window.setGeometry(QRect(QGuiApplication::primaryScreen()->availableGeometry().topLeft() + offset, size));
  window.show();
  EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
}

// The client area of a window of SIZE centred on the client area of OWNER.
inline QRect CentredOn(const QWidget& owner, QSize size)
{
  QRect place(QPoint(), size);
  place.moveCenter(owner.geometry().center());
  return place;
}

// The client area of a window of SIZE in the top left corner of the screen, its frame (as wide as
// OWNER's) just inside: where a window too large to be centred on the screen opens.
inline QRect InScreensCorner(const QWidget& owner, QSize size)
{
  const QPoint corner = QGuiApplication::primaryScreen()->availableGeometry().topLeft();
  return {corner + owner.geometry().topLeft() - owner.frameGeometry().topLeft(), size};
}

// WINDOW, opened three times over a main window (OPEN as for PlacesOfOpenings), opens where the
// first opening put it each time: in the screen's corner, for a window too large to be centred on
// the main window within the offscreen screen.
inline void ExpectEveryOpeningInTheScreensCorner(QWidget& window, const std::function<void()>& open = {})
{
  QWidget mainWindow;
  ShowAsMainWindow(mainWindow, QPoint(20, 20), QSize(700, 500));
  window.setParent(&mainWindow, window.windowFlags());
  EXPECT_EQ(PlacesOfOpenings(window, open), std::vector<QRect>(3, InScreensCorner(mainWindow, window.size())));
  window.setParent(nullptr, window.windowFlags());
}

}  // namespace NodrelTest
