#include "collab/SessionAddress.h"

#include <QHostAddress>
#include <QHostInfo>
#include <QNetworkInterface>
#include <QRegularExpression>

namespace {

bool IsReachableIPv4(const QHostAddress& address)
{
  return address.protocol() == QAbstractSocket::IPv4Protocol && !address.isLoopback();
}

}  // namespace

QString LocalHostAddress()
{
  const QString name =
      qEnvironmentVariableIsEmpty("COMPUTERNAME") ? QHostInfo::localHostName() : qEnvironmentVariable("COMPUTERNAME");
  if (!name.isEmpty()) {
    for (const QHostAddress& address : QHostInfo::fromName(name).addresses()) {
      if (IsReachableIPv4(address)) {
        return address.toString();
      }
    }
  }
  for (const QNetworkInterface& network : QNetworkInterface::allInterfaces()) {
    const QNetworkInterface::InterfaceFlags flags = network.flags();
    if (!flags.testFlag(QNetworkInterface::IsUp) || !flags.testFlag(QNetworkInterface::IsRunning)
        || flags.testFlag(QNetworkInterface::IsLoopBack)) {
      continue;
    }
    for (const QNetworkAddressEntry& entry : network.addressEntries()) {
      if (IsReachableIPv4(entry.ip())) {
        return entry.ip().toString();
      }
    }
  }
  return QStringLiteral("127.0.0.1");
}

QString DefaultServerAddress() { return LocalHostAddress() + QStringLiteral(":6565"); }

bool ParseServerAddress(const QString& text, QString& host, quint16& port)
{
  // Each number of the address: one digit, two not starting with 0, 100-199, 200-249, 250-255.
  // The port: up to four digits (leading zeros allowed), five starting with 1 to 5, or 60000 to
  // 65535. ASCII digits only.
  static const QRegularExpression form(QRegularExpression::anchoredPattern(
      QStringLiteral("((?:(?:[0-9]|[1-9][0-9]|1[0-9]{2}|2[0-4][0-9]|25[0-5])\\.){3}"
                     "(?:[0-9]|[1-9][0-9]|1[0-9]{2}|2[0-4][0-9]|25[0-5]))"
                     ":([0-9]{1,4}|[1-5][0-9]{4}|6[0-4][0-9]{3}|65[0-4][0-9]{2}|655[0-2][0-9]|6553[0-5])")));
  const QRegularExpressionMatch match = form.match(text);
  if (match.hasMatch()) {
    // Read before host is written: the caller may pass the same text as both.
    const QString address = match.captured(1);
    port = static_cast<quint16>(match.captured(2).toUInt());
    host = address;
    return true;
  }
  // The look-up is made only for a text that does not parse: its result is dropped otherwise.
  host = LocalHostAddress();
  port = 0;
  return false;
}
