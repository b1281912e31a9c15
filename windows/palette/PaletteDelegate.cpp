/*
 * Measures and paints the palette's rows. PaletteRowHeight gives each kind its height, and
 * sizeHint passes it to the view. paint fills the row with the list colour, draws a separator as a
 * single centred line and hands every other kind to PaintRow in row-local coordinates. PaintRow
 * draws the highlight, the mark-up text on a layer that fades out at the right edge, a drop-down's
 * chevron and the shortcut. The Scheme, FontName and TextColor callbacks are read at every paint
 * and fall back to the light palette, "Segoe UI" and the scheme's text colour.
 */
#include "windows/palette/PaletteDelegate.h"

#include "ui/markup/MarkupText.h"
#include "ui/theme/Dpi.h"
#include "ui/theme/Shading.h"
#include "windows/palette/PaletteModel.h"

#include <QFontMetrics>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace {

// A rectangle given by its edges, as the mark-up renderer reads it (right = left + width).
QRect Edges(int left, int top, int right, int bottom) { return QRect(left, top, right - left, bottom - top); }

// Only these kinds can be run, so only they get a hover or selection fill; headers, information
// rows and separators stay flat.
bool Selectable(TNDPaletteItemKind kind) { return kind == pkDropDown || kind == pkCommand || kind == pkBlockHit; }

}  // namespace

int PaletteRowHeight(const TNDPaletteItem* item)
{
  // A row outside the model has no item; the view still gets a small positive height.
  if (item == nullptr) return Scale(16);
  switch (item->Kind) {
    case pkSeparator: return Scale(3);
    case pkHeader: return Scale(32);
    case pkInformation: return Scale(36);
    case pkDropDown: return Scale(38);
    case pkCommand:
    case pkBlockHit: {
      // Example: text "Save" with description "Save" is 52 high only when the action has a
      // shortcut, and 36 without one. A row whose text or description is empty is always 36.
      const bool twoLines = !item->Description.isEmpty() && !item->Text.isEmpty()
                            && (item->Text != item->Description || !item->GetShortCut().isEmpty());
      return Scale(twoLines ? 52 : 36);
    }
  }
  // Reached only by a kind value that none of the cases names.
  return Scale(16);
}

TColor PaletteListColor(bool dark) { return dark ? 0x1F1F1Fu : 0xFAFAFAu; }

TColor PaletteLineColor(bool dark) { return dark ? 0x000000u : 0xCECECEu; }

TNDPaletteDelegate::TNDPaletteDelegate(const TNDPaletteModel& model, QObject* parent)
    : QStyledItemDelegate(parent), FModel(model)
{
}

QSize TNDPaletteDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
  // The width follows the view; only the height depends on the item.
  return QSize(option.rect.width(), PaletteRowHeight(FModel.Item(index.row())));
}

void TNDPaletteDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
  const TNDPaletteItem* item = FModel.Item(index.row());
  if (item == nullptr) return;
  // Without a Scheme callback the row is drawn in the light colours.
  const bool dark = Scheme ? IsDarkPalette(Scheme()) : false;
  const QRect r = option.rect;
  // Filled before the separator test, so a separator row also gets the list background under its
  // line.
  painter->fillRect(r, ColorToQColor(PaletteListColor(dark)));
  if (item->Kind == pkSeparator) {
    painter->setPen(QPen(ColorToQColor(PaletteLineColor(dark)), 1));
    // Example: a separator 3 high at 100% gets its line at top + 1.
    const int y = r.top() + r.height() / 2;
    painter->drawLine(r.left(), y, r.right(), y);
    return;
  }
  // PaintRow draws from (0, 0) into this transparent image of the row's size, which is then placed
  // at the row's top-left corner.
  QImage row(r.size(), QImage::Format_ARGB32_Premultiplied);
  row.fill(Qt::transparent);
  {
    QPainter p(&row);
    const bool hot = (option.state & QStyle::State_MouseOver) != 0;
    // Hover alone counts as highlighted as well, but it is shaded less (0.1) than a selected or
    // focused row (0.2).
    const bool highlighted = (option.state & (QStyle::State_Selected | QStyle::State_HasFocus)) != 0 || hot;
    PaintRow(p, *item, r.width(), r.height(), highlighted, hot);
  }
  painter->drawImage(r.topLeft(), row);
}

void TNDPaletteDelegate::PaintRow(QPainter& p, const TNDPaletteItem& item, int w, int h, bool highlighted,
                                  bool hot) const
{
  const TTVCBPalette scheme = Scheme ? Scheme() : LightPalette();
  const TColor listColor = PaletteListColor(IsDarkPalette(scheme));
  TColor rowColor = listColor;
  p.setRenderHint(QPainter::Antialiasing);
  // The half-pixel offset and the size reduced by 1 put the 1-pixel outline on pixel centres
  // inside the row.
  if (Selectable(item.Kind) && highlighted) {
    rowColor = ShadeColor(listColor, hot ? 0.1 : 0.2);
    const double radius = Scale(5);
    p.setPen(QPen(ColorToQColor(rowColor), 1));
    p.setBrush(ColorToQColor(rowColor));
    p.drawRoundedRect(QRectF(0.5, 0.5, w - 1, h - 1), radius, radius);
  }

  TMarkupFont base;
  base.Name = FontName ? FontName() : QStringLiteral("Segoe UI");
  base.Height = Scale(12);
  base.Bold = item.Kind == pkHeader;
  // L is the height of one line of the regular face, even for a bold header; every vertical
  // centring below is built on it.
  const int L = QFontMetrics(MarkupQFont(TMarkupFont{base.Name, base.Height})).height();
  const TColor textColor = TextColor ? TextColor() : scheme.TextColor;

  QRect text;  // edges as the renderer reads them
  QString shown = item.Text;
  if (item.Kind == pkCommand || item.Kind == pkBlockHit) {
    const int top = Scale(10);
    const int height = h - 2 * Scale(10);
    // Unlike PaletteRowHeight, this ignores the shortcut. A command whose highlighted hint is both
    // its text and its description is therefore drawn on one line.
    const bool twoLines = !item.Description.isEmpty() && item.Description != item.Text;
    if (twoLines) {
      if (!item.Text.isEmpty()) shown = QStringLiteral("<b>") + item.Text + QStringLiteral("</b><br>");
      shown += item.Description;
      // Example: h = 52 at 100% with L = 16 gives top = 10 and height = 32. The edges then run
      // from 10 + (32 - 32) / 2 = 10 down to 10 + 24 + 1 = 35.
      text = Edges(Scale(10), top + (height - 2 * L) / 2, w - Scale(10), top + (height + L) / 2 + 1);
    } else {
      // Text that already holds a line break is raised by half a line, so its two lines sit about
      // the centre.
      const int B = item.Text.contains(QStringLiteral("<br>")) ? L : 0;
      text = Edges(Scale(10), top + (height - L - B) / 2, w - Scale(10), top + (height + L) / 2 + 1);
    }
  } else {
    // A drop-down row keeps 26 pixels on the right free for its chevron.
    const int right = w - Scale(10) - (item.Kind == pkDropDown ? Scale(26) : 0);
    const int top = Scale(5);
    const int height = h - 2 * Scale(5);
    text = Edges(Scale(10), top + (height - L) / 2, right, top + (height + L) / 2 + 1);
  }
  // The text goes on a layer of its own whose alpha then falls to nothing towards the right
  // edge: long texts fade out instead of being cut, and the row's own fill stays untouched.
  QImage layer(w, h, QImage::Format_ARGB32_Premultiplied);
  layer.fill(Qt::transparent);
  {
    QPainter lp(&layer);
    // Copies the row painter's antialiasing, so the text on the layer is smoothed in the same way.
    lp.setRenderHints(p.renderHints());
    TMarkupCanvas layerCanvas(&lp);
    layerCanvas.Font = base;
    DrawMarkupText(layerCanvas, text, shown, textColor);
    // The fade covers the last 150 scaled pixels. DestinationIn multiplies the layer's alpha by
    // the gradient's, so everything left of fadeLeft keeps full opacity.
    const int fadeLeft = w - Scale(150);
    QLinearGradient fade(fadeLeft, 0, w + 1, 0);
    fade.setColorAt(0, QColor(0, 0, 0, 255));
    fade.setColorAt(1, QColor(0, 0, 0, 0));
    lp.setCompositionMode(QPainter::CompositionMode_DestinationIn);
    lp.fillRect(QRect(fadeLeft, 0, w + 1 - fadeLeft, h), fade);
  }
  p.drawImage(0, 0, layer);

  const QPen textPen(ColorToQColor(textColor), 1.5 * ScaleF(1.0));
  if (item.Kind == pkDropDown) {
    // The text's right edge plus 26 is the row's right inset. The chevron is centred on the
    // 2-pixel-wide box that ends there.
    const int boxRight = text.left() + text.width() + Scale(26);
    const QRect box = Edges(boxRight - Scale(2), text.top(), boxRight, text.top() + text.height());
    const double cx = box.left() + box.width() / 2.0;
    const double cy = box.top() + box.height() / 2.0;
    const double radius = Scale(5);
    // With radius 5 the three points form a ">" about 10 pixels high and 5 wide. Each point is
    // rounded to a whole pixel.
    const QPointF chevron[] = {QPointF(std::round(cx - radius / 3), std::round(cy - radius)),
                               QPointF(std::round(cx + radius - radius / 3), std::round(cy)),
                               QPointF(std::round(cx - radius / 3), std::round(cy + radius))};
    p.setPen(textPen);
    p.setBrush(Qt::NoBrush);
    p.drawPolyline(chevron, 3);
  }

  // The shortcut is right-aligned in a box 100 pixels wide and one line high, ending 5 pixels
  // inside the text's right edge.
  const QKeySequence shortcut = item.GetShortCut();
  if (!shortcut.isEmpty()) {
    QFont font = MarkupQFont(TMarkupFont{base.Name, base.Height});
    font.setBold(true);
    font.setItalic(true);
    p.setFont(font);
    p.setPen(ColorToQColor(scheme.GroupFontColor));
    // On the caption's own line (the first line of the text), beside it at the right.
    const int right = text.left() + text.width() - Scale(5);
    const QRect box = Edges(right - Scale(100), text.top(), right, text.top() + L);
    p.drawText(box, Qt::AlignRight | Qt::AlignVCenter, shortcut.toString(QKeySequence::NativeText));
  }
}
