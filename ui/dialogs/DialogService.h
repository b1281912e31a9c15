#pragma once

#include <QColor>
#include <QString>
#include <QStringList>

#include <deque>
#include <functional>
#include <optional>
#include <vector>

class QPrinter;
class QWidget;

// A save dialog's answer where the filter the user picked matters (the PDF's paper size).
struct TNDSaveChoice {
  QString FileName;
  // 1 for the first filter, as the dialog lists them.
  int FilterIndex = 1;
};

// One button of a task dialog: its caption and the result it returns.
struct TNDTaskButton {
  QString Caption;
  int Result = 0;
};

enum class TNDTaskIcon {
  tiQuestion,
  tiError,
  tiInformation,
  tiWarning,
};

// A modal question with custom buttons, as the program asks it.
struct TNDTaskDialog {
  QWidget* Owner = nullptr;
  QString Caption;
  QString Title;
  QString Text;
  // Shown on request (the details of an error).
  QString ExpandedText;
  TNDTaskIcon Icon = TNDTaskIcon::tiQuestion;
  std::vector<TNDTaskButton> Buttons;
  // The result of the button that Enter presses.
  int DefaultResult = 0;
  // The result of the button that Escape presses; none lets Escape do nothing.
  std::optional<int> CancelResult;
  // Title and text are shown as typed (logins and names), never read as mark-up.
  bool PlainText = false;
};

// One field of a multi-field input dialog.
struct TNDInputField {
  QString Prompt;
  QString Value;
  // Shows "*" for every typed character (a password).
  bool Masked = false;
};

// Every modal question of the project commands, the file menu and the exception dialog goes
// through this service, so tests answer them without a person.
class TNDDialogService {
public:
  // What TaskDialog returns when the dialog could not be shown or was left without a choice.
  static constexpr int NoAnswer = -1;

  virtual ~TNDDialogService() = default;

  virtual int TaskDialog(const TNDTaskDialog& dialog) = 0;
  // The chosen existing file, or nothing when cancelled. Filter is in Qt's form.
  virtual std::optional<QString> OpenFileName(QWidget* owner, const QString& title, const QString& filter) = 0;
  // The chosen file name, or nothing when cancelled. A name typed without an extension gets
  // DefaultSuffix.
  virtual std::optional<QString> SaveFileName(QWidget* owner, const QString& title, const QString& filter,
                                              const QString& initialName, const QString& defaultSuffix) = 0;
  virtual void Message(QWidget* owner, const QString& text) = 0;
  // A save dialog that starts on filter `filterIndex` (from 1) with an empty name and adds no
  // extension: the file is written under the name exactly as typed.
  virtual std::optional<TNDSaveChoice> SaveFileChoice(QWidget* owner, const QString& title, const QString& filter,
                                                      int filterIndex);
  // An error the user must see: an operation failed and nothing pretends it succeeded.
  virtual void Error(QWidget* owner, const QString& caption, const QString& text);
  // The printer setup dialog; true when the user confirmed it (the printer then holds the
  // new settings).
  virtual bool PrinterSetup(QWidget* owner, QPrinter& printer);
  // A one-line question starting from VALUE: the text as confirmed, or nothing when cancelled.
  virtual std::optional<QString> InputQuery(QWidget* owner, const QString& caption, const QString& prompt,
                                            const QString& value);
  // Several one-line fields in one dialog: the texts as confirmed, in field order, or nothing.
  virtual std::optional<QStringList> InputFields(QWidget* owner, const QString& caption,
                                                 const std::vector<TNDInputField>& fields);
  // One of ITEMS (starting with none chosen when INITIAL is -1): its index, or nothing.
  virtual std::optional<int> SelectItem(QWidget* owner, const QString& caption, const QString& prompt,
                                        const QStringList& items, int initial = -1);
  // An open dialog whose Help button runs HELP (Qt's own dialog, which has a button box to take it).
  virtual std::optional<QString> OpenFileNameWithHelp(QWidget* owner, const QString& title, const QString& filter,
                                                      const std::function<void()>& help);
  // A colour dialog starting from CURRENT, its custom colour slots filled from CUSTOM (the
  // dialog has 16; the rest are left out): the colour as confirmed, or nothing when cancelled.
  virtual std::optional<QColor> ColorQuery(QWidget* owner, const QColor& current, const std::vector<QColor>& custom);
};

// The real dialogs: QMessageBox with custom buttons and QFileDialog.
class TNDQtDialogService : public TNDDialogService {
public:
  int TaskDialog(const TNDTaskDialog& dialog) override;
  std::optional<QString> OpenFileName(QWidget* owner, const QString& title, const QString& filter) override;
  std::optional<QString> SaveFileName(QWidget* owner, const QString& title, const QString& filter,
                                      const QString& initialName, const QString& defaultSuffix) override;
  void Message(QWidget* owner, const QString& text) override;
  std::optional<TNDSaveChoice> SaveFileChoice(QWidget* owner, const QString& title, const QString& filter,
                                              int filterIndex) override;
  void Error(QWidget* owner, const QString& caption, const QString& text) override;
  bool PrinterSetup(QWidget* owner, QPrinter& printer) override;
};

// Answers from queues filled in advance and keeps what was asked. An empty queue answers
// NoAnswer, a cancelled file dialog and nothing.
class TNDScriptedDialogService : public TNDDialogService {
public:
  std::deque<int> TaskAnswers;
  std::deque<std::optional<QString>> FileAnswers;

  std::vector<TNDTaskDialog> AskedTasks;
  std::vector<QString> AskedFiles;  // titles of the file dialogs, in order
  std::vector<QString> SaveInitialNames;
  std::vector<QString> Messages;
  // The filter each answered SaveFileChoice reports; an empty queue keeps the starting one.
  std::deque<int> FilterAnswers;
  std::vector<QString> Errors;
  // Printer setup: what the "user" changes, and whether the dialog is confirmed (an empty
  // queue cancels).
  std::function<void(QPrinter&)> PrinterSetupChange;
  std::deque<bool> PrinterSetupAnswers;
  int PrinterSetups = 0;
  // One-line questions: the answers in order (nothing cancels; an empty queue cancels) and the
  // prompts asked.
  std::deque<std::optional<QString>> InputAnswers;
  std::vector<QString> AskedInputs;
  // Multi-field inputs: the answers (nothing cancels; an empty queue cancels) and the fields asked.
  std::deque<std::optional<QStringList>> FieldsAnswers;
  std::vector<std::vector<TNDInputField>> AskedFields;
  // List selections: the chosen index (nothing cancels; an empty queue cancels) and the items.
  std::deque<std::optional<int>> SelectAnswers;
  std::vector<QStringList> AskedSelections;
  // Colour dialogs: the answers (nothing cancels; an empty queue cancels) and the starting colours.
  std::deque<std::optional<QColor>> ColorAnswers;
  std::vector<QColor> AskedColors;
  // The Help action of the last open dialog that had one, for a test to press.
  std::function<void()> LastHelp;

  int TaskDialog(const TNDTaskDialog& dialog) override;
  std::optional<QString> OpenFileName(QWidget* owner, const QString& title, const QString& filter) override;
  std::optional<QString> SaveFileName(QWidget* owner, const QString& title, const QString& filter,
                                      const QString& initialName, const QString& defaultSuffix) override;
  void Message(QWidget* owner, const QString& text) override;
  std::optional<TNDSaveChoice> SaveFileChoice(QWidget* owner, const QString& title, const QString& filter,
                                              int filterIndex) override;
  void Error(QWidget* owner, const QString& caption, const QString& text) override;
  bool PrinterSetup(QWidget* owner, QPrinter& printer) override;
  std::optional<QString> InputQuery(QWidget* owner, const QString& caption, const QString& prompt,
                                    const QString& value) override;
  std::optional<QStringList> InputFields(QWidget* owner, const QString& caption,
                                         const std::vector<TNDInputField>& fields) override;
  std::optional<int> SelectItem(QWidget* owner, const QString& caption, const QString& prompt, const QStringList& items,
                                int initial) override;
  std::optional<QString> OpenFileNameWithHelp(QWidget* owner, const QString& title, const QString& filter,
                                              const std::function<void()>& help) override;
  std::optional<QColor> ColorQuery(QWidget* owner, const QColor& current, const std::vector<QColor>& custom) override;

private:
  std::optional<QString> NextFile();
};

// The program's service: the real dialogs unless a test put another in place.
TNDDialogService& DialogService();
// Puts a service in place (not owned) and returns the previous one; nullptr restores the real one.
TNDDialogService* SetDialogService(TNDDialogService* service);

// "Name|*.a;*.b|Other|*.c" as Qt writes it: "Name (*.a *.b);;Other (*.c)".
QString QtFileFilter(const QString& filter);
