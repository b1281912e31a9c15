/*
 * Shows task dialogs, file pickers and messages through QMessageBox and QFileDialog, or through a
 * scripted service that records every question and replays queued answers. DialogService() returns
 * whichever service SetDialogService last installed, or a static Qt one when none is set.
 * QtFileFilter converts pipe-separated filters into Qt's form.
 */
#include "app/DialogService.h"

#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>

namespace {

// Null means DialogService() falls back to the Qt service.
TNDDialogService* CurrentService = nullptr;

QMessageBox::Icon BoxIcon(TNDTaskIcon icon)
{
  switch (icon) {
  case TNDTaskIcon::tiError:
    return QMessageBox::Critical;
  case TNDTaskIcon::tiInformation:
    return QMessageBox::Information;
  case TNDTaskIcon::tiQuestion:
    // Question is also the result for any value outside the listed cases.
    break;
  }
  return QMessageBox::Question;
}

}  // namespace

int TNDQtDialogService::TaskDialog(const TNDTaskDialog& dialog)
{
  // The dialog's Caption becomes the window title and its Title the main text.
  QMessageBox box(BoxIcon(dialog.Icon), dialog.Caption, dialog.Title, QMessageBox::NoButton, dialog.Owner);
  box.setObjectName(QStringLiteral("NDTaskDialog"));
  box.setInformativeText(dialog.Text);
  if (!dialog.ExpandedText.isEmpty())
    box.setDetailedText(dialog.ExpandedText);
  std::vector<std::pair<QAbstractButton*, int>> buttons;
  for (const TNDTaskButton& b : dialog.Buttons) {
    // Every button takes ActionRole, so the answer comes from the button-to-result pairs rather
    // than a standard button code.
    QPushButton* button = box.addButton(b.Caption, QMessageBox::ActionRole);
    buttons.emplace_back(button, b.Result);
    // If several buttons share a result, the last one becomes the default; the same holds for the
    // escape button.
    if (b.Result == dialog.DefaultResult)
      box.setDefaultButton(button);
    if (dialog.CancelResult && b.Result == *dialog.CancelResult)
      box.setEscapeButton(button);
  }
  box.exec();
  const QAbstractButton* clicked = box.clickedButton();
  for (const auto& [button, result] : buttons)
    if (button == clicked)
      return result;
  // Reached when no listed button was clicked.
  return NoAnswer;
}

std::optional<QString> TNDQtDialogService::OpenFileName(QWidget* owner, const QString& title, const QString& filter)
{
  const QString name = QFileDialog::getOpenFileName(owner, title, QString(), filter);
  // An empty name is how the dialog reports a cancel.
  if (name.isEmpty())
    return std::nullopt;
  return name;
}

std::optional<QString> TNDQtDialogService::SaveFileName(QWidget* owner, const QString& title, const QString& filter,
                                                        const QString& initialName, const QString& defaultSuffix)
{
  QFileDialog dialog(owner, title, QString(), filter);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setDefaultSuffix(defaultSuffix);
  if (!initialName.isEmpty())
    dialog.selectFile(initialName);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
    return std::nullopt;
  return dialog.selectedFiles().constFirst();
}

void TNDQtDialogService::Message(QWidget* owner, const QString& text)
{
  QMessageBox::information(owner, QStringLiteral("Nodrel"), text);
}

int TNDScriptedDialogService::TaskDialog(const TNDTaskDialog& dialog)
{
  AskedTasks.push_back(dialog);
  // The question is recorded even when no answer is queued.
  if (TaskAnswers.empty())
    return NoAnswer;
  const int answer = TaskAnswers.front();
  TaskAnswers.pop_front();
  return answer;
}

std::optional<QString> TNDScriptedDialogService::NextFile()
{
  if (FileAnswers.empty())
    return std::nullopt;
  std::optional<QString> answer = FileAnswers.front();
  FileAnswers.pop_front();
  return answer;
}

std::optional<QString> TNDScriptedDialogService::OpenFileName(QWidget*, const QString& title, const QString&)
{
  AskedFiles.push_back(title);
  return NextFile();
}

std::optional<QString> TNDScriptedDialogService::SaveFileName(QWidget*, const QString& title, const QString&,
                                                              const QString& initialName, const QString&)
{
  AskedFiles.push_back(title);
  // Only saves record an initial name, so SaveInitialNames can be shorter than AskedFiles.
  SaveInitialNames.push_back(initialName);
  return NextFile();
}

void TNDScriptedDialogService::Message(QWidget*, const QString& text)
{
  Messages.push_back(text);
}

TNDDialogService& DialogService()
{
  static TNDQtDialogService real;
  return CurrentService != nullptr ? *CurrentService : real;
}

TNDDialogService* SetDialogService(TNDDialogService* service)
{
  // Returns the previous service so a caller can restore it; nullptr brings back the Qt one.
  TNDDialogService* previous = CurrentService;
  CurrentService = service;
  return previous;
}

QString QtFileFilter(const QString& filter)
{
  const QStringList parts = filter.split(QLatin1Char('|'));
  QStringList result;
  // Example: "Texts|*.txt;*.md|All|*.*" gives "Texts (*.txt *.md);;All (*.*)"; a trailing
  // description without patterns is dropped.
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    QString patterns = parts[i + 1];
    patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
    result << QStringLiteral("%1 (%2)").arg(parts[i], patterns);
  }
  return result.join(QStringLiteral(";;"));
}
