#pragma once

#include <QString>
#include <QtGlobal>

// The address students reach this machine at: the first IPv4 address, other than a loopback
// one, of a look-up of the name in COMPUTERNAME (the host name when that is not set); else the
// first such address of a network interface that is up and running; else "127.0.0.1".
// Loopback addresses are skipped because some systems resolve their own name to 127.0.1.1,
// which no other machine can reach. The look-up may block for a moment.
QString LocalHostAddress();

// LocalHostAddress() followed by ":6565", the address a student is offered first.
QString DefaultServerAddress();

// Reads "a.b.c.d:port" (the whole text, IPv4 in dotted decimal without leading zeros, the port
// 0 to 65535, up to four digits with leading zeros allowed). On success host and port are the
// text's; otherwise the result is false, host is LocalHostAddress() and port is 0.
bool ParseServerAddress(const QString& text, QString& host, quint16& port);
