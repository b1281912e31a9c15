/*
 * Makes and checks stored password entries. A new entry is PBKDF2-HMAC-SHA512 over the raw bytes
 * of the hex digest, with a fresh random salt. A check either compares an old bare-digest entry
 * directly, or parses the four '$'-separated fields and derives the key again. Every field is
 * bounded before any derivation runs, and every comparison goes through SameBytes.
 */
#include "collab/PasswordEntry.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <QList>

#include <algorithm>

#include <stdexcept>

namespace {

constexpr int SaltBytes = 16;
constexpr int KeyBytes = 64;
constexpr int DigestHexDigits = 128;
const QByteArray Scheme = QByteArrayLiteral("pbkdf2-sha512");

bool IsHex(const QByteArray& text, bool upperOnly)
{
  for (char c : text) {
    const bool digit = c >= '0' && c <= '9';
    const bool upper = c >= 'A' && c <= 'F';
    const bool lower = c >= 'a' && c <= 'f';
    // With UPPERONLY the letters a to f fail; an empty text passes.
    if (!digit && !upper && !(lower && !upperOnly)) return false;
  }
  return true;
}

bool IsDigest(const QByteArray& digest) { return digest.size() == DigestHexDigits && IsHex(digest, true); }

// DIGESTBYTES are the 64 raw bytes decoded from the 128 hex digits, not the hex text itself.
QByteArray DeriveKey(const QByteArray& digestBytes, const QByteArray& salt, std::int32_t iterations)
{
  QByteArray key(KeyBytes, '\0');
  if (PKCS5_PBKDF2_HMAC(digestBytes.constData(), static_cast<int>(digestBytes.size()),
                        reinterpret_cast<const unsigned char*>(salt.constData()), static_cast<int>(salt.size()),
                        iterations, EVP_sha512(), KeyBytes, reinterpret_cast<unsigned char*>(key.data()))
      != 1)
    throw std::runtime_error("The password key could not be computed (OpenSSL).");
  return key;
}

struct TParsedEntry {
  std::int32_t Iterations = 0;
  QByteArray Salt;
  QByteArray Key;
};

bool ParseEntry(const QByteArray& entry, TParsedEntry& parsed)
{
  const QList<QByteArray> parts = entry.split('$');
  if (parts.size() != 4 || parts[0] != Scheme) return false;
  const QByteArray& iterations = parts[1];
  // At most nine digits keep toInt within int32, since 999999999 is below 2^31, so the range check
  // after it sees the true value.
  if (iterations.isEmpty() || iterations.size() > 9
      || !std::all_of(iterations.begin(), iterations.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return false;
  parsed.Iterations = iterations.toInt();
  if (parsed.Iterations < 1 || parsed.Iterations > MaxPasswordIterations) return false;
  const QByteArray& salt = parts[2];
  const QByteArray& key = parts[3];
  // The salt may be any nonzero even number of hex digits in either case, not only the 32 written
  // here; the key must be exactly 128 digits.
  if (salt.isEmpty() || salt.size() % 2 != 0 || !IsHex(salt, false)) return false;
  if (key.size() != KeyBytes * 2 || !IsHex(key, false)) return false;
  parsed.Salt = QByteArray::fromHex(salt);
  parsed.Key = QByteArray::fromHex(key);
  return true;
}

bool SameBytes(const QByteArray& a, const QByteArray& b)
{
  // Unequal sizes return false at once; equal sizes compare with CRYPTO_memcmp, whose time does
  // not depend on where the bytes differ.
  return a.size() == b.size() && CRYPTO_memcmp(a.constData(), b.constData(), static_cast<size_t>(a.size())) == 0;
}

}  // namespace

QByteArray MakePasswordEntry(const QString& digest, std::int32_t iterations)
{
  if (iterations < 1 || iterations > MaxPasswordIterations)
    throw std::invalid_argument("The number of password iterations is out of range.");
  QByteArray salt(SaltBytes, '\0');
  if (RAND_bytes(reinterpret_cast<unsigned char*>(salt.data()), SaltBytes) != 1)
    throw std::runtime_error("No random salt could be made for the password (OpenSSL).");
  const QByteArray key = DeriveKey(QByteArray::fromHex(digest.toLatin1()), salt, iterations);
  return Scheme + '$' + QByteArray::number(iterations) + '$' + salt.toHex().toUpper() + '$' + key.toHex().toUpper();
}

TNDPasswordCheck CheckPasswordEntry(const QByteArray& entry, const QString& digest, std::int32_t currentIterations)
{
  const QByteArray digestText = digest.toLatin1();
  // A digest that is not 128 upper-case digits is refused before the entry is looked at, with both
  // flags false.
  if (!IsDigest(digestText)) return {};
  // An old entry is the digest itself, compared as the bytes it is stored as.
  if (entry.size() == DigestHexDigits && IsHex(entry, false)) {
    // The comparison is byte for byte, so a legacy entry stored in lower case never matches the
    // upper-case digest. An accepted legacy entry always asks to be upgraded.
    const bool accepted = SameBytes(entry, digestText);
    return {accepted, accepted};
  }
  TParsedEntry parsed;
  if (!ParseEntry(entry, parsed)) return {};
  const bool accepted =
      SameBytes(DeriveKey(QByteArray::fromHex(digestText), parsed.Salt, parsed.Iterations), parsed.Key);
  // For example, an entry of 100000 iterations checked with currentIterations 60000 is accepted
  // and wants an upgrade.
  return {accepted, accepted && parsed.Iterations != currentIterations};
}

TNDPasswordEntryInfo PasswordEntryInfo(const QByteArray& entry)
{
  if (entry.size() == DigestHexDigits && IsHex(entry, false)) return {TNDPasswordEntryForm::Legacy, 0};
  TParsedEntry parsed;
  if (!ParseEntry(entry, parsed)) return {};
  return {TNDPasswordEntryForm::Pbkdf2, parsed.Iterations};
}

void ReleasePasswordThreadState() { OPENSSL_thread_stop(); }
