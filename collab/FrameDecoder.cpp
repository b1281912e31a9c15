#include "collab/FrameDecoder.h"

#include "collab/ProtocolCodec.h"

namespace {

// Below this, taken bytes stay at the front of the buffer; moving them on every frame would make
// many small frames in one chunk quadratic.
constexpr qsizetype CompactThreshold = 64 * 1024;

std::uint32_t PayloadLength(const char* header)
{
  std::uint32_t length = 0;
  for (int i = 3; i >= 0; --i)
    length = (length << 8) | static_cast<unsigned char>(header[2 + i]);
  return length;
}

}  // namespace

void TNDFrameDecoder::Feed(const char* data, qsizetype size)
{
  if (FViolated || size <= 0) return;
  if (FSkipRemaining > 0 && BufferedBytes() == 0) {
    const qsizetype skipped = static_cast<qsizetype>(qMin<std::uint64_t>(FSkipRemaining, size));
    FSkipRemaining -= skipped;
    data += skipped;
    size -= skipped;
  }
  if (size > 0) FBuffer.append(data, size);
}

void TNDFrameDecoder::Feed(const QByteArray& data)
{
  if (!FViolated && FSkipRemaining == 0 && BufferedBytes() == 0) {
    FBuffer = data;
    FRead = 0;
    return;
  }
  Feed(data.constData(), data.size());
}

std::optional<TNDDecodedFrame> TNDFrameDecoder::Next()
{
  if (FViolated) return std::nullopt;
  if (FSkipRemaining > 0) {
    const qsizetype skipped = static_cast<qsizetype>(qMin<std::uint64_t>(FSkipRemaining, BufferedBytes()));
    FSkipRemaining -= skipped;
    FRead += skipped;
    Compact();
    if (FSkipRemaining > 0) return std::nullopt;
  }
  if (BufferedBytes() < ProtocolLimits::HeaderBytes) {
    Compact();
    return std::nullopt;
  }
  const char* header = FBuffer.constData() + FRead;
  TNDDecodedFrame frame;
  frame.Code = static_cast<std::uint8_t>(header[0]);
  const std::uint32_t length = PayloadLength(header);
  const bool handled = IsCommandFor(FReceiver, frame.Code);
  const bool refusedHandIn = handled && frame.Code == scSolution && !FHandInsAllowed;
  if (refusedHandIn)
    frame.Error = QStringLiteral("A hand-in came over a connection that never logged in; it was refused and the "
                                 "connection closed.");
  if (refusedHandIn || !PayloadLengthAllowed(frame.Code, length, handled, frame.Error)) {
    FViolated = true;
    FBuffer = QByteArray();
    FRead = 0;
    frame.Kind = TNDDecodedFrame::TKind::Violation;
    return frame;
  }
  if (!handled) {
    FRead += ProtocolLimits::HeaderBytes;
    FSkipRemaining = length;
    frame.Kind = TNDDecodedFrame::TKind::Ignored;
    const qsizetype skipped = static_cast<qsizetype>(qMin<std::uint64_t>(FSkipRemaining, BufferedBytes()));
    FSkipRemaining -= skipped;
    FRead += skipped;
    Compact();
    return frame;
  }
  if (BufferedBytes() - ProtocolLimits::HeaderBytes < static_cast<qsizetype>(length)) {
    // Not reserved for the declared length: a peer that declares much and sends little would
    // hold that memory for nothing. The buffer grows by doubling as the bytes come.
    if (FRead > 0) {
      FBuffer.remove(0, FRead);
      FRead = 0;
    }
    return std::nullopt;
  }
  const char* payload = header + ProtocolLimits::HeaderBytes;
  if (!DecodePayload(frame.Code, payload, length, frame.Message, frame.Error)) {
    FViolated = true;
    FBuffer = QByteArray();
    FRead = 0;
    frame.Kind = TNDDecodedFrame::TKind::Violation;
    return frame;
  }
  FRead += ProtocolLimits::HeaderBytes + length;
  Compact();
  frame.Kind = TNDDecodedFrame::TKind::Message;
  return frame;
}

void TNDFrameDecoder::Compact()
{
  if (FRead == 0) return;
  if (FRead == FBuffer.size()) {
    // Keep a small buffer for the next frames; give back what a hand-in needed.
    if (FBuffer.capacity() > CompactThreshold)
      FBuffer = QByteArray();
    else
      FBuffer.resize(0);
    FRead = 0;
  } else if (FRead >= CompactThreshold && FRead * 2 >= FBuffer.size()) {
    FBuffer.remove(0, FRead);
    FRead = 0;
  }
}
