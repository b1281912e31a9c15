// The main window's painted chrome driven with real mouse events: the top bar's search box and
// user area, the status bar's size grip, the side panels of the View tab and the status line.
#include "app/MainForm.h"
#include "app/MainFormPanels.h"
#include "ui/menus/PopupMenu.h"
#include "ui/menus/PopupWnd.h"
#include "ui/theme/Shading.h"

#include "tests/app/MainFormFixture.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QSplitter>
#include <QSplitterHandle>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

class MainChromeTest : public MainFormFixture {
protected:
  // The palette command's action is replaced by a counter, so a click on the search box shows up
  // in PaletteRuns. If the base set-up failed fatally, the form is not touched.
  void SetUp() override
  {
    MainFormFixture::SetUp();
    if (HasFatalFailure()) return;
    Form->ActionList1->SetExecute(ActionIndex("acViewPalette"), [this] { ++PaletteRuns; });
    Form->resize(1200, 800);
    Form->show();
    QApplication::processEvents();
  }
  void TearDown() override
  {
    // Closes a user menu left open by a test before the base fixture tears the form down.
    if (Form && Form->UserMenu->IsOpen()) Form->UserMenu->PopupWindow()->CloseMenu();
    MainFormFixture::TearDown();
  }

  // Sends one synthetic mouse event straight to the widget. Press and release use the left button,
  // and a move uses none. "held" is the button state during the event. globalShift moves only the
  // global position, so drag code that reads it sees the pointer travel while the local point
  // stays the same.
  static void Mouse(QWidget* w, QEvent::Type type, const QPoint& at, Qt::MouseButtons held = Qt::NoButton,
                    const QPoint& globalShift = {})
  {
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    const QPointF local(at);
    QMouseEvent event(type, local, QPointF(w->mapToGlobal(at) + globalShift), button, held, Qt::NoModifier);
    QApplication::sendEvent(w, &event);
  }
  void Leave(QWidget* w)
  {
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(w, &leave);
  }
  // WA_SetCursor is set only once a cursor has been set on the widget itself. CursorPlain means
  // none has been set.
  static bool CursorSet(QWidget* w, Qt::CursorShape shape)
  {
    return w->testAttribute(Qt::WA_SetCursor) && w->cursor().shape() == shape;
  }
  static bool CursorPlain(QWidget* w) { return !w->testAttribute(Qt::WA_SetCursor); }
  // Grabs the whole top bar for each probe, so the colour reflects the last paint.
  QColor TopBarPixel(const QPoint& at) { return Form->pnlTopBar->grab().toImage().pixelColor(at); }
  // A point of the search box clear of its text and magnifier.
  QPoint BoxPlainPoint() const
  {
    // 12 px left of the box's right edge, at its vertical centre.
    const QRect b = Form->SearchBoxRect;
    return QPoint(b.right() - 12, b.center().y());
  }

  int PaletteRuns = 0;
};

// The box is width / 3 wide, rounded down, and its left edge is (width - box) / 2. At 1001 px that
// gives a 333 px box at x 334, and at 1600 px a 533 px box at (1600 - 533) / 2 = 533.
TEST_F(MainChromeTest, SearchBoxIsAThirdOfTheBarCentredAtAnyWidth)
{
  const struct {
    int Width;
    QRect Box;
  } cases[] = {
      {800, QRect(267, 4, 266, 27)},
      {1001, QRect(334, 4, 333, 27)},
      {1200, QRect(400, 4, 400, 27)},
      {1600, QRect(533, 4, 533, 27)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Width);
    Form->resize(c.Width, 700);
    QApplication::processEvents();
    ASSERT_EQ(Form->pnlTopBar->width(), c.Width);
    EXPECT_EQ(Form->SearchBoxRect, c.Box);
  }
}

TEST_F(MainChromeTest, SearchBoxHoverPressAndLeave)
{
  const QPoint inBox = Form->SearchBoxRect.center();
  // Each state darkens the previous one by 0.05: plain is 0xFAFAFA darkened by 0.1, hover darkens
  // plain, and pressed darkens hover.
  const TColor plain = Darken(TColor{0xFAFAFAu}, 0.1);
  const TColor hover = Darken(plain, 0.05);
  const TColor pressed = Darken(hover, 0.05);
  const struct {
    const char* Step;
    QEvent::Type Type;
    QPoint At;
    bool Repaints;
    bool Hand;
    bool Hint;
    TColor Box;
  } steps[] = {
      {"outside", QEvent::MouseMove, QPoint(10, 20), false, false, false, plain},
      {"into the box", QEvent::MouseMove, inBox, true, true, true, hover},
      {"within the box", QEvent::MouseMove, inBox + QPoint(5, 0), false, true, true, hover},
      {"press", QEvent::MouseButtonPress, inBox, true, true, true, pressed},
      {"release", QEvent::MouseButtonRelease, inBox, true, true, true, hover},
  };
  // Only entering the box, pressing and releasing repaint once each. Moving outside or within the
  // box repaints nothing, although TopBarMouse follows every move.
  for (const auto& s : steps) {
    SCOPED_TRACE(s.Step);
    const int before = Form->TopBarRepaints;
    Mouse(Form->pnlTopBar, s.Type, s.At, s.Type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton);
    EXPECT_EQ(Form->TopBarRepaints - before, s.Repaints ? 1 : 0);
    EXPECT_EQ(Form->TopBarMouse, s.At);
    EXPECT_EQ(CursorSet(Form->pnlTopBar, Qt::PointingHandCursor), s.Hand);
    EXPECT_EQ(Form->pnlTopBar->toolTip(),
              s.Hint ? QStringLiteral("Command Palette<br><i>(Ctrl+Shift+P)</i>") : QString());
    EXPECT_EQ(TopBarPixel(BoxPlainPoint()), ColorToQColor(s.Box));
  }
  // The press and release in the box together form one click, which ran the palette command once.
  EXPECT_EQ(PaletteRuns, 1) << "the click opened the palette";

  const int before = Form->TopBarRepaints;
  // Leaving repaints once and resets both the current and the previous mouse positions to (-1,
  // -1).
  Leave(Form->pnlTopBar);
  EXPECT_EQ(Form->TopBarRepaints - before, 1);
  EXPECT_EQ(Form->TopBarMouse, QPoint(-1, -1));
  EXPECT_EQ(Form->TopBarPrevMouse, QPoint(-1, -1));
  EXPECT_EQ(TopBarPixel(BoxPlainPoint()), ColorToQColor(plain)) << "leaving resets the look at once";
}

TEST_F(MainChromeTest, DisabledPaletteKeepsThePlainBoxAndForbidsTheClick)
{
  // An open palette window disables its command.
  QWidget palette;
  palette.setObjectName(QStringLiteral("frmPalette"));
  palette.show();
  const QPoint inBox = Form->SearchBoxRect.center();
  Mouse(Form->pnlTopBar, QEvent::MouseMove, inBox);
  // With the command disabled, the box shows a forbidden cursor instead of the hand.
  EXPECT_TRUE(CursorSet(Form->pnlTopBar, Qt::ForbiddenCursor));
  Mouse(Form->pnlTopBar, QEvent::MouseButtonPress, inBox, Qt::LeftButton);
  // A press on the disabled box keeps the plain colour, and the release runs nothing.
  EXPECT_EQ(TopBarPixel(BoxPlainPoint()), ColorToQColor(Darken(TColor{0xFAFAFAu}, 0.1)));
  Mouse(Form->pnlTopBar, QEvent::MouseButtonRelease, inBox);
  EXPECT_EQ(PaletteRuns, 0);

  palette.hide();
  // After the palette window hides, the next move shows the hand cursor again.
  Mouse(Form->pnlTopBar, QEvent::MouseMove, inBox + QPoint(1, 0));
  EXPECT_TRUE(CursorSet(Form->pnlTopBar, Qt::PointingHandCursor));
}

TEST_F(MainChromeTest, UserAreaOnlyInAClassroomSession)
{
  const struct {
    TNDSessionMode Mode;
    bool Present;
  } cases[] = {{smNone, false}, {smTeacher, true}};
  // The user area appears only in teacher mode. The probe point sits at nine tenths of the bar's
  // width.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Mode);
    Session->Mode = c.Mode;
    Session->DisplayName = QStringLiteral("Anna Nowak");
    // Resets the hover before each case, so the move counts as entering the area.
    Leave(Form->pnlTopBar);
    const int before = Form->TopBarRepaints;
    const QPoint user(Form->pnlTopBar->width() * 9 / 10, 20);
    Mouse(Form->pnlTopBar, QEvent::MouseMove, user);
    EXPECT_EQ(Form->OverUserArea, c.Present);
    EXPECT_EQ(Form->TopBarRepaints - before, c.Present ? 1 : 0);
    EXPECT_EQ(CursorSet(Form->pnlTopBar, Qt::PointingHandCursor), c.Present);
    EXPECT_EQ(CursorPlain(Form->pnlTopBar), !c.Present);
    Mouse(Form->pnlTopBar, QEvent::MouseButtonPress, user, Qt::LeftButton);
    Mouse(Form->pnlTopBar, QEvent::MouseButtonRelease, user);
    EXPECT_EQ(Form->UserMenu->IsOpen(), c.Present);
    // Closes the menu before the next case, so it does not carry over.
    if (Form->UserMenu->IsOpen()) Form->UserMenu->PopupWindow()->CloseMenu();
  }
  EXPECT_EQ(PaletteRuns, 0);
  Session->Mode = smNone;
}

TEST_F(MainChromeTest, GripGeometryAtTheBottomRightCorner)
{
  // The grip area is the right-most 25 px over the full height.
  EXPECT_EQ(StatusGripArea(800, 24), QRect(775, 0, 25, 24));
  // Six 2 x 2 dots in a triangle on a 4 px step. The corner dot is at (794, 18), so its edges sit
  // 4 px from the right and bottom of an 800 x 24 bar. The dots then run up the column x 794 and
  // left along the row y 18, with one more at (790, 14).
  const std::array<QRect, 6> expected = {QRect(794, 18, 2, 2), QRect(794, 14, 2, 2), QRect(794, 10, 2, 2),
                                         QRect(790, 18, 2, 2), QRect(786, 18, 2, 2), QRect(790, 14, 2, 2)};
  EXPECT_EQ(StatusGripCircles(800, 24), expected);
}

TEST_F(MainChromeTest, GripOnlyInANormalWindow)
{
  const struct {
    const char* Name;
    Qt::WindowState State;
    bool Grip;
  } cases[] = {{"normal", Qt::WindowNoState, true},
               {"maximised", Qt::WindowMaximized, false},
               {"full-screen", Qt::WindowFullScreen, false}};
  const QColor accent = ColorToQColor(Form->GetAccentColor());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    Form->setWindowState(c.State);
    QApplication::processEvents();
    QWidget* status = Form->pnlStatus;
    const QRect circle = StatusGripCircles(status->width(), status->height())[0];
    const QColor drawn = status->grab().toImage().pixelColor(circle.topLeft());
    // The status bar is filled with the accent, so the first dot's pixel differs from the accent
    // only when the grip is drawn.
    EXPECT_EQ(drawn != accent, c.Grip) << drawn.name().toStdString();
    // 5 px in from the right edge, inside the 25 px grip area.
    const QPoint corner(status->width() - 5, status->height() / 2);
    Mouse(status, QEvent::MouseMove, corner);
    EXPECT_EQ(CursorSet(status, Qt::SizeFDiagCursor), c.Grip);
    Mouse(status, QEvent::MouseButtonPress, corner, Qt::LeftButton);
    // Offscreen there is no window manager to take the resize: the grip follows the drag.
    EXPECT_EQ(Form->GripDragging(), c.Grip);
    Mouse(status, QEvent::MouseButtonRelease, corner);
    // A release always ends the drag, whatever the window state.
    EXPECT_FALSE(Form->GripDragging());
  }
  // Restores the normal state for the tests that follow.
  Form->setWindowState(Qt::WindowNoState);
}

TEST_F(MainChromeTest, GripResizesByFollowingTheDragWhenTheSystemRefuses)
{
  QWidget* status = Form->pnlStatus;
  const QSize before = Form->size();
  const QPoint corner(status->width() - 5, status->height() / 2);
  Mouse(status, QEvent::MouseMove, corner);
  Mouse(status, QEvent::MouseButtonPress, corner, Qt::LeftButton);
  ASSERT_TRUE(Form->GripDragging());
  // The button stays held while the global position moves by (60, 40), and the form grows by the
  // same amount.
  Mouse(status, QEvent::MouseMove, corner, Qt::LeftButton, QPoint(60, 40));
  EXPECT_EQ(Form->size(), before + QSize(60, 40));
  Mouse(status, QEvent::MouseButtonRelease, corner);
  Mouse(status, QEvent::MouseMove, corner, Qt::NoButton, QPoint(100, 100));
  EXPECT_EQ(Form->size(), before + QSize(60, 40)) << "a move after the release resizes nothing";
}

TEST_F(MainChromeTest, HiddenPanelsComeBackAtTheirDefaultSizes)
{
  const struct {
    const char* Action;
    // A pointer to member picks which panel of the form the case acts on.
    QWidget* TMainForm::*Panel;
    bool Width;
    int Shown;
  } cases[] = {{"acViewList", &TMainForm::pnlList, true, 200},
               {"acViewConsole", &TMainForm::pnlConsole, false, 150},
               {"acViewVars", &TMainForm::pnlVars, true, 200}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Action);
    QWidget* panel = (*Form).*c.Panel;
    auto* splitter = qobject_cast<QSplitter*>(panel->parentWidget());
    ASSERT_NE(splitter, nullptr);
    const int index = splitter->indexOf(panel);
    QList<int> sizes = splitter->sizes();
    // Another size first: the panel must not return at it.
    sizes[index] += 60;
    // The 60 px comes from the panel's neighbour: the next widget for the first panel, otherwise
    // the previous one.
    sizes[index == 0 ? 1 : index - 1] -= 60;
    splitter->setSizes(sizes);
    QApplication::processEvents();
    ASSERT_TRUE(Run(c.Action));
    QApplication::processEvents();
    EXPECT_FALSE(Form->ActionList1->Action(c.Action)->isChecked());
    EXPECT_TRUE(panel->isHidden());
    // In a QSplitter, handle i sits before widget i and handle 0 is never shown. The first panel's
    // handle is therefore handle 1.
    EXPECT_TRUE(splitter->handle(index == 0 ? 1 : index)->isHidden()) << "its splitter goes with it";
    ASSERT_TRUE(Run(c.Action));
    QApplication::processEvents();
    EXPECT_TRUE(panel->isVisible());
    // Default sizes: 200 px wide for the list and watch panels, 150 px high for the console.
    EXPECT_EQ(c.Width ? panel->width() : panel->height(), c.Shown);
  }
}

TEST_F(MainChromeTest, StatusLineNamesTheKindBeingInserted)
{
  const struct {
    const char* Command;
    const char* Status;
  } cases[] = {
      {"acInsertBlockAssign", "Insert: operation"},
      {"acInsertBlockInput", "Insert: data input"},
      {"acInsertBlockOutput", "Insert: data output"},
      {"acInsertBlockCall", "Insert: defined process"},
      {"acInsertBlockIf", "Insert: condition"},
      {"acInsertBlockWhile", "Insert: loop with precondition"},
      {"acInsertBlockFor", "Insert: counter loop"},
      {"acInsertBlockRepeat", "Insert: loop with postcondition"},
      {"acInsertBlockBreakpoint", "Insert: breakpoint"},
      {"acInsertBlockComment", "Insert: comment"},
      {"acInsertSelect", "Ready"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Command);
    ASSERT_TRUE(Run(c.Command));
    // After each command the actions are refreshed, and then the status label is read.
    Form->UpdateAllActions();
    EXPECT_EQ(Form->lbStatus->text(), QString::fromLatin1(c.Status));
  }
}

TEST_F(MainChromeTest, PanelsPaintTheirBackingsFramesAndSplitterLines)
{
  const TTVCBPalette scheme = Form->GetColorScheme();
  const QColor window = ColorToQColor(scheme.WindowColor);
  const QColor line = ColorToQColor(scheme.LineColor);
  const QColor accent = ColorToQColor(Form->GetAccentColor());
  // Gives the input field the focus, so its box is outlined in the accent.
  Form->edConsoleInput->setFocus();
  QApplication::processEvents();

  const QRect editor = Form->EditorView->geometry();
  const QRect input = Form->edConsoleInput->geometry();
  const QRect watch = Form->VST->geometry();
  const struct {
    const char* Where;
    QWidget* Panel;
    QPoint At;
    QColor Expected;
  } probes[] = {
      // The editor's backing reaches 5 px around it; beyond, the panel's own colour.
      {"editor backing", Form->pnlMain, QPoint(editor.left() - 3, editor.center().y()),
       Form->EditorView->palette().color(QPalette::Window)},
      {"beside the backing", Form->pnlMain, QPoint(editor.left() - 8, editor.center().y()), window},
      // The input field's rounded box, outlined in the accent while the field has the focus.
      {"input field", Form->pnlConsoleInput, QPoint(input.center().x(), input.top() - 4),
       Form->edConsoleInput->palette().color(QPalette::Base)},
      {"focus outline", Form->pnlConsoleInput, QPoint(input.center().x(), input.top() - 8), accent},
      {"watch frame", Form->pnlVars, QPoint(watch.left() - 1, watch.center().y()), line},
      {"status bar", Form->pnlStatus, QPoint(40, 3), accent},
  };
  for (const auto& p : probes) {
    SCOPED_TRACE(p.Where);
    // geometry() is relative to each child's parent, so the probe points are in the coordinates of
    // the panel that is grabbed.
    const QColor drawn = p.Panel->grab().toImage().pixelColor(p.At);
    // Colours are compared by name(), that is #rrggbb, so alpha plays no part.
    EXPECT_EQ(drawn.name(), p.Expected.name());
  }

  // Each handle: the window colour with a line along its middle, 20 px short of both ends.
  for (const char* name : {"Splitter1", "Splitter2"}) {
    SCOPED_TRACE(name);
    auto* splitter = Form->findChild<QSplitter*>(QString::fromLatin1(name));
    QSplitterHandle* handle = splitter->handle(1);
    const QImage image = handle->grab().toImage();
    // A horizontal splitter has upright handles, so the line runs along the image's height.
    const bool upright = splitter->orientation() == Qt::Horizontal;
    const int length = upright ? image.height() : image.width();
    const auto at = [&](int along) {
      return upright ? image.pixelColor(image.width() / 2, along) : image.pixelColor(along, image.height() / 2);
    };
    // On a 100 px handle, pixels 20 to 79 carry the line and 0 to 19 and 80 to 99 keep the window
    // colour.
    EXPECT_EQ(at(length / 2).name(), line.name());
    EXPECT_EQ(at(20).name(), line.name());
    EXPECT_EQ(at(19).name(), window.name());
    EXPECT_EQ(at(length - 21).name(), line.name());
    EXPECT_EQ(at(length - 20).name(), window.name());
  }
}

TEST_F(MainChromeTest, WholeWindowInBothSchemesForALook)
{
  // Runs only when screenshots are wanted and otherwise reports a skip.
  if (!NodrelTest::ScreenshotsWanted()) GTEST_SKIP() << "NODREL_SCREENSHOTS not set";
  const QPoint inBox = Form->SearchBoxRect.center();
  for (bool dark : {false, true}) {
    // ApplyColorMode takes a flag for the light scheme, hence the negation.
    Form->ApplyColorMode(!dark);
    const QString scheme = dark ? QStringLiteral("dark") : QStringLiteral("light");
    const auto shot = [&](const char* what) {
      QApplication::processEvents();
      NodrelTest::SaveScreenshot(Form->grab(), QStringLiteral("main_%1_%2.png").arg(scheme, QLatin1String(what)));
    };
    Leave(Form->pnlTopBar);
    shot("plain");
    Mouse(Form->pnlTopBar, QEvent::MouseMove, inBox);
    shot("hovered");
    Mouse(Form->pnlTopBar, QEvent::MouseButtonPress, inBox, Qt::LeftButton);
    shot("pressed");
    // The button is released at (10, 10), away from the box, and then the pointer leaves the bar.
    Mouse(Form->pnlTopBar, QEvent::MouseButtonRelease, QPoint(10, 10));
    Leave(Form->pnlTopBar);

    Session->Mode = smTeacher;
    Session->DisplayName = QStringLiteral("Anna Nowak");
    // A point 40 px from the bar's right edge, used to hover the user area.
    Mouse(Form->pnlTopBar, QEvent::MouseMove, QPoint(Form->pnlTopBar->width() - 40, 20));
    shot("teacher");
    Leave(Form->pnlTopBar);
    Session->Mode = smNone;

    // The status bar is saved maximised and normal, so both the look without the grip and the look
    // with it are kept.
    Form->showMaximized();
    shot("maximised");
    NodrelTest::SaveScreenshot(Form->pnlStatus->grab(), QStringLiteral("status_%1_maximised.png").arg(scheme));
    Form->showNormal();
    QApplication::processEvents();
    NodrelTest::SaveScreenshot(Form->pnlStatus->grab(), QStringLiteral("status_%1_normal.png").arg(scheme));
  }
}

}  // namespace
