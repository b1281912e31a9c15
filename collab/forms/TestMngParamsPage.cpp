/*
 * Builds two labelled edits in a column and paints a rounded field behind each one. The page is
 * the event filter of both edits, so each focus change repaints it, and paintEvent outlines the
 * focused edit in the accent colour at twice the border's width. The two free functions read the
 * minutes entry and the name as typed.
 */
#include "collab/forms/TestMngParamsPage.h"

#include "ui/text/DisplayText.h"
#include "ui/theme/Dpi.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QRegularExpression>
#include <QVBoxLayout>

std::optional<std::int64_t> ParseTestMinutes(const QString& text)
{
  // Anchored to the whole text: a number found inside other text ("-5 min", "1234567 min") is
  // no valid entry. "10 m" and "10 mi" are "10 min" cut short; the word may be the language's own.
  static const QRegularExpression pattern(QStringLiteral("\\A *0*([1-9][0-9]{0,5}) *(?:m(?:i(?:n\\p{L}*)?)?)? *\\z"),
                                          QRegularExpression::CaseInsensitiveOption);
  const QRegularExpressionMatch match = pattern.match(text);
  if (!match.hasMatch()) return std::nullopt;
  // The capture never starts with 0 and has at most six digits, so it always converts: " 007 m "
  // gives 7, while "1000000" matches nothing.
  return match.captured(1).toLongLong();
}

QString TrimTestName(const QString& text)
{
  qsizetype first = 0;
  qsizetype last = text.size();
  while (first < last && text.at(first).unicode() < 33)
    ++first;
  // Tabs, blanks and line breaks are cut from both ends; the second loop stops at FIRST, so a text
  // of these alone gives an empty name.
  while (last > first && text.at(last - 1).unicode() < 33)
    --last;
  return text.mid(first, last - first);
}

TTestMngParamsPage::TTestMngParamsPage(const TTestMngContext& context, QWidget* parent)
    : QWidget(parent), FContext(context)
{
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(Scale(30), Scale(25), Scale(30), Scale(25));
  layout->setSpacing(Scale(8));
  const auto addEdit = [this, layout](QLabel*& label, QLineEdit*& edit, const QString& caption, const char* name) {
    label = new QLabel(caption, this);
    layout->addWidget(label);
    edit = new QLineEdit(this);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setFrame(false);
    QFont font = edit->font();
    font.setPixelSize(Scale(16));
    edit->setFont(font);
    // Sends the edit's focus events to this page's eventFilter.
    edit->installEventFilter(this);
    layout->addWidget(edit);
    layout->addSpacing(Scale(25));
  };
  addEdit(lblName, edtParamsName, QStringLiteral("Nazwa testu:"), "edtParamsName");
  addEdit(lblTime, edtParamsTime, QStringLiteral("Czas na rozwiązanie:"), "edtParamsTime");
  layout->addStretch(1);
}

bool TTestMngParamsPage::eventFilter(QObject* watched, QEvent* event)
{
  // Entering or leaving an edit moves the accent outline.
  if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) update();
  return QWidget::eventFilter(watched, event);
}

void TTestMngParamsPage::paintEvent(QPaintEvent* event)
{
  QWidget::paintEvent(event);
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const TTVCBPalette scheme = FContext.Scheme();
  for (const QLineEdit* edit : {edtParamsName, edtParamsTime}) {
    const int m = Scale(10);
    // The edit's geometry is in page coordinates. Grown by 10 scaled pixels sideways and 5 up and
    // down, a 20-pixel-high edit gets a 30-pixel field whose radius of 15 fully rounds its ends.
    const QRectF field = QRectF(edit->geometry().adjusted(-m, -m / 2, m, m / 2));
    painter.setBrush(edit->palette().color(QPalette::Base));
    painter.setPen(QPen(edit->hasFocus() ? ColorToQColor(FContext.Accent()) : ColorToQColor(scheme.BorderColor),
                        ScaleF(edit->hasFocus() ? 2 : 1)));
    painter.drawRoundedRect(field, field.height() / 2, field.height() / 2);
  }
}
