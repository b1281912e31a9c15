/*
 * Shows messages as chat bubbles: input on the right in the accent colour, output on the left.
 * Write and WriteLn merge or append messages, then mark the layout dirty. The next paint lays out
 * each bubble top to bottom, stores its bounds in content coordinates and scrolls to the bottom.
 * Clean paints reuse those bounds and skip bubbles out of view. FScrollPos is a 64-bit content
 * offset mirrored onto the vertical bar by SyncScrollBar; the bar's own actions come back through
 * OnScrollAction. Hover is found from the stored bounds and shows a time stamp beside the bubble.
 */
#include "ui/console/ConsoleControl.h"

#include "ui/buttons/PaintHelpers.h"
#include "ui/buttons/PointerOver.h"
#include "ui/theme/Dpi.h"
#include "ui/theme/Shading.h"

#include <QCursor>
#include <QEnterEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>

namespace {

// Messages keep the line ends the program wrote (CR LF included); the text layout wants
// plain line feeds.
QString DisplayText(const QString& s)
{
  QString t = s;
  t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
  t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  return t;
}

}  // namespace

TTVCBConsoleControl::TTVCBConsoleControl(QWidget* Owner) : QAbstractScrollArea(Owner)
{
  QFont f = font();
  f.setPointSize(11);
  f.setStyleStrategy(QFont::PreferAntialias);
  setFont(f);
  setFrameShape(QFrame::NoFrame);
  setFocusPolicy(Qt::StrongFocus);
  setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // Tracking delivers moves with no button held, which UpdateHover needs to light bubbles under
  // the pointer.
  viewport()->setMouseTracking(true);
  viewport()->setAttribute(Qt::WA_OpaquePaintEvent, false);
  // Bar actions are turned into DoScroll calls, so the control rather than the bar decides the
  // position.
  connect(verticalScrollBar(), &QAbstractSlider::actionTriggered, this, &TTVCBConsoleControl::OnScrollAction);
}

TTVCBConsoleControl::~TTVCBConsoleControl() = default;

void TTVCBConsoleControl::SetPaletteSource(TTVCBPaletteSource* Source)
{
  // Compared with the live source, so setting the current one again skips the relayout.
  if (Source == PaletteSource()) {
    return;
  }
  FPaletteSource = Source;
  // Watch the source's lifetime: the ribbon may go before the console does.
  FPaletteObject = dynamic_cast<QObject*>(Source);
  // Remembers that a guard exists, so a null guard later means the source was destroyed rather
  // than never watched.
  FPaletteTracked = !FPaletteObject.isNull();
  MarkDirty();
}

TTVCBPaletteSource* TTVCBConsoleControl::PaletteSource() const
{
  // A source that is a QObject is watched; a plain one is trusted to outlive the console.
  if (FPaletteTracked && FPaletteObject.isNull()) {
    return nullptr;
  }
  return FPaletteSource;
}

void TTVCBConsoleControl::Write(const QString& Text, bool IsInput)
{
  // Empty text adds nothing and does not replace an empty closing message.
  if (Text.isEmpty()) {
    return;
  }
  const QDateTime now = QDateTime::currentDateTime();
  // Text of the same kind as the last message is appended to it and takes the new time, so
  // Write("ab") then Write("cd") as output make one bubble "abcd"; a change of kind starts a new
  // bubble.
  if (FMessages.empty()) {
    FMessages.push_back({Text, IsInput, now, {}});
  } else if (FMessages.back().IsInput == IsInput) {
    FMessages.back().Text += Text;
    FMessages.back().Time = now;
  } else if (!FMessages.back().Text.isEmpty()) {
    FMessages.push_back({Text, IsInput, now, {}});
  } else {
    // An empty closing message of the other kind gives way to the new bubble.
    FMessages.back() = {Text, IsInput, now, {}};
  }
  MarkDirty();
}

void TTVCBConsoleControl::WriteLn(const QString& Text, bool IsInput)
{
  // Whitespace-only text is not written, yet the closing message is still pushed.
  if (!Text.trimmed().isEmpty()) {
    Write(Text, IsInput);
  }
  // This empty message ends the bubble: a later Write of the same kind fills it as a new bubble,
  // and one of the other kind replaces it.
  FMessages.push_back({QString(), IsInput, QDateTime::currentDateTime(), {}});
  MarkDirty();
}

void TTVCBConsoleControl::Clear()
{
  FMessages.clear();
  // Content is emptied before Normalize, so with a 300-high view the position clamps to min(max(p,
  // 0), -300) = -300.
  FContentHeight = 0;
  Normalize();
  MarkDirty();
  FHoverIndex = -1;
}

void TTVCBConsoleControl::ScrollToBottom() { DoScroll(TTVCBScrollCode::scBottom); }

void TTVCBConsoleControl::DoScroll(TTVCBScrollCode Code, std::int64_t TrackPos)
{
  switch (Code) {
    case TTVCBScrollCode::scLineUp: FScrollPos -= 1; break;
    case TTVCBScrollCode::scLineDown: FScrollPos += 1; break;
    // A page is one view height, with no overlap kept.
    case TTVCBScrollCode::scPageUp: FScrollPos -= ClientHeight(); break;
    case TTVCBScrollCode::scPageDown: FScrollPos += ClientHeight(); break;
    case TTVCBScrollCode::scThumbTrack: FScrollPos = TrackPos; break;
    case TTVCBScrollCode::scTop: FScrollPos = 0; break;
    // Short content makes this negative, and Normalize keeps it that way.
    case TTVCBScrollCode::scBottom: FScrollPos = FContentHeight - ClientHeight(); break;
  }
  Normalize();
}

int TTVCBConsoleControl::ClientWidth() const { return viewport()->width(); }
int TTVCBConsoleControl::ClientHeight() const { return viewport()->height(); }

void TTVCBConsoleControl::MarkDirty()
{
  FLayoutDirty = true;
  // Only marks; the layout itself runs in the next paintEvent.
  viewport()->update();
}

void TTVCBConsoleControl::Normalize()
{
  // The last bound wins: content shorter than the view gives a negative position, which
  // keeps the bubbles at the bottom.
  FScrollPos = std::min(std::max<std::int64_t>(FScrollPos, 0), FContentHeight - ClientHeight());
  // Content moved under a still pointer, so hover is refreshed before the bar follows.
  UpdateHoverFromPointer();
  SyncScrollBar();
  viewport()->update();
}

void TTVCBConsoleControl::UpdateHoverFromPointer()
{
  // Only a pointer really over the bubbles lights one: not one over a window in front, nor
  // where a hidden console was.
  UpdateHover(PointerIsOver(*viewport()) ? viewport()->mapFromGlobal(QCursor::pos()) : QPoint(-1, -1));
}

void TTVCBConsoleControl::UpdateHover(QPoint p)
{
  std::int64_t hover = -1;
  if (viewport()->rect().contains(p)) {
    // Bounds are in content coordinates, so only y is shifted by the scroll; x does not scroll.
    const std::int64_t y = p.y() + FScrollPos;
    for (std::size_t i = 0; i < FMessages.size(); ++i) {
      const auto& m = FMessages[i];
      const TTVCBRect& b = m.Bounds;
      // Empty closing messages draw no bubble and keep stale bounds, so they are passed over.
      if (!m.Text.isEmpty() && p.x() >= b.Left && p.x() < b.Right && y >= b.Top && y < b.Bottom) {
        hover = static_cast<std::int64_t>(i);
        break;
      }
    }
  }
  // Repaints only when the hovered bubble changes.
  if (hover != FHoverIndex) {
    FHoverIndex = hover;
    viewport()->update();
  }
}

void TTVCBConsoleControl::SyncScrollBar()
{
  QScrollBar* bar = verticalScrollBar();
  // Guards OnScrollAction from acting while the bar is being set here.
  FSyncingBar = true;
  const int client = ClientHeight();
  // The bar works in int, so the range is clamped to 0..INT32_MAX; a negative position for short
  // content shows as 0.
  const auto maxPos = static_cast<int>(std::clamp<std::int64_t>(FContentHeight - client, 0, INT32_MAX));
  bar->setRange(0, maxPos);
  bar->setPageStep(std::max(client, 1));
  bar->setSingleStep(1);
  bar->setValue(static_cast<int>(std::clamp<std::int64_t>(FScrollPos, 0, maxPos)));
  FSyncingBar = false;
}

void TTVCBConsoleControl::OnScrollAction(int Action)
{
  if (FSyncingBar) {
    return;
  }
  QScrollBar* bar = verticalScrollBar();
  switch (Action) {
    case QAbstractSlider::SliderSingleStepAdd: DoScroll(TTVCBScrollCode::scLineDown); break;
    case QAbstractSlider::SliderSingleStepSub: DoScroll(TTVCBScrollCode::scLineUp); break;
    case QAbstractSlider::SliderPageStepAdd: DoScroll(TTVCBScrollCode::scPageDown); break;
    case QAbstractSlider::SliderPageStepSub: DoScroll(TTVCBScrollCode::scPageUp); break;
    case QAbstractSlider::SliderToMinimum: DoScroll(TTVCBScrollCode::scTop); break;
    case QAbstractSlider::SliderToMaximum: DoScroll(TTVCBScrollCode::scBottom); break;
    // A thumb drag passes the bar's slider position as an absolute target.
    case QAbstractSlider::SliderMove: DoScroll(TTVCBScrollCode::scThumbTrack, bar->sliderPosition()); break;
    default: return;
  }
  // The bar applies this position after the signal; it must be ours, not its own guess.
  bar->setSliderPosition(static_cast<int>(std::clamp<std::int64_t>(FScrollPos, 0, bar->maximum())));
}

void TTVCBConsoleControl::paintEvent(QPaintEvent*)
{
  // Without a live palette source nothing is painted, not even the background.
  TTVCBPaletteSource* source = PaletteSource();
  if (source == nullptr) {
    return;
  }
  const TTVCBPalette& pal = source->GetPalette();
  const int cw = ClientWidth();
  const int ch = ClientHeight();
  if (cw <= 0 || ch <= 0) {
    return;
  }
  // Drawn offscreen first, then copied to the viewport in one step.
  QImage bmp(cw, ch, QImage::Format_ARGB32_Premultiplied);
  bmp.fill(ColorToQColor(pal.WindowColor));
  QPainter p(&bmp);
  p.setFont(font());
  QFont stampFont = font();
  stampFont.setPointSizeF(std::max(1.0, stampFont.pointSizeF() - 2));

  // Read once: a dirty paint lays out from the top, storing Bounds.Top and running y down, while a
  // clean paint takes each y from the stored bounds.
  const bool dirty = FLayoutDirty;
  std::int64_t y = Scale(14) - FScrollPos;
  const int maxWidth = cw / 2;
  const int n = static_cast<int>(FMessages.size());
  for (int i = 0; i < n; ++i) {
    TTVCBConsoleControlMessage& m = FMessages[i];
    if (dirty) {
      // View y plus scroll gives the content y, which is Scale(14) for the first message.
      m.Bounds.Top = static_cast<int>(y + FScrollPos);
    } else {
      // A message is skipped only when the next one already starts above the view, so the one
      // across the top edge is still drawn; the loop stops at the first one starting below the
      // view.
      if (i + 1 < n && FMessages[i + 1].Bounds.Top - FScrollPos < 0) {
        continue;
      }
      if (m.Bounds.Top - FScrollPos > ch) {
        break;
      }
      y = m.Bounds.Top - FScrollPos;
    }
    // y is not advanced here, so an empty message shares the Top of the next bubble.
    if (m.Text.isEmpty()) {
      continue;
    }

    unsigned round = crAll;
    const unsigned topSide = m.IsInput ? crTopRight : crTopLeft;
    const unsigned bottomSide = m.IsInput ? crBottomRight : crBottomLeft;
    // Corners on the sender's side are squared where the bubble meets one of the same kind: above
    // for any such message, below only for one with text. An input after an input loses its
    // top-right corner.
    if (i > 0 && FMessages[i - 1].IsInput == m.IsInput) {
      round &= ~topSide;
    }
    if (i + 1 < n && FMessages[i + 1].IsInput == m.IsInput && !FMessages[i + 1].Text.isEmpty()) {
      round &= ~bottomSide;
    }

    const QString text = DisplayText(m.Text);
    const int flags = Qt::TextWordWrap | (m.IsInput ? Qt::AlignRight : Qt::AlignLeft);
    const int left = Scale(20);
    // Measured in a box from the left margin to half the view width and about a million pixels
    // high, so text wraps at half width.
    const QRect measureBox(left, 0, std::max(1, maxWidth - left), 1 << 20);
    const QRect measured = p.fontMetrics().boundingRect(measureBox, flags, text);
    const int textWidth = std::min(measured.width(), maxWidth);
    TTVCBRect tr{left, static_cast<int>(y), left + textWidth, static_cast<int>(y) + measured.height()};
    if (m.IsInput) {
      // Moves input text so it ends Scale(20) from the right edge.
      tr = tr.Offset(cw - Scale(20) - tr.Right, 0);
    }
    const TTVCBRect bubble = tr.Inflate(Scale(12), Scale(6));
    m.Bounds.Left = bubble.Left;
    m.Bounds.Right = bubble.Right;
    // Bottom is stored in content coordinates, like Top.
    m.Bounds.Bottom = static_cast<int>(bubble.Bottom + FScrollPos);

    TColor fill = m.IsInput ? source->GetAccentColor() : ShadeColor(pal.WindowColor, 0.1);
    if (FHoverIndex == i) {
      // Hover shades the fill by 0.05, or by 0.1 while a button is held.
      fill = ShadeColor(fill, FPressed ? 0.1 : 0.05);
    }
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(QPen(ColorToQColor(fill), 1));
    p.setBrush(ColorToQColor(fill));
    // The half-pixel inset puts the 1-pixel pen on whole pixels inside the bubble.
    const QRectF br = bubble.ToQRectF().adjusted(0.5, 0.5, -0.5, -0.5);
    p.drawPath(RoundedRectPath(br, Scale(15), Scale(15), round));

    p.setPen(m.IsInput ? QColor(255, 255, 255) : ColorToQColor(pal.TextColor));
    p.setBrush(Qt::NoBrush);
    p.save();
    // A word too long to wrap is cut at the bubble's edge rather than spilling over.
    p.setClipRect(tr.ToQRect());
    p.drawText(tr.ToQRect(), flags, text);
    p.restore();

    if (FHoverIndex == i) {
      const QString stamp = m.Time.toString(QStringLiteral("hh:mm")) + QStringLiteral(", ")
                            + FormatSettings.toString(m.Time.date(), QLocale::ShortFormat);
      p.save();
      p.setFont(stampFont);
      const QFontMetrics fm(stampFont);
      const int sw = fm.horizontalAdvance(stamp);
      const int sh = fm.height();
      // Centred against the text box grown by Scale(6).
      const int sy = tr.Top + (tr.Height() + Scale(6) - sh) / 2;
      // Placed on the bubble's open side: left of input, right of output, Scale(15) past the text.
      const int sx = m.IsInput ? tr.Left - sw - Scale(15) : tr.Right + Scale(15);
      p.setPen(ColorToQColor(ShadeColor(pal.WindowColor, 0.5)));
      p.drawText(QRect(sx, sy, sw, sh), Qt::AlignLeft | Qt::AlignTop, stamp);
      p.restore();
    }

    if (dirty) {
      // The next bubble starts Scale(15) below this text, and the content height is that point in
      // content coordinates.
      y = tr.Bottom + Scale(15);
      FContentHeight = FScrollPos + y;
    }
  }
  p.end();

  QPainter out(viewport());
  out.drawImage(0, 0, bmp);
  out.end();

  SyncScrollBar();
  if (dirty) {
    // Once painted, a Write or resize brings the view to the newest message; Normalize here asks
    // for one more paint, which is clean because the flag is cleared next.
    ScrollToBottom();
    FLayoutDirty = false;
  }
}

void TTVCBConsoleControl::resizeEvent(QResizeEvent* e)
{
  QAbstractScrollArea::resizeEvent(e);
  // Width decides wrapping, so a resize needs a new layout.
  MarkDirty();
}

void TTVCBConsoleControl::moveEvent(QMoveEvent* e)
{
  QAbstractScrollArea::moveEvent(e);
  MarkDirty();
}

void TTVCBConsoleControl::keyPressEvent(QKeyEvent* e)
{
  switch (e->key()) {
    case Qt::Key_PageUp: DoScroll(TTVCBScrollCode::scPageUp); break;
    case Qt::Key_PageDown: DoScroll(TTVCBScrollCode::scPageDown); break;
    case Qt::Key_End: DoScroll(TTVCBScrollCode::scBottom); break;
    case Qt::Key_Home: DoScroll(TTVCBScrollCode::scTop); break;
    case Qt::Key_Up: DoScroll(TTVCBScrollCode::scLineUp); break;
    case Qt::Key_Down: DoScroll(TTVCBScrollCode::scLineDown); break;
    // Other keys go to the base handler and return before accept, so they can reach the parent.
    default: QWidget::keyPressEvent(e); return;
  }
  e->accept();
}

void TTVCBConsoleControl::wheelEvent(QWheelEvent* e)
{
  // Scrolls only when the content is taller than the control, by 30 pixels for a 120-unit notch;
  // otherwise the event is left to the parent.
  if (height() < FContentHeight) {
    FScrollPos -= e->angleDelta().y() / 4;
    Normalize();
    e->accept();
    return;
  }
  e->ignore();
}

void TTVCBConsoleControl::mouseMoveEvent(QMouseEvent* e) { UpdateHover(e->position().toPoint()); }

void TTVCBConsoleControl::mousePressEvent(QMouseEvent* e)
{
  // A press only deepens the shade of the hovered bubble; no click action runs.
  FPressed = true;
  viewport()->update();
  e->accept();
}

void TTVCBConsoleControl::mouseReleaseEvent(QMouseEvent* e)
{
  FPressed = false;
  viewport()->update();
  e->accept();
}

bool TTVCBConsoleControl::viewportEvent(QEvent* e)
{
  // A hidden console gets no leave, and one shown again may be shown away from the pointer.
  if (e->type() == QEvent::Leave || e->type() == QEvent::Hide) {
    if (FHoverIndex != -1) {
      FHoverIndex = -1;
      viewport()->update();
    }
  } else if (e->type() == QEvent::Show) {
    UpdateHoverFromPointer();
  } else if (e->type() == QEvent::Enter) {
    // A window restored under the pointer, or uncovered by one that closed, learns where the
    // pointer is from its enter alone: no move follows until the user moves it.
    UpdateHover(static_cast<QEnterEvent*>(e)->position().toPoint());
  }
  // Every event still reaches the base class, which passes it on to the handlers above.
  return QAbstractScrollArea::viewportEvent(e);
}
