/*
 * Implements the dialog service in three layers: the base class builds the input, field, list,
 * colour and help-enabled open dialogs from Qt widgets and supplies fallbacks for save choice,
 * errors and printer setup. The Qt service answers the rest with real message boxes, file dialogs
 * and the page setup dialog. The scripted service records every question and pops prepared answers
 * from its queues. DialogService() returns whatever SetDialogService last installed, or a
 * function-local Qt service when none is installed. QtFileFilter converts pipe-separated
 * name/pattern pairs into Qt's filter string.
 */
#include "ui/dialogs/DialogService.h"

#include <QColorDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPageSetupDialog>
#include <QPrinter>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The installed replacement, not owned; null means DialogService() falls back to its own real
// service.
TNDDialogService* CurrentService = nullptr;

// Error, information and warning icons map directly; tiQuestion, and any value outside the listed
// cases, ends as Question.
QMessageBox::Icon BoxIcon(TNDTaskIcon icon)
{
  switch (icon) {
    case TNDTaskIcon::tiError: return QMessageBox::Critical;
    case TNDTaskIcon::tiInformation: return QMessageBox::Information;
    case TNDTaskIcon::tiWarning: return QMessageBox::Warning;
    case TNDTaskIcon::tiQuestion: break;
  }
  return QMessageBox::Question;
}

}  // namespace

// The caption becomes the window title, Title the main text and Text the informative text. Every
// button is added with ActionRole, and the pairs vector maps the clicked button back to its
// Result, so the answer never depends on Qt's standard buttons.
int TNDQtDialogService::TaskDialog(const TNDTaskDialog& dialog)
{
  QMessageBox box(BoxIcon(dialog.Icon), dialog.Caption, dialog.Title, QMessageBox::NoButton, dialog.Owner);
  box.setObjectName(QStringLiteral("NDTaskDialog"));
  box.setInformativeText(dialog.Text);
  if (!dialog.ExpandedText.isEmpty()) box.setDetailedText(dialog.ExpandedText);
  if (dialog.PlainText) {
    box.setTextFormat(Qt::PlainText);
    // setTextFormat covers only the main label, so the informative label is looked up by its Qt
    // object name and switched separately; if it is not found, that text keeps automatic format
    // detection.
    if (auto* informative = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_informativelabel")))
      informative->setTextFormat(Qt::PlainText);
  }
  std::vector<std::pair<QAbstractButton*, int>> buttons;
  for (const TNDTaskButton& b : dialog.Buttons) {
    QPushButton* button = box.addButton(b.Caption, QMessageBox::ActionRole);
    buttons.emplace_back(button, b.Result);
    // When several buttons share a result, each match calls the setter again, so the last of them
    // becomes the default or escape button.
    if (b.Result == dialog.DefaultResult) box.setDefaultButton(button);
    if (dialog.CancelResult && b.Result == *dialog.CancelResult) box.setEscapeButton(button);
  }
  box.exec();
  const QAbstractButton* clicked = box.clickedButton();
  for (const auto& [button, result] : buttons)
    if (button == clicked) return result;
  // Reached when the clicked button is none of the added ones.
  return NoAnswer;
}

std::optional<QString> TNDQtDialogService::OpenFileName(QWidget* owner, const QString& title, const QString& filter)
{
  // Qt returns an empty name for a cancelled dialog, which becomes nothing here.
  const QString name = QFileDialog::getOpenFileName(owner, title, QString(), filter);
  if (name.isEmpty()) return std::nullopt;
  return name;
}

std::optional<QString> TNDQtDialogService::SaveFileName(QWidget* owner, const QString& title, const QString& filter,
                                                        const QString& initialName, const QString& defaultSuffix)
{
  // A dialog object rather than the static getter is used so that the default suffix and the
  // starting name can be set.
  QFileDialog dialog(owner, title, QString(), filter);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setDefaultSuffix(defaultSuffix);
  if (!initialName.isEmpty()) dialog.selectFile(initialName);
  // An accepted dialog that reports no file is treated like a cancel.
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  return dialog.selectedFiles().constFirst();
}

void TNDQtDialogService::Message(QWidget* owner, const QString& text)
{
  QMessageBox::information(owner, QStringLiteral("Nodrel"), text);
}

// The base version cannot learn which filter was picked, so it asks through SaveFileName with no
// name or suffix and reports filterIndex unchanged.
std::optional<TNDSaveChoice> TNDDialogService::SaveFileChoice(QWidget* owner, const QString& title,
                                                              const QString& filter, int filterIndex)
{
  const std::optional<QString> name = SaveFileName(owner, title, filter, QString(), QString());
  if (!name) return std::nullopt;
  return TNDSaveChoice{*name, filterIndex};
}

// The caption is dropped; the text is shown as an ordinary message.
void TNDDialogService::Error(QWidget* owner, const QString&, const QString& text) { Message(owner, text); }

// The base version shows nothing and reports a cancel, so the printer keeps its settings.
bool TNDDialogService::PrinterSetup(QWidget*, QPrinter&) { return false; }

std::optional<TNDSaveChoice> TNDQtDialogService::SaveFileChoice(QWidget* owner, const QString& title,
                                                                const QString& filter, int filterIndex)
{
  QFileDialog dialog(owner, title, QString(), filter);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  // filterIndex counts from 1; an index outside the list leaves Qt's first filter selected.
  // Example: filterIndex 2 with three filters selects filters[1].
  const QStringList filters = dialog.nameFilters();
  if (filterIndex >= 1 && filterIndex <= filters.size()) dialog.selectNameFilter(filters[filterIndex - 1]);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  // Several filters may share their patterns (the PDF papers): the chosen one is told by its
  // whole text.
  const qsizetype chosen = filters.indexOf(dialog.selectedNameFilter());
  // indexOf compares whole filter texts, and the result is turned back into a count from 1.
  // Example: the second filter chosen gives chosen 1 and FilterIndex 2; a text not found in the
  // list gives 1.
  return TNDSaveChoice{dialog.selectedFiles().constFirst(), chosen >= 0 ? static_cast<int>(chosen) + 1 : 1};
}

void TNDQtDialogService::Error(QWidget* owner, const QString& caption, const QString& text)
{
  QMessageBox::critical(owner, caption, text);
}

bool TNDQtDialogService::PrinterSetup(QWidget* owner, QPrinter& printer)
{
  // The dialog edits the printer it is given, so on acceptance the new settings are already in the
  // caller's printer.
  QPageSetupDialog dialog(&printer, owner);
  return dialog.exec() == QDialog::Accepted;
}

int TNDScriptedDialogService::TaskDialog(const TNDTaskDialog& dialog)
{
  // The question is recorded before anything is answered, so even a dialog answered with NoAnswer
  // shows up in AskedTasks.
  AskedTasks.push_back(dialog);
  if (TaskAnswers.empty()) return NoAnswer;
  const int answer = TaskAnswers.front();
  TaskAnswers.pop_front();
  return answer;
}

std::optional<QString> TNDScriptedDialogService::NextFile()
{
  // Shared by every scripted file dialog: an empty queue and a queued nothing both answer as a
  // cancelled dialog.
  if (FileAnswers.empty()) return std::nullopt;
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
  // Only save dialogs add an entry here, so this list lines up with the save calls, not with
  // AskedFiles.
  SaveInitialNames.push_back(initialName);
  return NextFile();
}

void TNDScriptedDialogService::Message(QWidget*, const QString& text) { Messages.push_back(text); }

std::optional<TNDSaveChoice> TNDScriptedDialogService::SaveFileChoice(QWidget*, const QString& title, const QString&,
                                                                      int filterIndex)
{
  AskedFiles.push_back(title);
  SaveInitialNames.push_back(QString());
  // A file answer and a filter answer are both consumed before the cancel check, so each call
  // takes one entry from each queue. Example: FilterAnswers {3} and a queued nothing return
  // nothing, yet the 3 is used up.
  std::optional<QString> name = NextFile();
  int index = filterIndex;
  if (!FilterAnswers.empty()) {
    index = FilterAnswers.front();
    FilterAnswers.pop_front();
  }
  if (!name) return std::nullopt;
  return TNDSaveChoice{*name, index};
}

void TNDScriptedDialogService::Error(QWidget*, const QString&, const QString& text) { Errors.push_back(text); }

bool TNDScriptedDialogService::PrinterSetup(QWidget*, QPrinter& printer)
{
  ++PrinterSetups;
  // Confirmed only when a queued true is at the front; an empty queue cancels.
  const bool confirmed = !PrinterSetupAnswers.empty() && PrinterSetupAnswers.front();
  if (!PrinterSetupAnswers.empty()) PrinterSetupAnswers.pop_front();
  // The test's change to the printer runs only on confirmation, as a real cancelled dialog leaves
  // the printer untouched.
  if (confirmed && PrinterSetupChange) PrinterSetupChange(printer);
  return confirmed;
}

TNDDialogService& DialogService()
{
  // The real service is built on the first call; CurrentService is checked on every call, so an
  // installed service takes effect immediately.
  static TNDQtDialogService real;
  return CurrentService != nullptr ? *CurrentService : real;
}

TNDDialogService* SetDialogService(TNDDialogService* service)
{
  // The previous service is returned so that a test can put it back when it finishes.
  TNDDialogService* previous = CurrentService;
  CurrentService = service;
  return previous;
}

QString QtFileFilter(const QString& filter)
{
  // Parts are read in name/pattern pairs; a trailing name without patterns is dropped. Example:
  // "Text|*.txt|Broken" gives "Text (*.txt)". An empty filter gives one part, so the loop never
  // runs and the result is empty.
  const QStringList parts = filter.split(QLatin1Char('|'));
  QStringList result;
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    QString patterns = parts[i + 1];
    // Patterns inside one Qt filter are separated by spaces, not semicolons.
    patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
    result << QStringLiteral("%1 (%2)").arg(parts[i], patterns);
  }
  return result.join(QStringLiteral(";;"));
}

std::optional<QString> TNDDialogService::InputQuery(QWidget* owner, const QString& caption, const QString& prompt,
                                                    const QString& value)
{
  bool confirmed = false;
  // The confirmed flag tells Cancel apart from a confirmed empty text, which is returned as an
  // empty string.
  const QString text = QInputDialog::getText(owner, caption, prompt, QLineEdit::Normal, value, &confirmed);
  if (!confirmed) return std::nullopt;
  return text;
}

std::optional<QString> TNDScriptedDialogService::InputQuery(QWidget*, const QString&, const QString& prompt,
                                                            const QString&)
{
  // Only the prompt is recorded; the caption and the starting value are ignored.
  AskedInputs.push_back(prompt);
  if (InputAnswers.empty()) return std::nullopt;
  std::optional<QString> answer = InputAnswers.front();
  InputAnswers.pop_front();
  return answer;
}

std::optional<QStringList> TNDDialogService::InputFields(QWidget* owner, const QString& caption,
                                                         const std::vector<TNDInputField>& fields)
{
  QDialog dialog(owner);
  dialog.setObjectName(QStringLiteral("NDInputFields"));
  dialog.setWindowTitle(caption);
  // Every widget is parented to the dialog on the stack, so all of them are destroyed when the
  // function returns.
  auto* form = new QFormLayout(&dialog);
  std::vector<QLineEdit*> edits;
  for (const TNDInputField& field : fields) {
    auto* edit = new QLineEdit(field.Value, &dialog);
    if (field.Masked) edit->setEchoMode(QLineEdit::Password);
    auto* label = new QLabel(field.Prompt, &dialog);
    // Prompts are shown literally, never read as mark-up.
    label->setTextFormat(Qt::PlainText);
    form->addRow(label, edit);
    edits.push_back(edit);
  }
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  form->addRow(buttons);
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  // Values are read in the order of the edits vector, which follows the order of the fields.
  QStringList values;
  for (const QLineEdit* edit : edits)
    values << edit->text();
  return values;
}

std::optional<int> TNDDialogService::SelectItem(QWidget* owner, const QString& caption, const QString& prompt,
                                                const QStringList& items, int initial)
{
  QDialog dialog(owner);
  dialog.setObjectName(QStringLiteral("NDSelectItem"));
  dialog.setWindowTitle(caption);
  auto* layout = new QVBoxLayout(&dialog);
  auto* label = new QLabel(prompt, &dialog);
  label->setTextFormat(Qt::PlainText);
  layout->addWidget(label);
  auto* list = new QListWidget(&dialog);
  list->addItems(items);
  // An initial index outside the list leaves no row selected.
  if (initial >= 0 && initial < items.size()) list->setCurrentRow(initial);
  layout->addWidget(list);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
  QPushButton* ok = buttons->button(QDialogButtonBox::Ok);
  // Nothing is chosen until the user picks a line.
  ok->setEnabled(list->currentRow() >= 0);
  // Ok is enabled only while a row is current; a double-click accepts straight away.
  QObject::connect(list, &QListWidget::currentRowChanged, ok, [ok](int row) { ok->setEnabled(row >= 0); });
  QObject::connect(list, &QListWidget::itemDoubleClicked, &dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  layout->addWidget(buttons);
  // The row check also catches an acceptance while nothing is selected.
  if (dialog.exec() != QDialog::Accepted || list->currentRow() < 0) return std::nullopt;
  return list->currentRow();
}

std::optional<QString> TNDDialogService::OpenFileNameWithHelp(QWidget* owner, const QString& title,
                                                              const QString& filter, const std::function<void()>& help)
{
  QFileDialog dialog(owner, title, QString(), filter);
  dialog.setObjectName(QStringLiteral("NDOpenWithHelp"));
  // Only Qt's own dialog has a button box that takes a Help button.
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setFileMode(QFileDialog::ExistingFile);
  dialog.setViewMode(QFileDialog::Detail);
  dialog.setSizeGripEnabled(true);
  // When no button box is found, the dialog simply has no Help button and help never runs.
  if (auto* box = dialog.findChild<QDialogButtonBox*>()) {
    QPushButton* button = box->addButton(QDialogButtonBox::Help);
    // The lambda holds its own copy of help; an empty function does nothing when pressed.
    QObject::connect(button, &QPushButton::clicked, &dialog, [help] {
      if (help) help();
    });
  }
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  return dialog.selectedFiles().constFirst();
}

std::optional<QStringList> TNDScriptedDialogService::InputFields(QWidget*, const QString&,
                                                                 const std::vector<TNDInputField>& fields)
{
  // The fields asked are recorded before the queue is consulted, so a cancelled question is still
  // visible to the test.
  AskedFields.push_back(fields);
  if (FieldsAnswers.empty()) return std::nullopt;
  std::optional<QStringList> answer = FieldsAnswers.front();
  FieldsAnswers.pop_front();
  return answer;
}

std::optional<int> TNDScriptedDialogService::SelectItem(QWidget*, const QString&, const QString&,
                                                        const QStringList& items, int)
{
  // The offered items are recorded; the starting index is ignored.
  AskedSelections.push_back(items);
  if (SelectAnswers.empty()) return std::nullopt;
  std::optional<int> answer = SelectAnswers.front();
  SelectAnswers.pop_front();
  return answer;
}

std::optional<QString> TNDScriptedDialogService::OpenFileNameWithHelp(QWidget* owner, const QString& title,
                                                                      const QString& filter,
                                                                      const std::function<void()>& help)
{
  // Help is stored before delegating, so a test can press it afterwards; the rest behaves exactly
  // like OpenFileName, including recording the title and consuming one file answer.
  LastHelp = help;
  return OpenFileName(owner, title, filter);
}

std::optional<QColor> TNDDialogService::ColorQuery(QWidget* owner, const QColor& current,
                                                   const std::vector<QColor>& custom)
{
  // Only the first min(customCount, size) slots are filled. The custom slots are application-wide,
  // so any slot beyond custom keeps the colour it held before.
  const int slotCount = std::min(QColorDialog::customCount(), static_cast<int>(custom.size()));
  for (int i = 0; i < slotCount; ++i)
    QColorDialog::setCustomColor(i, custom[static_cast<std::size_t>(i)]);
  // An invalid colour is Qt's answer for Cancel: it must never reach a block as black.
  const QColor chosen = QColorDialog::getColor(current, owner);
  if (!chosen.isValid()) return std::nullopt;
  return chosen;
}

std::optional<QColor> TNDScriptedDialogService::ColorQuery(QWidget*, const QColor& current, const std::vector<QColor>&)
{
  // The starting colour is recorded even when the queue then cancels.
  AskedColors.push_back(current);
  if (ColorAnswers.empty()) return std::nullopt;
  std::optional<QColor> answer = ColorAnswers.front();
  ColorAnswers.pop_front();
  return answer;
}
