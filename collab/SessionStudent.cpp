#include "collab/Credentials.h"
#include "collab/DayCountDateTime.h"
#include "collab/KeptCopy.h"
#include "collab/NetworkFailure.h"
#include "collab/ProtocolConnection.h"
#include "collab/Session.h"
#include "expr/Identifier.h"
#include "flowchart/model/AlgorithmProject.h"
#include "flowchart/model/EditorLink.h"
#include "platform/PrivateTempFolder.h"

#include <QFile>
#include <QTcpSocket>

#include <algorithm>
#include <cmath>

namespace {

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
  FOwnsKeptCopy = false;
  FTestEnded = false;
  FNetworkFailed = false;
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
    connect(client, &TNDProtocolConnection::ErrorOccurred, this, [this](const QString& error) { TcpError(error); });
    connect(client, &TNDProtocolConnection::Closed, this, [this, client] { StudentConnectionClosed(client); });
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
        WaitUntil([this, &client] { return Accepted || !client || !client->IsOpen(); }, LoginWaitMs);
    }
    if (Accepted && client == Tcp.Client) return true;
    if (client) {
      Tcp.Client = nullptr;
      client->Socket()->abort();
      client->deleteLater();
    }
    Mode = smNone;
    Accepted = false;
    LastError = Text(208);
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
  } else if (std::holds_alternative<TNDEndTestMessage>(message)) {
    // The end of the test is no lost connection: nothing more is told.
    FTestEnded = true;
    SubmitProject();
    // The mode stays: the main window still shows the student's side until the log-out.
    CloseClient();
  }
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
  FOwnsKeptCopy = false;
  const std::optional<TNDKeptCopy> kept = TNDKeptCopyFiles(Setup.Name, Login).Read();
  if (!kept || !kept->Belongs(message.ServerTime, message.Duration, accepted)) return;
  // A copy that cannot be read is left where it is rather than put in the window.
  try {
    TTVCBAlgorithmProject parsed(nullptr);
    parsed.LoadFromString(kept->Project);
  } catch (const std::exception&) {
    return;
  }
  ResumedProject = kept->Project;
  FLine = kept->Line;
  if (std::find(FLine.begin(), FLine.end(), accepted) == FLine.end()) FLine.push_back(accepted);
  FOwnsKeptCopy = true;
}

void TNDSession::StudentConnectionClosed(TNDProtocolConnection* client)
{
  // Closed from this side (log-out, the end of the countdown), at the end of the test, before
  // the sign-in was accepted, or after a network failure that was told already: nothing to add.
  if (client != Tcp.Client || Mode != smStudent || !Accepted || FTestEnded || FNetworkFailed) return;
  // The teacher's side closed it during the test: the same login signed in elsewhere, a forced
  // end, or the teacher's program ended. The work is kept as a failed hand-in keeps it.
  QString fileName;
  QByteArray bytes;
  if (!SaveOwnCopy(fileName, bytes)) return;
  if (!bytes.isEmpty()) fileName = KeepUndelivered(bytes, fileName);
  ReportError(Text(2245).arg(fileName), true, 2246);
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
  const std::string name = MakeIdentifier(Setup.Name + "_" + Login.toStdString()).substr(0, 100);
  return folder + QLatin1Char('/') + QString::fromLatin1(name) + QStringLiteral(".ndproj");
}

bool TNDSession::SaveOwnCopy(QString& fileName, QByteArray& bytes)
{
  ITVCBAlgorithmEditor* editor = Application.ProjectEditor ? Application.ProjectEditor() : nullptr;
  if (editor == nullptr || editor->Project() == nullptr) return false;
  QString error;
  fileName = StudentCopyFileName(&error);
  if (fileName.isEmpty()) {
    ReportError(Text(2239).arg(error), true);
    return false;
  }
  try {
    editor->Project()->SaveToFile(fileName.toStdString());
  } catch (const std::exception& e) {
    ReportError(Text(2239).arg(QString::fromUtf8(e.what())), true);
    return false;
  }
  // Sent exactly as written, so the teacher's copy equals this one byte for byte.
  QFile file(fileName);
  bytes = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  return true;
}

QString TNDSession::KeepUndelivered(const QByteArray& bytes, const QString& fallback)
{
  TNDKeptCopy copy;
  copy.Project = bytes.toStdString();
  // The end as the teacher's clock counts it, with every extra second given since the acceptance.
  copy.End = ServerTime + static_cast<double>(TimeLimit) / 86400.0;
  copy.Line = FLine;
  const TNDKeptCopyFiles files(Setup.Name, Login);
  QString error;
  if (!files.Write(copy, FOwnsKeptCopy, &error)) {
    // The copy in the temporary folder still holds the work.
    qWarning("The kept copy could not be written: %s", qPrintable(error));
    return fallback;
  }
  FOwnsKeptCopy = true;
  return files.FileName();
}

void TNDSession::SubmitProject()
{
  // Before the acceptance there is no test to hand in to, and saving would only mark the
  // student's own work as saved in the temporary folder.
  if (Mode != smStudent || !Accepted) return;
  QString fileName;
  QByteArray bytes;
  if (!SaveOwnCopy(fileName, bytes) || bytes.isEmpty()) return;
  bool delivered = false;
  if (Tcp.Client && Tcp.Client->IsOpen())
    delivered = SendMessage(Tcp.Client, TNDSolutionMessage{UserId, QString::fromUtf8(bytes)});
  if (delivered) {
    // The teacher now holds this one; a copy kept of the same work is behind it.
    FLine.push_back(KeptCopyDigest(bytes));
    if (FOwnsKeptCopy) TNDKeptCopyFiles(Setup.Name, Login).Remove();
    FOwnsKeptCopy = false;
  } else {
    fileName = KeepUndelivered(bytes, fileName);
    ReportError(Text(2212).replace(QStringLiteral("%s"), fileName), true);
  }
  emit ProjectSubmitted(fileName, delivered);
}
