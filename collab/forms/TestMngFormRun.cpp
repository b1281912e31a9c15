// The test manager's run page: hosting the prepared test, the logged-in students, the network
// configuration, the port, extra time and one student's end; and what closing the window does.
#include "collab/Database.h"
#include "collab/ProtocolConnection.h"
#include "collab/Session.h"
#include "collab/forms/TestMngForm.h"
#include "collab/forms/TestMngRunPage.h"
#include "ui/dialogs/DialogService.h"

#include <QAction>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QProcess>
#include <QScrollBar>

#include <algorithm>
#include <vector>

namespace {

// The user id of a logged line, "[id] login | address:port"; 0 when it does not read.
std::uint32_t UserIdOfLine(const QString& line)
{
  const qsizetype close = line.indexOf(QLatin1Char(']'));
  if (close < 2) return 0;
  bool ok = false;
  const qulonglong id = line.mid(1, close - 1).toULongLong(&ok);
  return ok && id <= 0xFFFFFFFFu ? static_cast<std::uint32_t>(id) : 0;
}

}  // namespace

void TfrmTestMng::StartStopTest()
{
  if (!FLinkedSession || FStopping) return;
  TNDSession& session = *FLinkedSession;
  if (session.Running) {
    // Ending waits for the hand-ins with the event loop running: no second start or end meanwhile.
    FStopping = true;
    UpdateActions();
    session.StopTest();
    FStopping = false;
  } else {
    session.StartTest(Setup);
    // A failed listen was reported by the session in its error dialog; the page stays prepared,
    // with the ended test's log. A new test's log holds only its own lines.
    if (session.Running) {
      pgRun->SetHandInFolder(QDir::toNativeSeparators(session.HandInFolder()));
      pgRun->lstPeerLog->clear();
    }
  }
  // The test's locked commands apply to the teacher's own window at once, not at some later update.
  if (FHost.UpdateAllActions) FHost.UpdateAllActions();
}

std::uint32_t TfrmTestMng::SelectedStudentId() const
{
  const QList<QListWidgetItem*> selected = pgRun->lstLoggedStudents->selectedItems();
  return selected.isEmpty() ? 0 : UserIdOfLine(selected.first()->text());
}

void TfrmTestMng::UpdateLogged()
{
  QListWidget& list = *pgRun->lstLoggedStudents;
  // Someone else's connect or close refreshes the list; the teacher's choice stays chosen and the
  // part of the list he is looking at stays in view.
  const std::uint32_t selectedId = SelectedStudentId();
  const int scrolled = list.verticalScrollBar()->value();
  QStringList lines;
  std::vector<std::uint32_t> ids;
  if (FLinkedSession && FLinkedSession->Running) {
    TNDSession& session = *FLinkedSession;
    const TNDDatabase& db = FContext.Db();
    // Everyone who signed in keeps his line, connected or not, so that a student whose connection
    // dropped can still be chosen for Force End; a reconnect does not move him.
    for (const std::uint32_t id : session.SignedInStudents()) {
      TNDSessionTestStudent student;
      if (!session.Summary.TryGetValue(id, student)) continue;
      const TNDDatabaseNode* user = db.Node(id);
      const QString login = user != nullptr ? db.UserProperty(*user, "login").AsText() : QString();
      // Connected while any connection of his is open: an older one may still be read after his
      // newest has closed.
      const TNDProtocolConnection* connection = session.OpenConnectionOf(id);
      QString line = QStringLiteral("[%1] %2 | ").arg(id).arg(login);
      line += connection != nullptr ? connection->PeerText() : FContext.Text(2310);
      if (session.EndedForGood(id)) line += QStringLiteral(" | ") + FContext.Text(2311);
      lines << line;
      ids.push_back(id);
    }
  }
  // The lines are changed where they stand rather than built anew: a rebuilt list would jump
  // back to its top.
  for (int row = 0; row < lines.size(); ++row) {
    if (row < list.count()) {
      if (list.item(row)->text() != lines[row]) list.item(row)->setText(lines[row]);
    } else {
      new QListWidgetItem(lines[row], &list);
    }
  }
  while (list.count() > lines.size())
    delete list.takeItem(list.count() - 1);
  // Lines keep their places by first sign-in, so the chosen line normally stands where it stood;
  // after anything else the choice follows the student, without scrolling to him.
  const auto chosen = std::find(ids.begin(), ids.end(), selectedId);
  if (selectedId == 0 || chosen == ids.end()) {
    list.clearSelection();
  } else if (QListWidgetItem* item = list.item(static_cast<int>(chosen - ids.begin())); !item->isSelected()) {
    list.setCurrentItem(item);
  }
  list.verticalScrollBar()->setValue(scrolled);
  UpdateActions();
}

void TfrmTestMng::LogPeerEvent(const TNDPeerEvent& event)
{
  // Time, address, the login where the connection had signed in, and the plain sentence.
  QStringList parts{QLocale().toString(event.Time.time(), QStringLiteral("HH:mm:ss"))};
  // A forced end of a student whose connection is down has no address.
  if (!event.Address.isEmpty()) parts << event.Address;
  if (!event.Login.isEmpty()) parts << event.Login;
  parts << event.Text;
  pgRun->AddLogLine(parts.join(QStringLiteral("  ")), event.Detail);
}

void TfrmTestMng::TestTimerTick()
{
  if (FLinkedSession && FLinkedSession->Running)
    FLinkedSession->RequestSubmissions();
  else
    TestTimer->stop();
}

void TfrmTestMng::IPConfig()
{
  QProcess process;
  process.start(IpConfigProgram, IpConfigArguments);
  const QString command = (QStringList{IpConfigProgram} + IpConfigArguments).join(QLatin1Char(' '));
  // An empty message would read as an empty configuration; a command that cannot run says why.
  if (!process.waitForStarted(IpConfigWaitMs)) {
    FContext.Dialogs().Error(this, FContext.Text(4306), FContext.Text(2237).arg(command, process.errorString()));
    return;
  }
  if (!process.waitForFinished(IpConfigWaitMs)) {
    process.kill();
    process.waitForFinished(1000);
    FContext.Dialogs().Error(this, FContext.Text(4306), FContext.Text(2238).arg(command).arg(IpConfigWaitMs / 1000));
    return;
  }
  FContext.Dialogs().Message(this, QString::fromLocal8Bit(process.readAllStandardOutput()));
}

void TfrmTestMng::ChangePort()
{
  QString text = QString::number(Setup.Port);
  for (;;) {
    const std::optional<QString> answer = FContext.Dialogs().InputQuery(this, FContext.Text(4307), QString(), text);
    if (!answer) return;
    bool ok = false;
    const uint port = answer->trimmed().toUInt(&ok);
    if (ok && port >= 1024 && port <= 65535) {
      Setup.Port = static_cast<std::uint16_t>(port);
      return;
    }
    // Asked again with what was typed, so a slip can be corrected.
    text = *answer;
  }
}

void TfrmTestMng::ExtraTime()
{
  QString text = QStringLiteral("0");
  for (;;) {
    const std::optional<QString> answer =
        FContext.Dialogs().InputQuery(this, FContext.Text(4308), QStringLiteral("[s]"), text);
    if (!answer) return;
    bool ok = false;
    const int seconds = answer->trimmed().toInt(&ok);
    if (ok) {
      if (FLinkedSession) FLinkedSession->AddTime(seconds);
      return;
    }
    text = *answer;
  }
}

void TfrmTestMng::ForceEnd()
{
  const QList<QListWidgetItem*> selected = pgRun->lstLoggedStudents->selectedItems();
  if (selected.isEmpty() || !FLinkedSession) return;
  // A student whose connection is down has his end recorded all the same, so that signing in
  // again gives him no more time.
  const std::uint32_t id = UserIdOfLine(selected.first()->text());
  if (id == 0) return;
  // The session waits for his hand-in with the event loop running: the window stays responsive,
  // with no second end meanwhile.
  FForceEnding = true;
  UpdateActions();
  FLinkedSession->ForceEnd(id);
  FForceEnding = false;
  UpdateActions();
}

void TfrmTestMng::done(int result)
{
  // A hosted test keeps the window open: the teacher ends the test first.
  if (FLinkedSession && FLinkedSession->Running) return;
  if (FLinkedSession) FLinkedSession->BlockedActions.Clear();
  if (FHost.UpdateAllActions) FHost.UpdateAllActions();
  QDialog::done(result);
}
