// The About page of the options window: the program's icon and name, its version rows, the
// operating system and the credits.
#include "windows/options/OptionsForm.h"
#include "windows/options/OptionsMetrics.h"

#include "ui/theme/Dpi.h"

#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>
#include <QtGlobal>

#include <cmath>

namespace {

using OptionsMetrics::S;

constexpr const char* AuthorName = "Nodrel developers";
constexpr const char* ProgramVersion = "1.2.0";
constexpr const char* BuildDate = "2024/10/24 00:02:23";
constexpr int CreditsHeight = 65;

// The compiler is chosen at build time from its predefined macros. Clang is tested first because
// it also defines __GNUC__.
QString CompilerText()
{
#if defined(__clang__)
  return QStringLiteral("Clang %1.%2.%3").arg(__clang_major__).arg(__clang_minor__).arg(__clang_patchlevel__);
#elif defined(__GNUC__)
  return QStringLiteral("GCC %1.%2.%3").arg(__GNUC__).arg(__GNUC_MINOR__).arg(__GNUC_PATCHLEVEL__);
#else
  return QStringLiteral("C++ compiler");
#endif
}

// A small flowchart in white: a start capsule, a decision diamond and a process box joined by a
// line, for builds without the icon resource.
QImage DrawnIcon(int size)
{
  // The image starts fully transparent, so only the drawn shapes show.
  QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  // Every coordinate is a multiple of a twelfth of the size. For example, size 60 gives u = 5, so
  // the joining line runs from y 13 to y 41.
  const double u = size / 12.0;
  p.setPen(QPen(Qt::white, u * 0.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.setBrush(Qt::NoBrush);
  // The line is drawn before the brush is set, so the filled shapes are painted over its ends.
  p.drawLine(QPointF(6 * u, 2.6 * u), QPointF(6 * u, 8.2 * u));
  p.setBrush(Qt::white);
  p.drawRoundedRect(QRectF(3.5 * u, 0.8 * u, 5 * u, 1.8 * u), 0.9 * u, 0.9 * u);
  QPolygonF diamond;
  diamond << QPointF(6 * u, 3.6 * u) << QPointF(8.4 * u, 5.2 * u) << QPointF(6 * u, 6.8 * u)
          << QPointF(3.6 * u, 5.2 * u);
  p.drawPolygon(diamond);
  p.drawRect(QRectF(3.2 * u, 8.2 * u, 5.6 * u, 2.8 * u));
  return image;
}

QLabel* RowLabel(const char* name, QWidget* parent)
{
  auto* label = new QLabel(parent);
  label->setObjectName(QString::fromLatin1(name));
  label->setTextInteractionFlags(Qt::TextSelectableByMouse);
  return label;
}

QLabel* Heading(const char* name, QWidget* parent)
{
  auto* label = new QLabel(parent);
  label->setObjectName(QString::fromLatin1(name));
  QFont f = label->font();
  f.setPixelSize(16);
  f.setBold(true);
  label->setFont(f);
  return label;
}

}  // namespace

// For example, madeIn "Made with" yields "Made with: ", then a bullet line with the Qt version and
// a bullet line with the compiler text.
QString TfrmOptions::CreditsText(const QString& madeIn)
{
  return madeIn + QStringLiteral(": \n  \u2022 Qt ") + QStringLiteral(QT_VERSION_STR) + QStringLiteral("\n  \u2022 ")
         + CompilerText();
}

QString TfrmOptions::ToolkitAddress() { return QStringLiteral("https://www.qt.io"); }

QImage TfrmOptions::ProgramIcon(const QImage& white, TColor accent, int size)
{
  // A size of zero or less still yields a one-pixel image.
  size = std::max(1, size);
  // A non-square source keeps its proportions, so one of its sides comes out shorter than size.
  QImage icon = white.isNull() ? DrawnIcon(size)
                               : white.convertToFormat(QImage::Format_ARGB32_Premultiplied)
                                     .scaled(size, size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
  // The white picture takes the accent: only its shape is kept.
  QPainter p(&icon);
  // SourceIn keeps each pixel's alpha and replaces its colour, so any white picture becomes the
  // accent in the same shape.
  p.setCompositionMode(QPainter::CompositionMode_SourceIn);
  p.fillRect(icon.rect(), ColorToQColor(accent));
  return icon;
}

QWidget* TfrmOptions::CreateAboutPage()
{
  auto* page = new QWidget;
  page->setObjectName(QStringLiteral("pgAbout"));
  auto* v = new QVBoxLayout(page);
  v->setContentsMargins(10, 10, 10, 10);

  Panel1 = new QWidget(page);
  Panel1->setObjectName(QStringLiteral("Panel1"));
  // The icon row has a fixed height; Panel1Paint centres the icon and name vertically within it.
  Panel1->setFixedHeight(101);
  Panel1->installEventFilter(this);
  v->addWidget(Panel1);

  Label1 = Heading("Label1", page);
  v->addWidget(Label1);
  auto* panel3 = new QWidget(page);
  panel3->setObjectName(QStringLiteral("Panel3"));
  auto* rows = new QGridLayout(panel3);
  rows->setContentsMargins(0, 0, 0, 0);
  // The left column of version rows is at least 202 px wide, unscaled.
  rows->setColumnMinimumWidth(0, 202);
  rows->setColumnStretch(1, 1);
  Label2 = RowLabel("Label2", panel3);
  Label4 = RowLabel("Label4", panel3);
  Label5 = RowLabel("Label5", panel3);
  Label6 = RowLabel("Label6", panel3);
  Label7 = RowLabel("Label7", panel3);
  Label8 = RowLabel("Label8", panel3);
  rows->addWidget(Label2, 0, 0);
  rows->addWidget(Label4, 1, 0);
  rows->addWidget(Label5, 2, 0);
  rows->addWidget(Label6, 0, 1);
  rows->addWidget(Label7, 1, 1);
  rows->addWidget(Label8, 2, 1);
  v->addWidget(panel3);

  Label9 = Heading("Label9", page);
  v->addWidget(Label9);
  Label10 = RowLabel("Label10", page);
  Label10->setWordWrap(true);
  v->addWidget(Label10);

  Label3 = Heading("Label3", page);
  v->addWidget(Label3);
  Panel2 = new QWidget(page);
  Panel2->setObjectName(QStringLiteral("Panel2"));
  Panel2->setFixedHeight(CreditsHeight);
  Panel2->installEventFilter(this);
  auto* credits = new QHBoxLayout(Panel2);
  // The toolkit's mark takes a square of the panel's height at its right edge: the credits
  // never run under it.
  credits->setContentsMargins(0, 0, CreditsHeight, 0);
  lbMadeIn = new QLabel(Panel2);
  lbMadeIn->setObjectName(QStringLiteral("lbMadeIn"));
  lbMadeIn->setCursor(Qt::PointingHandCursor);
  // The pointing cursor marks the credits label as clickable.
  lbMadeIn->installEventFilter(this);
  credits->addWidget(lbMadeIn);
  credits->addStretch(1);
  v->addWidget(Panel2);
  v->addStretch(1);
  return page;
}

void TfrmOptions::pgAboutBeforeShow()
{
  Label6->setText(QString::fromLatin1(AuthorName));
  Label7->setText(QString::fromLatin1(ProgramVersion));
  Label8->setText(QString::fromLatin1(BuildDate));
  // With no OSText hook, the operating system row stays empty.
  Label10->setText(FHost.OSText ? FHost.OSText() : QString());
  // The icon row is repainted so that it shows the current accent.
  Panel1->update();
}

void TfrmOptions::Panel1Paint(QPainter& p)
{
  const int iconSize = S(60);
  const int gap = S(15);
  QFont font(QStringLiteral("Segoe UI"));
  font.setPixelSize(S(50));
  const QString name = QStringLiteral("Nodrel");
  const QFontMetrics fm(font);
  const int textWidth = fm.horizontalAdvance(name);
  // The icon, the gap and the name are centred together. For example, a width of 500 with icon 60,
  // gap 15 and text 200 gives left = 112.
  const int left = (Panel1->width() - (iconSize + gap + textWidth)) / 2;
  const QColor accent = ColorToQColor(Accent());
  p.drawImage(QPoint(left, (Panel1->height() - iconSize) / 2),
              ProgramIcon(FHost.WhiteIcon ? FHost.WhiteIcon() : QImage(), Accent(), iconSize));
  p.setFont(font);
  p.setPen(accent);
  // One extra pixel of width keeps the last glyph from being clipped.
  p.drawText(QRect(left + iconSize + gap, 0, textWidth + 1, Panel1->height()), Qt::AlignLeft | Qt::AlignVCenter, name);
}

void TfrmOptions::Panel2Paint(QPainter& p)
{
  // The toolkit's mark at the right edge, a square of the panel's height.
  const int side = Panel2->height();
  // The mark's square sits flush with the right edge, inside the margin that the credits layout
  // leaves free.
  const QRectF box(Panel2->width() - side, 0, side, side);
  QPainterPath path;
  // The rounded square is inset 4 px, with a corner radius of a sixth of the side. With side 65
  // the radius is about 10.8 and the label font is 21 px.
  path.addRoundedRect(box.adjusted(4, 4, -4, -4), side / 6.0, side / 6.0);
  p.fillPath(path, QColor(0x41, 0xCD, 0x52));
  QFont font = p.font();
  font.setPixelSize(side / 3);
  font.setBold(true);
  p.setFont(font);
  p.setPen(Qt::white);
  p.drawText(box, Qt::AlignCenter, QStringLiteral("Qt"));
}
