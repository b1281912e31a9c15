#pragma once

#include "collab/ProtocolMessages.h"

#include <QByteArray>
#include <QString>

#include <cstdint>

// A frame is the code, a 0 byte, a 32-bit little-endian payload length and the payload. Every
// length is checked against these limits as soon as it is known, before anything is allocated,
// and the sender refuses what the receiver would refuse.
namespace ProtocolLimits {
constexpr qsizetype HeaderBytes = 6;
constexpr qsizetype NameBytes = 4096;  // login, test name, display name
constexpr qsizetype DigestChars = 128;
constexpr qsizetype ProjectBytes = 16 * 1024 * 1024;  // starting project or hand-in
constexpr qsizetype SolutionPieceBytes = 4096;
constexpr std::int64_t BlockedActionCount = 81;  // indexes 0 to 80
constexpr qsizetype TextCountBytes = 4;
constexpr qsizetype SolutionPieces = (ProjectBytes + SolutionPieceBytes - 1) / SolutionPieceBytes;

constexpr qsizetype AcceptPayload =
    4 + 8 + 8 + 4 * TextCountBytes + ProjectBytes + 3 * NameBytes + 8 + BlockedActionCount * 4;
constexpr qsizetype LoginPayload = 2 * TextCountBytes + NameBytes + DigestChars;
constexpr qsizetype SolutionPayload = 4 + SolutionPieces * TextCountBytes + ProjectBytes;
// The longest payload a peer may send; a skipped frame longer than this is a violation.
constexpr qsizetype LongestPayload = AcceptPayload > SolutionPayload ? AcceptPayload : SolutionPayload;
}  // namespace ProtocolLimits

// Whether a frame with CODE may have a payload of LENGTH bytes: exact sizes for the fixed
// messages, the ranges its fields allow for the others, LongestPayload for a code that is skipped.
// ERROR says why not.
bool PayloadLengthAllowed(std::uint8_t code, std::uint64_t length, bool handled, QString& error);

// The whole frame of MESSAGE, to be written with one write. False, with FRAME untouched and the
// reason in ERROR, when a field is beyond what the receiver accepts.
bool EncodeFrame(const TNDProtocolMessage& message, QByteArray& frame, QString& error);

// The message of a complete payload of a handled CODE. False, with the reason in ERROR, when the
// payload does not match the code's layout: short, trailing bytes, a count, index or digest out of
// range, or a text over its limit.
bool DecodePayload(std::uint8_t code, const char* payload, qsizetype size, TNDProtocolMessage& message, QString& error);
