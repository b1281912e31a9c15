#pragma once

#include "collab/ProtocolMessages.h"
#include "collab/SessionAddress.h"
#include "collab/SessionClock.h"
#include "collab/SessionLinks.h"
#include "collab/SessionRecords.h"
#include "collab/SignInQueue.h"
#include "collab/SignInThrottle.h"
#include "collab/StudentEnds.h"
#include "collab/ZircelList.h"

#include <QDateTime>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QHostAddress>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QThreadPool>
#include <QTimer>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

class TNDDatabase;
class TNDDatabaseNode;
class TNDProtocolConnection;
class TNDProtocolServer;
class TTVCBHeadlessEditor;

// The part a running copy takes in a classroom test.
enum TNDSessionMode : std::int32_t {
  smNone = 0,
  smTeacher = 1,
  smStudent = 2,
};

// Something a student's copy, or any other peer, did wrong during a hosted test: a frame that is
// no classroom message, a refused hand-in, a connection that broke. Expected events of a network,
// logged for the teacher and never put up as a dialog. A forced end is logged the same way.
struct TNDPeerEvent {
  QDateTime Time;
  // "ADDRESS:PORT" of the peer.
  QString Address;
  // The student's login when the connection had signed in; empty otherwise.
  QString Login;
  // One plain sentence in the interface language.
  QString Text;
  // The technical detail, for a hint; may be empty.
  QString Detail;
};

// The session's network side: the teacher's listening server with its accepted students, or the
// student's one connection to the teacher.
struct TNDSessionTcp {
  std::unique_ptr<TNDProtocolServer> Server;
  QPointer<TNDProtocolConnection> Client;

  // The teacher's connections in accepting order; none on a student's side.
  std::vector<TNDProtocolConnection*> Connections() const;
  bool Listening() const;
  // The port the server listens on; 0 when it does not.
  quint16 Port() const;
};

// The classroom session: whether this copy takes part in a test as the teacher who hosts it or
// as a student connected to one, what it blocks, and the students of a hosted test. All of it runs
// on the GUI thread; the network events arrive through the event loop, and the two waits (a
// student's login, the end of a test) run event loops, so what runs inside them may re-enter.
class TNDSession : public QObject {
  Q_OBJECT

public:
  TNDSession();
  ~TNDSession() override;

  // Action indexes of the main window's list that stay disabled while listed.
  TZircelList<std::int32_t> BlockedActions;
  // Why the last login or network operation failed.
  QString LastError;
  TNDSessionMode Mode = smNone;
  TNDSessionTcp Tcp;
  // Student side: the teacher accepted the login.
  bool Accepted = false;
  std::uint32_t UserId = 0;
  std::string StartProject;
  // Student side: the teacher's clock at acceptance (a day count) and the test's length in seconds
  // with every addition; the test ends at ServerTime + TimeLimit.
  double ServerTime = 0.0;
  std::int64_t TimeLimit = 0;
  // Student side: the boot-time clock's milliseconds when the acceptance arrived, where the
  // countdown starts; the test ends TimeLimit seconds later on that clock.
  std::int64_t AcceptedAt = 0;
  // What ends are measured on (boot time) and what is shown and sent (wall).
  TNDSessionClock Clock;
  // Student side: the copy kept on this machine from an earlier sign-in to this test, whose
  // hand-in did not go out; he goes on from it instead of the acceptance's project. Empty for none.
  std::string ResumedProject;
  const std::string& ProjectToStartFrom() const { return ResumedProject.empty() ? StartProject : ResumedProject; }
  QString Login;
  QString DisplayName;
  // Teacher side: a test is hosted.
  bool Running = false;
  TNDSessionTestSetup Setup;
  TNDSessionTestSummary Summary;

  // Where a hosted test listens: every IPv4 address unless a test or a harness asks for loopback.
  QHostAddress ListenAddress = QHostAddress::AnyIPv4;
  // How long a connection attempt, a student's wait for the answer and the end of a test may take.
  int ConnectTimeoutMs = 5000;
  int LoginWaitMs = 8000;
  int StopWaitMs = 30000;
  // Teacher side: a connection accepted while End Test waits is read until StopWaitMs has passed
  // or, when that is later, until this long after its acceptance, so that it can hand in.
  int LateHandInMs = 5000;
  // Teacher side: a forced end closes the student's connection from this side once this long has
  // passed with no frame partly received, or at the latest after StopWaitMs (when that is longer).
  int ForceEndWaitMs = 10000;
  // Teacher side: a connection that has not signed in within this time is closed. A signed-in
  // student is never closed for silence (the system's keep-alive notices one that vanished).
  int SignInTimeoutMs = 30000;
  // Teacher side: once End Test has stopped reading, it waits this long for the hand-ins still
  // being written (a hung network folder); the log names each one it did not wait for, and the
  // file once its write ends.
  int HandInWriteWaitMs = 60000;
  // Teacher side: at most this many connections that have not signed in (those whose password is
  // being checked aside): more than a whole class signing in at once. A new one beyond the cap in
  // force closes the oldest of them.
  static constexpr int StrangerCap = 256;
  // Teacher side: the caps of strangers and of queued sign-ins are fitted, when a test starts, to
  // what the limit on open files leaves after the test's students and this many files of the
  // program's own (the database, hand-ins being written); never below LeastCap each.
  static constexpr int OwnFilesReserve = 64;
  static constexpr int LeastCap = 16;
  int StrangerCapInForce() const { return FStrangerCap; }
  // Teacher side: a connection is closed after this many refused sign-ins.
  static constexpr int FailuresPerConnection = 5;
  // Teacher side: connections that have not signed in and whose sign-in is not queued for a check.
  int StrangerCount() const;
  // Teacher side: how many password checks run at once; 0: as many as the worker pool has threads.
  int SignInSlots = 0;
  // Teacher side: while held, sign-ins queue up and no check starts; for lining sign-ins up in a
  // test or a harness.
  void HoldSignIns(bool hold);
  // Teacher side, for tests: runs on the worker thread before each hand-in file is written, so that
  // a write can be held back.
  std::function<void(const QString& fileName)> BeforeHandInWrite;
  // Teacher side: the order in which the students' passwords are checked.
  const TNDSignInQueue& SignInQueue() const { return FSignInQueue; }
  // Teacher side: how long a password check is taken to last, from the checks that ran.
  int CheckTimeEstimateMs() const { return FThrottle.CheckTimeMs(); }

  TNDSessionTestManagerLink TestManager;
  TNDSessionApplicationLink Application;
  // The database of logins; the program's own unless another is set.
  void SetDatabase(TNDDatabase* database) { FDatabase = database; }
  TNDDatabase& Db() const;

  bool IsBlocked(std::int32_t actionIndex) const { return BlockedActions.IndexOf(actionIndex) >= 0; }

  // Opens the database and logs a teacher in on this machine; false with LastError otherwise.
  bool TeacherLogin(const QString& login, const QString& password);
  // Connects to the teacher at HOST:PORT and logs in as a student; false with LastError otherwise.
  bool StudentConnect(const QString& login, const QString& password, const QString& host, quint16 port);
  // Logging out: back to no session with nothing blocked; a student's connection is flushed and
  // closed. Login, the student's test data, the setup and the summary stay for the windows that
  // still show them; a teacher's server stays open but takes no one new.
  void Reset();

  // Teacher: builds the students' starting projects from the open project and hosts the test.
  void StartTest(const TNDSessionTestSetup& setup);
  // Teacher: collects every hand-in and ends the test; waits until the logged-in students have
  // handed in and closed, at most StopWaitMs.
  void StopTest();
  void RequestSubmissions();
  void AddTime(std::int64_t seconds);
  // Teacher: ends USERID's test for this start, for good: his end is now and no later extra time
  // moves it, so a later sign-in of his finds no time left. When he is connected he is sent the
  // end of the test, and every hand-in that arrives after it is taken and written until his copy
  // closes the connection (it does so right after its last hand-in); this side closes it only as
  // ForceEndWaitMs describes. The wait runs the event loop. False, with nothing done or logged,
  // when no test is hosted, he is not in it, or his test was ended for good already.
  bool ForceEnd(std::uint32_t userId);
  // Teacher: the students of the hosted test who have signed in, in the order of their first
  // sign-in; a later sign-in does not move one.
  const std::vector<std::uint32_t>& SignedInStudents() const { return FSignedInOrder; }
  // Teacher: USERID's test was ended for good by a forced end.
  bool EndedForGood(std::uint32_t userId) const { return FStudentEnds.EndedForGood(userId); }
  // Teacher: an open connection of USERID's: the newest, or else an older one still being read;
  // null when none is open.
  const TNDProtocolConnection* OpenConnectionOf(std::uint32_t userId) const;
  // Student: saves the open project to this user's private folder and hands it in. A copy whose
  // hand-in does not go out is kept in the data folder until one does. A hand-in has gone out once
  // every byte of it was written to the system with the connection still open (ProjectSubmitted
  // then says so); after the end of the test whose hand-in went out, the student is only told so.
  void SubmitProject();
  // Student: the teacher's end of the test has come, handled or still held behind the sign-in.
  bool TestEndReceived() const { return FEndReceived; }
  // Student: the teacher ended the test (for all or for him alone), and the hand-in made then
  // went out; nothing more is handed in.
  bool HandedInAtEnd() const { return FTestEnded && FEndHandedIn; }
  // Student: the teacher's end of the test came and was handled (handed in, or kept and told).
  bool TestEndedByTeacher() const { return FTestEnded; }
  // Student: whether the last hand-in went out.
  bool LastHandInLeft() const { return FLastHandInLeft; }
  // Student: work that did not reach the teacher could be written nowhere; it is in the window
  // alone, so leaving the window must be asked.
  bool WorkOnlyInWindow() const { return FWorkOnlyInWindow; }
  // Student: what to tell after the sign-in, one text per copy kept on this computer of this
  // test and login whose work did not reach the teacher and that this start does not take back.
  // Taking them records that the student was told, so each copy is told of once.
  QStringList TakeSignInNotices();

  // Sends a message without payload (collect, reject, end of test) over CONNECTION.
  void SendCommand(TNDSessionCommand code, TNDProtocolConnection* connection);
  // The id of the logged-in student on CONNECTION; 0 when there is none.
  std::uint32_t StudentIdBySocket(const TNDProtocolConnection* connection) const;

  void BuildSummary();
  void AddSummaryStudent(std::uint32_t userId, const TNDSessionTestSection& section);

  // Teacher side: hand-ins are being written, of this test or an ended one.
  bool WritingHandIns() const { return !FHandInWrites.empty(); }
  // The folder of this test's hand-ins; empty until a test starts.
  QString HandInFolder() const { return FHandInFolder; }
  // Where a student's own copy of the project goes: a file in this user's private temporary
  // folder. Empty, with the reason in ERROR, when that folder is not safe to use.
  QString StudentCopyFileName(QString* error) const;

signals:
  // Teacher side.
  void StudentAccepted(std::uint32_t userId, const QString& login);
  void HandInSaved(std::uint32_t userId, const QString& fileName);
  // A connection closed; USERID is 0 for one that never logged in.
  void StudentClosed(std::uint32_t userId);
  // Student side: a message of the teacher after the login, and each hand-in saved and sent.
  void MessageHandled(const TNDProtocolMessage& message);
  void ProjectSubmitted(const QString& fileName, bool delivered);
  void ConnectionLost();
  // Student side: the teacher ended the test; the countdown has nothing more to count.
  void TestEnded();
  // Student side: something the student is told that is no failure (the end of the test).
  void NoticeReported(const QString& message);
  // Every failure worth telling the user, also those shown in the error dialog and the peers'.
  void ErrorReported(const QString& message);
  // Teacher side: a peer's misdeed for the run page's log.
  void PeerEventLogged(const TNDPeerEvent& event);
  // Teacher side: a sign-in's turn in the queue has come. CHECKED: its password is being checked;
  // otherwise (no such login in the test) the turn lasts WAITMS, as long as a check is taken to.
  void SignInTurnTaken(const QByteArray& login, const QString& address, bool checked, int waitMs);

public:
  // The outcome of a student's password check, made on a worker thread.
  struct TLoginResult {
    std::uint32_t UserId = 0;
    // A new salted entry for an accepted entry of another strength or of the old unsalted form,
    // and the entry it replaces.
    QByteArray UpgradedEntry;
    QByteArray CheckedEntry;
    // How long a check at the current strength took on its worker thread; -1 when none was timed.
    std::int64_t CheckMs = -1;
  };

private:
  void TcpAccept(TNDProtocolConnection* connection);
  void TcpReceive(TNDProtocolConnection* connection, const TNDProtocolMessage& message);
  void TcpClosed(TNDProtocolConnection* connection);
  void HandleTeacherMessage(TNDProtocolConnection* connection, const TNDProtocolMessage& message);
  void HandleStudentMessage(const TNDProtocolMessage& message);
  // Student side: what the teacher asked for while the sign-in was still being finished, handled
  // once the caller has put the project in the window.
  void HandleHeldMessagesLater();

  // Queues a sign-in for its check; the queue decides when it runs.
  void BeginStudentLogin(TNDProtocolConnection* connection, const TNDLoginMessage& message);
  void ServeSignIns();
  void StartSignInCheck(const TNDSignInQueue::TCheck& check);
  void FinishSignInCheck(const TNDSignInQueue::TCheck& check, const TLoginResult& result);
  // Stores a re-derived entry whoever still waits for it; saved with the end of the test, or at
  // once when the test has ended.
  void KeepUpgradedEntry(const TLoginResult& result);
  void FinishStudentLogin(TNDProtocolConnection* connection, const QByteArray& login, const TLoginResult& result);
  // Answers a refused sign-in after WAITMS plus the login's growing delay, counts the failure,
  // and closes the connection after FailuresPerConnection of them.
  void RefuseLogin(TNDProtocolConnection* connection, const QByteArray& login, int waitMs);

  // What the teacher knows of each connection of the hosted test.
  struct TPeer {
    QPointer<TNDProtocolConnection> Connection;
    std::uint64_t Order = 0;  // accepting order: the oldest stranger goes first
    QElapsedTimer Since;
    int Failures = 0;
    bool Checking = false;   // its sign-in is queued for a check, or being checked
    bool Answering = false;  // a refusal is being waited out
    bool SignedIn = false;
    // Any byte has come from the peer.
    bool Heard = false;
    // The login of its latest sign-in is one of the test's students'.
    bool LoginInTest = false;
    // The peer's IP address, the unit of fairness.
    QString Address;
    // The student this connection speaks for once signed in. An older connection of his on which
    // the end of the test is awaited keeps speaking for him until it closes, beside a newer one.
    std::uint32_t Student = 0;
    // The end of the test was sent on it and its hand-ins are awaited.
    bool EndAwaited = false;
    // A newer sign-in of its student came while its hand-ins went beside: nothing more is sent on
    // it (its sending side is shut), and it is read until it closes, at most StopWaitMs.
    bool ReadOn = false;
    // Its hand-ins were made after the student's end (a forced end had cut his time short, or his
    // older connection was still being read): they go beside his answer, to BesideFile.
    bool Beside = false;
    QString BesideFile;
    // Accepted while End Test waits: read until this passes, should it be after the wait's cap.
    std::optional<QDeadlineTimer> HandInUntil;
  };
  TPeer* Peer(const TNDProtocolConnection* connection);
  // Read to its end: the end of the test was sent on it, or a newer sign-in cut it.
  static bool BeingRead(const TPeer& peer) { return peer.EndAwaited || peer.ReadOn; }
  // Shuts CONNECTION's sending side and reads it until it closes, closing it after StopWaitMs.
  void ReadOnUntilClosed(TNDProtocolConnection* connection);
  // End Test's cap has passed: nothing more is listened for or accepted, and every connection is
  // closed but those accepted during the wait whose time to hand in runs on; they are read until
  // they close or that time is up.
  void CloseAtTheCap();
  void ReadLateSignInsToTheirEnd();
  // Closes CONNECTION whose time to hand in is up; a message of its student's still half received
  // is dropped, and the log says so.
  void CloseAtItsBound(TNDProtocolConnection* connection);
  // At the start of a test: the caps fitted to the limit on open files, and the server told which
  // connection to close when it runs out of them.
  void GuardOpenFiles();
  TNDProtocolConnection* ConnectionToClose();
  bool IsStranger(const TPeer& peer) const;
  void AddPeer(TNDProtocolConnection* connection);
  // A closed connection: its sign-in leaves the queue.
  void ForgetPeer(const TNDProtocolConnection* connection);
  void ForgetPeers();
  void CloseStrangersOverCap();
  void CloseSilentStrangers();
  // Times one password check at the current strength, for the refusals that need none.
  void TimePasswordCheck();
  void ReceiveHandIn(TNDProtocolConnection* connection, const TNDSolutionMessage& message);
  // The student CONNECTION speaks for; 0 when none.
  std::uint32_t StudentOn(const TNDProtocolConnection* connection);
  // The name of the file beside USERID's answer for PEER's hand-ins, chosen at the first one; the
  // file itself appears only with the bytes of a hand-in. Empty when no name is free.
  QString BesideFileFor(TPeer& peer, std::uint32_t userId, const std::string& login);
  struct THandInWrite {
    std::uint32_t UserId = 0;
    QString Login;
    QString FileName;
    QByteArray Bytes;
    // Work beside the answer: its file is made only with all of its bytes, never over another, and
    // its first write is logged, with the peer's address.
    bool Beside = false;
    QString Address;
  };
  struct THandInQueue {
    bool InFlight = false;
    std::uint32_t UserId = 0;
    std::optional<THandInWrite> Next;
  };
  void WriteHandIn(const THandInWrite& write);
  // False, with the connection dropped, for an acceptance no countdown could use.
  bool AcceptTeacherMessage(const TNDAcceptMessage& message);
  // Student side: takes back the copy kept from an earlier sign-in when it belongs to this start,
  // and lists the other copies of this test and login for the notices after the sign-in.
  void TakeKeptCopy(const TNDAcceptMessage& message);
  // The open project as it is handed in: its bytes, the student's own copy in the temporary
  // folder when that could be written (else empty), and the digest of the project as it stands
  // (which tells whether it changed since). False when there is no project to hand in.
  struct TOwnCopy {
    QString FileName;
    QByteArray Bytes;
    QByteArray State;
  };
  bool SaveOwnCopy(TOwnCopy& copy);
  // Where work that did not reach the teacher went.
  struct TKept {
    // kwNoWork: there is no project to keep; kwNotNeeded: the teacher holds it already.
    enum TWhere { kwNoWork, kwNotNeeded, kwKept, kwFallback, kwNowhere } Where = kwNoWork;
    QString FileName;
    // Why the places tried first failed, a line for each, in the words of the system or the program.
    QString Reason;
    // The file is in the temporary folder, which a restart of the computer may empty.
    bool Temporary = false;
  };
  // Keeps BYTES, whose hand-in did not go out, in the data folder where a sign-in finds it; when
  // that fails, in a file of its own that nothing writes over: in the data folder itself, the
  // home folder, or last the private temporary folder.
  TKept KeepUndelivered(const QByteArray& bytes);
  // The second half of KeepUndelivered: a file of its own outside the kept copies.
  // KEPTREASON says why the kept folder failed.
  TKept KeepOutsideKept(const QByteArray& bytes, const QString& keptReason);
  // Keeps the window's work after the connection was lost, unless it is the last hand-in that
  // went out.
  TKept KeepWindowWork();
  // The sentence that says where work was kept.
  QString KeptText(const TKept& kept) const;
  // What the student is told of a hand-in that did not go out, kept as KEPT says.
  QString UndeliveredText(const TKept& kept) const;
  // A hand-in that did not go out: kept, the student told, and ProjectSubmitted.
  void ReportUndelivered(const QByteArray& bytes, const QString& ownCopy);
  // The connection closed before the queued hand-ins were written out whole: kept and told.
  void PendingHandInsDidNotLeave();
  // Every byte written with the connection open: the queued hand-ins have gone out.
  void HandInsLeft();
  // The queued hand-ins will not go out: each is reported as kept in KEPT.
  void HandInsFailed(const TKept& kept);
  void StudentConnectionClosed(TNDProtocolConnection* client);
  void StudentConnectionFailed(TNDProtocolConnection* client, const QString& message);
  // The end of the test for this student: the hand-in goes out before the connection closes.
  void EndOfTest();
  // LastError stays as it is; the notice goes to the information dialog, queued after the
  // current event.
  void ReportNotice(const QString& message, std::uint64_t titleId);
  // The student's words for a failure of his connection to the teacher.
  QString NetworkFailureText(const TNDProtocolConnection* client, const QString& systemText) const;
  bool SendMessage(TNDProtocolConnection* connection, const TNDProtocolMessage& message);
  // Cuts a peer off at once, for one that broke the rules of the test.
  void Drop(TNDProtocolConnection* connection);
  void CloseClient();
  // Runs the event loop until DONE holds or TIMEOUTMS has passed (never, when negative).
  bool WaitUntil(const std::function<bool()>& done, int timeoutMs);

  // LastError and the signal; SHOW also puts the error dialog up, queued after the current event,
  // with the title TITLEID.
  void ReportError(const QString& message, bool show, std::uint64_t titleId = 200);
  // LastError and the signals of a peer's misdeed on CONNECTION: TEXT a plain sentence, DETAIL
  // the technical reason (may be empty). Nothing modal.
  void ReportPeerEvent(const TNDProtocolConnection* connection, const QString& text, const QString& detail = {});
  QString Text(std::uint64_t id) const;
  QString UserDisplayName(const TNDDatabaseNode& user, const QString& fallback) const;
  // Why the database could not be opened, in the interface language.
  QString DatabaseProblemText(const TNDDatabase& database) const;
  QString MakeHandInFolder() const;
  ITVCBAlgorithmEditor& ScratchEditor();

  TNDDatabase* FDatabase = nullptr;
  std::unique_ptr<TTVCBHeadlessEditor> FScratchEditor;
  QString FHandInFolder;
  // Hand-ins being written on worker threads, by file.
  std::map<QString, THandInQueue> FHandInWrites;
  bool HandInsBeingWritten(std::uint32_t userId) const;
  // The files End Test did not wait for: named in the log once written.
  std::set<QString> FWritesPastTheEnd;
  // Logs that End Test ends without waiting for the hand-ins still being written.
  void LogWritesPastTheEnd();
  // Teacher side: how many files beside his answer each student has, and those already logged.
  std::map<std::uint32_t, int> FBesideFiles;
  std::set<QString> FBesideLogged;
  std::map<const TNDProtocolConnection*, TPeer> FPeers;
  std::uint64_t FPeerOrder = 0;
  int FStrangerCap = StrangerCap;
  // The logins of the hosted test's students.
  std::set<QString> FTestLogins;
  TNDSignInThrottle FThrottle;
  TNDSignInQueue FSignInQueue;
  // The connection of each queued sign-in, by the peer's Order.
  std::map<TNDSignInQueue::TTryId, QPointer<TNDProtocolConnection>> FSignInTries;
  // Teacher side: when each student's test ends.
  TNDStudentEnds FStudentEnds;
  // Teacher side: who signed in to the hosted test, first sign-in first.
  std::vector<std::uint32_t> FSignedInOrder;
  // Teacher side: names this start of the test inside every starting project it hands over, so
  // that a student's kept copy from an earlier start of a test of the same name never matches.
  std::string FStartMark;
  QTimer FSignInSweep;
  bool FSignInsHeld = false;
  bool FWaitingForLogin = false;
  // Student side: the teacher refused the sign-in that waits.
  bool FSignInRefused = false;
  // Student side: the digests of the projects the teacher may hold that this sign-in's work went on
  // from, the slot of the kept copy that holds this work (0 for none) and the digest of the bytes
  // this window last wrote or read there: another window of the same student may have changed
  // the slot since, and then it is no longer this window's to replace or remove.
  std::vector<QByteArray> FLine;
  int FOwnedSlot = 0;
  QByteArray FOwnedDigest;
  // The last file of its own that work went to outside the kept copies, and that work's digest:
  // the same work kept again (a Log Out after the cut) is told of there, not written once more.
  TKept FLastOutsideKept;
  QByteArray FLastOutsideKeptDigest;
  // Student side: the last copy of his own; work unchanged since is that copy, date and all.
  TOwnCopy FLastOwnCopy;
  // Student side: hand-ins queued on the connection whose last byte is not written yet.
  struct TPendingHandIn {
    QString FileName;
    QByteArray Bytes;
    QByteArray State;
  };
  std::vector<TPendingHandIn> FPendingHandIns;
  // Student side: a collect or the end that came after the acceptance while the sign-in was not
  // finished yet.
  std::vector<TNDProtocolMessage> FHeldMessages;
  // Student side: the state (TOwnCopy::State) of the project whose hand-in went out last.
  QByteArray FLastLeftState;
  bool FLastHandInLeft = false;
  bool FWorkOnlyInWindow = false;
  // Student side: the kept copies to tell of after the sign-in: slots of the current name, each
  // with the digest of its copy as read then, and files under the names of earlier versions.
  std::vector<std::pair<int, QByteArray>> FUntoldSlots;
  QStringList FUntoldOldCopies;
  // Student side: the teacher ended the test, and whether its hand-in went out; the network broke
  // the connection and said so.
  bool FTestEnded = false;
  bool FEndHandedIn = false;
  bool FNetworkFailed = false;
  // Student side: the end of the test came, handled or held; the teacher's close then ends nothing
  // that a new sign-in could take up again. The connection closed while the sign-in was still
  // being finished: told once the window holds the test's project.
  bool FEndReceived = false;
  bool FClosedDuringSignIn = false;
  bool FStopping = false;
  // Teacher side: End Test's wait has reached its cap; no sign-in is accepted any more.
  bool FStopCapPassed = false;
  // A legacy password entry was upgraded during the test; saved when it ends.
  bool FDatabaseChanged = false;
  // The threads that check passwords, one per core. Last, so that it goes first and waits for
  // its checks: none may outlive the session (and the crypto library at exit).
  QThreadPool FPasswordPool;
};

// The global session; null only before start-up creates it and after exit frees it.
extern TNDSession* Session;

// Creates the global session at start-up and frees it at exit; nesting is not allowed.
class TNDSessionModule {
public:
  TNDSessionModule();
  ~TNDSessionModule();
  TNDSessionModule(const TNDSessionModule&) = delete;
  TNDSessionModule& operator=(const TNDSessionModule&) = delete;

private:
  std::unique_ptr<TNDSession> FSession;
};

// Whether SETUP can be hosted: at least one section, every target set, and no student reached by
// two sections (a user with a group holding him, two groups sharing a member other than the
// teacher). DATABASE and TEACHERLOGIN default to the program's database and the session's login.
bool ValidateTestSetup(const TNDSessionTestSetup& setup, const TNDDatabase& database, const QString& teacherLogin);
bool ValidateTestSetup(const TNDSessionTestSetup& setup);
