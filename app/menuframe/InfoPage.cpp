/*
 * Builds the file menu's Info page: a header panel showing the project's name, file name and a
 * picture of the window, a property list panel, and a button that calls the host's EditProperties.
 * Both panels are drawn through callbacks into PaintInfoHeader and PaintInfoList, which read the
 * project from Host().Editor on every paint and draw nothing while it is null. InfoList derives
 * the whole list layout, including wrapped dates, from the panel's current size. FitInfoList uses
 * that layout to set the panel's height and PaintInfoList uses it to draw, so the two agree. The
 * height is refitted on resize, on a language change, on Refresh and, deferred, on ProjectChanged.
 */
#include "app/menuframe/InfoPage.h"

#include "app/LanguagePack.h"
#include "app/Settings.h"
#include "app/menuframe/MenuPaintPanel.h"
#include "flowchart/model/AlgorithmProject.h"
#include "flowchart/model/EditorLink.h"
#include "ui/buttons/Button.h"
#include "ui/buttons/PaintHelpers.h"
#include "ui/theme/Dpi.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>

// The frame's functions are stored and called later while painting, so they must stay callable for
// the page's whole life.
TMenuInfoPage::TMenuInfoPage(const TNDMenuFrameHost& host, TFrameParts frame, QWidget* parent)
    : TMenuPage("pgInfo", host, parent), FFrame(std::move(frame))
{
  auto* infoLayout = new QVBoxLayout(this);
  infoLayout->setContentsMargins(0, 0, 0, 0);
  infoLayout->setSpacing(0);
  pnlInfoPrev = new TMenuPaintPanel("pnlInfoPrev", this, [this](QWidget* w) { PaintInfoHeader(w); });
  // PaintInfoHeader derives the picture's size and the text lines' positions from this fixed
  // height.
  pnlInfoPrev->setFixedHeight(150);
  infoLayout->addWidget(pnlInfoPrev);
  infoLayout->addSpacing(10);
  pnlInfoList = new TMenuPaintPanel("pnlInfoList", this, [this](QWidget* w) { PaintInfoList(w); });
  // 90 is both the starting height and the floor FitInfoList keeps.
  pnlInfoList->setFixedHeight(90);
  pnlInfoList->setMouseTracking(true);
  // Filtered so every resize, and with it every width change, refits the panel's height.
  pnlInfoList->installEventFilter(this);
  infoLayout->addWidget(pnlInfoList);
  infoLayout->addSpacing(10);
  FEditPropertiesButton = new TTVCBButton(this);
  FEditPropertiesButton->setObjectName(QStringLiteral("FEditPropertiesButton"));
  FEditPropertiesButton->SetTextDirection(TTVCBButton::tdLeft);
  FEditPropertiesButton->SetDropDownArrow(true);
  // A starting limit; ApplyLanguage raises it when the caption needs more room.
  FEditPropertiesButton->setMaximumWidth(250);
  FEditPropertiesButton->OnClick = [this](TTVCBButton&) {
    if (Host().EditProperties) Host().EditProperties();
  };
  auto* editRow = new QHBoxLayout;
  editRow->setContentsMargins(10, 0, 10, 10);
  editRow->addWidget(FEditPropertiesButton, 1);
  editRow->addStretch(2);  // the button spans the left third
  infoLayout->addLayout(editRow);
  infoLayout->addStretch(1);
}

bool TMenuInfoPage::eventFilter(QObject* watched, QEvent* event)
{
  // FitInfoList's setFixedHeight sends another Resize, but the wrap depends only on the width, so
  // the second pass sets the same height and no further resize follows.
  if (watched == pnlInfoList && event->type() == QEvent::Resize) FitInfoList();
  return QWidget::eventFilter(watched, event);
}

void TMenuInfoPage::ProjectChanged()
{
  // The zero-delay timer runs the refit and repaint on the next event-loop pass, after the change
  // that called this has finished.
  QTimer::singleShot(0, this, [this] {
    FitInfoList();
    pnlInfoPrev->update();
    pnlInfoList->update();
  });
}

void TMenuInfoPage::ApplyLanguage(const TNDLanguagePack& texts)
{
  FEditPropertiesButton->SetCaption(texts.GetText(1511));
  // The button spans the left third of the page, yet never cuts its caption.
  const int editWidth = FEditPropertiesButton->PreferredSize().width();
  FEditPropertiesButton->setMinimumWidth(editWidth);
  FEditPropertiesButton->setMaximumWidth(std::max(250, editWidth));
  // Dates of another language may need another number of lines.
  FitInfoList();
}

void TMenuInfoPage::ApplyColors(const TTVCBPalette& scheme)
{
  SetMenuBackground(pnlInfoList, scheme.DialogColor);
  StylePageButton(FEditPropertiesButton, scheme);
  FEditPropertiesButton->update();
  pnlInfoPrev->update();
}

void TMenuInfoPage::PaintInfoHeader(QWidget* panel)
{
  if (Host().Editor == nullptr) return;
  const TTVCBPalette s = Scheme();
  const TTVCBAlgorithmProject& project = *Host().Editor->Project();
  QPainter p(panel);
  p.setRenderHint(QPainter::SmoothPixmapTransform);
  const int m = Scale(20);
  const int W = panel->width();
  const int H = panel->height();
  // The picture is 16:9 for the height left inside the margins and is capped at the bar's width
  // less 2. At H 150 and a scale of 1, a height of 110 gives a width near 196 unless the bar is
  // narrower; the snapshot is stretched into whatever rectangle results.
  const int t = std::min(FFrame.BarWidth() - 2, RoundEven((H - 2 * m) * 16.0 / 9.0));
  const QRect thumb(W - 1 - t - m, m, t, H - 2 * m);
  const QImage& snapshot = FFrame.Snapshot();
  // A null snapshot leaves the area blank, though the rectangle below still frames it.
  if (!snapshot.isNull()) p.drawImage(thumb, snapshot);
  p.setPen(QPen(ColorToQColor(s.PaneLineColor), 1.0));
  p.setBrush(Qt::NoBrush);
  p.drawRect(QRectF(thumb).adjusted(0.5, 0.5, -0.5, -0.5));

  QFont nameFont = FFrame.BannerFont();
  nameFont.setBold(false);
  nameFont.setPixelSize(std::max(1, nameFont.pixelSize() - 2));
  p.setFont(nameFont);
  p.setPen(ColorToQColor(Accent()));
  QString name = QString::fromStdString(project.Name).trimmed();
  if (name.isEmpty()) name = Text(2030);
  // The name's box ends 50 scaled pixels above the bottom and aligns to that edge, so the name
  // sits right above the file line, which takes the next 25 scaled pixels.
  p.drawText(QRect(m, 0, thumb.left() - m, H - Scale(50)), Qt::AlignLeft | Qt::AlignBottom,
             QFontMetrics(nameFont).elidedText(name, Qt::ElideRight, thumb.left() - m));
  // A project without a file name shows no file line.
  if (!project.FileName.empty()) {
    p.setFont(FFrame.BarFont());
    p.setPen(ColorToQColor(s.TextColor));
    const QRect line(m, H - Scale(50), thumb.left() - m, Scale(25));
    const QString text = Text(2029) + QStringLiteral(": ") + QString::fromStdString(project.FileName);
    p.drawText(line, Qt::AlignLeft | Qt::AlignVCenter,
               QFontMetrics(p.font()).elidedText(text, Qt::ElideRight, line.width()));
  }
}

// A long time shows hours, minutes and seconds; the zone name Qt adds only crowded the date
// out of its column.
QString LongTimeWithoutZone(const QLocale& locale)
{
  const QString format = locale.timeFormat(QLocale::LongFormat);
  QString out;
  bool quoted = false;
  // Removes every t outside single quotes and keeps letters inside them, which time formats treat
  // as literal text; the quote marks themselves are copied. For "HH:mm:ss t" the loop leaves
  // "HH:mm:ss " and simplified() trims it to "HH:mm:ss".
  for (const QChar c : format) {
    if (c == QLatin1Char('\'')) {
      quoted = !quoted;
    }
    if (quoted || c != QLatin1Char('t')) {
      out += c;
    }
  }
  return out.simplified();
}
// Computes the texts and rectangles from the panel's present size and the project without changing
// any widget, so it can run on every resize and paint. It needs Host().Editor set, which both
// callers check.
TMenuInfoPage::TInfoList TMenuInfoPage::InfoList() const
{
  TInfoList list;
  list.Regular = FFrame.BarFont();
  list.Bold = list.Regular;
  list.Bold.setBold(true);
  const TTVCBAlgorithmProject& project = *Host().Editor->Project();
  // Dates are formatted with the current language pack's locale; without settings the default
  // QLocale is used.
  const QLocale locale =
      Host().Settings != nullptr ? Host().Settings->CurrentLanguagePack().GetFormatSettings() : QLocale();
  auto date = [&locale](const QDateTime& d) {
    return locale.toString(d.date(), QLocale::LongFormat) + QStringLiteral(", ")
           + locale.toString(d.time(), LongTimeWithoutZone(locale));
  };
  // Index 0 is the author and 1 and 2 are the created and modified dates; only the dates are
  // measured and wrapped below.
  list.Values = {QString::fromStdString(project.Author), date(project.DateCreated), date(project.DateModified)};
  list.Shown = list.Values;
  const std::array<int, 3> labels{2025, 2026, 2027};
  const int W = pnlInfoList->width();
  const int H = pnlInfoList->height();
  // Row borders split the height into thirds: at H 90 they are 0, 30, 60 and 90.
  const std::array<int, 4> rows{0, RoundEven(H / 3.0), RoundEven(2.0 * H / 3.0), H};
  // The values' column ends in the middle, or further right when a date needs more room, as
  // long as the description keeps a third of the panel and its heading whole. A date longer
  // than that goes on over more lines, broken between words. So a long date ("poniedziałek,
  // 26 października 2026, 22:28:38") is never cut at the size the program opens with. The
  // author is cut as before when it is too long.
  const QFontMetrics metrics(list.Regular);
  // A greedy wrap at spaces: a word joins the current line while the joined text stays strictly
  // narrower than width, otherwise it starts a new line. A single word wider than width still gets
  // a line of its own and is elided when painted.
  const auto wrap = [&metrics](const QString& text, int width) {
    QStringList lines;
    for (const QString& word : text.split(QLatin1Char(' '))) {
      if (!lines.isEmpty() && metrics.horizontalAdvance(lines.back() + QLatin1Char(' ') + word) < width)
        lines.back() += QLatin1Char(' ') + word;
      else
        lines.append(word);
    }
    return lines.join(QLatin1Char('\n'));
  };
  // The widest line of a possibly wrapped text, plus one pixel, as the column width that text
  // needs.
  const auto widest = [&metrics](const QString& text) {
    int width = 0;
    for (const QString& line : text.split(QLatin1Char('\n')))
      width = std::max(width, metrics.horizontalAdvance(line) + 1);
    return width;
  };
  const int valueLeft = Scale(180);
  const int half = RoundEven(W / 2.0);
  list.DescriptionLabel = Text(2028) + ":";
  const int description =
      std::max(RoundEven(W / 3.0), QFontMetrics(list.Bold).horizontalAdvance(list.DescriptionLabel) + 1);
  // The room for dates runs from valueLeft to the farther of the middle and the description's left
  // edge. At a scale of 1 and W 800 with a short heading, description is 267 and room is max(400,
  // 528) − 180 = 348.
  const int room = std::max(half, W - description - Scale(5)) - valueLeft;
  int needed = std::max(widest(list.Values[1]), widest(list.Values[2]));
  // When either date is wider than room, both dates are wrapped to room and measured again.
  list.Wrapped = needed > room;
  if (list.Wrapped) {
    for (size_t i = 1; i < list.Values.size(); ++i)
      list.Shown[i] = wrap(list.Values[i], room);
    needed = std::max(widest(list.Shown[1]), widest(list.Shown[2]));
  }
  // The values' right edge is at least the middle and at most the panel width: with 250 needed and
  // valueLeft 180 it is max(400, 430) = 430, and the description starts at 435.
  const int valueRight = std::min(std::max(half, valueLeft + needed), W);
  for (size_t i = 0; i < labels.size(); ++i) {
    const int h = rows[i + 1] - rows[i];
    list.Labels[i] = Text(labels[i]) + ":";
    // Labels take 160 scaled pixels from x 20, ending where the values begin at 180.
    list.LabelBoxes[i] = QRect(Scale(20), rows[i], Scale(160), h);
    list.ValueBoxes[i] = QRect(valueLeft, rows[i], valueRight - valueLeft, h);
  }
  const int x = valueRight + Scale(5);
  // The description heading shares the first row's height beside the values; its text takes the
  // rest of the panel's height.
  list.DescriptionLabelBox = QRect(x, 0, W - x, rows[1]);
  list.DescriptionBox = QRect(x, rows[1], W - x, H - rows[1]);
  return list;
}

void TMenuInfoPage::FitInfoList()
{
  // Without an editor or panel the height stays as it is.
  if (Host().Editor == nullptr || pnlInfoList == nullptr) return;
  const TInfoList list = InfoList();
  qsizetype lines = 1;
  for (const QString& value : list.Shown)
    lines = std::max(lines, value.count(QLatin1Char('\n')) + 1);
  // Each of the three rows gets the tallest value's line count times the line spacing plus 6
  // scaled pixels, with 90 as the floor: two lines at a spacing of 15 give 3 × 36 = 108.
  pnlInfoList->setFixedHeight(std::max(90, 3 * (int(lines) * QFontMetrics(list.Regular).lineSpacing() + Scale(6))));
}

void TMenuInfoPage::PaintInfoList(QWidget* panel)
{
  // Without an editor only the panel's filled background shows.
  if (Host().Editor == nullptr) return;
  const TTVCBPalette s = Scheme();
  const TInfoList list = InfoList();
  QPainter p(panel);
  p.setPen(ColorToQColor(s.TextColor));
  for (size_t i = 0; i < list.Values.size(); ++i) {
    p.setFont(list.Bold);
    p.drawText(list.LabelBoxes[i], Qt::AlignLeft | Qt::AlignVCenter, list.Labels[i]);
    p.setFont(list.Regular);
    QStringList lines = list.Shown[i].split(QLatin1Char('\n'));
    for (QString& line : lines)
      line = QFontMetrics(list.Regular).elidedText(line, Qt::ElideRight, list.ValueBoxes[i].width());
    p.drawText(list.ValueBoxes[i], Qt::AlignLeft | Qt::AlignVCenter, lines.join(QLatin1Char('\n')));
  }
  p.setFont(list.Bold);
  p.drawText(list.DescriptionLabelBox, Qt::AlignLeft | Qt::AlignVCenter, list.DescriptionLabel);
  QString description = QString::fromStdString(Host().Editor->Project()->Description).trimmed();
  // Whitespace-only descriptions count as empty and show the fallback text.
  if (description.isEmpty()) description = Text(1201);
  p.setFont(list.Regular);
  // Qt wraps this text itself, so its line count never changes the panel's height.
  p.drawText(list.DescriptionBox, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, description);
}
