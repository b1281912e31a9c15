// The main window's painted panels: the editor's rounded backing, the console input field, the
// watch frame, the accent status bar with its size grip, and the splitters.
#include "app/MainFormPanels.h"

#include "app/MainForm.h"
#include "ui/ribbon/Ribbon.h"
#include "ui/theme/Dpi.h"

#include <QApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTreeWidget>
#include <QWindow>

#include <cmath>

namespace {

// rint of a 96-DPI length on this screen (halves to even).
int RoundScaled(double x) { return static_cast<int>(std::nearbyint(ScaleF(x))); }

// Widens r by the given amount on each side: a 100×50 rect at (0,0) grown by 5 becomes 110×60 at
// (-5,-5).
QRectF Grown(const QRect& r, int by) { return QRectF(r.adjusted(-by, -by, by, by)); }

// Repaints the status bar when the window is maximised, made full-screen or restored: the grip
// shows only in a normal window, whose size need not change with its state.
class TWindowStateWatch : public QObject {
public:
  // Parented to the window, so it is deleted together with it.
  TWindowStateWatch(QWidget* window, QWidget* status) : QObject(window), FStatus(status) {}

protected:
  bool eventFilter(QObject* watched, QEvent* event) override
  {
    if (event->type() == QEvent::WindowStateChange) FStatus->update();
    // Only observes the event and never swallows it; the window handles the state change as usual.
    return QObject::eventFilter(watched, event);
  }

private:
  QWidget* FStatus;
};

void FillRounded(QPainter& p, const QRectF& r, double radius, const QColor& color)
{
  QPainterPath path;
  path.addRoundedRect(r, radius, radius);
  p.fillPath(path, color);
}

}  // namespace

// ---- panels and splitters -----------------------------------------------------------------------

TNDPanel::TNDPanel(QWidget* parent) : QWidget(parent) {}

// The base class paints first, so OnPaint draws on top of any auto-filled background.
void TNDPanel::paintEvent(QPaintEvent* event)
{
  QWidget::paintEvent(event);
  if (!OnPaint) return;
  QPainter p(this);
  OnPaint(p);
}

void TNDPanel::mousePressEvent(QMouseEvent* event)
{
  // Only a left press can start a click; other buttons are forwarded but never click.
  if (event->button() == Qt::LeftButton) FClickPending = true;
  if (OnMouseDown) OnMouseDown(*event);
}

void TNDPanel::mouseReleaseEvent(QMouseEvent* event)
{
  // A click needs a left release inside the panel, so pressing and then dragging off cancels it.
  // OnClick runs before OnMouseUp.
  const bool click = FClickPending && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
  FClickPending = false;
  if (click && OnClick) OnClick();
  if (OnMouseUp) OnMouseUp(*event);
}

void TNDPanel::mouseMoveEvent(QMouseEvent* event)
{
  if (OnMouseMove) OnMouseMove(*event);
}

void TNDPanel::leaveEvent(QEvent* event)
{
  QWidget::leaveEvent(event);
  if (OnMouseLeave) OnMouseLeave();
}

void TNDPanel::resizeEvent(QResizeEvent* event)
{
  QWidget::resizeEvent(event);
  if (OnResize) OnResize();
}

TNDSplitterHandle::TNDSplitterHandle(Qt::Orientation orientation, QSplitter* parent,
                                     std::function<TTVCBPalette()> scheme)
    : QSplitterHandle(orientation, parent), FScheme(std::move(scheme))
{
}

std::pair<QPoint, QPoint> TNDSplitterHandle::LineFor(Qt::Orientation orientation, int width, int height)
{
  const int free = RoundScaled(20);
  // A horizontal splitter lays its widgets side by side: its handles stand upright.
  if (orientation == Qt::Horizontal) return {QPoint(width / 2, free), QPoint(width / 2, height - 1 - free)};
  return {QPoint(free, height / 2), QPoint(width - 1 - free, height / 2)};
}

void TNDSplitterHandle::paintEvent(QPaintEvent*)
{
  // Without a scheme callback, the handle paints in the light palette.
  const TTVCBPalette scheme = FScheme ? FScheme() : LightPalette();
  QPainter p(this);
  p.fillRect(rect(), ColorToQColor(scheme.WindowColor));
  const auto [from, to] = LineFor(orientation(), width(), height());
  p.setPen(QPen(ColorToQColor(scheme.LineColor), 1));
  p.drawLine(from, to);
}

TNDSplitter::TNDSplitter(Qt::Orientation orientation, QWidget* parent) : QSplitter(orientation, parent) {}

QSplitterHandle* TNDSplitter::createHandle()
{
  // Each handle asks the splitter's Scheme on every paint, so a Scheme set after the handles
  // exist, as in BindPanels, still applies.
  return new TNDSplitterHandle(orientation(), this, [this] { return Scheme ? Scheme() : LightPalette(); });
}

// ---- geometry -----------------------------------------------------------------------------------

QRect TopBarSearchBox(int width, int height)
{
  // The middle third of the width: at a width of 900, the box spans x = 300 to 600.
  const int left = (width - width / 3) / 2;
  const int right = (width + width / 3) / 2;
  const int top = RoundScaled(4);
  const int bottom = height - 1 - RoundScaled(10);
  return QRect(left, top, right - left, bottom - top);
}

QRect StatusGripArea(int width, int height)
{
  // The rightmost 25 scaled pixels over the full height; both the press and the cursor checks use
  // this area.
  const int left = width - RoundScaled(25);
  return QRect(left, 0, width - left, height);
}

std::array<QRect, 6> StatusGripCircles(int width, int height)
{
  // At 96 DPI, with d = 2 and c = 4 on a 200×24 bar, x = 196 and y = 20; the corner circle is
  // (194,18)–(196,20), and the others step by 2·d = 4 pixels.
  const int d = RoundScaled(2);
  const int c = RoundScaled(4);
  const int x = width - c;
  const int y = height - c;
  // A triangle of circles in the corner: three along the right edge, three along the bottom.
  const auto square = [](int l, int t, int r, int b) { return QRect(l, t, r - l, b - t); };
  return {square(x - d, y - d, x, y),
          square(x - d, y - 3 * d, x, y - 2 * d),
          square(x - d, y - 5 * d, x, y - 4 * d),
          square(x - 3 * d, y - d, x - 2 * d, y),
          square(x - 5 * d, y - d, x - 4 * d, y),
          square(x - 3 * d, y - 3 * d, x - 2 * d, y - 2 * d)};
}

// ---- the window's panels ------------------------------------------------------------------------

void TMainForm::BindPanels()
{
  auto* main = static_cast<TNDPanel*>(pnlMain);
  main->OnPaint = [this](QPainter& p) { pnlMainPaint(p); };
  auto* input = static_cast<TNDPanel*>(pnlConsoleInput);
  input->OnPaint = [this](QPainter& p) { pnlConsoleInputPaint(p); };
  // The input field's outline follows its focus.
  // Captures the widgets, not the window: focus changes while the window is destroyed.
  connect(qApp, &QApplication::focusChanged, pnlConsoleInput,
          [panel = pnlConsoleInput, edit = edConsoleInput](QWidget* from, QWidget* to) {
            // Repaints only when focus enters or leaves the edit, which is when
            // pnlConsoleInputPaint's outline appears or goes.
            if (from == edit || to == edit) panel->update();
          });
  static_cast<TNDPanel*>(pnlVars)->OnPaint = [this](QPainter& p) { pnlVarsPaint(p); };

  auto* status = static_cast<TNDPanel*>(pnlStatus);
  status->setMouseTracking(true);
  status->OnPaint = [this](QPainter& p) { pnlStatusPaint(p); };
  // Only left presses reach the grip; OnMouseUp below forwards every release.
  status->OnMouseDown = [this](QMouseEvent& e) {
    if (e.button() == Qt::LeftButton) pnlStatusMouseDown(e.position().toPoint(), e.globalPosition().toPoint());
  };
  status->OnMouseMove = [this](QMouseEvent& e) {
    pnlStatusMouseMove(e.position().toPoint(), e.globalPosition().toPoint());
  };
  status->OnMouseUp = [this](QMouseEvent&) { pnlStatusMouseUp(); };
  // Watches the window's own events, because window state changes arrive on the window and not on
  // the status bar.
  installEventFilter(new TWindowStateWatch(this, pnlStatus));

  auto* top = static_cast<TNDPanel*>(pnlTopBar);
  top->setMouseTracking(true);
  // The top bar paints everything itself through pnlTopBarPaint.
  top->setAutoFillBackground(false);
  top->OnPaint = [this](QPainter& p) { pnlTopBarPaint(p); };
  top->OnResize = [this] { pnlTopBarResize(); };
  top->OnMouseDown = [this](QMouseEvent& e) { pnlTopBarMouseDown(e.position().toPoint()); };
  top->OnMouseUp = [this](QMouseEvent& e) { pnlTopBarMouseUp(e.position().toPoint()); };
  top->OnMouseMove = [this](QMouseEvent& e) { pnlTopBarMouseMove(e.position().toPoint()); };
  top->OnMouseLeave = [this] { pnlTopBarMouseLeave(); };
  top->OnClick = [this] { pnlTopBarClick(); };

  for (const char* name : {"Splitter1", "Splitter2"}) {
    // Both splitters are found by object name.
    auto* splitter = findChild<TNDSplitter*>(QString::fromLatin1(name));
    splitter->Scheme = [this] { return GetColorScheme(); };
    // The editor's backing follows the panels' new sizes.
    connect(splitter, &QSplitter::splitterMoved, pnlMain, [this] { pnlMain->update(); });
  }
  // Run once here so the top bar is laid out before its first resize event.
  pnlTopBarResize();
}

void TMainForm::pnlMainPaint(QPainter& p)
{
  p.setRenderHint(QPainter::Antialiasing);
  const QColor editor = EditorView->palette().color(QPalette::Window);
  // Fills the editor view's rect grown by 5 with radius 10, so a rounded edge shows around the
  // view in the colour ApplyColorMode gave it.
  FillRounded(p, Grown(EditorView->geometry(), Scale(5)), ScaleF(10), editor);
}

void TMainForm::pnlConsoleInputPaint(QPainter& p)
{
  const TTVCBPalette s = GetColorScheme();
  p.fillRect(pnlConsoleInput->rect(), ColorToQColor(s.WindowColor));
  p.setRenderHint(QPainter::Antialiasing);
  // Grown by 8 around the edit with radius 20. The 2-pixel accent outline is drawn only while the
  // edit has focus, and the focus connection in BindPanels triggers the repaint.
  const QRectF field = Grown(edConsoleInput->geometry(), Scale(8));
  const double radius = ScaleF(20);
  FillRounded(p, field, radius, edConsoleInput->palette().color(QPalette::Base));
  if (edConsoleInput->hasFocus()) {
    QPainterPath path;
    path.addRoundedRect(field, radius, radius);
    p.strokePath(path, QPen(ColorToQColor(GetAccentColor()), 2.0));
  }
}

void TMainForm::pnlVarsPaint(QPainter& p)
{
  p.setPen(QPen(ColorToQColor(GetColorScheme().LineColor), 1.0));
  p.setBrush(Qt::NoBrush);
  // Moving the top-left out by one pixel puts the 1-pixel line just outside the tree on every
  // side.
  p.drawRect(VST->geometry().adjusted(-1, -1, 0, 0));
}

// True unless the window is maximised or full-screen, both for painting the grip and for accepting
// a drag on it.
bool TMainForm::StatusGripShown() const { return !(windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)); }

void TMainForm::pnlStatusPaint(QPainter& p)
{
  // Nothing is painted until the ribbon exists, since the accent colour is read from it.
  if (Ribbon == nullptr) return;
  p.fillRect(pnlStatus->rect(), ColorToQColor(GetAccentColor()));
  if (!StatusGripShown()) return;
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  p.setBrush(Qt::white);
  for (const QRect& r : StatusGripCircles(pnlStatus->width(), pnlStatus->height()))
    p.drawEllipse(QRectF(r));
}

void TMainForm::pnlStatusMouseDown(const QPoint& p, const QPoint& global)
{
  if (!StatusGripShown() || !StatusGripArea(pnlStatus->width(), pnlStatus->height()).contains(p)) return;
  QWindow* window = windowHandle();
  // A window system resize is preferred; if one starts, the manual drag below is not used.
  if (window != nullptr && window->startSystemResize(Qt::BottomEdge | Qt::RightEdge)) return;
  // Without a window manager that takes the resize, the grip follows the drag itself.
  FGripDragging = true;
  FGripStart = global;
  FGripStartSize = size();
}

void TMainForm::pnlStatusMouseMove(const QPoint& p, const QPoint& global)
{
  if (FGripDragging) {
    const QPoint moved = global - FGripStart;
    // The new size is the start size plus the pointer's offset: from 800×600, a move of (+30,−10)
    // gives 830×590.
    resize(FGripStartSize.width() + moved.x(), FGripStartSize.height() + moved.y());
    return;
  }
  // Shows the diagonal resize cursor only over the grip while it is shown.
  if (StatusGripShown() && StatusGripArea(pnlStatus->width(), pnlStatus->height()).contains(p))
    pnlStatus->setCursor(Qt::SizeFDiagCursor);
  else
    pnlStatus->unsetCursor();
}

// Ends a manual drag on any button's release, since OnMouseUp forwards every release.
void TMainForm::pnlStatusMouseUp() { FGripDragging = false; }
