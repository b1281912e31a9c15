#include "StudentCommand.h"

#include "ToolOutput.h"

#include "collab/ProtocolConnection.h"
#include "collab/Session.h"
#include "flowchart/model/HeadlessEditor.h"

#include <QEventLoop>

#include <exception>
#include <variant>

namespace {

// "3,17", or "-" for none: one word, so the display name before it may hold spaces.
QString IndexesWord(const TZircelList<std::int32_t>& indexes)
{
  QStringList words;
  for (std::int32_t index : indexes.Items())
    words << QString::number(index);
  return words.isEmpty() ? QStringLiteral("-") : words.join(QLatin1Char(','));
}

// The line a teacher's message after the login is shown as; empty for none.
QString MessageLine(const TNDProtocolMessage& message)
{
  if (const auto* addTime = std::get_if<TNDAddTimeMessage>(&message))
    return QStringLiteral("addtime %1").arg(addTime->Seconds);
  if (std::holds_alternative<TNDCollectMessage>(message)) return QStringLiteral("collect");
  if (std::holds_alternative<TNDEndTestMessage>(message)) return QStringLiteral("end");
  if (std::holds_alternative<TNDRejectMessage>(message)) return QStringLiteral("reject");
  return {};
}

}  // namespace

bool ParseStudentArguments(const QStringList& arguments, TNDStudentCommand& command, QString& error)
{
  bool hasHost = false, hasPort = false;
  // OPTION's VALUE as a whole number from 1 to MAX, or false with the reason in ERROR.
  const auto numberUpTo = [&error](const QString& option, const QString& value, long long max, long long& number) {
    if (ParseInteger(value, number) && number >= 1 && number <= max) return true;
    error = QStringLiteral("%1 takes 1 to %2").arg(option).arg(max);
    return false;
  };
  const bool read = ForEachOption(arguments, error, [&](const QString& option, const QString& value) {
    long long number = 0;
    if (option == QLatin1String("--host")) {
      command.Host = value;
      hasHost = true;
    } else if (option == QLatin1String("--port")) {
      if (!numberUpTo(option, value, 65535, number)) return false;
      command.Port = static_cast<quint16>(number);
      hasPort = true;
    } else if (option == QLatin1String("--wait")) {
      if (!numberUpTo(option, value, 3600, number)) return false;
      command.WaitSeconds = static_cast<int>(number);
    } else if (!command.Take(option, value)) {
      error = QStringLiteral("unknown option ") + option;
      return false;
    }
    return true;
  });
  if (!read) return false;
  if (!hasHost || !hasPort || !command.Complete()) {
    error = QStringLiteral("student needs --host, --port, --login, --password and --project");
    return false;
  }
  return true;
}

int RunStudentCommand(const TNDStudentCommand& command)
{
  TTVCBHeadlessEditor editor;
  try {
    editor.Project()->LoadFromFile(command.ProjectFile.toStdString());
  } catch (const std::exception& e) {
    PrintLine(QStringLiteral("error ") + QString::fromUtf8(e.what()));
    return 2;
  }
  TNDSession session;
  session.LoginWaitMs = command.WaitSeconds * 1000;
  session.Application.ProjectEditor = [&editor]() -> ITVCBAlgorithmEditor* { return &editor; };

  // Messages that come together with the acceptance are handled before the login returns; their
  // lines wait until the acceptance is printed. A refusal's messages are not printed at all.
  bool accepted = false;
  QStringList early;
  QEventLoop loop;
  QObject::connect(&session, &TNDSession::MessageHandled, [&](const TNDProtocolMessage& message) {
    const QString line = MessageLine(message);
    if (line.isEmpty()) return;
    if (accepted)
      PrintLine(line);
    else
      early << line;
    // The session hands in and closes right after this; the loop below ends once that is done.
    if (std::holds_alternative<TNDEndTestMessage>(message))
      QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
  });
  // The session also hands in on a collect that reaches it before its login is accepted; that
  // copy belongs to no test and is not reported.
  QObject::connect(&session, &TNDSession::ProjectSubmitted, [&](const QString& fileName, bool delivered) {
    if (!accepted) return;
    PrintLine(
        QStringLiteral("handin %1 %2").arg(fileName, delivered ? QStringLiteral("delivered") : QStringLiteral("kept")));
  });
  QObject::connect(&session, &TNDSession::ErrorReported, [&](const QString& message) {
    if (accepted) PrintLine(QStringLiteral("error ") + message);
  });
  // Quits the loop below; a wait still running inside it (the flushing close) finishes first.
  QObject::connect(&session, &TNDSession::ConnectionLost, &loop, &QEventLoop::quit, Qt::QueuedConnection);

  if (!session.StudentConnect(command.Login, command.Password, command.Host, command.Port)) {
    PrintLine(QStringLiteral("error ") + session.LastError);
    return 1;
  }
  accepted = true;
  PrintLine(QStringLiteral("accepted %1 %2 %3 %4")
                .arg(session.UserId)
                .arg(session.TimeLimit)
                .arg(session.DisplayName, IndexesWord(session.BlockedActions)));
  for (const QString& line : early)
    PrintLine(line);
  // The connection may have closed already, with the messages that came along.
  if (session.Tcp.Client && session.Tcp.Client->IsOpen()) loop.exec();
  return 0;
}
