/*
 * Implements the ribbon's buttons. Each button reaches its group, tab and ribbon through its
 * owning collection; while any link is missing, GetWidth returns 0 and Draw and Click do nothing.
 * Property setters ask the owning tab to lay out again, and a linked QAction feeds caption, state,
 * image index, hint and the click into the same fields. Draw paints the button by kind and records
 * the combo-box rectangle, which Click and TogglePickList later use to place popups. Click
 * dispatches by kind to Execute, the popup menu or the pick list.
 */
#include "ui/ribbon/RibbonButton.h"

#include "ui/buttons/PaintHelpers.h"
#include "ui/menus/ImageList.h"
#include "ui/menus/PopupMenu.h"
#include "ui/ribbon/PickList.h"
#include "ui/ribbon/Ribbon.h"
#include "ui/ribbon/RibbonParts.h"
#include "ui/theme/Dpi.h"
#include "ui/theme/Shading.h"

#include <QAction>
#include <QPainter>
#include <QPainterPath>

namespace {

// An action's icon index travels as a dynamic property, like its tag.
int ActionImageIndex(const QAction* a)
{
  // Returns -1 when the property is absent or not convertible to int; RebuildCachedImage and
  // GetWidth treat -1 as no image.
  bool ok = false;
  const int i = a->property("ImageIndex").toInt(&ok);
  return ok ? i : -1;
}

void FillRounded(QPainter& p, const QRectF& r, double radius, const QColor& c)
{
  QPainterPath path;
  path.addRoundedRect(r, radius, radius);
  p.fillPath(path, c);
}

// A zero or negative width draws nothing.
void StrokeRounded(QPainter& p, const QRectF& r, double radius, const QColor& c, double width)
{
  if (width <= 0) {
    return;
  }
  QPainterPath path;
  // Odd widths sit on pixel centres so the outline stays crisp.
  const double h = (static_cast<int>(width) % 2 == 1) ? 0.5 : 0.0;
  // For example, width 1 on QRectF(0, 0, 10, 10) strokes QRectF(0.5, 0.5, 9, 9), while width 2
  // strokes the rectangle as given.
  path.addRoundedRect(r.adjusted(h, h, -h, -h), radius, radius);
  p.strokePath(path, QPen(c, width));
}

}  // namespace

TTVCBRibbonButtons::TTVCBRibbonButtons(TTVCBRibbonGroup* Owner) : TTVCBOwnedCollection(Owner) {}
TTVCBRibbonButtons::~TTVCBRibbonButtons() = default;
// The collection holds the new button through a unique_ptr and is the button's back-pointer to its
// group.
TTVCBRibbonButton* TTVCBRibbonButtons::Add() { return Append(std::make_unique<TTVCBRibbonButton>(this)); }

TTVCBRibbonButton::TTVCBRibbonButton(TTVCBRibbonButtons* Collection) : FCollection(Collection) {}

// Drops the action connection so its lambda, which captures this, cannot run on a destroyed
// button.
TTVCBRibbonButton::~TTVCBRibbonButton() { QObject::disconnect(FActionChanged); }

TTVCBRibbonGroup* TTVCBRibbonButton::Group() const { return FCollection != nullptr ? FCollection->Owner() : nullptr; }

// Walks button, group, tab, ribbon; null as soon as any link is missing.
TTVCBRibbon* TTVCBRibbonButton::Ribbon() const
{
  const TTVCBRibbonGroup* g = Group();
  const TTVCBRibbonTab* t = g != nullptr ? g->Tab() : nullptr;
  return t != nullptr ? t->Ribbon() : nullptr;
}

// A button not yet placed in a tab has nothing to lay out, so this is then a no-op.
void TTVCBRibbonButton::Relayout()
{
  TTVCBRibbonGroup* g = Group();
  if (TTVCBRibbonTab* t = g != nullptr ? g->Tab() : nullptr) {
    t->Relayout();
  }
}

void TTVCBRibbonButton::SetKind(TTVCBRibbonButtonKind V)
{
  // This and every setter below return early on an unchanged value, so repeated assignments cost
  // no layout pass.
  if (V == FKind) {
    return;
  }
  FKind = V;
  Relayout();
}

void TTVCBRibbonButton::SetText(const QString& V)
{
  if (V == FText) {
    return;
  }
  FText = V;
  Relayout();
}

void TTVCBRibbonButton::SetShowText(bool V)
{
  if (V == FShowText) {
    return;
  }
  FShowText = V;
  Relayout();
}

void TTVCBRibbonButton::SetImageIndex(int V)
{
  if (V == FImageIndex) {
    return;
  }
  FImageIndex = V;
  // The cache is rebuilt first so the next paint shows the icon for the new index.
  RebuildCachedImage();
  Relayout();
}

void TTVCBRibbonButton::SetImages(const TtvImageList* V)
{
  if (V == FImages) {
    return;
  }
  FImages = V;
  Relayout();
}

void TTVCBRibbonButton::SetChecked(bool V)
{
  if (V == FChecked) {
    return;
  }
  FChecked = V;
  Relayout();
}

void TTVCBRibbonButton::SetEnabled(bool V)
{
  if (V == FEnabled) {
    return;
  }
  FEnabled = V;
  Relayout();
}

void TTVCBRibbonButton::SetVisible(bool V)
{
  if (V == FVisible) {
    return;
  }
  FVisible = V;
  Relayout();
}

void TTVCBRibbonButton::RebuildCachedImage()
{
  // The icon is converted to premultiplied ARGB32 once here; a missing list or out-of-range index
  // leaves a null image, which makes Draw fall back to the ribbon's ImagesD2 strip.
  if (FImages != nullptr && FImageIndex >= 0 && FImageIndex < FImages->Count()) {
    FCachedImage = FImages->Image(FImageIndex).convertToFormat(QImage::Format_ARGB32_Premultiplied);
  } else {
    FCachedImage = QImage();
  }
}

void TTVCBRibbonButton::SetAction(QAction* A)
{
  if (A == nullptr) {
    // Unlinked, the button keeps the action's last caption, image and state.
    QObject::disconnect(FActionChanged);
    FAction = nullptr;
    return;
  }
  // The old connection is dropped before the new one is made, so at most one changed-signal link
  // is live; relinking the same action only re-reads its state. The connection's context is the
  // action, so Qt ends it when the action is destroyed.
  if (A != FAction) {
    QObject::disconnect(FActionChanged);
    FAction = A;
    FActionChanged = QObject::connect(A, &QAction::changed, A, [this] { OnActionChanged(); });
  }
  ActionChange();
}

void TTVCBRibbonButton::ActionChange()
{
  QAction* a = FAction;
  if (a == nullptr) {
    return;
  }
  // Fields are written directly rather than through the setters, so no layout pass happens here;
  // OnActionChanged decides that.
  FText = StripAccelerator(a->text());
  FChecked = a->isChecked();
  FEnabled = a->isEnabled();
  FHint = a->toolTip();
  const int image = ActionImageIndex(a);
  if (image != FImageIndex) {
    FImageIndex = image;
    // The cached icon must follow the index whichever way it changes.
    RebuildCachedImage();
  }
  FVisible = a->isVisible();
  // The click goes through a QPointer, so once the action is deleted the click does nothing.
  QPointer<QAction> weak(a);
  OnClick = [weak](TTVCBRibbonButton&) {
    if (weak != nullptr) {
      weak->trigger();
    }
  };
}

void TTVCBRibbonButton::OnActionChanged()
{
  const QAction* a = FAction;
  if (a == nullptr) {
    return;
  }
  // A change of anything the row depends on lays the ribbon out once; the hint does not.
  const bool relayout = StripAccelerator(a->text()) != FText || a->isChecked() != FChecked || a->isEnabled() != FEnabled
                        || a->isVisible() != FVisible || ActionImageIndex(a) != FImageIndex;
  ActionChange();
  if (relayout) {
    Relayout();
  } else if (TTVCBRibbon* r = Ribbon()) {
    r->SafeInvalidate();
  }
}

int TTVCBRibbonButton::GetWidth(const TTVCBRibbon& Ribbon) const
{
  if (!FVisible || this->Ribbon() == nullptr) {
    return 0;
  }
  if (FKind == rbSeparator) {
    return Scale(5);
  }
  const QFontMetricsF fm(Ribbon.MakeFont(Ribbon.Palette.TextFontSize));
  // Worked example with Scale as identity: a text advance of 40.4 (two trailing spaces included)
  // rounds to 40, plus 12 of padding gives 52; a dropdown with a 16-pixel image list then reaches
  // 52 + 16 + 12 = 80.
  int w = (FShowText ? RoundEven(fm.horizontalAdvance(FText + QStringLiteral("  "))) : 0) + 2 * Scale(6);
  if (FKind == rbCheckbox) {
    // A checkbox adds room for its box only; it never counts an image or arrow.
    return w + Scale(20);
  }
  if (FImages != nullptr && FImageIndex >= 0 && FImageIndex < FImages->Count()) {
    w += Scale(FImages->Width());
  } else if (Ribbon.ImagesD2() != nullptr && Ribbon.ImagesD2()->Contains(FImageIndex)) {
    w += Scale(24);
  }
  if (FKind == rbButtonDropdown || FKind == rbDropdown || FKind == rbComboBox) {
    // The same Scale(5) + Scale(6) span that ArrowPart marks off, plus one pixel.
    w += Scale(5) + Scale(6) + 1;
  }
  return w;
}

TTVCBRect TTVCBRibbonButton::ScrolledRect() const
{
  const TTVCBRibbonGroup* g = Group();
  const TTVCBRibbonTab* t = g != nullptr ? g->Tab() : nullptr;
  if (g == nullptr) {
    return {};
  }
  // For example, FRect.Left 300 with ScrollPos 120.4 gives Left 180.
  const int scroll = t != nullptr ? RoundEven(t->ScrollPos()) : 0;
  return FRect.Offset(-scroll, 0);
}

TTVCBRect TTVCBRibbonButton::ArrowPart(const TTVCBRect& R) const
{
  // The rightmost Scale(5) + Scale(6) pixels of R, the split button's arrow part.
  return {R.Right - Scale(5) - Scale(6), R.Top, R.Right, R.Bottom};
}

void TTVCBRibbonButton::Draw(QPainter& Surface, TTVCBRibbonButtonState State, const TTVCBPalette& Palette,
                             const TTVCBRect& Clip, int Offset)
{
  const TTVCBRibbon* ribbon = Ribbon();
  const TTVCBRect scrolled = ScrolledRect();
  // Buttons scrolled wholly left of 0 or right of Clip.Right are skipped; every later return is
  // paired with the save below.
  if (!FVisible || ribbon == nullptr || scrolled.Right < 0 || scrolled.Left > Clip.Right) {
    return;
  }
  QPainter& p = Surface;
  p.save();
  p.setRenderHint(QPainter::Antialiasing, true);
  // Inset by Scale(1) on each side and shifted left by Offset.
  const TTVCBRect r = scrolled.Inflate(-Scale(1), -Scale(1)).Offset(-Offset, 0);
  const double radius = Scale(RoundEven(Palette.Radius));
  QColor textColor = ColorToQColor(Palette.TextColor);
  if (!FEnabled) {
    textColor = Desaturated(textColor, 187);
  }
  p.setFont(ribbon->MakeFont(Palette.TextFontSize));

  if (FKind == rbSeparator) {
    const double x = r.Left + r.Width() * 0.5;
    p.setPen(QPen(ColorToQColor(Palette.LineColor), 1));
    p.drawLine(QPointF(x, r.Top + Scale(6)), QPointF(x, r.Bottom - Scale(6)));
    p.restore();
    return;
  }

  if (FKind == rbCheckbox) {
    // m centres a Scale(20) square vertically; for a height of 60 it is 20.
    const int m = (r.Height() - Scale(20)) / 2;
    const TTVCBRect b{r.Left + Scale(6), r.Top + m, r.Left + Scale(6) + Scale(20), r.Bottom - m};
    const TTVCBRibbonTab* active = ribbon->ActiveTabItem();
    TColor base = Palette.PanelColor;
    if (FChecked) {
      // A checked box takes the active tab's custom colour when it has one, otherwise the ribbon's
      // accent; the fill is then lightened once more.
      base = (active != nullptr && active->HasCustomColor()) ? active->CustomColor() : ribbon->GetAccentColor();
    }
    if (State == rbsHover) {
      base = Lighten(base, 0.1);
    } else if (State == rbsPressed) {
      base = Darken(base, 0.1);
    }
    FillRounded(p, QRectF(b.Left + 1, b.Top + 1, b.Width() - 2, b.Height() - 2), radius,
                ColorToQColor(Lighten(base, 0.1)));
    StrokeRounded(p, b.ToQRectF(), radius, ColorToQColor(Palette.LineColor), 1);
    if (FChecked) {
      const TTVCBRect c = b.Inflate(-Scale(6), -Scale(6));
      QPolygonF tick;
      tick << QPointF(c.Left, c.Top + c.Height() / 3.0 * 2) << QPointF(c.Left + c.Width() * 0.5, c.Bottom)
           << QPointF(c.Right, c.Top);
      p.setPen(QPen(Qt::white, Scale(2), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
      p.drawPolyline(tick);
    }
    if (FShowText) {
      p.setPen(textColor);
      p.drawText(QRect(b.Right + 1, r.Top, r.Right - Scale(8) - b.Right - 1, r.Height()), Qt::AlignCenter, FText);
    }
    p.restore();
    return;
  }

  if (FKind == rbComboBox) {
    const TTVCBRect box = r.Inflate(-Scale(3), -Scale(6));
    TColor fill = Palette.WindowColor;
    TColor border = Palette.LineColor;
    // Disabled combo boxes ignore hover and press; pressed shades twice as much as hover.
    if (FEnabled && State != rbsNormal) {
      const double amount = State == rbsPressed ? 0.2 : 0.1;
      fill = ShadeColor(fill, amount);
      border = ShadeColor(border, amount);
    }
    FillRounded(p, box.ToQRectF(), radius, ColorToQColor(fill));
    StrokeRounded(p, box.ToQRectF(), radius, ColorToQColor(border), 1);
    // Kept for Click and TogglePickList, which open popups under this box.
    FComboBox = box;
  } else if (FKind == rbButton || FKind == rbButtonDropdown || FKind == rbDropdown) {
    TColor face;
    TColor border;
    bool background = true;
    // Checked buttons always show the pressed colours, nudged by hover or press; unchecked
    // disabled buttons draw no background at all. Labels fall through to image and text only.
    if (FChecked) {
      face = Palette.ButtonFacePressed;
      border = Palette.ButtonBorderPressed;
      if (FEnabled && State == rbsHover) {
        face = Lighten(face, 0.1);
        border = Lighten(border, 0.1);
      } else if (FEnabled && State == rbsPressed) {
        face = Darken(face, 0.1);
        border = Darken(border, 0.1);
      }
    } else {
      face = State == rbsPressed ? Palette.ButtonFacePressed
             : State == rbsHover ? Palette.ButtonFaceHover
                                 : Palette.ButtonFace;
      border = State == rbsPressed ? Palette.ButtonBorderPressed
               : State == rbsHover ? Palette.ButtonBorderHover
                                   : Palette.ButtonBorder;
      background = FEnabled;
    }
    if (background) {
      FillRounded(p, QRectF(r.Left + 1, r.Top + 1, r.Width() - 2, r.Height() - 2), radius, ColorToQColor(face));
      StrokeRounded(p, r.ToQRectF(), radius, ColorToQColor(border), RoundEven(Palette.ButtonBorderWidth));
      const TTVCBRect arrow = ArrowPart(r);
      // Only the split button's arrow part under the last pointer position is darkened.
      if (FKind == rbButtonDropdown && arrow.Contains(ribbon->MousePoint())) {
        FillRounded(p, arrow.ToQRectF(), radius, ColorToQColor(Darken(border, 0.05)));
      }
    }
  }

  // The box starts with zero width, so with no icon the text begins right after the Scale(6)
  // padding.
  TTVCBRect imageBox{r.Left + Scale(6), r.Top, r.Left + Scale(6), r.Bottom};
  if (!FCachedImage.isNull()) {
    const int w = FCachedImage.width();
    imageBox.Right = imageBox.Left + w;
    imageBox.Top = r.Top + (r.Height() - w) / 2;
    imageBox.Bottom = imageBox.Top + FCachedImage.height();
    p.drawImage(imageBox.ToQRectF(), FCachedImage);
  } else if (ribbon->ImagesD2() != nullptr && ribbon->ImagesD2()->Contains(FImageIndex)) {
    imageBox.Left -= 1;
    imageBox.Right = imageBox.Left + Scale(24);
    imageBox.Top = r.Top + (r.Height() - Scale(24)) / 2;
    imageBox.Bottom = imageBox.Top + Scale(24);
    ribbon->ImagesD2()->Draw(p, imageBox.ToQRectF(), FImageIndex, FEnabled ? 255 : 187, !FEnabled);
  }

  TTVCBRect textBox{imageBox.Right + 1, r.Top, r.Right - Scale(6), r.Bottom};
  // The text box leaves room for the chevron: Scale(5) for dropdowns, Scale(11) for the combo box.
  if (FKind == rbButtonDropdown || FKind == rbDropdown) {
    textBox.Right -= Scale(5);
  } else if (FKind == rbComboBox) {
    textBox.Right -= Scale(11);
  }
  if (FShowText) {
    p.setPen(textColor);
    p.drawText(textBox.ToQRect(), Qt::AlignCenter, FText);
  }
  if (FKind == rbButtonDropdown || FKind == rbDropdown || FKind == rbComboBox) {
    const double l = textBox.Right;
    const double rr = l + Scale(5) + 1;
    // A V Scale(5) + 1 wide and Scale(3) tall starting at the text box's right edge, centred
    // vertically.
    const double t = r.Top + RoundEven((r.Height() - Scale(3)) * 0.5);
    QPolygonF chevron;
    chevron << QPointF(l, t) << QPointF(l + (rr - l) * 0.5, t + Scale(3)) << QPointF(rr, t);
    QColor glyph = ColorToQColor(Palette.GlyphColor);
    if (!FEnabled) {
      glyph = Desaturated(glyph);
    }
    p.setPen(QPen(glyph, 1));
    p.setBrush(Qt::NoBrush);
    p.drawPolyline(chevron);
  }
  p.restore();
}

void TTVCBRibbonButton::Execute()
{
  // A linked action wins over OnClick; ActionChange points OnClick at the same action anyway.
  if (FAction != nullptr) {
    FAction->trigger();
  } else if (OnClick) {
    OnClick(*this);
  }
}

void TTVCBRibbonButton::PopupAt(int X, int Y)
{
  if (TtvPopupMenu* menu = PopupMenu) {
    menu->Popup(X, Y);
  }
}

void TTVCBRibbonButton::Click()
{
  TTVCBRibbon* ribbon = Ribbon();
  if (!FEnabled || ribbon == nullptr) {
    return;
  }
  const TTVCBRect sr = ScrolledRect();
  // Menus open at the button's bottom-left corner in global coordinates.
  const QPoint menuPoint = ribbon->mapToGlobal(QPoint(sr.Left, sr.Bottom));
  switch (FKind) {
    case rbButton: Execute(); break;
    case rbButtonDropdown: {
      // The split button opens its menu only when the last pointer position lies on the arrow
      // part; elsewhere it executes.
      const bool onArrow = ArrowPart(sr.Inflate(-Scale(1), -Scale(1))).Contains(ribbon->MousePoint());
      if (!PopupMenu.isNull() && onArrow) {
        if (InvokeClickPopup) {
          Execute();
        }
        PopupAt(menuPoint.x(), menuPoint.y());
      } else {
        Execute();
      }
      break;
    }
    case rbDropdown:
      if (!PopupMenu.isNull()) {
        if (InvokeClickPopup) {
          Execute();
        }
        PopupAt(menuPoint.x(), menuPoint.y());
      } else {
        Execute();
      }
      break;
    case rbComboBox: {
      if (InvokeClickPopup) {
        Execute();
      }
      const QPoint boxPoint = ribbon->mapToGlobal(QPoint(FComboBox.Left, FComboBox.Bottom));
      if (!PopupMenu.isNull()) {
        PopupAt(boxPoint.x(), boxPoint.y());
      } else {
        TogglePickList();
      }
      break;
    }
    case rbCheckbox:
      // The flag flips before Execute so the handler sees the new state; nothing here relayouts or
      // repaints.
      FChecked = !FChecked;
      Execute();
      break;
    case rbSeparator:
    case rbLabel: break;
  }
}

void TTVCBRibbonButton::TogglePickList()
{
  TTVCBRibbon* ribbon = Ribbon();
  // The panel is created once, on first use, and kept; a call while it is shown hides it instead.
  if (FPickListPanel == nullptr) {
    FPickListPanel = std::make_unique<TTVCBRibbonPickList>(ribbon);
  }
  if (FPickListPanel->Shown()) {
    ribbon->HidePickList(FPickListPanel.get());
    return;
  }
  TTVCBListBoxForPickList* list = FPickListPanel->ListBox();
  list->clear();
  list->addItems(FPickList);
  // The list is refilled from FPickList on every opening; a PickIndex outside the list selects no
  // row.
  list->setCurrentRow(PickIndex >= 0 && PickIndex < list->count() ? static_cast<int>(PickIndex) : -1);
  ribbon->ShowPickList(FPickListPanel.get(), ribbon->mapToGlobal(QPoint(FComboBox.Left, FComboBox.Bottom)));
}
