/*
 * These tests cover a frame decoder that splits a byte stream into frames and sorts each into one
 * of three kinds for a given receiver: a decoded message, an ignored frame or a violation. Bytes
 * go in through Feed, and each Next returns the next finished frame or nothing. BufferedBytes
 * shows how much the decoder is holding, and Violated shows whether the stream has been refused.
 * The tests check that how the bytes are split never changes the result, that skipped payloads are
 * not buffered, that every length limit holds at its edge, and that nothing comes out after a
 * violation.
 */
#include "ProtocolTestUtil.h"

#include "collab/Credentials.h"

#include <gtest/gtest.h>

using namespace ProtocolLimits;
using TKind = TNDDecodedFrame::TKind;

namespace {

// One frame of every kind, in both directions, plus frames with codes nobody handles.
struct TStream {
  // The whole stream: known frames with unknown-code frames between them.
  QByteArray Bytes;
  // The messages a student receiver must decode, in stream order; IsCommandFor sorts each message
  // into this list or the next.
  std::vector<TNDProtocolMessage> ForStudent;
  std::vector<TNDProtocolMessage> ForTeacher;
  // How many frames no receiver handles, whatever its direction.
  int Unknown = 0;
};

// The 5000-character start project and the 9000-character solution make payloads longer than the
// 4099-byte chunks, so a chunk can end inside a payload.
TStream MixedStream()
{
  TNDAcceptMessage accept;
  accept.UserId = 12;
  accept.ServerTime = 46005.25;
  accept.Duration = 600;
  accept.StartProject = QString(5000, u'p');
  accept.TestName = QStringLiteral("Tablice");
  accept.Login = QStringLiteral("ala");
  accept.DisplayName = QStringLiteral("Ala Nowak");
  // One message of each of the seven kinds; the login uses the hash of an empty password.
  const std::vector<TNDProtocolMessage> messages = {
      TNDLoginMessage{"ala", PasswordHash(QString())},
      accept,
      TNDAddTimeMessage{-60},
      TNDCollectMessage{},
      TNDSolutionMessage{12, QString(9000, u's')},
      TNDRejectMessage{},
      TNDEndTestMessage{},
  };
  TStream s;
  // A frame with code 0 and no payload comes first, so the decoder has to skip before it sees any
  // message.
  s.Bytes = RawFrame(0, {});
  for (const TNDProtocolMessage& m : messages) {
    s.Bytes += Encoded(m);
    (IsCommandFor(TNDProtocolReceiver::Teacher, CommandOf(m)) ? s.ForTeacher : s.ForStudent).push_back(m);
    // After each message comes a code-8 frame, so an unknown frame sits between every two known
    // ones.
    s.Bytes += RawFrame(8, "abc");
  }
  // The 70000-byte code-255 payload spans many chunks of every tested size.
  s.Bytes += RawFrame(255, QByteArray(70000, 'z'));
  // The count is the leading code-0 frame, the seven code-8 frames and the trailing code-255
  // frame: 1 + 7 + 1 = 9.
  s.Unknown = 1 + static_cast<int>(messages.size()) + 1;
  return s;
}

}  // namespace

// Byte by byte, a few bytes at a time or all at once: the same messages in the same order, the
// codes of the other direction (every code, for a copy in no session) and codes 0, 8 and 255
// skipped without losing step.
TEST(CollabFrameDecoder, AnyChunkingYieldsTheSameMessagesAndSkipsOtherCodes)
{
  const TStream stream = MixedStream();
  // A Nobody receiver decodes no message, so it ignores every known frame as well.
  const std::vector<TNDProtocolMessage> none;
  const int all = static_cast<int>(stream.ForStudent.size() + stream.ForTeacher.size());
  for (TNDProtocolReceiver receiver :
       {TNDProtocolReceiver::Student, TNDProtocolReceiver::Teacher, TNDProtocolReceiver::Nobody}) {
    const auto& expected = receiver == TNDProtocolReceiver::Student   ? stream.ForStudent
                           : receiver == TNDProtocolReceiver::Teacher ? stream.ForTeacher
                                                                      : none;
    // For example, if two of the seven messages are for the teacher, a student receiver expects 9
    // + 2 = 11 ignored frames.
    const int otherDirection = all - static_cast<int>(expected.size());
    // A chunk of 0 stands for the whole stream fed at once. The odd size 4099 makes chunk edges
    // fall at varied points inside headers and payloads.
    for (qsizetype chunk : {qsizetype(1), qsizetype(5), qsizetype(4099), qsizetype(0)}) {
      SCOPED_TRACE(testing::Message() << "receiver " << int(receiver) << ", chunk " << chunk);
      std::vector<TNDProtocolMessage> messages;
      int ignored = 0;
      for (const TNDDecodedFrame& frame : DecodeAll(receiver, stream.Bytes, chunk)) {
        // Stops this receiver and chunk size at the first violation and shows the decoder's
        // reason.
        ASSERT_NE(frame.Kind, TKind::Violation) << frame.Error.toStdString();
        if (frame.Kind == TKind::Message)
          messages.push_back(frame.Message);
        else
          ++ignored;
      }
      EXPECT_EQ(messages, expected);
      EXPECT_EQ(ignored, stream.Unknown + otherDirection);
    }
  }
}

TEST(CollabFrameDecoder, ASkippedFrameIsDiscardedAsItArrives)
{
  TNDFrameDecoder decoder(TNDProtocolReceiver::Student);
  // A 4 MiB solution sent to a student is in the other direction, so only its header is fed here.
  decoder.Feed(RawHeader(scSolution, 4 * 1024 * 1024));
  // The verdict comes from the header alone, before any of the payload has arrived.
  auto frame = decoder.Next();
  ASSERT_TRUE(frame);
  EXPECT_EQ(frame->Kind, TKind::Ignored);
  EXPECT_EQ(frame->Code, scSolution);
  const QByteArray chunk(64 * 1024, 's');
  // 64 chunks of 64 KiB make exactly 4 MiB, so the last chunk ends the skipped payload. Each chunk
  // is dropped on arrival and nothing is buffered.
  for (int i = 0; i < 64; ++i) {
    decoder.Feed(chunk);
    EXPECT_FALSE(decoder.Next());
    ASSERT_EQ(decoder.BufferedBytes(), 0);
  }
  // The next byte after the skip starts a new header. The three bytes of the collect frame are
  // fewer than a header.
  decoder.Feed(Encoded(TNDAddTimeMessage{1}) + Encoded(TNDCollectMessage{}).left(3));
  frame = decoder.Next();
  ASSERT_TRUE(frame);
  EXPECT_EQ(frame->Message, TNDProtocolMessage(TNDAddTimeMessage{1}));
  EXPECT_FALSE(decoder.Next()) << "half a header is not a frame";
}

// Limits on the length are enforced from the header alone, before the payload arrives; layout
// faults once the whole frame is in. Each edge is accepted and one past it refused.
TEST(CollabFrameDecoder, LimitsAreCheckedAtTheEdgeAndOnePast)
{
  // A hash 128 bytes long; the cases below refuse 127 and 129.
  const QByteArray digest = PasswordHash(QStringLiteral("abcd")).toLatin1();
  // The first 20 bytes are three numbers of 4, 8 and 8 bytes. The test-name case reuses them with
  // left(20) before its own texts.
  const QByteArray acceptHead = LittleEndian<std::uint32_t>(1) + LittleEndian<std::uint64_t>(0)
                                + LittleEndian<std::int64_t>(60) + Text("<p/>") + Text("t") + Text("l") + Text("d");
  // Writes the count apart from the indexes, so the two can disagree.
  auto blocked = [&](std::int64_t count, std::vector<std::int32_t> indexes) {
    QByteArray p = acceptHead + LittleEndian(count);
    for (std::int32_t i : indexes)
      p += LittleEndian(i);
    return RawFrame(scAccept, p);
  };
  // The indexes 0 through 80: 81 entries, the most an accept may carry.
  std::vector<std::int32_t> all81(81);
  for (int i = 0; i < 81; ++i)
    all81[i] = i;
  // A solution payload: user id 3 followed by one text per piece.
  auto pieces = [](std::vector<qsizetype> sizes) {
    QByteArray p = LittleEndian<std::uint32_t>(3);
    for (qsizetype n : sizes)
      p += Text(QByteArray(n, 'q'));
    return RawFrame(scSolution, p);
  };
  // As many full-size pieces as fit in ProjectBytes. When ProjectBytes is a whole multiple of
  // SolutionPieceBytes, they add up to exactly ProjectBytes, and the extra byte in overProject
  // goes one past it.
  std::vector<qsizetype> fullProject(ProjectBytes / SolutionPieceBytes, SolutionPieceBytes);
  std::vector<qsizetype> overProject = fullProject;
  overProject.push_back(1);
  const auto T = TNDProtocolReceiver::Teacher;
  const auto S = TNDProtocolReceiver::Student;
  struct TCase {
    const char* Name;
    TNDProtocolReceiver Receiver;
    QByteArray Bytes;
    TKind Kind;
  };
  // Cases built with RawHeader carry no payload, so their verdict must come from the length in the
  // header alone.
  const TCase cases[] = {
      {"add time of 8 bytes", S, RawFrame(scAddTime, QByteArray(8, '\1')), TKind::Message},
      {"add time of 7 bytes", S, RawHeader(scAddTime, 7), TKind::Violation},
      {"add time of 9 bytes", S, RawHeader(scAddTime, 9), TKind::Violation},
      {"collect with a byte", S, RawHeader(scCollect, 1), TKind::Violation},
      {"reject with a byte", S, RawHeader(scReject, 1), TKind::Violation},
      {"end of test with a byte", S, RawHeader(scEndTest, 1), TKind::Violation},
      {"login near 2^32", T, RawHeader(scLogin, 0xFFFFFFFF), TKind::Violation},
      {"login one past its longest", T, RawHeader(scLogin, LoginPayload + 1), TKind::Violation},
      {"solution near 2^32", T, RawHeader(scSolution, 0xFFFFFFF0), TKind::Violation},
      {"solution one past its longest", T, RawHeader(scSolution, SolutionPayload + 1), TKind::Violation},
      {"accept one past its longest", S, RawHeader(scAccept, AcceptPayload + 1), TKind::Violation},
      {"skipped code at the longest", S, RawHeader(200, LongestPayload), TKind::Ignored},
      {"skipped code one past the longest", S, RawHeader(200, LongestPayload + 1), TKind::Violation},
      {"wrong direction one past the longest", T, RawHeader(scAccept, LongestPayload + 1), TKind::Violation},
      {"login of 4096 bytes", T, RawFrame(scLogin, Text(QByteArray(4096, 'l')) + Text(digest)), TKind::Message},
      {"login of 4097 bytes", T, RawFrame(scLogin, Text(QByteArray(4097, 'l')) + Text(digest)), TKind::Violation},
      {"login count near 2^32", T, RawFrame(scLogin, LittleEndian(0xFFFFFFFFu) + Text(digest)), TKind::Violation},
      {"digest of 127", T, RawFrame(scLogin, Text("l") + Text(digest.left(127)) + "x"), TKind::Violation},
      {"digest of 129", T, RawFrame(scLogin, Text("") + Text(digest + "A")), TKind::Violation},
      {"a byte after the digest", T, RawFrame(scLogin, Text("l") + Text(digest) + "x"), TKind::Violation},
      {"lower-case digest", T, RawFrame(scLogin, Text("l") + Text(digest.toLower())), TKind::Violation},
      {"no blocked actions", S, blocked(0, {}), TKind::Message},
      {"81 blocked actions", S, blocked(81, all81), TKind::Message},
      {"82 blocked actions", S, blocked(82, all81), TKind::Violation},
      {"-1 blocked actions", S, blocked(-1, {}), TKind::Violation},
      {"blocked action 80", S, blocked(1, {80}), TKind::Message},
      {"blocked action 81", S, blocked(1, {81}), TKind::Violation},
      {"blocked action -1", S, blocked(1, {-1}), TKind::Violation},
      {"fewer indexes than counted", S, blocked(2, {5}), TKind::Violation},
      {"a byte after the indexes", S, RawFrame(scAccept, blocked(1, {5}).mid(HeaderBytes) + "x"), TKind::Violation},
      {"test name of 4097 bytes", S,
       RawFrame(scAccept, acceptHead.left(20) + Text("<p/>") + Text(QByteArray(4097, 't')) + Text("l") + Text("d")
                              + LittleEndian<std::int64_t>(0)),
       TKind::Violation},
      {"accept cut inside a text", S, RawFrame(scAccept, acceptHead.left(30)), TKind::Violation},
      {"piece of 4096 bytes", T, pieces({4096, 1}), TKind::Message},
      {"piece of 4097 bytes", T, pieces({4097}), TKind::Violation},
      {"piece of no bytes", T, pieces({3, 0}), TKind::Violation},
      {"piece longer than the payload", T, RawFrame(scSolution, LittleEndian<std::uint32_t>(3) + Text("ab").left(5)),
       TKind::Violation},
      {"three bytes after the user id", T, RawFrame(scSolution, LittleEndian<std::uint32_t>(3) + "abc"),
       TKind::Violation},
      {"hand-in of 16 MiB", T, pieces(fullProject), TKind::Message},
      {"hand-in of 16 MiB + 1", T, pieces(overProject), TKind::Violation},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const auto frames = DecodeAll(c.Receiver, c.Bytes);
    // Every case yields exactly one frame, whether judged on the header or on the whole frame.
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].Kind, c.Kind) << frames[0].Error.toStdString();
    // An error text goes with a violation and only with a violation.
    EXPECT_EQ(frames[0].Error.isEmpty(), c.Kind != TKind::Violation);
  }
}

// A frame is handled only when all of it is there; a violation ends the stream for good.
TEST(CollabFrameDecoder, NothingIsTakenFromAPartialFrameOrAfterAViolation)
{
  const QByteArray frame = Encoded(TNDSolutionMessage{4, QString(10000, u'h')});
  TNDFrameDecoder decoder(TNDProtocolReceiver::Teacher);
  // All but the last byte gives no frame, and every byte stays buffered.
  decoder.Feed(frame.left(frame.size() - 1));
  EXPECT_FALSE(decoder.Next());
  EXPECT_EQ(decoder.BufferedBytes(), frame.size() - 1);
  // The last byte completes the solution. A login header announcing 3 bytes follows, and then a
  // valid solution that must never come out.
  decoder.Feed(frame.right(1) + RawHeader(scLogin, 3) + Encoded(TNDSolutionMessage{4, QStringLiteral("x")}));
  auto first = decoder.Next();
  ASSERT_TRUE(first);
  // Shows that the buffered bytes and the byte fed later were joined into one payload.
  EXPECT_EQ(std::get<TNDSolutionMessage>(first->Message).Project.size(), 10000);
  auto second = decoder.Next();
  ASSERT_TRUE(second);
  EXPECT_EQ(second->Kind, TKind::Violation);
  EXPECT_TRUE(decoder.Violated());
  EXPECT_FALSE(decoder.Next());
  // Bytes fed after the violation are dropped instead of buffered.
  decoder.Feed(Encoded(TNDSolutionMessage{4, QStringLiteral("y")}));
  EXPECT_FALSE(decoder.Next());
  EXPECT_EQ(decoder.BufferedBytes(), 0);
}
