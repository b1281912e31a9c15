#pragma once
// The test manager: a five-step wizard in which a teacher turns the open project into a test
// (name and time, a section of one function per group or student, the locked commands) and
// hosts it (start and end, the logged-in students, port, extra time, one student's end).
//
// The program creates it once and shows it modally from the main window's New Test command;
// every showing starts from an empty setup. The window is the session's test manager: the
// session switches its collection timer, has it list the logged students, and builds the
// students' starting projects in its hidden scratch editor.

#include "collab/SessionRecords.h"
#include "collab/forms/TestMngContext.h"

#include <QDialog>
#include <QPointer>
#include <QStringList>

#include <array>
#include <functional>
#include <memory>

class QAction;
class QLineEdit;
class QListWidget;
class QStackedWidget;
class QTimer;
class TNDSession;
struct TNDPeerEvent;
class TTestMngLockPage;
class TTestMngParamsPage;
class TTestMngRunPage;
class TTestMngSelectionPage;
class TTVCBButton;
class TTVCBHeadlessEditor;

// No Q_OBJECT: moc cannot read the session records this header needs, and the window declares
// no signals or slots of its own.
class TfrmTestMng : public QDialog {
public:
  enum TStep : int { stParams = 0, stSelectStudents = 1, stLockedActions = 2, stRun = 3, stSummary = 4 };

  explicit TfrmTestMng(TTestMngHost host = {}, QWidget* parent = nullptr);
  ~TfrmTestMng() override;

  TTestMngHost& Host() { return FHost; }

  // The setup the wizard builds; what Start Test hands to the session.
  TNDSessionTestSetup Setup;
  // Per step: whether Next may leave it.
  std::array<bool, 5> StepDone{};
  // Steps up to this index are drawn as reached.
  int FurthestStep = 0;

  int CurrentStep() const;
  int SelectedFunction() const;
  // Runs the enabled rules and captions of the window's actions.
  void UpdateActions();

  // The program behind IP Configuration; replaceable so a test can name one that fails.
  QString IpConfigProgram = QStringLiteral("ip");
  QStringList IpConfigArguments = {QStringLiteral("addr")};
  // How long IP Configuration waits for the program to start and to end.
  int IpConfigWaitMs = 10000;
  // Force End is waiting for a hand-in.
  bool ForceEndWaiting() const { return FForceEnding; }

  QListWidget* StepsTree;
  QStackedWidget* StepsPages;
  QWidget* pnlClose;
  TTVCBButton* btnPrev;
  TTVCBButton* btnNext;
  TTestMngParamsPage* pgParams;
  TTestMngSelectionPage* pgSelectStudents;
  TTestMngLockPage* pgLockedActions;
  TTestMngRunPage* pgRun;
  QWidget* pgSummary;
  QTimer* TestTimer;

  QAction* acPrev;
  QAction* acNext;
  QAction* acAddLock;
  QAction* acDelLock;
  QAction* acStartStopTest;
  QAction* acIPConfig;
  QAction* acPort;
  QAction* acExtraTime;
  QAction* acForceEnd;
  QAction* acUpdateLogged;

  // Short ways to the controls the tests and the session use.
  QLineEdit* edtParamsName() const;
  QLineEdit* edtParamsTime() const;
  QListWidget* lstLoggedStudents() const;
  TTVCBHeadlessEditor& ScratchEditor() { return *FScratchEditor; }

protected:
  void showEvent(QShowEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void done(int result) override;

private:
  void CreateActions();
  void CreateControls();
  QAction* CreateAction(std::function<void()> run);
  void LinkSession();

  void ResetWizard();
  void ApplyTheme();
  void ApplyTranslation();
  void UpdateStepState();
  void StoreBlockedActions();
  void ShowStep(int step);
  void StepsTreeSelectionChanged();

  void Prev();
  void Next();
  void NameEdited();
  void TimeEditingDone();

  // The run page's commands (TestMngFormRun.cpp).
  void StartStopTest();
  void IPConfig();
  void ChangePort();
  void ExtraTime();
  void ForceEnd();
  void UpdateLogged();
  // The user id of the selected line of the logged students; 0 when none is selected.
  std::uint32_t SelectedStudentId() const;
  void LogPeerEvent(const TNDPeerEvent& event);
  void TestTimerTick();

  TTestMngHost FHost;
  TTestMngContext FContext;
  std::unique_ptr<TTVCBHeadlessEditor> FScratchEditor;
  QPointer<TNDSession> FLinkedSession;
  bool FStopping = false;
  bool FForceEnding = false;
};
