/*
 * Lays out and paints the buttons of a gallery menu item. ComputeGalleryLayout turns a button
 * count, a width and the gallery options into one cell per button. TtvGalleryControl, a scroll
 * area, owns a content widget that holds the buttons; it applies those cells in LayoutButtons
 * whenever it is resized. Each TtvGalleryBtn paints the menu skin, then its image and an elided
 * caption placed by its glyph position. Buttons added through AddButton get their real geometry
 * only at the next LayoutButtons call.
 */
#include "ui/menus/Gallery.h"

#include "ui/menus/ImageList.h"
#include "ui/menus/Skins.h"

#include <QFontMetrics>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>

TGalleryLayout ComputeGalleryLayout(int count, int available, const TtvGalleryMenuOpts& options)
{
  TGalleryLayout layout;
  // No buttons gives zero columns, zero lines, no cells and a content height of 0; returning here
  // also keeps Cells.back() below from running on an empty list.
  if (count <= 0) {
    return layout;
  }
  const int iw = options.ItemsWidth();
  const int ih = options.ItemsHeight();
  // List mode: one full-width cell per row, so the item width is ignored.
  if (options.FitItemsToRow()) {
    layout.Columns = 1;
    layout.Lines = count;
    for (int i = 0; i < count; ++i) {
      layout.Cells.push_back(QRect(0, ScaleY(i * ih), available, ScaleY(ih)));
    }
  } else {
    // At least one column, even when the width is narrower than one item. For example, if
    // ScaleX(56) is 56 and 200 pixels are available, there are 3 columns, and 7 buttons fill (7 +
    // 2) / 3 = 3 lines.
    layout.Columns = qMax(1, available / qMax(1, ScaleX(iw)));
    for (int i = 0; i < count; ++i) {
      const int r = i / layout.Columns;
      const int c = i % layout.Columns;
      layout.Cells.push_back(QRect(ScaleX(c * iw), ScaleY(r * ih), ScaleX(iw), ScaleY(ih)));
    }
    layout.Lines = (count + layout.Columns - 1) / layout.Columns;
  }
  // QRect::bottom() is top + height - 1, so this is the last cell's top plus its height.
  layout.ContentHeight = layout.Cells.back().bottom() + 1;
  return layout;
}

TtvGalleryBtn::TtvGalleryBtn(QWidget* parent) : TtvMenuItemControl(parent) { SetAllowPressed(true); }

void TtvGalleryBtn::SetGlyphPos(TtvGlyphPos value)
{
  if (value != FGlyphPos) {
    FGlyphPos = value;
    update();
  }
}

namespace {

// Both Office 2021 themes return their fixed colour whether or not the button is enabled; the
// other themes grey out when disabled.
TColor GalleryTextColour(TtvMenuSkinTheme theme, bool enabled)
{
  if (theme == mstOffice21Light) {
    return 0x232425;
  }
  if (theme == mstOffice21Dark) {
    return 0xFFFFFF;
  }
  if (!enabled) {
    return 0x9E9E9E;
  }
  switch (theme) {
    case mstOffice19Dark: return 0xFFFFFF;
    case mstWin7: return 0x5B391E;
    default: return 0x444444;
  }
}

}  // namespace

void TtvGalleryBtn::paintEvent(QPaintEvent*)
{
  QPainter p(this);
  // A button toggled Down paints as pressed whatever the hover state is.
  const TtvMenuBtnState state = Down() ? mbsDown : State();
  PaintMenuSkin(Theme(), p, rect(), state, QString(), mitButton, 1, Default(), isEnabled());

  const QFont font = MenuCaptionFont(Theme(), Default());
  const int w = width();
  const int h = height();
  QRect textRect = rect();
  if (HasImage()) {
    const int iw = ScaleX(Images()->Width());
    const int ih = ScaleY(Images()->Height());
    const int t = QFontMetrics(font).height();
    const int m = ScaleX(2);
    QPoint at((w - iw) / 2, (h - ih) / 2);
    // Without a caption, the image stays centred on both axes.
    if (!Caption().isEmpty()) {
      switch (FGlyphPos) {
        case tgpTop:
          // The image is centred in the space above a text strip of one font height at the bottom.
          at = QPoint((w - iw) / 2, (h - ih - t) / 2);
          textRect = QRect(0, h - t, w, t);
          break;
        case tgpLeft:
          at = QPoint(m, (h - ih) / 2);
          textRect = QRect(2 * m + iw, 0, w - (2 * m + iw), h);
          break;
        case tgpBottom:
          at = QPoint((w - iw) / 2, (h - ih + t) / 2);
          textRect = QRect(0, 0, w, t);
          break;
        case tgpRight:
          at = QPoint(w - m - iw, (h - ih) / 2);
          textRect = QRect(0, 0, w - 2 * m - iw, h);
          break;
      }
    }
    Images()->Draw(p, QRect(at, QSize(iw, ih)), ImageIndex(), isEnabled());
  }
  if (!Caption().isEmpty()) {
    // The caption starts ScaleX(5) in from its area and is cut with an ellipsis to the remaining
    // width.
    const QRect r = textRect.adjusted(ScaleX(5), 0, 0, 0);
    p.setFont(font);
    p.setPen(ColorToQColor(GalleryTextColour(Theme(), isEnabled())));
    p.drawText(r, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
               QFontMetrics(font).elidedText(Caption(), Qt::ElideRight, qMax(0, r.width())));
  }
  if (hasFocus()) {
    PaintFocusOutline(p);
  }
}

TtvGalleryControl::TtvGalleryControl(QWidget* parent) : QScrollArea(parent), FContent(new QWidget)
{
  setFrameShape(QFrame::NoFrame);
  setFocusPolicy(Qt::NoFocus);
  // The scroll bar is always shown, so AvailableWidth can subtract its full extent.
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // Not resizable: the content size comes only from LayoutButtons.
  setWidgetResizable(false);
  FContent->setAutoFillBackground(false);
  setWidget(FContent);
  viewport()->setAutoFillBackground(true);
  // Applies the palette once at construction.
  SetTheme(mstWin7);
}

void TtvGalleryControl::SetOptions(const TtvGalleryMenuOpts& options)
{
  TtvGalleryMenuOpts copy;
  // The fresh copy has no image list, so Assign copies no images, and FOptions keeps a null
  // ItemsImages.
  copy.Assign(options);  // the copy has no list of its own, so none is shared
  FOptions = copy;
  // One wheel or arrow step, and one page, scroll a single button line.
  verticalScrollBar()->setSingleStep(ScaleY(FOptions.ItemsHeight()));
  verticalScrollBar()->setPageStep(ScaleY(FOptions.ItemsHeight()));
  resize(width(), VisibleHeight());
}

void TtvGalleryControl::SetTheme(TtvMenuSkinTheme value)
{
  FTheme = value;
  // The background and, for the dark themes, the scroll bar follow the menu's look.
  QPalette pal = palette();
  const QColor window = ColorToQColor(MenuSkinColor(value).Window);
  pal.setColor(QPalette::Window, window);
  pal.setColor(QPalette::Base, window);
  if (IsDarkMenuTheme(value)) {
    pal.setColor(QPalette::Button, window.lighter(130));
    pal.setColor(QPalette::Mid, window.lighter(160));
    pal.setColor(QPalette::Dark, window.darker(130));
    pal.setColor(QPalette::Light, window.lighter(180));
    pal.setColor(QPalette::WindowText, Qt::white);
    pal.setColor(QPalette::ButtonText, Qt::white);
  }
  setPalette(pal);
  viewport()->setPalette(pal);
  for (TtvGalleryBtn* b : FButtons) {
    b->SetTheme(value);
  }
  update();
}

TtvGalleryBtn* TtvGalleryControl::AddButton(const QString& caption, TtvImageList* images, int imageIndex,
                                            TtvGlyphPos glyphPos, TtvMenuSkinTheme theme,
                                            const TtvMenuClickEvent& onClick, const QString& hint, bool down)
{
  auto* b = new TtvGalleryBtn(FContent);
  FButtons.push_back(b);
  b->SetCaption(caption);
  b->SetImageIndex(imageIndex);
  b->SetImages(images);
  b->SetTheme(theme);
  b->SetGlyphPos(glyphPos);
  // A placeholder size until the next LayoutButtons call gives the button its cell.
  b->resize(1, 1);
  b->OnClick = onClick;
  b->SetHint(hint);
  b->SetDown(down);
  b->show();
  return b;
}

int TtvGalleryControl::VisibleHeight() const { return ScaleY(FOptions.RowsVisible() * FOptions.ItemsHeight()); }

int TtvGalleryControl::AvailableWidth() const
{
  const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, verticalScrollBar());
  return qMax(0, width() - bar);
}

void TtvGalleryControl::LayoutButtons()
{
  const int available = AvailableWidth();
  if (FButtons.empty()) {
    // An empty gallery leaves its content at zero height.
    FContent->resize(available, 0);
    return;
  }
  const TGalleryLayout layout = ComputeGalleryLayout(static_cast<int>(FButtons.size()), available, FOptions);
  for (size_t i = 0; i < FButtons.size(); ++i) {
    // Cells follow the order in which the buttons were added.
    FButtons[i]->setGeometry(layout.Cells[static_cast<qsizetype>(i)]);
  }
  FContent->resize(available, layout.ContentHeight);
}

void TtvGalleryControl::resizeEvent(QResizeEvent* event)
{
  QScrollArea::resizeEvent(event);
  // The base class first updates the viewport, then the width is re-read for the new cells.
  LayoutButtons();
}
