#include "collab/forms/TestMngRunPage.h"

#include "collab/forms/TestMngListDelegate.h"
#include "ui/buttons/Button.h"
#include "ui/theme/Dpi.h"

#include <QChildEvent>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QVBoxLayout>

namespace {

// The command row: buttons at their natural widths, left to right, wrapping to a new row when
// the page is too narrow for all of them.
class TFlowPanel : public QWidget {
public:
  explicit TFlowPanel(QWidget* parent) : QWidget(parent)
  {
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
  }

  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override { return Arrange(width, false); }
  QSize sizeHint() const override { return {Scale(500), Arrange(width() > 0 ? width() : Scale(500), false)}; }
  QSize minimumSizeHint() const override { return {Scale(100), Scale(48)}; }

protected:
  void resizeEvent(QResizeEvent* event) override
  {
    QWidget::resizeEvent(event);
    Arrange(width(), true);
  }
  void childEvent(QChildEvent* event) override
  {
    QWidget::childEvent(event);
    updateGeometry();
  }
  // A button whose caption changed (Start Test and End Test differ in width) asks for a new
  // layout; without one it would grow over its neighbour.
  bool event(QEvent* event) override
  {
    if (event->type() == QEvent::LayoutRequest) {
      Arrange(width(), true);
      updateGeometry();
    }
    return QWidget::event(event);
  }

private:
  int Arrange(int width, bool place) const
  {
    const int margin = Scale(5);
    const int spacing = Scale(10);
    int x = margin;
    int y = margin;
    int rowHeight = 0;
    for (QObject* child : children()) {
      auto* button = qobject_cast<QWidget*>(child);
      if (button == nullptr || button->isHidden()) continue;
      const QSize size = button->sizeHint();
      if (x > margin && x + size.width() > width - margin) {
        x = margin;
        y += rowHeight + Scale(5);
        rowHeight = 0;
      }
      if (place) const_cast<QWidget*>(button)->setGeometry(QRect(QPoint(x, y), size));
      x += size.width() + spacing;
      rowHeight = std::max(rowHeight, size.height());
    }
    return std::max(Scale(48), y + rowHeight + margin);
  }
};

// A read-only path field that, while it does not have the focus, draws a path wider than itself
// with its middle elided, so both the drive or home and the folder's own name stay in sight.
class TPathEdit : public QLineEdit {
public:
  explicit TPathEdit(QWidget* parent) : QLineEdit(parent) {}

protected:
  void paintEvent(QPaintEvent* event) override
  {
    const QRect area = rect().adjusted(Scale(2), 0, -Scale(2), 0);
    const QFontMetrics metrics(font());
    if (hasFocus() || metrics.horizontalAdvance(text()) <= area.width()) {
      QLineEdit::paintEvent(event);
      return;
    }
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Base));
    painter.setPen(palette().color(QPalette::Text));
    painter.drawText(area, Qt::AlignLeft | Qt::AlignVCenter, metrics.elidedText(text(), Qt::ElideMiddle, area.width()));
  }
};

}  // namespace

TTestMngRunPage::TTestMngRunPage(const TTestMngContext& context, std::initializer_list<QAction*> actions,
                                 QWidget* parent)
    : QWidget(parent), FContext(context)
{
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(Scale(15), Scale(10), Scale(15), Scale(15));
  layout->setSpacing(Scale(8));
  pnlRunTop = new TFlowPanel(this);
  for (QAction* action : actions) {
    auto* button = new TTVCBButton(pnlRunTop);
    button->SetAction(action);
    RunButtons.push_back(button);
  }
  layout->addWidget(pnlRunTop);

  auto* folder = new QHBoxLayout;
  folder->setSpacing(Scale(6));
  lblHandInsCaption = new QLabel(this);
  edtHandIns = new TPathEdit(this);
  edtHandIns->setObjectName(QStringLiteral("edtHandIns"));
  // Selectable, so the teacher can copy the path into a file manager; focused only by a click, so
  // that the focus a disabled button gives up never selects it and scrolls it to its end.
  edtHandIns->setReadOnly(true);
  edtHandIns->setFocusPolicy(Qt::ClickFocus);
  edtHandIns->setFrame(false);
  folder->addWidget(lblHandInsCaption);
  folder->addWidget(edtHandIns, 1);
  layout->addLayout(folder);

  lstLoggedStudents = new QListWidget(this);
  lstLoggedStudents->setObjectName(QStringLiteral("lstLoggedStudents"));
  lstLoggedStudents->setFrameShape(QFrame::NoFrame);
  lstLoggedStudents->setItemDelegate(new TTestMngListDelegate(context, 25, lstLoggedStudents));
  layout->addWidget(lstLoggedStudents, 1);

  lblPeerLogCaption = new QLabel(this);
  layout->addWidget(lblPeerLogCaption);
  lstPeerLog = new QListWidget(this);
  lstPeerLog->setObjectName(QStringLiteral("lstPeerLog"));
  lstPeerLog->setFrameShape(QFrame::NoFrame);
  lstPeerLog->setSelectionMode(QAbstractItemView::SingleSelection);
  lstPeerLog->setWordWrap(true);
  // The students and the log share the height below the buttons: a take-over or a bad frame must
  // be found without scrolling through a three-line strip.
  layout->addWidget(lstPeerLog, 1);
}

void TTestMngRunPage::SetHandInFolder(const QString& folder)
{
  edtHandIns->setText(folder);
  edtHandIns->setCursorPosition(0);
  edtHandIns->setToolTip(folder);
}

void TTestMngRunPage::AddLogLine(const QString& line, const QString& detail)
{
  auto* item = new QListWidgetItem(line, lstPeerLog);
  item->setToolTip(detail.isEmpty() ? line : line + QStringLiteral("\n") + detail);
  lstPeerLog->scrollToItem(item);
}

void TTestMngRunPage::ApplyTranslation()
{
  lblHandInsCaption->setText(FContext.Text(2308));
  lblPeerLogCaption->setText(FContext.Text(2309));
}

void TTestMngRunPage::ApplyTheme()
{
  ApplyListColors(*lstLoggedStudents, FContext);
  ApplyListColors(*lstPeerLog, FContext);
  QPalette p = edtHandIns->palette();
  p.setColor(QPalette::Base, ColorToQColor(FContext.Scheme().PanelColor));
  p.setColor(QPalette::Text, ColorToQColor(FContext.Scheme().TextColor));
  edtHandIns->setPalette(p);
  update();
}

void TTestMngRunPage::paintEvent(QPaintEvent* event)
{
  QWidget::paintEvent(event);
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  DrawFrameAround(painter, lstLoggedStudents, FContext.Scheme());
  DrawFrameAround(painter, lstPeerLog, FContext.Scheme());
}
