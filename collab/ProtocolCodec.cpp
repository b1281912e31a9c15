/*
 * Turns protocol messages into frames, and complete payloads back into messages. All integers are
 * little-endian, and every text is a 32-bit byte count followed by its bytes. EncodeFrame reserves
 * the six-byte header, lets EncodePayload append the fields, then fills in the code and the
 * length. On receipt, PayloadLengthAllowed vets a declared length, and DecodePayload reads one
 * whole payload through a single TPayloadReader. The encoders check texts, counts, indexes and the
 * digest against the same limits the decoders use.
 */
#include "collab/ProtocolCodec.h"

#include <cstring>
#include <type_traits>

using namespace ProtocolLimits;

namespace {

template <typename T>
void AppendLittleEndian(QByteArray& out, T value)
{
  using U = std::make_unsigned_t<T>;
  // Going through the unsigned type makes the right shifts fill with zeros, so a negative value
  // goes out as its two's complement bytes; int32 -1 becomes FF FF FF FF.
  U bits = static_cast<U>(value);
  char bytes[sizeof(T)];
  for (std::size_t i = 0; i < sizeof(T); ++i) {
    bytes[i] = static_cast<char>(bits & 0xFF);
    bits = static_cast<U>(bits >> 8);
  }
  out.append(bytes, sizeof(T));
}

void AppendDouble(QByteArray& out, double value)
{
  std::uint64_t bits = 0;
  // The double's bit pattern is copied, not converted, and sent like a 64-bit integer; ReadDouble
  // reverses this exactly.
  std::memcpy(&bits, &value, sizeof bits);
  AppendLittleEndian(out, bits);
}

void AppendText(QByteArray& out, QByteArrayView bytes)
{
  // The count is the byte length, not a character count; each caller has already checked the bytes
  // against their limit.
  AppendLittleEndian(out, static_cast<std::uint32_t>(bytes.size()));
  out.append(bytes.data(), bytes.size());
}

bool IsDigest(QStringView digest)
{
  if (digest.size() != DigestChars) return false;
  for (QChar c : digest)
    if (!((c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'F'))) return false;
  return true;
}

bool CheckTextLength(const char* field, qsizetype size, qsizetype limit, QString& error)
{
  if (size <= limit) return true;
  error = QStringLiteral("The %1 is %2 bytes long; at most %3 bytes can be sent.")
              .arg(QLatin1String(field))
              .arg(size)
              .arg(limit);
  return false;
}

// Bounded little-endian reads over one complete payload; the first failed read stays failed and
// names its field.
class TPayloadReader {
public:
  TPayloadReader(const char* data, qsizetype size) : FData(data), FSize(size) {}

  qsizetype Remaining() const { return FSize - FOffset; }
  bool Failed() const { return !FError.isEmpty(); }
  const QString& Error() const { return FError; }

  template <typename T>
  T Read(const char* field)
  {
    // After any failure every later read returns a zero value without moving the offset, so a
    // decoder may read all its fields and test Failed once.
    if (!Need(sizeof(T), field)) return T{};
    std::make_unsigned_t<T> bits = 0;
    // Bytes are folded from the last down to the first, so the first byte ends least significant:
    // 01 02 00 00 reads as 513.
    for (std::size_t i = sizeof(T); i-- > 0;)
      bits = static_cast<std::make_unsigned_t<T>>((bits << 8) | static_cast<unsigned char>(FData[FOffset + i]));
    FOffset += sizeof(T);
    return static_cast<T>(bits);
  }

  double ReadDouble(const char* field)
  {
    const std::uint64_t bits = Read<std::uint64_t>(field);
    double value = 0;
    std::memcpy(&value, &bits, sizeof value);
    return value;
  }

  // A counted text of at most LIMIT bytes (and at least MINIMUM), as a view into the payload.
  QByteArrayView ReadText(const char* field, qsizetype limit, qsizetype minimum = 0)
  {
    const std::uint32_t size = Read<std::uint32_t>(field);
    if (Failed()) return {};
    // The count is compared as a 64-bit number before any byte is taken, so a count near 4 GB is
    // refused with its own message rather than as a short payload.
    if (size > static_cast<std::uint64_t>(limit) || size < static_cast<std::uint64_t>(minimum)) {
      Fail(QStringLiteral("the %1 has %2 bytes, outside %3 to %4")
               .arg(QLatin1String(field))
               .arg(size)
               .arg(minimum)
               .arg(limit));
      return {};
    }
    if (!Need(size, field)) return {};
    // The view points into the caller's payload and lives only as long as that buffer; every
    // decoder copies it into a QString or QByteArray at once.
    const QByteArrayView text(FData + FOffset, size);
    FOffset += size;
    return text;
  }

  void Fail(const QString& problem)
  {
    // Only the first problem is kept, so the error names the field where decoding first went
    // wrong.
    if (FError.isEmpty()) FError = problem;
  }

private:
  bool Need(qsizetype bytes, const char* field)
  {
    if (Failed()) return false;
    if (Remaining() >= bytes) return true;
    Fail(QStringLiteral("the payload ends inside the %1").arg(QLatin1String(field)));
    return false;
  }

  const char* FData;
  qsizetype FSize;
  qsizetype FOffset = 0;
  QString FError;
};

bool EncodeAccept(const TNDAcceptMessage& m, QByteArray& payload, QString& error)
{
  const QByteArray project = m.StartProject.toUtf8();
  const QByteArray testName = m.TestName.toUtf8();
  const QByteArray login = m.Login.toUtf8();
  const QByteArray displayName = m.DisplayName.toUtf8();
  // Each text is measured in its UTF-8 bytes, which can exceed its character count. The first
  // over-long field stops encoding while PAYLOAD is still untouched.
  if (!CheckTextLength("starting project", project.size(), ProjectBytes, error)
      || !CheckTextLength("test name", testName.size(), NameBytes, error)
      || !CheckTextLength("login", login.size(), NameBytes, error)
      || !CheckTextLength("display name", displayName.size(), NameBytes, error))
    return false;
  if (static_cast<std::int64_t>(m.BlockedActions.size()) > BlockedActionCount) {
    error = QStringLiteral("%1 blocked actions cannot be sent; at most %2 exist.")
                .arg(m.BlockedActions.size())
                .arg(BlockedActionCount);
    return false;
  }
  for (std::int32_t index : m.BlockedActions)
    if (index < 0 || index >= BlockedActionCount) {
      error = QStringLiteral("The blocked action index %1 is outside 0 to %2.").arg(index).arg(BlockedActionCount - 1);
      return false;
    }
  // Field order must match DecodeAccept and the minimum in PayloadLengthAllowed: id 4, time 8,
  // duration 8, four counted texts, an 8-byte count, then 4 bytes per index.
  AppendLittleEndian(payload, m.UserId);
  AppendDouble(payload, m.ServerTime);
  AppendLittleEndian(payload, m.Duration);
  AppendText(payload, project);
  AppendText(payload, testName);
  AppendText(payload, login);
  AppendText(payload, displayName);
  AppendLittleEndian(payload, static_cast<std::int64_t>(m.BlockedActions.size()));
  for (std::int32_t index : m.BlockedActions)
    AppendLittleEndian(payload, index);
  return true;
}

bool EncodeLogin(const TNDLoginMessage& m, QByteArray& payload, QString& error)
{
  if (!CheckTextLength("login", m.Login.size(), NameBytes, error)) return false;
  if (!IsDigest(m.Digest)) {
    error = QStringLiteral("The password digest must be 128 upper-case hexadecimal digits.");
    return false;
  }
  AppendText(payload, m.Login);
  AppendText(payload, m.Digest.toLatin1());
  return true;
}

bool EncodeSolution(const TNDSolutionMessage& m, QByteArray& payload, QString& error)
{
  const QByteArray project = m.Project.toUtf8();
  if (!CheckTextLength("project", project.size(), ProjectBytes, error)) return false;
  // Reserves the id, the bytes and one count per piece. That is one count too many when the size
  // is a multiple of the piece size: 8192 bytes reserve 3 counts for 2 pieces.
  payload.reserve(4 + project.size() + (project.size() / SolutionPieceBytes + 1) * TextCountBytes);
  AppendLittleEndian(payload, m.UserId);
  // Pieces hold at most 4096 bytes. A project of 10000 bytes goes as 4096, 4096 and 1808 bytes, a
  // payload of 4 + 3*4 + 10000 = 10016 bytes. An empty project sends the user id alone.
  for (qsizetype from = 0; from < project.size(); from += SolutionPieceBytes)
    AppendText(payload, QByteArrayView(project).sliced(from, qMin(SolutionPieceBytes, project.size() - from)));
  return true;
}

bool EncodePayload(const TNDProtocolMessage& message, QByteArray& payload, QString& error)
{
  if (const auto* m = std::get_if<TNDAddTimeMessage>(&message)) {
    AppendLittleEndian(payload, m->Seconds);
    return true;
  }
  if (const auto* m = std::get_if<TNDAcceptMessage>(&message)) return EncodeAccept(*m, payload, error);
  if (const auto* m = std::get_if<TNDLoginMessage>(&message)) return EncodeLogin(*m, payload, error);
  if (const auto* m = std::get_if<TNDSolutionMessage>(&message)) return EncodeSolution(*m, payload, error);
  return true;  // collect, reject and end of test have no payload
}

TNDAcceptMessage DecodeAccept(TPayloadReader& r)
{
  TNDAcceptMessage m;
  m.UserId = r.Read<std::uint32_t>("user id");
  m.ServerTime = r.ReadDouble("server time");
  m.Duration = r.Read<std::int64_t>("duration");
  m.StartProject = QString::fromUtf8(r.ReadText("starting project", ProjectBytes));
  m.TestName = QString::fromUtf8(r.ReadText("test name", NameBytes));
  m.Login = QString::fromUtf8(r.ReadText("login", NameBytes));
  m.DisplayName = QString::fromUtf8(r.ReadText("display name", NameBytes));
  const std::int64_t count = r.Read<std::int64_t>("blocked action count");
  if (r.Failed()) return m;
  if (count < 0 || count > BlockedActionCount) {
    r.Fail(QStringLiteral("the blocked action count %1 is outside 0 to %2").arg(count).arg(BlockedActionCount));
    return m;
  }
  for (std::int64_t i = 0; i < count && !r.Failed(); ++i) {
    const std::int32_t index = r.Read<std::int32_t>("blocked action index");
    if (!r.Failed() && (index < 0 || index >= BlockedActionCount))
      r.Fail(QStringLiteral("the blocked action index %1 is outside 0 to %2").arg(index).arg(BlockedActionCount - 1));
    m.BlockedActions.push_back(index);
  }
  return m;
}

TNDLoginMessage DecodeLogin(TPayloadReader& r)
{
  TNDLoginMessage m;
  m.Login = r.ReadText("login", NameBytes).toByteArray();
  // Minimum and maximum are both 128, so the count must be exactly 128 before the digits
  // themselves are checked.
  const QByteArrayView digest = r.ReadText("password digest", DigestChars, DigestChars);
  m.Digest = QString::fromLatin1(digest);
  if (!r.Failed() && !IsDigest(m.Digest))
    r.Fail(QStringLiteral("the password digest is not 128 upper-case hexadecimal digits"));
  return m;
}

TNDSolutionMessage DecodeSolution(TPayloadReader& r)
{
  TNDSolutionMessage m;
  m.UserId = r.Read<std::uint32_t>("user id");
  QByteArray project;
  // The project can never be longer than the bytes that remain, so one reserve of that size avoids
  // regrowth.
  project.reserve(r.Remaining());
  while (r.Remaining() > 0 && !r.Failed()) {
    // Every byte after the user id must belong to a piece of 1 to 4096 bytes. A trailing fragment
    // too short for its count fails inside ReadText.
    project.append(r.ReadText("project piece", SolutionPieceBytes, 1));
    // The total is checked after each piece, so a project may reach exactly 16 MiB but not one
    // byte more.
    if (project.size() > ProjectBytes) r.Fail(QStringLiteral("the project is over %1 bytes").arg(ProjectBytes));
  }
  m.Project = QString::fromUtf8(project);
  return m;
}

}  // namespace

TNDSessionCommand CommandOf(const TNDProtocolMessage& message)
{
  // Indexed by the variant's alternative index, so this order has to follow the order of the
  // alternatives in TNDProtocolMessage.
  static constexpr TNDSessionCommand codes[] = {scAddTime, scCollect,  scAccept, scReject,
                                                scLogin,   scSolution, scEndTest};
  return codes[message.index()];
}

bool PayloadLengthAllowed(std::uint8_t code, std::uint64_t length, bool handled, QString& error)
{
  std::uint64_t minimum = 0;
  std::uint64_t maximum = LongestPayload;
  // A code that is not handled only has to stay within LongestPayload so it can be skipped; a
  // handled code gets its own bounds.
  if (handled) {
    switch (code) {
      case scAddTime: minimum = maximum = 8; break;
      case scCollect:
      case scReject:
      case scEndTest: minimum = maximum = 0; break;
      case scAccept:
        // At least 44 bytes: 4 + 8 + 8 for id, time and duration, four empty texts of 4 bytes
        // each, and an 8-byte count of zero.
        minimum = 4 + 8 + 8 + 4 * TextCountBytes + 8;
        maximum = AcceptPayload;
        break;
      case scLogin:
        // At least 136 bytes, which is two counts and the 128 digest digits with an empty login;
        // at most 4232.
        minimum = 2 * TextCountBytes + DigestChars;
        maximum = LoginPayload;
        break;
      case scSolution:
        minimum = 4;
        maximum = SolutionPayload;
        break;
      default: break;
    }
  }
  if (length >= minimum && length <= maximum) return true;
  error = QStringLiteral("A frame with code %1 has a payload of %2 bytes, outside %3 to %4.")
              .arg(code)
              .arg(length)
              .arg(minimum)
              .arg(maximum);
  return false;
}

bool EncodeFrame(const TNDProtocolMessage& message, QByteArray& frame, QString& error)
{
  QByteArray out(HeaderBytes, '\0');
  if (!EncodePayload(message, out, error)) return false;
  const std::uint32_t length = static_cast<std::uint32_t>(out.size() - HeaderBytes);
  out[0] = static_cast<char>(CommandOf(message));
  // Bytes 2 to 5 hold the length, least significant first: an 8-byte add-time payload gives 08 00
  // 00 00 in a 14-byte frame. Byte 1 stays 0.
  for (int i = 0; i < 4; ++i)
    out[2 + i] = static_cast<char>((length >> (8 * i)) & 0xFF);
  // FRAME is assigned only on success, so a refused message leaves the caller's frame as it was.
  frame = std::move(out);
  return true;
}

bool DecodePayload(std::uint8_t code, const char* payload, qsizetype size, TNDProtocolMessage& message, QString& error)
{
  TPayloadReader r(payload, size);
  switch (code) {
    case scAddTime: message = TNDAddTimeMessage{r.Read<std::int64_t>("seconds")}; break;
    case scCollect: message = TNDCollectMessage{}; break;
    case scAccept: message = DecodeAccept(r); break;
    case scReject: message = TNDRejectMessage{}; break;
    case scLogin: message = DecodeLogin(r); break;
    case scSolution: message = DecodeSolution(r); break;
    case scEndTest: message = TNDEndTestMessage{}; break;
    default: r.Fail(QStringLiteral("code %1 carries no message").arg(code)); break;
  }
  // A payload is accepted only when its layout uses every byte; leftover bytes after the last
  // field fail the whole frame.
  if (!r.Failed() && r.Remaining() > 0) r.Fail(QStringLiteral("%1 bytes follow the last field").arg(r.Remaining()));
  if (!r.Failed()) return true;
  error = QStringLiteral("A frame with code %1 does not match its layout: %2.").arg(code).arg(r.Error());
  return false;
}
