/*
 * Draws the separator between menu rows. Its height follows its caption: exactly "-" gives a thin
 * line, anything else a caption band. Painting is handed to PaintMenuSeparator together with the
 * theme, offset and simple-line flag.
 */
#include "ui/menus/Separator.h"

#include "ui/menus/Skins.h"

#include <QPainter>

TtvMenuSeparator::TtvMenuSeparator(QWidget* parent) : QWidget(parent) { resize(100, HeightFor(FCaption)); }

int TtvMenuSeparator::HeightFor(const QString& caption)
{
  // Only exactly "-" is a line; an empty caption gets the 30-pixel band.
  return caption == QLatin1String("-") ? ScaleY(2) : ScaleY(30);
}

void TtvMenuSeparator::SetCaption(const QString& value)
{
  if (value != FCaption) {
    FCaption = value;
    // The width is kept; only the height follows the caption.
    resize(width(), HeightFor(FCaption));
    update();
  }
}

void TtvMenuSeparator::SetOffset(int value)
{
  FOffset = value;
  update();
}

void TtvMenuSeparator::SetSimpleSep(bool value)
{
  FSimpleSep = value;
  update();
}

void TtvMenuSeparator::SetTheme(TtvMenuSkinTheme value)
{
  FTheme = value;
  update();
}

QSize TtvMenuSeparator::sizeHint() const { return QSize(0, HeightFor(FCaption)); }

void TtvMenuSeparator::paintEvent(QPaintEvent*)
{
  QPainter p(this);
  // The fourth argument is true for a caption band.
  PaintMenuSeparator(FTheme, p, rect(), FCaption != QLatin1String("-"), FCaption, FSimpleSep, FOffset);
}
