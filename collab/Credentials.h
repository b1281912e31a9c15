#pragma once

#include <QByteArray>
#include <QString>

// The SHA-512 digest of the text's UTF-8 bytes as 128 upper-case hexadecimal digits, unsalted.
// Students send this digest over the network; the database keeps only salted entries made from
// it (PasswordEntry.h).
QString PasswordHash(const QString& text);

// Each byte as two upper-case hexadecimal digits, in order.
QString BytesToHex(const QByteArray& bytes);

// A login or password is acceptable when it has at least 4 bytes (UTF-8) and no space.
bool IsValidCredential(const QString& text);
