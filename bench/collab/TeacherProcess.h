#pragma once
// What the sign-in benchmarks share: a teacher's data folder with a class of 200, `ndclass teacher`
// as a process of its own (pinned to cores 0 and 1 or not, its limit on open files set or not),
// and the students kept off those cores.

#include "collab/Credentials.h"
#include "collab/Database.h"
#include "collab/PasswordEntry.h"
#include "flowchart/model/FunctionFlowchart.h"
#include "flowchart/model/HeadlessEditor.h"
#include "flowchart/model/SectionBlock.h"

#include <QElapsedTimer>
#include <QFile>
#include <QHostAddress>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtConcurrent/QtConcurrentMap>

#include <sched.h>
#include <sys/resource.h>
#include <unistd.h>

#include <vector>

namespace bench_sign_in {

constexpr int StudentCount = 200;
constexpr qint64 StudentWaitMs = 8000;
constexpr std::int32_t EarlierIterations = 210000;

struct TStudentLogin {
  QByteArray Login;
  QString Digest;
};

// Student I's computer: 127.0.0.2 and up, each a loopback address of its own.
inline QHostAddress StudentAddress(int i) { return QHostAddress(QStringLiteral("127.0.0.%1").arg(2 + i)); }

// The data folder of a teacher: 200 students of the group "class" with entries of the given
// strength, and a project whose main function holds one test section.
class TTeacherFolder {
public:
  explicit TTeacherFolder(std::int32_t iterations)
  {
    TNDDatabase db;
    db.SetFileName(DatabaseFile());
    db.PasswordIterations = 1;
    db.CreateDefault(QStringLiteral("nodrel-admin"));
    db.AddUser(QStringLiteral("Tom"), QStringLiteral("Teacher"), QStringLiteral("teacher"), QStringLiteral("teach123"),
               1, 0, -1);
    TNDDatabaseNode* group = db.AddGroup(QStringLiteral("class"), QStringLiteral("teacher"), 0);
    std::vector<TNDDatabaseNode*> users;
    for (int i = 0; i < StudentCount; ++i) {
      const QString login = QStringLiteral("s%1").arg(i, 3, 10, QLatin1Char('0'));
      const QString password = QStringLiteral("pw%1").arg(i);
      TNDDatabaseNode* user = db.AddUser(QStringLiteral("First%1").arg(i), QStringLiteral("Last%1").arg(i), login,
                                         password, 0, 0, static_cast<std::int32_t>(group->Id));
      group->Links.Add(user->Id);
      users.push_back(user);
      Students.push_back({login.toUtf8(), PasswordHash(password)});
    }
    std::vector<QString> digests;
    for (const TStudentLogin& student : Students)
      digests.push_back(student.Digest);
    const QList<QByteArray> entries = QtConcurrent::blockingMapped<QList<QByteArray>>(
        digests, [iterations](const QString& digest) { return MakePasswordEntry(digest, iterations); });
    for (int i = 0; i < StudentCount; ++i)
      db.StorePasswordEntry(*users[static_cast<std::size_t>(i)], entries[i]);
    db.Save();

    TTVCBHeadlessEditor editor;
    TTVCBFunctionFlowchart& main = *editor.Project()->Flowcharts->MainFlowchart();
    main.Root->Body->Add(new TTVCBProjectObjectSection(main.Root.get()));
    main.Root->SetEditor(&editor);
    editor.Project()->Name = "SignIn";
    Project = Folder.filePath(QStringLiteral("test.ndproj"));
    editor.Project()->SaveToFile(Project.toStdString());
  }

  QString DatabaseFile() const { return Folder.filePath(QStringLiteral("nodrel-data/nodreldb.nddb")); }

  // How many of the students' entries are at ITERATIONS in the saved database.
  int EntriesAt(std::int32_t iterations) const
  {
    TNDDatabase db;
    db.SetFileName(DatabaseFile());
    db.Load();
    int count = 0;
    for (const TStudentLogin& student : Students)
      for (const TNDDatabase::TLoginCandidate& candidate : db.LoginCandidates(QString::fromUtf8(student.Login)))
        if (PasswordEntryInfo(candidate.Entry).Iterations == iterations) ++count;
    return count;
  }

  QTemporaryDir Folder;
  QString Project;
  std::vector<TStudentLogin> Students;
};

// Keeps the calling thread (the students, and the threads it starts later) on the cores the
// teacher does not use, while it lives.
class TStudentsOffCores {
public:
  explicit TStudentsOffCores(bool apply)
  {
    if (!apply || sched_getaffinity(0, sizeof FOld, &FOld) != 0) return;
    cpu_set_t others;
    CPU_ZERO(&others);
    for (int cpu = 2; cpu < CPU_SETSIZE; ++cpu)
      if (CPU_ISSET(cpu, &FOld)) CPU_SET(cpu, &others);
    FApplied = CPU_COUNT(&others) > 0 && sched_setaffinity(0, sizeof others, &others) == 0;
  }
  ~TStudentsOffCores()
  {
    if (FApplied) sched_setaffinity(0, sizeof FOld, &FOld);
  }
  TStudentsOffCores(const TStudentsOffCores&) = delete;
  TStudentsOffCores& operator=(const TStudentsOffCores&) = delete;

private:
  cpu_set_t FOld{};
  bool FApplied = false;
};

// `ndclass teacher` hosting the class's test on 127.0.0.1, optionally under `taskset -c 0,1`.
class TTeacherProcess {
public:
  // When set, the teacher's limit on open files, soft and hard (as `prlimit --nofile=N:N` would
  // set it), from before it starts.
  rlim_t FileLimit = 0;

  // Empty when the teacher is listening; the reason otherwise.
  QByteArray Start(const QString& ndclass, const TTeacherFolder& folder, bool pinned)
  {
    if (pinned && QStandardPaths::findExecutable(QStringLiteral("taskset")).isEmpty())
      return "taskset is not installed";
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("APPDATA"), folder.Folder.path());
    environment.insert(QStringLiteral("TEMP"), folder.Folder.path());
    Process.setProcessEnvironment(environment);
    if (FileLimit > 0)
      Process.setChildProcessModifier([limit = FileLimit] {
        const rlimit files{limit, limit};
        setrlimit(RLIMIT_NOFILE, &files);
      });
    QStringList arguments = {QStringLiteral("teacher"),
                             QStringLiteral("--login"),
                             QStringLiteral("teacher"),
                             QStringLiteral("--password"),
                             QStringLiteral("teach123"),
                             QStringLiteral("--project"),
                             folder.Project,
                             QStringLiteral("--function"),
                             QStringLiteral("0"),
                             QStringLiteral("--section"),
                             QStringLiteral("0=class"),
                             QStringLiteral("--address"),
                             QStringLiteral("127.0.0.1")};
    if (pinned) {
      // taskset execs the teacher, so the process id stays the teacher's.
      arguments = QStringList{QStringLiteral("-c"), QStringLiteral("0,1"), ndclass} + arguments;
      Process.start(QStringLiteral("taskset"), arguments);
    } else {
      Process.start(ndclass, arguments);
    }
    QByteArray output;
    QElapsedTimer started;
    started.start();
    while (Port == 0 && started.elapsed() < 30000 && Process.waitForReadyRead(30000)) {
      output += Process.readAllStandardOutput();
      const qsizetype at = output.indexOf("listening ");
      const qsizetype end = output.indexOf('\n', at);
      if (at >= 0 && end > at) Port = static_cast<quint16>(output.mid(at + 10, end - at - 10).toUInt());
    }
    if (Port != 0) return {};
    return "the teacher did not start: " + output + Process.readAllStandardError();
  }

  // The teacher's CPU time so far (user and system), in seconds.
  double CpuSeconds() const
  {
    QFile stat(QStringLiteral("/proc/%1/stat").arg(Process.processId()));
    if (!stat.open(QIODevice::ReadOnly)) return 0.0;
    const QByteArray text = stat.readAll();
    // The fields after the command's closing parenthesis; utime and stime are the 12th and 13th.
    const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
    if (fields.size() < 13) return 0.0;
    return static_cast<double>(fields[11].toLongLong() + fields[12].toLongLong())
           / static_cast<double>(sysconf(_SC_CLK_TCK));
  }

  // Ends the test (which saves the database) and waits for the teacher to exit.
  void End()
  {
    Process.write("end\n");
    Process.closeWriteChannel();
    if (!Process.waitForFinished(60000)) Process.kill();
  }

  QProcess Process;
  quint16 Port = 0;
};

}  // namespace bench_sign_in
