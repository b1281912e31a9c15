// A database in a data folder of the test's own, with cheap password entries.
#pragma once

#include "collab/Database.h"
#include "tests/support/TestSupport.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

class DatabaseTest : public ::testing::Test {
protected:
  void SetUp() override
  {
    ASSERT_TRUE(FTemp.isValid());
    FDataFolder = std::make_unique<NodrelTest::TScopedDataFolder>(FTemp.path());
    FDatabase.PasswordIterations = 2;
  }
  void TearDown() override { FDataFolder.reset(); }

  QString DatabaseFile() const { return FTemp.filePath(QStringLiteral("nodrel-data/nodreldb.nddb")); }

  // A new default database with the password "nodrel-admin", written to DatabaseFile().
  TNDDatabase& Fresh()
  {
    EXPECT_TRUE(FDatabase.Open(QStringLiteral("nodrel-admin"))) << FDatabase.LastError.toStdString();
    return FDatabase;
  }

  std::uint32_t PropertyId(const char* name) const
  {
    const TNDDatabaseNode* node = FDatabase.FindProperty(QString::fromLatin1(name));
    return node != nullptr ? node->Id : 0;
  }

  QTemporaryDir FTemp;
  std::unique_ptr<NodrelTest::TScopedDataFolder> FDataFolder;
  TNDDatabase FDatabase;
};
