/*
 * A frameless, never-focused window that lists the completion names matching a prefix. Each row is
 * painted by a delegate that draws the mark-up returned by HintOf, using the popup's colours and
 * font, and measures that mark-up for the row's size. ShowMatches refills the list and sizes the
 * window to the rows; the editor then moves the selection with SetCurrentRow or MoveCurrent and
 * reads CurrentName.
 */
#include "windows/CompletionPopup.h"

#include "ui/markup/MarkupText.h"
#include "ui/theme/Dpi.h"

#include <QImage>
#include <QListWidget>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

namespace {

// Paints a row as its name's mark-up on an off-screen image, then puts the image on the list.
class TMarkupRowDelegate : public QStyledItemDelegate {
public:
  explicit TMarkupRowDelegate(TCompletionPopup& popup) : QStyledItemDelegate(&popup), FPopup(popup) {}

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
  {
    const bool selected = option.state & QStyle::State_Selected;
    const QString text = Markup(index);
    QImage image(option.rect.size(), QImage::Format_ARGB32_Premultiplied);
    // The whole row is filled first: the accent colour for the selected row, the popup's
    // background for the others.
    image.fill(ColorToQColor(selected ? FPopup.Accent() : FPopup.Background()));
    {
      QPainter surface(&image);
      surface.setRenderHint(QPainter::TextAntialiasing);
      TMarkupCanvas canvas(&surface);
      canvas.Font = RowFont();
      // Text is white on the accent colour or in the dark scheme, black otherwise.
      const TColor color = selected || FPopup.Dark() ? 0xFFFFFF : 0x000000;
      // The mark-up starts 2 pixels from the left and 1 from the top of the row image.
      DrawMarkupText(canvas, QRect(QPoint(2, 1), image.size()), text, color);
    }
    painter->drawImage(option.rect.topLeft(), image);
  }

  // The name's text height and the mark-up's width: rows must hold what is painted.
  QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex& index) const override
  {
    TMarkupCanvas canvas;
    canvas.Font = RowFont();
    const QString text = Markup(index);
    // The mark-up is measured within a 4000 by 100 rectangle, and 10 pixels are added as room
    // beside the text.
    const int width = MarkupTextWidth(canvas, QRect(0, 0, 4000, 100), text) + 10;
    canvas.Font = RowFont();
    // A row is never lower than one line of the font, even when the mark-up measures less, plus 2
    // pixels.
    const int height = std::max(MarkupTextHeight(canvas, text), QFontMetrics(MarkupQFont(RowFont())).height()) + 2;
    return {width, height};
  }

private:
  QString Markup(const QModelIndex& index) const
  {
    const QString name = index.data(Qt::DisplayRole).toString();
    // Without HintOf the row shows the bare name.
    return FPopup.HintOf ? FPopup.HintOf(name) : name;
  }

  TMarkupFont RowFont() const
  {
    TMarkupFont font;
    font.Name = FPopup.FontName();
    // Rows use a font 2 pixels smaller than the popup's font height, given as a negative height.
    font.Height = -(FPopup.FontHeight() - 2);
    return font;
  }

  // The delegate is a child of the popup, so the popup's lifetime bounds this reference.
  TCompletionPopup& FPopup;
};

}  // namespace

TCompletionPopup::TCompletionPopup(QWidget* parent)
    // Not a pop-up window: one of those would take the keys the editor must keep getting.
    : QFrame(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus), FList(new QListWidget(this))
{
  setAttribute(Qt::WA_ShowWithoutActivating);
  setFocusPolicy(Qt::NoFocus);
  setFrameShape(QFrame::Box);
  setLineWidth(1);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(1, 1, 1, 1);
  layout->addWidget(FList);
  FList->setFocusPolicy(Qt::NoFocus);
  FList->setFrameShape(QFrame::NoFrame);
  // Rows may differ in height, because each row's height comes from its own mark-up.
  FList->setUniformItemSizes(false);
  FList->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  FList->setItemDelegate(new TMarkupRowDelegate(*this));
  // Starts with the default background and accent, a grey border and the light scheme.
  SetColors(FBackground, FAccent, 0xCECECE, false);
}

void TCompletionPopup::SetColors(TColor background, TColor accent, TColor border, bool dark)
{
  FBackground = background;
  FAccent = accent;
  FDark = dark;
  QPalette p = palette();
  p.setColor(QPalette::Window, ColorToQColor(border));
  p.setColor(QPalette::WindowText, ColorToQColor(border));
  p.setColor(QPalette::Base, ColorToQColor(background));
  setPalette(p);
  FList->setPalette(p);
  // The style sheet draws the 1-pixel border in the border colour around the list.
  setStyleSheet(QStringLiteral("TCompletionPopup { border: 1px solid %1; background: %2; }")
                    .arg(ColorToQColor(border).name(), ColorToQColor(background).name()));
  // Repaints the rows, because the delegate reads the new colours only while painting.
  FList->viewport()->update();
}

void TCompletionPopup::SetFontName(const QString& name, int pixelHeight)
{
  FFontName = name;
  FFontHeight = pixelHeight;
  // Lays the rows out again so the delegate's size hints are asked anew with the new font.
  FList->doItemsLayout();
}

bool TCompletionPopup::ShowMatches(const QStringList& names, const QString& prefix)
{
  FList->clear();
  for (const QString& name : names)
    if (name.startsWith(prefix, Qt::CaseInsensitive)) FList->addItem(name);
  // With no match the window is hidden and the caller learns that nothing is shown.
  if (FList->count() == 0) {
    hide();
    return false;
  }
  FList->setCurrentRow(0);
  // The first row's height is used for every visible row when the window height is computed.
  const int rowHeight = FList->sizeHintForRow(0);
  const int rows = std::min(VisibleLines, FList->count());
  // As wide as the widest entry needs, so no name or its hint is cut; the usual width is
  // the least.
  const int bar = FList->count() > rows ? FList->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, FList) : 0;
  const QMargins margins = layout()->contentsMargins();
  // Chrome is the popup's frame, the layout's margins and the list's frame, on both sides.
  const int chrome = 2 * frameWidth() + margins.left() + margins.right() + 2 * FList->frameWidth();
  // The width is the scaled default width or, when a row needs more, that row's width plus chrome
  // and scroll bar.
  const int width = std::max(Scale(DefaultWidth), FList->sizeHintForColumn(0) + chrome + bar);
  resize(width, rowHeight * rows + chrome);
  return true;
}

QStringList TCompletionPopup::Names() const
{
  QStringList names;
  for (int i = 0; i < FList->count(); ++i)
    names << FList->item(i)->text();
  return names;
}

int TCompletionPopup::CurrentRow() const { return FList->currentRow(); }

void TCompletionPopup::SetCurrentRow(int row)
{
  if (FList->count() == 0) return;
  // The row is held to the list: with 3 rows, row 5 becomes 2 and row -1 becomes 0.
  FList->setCurrentRow(std::clamp(row, 0, FList->count() - 1));
}

// Moving past either end stops at the first or last row.
void TCompletionPopup::MoveCurrent(int delta) { SetCurrentRow(CurrentRow() + delta); }

QString TCompletionPopup::CurrentName() const
{
  const QListWidgetItem* item = FList->currentItem();
  // With no current row the name is empty.
  return item ? item->text() : QString();
}
