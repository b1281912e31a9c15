// Where a window of the program opens over its owner.
#include "ui/dialogs/WindowPlacement.h"

#include <QDialog>
#include <QGuiApplication>
#include <QScreen>
#include <QShowEvent>
#include <QTest>

#include <gtest/gtest.h>

#include <vector>

namespace {

// A dialog placed as the program's windows are, at every opening.
class TPlacedDialog : public QDialog {
public:
  using QDialog::QDialog;

protected:
  void showEvent(QShowEvent* event) override
  {
    if (!event->spontaneous()) CentreOnOwner(*this);
    QDialog::showEvent(event);
  }
};

// The frame's width on each side of a shown window (the offscreen screens draw one too).
QMargins FrameMargins(const QWidget& w)
{
  const QRect frame = w.frameGeometry(), client = w.geometry();
  return {client.left() - frame.left(), client.top() - frame.top(), frame.right() - client.right(),
          frame.bottom() - client.bottom()};
}

// Every opening puts the window where the first did: its client area centred on the owner's, kept
// on the owner's screen with its frame; moving it meanwhile changes nothing for the next opening.
TEST(WindowPlacement, EveryOpeningCentresTheWindowOnItsOwnerOnItsScreen)
{
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  enum TWhere { Centred, TopLeft, BottomRight };
  const struct {
    const char* What;
    QRect Owner;
    QSize Window;
    TWhere Where;
  } cases[] = {
      {"inside the owner", QRect(screen.topLeft() + QPoint(100, 80), QSize(400, 300)), QSize(200, 100), Centred},
      {"wider than the owner", QRect(screen.topLeft() + QPoint(200, 100), QSize(200, 200)), QSize(300, 100), Centred},
      {"over the screen's top left", QRect(screen.topLeft(), QSize(100, 100)), QSize(300, 200), TopLeft},
      {"over the screen's bottom right", QRect(screen.bottomRight() - QPoint(99, 99), QSize(100, 100)), QSize(300, 200),
       BottomRight},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    QWidget owner;
    owner.setGeometry(c.Owner);
    owner.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&owner));
    const QMargins frame = FrameMargins(owner);
    QRect expected(QPoint(), c.Window);
    switch (c.Where) {
      case Centred: expected.moveCenter(owner.geometry().center()); break;
      case TopLeft: expected.moveTopLeft(screen.topLeft() + QPoint(frame.left(), frame.top())); break;
      case BottomRight: expected.moveBottomRight(screen.bottomRight() - QPoint(frame.right(), frame.bottom())); break;
    }
    TPlacedDialog window(&owner);
    window.resize(c.Window);
    std::vector<QRect> openings;
    for (int opening = 0; opening < 3; ++opening) {
      window.show();
      ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
      openings.push_back(window.geometry());
      window.move(window.pos() + QPoint(37, 23));
      window.hide();
    }
    EXPECT_EQ(openings, std::vector<QRect>(3, expected));
  }
}

// A window of no owner is left where the system puts it.
TEST(WindowPlacement, AWindowOfNoOwnerIsLeftAlone)
{
  QDialog window;
  window.setGeometry(
      QRect(QGuiApplication::primaryScreen()->availableGeometry().topLeft() + QPoint(30, 40), QSize(120, 90)));
  const QRect before = window.geometry();
  CentreOnOwner(window);
  EXPECT_EQ(window.geometry(), before);
}

}  // namespace
