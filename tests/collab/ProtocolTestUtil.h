#pragma once

#include "collab/FrameDecoder.h"
#include "collab/ProtocolCodec.h"

#include <QByteArray>

#include <cstdint>
#include <vector>

// Little-endian bytes of VALUE, for payloads built by hand.
template <typename T>
QByteArray LittleEndian(T value)
{
  QByteArray out;
  auto bits = static_cast<std::make_unsigned_t<T>>(value);
  for (std::size_t i = 0; i < sizeof(T); ++i) {
    out.append(static_cast<char>(bits & 0xFF));
    bits = static_cast<decltype(bits)>(bits >> 8);
  }
  return out;
}

// A counted text as it travels.
inline QByteArray Text(const QByteArray& bytes)
{
  return LittleEndian(static_cast<std::uint32_t>(bytes.size())) + bytes;
}

// A frame built by hand; the second header byte is given as 0x5A to show that nobody reads it.
inline QByteArray RawFrame(std::uint8_t code, const QByteArray& payload)
{
  QByteArray frame;
  frame.append(static_cast<char>(code));
  frame.append('\x5A');
  return frame + LittleEndian(static_cast<std::uint32_t>(payload.size())) + payload;
}

inline QByteArray RawHeader(std::uint8_t code, std::uint32_t length)
{
  QByteArray header;
  header.append(static_cast<char>(code));
  header.append('\0');
  return header + LittleEndian(length);
}

inline QByteArray Encoded(const TNDProtocolMessage& message)
{
  QByteArray frame;
  QString error;
  if (!EncodeFrame(message, frame, error)) qFatal("encoding failed: %s", qPrintable(error));
  return frame;
}

// Everything a decoder yields for STREAM fed in pieces of CHUNK bytes (the whole at once for 0).
inline std::vector<TNDDecodedFrame> DecodeAll(TNDProtocolReceiver receiver, const QByteArray& stream,
                                              qsizetype chunk = 0)
{
  TNDFrameDecoder decoder(receiver);
  std::vector<TNDDecodedFrame> frames;
  const qsizetype step = chunk > 0 ? chunk : qMax<qsizetype>(1, stream.size());
  for (qsizetype from = 0; from < stream.size(); from += step) {
    decoder.Feed(stream.constData() + from, qMin(step, stream.size() - from));
    while (auto frame = decoder.Next())
      frames.push_back(std::move(*frame));
  }
  return frames;
}

// An accept message with every field set, the blocked list included.
inline TNDAcceptMessage SampleAccept()
{
  TNDAcceptMessage m;
  m.UserId = 0xA1B2C3D4;
  m.ServerTime = -1.25;  // 29 December 1899 06:00
  m.Duration = 2700;
  m.StartProject = QStringLiteral("<project name=\"zadanie\">żółw</project>");
  m.TestName = QStringLiteral("Pętle");
  m.Login = QStringLiteral("jan.kowalski");
  m.DisplayName = QStringLiteral("Jan Kowalski");
  m.BlockedActions = {0, 17, 80};
  return m;
}
