// The main window's top bar: the search box that opens the command palette and, in a classroom
// session, the user's name with the user menu.
#include "app/ActionTable.h"
#include "app/MainForm.h"
#include "app/MainFormPanels.h"
#include "app/WindowAppearance.h"
#include "collab/Session.h"
#include "ui/buttons/Button.h"
#include "ui/menus/PopupMenu.h"
#include "ui/ribbon/Ribbon.h"
#include "ui/ribbon/RibbonParts.h"
#include "ui/theme/Dpi.h"
#include "ui/theme/Shading.h"

#include <QAction>
#include <QFontMetrics>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace {

int RoundScaled(double x) { return static_cast<int>(std::nearbyint(ScaleF(x))); }

QPainterPath Rounded(const QRectF& r, double radius)
{
  QPainterPath path;
  path.addRoundedRect(r, radius, radius);
  return path;
}

// Towards white on a dark bar, towards black on a light one.
TColor Shaded(TColor c, double x, bool dark) { return dark ? Lighten(c, x) : Darken(c, x); }

}  // namespace

bool TMainForm::InUserArea(const QPoint& p) const
{
  return SessionMode() != smNone && p.x() >= 0.85 * pnlTopBar->width();
}

void TMainForm::RepaintTopBar()
{
  ++TopBarRepaints;
  pnlTopBar->update();
}

void TMainForm::pnlTopBarResize()
{
  SearchBoxRect = TopBarSearchBox(pnlTopBar->width(), pnlTopBar->height());
  FitCountdownCaption();
}

void TMainForm::FitCountdownCaption()
{
  // The countdown keeps left of the search box: in a narrow window it wraps to a second line,
  // and only where two lines do not fit either does its font get smaller.
  const int left = lbTime->geometry().left() > 0 ? lbTime->geometry().left() : 5;
  const int room = std::max(Scale(40), SearchBoxRect.left() - Scale(8) - left);
  const int height = pnlTopBar->height() - Scale(8);
  lbTime->setWordWrap(true);
  QFont font = pnlTopBar->font();
  const QString text = lbTime->text();
  const bool pixels = font.pointSizeF() <= 0;
  QRect needed;
  for (int step = 0; step < 12; ++step) {
    needed = QFontMetrics(font).boundingRect(QRect(0, 0, room, 10000), Qt::TextWordWrap, text);
    if (needed.height() <= height) break;
    if (pixels)
      font.setPixelSize(std::max(8, font.pixelSize() - 1));
    else
      font.setPointSizeF(std::max(6.0, font.pointSizeF() - 0.5));
  }
  lbTime->setFont(font);
  // A word-wrapped label picks a narrower width of its own liking and would wrap into more lines
  // than measured here, cut off at the top and bottom of the bar: it gets the width it was
  // measured with.
  lbTime->setFixedWidth(std::min(room, needed.width() + 2));
}

void TMainForm::pnlTopBarMouseDown(const QPoint& p)
{
  TopBarPressed = true;
  TopBarPrevMouse = TopBarMouse;
  TopBarMouse = p;
  RepaintTopBar();
}

void TMainForm::pnlTopBarMouseUp(const QPoint& p)
{
  TopBarPressed = false;
  TopBarPrevMouse = TopBarMouse;
  TopBarMouse = p;
  RepaintTopBar();
}

void TMainForm::pnlTopBarMouseLeave()
{
  TopBarMouse = TopBarPrevMouse = QPoint(-1, -1);
  OverUserArea = false;
  RepaintTopBar();
}

void TMainForm::pnlTopBarMouseMove(const QPoint& p)
{
  TopBarPrevMouse = TopBarMouse;
  TopBarMouse = p;
  const bool inBox = SearchBoxRect.contains(p);
  const bool overUser = InUserArea(p);
  QAction* palette = ActionList1->Action("acViewPalette");
  ActionList1->Update(ActionIndex("acViewPalette"));
  if (inBox && !palette->isEnabled())
    pnlTopBar->setCursor(Qt::ForbiddenCursor);
  else if (inBox || overUser)
    pnlTopBar->setCursor(Qt::PointingHandCursor);
  else
    pnlTopBar->unsetCursor();
  if (inBox != SearchBoxRect.contains(TopBarPrevMouse) || overUser != OverUserArea) RepaintTopBar();
  OverUserArea = overUser;
  pnlTopBar->setToolTip(inBox ? palette->text() + QStringLiteral("<br><i>(")
                                    + palette->shortcut().toString(QKeySequence::NativeText) + QStringLiteral(")</i>")
                              : QString());
}

void TMainForm::pnlTopBarClick()
{
  if (SearchBoxRect.contains(TopBarMouse)) {
    // Execute refuses a disabled command (the palette already open, a program running).
    ActionList1->Execute(ActionIndex("acViewPalette"));
    return;
  }
  if (InUserArea(TopBarMouse)) {
    const QPoint at = pnlTopBar->mapToGlobal(QPoint(pnlTopBar->width(), 0));
    UserMenu->Popup(at.x(), at.y());
  }
}

void TMainForm::pnlTopBarPaint(QPainter& p)
{
  const TTVCBPalette s = GetColorScheme();
  const bool dark = IsDarkPalette(s);
  const int w = pnlTopBar->width();
  const int h = pnlTopBar->height();
  const double r8 = ScaleF(8);
  const int six = RoundScaled(6);

  TColor base = dark ? 0x1F1F1Fu : 0xFAFAFAu;
  TColor border = dark ? 0x000000u : 0xCECECEu;
  const TTVCBRibbonTab* tab = Ribbon->Tabs().GetItem(static_cast<int>(Ribbon->ActiveTab()));
  if (tab != nullptr && tab->HasCustomColor()) {
    border = tab->CustomColor();
    base = BlendColor(base, tab->CustomColor(), 0.9f);
  }

  p.setRenderHint(QPainter::Antialiasing);
  p.fillRect(pnlTopBar->rect(), ColorToQColor(s.WindowColor));
  // A soft shadow under the bar's rounded lower edge.
  QLinearGradient shadow(w / 2.0, 0, w / 2.0, h - ScaleF(1));
  shadow.setColorAt(0.8, ColorToQColor(dark ? 0x0A0A0Au : 0xDCDCDCu));
  shadow.setColorAt(1.0, ColorToQColor(s.WindowColor));
  p.fillPath(Rounded(QRectF(0, 0, w, h), r8), shadow);
  // Square upper corners, rounded lower ones.
  p.fillRect(QRectF(0, 0, w, h / 2), ColorToQColor(base));
  p.fillPath(Rounded(QRectF(0, 0, w, h - six), r8), ColorToQColor(base));
  // Only the outline's rounded bottom edge lies inside the bar.
  p.strokePath(Rounded(QRectF(QPointF(-2, -2 - std::nearbyint(r8)), QPointF(w + 2, h - six)), r8),
               QPen(ColorToQColor(border), 1.0));

  PaintSearchBox(p, base, border, dark);
  if (SessionMode() != smNone) PaintUserArea(p);
}

void TMainForm::PaintSearchBox(QPainter& p, TColor base, TColor border, bool dark)
{
  const double r8 = ScaleF(8);
  TColor box = Shaded(base, 0.1, dark);
  int g = 0;
  if (SearchBoxRect.contains(TopBarMouse) && ActionList1->Action("acViewPalette")->isEnabled()) {
    box = Shaded(box, 0.05, dark);
    g = Scale(1);
    if (TopBarPressed) {
      box = Shaded(box, 0.05, dark);
      g = -Scale(1);
    }
  }
  const QRectF rect(SearchBoxRect);
  p.fillPath(Rounded(rect, r8), ColorToQColor(box));
  p.strokePath(Rounded(rect, r8), QPen(ColorToQColor(border), 1.0));

  const QColor ink = ColorToQColor(EvaluateButton->FontColor());
  p.setFont(EvaluateButton->font());
  p.setPen(ink);
  p.drawText(SearchBoxRect, Qt::AlignCenter, Settings->CurrentLanguagePack().GetText(1202));

  // The magnifier: a handle from the square's centre to its corner, under a lens in its top-left
  // two thirds.
  const int m = Scale(6);
  const QRect b = SearchBoxRect;
  QRectF square(QPointF(b.left() + m, b.top() + m), QPointF(b.left() + m + b.height() - 2 * m, b.bottom() + 1 - m));
  square.adjust(-g, -g, g, g);
  p.setPen(QPen(ink, 1.5 * ScaleF(1)));
  p.drawLine(square.center(), square.bottomRight());
  const QRectF lens(square.topLeft(), QSizeF(square.width() * 2 / 3, square.height() * 2 / 3));
  p.setBrush(ColorToQColor(box));
  p.drawEllipse(lens);
  p.setBrush(Qt::NoBrush);
}

void TMainForm::PaintUserArea(QPainter& p)
{
  const int w = pnlTopBar->width();
  QFont font = EvaluateButton->font();
  font.setItalic(true);
  font.setBold(TopBarMouse.x() >= 0.85 * w);
  const QColor ink = ColorToQColor(EvaluateButton->FontColor());
  p.setFont(font);
  p.setPen(ink);
  // The name reaches as far left as it needs, measured in bold so hovering never cuts it, up to
  // the search box; only a name wider than all that room is elided.
  const QString text = Session != nullptr ? Session->DisplayName : QString();
  QFont bold = font;
  bold.setBold(true);
  const int right = w - RoundScaled(21) - 1;
  const int needed = QFontMetrics(bold).horizontalAdvance(text) + RoundScaled(4);
  const int left = std::max(SearchBoxRect.right() + RoundScaled(10),
                            std::min(static_cast<int>(std::nearbyint(0.85 * w)), right - needed));
  const QRect name(QPoint(left, SearchBoxRect.top()), QPoint(right, SearchBoxRect.bottom()));
  p.drawText(name, Qt::AlignRight | Qt::AlignVCenter,
             QFontMetrics(font).elidedText(text, Qt::ElideMiddle, name.width()));

  const double x = w - RoundScaled(13);
  const double y = SearchBoxRect.top() + SearchBoxRect.height() / 2.0;
  const double a = RoundScaled(12) / 3.0;
  QPolygonF chevron;
  chevron << QPointF(x - a / 3, y - a) << QPointF(x + 2 * a / 3, y) << QPointF(x - a / 3, y + a);
  p.setPen(QPen(ink, ScaleF(1)));
  p.drawPolyline(chevron);
}
