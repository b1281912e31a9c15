/*
 * Builds function names from a user's answer, with an identifier prefix made from a login and an
 * underscore.
 */
#include "windows/FunctionNames.h"

#include "expr/Identifier.h"
#include "windows/BlockContent.h"

QString StudentPrefix(const QString& login)
{
  const QByteArray bytes = login.toUtf8();
  const std::string identifier = MakeIdentifier(std::string_view(bytes.constData(), std::size_t(bytes.size())));
  return QString::fromUtf8(identifier.data(), qsizetype(identifier.size())) + QLatin1Char('_');
}

QString NewFunctionName(const QString& answer, const QString& prefix)
{
  return prefix + QString::fromUtf8(TrimmedUtf8(answer));
}

QString RenamedFunctionName(const QString& answer, const QString& prefix)
{
  const QString name = QString::fromUtf8(TrimmedUtf8(answer));
  // An empty name or prefix, or a name that already starts with the prefix in any case, is
  // returned unprefixed; with prefix "ann_", "ANN_sum" stays as it is and "sum" becomes "ann_sum".
  if (name.isEmpty() || prefix.isEmpty() || name.startsWith(prefix, Qt::CaseInsensitive)) return name;
  return prefix + name;
}
