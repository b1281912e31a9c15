/*
 * Checks the frame codec without sockets: EncodeFrame writes a header holding the command code, a
 * zero byte and the payload length, followed by the payload, and DecodePayload turns a payload
 * back into a message. Each message kind is round-tripped against a payload built by hand, a long
 * hand-in is checked to be split into 4096-byte pieces that are joined as bytes, and invalid UTF-8
 * is checked for how it is read back. The last test holds the sender to the same limits DecodeAll
 * applies on the receiving side, and requires that a refused message leaves the output buffer
 * alone.
 */
#include "ProtocolTestUtil.h"

#include "collab/Credentials.h"

#include <gtest/gtest.h>

using namespace ProtocolLimits;

namespace {

QString Project(qsizetype bytes)
{
  // An ASCII text, so its UTF-8 size equals BYTES; a size of 0 gives an empty string and skips the
  // '<'.
  QString text(bytes, u'x');
  if (bytes > 0) text[0] = u'<';
  return text;
}

}  // namespace

// Each kind's frame with the fields where they belong, and decoding its payload gives it back.
TEST(CollabProtocolCodec, EveryKindEncodesToItsLayoutAndDecodesBack)
{
  // The same accept message with no blocked actions, whose payload then ends with a zero count and
  // no entries.
  TNDAcceptMessage noBlocked = SampleAccept();
  noBlocked.BlockedActions.clear();
  // Digest of the empty password, 128 characters long as checked at the end; an empty password
  // still travels as a full digest.
  const QByteArray emptyDigest = PasswordHash(QString()).toLatin1();
  struct TCase {
    const char* Name;
    TNDProtocolMessage Message;
    QByteArray Payload;
  };
  // Payloads are written out field by field, integers little-endian and texts through Text. In the
  // accept payload the blocked actions follow as a 64-bit count, here 3, then one 32-bit value
  // each.
  const TCase cases[] = {
      {"add time", TNDAddTimeMessage{300}, LittleEndian<std::int64_t>(300)},
      {"add negative time", TNDAddTimeMessage{-5}, QByteArray("\xFB\xFF\xFF\xFF\xFF\xFF\xFF\xFF", 8)},
      {"add no time", TNDAddTimeMessage{0}, QByteArray(8, '\0')},
      {"collect", TNDCollectMessage{}, {}},
      {"accept", SampleAccept(),
       LittleEndian<std::uint32_t>(0xA1B2C3D4) + LittleEndian(0xBFF4000000000000ULL) + LittleEndian<std::int64_t>(2700)
           + Text(SampleAccept().StartProject.toUtf8()) + Text("P\xC4\x99tle") + Text("jan.kowalski")
           + Text("Jan Kowalski") + LittleEndian<std::int64_t>(3) + LittleEndian<std::int32_t>(0)
           + LittleEndian<std::int32_t>(17) + LittleEndian<std::int32_t>(80)},
      {"accept, no blocked actions", noBlocked,
       LittleEndian<std::uint32_t>(0xA1B2C3D4) + LittleEndian(0xBFF4000000000000ULL) + LittleEndian<std::int64_t>(2700)
           + Text(SampleAccept().StartProject.toUtf8()) + Text("P\xC4\x99tle") + Text("jan.kowalski")
           + Text("Jan Kowalski") + LittleEndian<std::int64_t>(0)},
      {"reject", TNDRejectMessage{}, {}},
      {"login, empty password", TNDLoginMessage{"jan", QString::fromLatin1(emptyDigest)},
       Text("jan") + Text(emptyDigest)},
      {"solution of 4096 bytes", TNDSolutionMessage{7, Project(4096)},
       LittleEndian<std::uint32_t>(7) + Text(Project(4096).toUtf8())},
      {"solution of 4097 bytes", TNDSolutionMessage{7, Project(4097)},
       LittleEndian<std::uint32_t>(7) + Text(Project(4096).toUtf8()) + Text("x")},
      {"empty solution", TNDSolutionMessage{9, QString()}, LittleEndian<std::uint32_t>(9)},
      {"end of test", TNDEndTestMessage{}, {}},
  };
  // A 4097-byte hand-in becomes two text pieces, the first of 4096 bytes and the second holding
  // the last 'x'; an empty hand-in is the id alone.
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    QByteArray frame;
    QString error;
    ASSERT_TRUE(EncodeFrame(c.Message, frame, error)) << error.toStdString();
    // Byte 0 is the command code and byte 1 is zero.
    EXPECT_EQ(frame.left(2), QByteArray(1, static_cast<char>(CommandOf(c.Message))) + '\0');
    // Bytes 2 to 5 hold the payload length, little-endian.
    EXPECT_EQ(frame.mid(2, 4), LittleEndian(static_cast<std::uint32_t>(c.Payload.size())));
    EXPECT_EQ(frame.mid(HeaderBytes), c.Payload);
    TNDProtocolMessage decoded;
    // The payload is decoded on its own, with the command passed in separately as the header would
    // give it.
    ASSERT_TRUE(DecodePayload(CommandOf(c.Message), c.Payload.constData(), c.Payload.size(), decoded, error))
        << error.toStdString();
    EXPECT_EQ(decoded, c.Message);
  }
  EXPECT_EQ(emptyDigest.size(), 128);
}

// A hand-in is joined from its pieces as bytes, so a piece may end inside a character.
TEST(CollabProtocolCodec, SolutionPiecesAreJoinedBeforeTheTextIsDecoded)
{
  // 4095 one-byte characters plus the two-byte ż make 4097 bytes, so the first 4096-byte piece
  // ends after the first byte of ż.
  const QString project = QString(4095, u'a') + QStringLiteral("ż");  // the 2-byte ż straddles the pieces
  const QByteArray frame = Encoded(TNDSolutionMessage{1, project});
  // The header, 4 bytes of id, then each piece with four bytes ahead of it: 4 + 4096 for the first
  // and 4 + 1 for the second.
  EXPECT_EQ(frame.size(), HeaderBytes + 4 + (4 + 4096) + (4 + 1));
  TNDProtocolMessage decoded;
  QString error;
  ASSERT_TRUE(DecodePayload(scSolution, frame.constData() + HeaderBytes, frame.size() - HeaderBytes, decoded, error));
  // The round trip only matches if the pieces are joined as bytes first; decoding each piece as
  // text alone would spoil ż.
  EXPECT_EQ(std::get<TNDSolutionMessage>(decoded).Project, project);
}

TEST(CollabProtocolCodec, InvalidUtf8IsReplacedAndTheLoginKeptAsBytes)
{
  const QByteArray digest = PasswordHash(QStringLiteral("abcd")).toLatin1();
  // The 0xFF byte is not valid UTF-8, yet the login comes back byte for byte.
  const QByteArray login("jan\xFF", 4);
  const QByteArray payload = Text(login) + Text(digest);
  TNDProtocolMessage decoded;
  QString error;
  ASSERT_TRUE(DecodePayload(scLogin, payload.constData(), payload.size(), decoded, error));
  EXPECT_EQ(std::get<TNDLoginMessage>(decoded).Login, login);

  TNDAcceptMessage accept = SampleAccept();
  QByteArray frame = Encoded(accept);
  // The login field holds "jan.kowalski" in lower case, so the first match is the display name,
  // and 0xC0 replaces its 'J'.
  const qsizetype at = frame.indexOf("Jan Kowalski");
  frame[at] = '\xC0';
  ASSERT_TRUE(DecodePayload(scAccept, frame.constData() + HeaderBytes, frame.size() - HeaderBytes, decoded, error));
  // The broken byte is read as U+FFFD and the rest of the name survives.
  EXPECT_EQ(std::get<TNDAcceptMessage>(decoded).DisplayName, QStringLiteral("\uFFFDan Kowalski"));
}

// The sender refuses exactly what the receiver would refuse, and says which field is at fault.
TEST(CollabProtocolCodec, TheSenderRefusesFieldsBeyondTheLimits)
{
  const QString digest = PasswordHash(QStringLiteral("abcd"));
  // NameBytes ASCII characters, the largest login a sender may put out; name4kPlus1 is one byte
  // over.
  const QString name4k(NameBytes, u'n');
  const QString name4kPlus1 = name4k + u'n';
  const QString twoByteName = QString(NameBytes / 2, u'ł');  // 4096 bytes in UTF-8
  // Builds an accept message from SampleAccept with a single field changed, so each case fails for
  // one reason only.
  auto accept = [](auto change) {
    TNDAcceptMessage m = SampleAccept();
    change(m);
    return TNDProtocolMessage(m);
  };
  // Actions 0 to 80, 81 entries: the full list is sent, while an 82nd entry or the value 81 or -1
  // is refused.
  std::vector<std::int32_t> all81(81);
  for (int i = 0; i < 81; ++i)
    all81[i] = i;
  struct TCase {
    const char* Name;
    TNDProtocolMessage Message;
    bool Sent;
    const char* ErrorMentions;
  };
  const TCase cases[] = {
      {"login of 4096 bytes", TNDLoginMessage{name4k.toUtf8(), digest}, true, ""},
      {"login of 4097 bytes", TNDLoginMessage{name4kPlus1.toUtf8(), digest}, false, "login"},
      {"lower-case digest", TNDLoginMessage{"jan", digest.toLower()}, false, "digest"},
      {"short digest", TNDLoginMessage{"jan", digest.left(127)}, false, "digest"},
      {"test name of 4096 bytes", accept([&](auto& m) { m.TestName = twoByteName; }), true, ""},
      {"test name of 4098 bytes", accept([&](auto& m) { m.TestName = twoByteName + u'ł'; }), false, "test name"},
      {"display name of 4097 bytes", accept([&](auto& m) { m.DisplayName = name4kPlus1; }), false, "display name"},
      {"login sent back of 4097 bytes", accept([&](auto& m) { m.Login = name4kPlus1; }), false, "login"},
      {"81 blocked actions", accept([&](auto& m) { m.BlockedActions = all81; }), true, ""},
      {"82 blocked actions", accept([&](auto& m) { m.BlockedActions = all81, m.BlockedActions.push_back(0); }), false,
       "blocked actions"},
      {"blocked action 81", accept([](auto& m) { m.BlockedActions = {81}; }), false, "81"},
      {"blocked action -1", accept([](auto& m) { m.BlockedActions = {-1}; }), false, "-1"},
      {"hand-in of 16 MiB", TNDSolutionMessage{1, Project(ProjectBytes)}, true, ""},
      {"hand-in of 16 MiB + 1", TNDSolutionMessage{1, Project(ProjectBytes + 1)}, false, "project"},
      {"starting project of 16 MiB + 1", accept([](auto& m) { m.StartProject = Project(ProjectBytes + 1); }), false,
       "starting project"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // Preset so a refused message can be shown to leave the output buffer as it was.
    QByteArray frame("untouched");
    QString error;
    EXPECT_EQ(EncodeFrame(c.Message, frame, error), c.Sent) << error.toStdString();
    if (c.Sent) {
      // What is sent at the edge is taken whole by the receiver.
      const TNDProtocolReceiver receiver = IsCommandFor(TNDProtocolReceiver::Teacher, CommandOf(c.Message))
                                               ? TNDProtocolReceiver::Teacher
                                               : TNDProtocolReceiver::Student;
      // The frame goes to the teacher for commands IsCommandFor allows it and to the student
      // otherwise, so DecodeAll checks it as the side that would really get it.
      const auto frames = DecodeAll(receiver, frame);
      ASSERT_EQ(frames.size(), 1u);
      EXPECT_EQ(frames[0].Kind, TNDDecodedFrame::TKind::Message) << frames[0].Error.toStdString();
      EXPECT_EQ(frames[0].Message, c.Message);
    } else {
      EXPECT_EQ(frame, QByteArray("untouched"));
      // The error names the field, or for a bad blocked action the value itself.
      EXPECT_TRUE(error.contains(QLatin1String(c.ErrorMentions))) << error.toStdString();
    }
  }
}
