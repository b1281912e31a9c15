/*
 * Shows and edits the project's name, author and description, read from and written back to the
 * project the context currently reaches. The labels keep their text ids and are filled by
 * ApplyLanguage. The frames behind the edits are painted by the panel and repainted whenever an
 * edit gains or loses focus.
 */
#include "windows/funcsmng/ProjectPage.h"

#include "flowchart/model/AlgorithmProject.h"
#include "ui/theme/Dpi.h"
#include "windows/BlockContent.h"
#include "windows/FormWidgets.h"
#include "windows/funcsmng/PageWidgets.h"

#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>

TProjectPage::TProjectPage(const TFuncsMngPageContext& context, QWidget* parent) : QWidget(parent), FContext(context)
{
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(Scale(25), Scale(10), Scale(25), Scale(10));
  auto* pnlTitles2 = new TPaintPanel(this);
  FFramePanel = pnlTitles2;
  auto* grid = new QGridLayout(pnlTitles2);
  grid->setContentsMargins(Scale(14), Scale(14), Scale(14), Scale(14));
  grid->setHorizontalSpacing(Scale(24));
  grid->setVerticalSpacing(Scale(24));
  edtName = NewEdit(pnlTitles2);
  edtAuthor = NewEdit(pnlTitles2);
  edtDesc = new QPlainTextEdit(pnlTitles2);
  edtDesc->setFrameShape(QFrame::NoFrame);
  edtDesc->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  // Each edit is paired with the text id of its label. ApplyLanguage later sets each label's text
  // from this id.
  const std::pair<QWidget*, std::uint64_t> rows[] = {{edtName, 2081}, {edtAuthor, 2082}, {edtDesc, 2083}};
  int r = 0;
  for (const auto& [edit, id] : rows) {
    QLabel* label = NewLabel(pnlTitles2);
    // The row titles stay on one line, unlike NewLabel's default.
    label->setWordWrap(false);
    FLabelTexts.emplace_back(label, id);
    grid->addWidget(label, r, 0, Qt::AlignTop | Qt::AlignLeft);
    grid->addWidget(edit, r, 1);
    // The filter lets the panel repaint the focus frame.
    edit->installEventFilter(this);
    ++r;
  }
  // Only the description row takes the extra height.
  grid->setRowStretch(2, 1);
  // The accent is read at paint time, so a colour change needs only an update().
  pnlTitles2->OnPaint = [this, pnlTitles2](QPainter& p) {
    PaintEditFrames(p, *pnlTitles2, {edtName, edtAuthor, edtDesc}, FContext.Accent());
  };
  outer->addWidget(pnlTitles2, 1);
}

void TProjectPage::Load()
{
  const TTVCBAlgorithmProject* project = FContext.Project();
  // Without a project, the edits keep whatever they showed before.
  if (!project) return;
  edtName->setText(QString::fromUtf8(TrimmedUtf8(FromUtf8(project->Name))));
  edtAuthor->setText(QString::fromUtf8(TrimmedUtf8(FromUtf8(project->Author))));
  edtDesc->setPlainText(QString::fromUtf8(TrimmedUtf8(FromUtf8(project->Description))));
}

void TProjectPage::Store()
{
  if (TTVCBAlgorithmProject* project = FContext.Project()) {
    // Each setter receives trimmed UTF-8, so surrounding blanks never reach the project.
    project->SetName(TrimmedUtf8(edtName->text()));
    project->SetAuthor(TrimmedUtf8(edtAuthor->text()));
    project->SetDescription(TrimmedUtf8(edtDesc->toPlainText()));
  }
}

void TProjectPage::ApplyLanguage()
{
  for (auto& [label, id] : FLabelTexts)
    label->setText(FContext.Text(id));
}

void TProjectPage::ApplyColorMode()
{
  // The frames behind the edits are drawn in the accent.
  FFramePanel->update();
}

bool TProjectPage::eventFilter(QObject* watched, QEvent* event)
{
  // The focus frame behind the edits follows the focus.
  if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) FFramePanel->update();
  return QWidget::eventFilter(watched, event);
}
