#include "collab/Credentials.h"
#include "collab/DayCountDateTime.h"
#include "collab/KeptCopy.h"
#include "collab/NetworkFailure.h"
#include "collab/ProtocolConnection.h"
#include "collab/Session.h"
#include "flowchart/model/AlgorithmProject.h"
#include "flowchart/model/EditorLink.h"
#include "platform/DataFolder.h"
#include "platform/PrivateTempFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTcpSocket>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

QString JoinSentences(const QString& first, const QString& second)
{
  return second.isEmpty() ? first : first + QLatin1Char(' ') + second;
}

// Clears a flag when the scope ends, however it ends.
class TFlagGuard {
public:
  explicit TFlagGuard(bool& flag) : FFlag(flag) { FFlag = true; }
  ~TFlagGuard() { FFlag = false; }
  TFlagGuard(const TFlagGuard&) = delete;
  TFlagGuard& operator=(const TFlagGuard&) = delete;

private:
  bool& FFlag;
};

}  // namespace

bool TNDSession::StudentConnect(const QString& login, const QString& password, const QString& host, quint16 port)
{
  // The waits below run the event loop; a second login meanwhile would pull the first one's
  // connection away under it.
  if (FWaitingForLogin) {
    LastError = Text(208);
    return false;
  }
  Reset();
  LastError.clear();
  DisplayName.clear();
  Accepted = false;
  ResumedProject.clear();
  FLine.clear();
  FOwnedSlot = 0;
  FOwnedDigest.clear();
  FPendingHandIns.clear();
  FHeldMessages.clear();
  FLastLeftState.clear();
  FLastHandInLeft = false;
  FWorkOnlyInWindow = false;
  FUntoldSlots.clear();
  FUntoldOldCopies.clear();
  FTestEnded = false;
  FEndHandedIn = false;
  FNetworkFailed = false;
  FEndReceived = false;
  FClosedDuringSignIn = false;
  FSignInRefused = false;
  TFlagGuard waiting(FWaitingForLogin);
  try {
    const QHostAddress address(host);
    if (address.isNull()) {
      LastError = Text(208);
      return false;
    }
    QPointer<TNDProtocolConnection> client = TNDProtocolConnection::ConnectTo(address, port, this);
    Tcp.Client = client;
    connect(client, &TNDProtocolConnection::MessageReceived, this,
            [this, client](const TNDProtocolMessage& message) { TcpReceive(client, message); });
    connect(client, &TNDProtocolConnection::ErrorOccurred, this,
            [this, client](const QString& error) { StudentConnectionFailed(client, error); });
    connect(client, &TNDProtocolConnection::Closed, this, [this, client] { StudentConnectionClosed(client); });
    // After the teacher's end of stream a hand-in counts only once his system has taken it: he
    // may still read (a forced end's read-on) or have closed (End Test's cap).
    client->SetCheckWritesAfterPeerEnd(true);
    connect(client, &TNDProtocolConnection::AllWritten, this, [this, client] {
      if (client == Tcp.Client || Tcp.Client == nullptr) HandInsLeft();
    });
    // Outside a close from here, which tells of them itself.
    connect(client, &TNDProtocolConnection::NotTaken, this, [this, client] {
      if (client == Tcp.Client) PendingHandInsDidNotLeave();
    });
    connect(client, &TNDProtocolConnection::Closed, this, &TNDSession::ConnectionLost);
    const auto state = [&client] { return client ? client->Socket()->state() : QAbstractSocket::UnconnectedState; };
    const bool connected =
        WaitUntil(
            [&state] {
              return state() == QAbstractSocket::ConnectedState || state() == QAbstractSocket::UnconnectedState;
            },
            ConnectTimeoutMs)
        && state() == QAbstractSocket::ConnectedState;
    if (connected) {
      Mode = smStudent;
      QString error;
      if (client->Send(TNDLoginMessage{login.toUtf8(), PasswordHash(password)}, error))
        WaitUntil([this, &client] { return Accepted || FSignInRefused || !client || !client->IsOpen(); }, LoginWaitMs);
    }
    if (Accepted && client == Tcp.Client) {
      HandleHeldMessagesLater();
      return true;
    }
    if (client) {
      Tcp.Client = nullptr;
      client->Socket()->abort();
      client->deleteLater();
    }
    Mode = smNone;
    Accepted = false;
    // The teacher answers a wrong password, an unknown login and a login outside the test alike,
    // so the student hears one text for all of them; no answer at all is another matter.
    LastError = Text(FSignInRefused ? 2340 : 208);
    return false;
  } catch (const std::exception& e) {
    LastError = QString::fromUtf8(e.what());
    Mode = smNone;
    return false;
  }
}

void TNDSession::HandleStudentMessage(const TNDProtocolMessage& message)
{
  // An acceptance is told of only once it is taken; every other message before its handling, so
  // that what it causes (a hand-in) follows it.
  if (const auto* accept = std::get_if<TNDAcceptMessage>(&message)) {
    if (AcceptTeacherMessage(*accept)) emit MessageHandled(message);
    return;
  }
  // The window holds his project only once the sign-in is over: a collect or the end that comes
  // right after the acceptance (the end of a test that ended while he signed in) waits until then.
  if (std::holds_alternative<TNDEndTestMessage>(message)) FEndReceived = true;
  if (FWaitingForLogin && Accepted
      && (std::holds_alternative<TNDCollectMessage>(message) || std::holds_alternative<TNDEndTestMessage>(message))) {
    FHeldMessages.push_back(message);
    return;
  }
  emit MessageHandled(message);
  if (const auto* addTime = std::get_if<TNDAddTimeMessage>(&message)) {
    TNDSessionStudentInfo limit;
    limit.TimeLimit = TimeLimit;
    limit.AddTime(addTime->Seconds);
    TimeLimit = limit.TimeLimit;
  } else if (std::holds_alternative<TNDCollectMessage>(message)) {
    SubmitProject();
  } else if (std::holds_alternative<TNDRejectMessage>(message)) {
    Accepted = false;
    if (FWaitingForLogin) FSignInRefused = true;
  } else if (std::holds_alternative<TNDEndTestMessage>(message)) {
    EndOfTest();
  }
}

void TNDSession::HandleHeldMessagesLater()
{
  if (FHeldMessages.empty() && !FClosedDuringSignIn) return;
  // Queued: the caller puts the project in the window before the event loop runs again.
  QMetaObject::invokeMethod(
      this,
      [this, client = Tcp.Client, held = std::exchange(FHeldMessages, {})] {
        const auto current = [this, &client] {
          return client && client == Tcp.Client && Mode == smStudent && Accepted;
        };
        for (const TNDProtocolMessage& message : held)
          if (current()) HandleStudentMessage(message);
        if (current() && std::exchange(FClosedDuringSignIn, false)) StudentConnectionClosed(client);
      },
      Qt::QueuedConnection);
}

void TNDSession::EndOfTest()
{
  if (FTestEnded) return;
  FTestEnded = true;
  FLastHandInLeft = false;
  SubmitProject();
  // Flushed before it closes; a hand-in that does not go out whole is kept and told as such.
  CloseClient();
  FEndHandedIn = FLastHandInLeft;
  // The mode stays: the main window still shows the student's side until the log-out.
  emit TestEnded();
  if (FEndHandedIn) ReportNotice(Text(2252), 2253);
}

bool TNDSession::AcceptTeacherMessage(const TNDAcceptMessage& message)
{
  // The countdown is computed from these; a time no clock can show would never end the test.
  if (!std::isfinite(message.ServerTime) || !DayCountToDateTime(message.ServerTime).isValid()) {
    ReportError(Text(2223), true);
    Drop(Tcp.Client);
    return false;
  }
  Accepted = true;
  UserId = message.UserId;
  ServerTime = message.ServerTime;
  TimeLimit = message.Duration;
  AcceptedAt = Clock.MonotonicMs();
  StartProject = message.StartProject.toStdString();
  Setup.Name = message.TestName.toStdString();
  Login = message.Login;
  DisplayName = message.DisplayName;
  BlockedActions.Clear();
  for (std::int32_t index : message.BlockedActions)
    BlockedActions.Add(index);
  TakeKeptCopy(message);
  return true;
}

void TNDSession::TakeKeptCopy(const TNDAcceptMessage& message)
{
  const QByteArray accepted = KeptCopyDigest(message.StartProject.toUtf8());
  ResumedProject.clear();
  FLine = {accepted};
  FOwnedSlot = 0;
  FOwnedDigest.clear();
  FUntoldSlots.clear();
  const TNDKeptCopies copies(Setup.Name, Login, UserId);
  std::optional<TNDKeptCopy> resumed;
  // A copy that cannot be read is left where it is rather than put in the window.
  const auto readable = [](const TNDKeptCopy& copy) {
    try {
      TTVCBAlgorithmProject parsed(nullptr);
      parsed.LoadFromString(copy.Project);
      return true;
    } catch (const std::exception&) {
      return false;
    }
  };
  for (int slot : copies.Slots()) {
    std::optional<TNDKeptCopy> copy = copies.Read(slot);
    // Of two copies of this start, the one that went on further is taken; the other is told of.
    if (copy && copy->Belongs(accepted) && (!resumed || copy->Line.size() >= resumed->Line.size()) && readable(*copy)) {
      if (resumed && !resumed->Told) FUntoldSlots.emplace_back(FOwnedSlot, FOwnedDigest);
      FOwnedDigest = KeptCopyDigest(QByteArray::fromStdString(copy->Project));
      resumed = std::move(copy);
      FOwnedSlot = slot;
      continue;
    }
    if (!copy) {
      // A copy without a note of its own: told of as it is now.
      if (const QByteArray digest = copies.CopyDigest(slot); !digest.isEmpty()) FUntoldSlots.emplace_back(slot, digest);
    } else if (!copy->Told) {
      FUntoldSlots.emplace_back(slot, KeptCopyDigest(QByteArray::fromStdString(copy->Project)));
    }
  }
  std::sort(FUntoldSlots.begin(), FUntoldSlots.end());
  FUntoldOldCopies = copies.OldCopiesNotTold();
  if (!resumed) return;
  ResumedProject = resumed->Project;
  FLine = resumed->Line;
  if (std::find(FLine.begin(), FLine.end(), accepted) == FLine.end()) FLine.push_back(accepted);
}

QStringList TNDSession::TakeSignInNotices()
{
  QStringList notices;
  const TNDKeptCopies copies(Setup.Name, Login, UserId);
  for (const auto& [slot, digest] : FUntoldSlots) {
    // Another window may have handed it in and removed it since the sign-in read it.
    if (!QFileInfo::exists(copies.FileName(slot))) continue;
    notices << Text(2258).arg(QDir::toNativeSeparators(copies.FileName(slot)));
    // Recorded only while the copy is the one read; one changed since is told of again.
    copies.MarkTold(slot, digest);
  }
  for (const QString& old : FUntoldOldCopies) {
    notices << Text(2258).arg(QDir::toNativeSeparators(old));
    copies.MarkOldTold(old);
  }
  FUntoldSlots.clear();
  FUntoldOldCopies.clear();
  return notices;
}

void TNDSession::StudentConnectionClosed(TNDProtocolConnection* client)
{
  // Closed from this side (log-out, the end of the countdown), at the end of the test, before
  // the sign-in was accepted, or after a network failure that was told already: nothing to add.
  if (client != Tcp.Client || Mode != smStudent || !Accepted || FTestEnded || FNetworkFailed) return;
  // The window does not hold the test's project yet: told once it does.
  if (FWaitingForLogin) {
    FClosedDuringSignIn = true;
    return;
  }
  // The end came and waits to be handled: that hands in, or keeps and tells, as at any end.
  if (FEndReceived) return;
  // The teacher's side closed it during the test: the same login signed in elsewhere, or the
  // teacher's program ended. The work is kept as a failed hand-in keeps it.
  const TKept kept = KeepWindowWork();
  HandInsFailed(kept);
  ReportError(JoinSentences(Text(2245), KeptText(kept)), true, 2246);
}

void TNDSession::StudentConnectionFailed(TNDProtocolConnection* client, const QString& message)
{
  // The system's own words are English whatever the interface language: the log keeps them.
  qWarning("Classroom connection to the teacher: %s", qPrintable(message));
  // While the sign-in still waits, the failure fails the sign-in, and that is what the user is told.
  if (FWaitingForLogin) {
    LastError = Text(2225).arg(message);
    emit ErrorReported(LastError);
    return;
  }
  if (Mode != smStudent || !Accepted || FNetworkFailed || (client != Tcp.Client && Tcp.Client != nullptr)) {
    LastError = message;
    emit ErrorReported(message);
    return;
  }
  // Told once: the close that follows the failure is not reported again. The work is kept at
  // once, so that nothing since the last hand-in hangs on the student pressing a button.
  FNetworkFailed = true;
  const TKept kept = KeepWindowWork();
  HandInsFailed(kept);
  ReportError(JoinSentences(NetworkFailureText(client, message), KeptText(kept)), true);
}

QString TNDSession::NetworkFailureText(const TNDProtocolConnection* client, const QString& systemText) const
{
  const QAbstractSocket::SocketError error = client != nullptr && client->Socket() != nullptr
                                                 ? client->Socket()->error()
                                                 : QAbstractSocket::UnknownSocketError;
  return Text(NetworkFailureTextId(ClassifyNetworkFailure(error, systemText)));
}

QString TNDSession::StudentCopyFileName(QString* error) const
{
  const QString folder = PrivateTempFolder(error);
  if (folder.isEmpty()) return {};
  return folder + QLatin1Char('/') + StudentFileBaseName(Setup.Name, Login, UserId) + QStringLiteral(".ndproj");
}

bool TNDSession::SaveOwnCopy(TOwnCopy& copy)
{
  ITVCBAlgorithmEditor* editor = Application.ProjectEditor ? Application.ProjectEditor() : nullptr;
  if (editor == nullptr || editor->Project() == nullptr) return false;
  TTVCBAlgorithmProject& project = *editor->Project();
  QString error;
  const QString fileName = StudentCopyFileName(&error);
  // Saving moves the project's modification date. Work that did not change since the last copy
  // is that copy, so that the same work stays the same bytes (a kept file is told of again rather
  // than written twice) as long as the file still holds them.
  const QByteArray state = KeptCopyDigest(QByteArray::fromStdString(project.SaveToString()));
  if (!FLastOwnCopy.Bytes.isEmpty() && state == FLastOwnCopy.State && fileName == FLastOwnCopy.FileName) {
    QFile file(fileName);
    if (fileName.isEmpty() || (file.open(QIODevice::ReadOnly) && file.readAll() == FLastOwnCopy.Bytes)) {
      copy = FLastOwnCopy;
      return true;
    }
  }
  copy = TOwnCopy{};
  if (!fileName.isEmpty()) {
    try {
      project.SaveToFile(fileName.toStdString());
      // Sent exactly as written, so the teacher's copy equals this one byte for byte.
      QFile file(fileName);
      if (file.open(QIODevice::ReadOnly)) {
        copy.Bytes = file.readAll();
        copy.FileName = fileName;
      }
    } catch (const std::exception& e) {
      error = QString::fromUtf8(e.what());
    }
  }
  // Without a copy of his own the work is still handed in, or kept, from memory.
  if (copy.Bytes.isEmpty()) {
    qWarning("The student's own copy could not be saved: %s", qPrintable(error));
    copy.Bytes = QByteArray::fromStdString(project.SaveToString());
  }
  copy.State = KeptCopyDigest(QByteArray::fromStdString(project.SaveToString()));
  FLastOwnCopy = copy;
  return !copy.Bytes.isEmpty();
}

TNDSession::TKept TNDSession::KeepUndelivered(const QByteArray& bytes)
{
  const TNDKeptCopies copies(Setup.Name, Login, UserId);
  TNDKeptCopy copy;
  copy.Project = bytes.toStdString();
  copy.Line = FLine;
  QString reason;
  int slot = FOwnedSlot;
  // This window's copy is replaced only while it is what this window left there: a second window
  // of the same student may have taken it back, handed it in or written newer work there. Then
  // this work goes to a new slot and the other is left alone.
  TNDKeptCopies::TWriteResult result = TNDKeptCopies::wrNothingWritten;
  if (FOwnedSlot != 0) result = copies.Replace(FOwnedSlot, FOwnedDigest, copy, &reason);
  if (result == TNDKeptCopies::wrNothingWritten) {
    reason.clear();
    result = copies.WriteNew(copy, slot, &reason);
  }
  FOwnedSlot = 0;
  FOwnedDigest.clear();
  TKept kept;
  switch (result) {
    case TNDKeptCopies::wrWritten:
      FOwnedSlot = slot;
      FOwnedDigest = KeptCopyDigest(bytes);
      FWorkOnlyInWindow = false;
      kept.Where = TKept::kwKept;
      kept.FileName = copies.FileName(slot);
      return kept;
    case TNDKeptCopies::wrCopyWithoutNote:
      // The work is there, but no sign-in finds it: it is the student's to show, and nothing
      // of this session writes over it.
      FWorkOnlyInWindow = false;
      kept.Where = TKept::kwFallback;
      kept.FileName = copies.FileName(slot);
      kept.Reason = reason;
      return kept;
    case TNDKeptCopies::wrNothingWritten: break;
  }
  qWarning("The kept copy could not be written: %s", qPrintable(reason));
  return KeepOutsideKept(bytes, reason);
}

TNDSession::TKept TNDSession::KeepOutsideKept(const QByteArray& bytes, const QString& keptReason)
{
  QStringList reasons;
  if (!keptReason.isEmpty()) reasons << keptReason;
  const QString base = StudentFileBaseName(Setup.Name, Login, UserId);
  // Places that outlast a restart of the computer first: the temporary folder is often emptied
  // at boot. The data folder is writable whenever only its "kept" folder is not.
  enum TPlace { plDataFolder, plHome, plTemporary };
  const auto folderOf = [](TPlace place, QString* error) {
    switch (place) {
      case plDataFolder: {
        const QString folder = NodrelDataFolder();
        QDir().mkpath(folder);
        return folder;
      }
      case plHome: {
        // Without a home of its own, Qt answers with the root folder, which is nobody's place.
        const QString home = QDir::homePath();
        return home == QDir::rootPath() ? QString() : home;
      }
      case plTemporary: break;
    }
    return PrivateTempFolder(error);
  };
  const QByteArray digest = KeptCopyDigest(bytes);
  if (!FLastOutsideKeptDigest.isEmpty() && digest == FLastOutsideKeptDigest) {
    QFile earlier(FLastOutsideKept.FileName);
    if (earlier.open(QIODevice::ReadOnly) && KeptCopyDigest(earlier.readAll()) == digest) {
      FWorkOnlyInWindow = false;
      return FLastOutsideKept;
    }
  }
  TKept kept;
  for (const TPlace place : {plDataFolder, plHome, plTemporary}) {
    QString error;
    const QString folder = folderOf(place, &error);
    const QString name = folder.isEmpty() ? QString() : WriteNotHandedIn(folder, base, bytes, &error);
    if (!name.isEmpty()) {
      FWorkOnlyInWindow = false;
      kept.Where = TKept::kwFallback;
      kept.FileName = name;
      kept.Temporary = place == plTemporary;
      kept.Reason = reasons.join(QStringLiteral("\r\n"));
      FLastOutsideKept = kept;
      FLastOutsideKeptDigest = digest;
      return kept;
    }
    if (!error.isEmpty()) reasons << error;
  }
  kept.Reason = reasons.join(QStringLiteral("\r\n"));
  qWarning("No copy of the work could be written: %s", qPrintable(kept.Reason));
  FWorkOnlyInWindow = true;
  kept.Where = TKept::kwNowhere;
  return kept;
}

TNDSession::TKept TNDSession::KeepWindowWork()
{
  ITVCBAlgorithmEditor* editor = Application.ProjectEditor ? Application.ProjectEditor() : nullptr;
  if (editor == nullptr || editor->Project() == nullptr) return {};
  // Nothing to keep when the teacher already holds exactly this.
  const QByteArray state = KeptCopyDigest(QByteArray::fromStdString(editor->Project()->SaveToString()));
  if (!FLastLeftState.isEmpty() && state == FLastLeftState) return {TKept::kwNotNeeded, {}, {}};
  TOwnCopy own;
  if (!SaveOwnCopy(own)) return {};
  return KeepUndelivered(own.Bytes);
}

QString TNDSession::KeptText(const TKept& kept) const
{
  const QString file = QDir::toNativeSeparators(kept.FileName);
  QString sentence;
  switch (kept.Where) {
    case TKept::kwNoWork: return {};
    case TKept::kwNotNeeded: return Text(2251);
    case TKept::kwKept: return Text(2250).arg(file);
    case TKept::kwFallback: sentence = Text(kept.Temporary ? 2247 : 2256).arg(file); break;
    case TKept::kwNowhere: sentence = Text(2257); break;
  }
  // The reasons are the system's words or the program's own, in English whatever the interface
  // language: they stand apart, after the student's sentence.
  return kept.Reason.isEmpty() ? sentence : sentence + QStringLiteral("\r\n") + kept.Reason;
}

QString TNDSession::UndeliveredText(const TKept& kept) const
{
  // After the teacher's end no sign-in of this test takes the work up again: he is told where it
  // is, and not to sign in.
  if (FEndReceived)
    return kept.Where == TKept::kwKept ? Text(2361).arg(QDir::toNativeSeparators(kept.FileName))
                                       : JoinSentences(Text(2254), KeptText(kept));
  return kept.Where == TKept::kwKept ? Text(2212).replace(QStringLiteral("%s"), QDir::toNativeSeparators(kept.FileName))
                                     : KeptText(kept);
}

void TNDSession::ReportUndelivered(const QByteArray& bytes, const QString& ownCopy)
{
  const TKept kept = KeepUndelivered(bytes);
  FLastHandInLeft = false;
  ReportError(UndeliveredText(kept), true);
  emit ProjectSubmitted(kept.FileName.isEmpty() ? ownCopy : kept.FileName, false);
}

void TNDSession::PendingHandInsDidNotLeave()
{
  if (FPendingHandIns.empty()) return;
  // The newest holds everything the others did.
  const TKept kept = KeepUndelivered(FPendingHandIns.back().Bytes);
  HandInsFailed(kept);
  ReportError(UndeliveredText(kept), true);
}

void TNDSession::HandInsLeft()
{
  if (FPendingHandIns.empty()) return;
  const std::vector<TPendingHandIn> left = std::move(FPendingHandIns);
  FPendingHandIns.clear();
  FLastLeftState = left.back().State;
  FLastHandInLeft = true;
  FWorkOnlyInWindow = false;
  // The teacher now holds this work; a copy kept of it is behind it, unless another window of
  // the same student has put other work there since.
  if (FOwnedSlot != 0) TNDKeptCopies(Setup.Name, Login, UserId).Remove(FOwnedSlot, FOwnedDigest);
  FOwnedSlot = 0;
  FOwnedDigest.clear();
  for (const TPendingHandIn& handIn : left)
    emit ProjectSubmitted(handIn.FileName, true);
}

void TNDSession::HandInsFailed(const TKept& kept)
{
  if (FPendingHandIns.empty()) return;
  const std::vector<TPendingHandIn> failed = std::move(FPendingHandIns);
  FPendingHandIns.clear();
  FLastHandInLeft = false;
  for (const TPendingHandIn& handIn : failed)
    emit ProjectSubmitted(kept.FileName.isEmpty() ? handIn.FileName : kept.FileName, false);
}

void TNDSession::SubmitProject()
{
  // Before the acceptance there is no test to hand in to, and saving would only mark the
  // student's own work as saved in the temporary folder.
  if (Mode != smStudent || !Accepted) return;
  if (HandedInAtEnd()) {
    ReportNotice(Text(2252), 2253);
    return;
  }
  TOwnCopy own;
  if (!SaveOwnCopy(own)) return;
  if (Tcp.Client && Tcp.Client->IsOpen()) {
    // Waiting before the frame is queued: it has gone out once its last byte is written.
    FPendingHandIns.push_back({own.FileName, own.Bytes, own.State});
    if (SendMessage(Tcp.Client, TNDSolutionMessage{UserId, QString::fromUtf8(own.Bytes)})) {
      // The teacher may hold it from now on.
      FLine.push_back(KeptCopyDigest(own.Bytes));
      return;
    }
    FPendingHandIns.pop_back();
  }
  ReportUndelivered(own.Bytes, own.FileName);
}
