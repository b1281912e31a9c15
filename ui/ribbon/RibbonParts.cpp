/*
 * Implements the tab and group collections, group painting and the tab's one-row layout of groups
 * and buttons. Each tab and group setter ignores an unchanged value and otherwise calls the tab's
 * Relayout. When the tab is on a ribbon, that makes the ribbon lay out its tabs again and repaint.
 * Layout walks the groups from left to right, placing each button just after the previous one and
 * each group's rectangle around its buttons. At paint time, ScrolledRect and Draw shift those
 * stored rectangles by the tab's scroll position and by the slide offset.
 */
#include "ui/ribbon/RibbonParts.h"

#include "ui/buttons/PaintHelpers.h"
#include "ui/ribbon/Ribbon.h"
#include "ui/theme/Dpi.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>

#include <algorithm>
#include <cmath>

TTVCBRibbonGroups::TTVCBRibbonGroups(TTVCBRibbonTab* Owner) : TTVCBOwnedCollection(Owner) {}
TTVCBRibbonGroups::~TTVCBRibbonGroups() = default;
TTVCBRibbonGroup* TTVCBRibbonGroups::Add() { return Append(std::make_unique<TTVCBRibbonGroup>(this)); }

TTVCBRibbonTabs::TTVCBRibbonTabs(TTVCBRibbon* Owner) : TTVCBOwnedCollection(Owner) {}
TTVCBRibbonTabs::~TTVCBRibbonTabs() = default;
TTVCBRibbonTab* TTVCBRibbonTabs::Add() { return Append(std::make_unique<TTVCBRibbonTab>(this)); }

std::int64_t TTVCBRibbonTabs::VisibleCount() const
{
  std::int64_t n = 0;
  for (const auto& t : FItems) {
    n += t->Visible() ? 1 : 0;
  }
  return n;
}

std::int64_t TTVCBRibbonTabs::FirstVisibleIndex() const
{
  for (std::int64_t i = 0; i < Count(); ++i) {
    if (FItems[static_cast<std::size_t>(i)]->Visible()) {
      return i;
    }
  }
  return -1;
}

// --- group ---

TTVCBRibbonGroup::TTVCBRibbonGroup(TTVCBRibbonGroups* Collection) : Buttons(this), FCollection(Collection) {}
TTVCBRibbonGroup::~TTVCBRibbonGroup() = default;

void TTVCBRibbonGroup::SetCaption(const QString& S)
{
  if (S == FCaption) {
    return;
  }
  FCaption = S;
  // A group that is not on a tab only stores the caption. On a tab, the whole ribbon is laid out
  // again because a longer caption can widen the group.
  if (TTVCBRibbonTab* tab = Tab()) {
    tab->Relayout();
  }
}

TTVCBRect TTVCBRibbonGroup::ScrolledRect() const
{
  // A group that is not on a tab uses a scroll of 0. RoundEven keeps the horizontal edges on whole
  // pixels even when the scroll position is fractional, and top and bottom are left as they are.
  const double scroll = Tab() != nullptr ? Tab()->ScrollPos() : 0.0;
  return {RoundEven(FRect.Left - scroll), FRect.Top, RoundEven(FRect.Right - scroll), FRect.Bottom};
}

void TTVCBRibbonGroup::Draw(QPainter& Surface, const TTVCBPalette& Palette, int Offset) const
{
  const TTVCBRibbon* ribbon = Tab() != nullptr ? Tab()->Ribbon() : nullptr;
  // Drawing needs the ribbon for the active tab's colour and for the font, so a group that cannot
  // reach a ribbon through its tab draws nothing.
  if (ribbon == nullptr) {
    return;
  }
  const TTVCBRect r = ScrolledRect().Offset(-Offset, 0);
  const TTVCBRibbonTab* active = ribbon->ActiveTabItem();
  const bool custom = active != nullptr && active->HasCustomColor();

  // The separator sits half a pixel inside the right edge, so the 1-pixel antialiased line fills
  // exactly one column.
  const double x = r.Right - 0.5;
  // With a custom colour the separator runs down to one pixel above the bottom and fades from the
  // line colour at 60% of the height to the tab's colour. Without one it stops 6 scaled units
  // higher.
  const double d = custom ? 0.0 : ScaleF(6);
  QPen pen;
  pen.setWidthF(1.0);
  if (custom) {
    QLinearGradient g(r.Left, r.Top, r.Left, r.Bottom);
    g.setColorAt(0.6, ColorToQColor(Palette.LineColor));
    g.setColorAt(1.0, ColorToQColor(active->CustomColor()));
    pen.setBrush(g);
  } else {
    pen.setColor(ColorToQColor(Palette.LineColor));
  }
  Surface.setRenderHint(QPainter::Antialiasing, true);
  Surface.setPen(pen);
  Surface.drawLine(QPointF(x, r.Top + ScaleF(6)), QPointF(x, r.Bottom - 1 - d));

  Surface.setFont(ribbon->MakeFont(Palette.GroupFontSize));
  Surface.setPen(ColorToQColor(custom ? active->CustomColor() : Palette.GroupFontColor));
  // The caption band is the bottom 14 plus 3 scaled units of the group. TextDontClip lets a
  // caption wider than the band still be drawn whole.
  const QRect band(r.Left, r.Bottom - Scale(14) - Scale(3), r.Width(), Scale(14) + Scale(3));
  Surface.drawText(band, Qt::AlignCenter | Qt::TextDontClip, FCaption);
}

// --- tab ---

TTVCBRibbonTab::TTVCBRibbonTab(TTVCBRibbonTabs* Collection) : Groups(this), FCollection(Collection) {}
TTVCBRibbonTab::~TTVCBRibbonTab() = default;

void TTVCBRibbonTab::Relayout()
{
  if (TTVCBRibbon* ribbon = Ribbon()) {
    ribbon->LayoutTabs();
    ribbon->update();
  }
}

void TTVCBRibbonTab::SetCaption(const QString& S)
{
  if (S == FCaption) {
    return;
  }
  FCaption = S;
  Relayout();
}

void TTVCBRibbonTab::SetCustomColor(TColor C)
{
  if (C == FCustomColor) {
    return;
  }
  FCustomColor = C;
  Relayout();
}

void TTVCBRibbonTab::SetVisible(bool B)
{
  if (B == FVisible) {
    return;
  }
  FVisible = B;
  Relayout();
}

void TTVCBRibbonTab::SetScrollPos(double X)
{
  // The doubles are compared exactly, so any change in scroll position, however small, lays the
  // ribbon out again.
  if (X == FScrollPos) {
    return;
  }
  FScrollPos = X;
  Relayout();
}

void TTVCBRibbonTab::Layout()
{
  const TTVCBRibbon* ribbon = Ribbon();
  if (ribbon == nullptr) {
    return;
  }
  const TTVCBRect cr = TTVCBRect::FromQRect(ribbon->rect());
  // The button row starts 12 scaled units plus 2 pixels in from the left, lies below the 36-unit
  // tab strip and a 3-unit gap, and ends above the caption band. A cursor is a zero-width
  // rectangle whose Right is the last pixel already taken.
  const int bx = cr.Left + Scale(12) + 2;
  TTVCBRect cursor{bx, cr.Top + Scale(36) + 1 + Scale(3), bx, cr.Bottom - 1 - Scale(14) - 2 * Scale(3)};
  const int gx = cr.Left + Scale(12) + 1;
  TTVCBRect groupCursor{gx, cr.Top + Scale(36), gx, cr.Bottom};
  const QFontMetricsF captionMetrics(ribbon->MakeFont(ribbon->Palette.GroupFontSize));
  for (const auto& group : Groups) {
    int w = 0;
    // An empty group still takes 20 scaled units, so it stays visible and clickable in the row.
    if (group->Buttons.Count() == 0) {
      w = Scale(20);
      cursor = cursor.Offset(w + 1, 0);
    } else {
      for (const auto& button : group->Buttons) {
        // A hidden button measures 0 but still takes one pixel of the row.
        w += button->GetWidth(*ribbon) + 1;
      }
      // A caption wider than the buttons widens its group, the buttons centred in it, so the
      // caption never runs past the separator into the next group.
      const int captionWidth =
          static_cast<int>(std::ceil(captionMetrics.horizontalAdvance(group->Caption()))) + 2 * Scale(6);
      // Worked example: buttons totalling w = 60 under a caption measuring 80 give extra 20, with
      // 10 before the buttons and 10 after, and the group becomes 80 wide. For an odd extra of 5,
      // 2 go before and 3 after.
      const int extra = std::max(0, captionWidth - w);
      cursor = cursor.Offset(extra / 2, 0);
      for (const auto& button : group->Buttons) {
        const int bw = button->GetWidth(*ribbon) + 1;
        const TTVCBRect r{cursor.Right + 1, cursor.Top, cursor.Right + bw, cursor.Bottom};
        button->SetRect(r);
        cursor = r;
      }
      cursor = cursor.Offset(extra - extra / 2, 0);
      w += extra;
    }
    // Each group starts one pixel after the previous group's right edge and spans the measured
    // width of its buttons plus any caption widening.
    const TTVCBRect g{groupCursor.Right + 1, groupCursor.Top, groupCursor.Right + w + 1, groupCursor.Bottom};
    group->SetRect(g);
    groupCursor = g;
  }
}

int TTVCBRibbonTab::ContentWidth() const
{
  if (Groups.Count() == 0) {
    return 0;
  }
  // Measured on the unscrolled rectangles, from the first group's left edge to the last group's
  // right edge.
  return Groups.Last()->Rect().Right - Groups.GetItem(0)->Rect().Left;
}

bool TTVCBRibbonTab::AtEnd() const
{
  if (Groups.Count() == 0 || Ribbon() == nullptr) {
    return true;
  }
  // Compares the last group's scrolled right edge with the ribbon width less a 12-unit right
  // margin. With no groups, or when the tab is off a ribbon, the tab counts as at its end.
  return Groups.Last()->ScrolledRect().Right <= Ribbon()->rect().width() - Scale(12);
}
