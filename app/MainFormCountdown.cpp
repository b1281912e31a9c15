// The student's countdown in the top bar, and the end of the test when the time is up.
#include "app/MainForm.h"
#include "app/ProjectCommands.h"
#include "app/SessionCountdown.h"
#include "collab/Session.h"
#include "ui/dialogs/DialogService.h"

#include <QLabel>
#include <QTimer>
#include <QWidget>

void TMainForm::BindSessionTimer()
{
  connect(SessionTimer, &QTimer::timeout, this, [this] { SessionTimerTimer(); });
  // The label shows exactly while the countdown runs, whoever switches the timer on or off.
  FSessionTimerWatch =
      SessionTimer->bindableActive().addNotifier([this] { lbTime->setVisible(SessionTimer->isActive()); });
  lbTime->setVisible(SessionTimer->isActive());
}

void TMainForm::SessionTimerTimer()
{
  if (Session == nullptr || Session->Mode != smStudent) {
    // The session was left some other way (log-out, a new login): nothing is left to count.
    SessionTimer->stop();
    return;
  }
  // Still waiting for the teacher's answer: the end is not known yet.
  if (!Session->Accepted) return;
  // Counted on the boot-time clock the acceptance was marked on; the wall clock only shows the end.
  const TNDSessionClock& clock = Session->Clock;
  const std::int64_t leftMs = StudentTimeLeftMs(Session->AcceptedAt, Session->TimeLimit, clock.MonotonicMs());
  lbTime->setText(CountdownCaption(Settings->CurrentLanguagePack().GetText(2211),
                                   Settings->CurrentLanguagePack().GetFormatSettings(), clock.Now(), leftMs));
  FitCountdownCaption();
  if (leftMs > 0) return;
  SessionTimer->stop();
  // Handed in as the log-out does: straight, not through the Sync Changes command the test may
  // block, with a running program stopped first. Reset flushes the hand-in before it closes the
  // connection.
  ProjectCommands->SyncChanges();
  Session->Reset();
  ShowSessionLeft();
}

void TMainForm::ShowSessionLeft()
{
  // The window stays open as for no session: the file menu's button back, the student's tab
  // gone, Welcome Screen for Log Out, and no user in the top bar.
  ApplySessionMode();
  pnlTopBar->update();
  // The file commands are the student's again, and the test's blocked list is gone.
  RefreshFunctionList();
}

void TMainForm::SignedInAfterTheEnd()
{
  SessionTimer->stop();
  // The teacher's end came first (it follows a sign-in made while he ended the test): it has
  // handed in and told him already.
  if (Session->TestEndedByTeacher()) {
    Session->Reset();
    ShowSessionLeft();
    return;
  }
  // Work kept on this computer is handed in; without it the window holds what the teacher has.
  const bool resumed = !Session->ResumedProject.empty();
  if (resumed) ProjectCommands->SyncChanges();
  // Flushes the hand-in; one that does not go out is kept and told of as any other.
  Session->Reset();
  ShowSessionLeft();
  // The teacher closed before the work arrived, after his end: the session said that the test has
  // ended and where the work is kept.
  if (resumed && !Session->LastHandInLeft() && Session->TestEndReceived()) return;
  const TNDLanguagePack& texts = Settings->CurrentLanguagePack();
  QString notice = texts.GetText(2254);
  if (resumed && Session->LastHandInLeft()) notice += QLatin1Char(' ') + texts.GetText(2255);
  ShowSessionMessage(TNDTaskIcon::tiInformation, texts.GetText(2253), texts.GetText(2253), notice);
}
