// The clock the ends of a test are measured on counts the time a computer was suspended. A
// machine that never slept cannot tell that clock from the plain monotonic one, so the test runs
// itself again in a time namespace whose boot-time clock is offset by days, as if the computer
// had slept that long, and looks at what the session's clock reads there.
#include "collab/SessionClock.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QFileInfo>
#include <QProcess>

#include <cstdio>
#include <ctime>

namespace {

// Set in the copy run inside the namespace: it only prints what it reads.
constexpr char ProbeVariable[] = "NODREL_BOOT_CLOCK_PROBE";
constexpr char ProbePrefix[] = "boot-clock-probe ";
// Three days asleep.
constexpr std::int64_t SleptSeconds = 3 * 86400;

std::int64_t PlainMonotonicMs()
{
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<std::int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1'000'000;
}

// How far the session's clock is ahead of the plain monotonic one: the time suspended.
std::int64_t AheadOfMonotonicMs() { return TNDSessionClock().MonotonicMs() - PlainMonotonicMs(); }

}  // namespace

TEST(SessionBootClock, ASuspendedComputersSleepCountsTowardsTheEnd)
{
  if (qEnvironmentVariableIsSet(ProbeVariable)) {
    std::printf("%s%lld\n", ProbePrefix, static_cast<long long>(AheadOfMonotonicMs()));
    return;
  }
  NodrelTest::EnsureCoreApplication();
  const std::int64_t outside = AheadOfMonotonicMs();

  QProcess probe;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert(QString::fromLatin1(ProbeVariable), QStringLiteral("1"));
  probe.setProcessEnvironment(environment);
  probe.start(QStringLiteral("unshare"),
              {QStringLiteral("--time"), QStringLiteral("--boottime"), QString::number(SleptSeconds),
               QStringLiteral("--"), QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath(),
               QStringLiteral("--gtest_filter=SessionBootClock.ASuspendedComputersSleepCountsTowardsTheEnd")});
  if (!probe.waitForStarted(60000)) GTEST_SKIP() << "unshare cannot be run: " << probe.errorString().toStdString();
  ASSERT_TRUE(probe.waitForFinished(600000));
  const QByteArray output = probe.readAllStandardOutput();
  if (probe.exitStatus() != QProcess::NormalExit || probe.exitCode() != 0 || !output.contains(ProbePrefix))
    GTEST_SKIP() << "no time namespace with a boot-time offset may be made here: "
                 << probe.readAllStandardError().trimmed().toStdString();

  const qsizetype at = output.indexOf(ProbePrefix) + qsizetype(sizeof ProbePrefix) - 1;
  bool ok = false;
  const std::int64_t inside = output.mid(at, output.indexOf('\n', at) - at).toLongLong(&ok);
  ASSERT_TRUE(ok) << output.toStdString();
  // Both differences hold the host's own suspended time; what separates them is the offset. The
  // leeway only covers reading two clocks one after the other on a busy machine.
  EXPECT_NEAR(static_cast<double>(inside - outside), static_cast<double>(SleptSeconds * 1000), 60'000.0)
      << "inside " << inside << " ms, outside " << outside << " ms";
}
