/*
 * Gathers version and system texts. ReadOSVersion stores the system's product name and kernel
 * version in two globals once at start-up, and GetOSText joins them, so before that call it holds
 * only the fixed words. GetInfo returns one of eight fixed or derived texts by ordinal, several of
 * them built from GetVersionText.
 */
#include "app/Version.h"

#include <QCryptographicHash>
#include <QStringList>
#include <QSysInfo>

QString OSCaption;
QString OSBuildNumber;

void ReadOSVersion()
{
  OSCaption = QSysInfo::prettyProductName();
  OSBuildNumber = QSysInfo::kernelVersion();
}

QString TTVViewVersion::GetVersionText() { return QStringLiteral("2022.1.3.2.2"); }

QString TTVViewVersion::GetOSText()
{
  return OSCaption + QStringLiteral(" OS (Build ") + OSBuildNumber + QStringLiteral(")");
}

namespace {

// Major and minor number of the running kernel ("6.1.0-13-amd64" gives 6 and 1).
QString KernelMajorMinor()
{
  const QStringList parts = QSysInfo::kernelVersion().split(QLatin1Char('.'));
  const QString major = parts.value(0);
  QString minor = parts.value(1);
  qsizetype digits = 0;
  while (digits < minor.size() && minor.at(digits).isDigit())
    ++digits;
  // Only the leading digits of the minor part count, so "6.8-rc1" gives 6.8. A kernel version
  // without a dot gives an empty minor and ends in a bare dot.
  minor.truncate(digits);
  return major + QLatin1Char('.') + minor;
}

}  // namespace

QString TTVViewVersion::GetInfo(int ordinal)
{
  switch (ordinal) {
    case 0: return QStringLiteral("Tervane View");
    case 1: return GetVersionText();
    case 2:
      // The SHA-1 digest of the version text's UTF-8 bytes, as 40 lower-case hex digits.
      return QString::fromLatin1(QCryptographicHash::hash(GetVersionText().toUtf8(), QCryptographicHash::Sha1).toHex());
    case 3: return GetOSText();
    case 4: return QStringLiteral("TervaneJS ") + GetVersionText();
    case 5:
      // A browser-style agent text built from the kernel's major and minor number and the CPU
      // architecture, e.g. "Mozilla/5.0 (Linux 6.1; x86_64) TervaneView/" followed by the version.
      return QStringLiteral("Mozilla/5.0 (Linux ") + KernelMajorMinor() + QStringLiteral("; ")
             + QSysInfo::currentCpuArchitecture() + QStringLiteral(") TervaneView/") + GetVersionText();
    case 6: return QStringLiteral("Tervane View: the program's own view components.");
    case 7: return QStringLiteral("Built with Qt.");
    default: return QString();
  }
}
