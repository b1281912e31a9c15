#include "collab/Credentials.h"
#include "collab/DayCountDateTime.h"
#include "collab/ProtocolConnection.h"
#include "collab/Session.h"
#include "expr/Identifier.h"
#include "flowchart/model/AlgorithmProject.h"
#include "flowchart/model/EditorLink.h"
#include "platform/PrivateTempFolder.h"

#include <QFile>
#include <QTcpSocket>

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
    connect(client, &TNDProtocolConnection::ErrorOccurred, this, &TNDSession::TcpError);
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
  AcceptedAt = QDateTime::currentDateTime();
  StartProject = message.StartProject.toStdString();
  Setup.Name = message.TestName.toStdString();
  Login = message.Login;
  DisplayName = message.DisplayName;
  BlockedActions.Clear();
  for (std::int32_t index : message.BlockedActions)
    BlockedActions.Add(index);
  return true;
}

QString TNDSession::StudentCopyFileName(QString* error) const
{
  const QString folder = PrivateTempFolder(error);
  if (folder.isEmpty()) return {};
  const std::string name = MakeIdentifier(Setup.Name + "_" + Login.toStdString()).substr(0, 100);
  return folder + QLatin1Char('/') + QString::fromLatin1(name) + QStringLiteral(".ndproj");
}

void TNDSession::SubmitProject()
{
  // Before the acceptance there is no test to hand in to, and saving would only mark the
  // student's own work as saved in the temporary folder.
  if (Mode != smStudent || !Accepted) return;
  ITVCBAlgorithmEditor* editor = Application.ProjectEditor ? Application.ProjectEditor() : nullptr;
  if (editor == nullptr || editor->Project() == nullptr) return;
  QString error;
  const QString fileName = StudentCopyFileName(&error);
  if (fileName.isEmpty()) {
    ReportError(Text(2239).arg(error), true);
    return;
  }
  try {
    editor->Project()->SaveToFile(fileName.toStdString());
  } catch (const std::exception& e) {
    ReportError(Text(2239).arg(QString::fromUtf8(e.what())), true);
    return;
  }
  // Sent exactly as written, so the teacher's copy equals this one byte for byte.
  QFile file(fileName);
  const QByteArray bytes = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  if (bytes.isEmpty()) return;
  bool delivered = false;
  if (Accepted && Tcp.Client && Tcp.Client->IsOpen())
    delivered = SendMessage(Tcp.Client, TNDSolutionMessage{UserId, QString::fromUtf8(bytes)});
  if (!delivered) ReportError(Text(2212).replace(QStringLiteral("%s"), fileName), true);
  emit ProjectSubmitted(fileName, delivered);
}
