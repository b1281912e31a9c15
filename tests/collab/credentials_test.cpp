/*
 * Checks the password helpers: PasswordHash turns text into an upper-case hex SHA-512 digest of
 * its UTF-8 bytes, BytesToHex writes bytes as hex, IsValidCredential judges a login or password,
 * and the password-entry functions make, check and describe stored entries. An entry is either
 * salted, "pbkdf2-sha512$count$salt$key" with its iteration count inside, or legacy, the bare
 * digest itself. CheckPasswordEntry reports both whether a digest matches and whether the stored
 * entry should be derived again at the current iteration count.
 */
#include "collab/Credentials.h"
#include "collab/PasswordEntry.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

namespace {

// Anchored at both ends, so a digest of 127 or 129 digits, or one with any lower-case letter,
// fails the match.
const QRegularExpression UpperHex128(QStringLiteral("^[0-9A-F]{128}$"));

}  // namespace

TEST(CollabCredentials, PasswordHashIsTheUpperCaseSha512OfTheUtf8Bytes)
{
  // SHA-512 of the empty text, a known value.
  EXPECT_EQ(PasswordHash(QString()),
            QStringLiteral("CF83E1357EEFB8BDF1542850D66D8007D620E4050B5715DC83F4A921D36CE9CE"
                           "47D0D13C5D85F2B0FF8318D2877EEC2F63B931BD47417A81A538327AF927DA3E"));
  // Non-ASCII input included: the digest always has the same shape, whatever bytes the text
  // encodes to.
  for (const QString& text : {QStringLiteral("abcd"), QStringLiteral("zażółć gęślą jaźń")})
    EXPECT_TRUE(UpperHex128.match(PasswordHash(text)).hasMatch()) << text.toStdString();
  // Changing the case of one letter changes the digest, so the text is hashed as given, not
  // folded.
  EXPECT_NE(PasswordHash(QStringLiteral("abcd")), PasswordHash(QStringLiteral("abcD")));
}

TEST(CollabCredentials, BytesToHexWritesTwoUpperCaseDigitsPerByte)
{
  // Each byte gives exactly two digits, leading zero kept: 0x00 gives "00" and 0x0f gives "0F";
  // the length 4 is passed so the leading NUL byte is counted.
  EXPECT_EQ(BytesToHex(QByteArray("\x00\x0f\xab\xff", 4)), QStringLiteral("000FABFF"));
  EXPECT_EQ(BytesToHex(QByteArray()), QString());
}

TEST(CollabCredentials, ACredentialHasFourBytesAndNoSpace)
{
  struct TCase {
    QString Text;
    bool Valid;
  };
  // The cases count UTF-8 bytes, not characters: "zó" is three bytes and refused, "żó" is four and
  // accepted; a space anywhere is refused while a tab is not.
  const TCase cases[] = {
      {QStringLiteral("abc"), false},
      {QStringLiteral("abcd"), true},
      {QStringLiteral("ab d"), false},
      {QStringLiteral(" abcd"), false},
      {QString(), false},
      {QStringLiteral("zó"), false},
      {QStringLiteral("żó"), true},
      {QStringLiteral("a\tbc"), true},
  };
  for (const TCase& c : cases)
    EXPECT_EQ(IsValidCredential(c.Text), c.Valid) << c.Text.toStdString();
}

TEST(CollabPasswordEntry, ANewEntryIsSaltedAndAcceptsOnlyItsDigest)
{
  const QString digest = PasswordHash(QStringLiteral("secret"));
  // Three iterations keep the test fast; the count is written into the entry as its second field.
  const QByteArray first = MakePasswordEntry(digest, 3);
  const QByteArray second = MakePasswordEntry(digest, 3);
  // The scheme name, the iteration count, a 32-digit salt and a 128-digit derived key, separated
  // by dollar signs.
  EXPECT_TRUE(QRegularExpression(QStringLiteral("^pbkdf2-sha512\\$3\\$[0-9A-F]{32}\\$[0-9A-F]{128}$"))
                  .match(QString::fromLatin1(first))
                  .hasMatch())
      << first.toStdString();
  EXPECT_NE(first, second) << "each entry has its own salt";
  for (const QByteArray& entry : {first, second}) {
    // Checked at the count it was made with, so no upgrade is asked for.
    const TNDPasswordCheck right = CheckPasswordEntry(entry, digest, 3);
    EXPECT_TRUE(right.Accepted);
    EXPECT_FALSE(right.WantsUpgrade);
    // The digest of a password that differs only in case is refused.
    EXPECT_FALSE(CheckPasswordEntry(entry, PasswordHash(QStringLiteral("Secret")), 3).Accepted);
  }
  // PasswordEntryInfo reads the form and the count from the entry alone, without any digest.
  const TNDPasswordEntryInfo info = PasswordEntryInfo(first);
  EXPECT_EQ(info.Form, TNDPasswordEntryForm::Pbkdf2);
  EXPECT_EQ(info.Iterations, 3);
}

TEST(CollabPasswordEntry, ALegacyEntryIsTheDigestAndWantsAnUpgrade)
{
  const QString digest = PasswordHash(QStringLiteral("secret"));
  // The legacy form is the 128-digit digest as Latin-1 bytes, with no scheme, count or salt.
  const QByteArray legacy = digest.toLatin1();
  EXPECT_EQ(PasswordEntryInfo(legacy).Form, TNDPasswordEntryForm::Legacy);
  const TNDPasswordCheck check = CheckPasswordEntry(legacy, digest, 3);
  EXPECT_TRUE(check.Accepted);
  // Accepted, and flagged for derivation into the salted form whatever the current count.
  EXPECT_TRUE(check.WantsUpgrade);
  const TNDPasswordCheck wrong = CheckPasswordEntry(legacy, PasswordHash(QStringLiteral("other")), 3);
  EXPECT_FALSE(wrong.Accepted);
  // A wrong password asks for no upgrade either.
  EXPECT_FALSE(wrong.WantsUpgrade);
}

// An entry of another strength (the 210,000 iterations of earlier versions) still signs in and
// asks to be re-derived at the current strength; a wrong password asks for nothing.
TEST(CollabPasswordEntry, AnEntryOfAnotherStrengthWantsAnUpgrade)
{
  const QString digest = PasswordHash(QStringLiteral("secret"));
  const QByteArray older = MakePasswordEntry(digest, 5);
  const struct {
    std::int32_t Current;
    bool Upgrade;
  } cases[] = {{5, false}, {4, true}, {6, true}};
  for (const auto& c : cases) {
    const TNDPasswordCheck check = CheckPasswordEntry(older, digest, c.Current);
    EXPECT_TRUE(check.Accepted) << c.Current;
    EXPECT_EQ(check.WantsUpgrade, c.Upgrade) << c.Current;
    EXPECT_FALSE(CheckPasswordEntry(older, PasswordHash(QStringLiteral("other")), c.Current).WantsUpgrade);
  }
}

TEST(CollabPasswordEntry, MalformedEntriesAndDigestsAreRefused)
{
  const QString digest = PasswordHash(QStringLiteral("secret"));
  const QByteArray good = MakePasswordEntry(digest, 2);
  // Split at '$', a good entry gives the scheme, count, salt and key in parts[0] to parts[3]; the
  // bad entries below reuse them so that each carries a single fault.
  const QList<QByteArray> parts = good.split('$');
  // In order: empty; no key; another scheme; count 0; count below 0; a count too large; an empty
  // salt; a key cut to 126 digits; a key whose first digit is not hex; and a legacy digest one
  // digit short.
  const QByteArray badEntries[] = {
      QByteArray(),
      QByteArray("pbkdf2-sha512$2$") + parts[2],
      QByteArray("pbkdf2-sha256$2$") + parts[2] + '$' + parts[3],
      QByteArray("pbkdf2-sha512$0$") + parts[2] + '$' + parts[3],
      QByteArray("pbkdf2-sha512$-2$") + parts[2] + '$' + parts[3],
      QByteArray("pbkdf2-sha512$99999999$") + parts[2] + '$' + parts[3],
      QByteArray("pbkdf2-sha512$2$$") + parts[3],
      QByteArray("pbkdf2-sha512$2$") + parts[2] + '$' + parts[3].left(126),
      QByteArray("pbkdf2-sha512$2$") + parts[2] + "$G" + parts[3].mid(1),
      digest.toLatin1().left(127),
  };
  // Each is refused and also described as invalid, so no malformed entry counts as legacy by
  // accident.
  for (const QByteArray& entry : badEntries) {
    EXPECT_FALSE(CheckPasswordEntry(entry, digest, 2).Accepted) << entry.toStdString();
    EXPECT_EQ(PasswordEntryInfo(entry).Form, TNDPasswordEntryForm::Invalid) << entry.toStdString();
  }
  // The digest must be exactly what PasswordHash gives: lower case or cut is refused, for both
  // forms, as the stored digest was compared byte for byte before.
  for (const QString& badDigest : {digest.toLower(), digest.left(127), QString()}) {
    // Each bad digest is refused against the salted entry and against the legacy one alike.
    EXPECT_FALSE(CheckPasswordEntry(good, badDigest, 2).Accepted);
    EXPECT_FALSE(CheckPasswordEntry(digest.toLatin1(), badDigest, 2).Accepted);
  }
}
