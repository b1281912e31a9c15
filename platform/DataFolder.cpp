/*
 * An empty APPDATA counts as unset. The path is only built, never created here.
 */
#include "platform/DataFolder.h"

#include <QDir>
#include <QStandardPaths>

QString NodrelDataFolder()
{
  QString base = qEnvironmentVariable("APPDATA");
  if (base.isEmpty()) base = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
  return QDir(base).filePath(QStringLiteral("nodrel-data"));
}
