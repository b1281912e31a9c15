#pragma once

#include <QAbstractSocket>
#include <QString>

#include <cstdint>

// The failures of a student's connection that happen in every classroom, each told in words of
// its own; anything else is told as a general failure.
enum class TNDNetworkFailure { nfReset, nfClosed, nfTimedOut, nfUnreachable, nfOther };

// Which failure ERROR is, with SYSTEMTEXT the socket's own description of it (the system's
// message for the errno behind it, which is all that some failures carry).
TNDNetworkFailure ClassifyNetworkFailure(QAbstractSocket::SocketError error, const QString& systemText);

// The id of the student's text for FAILURE.
std::uint64_t NetworkFailureTextId(TNDNetworkFailure failure);
