/*
 * Checks the version texts returned for each ordinal, and the OS text built from the system name
 * and kernel build.
 */
#include "app/Version.h"

#include <QCryptographicHash>
#include <QSysInfo>

#include <gtest/gtest.h>

TEST(AppVersion, InfoTextsByOrdinal)
{
  // Fills OSCaption and OSBuildNumber, which GetInfo(3) is built from.
  ReadOSVersion();
  EXPECT_EQ(OSCaption, QSysInfo::prettyProductName());
  EXPECT_EQ(OSBuildNumber, QSysInfo::kernelVersion());

  EXPECT_EQ(TTVViewVersion::GetInfo(0), QStringLiteral("Tervane View"));
  EXPECT_EQ(TTVViewVersion::GetInfo(1), QStringLiteral("2022.1.3.2.2"));
  const QString digest = TTVViewVersion::GetInfo(2);
  EXPECT_EQ(digest.size(), 40);
  EXPECT_EQ(digest, digest.toLower());
  // Ordinal 2 is the lowercase SHA-1 hex digest of the version string, 40 characters long.
  EXPECT_EQ(digest, QString::fromLatin1(QCryptographicHash::hash("2022.1.3.2.2", QCryptographicHash::Sha1).toHex()));
  EXPECT_EQ(TTVViewVersion::GetInfo(3),
            OSCaption + QStringLiteral(" OS (Build ") + OSBuildNumber + QStringLiteral(")"));
  EXPECT_EQ(TTVViewVersion::GetInfo(4), QStringLiteral("TervaneJS 2022.1.3.2.2"));
  EXPECT_TRUE(TTVViewVersion::GetInfo(5).endsWith(QStringLiteral(" TervaneView/2022.1.3.2.2")));
  // Ordinals outside the known range give an empty text.
  for (int ordinal : {-1, 8, 100})
    EXPECT_TRUE(TTVViewVersion::GetInfo(ordinal).isEmpty()) << ordinal;
}

TEST(AppVersion, UnknownSystemGivesTheBareFrame)
{
  // The globals are saved and restored so later tests still see the real system values.
  const QString caption = OSCaption;
  const QString build = OSBuildNumber;
  OSCaption.clear();
  OSBuildNumber.clear();
  EXPECT_EQ(TTVViewVersion::GetOSText(), QStringLiteral(" OS (Build )"));
  OSCaption = caption;
  OSBuildNumber = build;
}
