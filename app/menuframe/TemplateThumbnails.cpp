#include "app/menuframe/TemplateThumbnails.h"

#include "app/ProjectTemplates.h"
#include "flowchart/model/DrawSurface.h"
#include "ui/menus/ImageList.h"
#include "ui/theme/Colors.h"

#include <QImage>
#include <QPainter>

#include <array>
#include <cmath>

namespace {

struct TThumbnailText {
  const char* Text;
  TColor Color;
};

// The card text and its colour per template; the colours are the block kinds' own.
constexpr std::array<TThumbnailText, ProjectTemplateCount> ThumbnailTexts{{
    {nullptr, 0},
    {"if x3", 0x006CDE},
    {"while (...)", 0x9E3596},
    {"for i ...  \nfor j ...", 0x9E3596},
    {"f(x)", 0x489030},
    {"|a|", 0xB16300},
}};

}  // namespace

void DrawTemplateThumbnails(TtvImageList& list, double scale)
{
  list = TtvImageList(TemplateThumbnailWidth, TemplateThumbnailHeight);
  EnsureBlockFontSubstitutions();
  QFont font(QStringLiteral("Consolas"));
  font.setPixelSize(std::max(1, static_cast<int>(std::lround(17 * scale))));
  for (const TThumbnailText& card : ThumbnailTexts) {
    QImage picture(TemplateThumbnailWidth, TemplateThumbnailHeight, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    p.setPen(QPen(ColorToQColor(0xAAAAAA), 1.0));
    p.setBrush(ColorToQColor(0xFEFEFE));
    // The border's centre line half a pixel in, so the 1-pixel line lands on whole pixels.
    p.drawRect(QRectF(0.5, 0.5, TemplateThumbnailWidth - 1, TemplateThumbnailHeight - 1));
    if (card.Text != nullptr) {
      p.setFont(font);
      p.setPen(ColorToQColor(card.Color));
      p.drawText(picture.rect(), Qt::AlignCenter, QString::fromLatin1(card.Text));
    }
    p.end();
    list.Add(picture);
  }
}
