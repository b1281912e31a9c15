// What many suites need: the fixtures of tests/data, the text of a file, a data folder of the
// test's own, and the pictures saved for a person to look at (Screenshots.h).
#pragma once

#include "tests/support/Screenshots.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QString>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

namespace NodrelTest {

// The fixtures folder: NODREL_TEST_DATA (set before main() by TestEnvironment.cpp), else the
// data folder beside this one.
inline std::string DataDir()
{
  if (const char* dir = std::getenv("NODREL_TEST_DATA"); dir != nullptr && *dir != '\0') return dir;
  return (std::filesystem::path(__FILE__).parent_path().parent_path() / "data").string();
}

// A fixture of tests/data by its name there ("loops.ndproj", "run/counting.ndproj").
inline std::string DataPath(const std::string& name) { return DataDir() + "/" + name; }

inline QString QDataPath(const QString& name) { return QDir(QString::fromStdString(DataDir())).filePath(name); }

// The whole file as it is on disk; empty when it cannot be read.
inline std::string ReadFileText(const std::string& path)
{
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

inline QByteArray ReadFileBytes(const QString& path)
{
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Sets an environment variable for the life of the object; the old value, or its absence, is
// put back afterwards.
class TScopedEnvironmentVariable {
public:
  TScopedEnvironmentVariable(const char* name, const QByteArray& value) : FName(name)
  {
    if (qEnvironmentVariableIsSet(name)) FOld = qgetenv(name);
    qputenv(name, value);
  }
  ~TScopedEnvironmentVariable()
  {
    if (FOld)
      qputenv(FName, *FOld);
    else
      qunsetenv(FName);
  }
  TScopedEnvironmentVariable(const TScopedEnvironmentVariable&) = delete;
  TScopedEnvironmentVariable& operator=(const TScopedEnvironmentVariable&) = delete;

private:
  const char* FName;
  std::optional<QByteArray> FOld;
};

// Points the program's data folder (settings, recent files) at FOLDER while the object lives, so
// that a test never reads or writes the user's own.
class TScopedDataFolder : public TScopedEnvironmentVariable {
public:
  explicit TScopedDataFolder(const QString& folder) : TScopedEnvironmentVariable("APPDATA", folder.toUtf8()) {}
};

// Suites without a widget still need an application for sockets and timers to deliver events;
// call from SetUpTestSuite. Does nothing when one exists.
inline void EnsureCoreApplication()
{
  if (QCoreApplication::instance() != nullptr) return;
  static int argc = 1;
  static char name[] = "nodrel_test";
  static char* argv[] = {name, nullptr};
  static QCoreApplication application(argc, argv);
}

}  // namespace NodrelTest
