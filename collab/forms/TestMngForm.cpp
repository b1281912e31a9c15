#include "collab/forms/TestMngForm.h"

#include "collab/Session.h"
#include "collab/forms/TestMngListDelegate.h"
#include "collab/forms/TestMngLockPage.h"
#include "collab/forms/TestMngParamsPage.h"
#include "collab/forms/TestMngRunPage.h"
#include "collab/forms/TestMngSelectionPage.h"
#include "collab/forms/TestMngStepList.h"
#include "flowchart/model/HeadlessEditor.h"
#include "ui/buttons/ApplyTheme.h"
#include "ui/buttons/Button.h"
#include "ui/dialogs/WindowPlacement.h"
#include "ui/theme/ButtonStyle.h"
#include "ui/theme/Dpi.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QShowEvent>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

TfrmTestMng::TfrmTestMng(TTestMngHost host, QWidget* parent)
    : QDialog(parent), FHost(std::move(host)), FScratchEditor(std::make_unique<TTVCBHeadlessEditor>())
{
  setObjectName(QStringLiteral("frmTestMng"));
  setMinimumSize(Scale(850), Scale(600));
  resize(Scale(850), Scale(600));
  setModal(true);
  FContext.Host = &FHost;
  FContext.UpdateActions = [this] { UpdateActions(); };
  TestTimer = new QTimer(this);
  TestTimer->setInterval(300000);
  connect(TestTimer, &QTimer::timeout, this, &TfrmTestMng::TestTimerTick);
  CreateActions();
  CreateControls();
  LinkSession();
  ApplyTranslation();
  UpdateActions();
}

TfrmTestMng::~TfrmTestMng()
{
  // The children outlive this part of the window: their last signals (a focus leaving an edit,
  // a list emptied) must not reach it.
  for (QObject* child : {static_cast<QObject*>(pgParams->edtParamsName), static_cast<QObject*>(pgParams->edtParamsTime),
                         static_cast<QObject*>(StepsTree), static_cast<QObject*>(pgRun->lstLoggedStudents)})
    child->disconnect(this);
  FContext.UpdateActions = nullptr;
  pgSelectStudents->StepDoneChanged = nullptr;
  // The pages go while the setup they write into is still here: an open cell editor commits
  // its choice as it is destroyed.
  delete StepsPages;
  // The session outlives the windows; it must not call back into this one.
  if (FLinkedSession && FLinkedSession->TestManager.ScratchEditor == FScratchEditor.get())
    FLinkedSession->TestManager = {};
}

void TfrmTestMng::LinkSession()
{
  TNDSession* session = FHost.Session != nullptr ? FHost.Session : ::Session;
  if (session == nullptr) return;
  FLinkedSession = session;
  session->TestManager.SetTestTimer = [this](bool on) {
    if (on)
      TestTimer->start();
    else
      TestTimer->stop();
  };
  session->TestManager.UpdateLogged = [this] { acUpdateLogged->trigger(); };
  session->TestManager.ScratchEditor = FScratchEditor.get();
  connect(session, &TNDSession::PeerEventLogged, this, &TfrmTestMng::LogPeerEvent);
}

QAction* TfrmTestMng::CreateAction(std::function<void()> run)
{
  auto* action = new QAction(this);
  addAction(action);
  connect(action, &QAction::triggered, this, [this, action, run = std::move(run)] {
    // A button or a double click may come between two update passes.
    UpdateActions();
    if (!action->isEnabled()) return;
    run();
    UpdateActions();
  });
  return action;
}

void TfrmTestMng::CreateActions()
{
  acPrev = CreateAction([this] { Prev(); });
  acNext = CreateAction([this] { Next(); });
  // The moves store the locked list at once, as every change of it does.
  acAddLock = CreateAction([this] {
    pgLockedActions->AddLock();
    StoreBlockedActions();
  });
  acDelLock = CreateAction([this] {
    pgLockedActions->DelLock();
    StoreBlockedActions();
  });
  acStartStopTest = CreateAction([this] { StartStopTest(); });
  acIPConfig = CreateAction([this] { IPConfig(); });
  acPort = CreateAction([this] { ChangePort(); });
  acExtraTime = CreateAction([this] { ExtraTime(); });
  acForceEnd = CreateAction([this] { ForceEnd(); });
  acUpdateLogged = CreateAction([this] { UpdateLogged(); });
}

void TfrmTestMng::CreateControls()
{
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->setSpacing(0);
  auto* body = new QHBoxLayout;
  body->setContentsMargins(Scale(10), Scale(20), Scale(20), Scale(20));
  body->setSpacing(Scale(20));

  StepsTree = new QListWidget(this);
  StepsTree->setObjectName(QStringLiteral("StepsTree"));
  StepsTree->setFixedWidth(Scale(250));
  StepsTree->setFrameShape(QFrame::NoFrame);
  StepsTree->setEditTriggers(QAbstractItemView::NoEditTriggers);
  StepsTree->setMouseTracking(true);
  StepsTree->setItemDelegate(new TTestMngStepDelegate(
      FContext, [this] { return FurthestStep; }, StepsTree));
  for (int step = 0; step < 5; ++step)
    StepsTree->addItem(QString());
  connect(StepsTree, &QListWidget::currentRowChanged, this, &TfrmTestMng::StepsTreeSelectionChanged);
  // A click moves the current row first and selects the clicked step after: both are put back.
  connect(StepsTree, &QListWidget::itemSelectionChanged, this, &TfrmTestMng::StepsTreeSelectionChanged);
  body->addWidget(StepsTree);

  StepsPages = new QStackedWidget(this);
  StepsPages->setObjectName(QStringLiteral("StepsPages"));
  pgParams = new TTestMngParamsPage(FContext);
  pgSelectStudents = new TTestMngSelectionPage(FContext, Setup);
  pgLockedActions = new TTestMngLockPage(FContext, acAddLock, acDelLock);
  pgRun = new TTestMngRunPage(FContext, {acStartStopTest, acIPConfig, acPort, acExtraTime, acForceEnd});
  pgSummary = new QWidget;
  for (QWidget* page : {static_cast<QWidget*>(pgParams), static_cast<QWidget*>(pgSelectStudents),
                        static_cast<QWidget*>(pgLockedActions), static_cast<QWidget*>(pgRun), pgSummary})
    StepsPages->addWidget(page);
  body->addWidget(StepsPages, 1);
  outer->addLayout(body, 1);

  pnlClose = new QWidget(this);
  pnlClose->setFixedHeight(Scale(50));
  auto* bottom = new QHBoxLayout(pnlClose);
  bottom->setContentsMargins(Scale(10), Scale(8), Scale(10), Scale(8));
  bottom->setSpacing(Scale(10));
  bottom->addStretch(1);
  btnPrev = new TTVCBButton(pnlClose);
  btnPrev->SetAction(acPrev);
  btnNext = new TTVCBButton(pnlClose);
  btnNext->SetAction(acNext);
  bottom->addWidget(btnPrev);
  bottom->addWidget(btnNext);
  outer->addWidget(pnlClose);

  connect(pgParams->edtParamsName, &QLineEdit::textChanged, this, &TfrmTestMng::NameEdited);
  connect(pgParams->edtParamsName, &QLineEdit::editingFinished, this, &TfrmTestMng::NameEdited);
  connect(pgParams->edtParamsTime, &QLineEdit::editingFinished, this, &TfrmTestMng::TimeEditingDone);
  connect(pgRun->lstLoggedStudents, &QListWidget::itemSelectionChanged, this, [this] { UpdateActions(); });
  pgSelectStudents->StepDoneChanged = [this](bool done) {
    StepDone[stSelectStudents] = done;
    UpdateActions();
    StepsTree->viewport()->update();
  };
}

QLineEdit* TfrmTestMng::edtParamsName() const { return pgParams->edtParamsName; }
QLineEdit* TfrmTestMng::edtParamsTime() const { return pgParams->edtParamsTime; }
QListWidget* TfrmTestMng::lstLoggedStudents() const { return pgRun->lstLoggedStudents; }

int TfrmTestMng::CurrentStep() const { return StepsPages->currentIndex(); }
int TfrmTestMng::SelectedFunction() const { return pgSelectStudents->SelectedFunction(); }

// ---- showing, texts and colours ----------------------------------------------------------------

void TfrmTestMng::showEvent(QShowEvent* event)
{
  if (!event->spontaneous()) CentreOnOwner(*this);
  // Only a showing that opens the window starts the wizard again. The desktop restoring a
  // minimised window sends a show of its own, and a hosted test must keep its run page then.
  if (event->spontaneous() || (FLinkedSession && FLinkedSession->Running)) {
    QDialog::showEvent(event);
    return;
  }
  ResetWizard();
  ApplyTheme();
  ApplyTranslation();
  pgSelectStudents->Fill();
  pgLockedActions->Fill();
  StoreBlockedActions();
  UpdateActions();
  QDialog::showEvent(event);
  // Typing starts with the name; the time field would otherwise take it with "45 min" selected.
  pgParams->edtParamsName->setFocus(Qt::OtherFocusReason);
}

void TfrmTestMng::ResetWizard()
{
  FurthestStep = 0;
  ShowStep(stParams);
  Setup = TNDSessionTestSetup{};
  Setup.Duration = 2700;
  Setup.Port = 6565;
  StepDone = {false, false, true, false, true};
  pgRun->SetHandInFolder(QString());
  pgRun->lstLoggedStudents->clear();
  pgRun->lstPeerLog->clear();
  // As a user's edits would: the name becomes empty and the time stays 45 minutes.
  pgParams->edtParamsName->setText(QString());
  NameEdited();
  pgParams->edtParamsTime->setText(QStringLiteral("45 min"));
  TimeEditingDone();
}

void TfrmTestMng::ApplyTranslation()
{
  setWindowTitle(FContext.Text(2300));
  for (int step = 0; step < 5; ++step)
    StepsTree->item(step)->setText(FContext.Text(2301 + static_cast<std::uint64_t>(step)));
  const std::pair<QAction*, std::uint64_t> captions[] = {{acPrev, 4300},      {acNext, 4301},     {acAddLock, 4302},
                                                         {acDelLock, 4303},   {acIPConfig, 4306}, {acPort, 4307},
                                                         {acExtraTime, 4308}, {acForceEnd, 4309}};
  for (const auto& [action, id] : captions)
    action->setText(FContext.Text(id));
  pgRun->ApplyTranslation();
  UpdateActions();
}

void TfrmTestMng::ApplyTheme()
{
  const TTVCBPalette scheme = FContext.Scheme();
  const bool dark = IsDarkColor(scheme.WindowColor);
  QPalette p = palette();
  p.setColor(QPalette::Window, ColorToQColor(scheme.WindowColor));
  p.setColor(QPalette::WindowText, ColorToQColor(scheme.TextColor));
  p.setColor(QPalette::Text, ColorToQColor(scheme.TextColor));
  p.setColor(QPalette::Base, ColorToQColor(scheme.WindowColor));
  p.setColor(QPalette::Highlight, ColorToQColor(FContext.Accent()));
  setPalette(p);
  StepsTree->setPalette(p);
  ApplyThemeToControls(scheme, StepsPages);
  btnPrev->SetStyle(dark ? DarkButtonStyle() : LightButtonStyle());
  btnPrev->SetFontColor(scheme.TextColor);
  btnPrev->ApplyStyleToSiblings();
  pgLockedActions->btnAddLock->AssignStyle(*btnPrev);
  pgLockedActions->btnAddLock->ApplyStyleToSiblings();
  pgRun->RunButtons.front()->AssignStyle(*btnPrev);
  pgRun->RunButtons.front()->ApplyStyleToSiblings();
  pgSelectStudents->ApplyTheme();
  pgLockedActions->ApplyTheme();
  pgRun->ApplyTheme();
  update();
}

void TfrmTestMng::paintEvent(QPaintEvent* event)
{
  QDialog::paintEvent(event);
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const TTVCBPalette scheme = FContext.Scheme();
  const int m = Scale(10);
  painter.setPen(Qt::NoPen);
  painter.setBrush(ColorToQColor(scheme.PanelColor));
  painter.drawRoundedRect(QRectF(StepsPages->geometry().adjusted(-m, -m, m, m)), ScaleF(10), ScaleF(10));
  painter.fillRect(QRect(0, pnlClose->geometry().top(), width(), 1), ColorToQColor(scheme.LineColor));
}

// ---- steps -------------------------------------------------------------------------------------

void TfrmTestMng::UpdateActions()
{
  const int step = CurrentStep();
  const bool running = FLinkedSession && FLinkedSession->Running;
  acPrev->setEnabled(step > 0 && !running);
  acNext->setEnabled(step >= 0 && step < 5 && StepDone[static_cast<std::size_t>(step)] && !running);
  acAddLock->setEnabled(pgLockedActions->CanAdd());
  acDelLock->setEnabled(pgLockedActions->CanDelete());
  acStartStopTest->setText(FContext.Text(running ? 4305 : 4304));
  // A start or an end must not begin while an end, or one student's, is still waiting.
  acStartStopTest->setEnabled(!FStopping && !FForceEnding);
  acPort->setEnabled(!running);
  acExtraTime->setEnabled(running);
  // A student whose test has ended for good has nothing left to end.
  const std::uint32_t selected = SelectedStudentId();
  acForceEnd->setEnabled(running && !FStopping && !FForceEnding && selected != 0
                         && !FLinkedSession->EndedForGood(selected));
}

void TfrmTestMng::UpdateStepState()
{
  FurthestStep = 5;
  for (int step = stSelectStudents; step <= stSummary; ++step)
    if (!StepDone[static_cast<std::size_t>(step)]) {
      FurthestStep = step - 1;
      break;
    }
  StepsTree->viewport()->update();
}

void TfrmTestMng::ShowStep(int step)
{
  StepsPages->setCurrentIndex(step);
  const QSignalBlocker quiet(StepsTree);
  StepsTree->setCurrentRow(step, QItemSelectionModel::ClearAndSelect);
  StepsTree->viewport()->update();
}

void TfrmTestMng::StepsTreeSelectionChanged()
{
  // The list shows where the wizard is; clicking a step does not go there, nor marks it.
  const QList<QListWidgetItem*> selected = StepsTree->selectedItems();
  const bool showsThePage = StepsTree->currentRow() == CurrentStep() && selected.size() == 1
                            && selected.front() == StepsTree->item(CurrentStep());
  if (!showsThePage) ShowStep(CurrentStep());
  StepsTree->viewport()->update();
}

void TfrmTestMng::Prev()
{
  if (CurrentStep() > 0) ShowStep(CurrentStep() - 1);
}

void TfrmTestMng::Next()
{
  const int step = CurrentStep();
  // Next ends the editing of the time even when the field keeps the focus.
  if (step == stParams) TimeEditingDone();
  if (step == stSelectStudents && StepDone[stSelectStudents]) {
    StepDone[stSelectStudents] = pgSelectStudents->BuildTestSections();
    UpdateActions();
    if (!StepDone[stSelectStudents]) return;
  }
  if (step + 1 >= StepsPages->count()) return;
  ShowStep(step + 1);
  FurthestStep = step + 1;
}

void TfrmTestMng::StoreBlockedActions() { Setup.BlockedActions = pgLockedActions->LockedIndexes(); }

// ---- step 1 ------------------------------------------------------------------------------------

void TfrmTestMng::NameEdited()
{
  const QString name = TrimTestName(pgParams->edtParamsName->text());
  Setup.Name = name.toStdString();
  StepDone[stParams] = !name.isEmpty();
  UpdateActions();
  UpdateStepState();
}

void TfrmTestMng::TimeEditingDone()
{
  // Only a whole entry counts, and only when editing ends: the text passes through every prefix
  // while it is typed or deleted ("15 min" backspaced through "1"), none of them meant. Anything
  // else brings back the duration the field had when the editing began.
  QLineEdit& edit = *pgParams->edtParamsTime;
  if (const std::optional<std::int64_t> minutes = ParseTestMinutes(edit.text())) Setup.Duration = *minutes * 60;
  // What the field shows after editing is what the test runs.
  const QString shown = QStringLiteral("%1 min").arg(Setup.Duration / 60);
  if (edit.text() != shown) edit.setText(shown);
  UpdateActions();
  UpdateStepState();
}
