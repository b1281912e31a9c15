#include "collab/forms/TestMngRunPage.h"

#include "collab/forms/TestMngListDelegate.h"
#include "ui/buttons/Button.h"
#include "ui/theme/Dpi.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QVBoxLayout>

TTestMngRunPage::TTestMngRunPage(const TTestMngContext& context, std::initializer_list<QAction*> actions,
                                 QWidget* parent)
    : QWidget(parent), FContext(context)
{
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(Scale(15), Scale(10), Scale(15), Scale(15));
  layout->setSpacing(Scale(8));
  pnlRunTop = new QWidget(this);
  pnlRunTop->setMinimumHeight(Scale(48));
  auto* row = new QHBoxLayout(pnlRunTop);
  row->setContentsMargins(Scale(5), Scale(5), Scale(5), Scale(5));
  row->setSpacing(Scale(10));
  for (QAction* action : actions) {
    auto* button = new TTVCBButton(pnlRunTop);
    button->SetAction(action);
    row->addWidget(button);
    RunButtons.push_back(button);
  }
  row->addStretch(1);
  layout->addWidget(pnlRunTop);

  auto* folder = new QHBoxLayout;
  folder->setSpacing(Scale(6));
  lblHandInsCaption = new QLabel(this);
  lblHandIns = new QLabel(this);
  lblHandIns->setObjectName(QStringLiteral("lblHandIns"));
  // Selectable, so the teacher can copy the path into a file manager.
  lblHandIns->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  lblHandIns->setTextFormat(Qt::PlainText);
  folder->addWidget(lblHandInsCaption);
  folder->addWidget(lblHandIns, 1);
  layout->addLayout(folder);

  lstLoggedStudents = new QListWidget(this);
  lstLoggedStudents->setObjectName(QStringLiteral("lstLoggedStudents"));
  lstLoggedStudents->setFrameShape(QFrame::NoFrame);
  lstLoggedStudents->setItemDelegate(new TTestMngListDelegate(context, 25, lstLoggedStudents));
  layout->addWidget(lstLoggedStudents, 1);
}

void TTestMngRunPage::ApplyTranslation() { lblHandInsCaption->setText(FContext.Text(2308)); }

void TTestMngRunPage::ApplyTheme()
{
  ApplyListColors(*lstLoggedStudents, FContext);
  update();
}

void TTestMngRunPage::paintEvent(QPaintEvent* event)
{
  QWidget::paintEvent(event);
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  DrawFrameAround(painter, lstLoggedStudents, FContext.Scheme());
}
