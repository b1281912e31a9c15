#include "collab/forms/TestMngRunPage.h"

#include "collab/forms/TestMngListDelegate.h"
#include "ui/buttons/Button.h"
#include "ui/theme/Dpi.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>
#include <vector>

namespace {

// The command row: buttons at their natural widths, left to right, wrapping to a new row when
// the page is too narrow for all of them. A layout and not a panel that places its buttons
// itself: a caption that changes while the page is hidden (a language chosen in Options, End
// Test for Start Test) marks it for a new arrangement, which runs when the page is shown.
class TFlowLayout : public QLayout {
public:
  explicit TFlowLayout(QWidget* parent) : QLayout(parent)
  {
    setContentsMargins(Scale(5), Scale(5), Scale(5), Scale(5));
    setSpacing(Scale(10));
  }
  ~TFlowLayout() override
  {
    while (QLayoutItem* item = TFlowLayout::takeAt(0))
      delete item;
  }

  void addItem(QLayoutItem* item) override { FItems.push_back(item); }
  int count() const override { return static_cast<int>(FItems.size()); }
  QLayoutItem* itemAt(int index) const override
  {
    return index >= 0 && index < count() ? FItems[static_cast<std::size_t>(index)] : nullptr;
  }
  QLayoutItem* takeAt(int index) override
  {
    if (index < 0 || index >= count()) return nullptr;
    QLayoutItem* item = FItems[static_cast<std::size_t>(index)];
    FItems.erase(FItems.begin() + index);
    invalidate();
    return item;
  }
  Qt::Orientations expandingDirections() const override { return {}; }
  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override { return Arrange(QRect(0, 0, width, 0), false); }
  // All buttons in one row.
  QSize sizeHint() const override
  {
    int width = 0;
    for (QLayoutItem* item : FItems)
      if (!item->isEmpty()) width += (width > 0 ? spacing() : 0) + item->sizeHint().width();
    const QMargins m = contentsMargins();
    width += m.left() + m.right();
    return {width, heightForWidth(width)};
  }
  // The widest button alone in its row.
  QSize minimumSize() const override
  {
    int width = 0;
    for (QLayoutItem* item : FItems)
      if (!item->isEmpty()) width = std::max(width, item->sizeHint().width());
    const QMargins m = contentsMargins();
    return {width + m.left() + m.right(), Scale(48)};
  }
  void setGeometry(const QRect& rect) override
  {
    QLayout::setGeometry(rect);
    Arrange(rect, true);
  }

private:
  int Arrange(const QRect& rect, bool place) const
  {
    const QMargins m = contentsMargins();
    const int left = rect.left() + m.left();
    const int right = rect.right() + 1 - m.right();
    int x = left;
    int y = rect.top() + m.top();
    int rowHeight = 0;
    for (QLayoutItem* item : FItems) {
      if (item->isEmpty()) continue;
      const QSize size = item->sizeHint();
      if (x > left && x + size.width() > right) {
        x = left;
        y += rowHeight + Scale(5);
        rowHeight = 0;
      }
      if (place) item->setGeometry(QRect(QPoint(x, y), size));
      x += size.width() + spacing();
      rowHeight = std::max(rowHeight, size.height());
    }
    return std::max(Scale(48), y + rowHeight + m.bottom() - rect.top());
  }

  std::vector<QLayoutItem*> FItems;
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
  // As high as its rows of buttons at the page's width: the lists below take the rest.
  pnlRunTop = new QWidget(this);
  auto* row = new TFlowLayout(pnlRunTop);
  for (QAction* action : actions) {
    auto* button = new TTVCBButton(pnlRunTop);
    button->SetAction(action);
    row->addWidget(button);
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
