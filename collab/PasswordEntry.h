#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>

// The stored form of a password: "pbkdf2-sha512$ITERATIONS$SALT$KEY", PBKDF2-HMAC-SHA512 over
// the password's digest D (PasswordHash) with a random 16-byte salt and a 64-byte key, both in
// upper-case hexadecimal. Entries of exactly 128 hexadecimal digits come from older databases:
// they are D itself and are replaced at the next successful login.

// Chosen for a class signing in at once: a check takes about 40 ms on one core, so the 200
// checks of a class fit the student's 8-second wait on a teacher with two cores. Entries of any
// other strength still sign in and are re-derived at this one on their next successful sign-in.
inline constexpr std::int32_t DefaultPasswordIterations = 60000;
// An entry asking for more is refused rather than run: a damaged file must not stall a login.
inline constexpr std::int32_t MaxPasswordIterations = 10000000;

// A new entry for the digest D, with a fresh salt. Raises std::runtime_error when OpenSSL fails.
QByteArray MakePasswordEntry(const QString& digest, std::int32_t iterations = DefaultPasswordIterations);

struct TNDPasswordCheck {
  bool Accepted = false;
  // The entry is of the old unsalted form, or of another strength than the current one, and
  // should be rewritten now that D is known.
  bool WantsUpgrade = false;
};

// Whether ENTRY accepts the digest D, and whether an accepted entry should be re-derived at
// CURRENTITERATIONS. Touches nothing else, so it may run on a worker thread. D must be the 128
// upper-case digits PasswordHash gives; anything else is refused.
TNDPasswordCheck CheckPasswordEntry(const QByteArray& entry, const QString& digest, std::int32_t currentIterations);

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
