/*
 * Measures how fast the teacher-side frame decoder turns encoded frames back into messages: one
 * large solution frame fed whole or in 64 KiB reads, and a stream of 10,000 small login and
 * solution frames fed at once. Frame encodes a message or aborts the run, and DecodeChunks feeds a
 * stream piece by piece, counting message frames.
 */
#include "collab/FrameDecoder.h"
#include "collab/ProtocolCodec.h"

#include <benchmark/benchmark.h>

namespace {

QByteArray Frame(const TNDProtocolMessage& message)
{
  QByteArray frame;
  QString error;
  if (!EncodeFrame(message, frame, error)) qFatal("%s", qPrintable(error));
  return frame;
}

QByteArray HandInFrame()
{
  QString project = QStringLiteral("<?xml version=\"1.0\"?>\r\n<project>");
  while (project.size() < ProtocolLimits::ProjectBytes - 20)
    project += QStringLiteral("<block kind=\"assign\">i := i + 1</block>\r\n");
  // Each appended block is 41 ASCII characters, so the loop can end up to 20 past ProjectBytes;
  // truncating caps the project at exactly that length.
  project.truncate(ProtocolLimits::ProjectBytes);
  return Frame(TNDSolutionMessage{42, project});
}

std::size_t DecodeChunks(const QByteArray& stream, qsizetype chunk)
{
  TNDFrameDecoder decoder(TNDProtocolReceiver::Teacher);
  std::size_t messages = 0;
  for (qsizetype from = 0; from < stream.size(); from += chunk) {
    decoder.Feed(stream.constData() + from, qMin(chunk, stream.size() - from));
    // One read can complete several frames, so every ready frame is drained before the next read;
    // frames of other kinds are not counted.
    while (auto frame = decoder.Next())
      messages += frame->Kind == TNDDecodedFrame::TKind::Message;
  }
  return messages;
}

// A 16 MiB hand-in arriving whole, as one buffer.
void BM_DecodeHandInWhole(benchmark::State& state)
{
  const QByteArray frame = HandInFrame();
  for (auto _ : state) {
    // A fresh decoder each iteration, so no buffered bytes carry over between timed runs.
    TNDFrameDecoder decoder(TNDProtocolReceiver::Teacher);
    decoder.Feed(frame);
    auto message = decoder.Next();
    benchmark::DoNotOptimize(message);
  }
  state.SetBytesProcessed(state.iterations() * frame.size());
}
BENCHMARK(BM_DecodeHandInWhole)->Unit(benchmark::kMillisecond);

// The same hand-in as a socket delivers it, in reads of 64 KiB.
void BM_DecodeHandInChunked(benchmark::State& state)
{
  const QByteArray frame = HandInFrame();
  for (auto _ : state)
    benchmark::DoNotOptimize(DecodeChunks(frame, 64 * 1024));
  state.SetBytesProcessed(state.iterations() * frame.size());
}
BENCHMARK(BM_DecodeHandInChunked)->Unit(benchmark::kMillisecond);

// 10,000 small frames (logins and short hand-ins) in one chunk.
void BM_DecodeSmallFramesInOneChunk(benchmark::State& state)
{
  const QByteArray login = Frame(TNDLoginMessage{"jan.kowalski", QString(128, u'A')});
  const QByteArray solution = Frame(TNDSolutionMessage{7, QStringLiteral("<project/>")});
  QByteArray stream;
  for (int i = 0; i < 5000; ++i)
    stream += login + solution;
  for (auto _ : state) {
    // 5,000 login and solution pairs give 10,000 frames, all fed in a single read.
    if (DecodeChunks(stream, stream.size()) != 10000) state.SkipWithError("lost frames");
  }
  state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_DecodeSmallFramesInOneChunk)->Unit(benchmark::kMillisecond);

}  // namespace
