#include "app/ProjectCommands.h"

#include "app/FileErrorMessage.h"
#include "app/Settings.h"
#include "flowchart/model/AlgorithmProject.h"
#include "flowchart/model/EditorLink.h"
#include "ui/dialogs/DialogService.h"

#include <QDir>
#include <QFileInfo>
#include <QMimeData>
#include <QUrl>

#include <algorithm>

namespace {

constexpr int StudentMode = 2;

// Trims blanks and control characters from both ends, as the project's name is judged.
QString TrimControls(const QString& s)
{
  qsizetype first = 0;
  qsizetype last = s.size();
  while (first < last && s[first].unicode() <= 32)
    ++first;
  while (last > first && s[last - 1].unicode() <= 32)
    --last;
  return s.mid(first, last - first);
}

QString FormatOne(QString pattern, const QString& value)
{
  const qsizetype at = pattern.indexOf(QLatin1String("%s"));
  if (at >= 0) pattern.replace(at, 2, value);
  return pattern;
}

// Paths as listed: absolute and cleaned, so one file is written one way.
QString ListedPath(const QString& path) { return QDir::cleanPath(QFileInfo(path).absoluteFilePath()); }

}  // namespace

void AddRecentPath(QStringList& list, const QString& path)
{
  if (!list.contains(path, Qt::CaseSensitive)) list.insert(0, path);
  while (list.size() > 20)
    list.removeLast();
}

QStringList DroppedFileNames(const QMimeData& data)
{
  QStringList names;
  for (const QUrl& url : data.urls())
    names << (url.isLocalFile() ? url.toLocalFile() : QString());
  return names;
}

bool CanDropFiles(const QMimeData& data)
{
  const QList<QUrl> urls = data.urls();
  return !urls.isEmpty() && std::all_of(urls.begin(), urls.end(), [](const QUrl& u) { return u.isLocalFile(); });
}

QString WebPageAddress() { return QStringLiteral("https://nodrel.org"); }

QString FeedbackAddress() { return WebPageAddress() + QStringLiteral("/feedback"); }

QString ProjectFileFilter(const QString& packFilter) { return QtFileFilter(packFilter); }

TNDProjectCommands::TNDProjectCommands(ITVCBAlgorithmEditor& editor, TNDSettings& settings, bool& lastSaveSucceeded)
    : FEditor(editor), FSettings(settings), FLastSaveSucceeded(lastSaveSucceeded)
{
}

TTVCBAlgorithmProject& TNDProjectCommands::Project() const { return *FEditor.Project(); }

void TNDProjectCommands::Run(const std::function<void()>& hook)
{
  if (hook) hook();
}

TNDDialogService& TNDProjectCommands::Ask() const { return Dialogs != nullptr ? *Dialogs : DialogService(); }

QString TNDProjectCommands::Text(std::uint64_t id) const { return FSettings.CurrentLanguagePack().GetText(id); }

bool TNDProjectCommands::IsStudent() const { return Hooks.SessionMode && Hooks.SessionMode() == StudentMode; }

void TNDProjectCommands::Prelude()
{
  Run(Hooks.ClosePalette);
  Run(Hooks.StopInterpreter);
}

int TNDProjectCommands::SaveChangesPrompt(bool withCancel)
{
  if (!Project().Modified) return saNotModified;
  const QString name = TrimControls(QString::fromStdString(Project().Name));
  const QString namePart = name.isEmpty() ? QString() : QStringLiteral(" ") + FormatOne(Text(1600), name);

  TNDTaskDialog dialog;
  dialog.Caption = QStringLiteral("Nodrel");
  dialog.Title = FormatOne(Text(303), namePart);
  dialog.Icon = TNDTaskIcon::tiQuestion;
  dialog.Buttons = {{Text(301), saSave}, {Text(302), saDontSave}};
  dialog.DefaultResult = saSave;
  if (withCancel) {
    dialog.Buttons.push_back({Text(300), saCancel});
    dialog.DefaultResult = saCancel;
    dialog.CancelResult = saCancel;
  }
  const int result = Ask().TaskDialog(dialog);
  if (result != saSave && result != saDontSave && result != saCancel)
    // Nobody said the changes may go.
    return saCancel;
  if (result == saSave) {
    // The caller must still hear the answer, so a failed write is shown here and leaves
    // LastSaveSucceeded false.
    try {
      Save();
    } catch (...) {
      FLastSaveSucceeded = false;
      if (!Hooks.ReportException) throw;
      Hooks.ReportException(std::current_exception());
    }
  }
  return result;
}

bool TNDProjectCommands::MayDiscard(int r) const
{
  return r == saDontSave || (r == saSave && FLastSaveSucceeded) || !Project().Modified;
}

void TNDProjectCommands::NewBlank()
{
  Prelude();
  if (MayDiscard(SaveChangesPrompt(true))) {
    Run(Hooks.EndInsertMode);
    Project().Reset();
    Run(Hooks.ClearConsole);
    Run(Hooks.CloseFileMenu);
    Run(Hooks.ResetProjectManager);
  }
  FEditor.Relayout();
  FEditor.Invalidate();
}

bool TNDProjectCommands::LoadAndShow(const QString& path)
{
  Run(Hooks.EndInsertMode);
  try {
    Project().LoadFromFile(path.toStdString());
  } catch (const ETVCBProjectFileError& e) {
    // The open project was not touched; the user hears why the file was not taken.
    ReportFileError(e);
    return false;
  }
  Run(Hooks.ShowFirstFunction);
  Run(Hooks.ResetProjectManager);
  ShowReplacedCharacters(Ask(), FSettings.CurrentLanguagePack(), path, Project().ReplacedCharacters, Owner);
  return true;
}

bool TNDProjectCommands::WriteProject(const QString& path)
{
  try {
    Project().SaveToFile(path.toStdString());
  } catch (const ETVCBProjectFileError& e) {
    // The project and the old file stay as they were.
    ReportFileError(e);
    return false;
  }
  return true;
}

void TNDProjectCommands::ReportFileError(const ETVCBProjectFileError& error)
{
  ShowFileError(Ask(), FSettings.CurrentLanguagePack(), FileErrorOf(error), Owner);
}

void TNDProjectCommands::AddRecent(const QString& path) { AddRecentPath(FSettings.RecentProjects, ListedPath(path)); }

bool TNDProjectCommands::Open()
{
  Prelude();
  if (!MayDiscard(SaveChangesPrompt(true))) return false;
  const auto path = Ask().OpenFileName(Owner, Text(2040), ProjectFileFilter(Text(2039)));
  if (!path || !LoadAndShow(*path)) return false;
  AddRecent(*path);
  Run(Hooks.CloseFileMenu);
  return true;
}

bool TNDProjectCommands::Save()
{
  Prelude();
  FLastSaveSucceeded = false;
  if (Project().FileName.empty()) return SaveAsChosen();
  if (!WriteProject(QString::fromStdString(Project().FileName))) return false;
  Run(Hooks.CloseFileMenu);
  FLastSaveSucceeded = true;
  return true;
}

bool TNDProjectCommands::SaveAs()
{
  Prelude();
  return SaveAsChosen();
}

bool TNDProjectCommands::SaveAsChosen()
{
  FLastSaveSucceeded = false;
  const auto path = Ask().SaveFileName(Owner, Text(2038), ProjectFileFilter(Text(2039)),
                                       QString::fromStdString(Project().FileName), QStringLiteral("ndproj"));
  if (!path || !WriteProject(*path)) return false;
  Run(Hooks.CloseFileMenu);
  FLastSaveSucceeded = true;
  AddRecent(*path);
  return true;
}

bool TNDProjectCommands::DropFiles(const QStringList& fileNames)
{
  if (fileNames.size() != 1 || !fileNames.constFirst().toLower().endsWith(QLatin1String(".ndproj"))) return false;
  const QString path = fileNames.constFirst();
  Run(Hooks.StopInterpreter);
  if (!MayDiscard(SaveChangesPrompt(true)) || !LoadAndShow(path)) return false;
  AddRecent(path);
  Run(Hooks.CloseFileMenu);
  return true;
}

TNDProjectCommands::TRecentResult TNDProjectCommands::OpenRecent(const QString& path)
{
  Run(Hooks.StopInterpreter);
  if (!QFileInfo::exists(path)) {
    Ask().Message(Owner, Text(2024));
    FSettings.RecentProjects.removeOne(path);
    return rrMissing;
  }
  // A failed save keeps the project as well as Cancel does.
  if (!MayDiscard(SaveChangesPrompt(true)) || !LoadAndShow(path)) return rrKept;
  return rrOpened;
}

bool TNDProjectCommands::CloseQuery()
{
  if (IsStudent()) {
    HandInBeforeLeaving();
    Run(Hooks.EndStudentSession);
    return MayLeaveStudentWork(1508);
  }
  if (!MayDiscard(SaveChangesPrompt(true))) return false;
  SaveSettings();
  return true;
}

void TNDProjectCommands::SaveSettings()
{
  try {
    FSettings.Save();
  } catch (const ENDSettingsError&) {
    // A settings file that cannot be written is no fault of the program: the user hears which
    // file and why in plain words, and the program still goes on.
    ShowFileError(Ask(), FSettings.CurrentLanguagePack(), FileWriteErrorOf(TNDSettings::FileName()), Owner);
  } catch (...) {
    if (!Hooks.ReportException) throw;
    Hooks.ReportException(std::current_exception());
  }
}

void TNDProjectCommands::HandInBeforeLeaving()
{
  // After an end of the test whose hand-in went out there is nothing left to hand in.
  if (!(Hooks.StudentHandedInAtEnd && Hooks.StudentHandedInAtEnd())) SyncChanges();
}

bool TNDProjectCommands::MayLeaveStudentWork(std::uint64_t leaveTextId)
{
  if (!(Hooks.StudentWorkOnlyInWindow && Hooks.StudentWorkOnlyInWindow())) return true;
  TNDTaskDialog dialog;
  dialog.Caption = QStringLiteral("Nodrel");
  dialog.Title = Text(2259);
  dialog.Icon = TNDTaskIcon::tiWarning;
  dialog.Buttons = {{Text(leaveTextId), 1}, {Text(300), saCancel}};
  dialog.DefaultResult = saCancel;
  dialog.CancelResult = saCancel;
  if (Ask().TaskDialog(dialog) == 1) return true;
  // The session is over; the window stays with the work, which the file commands can now save.
  Run(Hooks.ShowSessionLeft);
  return false;
}

bool TNDProjectCommands::ReturnToWelcome()
{
  if (IsStudent()) {
    HandInBeforeLeaving();
    Run(Hooks.CloseFileMenu);
    // Logging out flushes the hand-in; one that does not go out is kept and told of.
    Run(Hooks.ResetSession);
    if (!MayLeaveStudentWork(4081)) return false;
    Run(Hooks.HideMainWindow);
    Run(Hooks.ShowWelcome);
    return true;
  } else {
    if (!MayDiscard(SaveChangesPrompt(true))) return false;
    // Leaving the welcome window ends the program without the close query, so the choices made
    // in this window (language, scheme, recent projects) are kept now.
    SaveSettings();
  }
  Run(Hooks.CloseFileMenu);
  Run(Hooks.ResetSession);
  Run(Hooks.HideMainWindow);
  Run(Hooks.ShowWelcome);
  return true;
}

void TNDProjectCommands::SyncChanges()
{
  Prelude();
  Run(Hooks.SubmitProject);
}

void TNDProjectCommands::Options()
{
  Run(Hooks.ClosePalette);
  Run(Hooks.ShowOptions);
}

void TNDProjectCommands::Exit()
{
  Run(Hooks.ClosePalette);
  Run(Hooks.CloseMainWindow);
}

void TNDProjectCommands::HelpWebPage()
{
  if (Hooks.OpenUrl) Hooks.OpenUrl(QUrl(WebPageAddress()));
}

void TNDProjectCommands::HelpFeedback()
{
  if (Hooks.OpenUrl) Hooks.OpenUrl(QUrl(FeedbackAddress()));
}
