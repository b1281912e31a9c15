#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>
#include <exception>
#include <functional>

class ITVCBAlgorithmEditor;
class QMimeData;
class QUrl;
class QWidget;
class TNDDialogService;
class TNDSettings;
class TTVCBAlgorithmProject;
class ETVCBProjectFileError;

// Result of the save question, with the platform's modal-result values.
enum TNDSaveAnswer : std::int32_t {
  saNotModified = 0,
  saSave = 6,
  saDontSave = 7,
  saCancel = 2,
};

// The recent-project rule: a path not listed yet goes to the top, a listed one keeps its
// place, and the list keeps at most 20 entries. Paths are compared as the file system
// compares them (case-sensitive), so two different files are never taken for one.
void AddRecentPath(QStringList& list, const QString& path);

// The local files of a drop on the main window, in order; other addresses are left out, so
// a drop of one file and a web link is not taken for a drop of one file.
QStringList DroppedFileNames(const QMimeData& data);
// Whether a drag carries anything the window could take: local files only.
bool CanDropFiles(const QMimeData& data);

// Where the web page and the feedback form live.
QString WebPageAddress();
QString FeedbackAddress();

// What the commands ask of the main window. A hook left empty is skipped.
struct TNDProjectCommandHooks {
  std::function<void()> ClosePalette;
  std::function<void()> StopInterpreter;
  // The select tool's command: ends any block-insertion mode.
  std::function<void()> EndInsertMode;
  std::function<void()> ClearConsole;
  // Refreshes the function list, selects its first entry and shows the main program.
  std::function<void()> ShowFirstFunction;
  // Tells the project manager that no function's declarations are loaded (grid index -1)
  // and selects its first function, so nothing of the old project is written into the new.
  std::function<void()> ResetProjectManager;
  // Closes the file menu when it is open and visible.
  std::function<void()> CloseFileMenu;
  // Classroom: hands the project in to the teacher.
  std::function<void()> SubmitProject;
  // Classroom, a student closing the window: countdown off and the connection closed, once the
  // hand-in made before is written out.
  std::function<void()> EndStudentSession;
  // Logs out of the classroom session.
  std::function<void()> ResetSession;
  // Classroom, a student: the end of the test handed the work in, so leaving hands in nothing.
  std::function<bool()> StudentHandedInAtEnd;
  // Classroom, a student: work that did not reach the teacher could be saved nowhere.
  std::function<bool()> StudentWorkOnlyInWindow;
  // Shows the window as it is without a session, once a student chose to stay with his work.
  std::function<void()> ShowSessionLeft;
  std::function<void()> HideMainWindow;
  std::function<void()> ShowWelcome;
  std::function<void()> ShowOptions;
  std::function<void()> CloseMainWindow;
  std::function<void(const QUrl&)> OpenUrl;
  // The classroom session's mode (2 is a student); none means no session.
  std::function<int()> SessionMode;
  // An error that must not stop the command's caller (a save run from the save question, a
  // settings file that cannot be written on exit) is shown here.
  std::function<void(const std::exception_ptr&)> ReportException;
};

// New, open, save, save as, dropped files, the recent entries of the file menu, the save
// question and the close query, around the project's own reading and writing. The main
// window owns one; it works on any editor, so the commands run without a window.
class TNDProjectCommands {
public:
  // LastSaveSucceeded is the main window's flag: cleared when a save starts, set only after
  // the file was written.
  TNDProjectCommands(ITVCBAlgorithmEditor& editor, TNDSettings& settings, bool& lastSaveSucceeded);

  TNDProjectCommandHooks Hooks;
  // The service that asks the questions; nullptr uses the program's.
  TNDDialogService* Dialogs = nullptr;
  // Owner of the file dialogs and messages.
  QWidget* Owner = nullptr;

  TTVCBAlgorithmProject& Project() const;

  // Asks whether to save a modified project: saNotModified without a question, saSave after
  // the save ran (its outcome in LastSaveSucceeded), saDontSave or saCancel. A modified
  // project whose question cannot be answered counts as saCancel.
  int SaveChangesPrompt(bool withCancel);
  // Whether a command may replace or close the project after the save question answered r.
  bool MayDiscard(int r) const;

  void NewBlank();
  // A file that cannot be read or written is no fault of the program: these commands show
  // the user a plain message naming the file and what is wrong, keep the open project as it
  // was, and return false. Open is false as well when cancelled.
  bool Open();
  // False when cancelled or when the file could not be written (the old file then stays).
  bool Save();
  bool SaveAs();
  // A drop of exactly one ".ndproj" file (any letter case) replaces the project; false when
  // the drop is ignored, the user keeps the project or the file cannot be read.
  bool DropFiles(const QStringList& fileNames);

  enum TRecentResult { rrOpened, rrMissing, rrKept };
  // A recent entry of the file menu: a missing file is reported and removed from the list;
  // otherwise the project is replaced unless the user keeps it or the file cannot be read
  // (rrKept both). The list's order stays.
  TRecentResult OpenRecent(const QString& path);

  // The main window's close query: true when it may close. Writes the settings file then,
  // except for a student, who hands the project in instead.
  bool CloseQuery();

  // Back to the welcome window (log out); false when the user keeps the project.
  bool ReturnToWelcome();
  void SyncChanges();
  void Options();
  void Exit();
  void HelpWebPage();
  void HelpFeedback();

private:
  void Prelude();
  // A student leaving the window: hands the project in unless the end of the test did.
  void HandInBeforeLeaving();
  // True unless the student's work is in this window alone and he chooses to stay with it;
  // LEAVETEXTID names the button that leaves.
  bool MayLeaveStudentWork(std::uint64_t leaveTextId);
  bool SaveAsChosen();
  // False when the file could not be read; the message has then been shown.
  bool LoadAndShow(const QString& path);
  // False when the file could not be written; the message has then been shown.
  bool WriteProject(const QString& path);
  void ReportFileError(const ETVCBProjectFileError& error);
  void AddRecent(const QString& path);
  // Writes the settings file; a file that cannot be written is reported, never fatal.
  void SaveSettings();
  TNDDialogService& Ask() const;
  QString Text(std::uint64_t id) const;
  bool IsStudent() const;
  static void Run(const std::function<void()>& hook);

  ITVCBAlgorithmEditor& FEditor;
  TNDSettings& FSettings;
  bool& FLastSaveSucceeded;
};

// "Name|*.a" filters of the language packs in the form Qt's file dialogs take.
QString ProjectFileFilter(const QString& packFilter);
