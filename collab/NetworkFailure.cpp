/*
 * Sorts a socket error into one of the failures a student is told of in words of their own, then
 * maps each failure to a text id. The error code decides first, then the system's message for a
 * known errno, then a plain search for "unreachable".
 */
#include "collab/NetworkFailure.h"

#include <cerrno>
#include <cstring>

namespace {

// Matches only when the socket's description is exactly the current locale's message for CODE, so
// a reworded or differently worded text falls through to the later checks.
bool IsSystemText(const QString& text, int code) { return text == QString::fromLocal8Bit(std::strerror(code)); }

}  // namespace

TNDNetworkFailure ClassifyNetworkFailure(QAbstractSocket::SocketError error, const QString& systemText)
{
  switch (error) {
    case QAbstractSocket::RemoteHostClosedError: return TNDNetworkFailure::nfClosed;
    case QAbstractSocket::SocketTimeoutError: return TNDNetworkFailure::nfTimedOut;
    default: break;
  }
  // A failure met while reading or writing comes as a plain network error with the system's text.
  static const struct {
    int Code;
    TNDNetworkFailure Failure;
  } codes[] = {
      {ECONNRESET, TNDNetworkFailure::nfReset},
      {ECONNABORTED, TNDNetworkFailure::nfReset},
      {EPIPE, TNDNetworkFailure::nfClosed},
      {ETIMEDOUT, TNDNetworkFailure::nfTimedOut},
      {EHOSTUNREACH, TNDNetworkFailure::nfUnreachable},
      {ENETUNREACH, TNDNetworkFailure::nfUnreachable},
      {EHOSTDOWN, TNDNetworkFailure::nfUnreachable},
      {ENETDOWN, TNDNetworkFailure::nfUnreachable},
  };
  // The first code whose message matches wins; ECONNRESET and ECONNABORTED both count as a reset.
  for (const auto& code : codes)
    if (IsSystemText(systemText, code.Code)) return code.Failure;
  if (error == QAbstractSocket::NetworkError && systemText.contains(QLatin1String("unreachable"), Qt::CaseInsensitive))
    return TNDNetworkFailure::nfUnreachable;
  return TNDNetworkFailure::nfOther;
}

std::uint64_t NetworkFailureTextId(TNDNetworkFailure failure)
{
  switch (failure) {
    case TNDNetworkFailure::nfReset: return 2240;
    case TNDNetworkFailure::nfClosed: return 2241;
    case TNDNetworkFailure::nfTimedOut: return 2242;
    case TNDNetworkFailure::nfUnreachable: return 2243;
    case TNDNetworkFailure::nfOther: break;
  }
  return 2244;
}
