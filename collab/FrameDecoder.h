#pragma once

#include "collab/ProtocolMessages.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <optional>

// What the decoder found in the stream.
struct TNDDecodedFrame {
  enum class TKind {
    Message,    // a whole message for this side, in Message
    Ignored,    // a frame with a code this side does not handle; its payload is skipped
    Violation,  // the peer broke the framing or the limits (Error); the connection must be closed
  };
  TKind Kind = TKind::Message;
  std::uint8_t Code = 0;
  TNDProtocolMessage Message;
  QString Error;
};

// Cuts a byte stream into frames, fed with whatever arrives. A frame is handled only once all of
// it is there; its length is checked against the limit for its code as soon as the header is in,
// before anything is kept, and memory is taken as its bytes arrive, never for a length only
// declared. Skipped frames are discarded as their bytes arrive. After a violation the decoder
// takes nothing more.
class TNDFrameDecoder {
public:
  explicit TNDFrameDecoder(TNDProtocolReceiver receiver) : FReceiver(receiver) {}

  void Feed(const char* data, qsizetype size);
  // Shares DATA instead of copying it when nothing is buffered.
  void Feed(const QByteArray& data);

  // The next whole frame, or nothing until more bytes arrive.
  std::optional<TNDDecodedFrame> Next();

  bool Violated() const { return FViolated; }
  // Off, a hand-in's header is a violation at once and nothing of its body is kept: for a
  // teacher's connection that has not signed in. On by default.
  void SetHandInsAllowed(bool allowed) { FHandInsAllowed = allowed; }
  // The memory held for incoming bytes.
  qsizetype ReservedBytes() const { return FBuffer.capacity(); }
  // Bytes held for a frame not yet complete (a skipped frame's bytes are never held).
  qsizetype BufferedBytes() const { return FBuffer.size() - FRead; }
  // Part of a frame has come and the rest has not, a skipped frame's bytes included.
  bool InFrame() const { return BufferedBytes() > 0 || FSkipRemaining > 0; }

private:
  void Compact();

  TNDProtocolReceiver FReceiver;
  QByteArray FBuffer;
  qsizetype FRead = 0;  // bytes of FBuffer already taken; the buffer is compacted now and then
  std::uint64_t FSkipRemaining = 0;
  bool FViolated = false;
  bool FHandInsAllowed = true;
};
