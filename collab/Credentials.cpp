/*
 * Builds credential digests with Qt's SHA-512 and checks lengths in UTF-8 bytes, not characters,
 * so "éé" (four bytes) passes.
 */
#include "collab/Credentials.h"

#include <QCryptographicHash>

QString PasswordHash(const QString& text)
{
  return BytesToHex(QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha512));
}

QString BytesToHex(const QByteArray& bytes) { return QString::fromLatin1(bytes.toHex().toUpper()); }

bool IsValidCredential(const QString& text) { return text.toUtf8().size() >= 4 && !text.contains(QLatin1Char(' ')); }
