#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>

// The stored form of a password: "pbkdf2-sha512$ITERATIONS$SALT$KEY", PBKDF2-HMAC-SHA512 over
// the password's digest D (PasswordHash) with a random 16-byte salt and a 64-byte key, both in
// upper-case hexadecimal. Entries of exactly 128 hexadecimal digits come from older databases:
// they are D itself and are replaced at the next successful login.

inline constexpr std::int32_t DefaultPasswordIterations = 210000;
// An entry asking for more is refused rather than run: a damaged file must not stall a login.
inline constexpr std::int32_t MaxPasswordIterations = 10000000;

// A new entry for the digest D, with a fresh salt. Raises std::runtime_error when OpenSSL fails.
QByteArray MakePasswordEntry(const QString& digest, std::int32_t iterations = DefaultPasswordIterations);

struct TNDPasswordCheck {
  bool Accepted = false;
  // The entry is of the old unsalted form and should be rewritten now that D is known.
  bool WantsUpgrade = false;
};

// Whether ENTRY accepts the digest D. Touches nothing else, so it may run on a worker thread.
// D must be the 128 upper-case digits PasswordHash gives; anything else is refused.
TNDPasswordCheck CheckPasswordEntry(const QByteArray& entry, const QString& digest);

// Frees what the crypto library keeps per thread. Worker threads of a pool outlive the checks
// they run, so each check on one gives this back when it is done.
void ReleasePasswordThreadState();

enum class TNDPasswordEntryForm { Invalid, Legacy, Pbkdf2 };

struct TNDPasswordEntryInfo {
  TNDPasswordEntryForm Form = TNDPasswordEntryForm::Invalid;
  std::int32_t Iterations = 0;
};

// The form of an entry without checking anything against it.
TNDPasswordEntryInfo PasswordEntryInfo(const QByteArray& entry);
