// The ribbon's painting, step by step: the panel, the menu button, the tabs and the underline,
// the active tab's groups, the scroll arrows and the slide's overlay.
#include "ui/ribbon/Ribbon.h"

#include "ui/buttons/PaintHelpers.h"
#include "ui/theme/Dpi.h"
#include "ui/theme/Shading.h"

#include <QFontMetrics>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

void TTVCBRibbon::paintEvent(QPaintEvent*)
{
  // A stale index is replaced by the first visible tab (-1 when none is visible). Only a
  // real change re-selects: re-selecting -1 on every paint would restart the slide, whose
  // ticks repaint, and the ribbon would repaint itself forever.
  if (!ValidVisibleTab(FActiveTab) && FActiveTab != FTabs.FirstVisibleIndex()) {
    SetActiveTab(FActiveTab);
  }
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing, true);
  p.fillRect(rect(), ColorToQColor(FColor));

  const TTVCBRibbonTab* active = ActiveTabItem();
  const bool custom = active != nullptr && active->HasCustomColor();
  const TTVCBRect area = GroupAreaRect();
  PaintGroupArea(p, area, active, custom);

  const double radius = Scale(RoundEven(Palette.Radius));
  PaintMenuButton(p, radius);
  TPaintedHint hint;
  const double extension = PaintTabs(p, radius, hint);

  if (active != nullptr) {
    PaintUnderline(p, *active, custom, extension);
    const bool leftShown = LeftArrowShown();
    const bool rightShown = RightArrowShown();
    PaintGroups(p, *active, leftShown, rightShown, hint);
    if (ButtonsAreaRect().Width() < active->ContentWidth()) {
      if (leftShown) {
        PaintScrollArrow(p, LeftArrowRect(), true);
      }
      if (rightShown) {
        PaintScrollArrow(p, RightArrowRect(), false);
      }
    }
    if (Animating()) {
      p.fillRect(area.Inflate(0, -1).ToQRectF(), WithAlpha(Palette.PanelColor, OverlayOpacity()));
    }
  }
  p.end();

  if (hint.Shown) {
    ShowButtonHint(hint.Text, hint.Point, hint.Action);
  } else {
    ShowButtonHint(QString(), QPoint(0, 0), nullptr);
  }
}

// The panel under the tabs, tinted toward the bottom by a tab of its own colour, between its
// frame lines.
void TTVCBRibbon::PaintGroupArea(QPainter& p, const TTVCBRect& area, const TTVCBRibbonTab* active, bool custom)
{
  if (custom) {
    // The colour band runs from 0.75 to 2.5 of the height; only its first part shows.
    const QColor panel = ColorToQColor(Palette.PanelColor);
    const QColor tint = WithAlpha(active->CustomColor(), 50);
    const double t = (1.0 - 0.75) / (2.5 - 0.75);
    const auto mix = [t](int a, int b) { return static_cast<int>(std::lround(a + (b - a) * t)); };
    const QColor atBottom(mix(panel.red(), tint.red()), mix(panel.green(), tint.green()),
                          mix(panel.blue(), tint.blue()), mix(panel.alpha(), tint.alpha()));
    QLinearGradient g(0, area.Top, 0, area.Bottom);
    g.setColorAt(0.0, panel);
    g.setColorAt(0.75, panel);
    g.setColorAt(1.0, atBottom);
    p.fillRect(area.ToQRectF(), g);
  } else {
    p.fillRect(area.ToQRectF(), ColorToQColor(Palette.PanelColor));
  }
  p.setRenderHint(QPainter::Antialiasing, false);
  p.setPen(QPen(ColorToQColor(Palette.FrameColor), 1));
  p.drawLine(QPointF(area.Left, area.Top + 0.5), QPointF(area.Right, area.Top + 0.5));
  p.setPen(QPen(ColorToQColor(custom ? active->CustomColor() : Palette.FrameColor), 1));
  p.drawLine(QPointF(area.Left, area.Bottom - 0.5), QPointF(area.Right, area.Bottom - 0.5));
  p.setRenderHint(QPainter::Antialiasing, true);
}

void TTVCBRibbon::PaintMenuButton(QPainter& p, double radius)
{
  const TTVCBRect menu = MenuButtonRect();
  if (menu.Width() > 0) {
    TColor accent = GetAccentColor();
    if (menu.Contains(FMousePoint)) {
      accent = FPressed ? Darken(accent, 0.1) : Lighten(accent, 0.1);
    }
    QPainterPath path;
    path.addRoundedRect(menu.ToQRectF(), radius, radius);
    p.fillPath(path, ColorToQColor(accent));
    p.setFont(MakeFont(Palette.TabFontSize));
    p.setPen(Qt::white);
    p.drawText(menu.ToQRect(), Qt::AlignCenter, FMenuCaption);
  }
}

QString TTVCBRibbon::ShownTabCaption(const TTVCBRibbonTab& Tab, const QFont& Font) const
{
  // Centred text wider than its tab would lose both ends ("rzędzia głów"); an ellipsis at the
  // end keeps the start readable.
  const int room = Tab.Rect().Width() - 2 * Scale(4);
  return QFontMetrics(Font).elidedText(Tab.Caption(), Qt::ElideRight, std::max(0, room));
}

// Returns how far the underline reaches past the active tab's ends: half a step out while the
// mouse rests on it. A compressed ribbon hints the caption of the tab under the mouse.
double TTVCBRibbon::PaintTabs(QPainter& p, double radius, TPaintedHint& hint)
{
  double extension = 0;
  for (std::int64_t i = 0; i < FTabs.Count(); ++i) {
    const TTVCBRibbonTab* tab = FTabs.GetItem(i);
    if (!tab->Visible()) {
      continue;
    }
    const TTVCBRect r = tab->Rect();
    bool bold = i == FActiveTab;
    TColor fill = FColor;
    if (r.Contains(FMousePoint)) {
      bold = true;
      fill = ShadeColor(fill, FPressed ? 0.05 : 0.025);
      if (i == FActiveTab && !FPressed) {
        extension = Scale(8) * 0.5;
      }
      if (FCompressed) {
        hint.Shown = true;
        hint.Text = tab->Caption();
        hint.Point = mapToGlobal(QPoint(r.Left, r.Top));
      }
    }
    QPainterPath path;
    path.addRoundedRect(r.ToQRectF(), radius, radius);
    p.fillPath(path, ColorToQColor(fill));
    p.setFont(MakeFont(Palette.TabFontSize, bold));
    p.setPen(ColorToQColor(tab->HasCustomColor() ? tab->CustomColor() : Palette.TabFontColor));
    p.drawText(r.ToQRect(), Qt::AlignCenter, ShownTabCaption(*tab, p.font()));
    if (FCompressed) {
      p.setPen(QPen(ColorToQColor(Palette.LineColor), 1));
      p.drawLine(QPointF(r.Right + 1.5, r.Top), QPointF(r.Right + 1.5, r.Bottom));
    }
  }
  return extension;
}

void TTVCBRibbon::PaintUnderline(QPainter& p, const TTVCBRibbonTab& active, bool custom, double extension)
{
  QPen pen(ColorToQColor(custom ? active.CustomColor() : GetAccentColor()), ScaleF(2.5));
  pen.setCapStyle(Qt::RoundCap);
  p.setPen(pen);
  p.drawLine(QPointF(FUnderline.Left - extension, FUnderline.Top),
             QPointF(FUnderline.Right + extension, FUnderline.Top));
}

// The active tab's groups and their buttons, slid sideways; the button under the mouse (not
// under a scroll arrow) is drawn hot and gives the hint.
void TTVCBRibbon::PaintGroups(QPainter& p, const TTVCBRibbonTab& active, bool leftShown, bool rightShown,
                              TPaintedHint& hint)
{
  const int offset = SlideOffset();
  const bool overArrow =
      (leftShown && LeftArrowRect().Contains(FMousePoint)) || (rightShown && RightArrowRect().Contains(FMousePoint));
  const TTVCBRect clip = ButtonsAreaRect();
  for (const auto& group : active.Groups) {
    group->Draw(p, Palette, offset);
    for (const auto& button : group->Buttons) {
      if (!button->Visible()) {
        continue;
      }
      TTVCBRibbonButtonState state = rbsNormal;
      if (button->ScrolledRect().Contains(FMousePoint) && !overArrow) {
        state = FPressed ? rbsPressed : rbsHover;
        hint.Shown = true;
        hint.Text = button->Hint();
        hint.Point = mapToGlobal(QPoint(button->ScrolledRect().Left, height()));
        hint.Action = button->GetAction();
      }
      button->Draw(p, state, Palette, clip, offset);
    }
  }
}

// A chevron on a band that fades out toward the buttons it covers.
void TTVCBRibbon::PaintScrollArrow(QPainter& p, const TTVCBRect& r, bool left)
{
  TColor c = Palette.FrameColor;
  if (r.Contains(FMousePoint)) {
    c = ShadeColor(c, FPressed ? 0.2 : 0.1);
  }
  const QColor solid = WithAlpha(c, 230);
  QColor clear = solid;
  clear.setAlpha(0);
  QLinearGradient g(r.Right, 0, r.Left, 0);
  g.setColorAt(0, left ? clear : solid);
  g.setColorAt(1, left ? solid : clear);
  p.fillRect(r.ToQRectF(), g);
  TTVCBRect box{r.Left + Scale(4), r.Top + (r.Height() - Scale(8)) / 2, r.Right - Scale(4),
                r.Top + (r.Height() + Scale(8)) / 2};
  if (!left) {
    box.Right -= 1;
  }
  const double mid = (box.Top + box.Bottom) / 2.0;
  QPolygonF chevron;
  if (left) {
    chevron << QPointF(box.Right, box.Top) << QPointF(box.Left, mid) << QPointF(box.Right, box.Bottom);
  } else {
    chevron << QPointF(box.Left, box.Top) << QPointF(box.Right, mid) << QPointF(box.Left, box.Bottom);
  }
  p.setPen(QPen(ColorToQColor(Palette.GlyphColor), Scale(1)));
  p.setBrush(Qt::NoBrush);
  p.drawPolyline(chevron);
}
