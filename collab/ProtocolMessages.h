#pragma once

#include "collab/SessionCommand.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <variant>
#include <vector>

// One struct per message kind of the classroom protocol, fields in the order they travel.
// Integers go as little-endian bytes of the stated width; a text goes as a 32-bit little-endian
// byte count followed by its UTF-8 bytes, decoded with invalid bytes replaced.

struct TNDAddTimeMessage {
  std::int64_t Seconds = 0;  // zero and negative values travel as they are
  bool operator==(const TNDAddTimeMessage&) const = default;
};

struct TNDCollectMessage {
  bool operator==(const TNDCollectMessage&) const = default;
};

struct TNDAcceptMessage {
  std::uint32_t UserId = 0;
  double ServerTime = 0;      // the teacher's local clock as a day count (DayCountDateTime.h)
  std::int64_t Duration = 0;  // seconds
  QString StartProject;       // an XML project document
  QString TestName;
  QString Login;  // as the student sent it
  QString DisplayName;
  std::vector<std::int32_t> BlockedActions;  // main-window action indexes, sent after their 64-bit count
  bool operator==(const TNDAcceptMessage&) const = default;
};

struct TNDRejectMessage {
  bool operator==(const TNDRejectMessage&) const = default;
};

struct TNDLoginMessage {
  QByteArray Login;  // kept as the bytes received: the teacher compares logins byte for byte
  QString Digest;    // 128 upper-case hexadecimal digits (PasswordHash)
  bool operator==(const TNDLoginMessage&) const = default;
};

// The project travels in pieces of at most SolutionPieceBytes bytes, each sent as one text; the
// receiver joins them before decoding, so a piece may end inside a UTF-8 sequence.
struct TNDSolutionMessage {
  std::uint32_t UserId = 0;  // the id received with the acceptance
  QString Project;           // an XML project document
  bool operator==(const TNDSolutionMessage&) const = default;
};

struct TNDEndTestMessage {
  bool operator==(const TNDEndTestMessage&) const = default;
};

using TNDProtocolMessage = std::variant<TNDAddTimeMessage, TNDCollectMessage, TNDAcceptMessage, TNDRejectMessage,
                                        TNDLoginMessage, TNDSolutionMessage, TNDEndTestMessage>;

// The code a message is sent with.
TNDSessionCommand CommandOf(const TNDProtocolMessage& message);
