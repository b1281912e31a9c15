// A running `ndclass` whose lines are read as the event loop delivers them: the other side of
// the classroom may be this test's own process, so nothing here blocks the loop.
#pragma once

#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <QTest>

#include <string>
#include <vector>

#ifndef NDCLASS_PATH
#define NDCLASS_PATH ""  // tools not built: the tests that need it skip
#endif

class TNdclassProcess {
public:
  // Generous: the tool runs with sanitizers.
  static constexpr int WaitMs = 60000;

  // How the process ends when the test is done with it: a teacher ends its test when its input
  // closes; anything else is killed.
  enum TEnd { endKill, endCloseInput };

  TNdclassProcess(const QStringList& arguments, const QProcessEnvironment& environment, TEnd end = endKill) : FEnd(end)
  {
    FProcess.setProcessEnvironment(environment);
    QObject::connect(&FProcess, &QProcess::readyReadStandardOutput, [this] { ReadLines(); });
    FProcess.start(QString::fromUtf8(NDCLASS_PATH), arguments);
  }
  ~TNdclassProcess()
  {
    if (FProcess.state() == QProcess::NotRunning) return;
    if (FEnd == endCloseInput) {
      FProcess.closeWriteChannel();
      if (FProcess.waitForFinished(WaitMs)) return;
    }
    FProcess.kill();
    FProcess.waitForFinished(WaitMs);
  }

  static bool Available() { return !std::string(NDCLASS_PATH).empty(); }

  // The first line not taken yet that starts with PREFIX, waiting for it; empty when it never comes.
  QString Take(const QString& prefix)
  {
    QString found;
    (void)QTest::qWaitFor(
        [&] {
          ReadLines();
          for (std::size_t i = FTaken; i < FLines.size(); ++i)
            if (FLines[i].startsWith(prefix)) {
              found = FLines[i];
              FTaken = i + 1;
              return true;
            }
          return FProcess.state() == QProcess::NotRunning && FProcess.bytesAvailable() == 0;
        },
        WaitMs);
    return found;
  }

  // The last line read that starts with PREFIX.
  QString Last(const QString& prefix) const
  {
    for (auto line = FLines.rbegin(); line != FLines.rend(); ++line)
      if (line->startsWith(prefix)) return *line;
    return {};
  }

  // The exit status once it ended by itself; -1 when it did not.
  int Finish()
  {
    if (!QTest::qWaitFor([this] { return FProcess.state() == QProcess::NotRunning; }, WaitMs)) return -1;
    ReadLines();
    return FProcess.exitStatus() == QProcess::NormalExit ? FProcess.exitCode() : -1;
  }

  std::string Transcript()
  {
    return (QStringList(FLines.begin(), FLines.end()).join(QLatin1Char('\n')) + QStringLiteral("\n[stderr] ")
            + QString::fromUtf8(FProcess.readAllStandardError()))
        .toStdString();
  }

private:
  void ReadLines()
  {
    while (FProcess.canReadLine())
      FLines.push_back(QString::fromUtf8(FProcess.readLine()).trimmed());
  }

  QProcess FProcess;
  TEnd FEnd;
  std::vector<QString> FLines;
  std::size_t FTaken = 0;
};
