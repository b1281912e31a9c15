// The users page's commands: new, change and delete user, and the import from a CSV file.
#include "collab/Credentials.h"
#include "collab/Database.h"
#include "collab/UsersImport.h"
#include "collab/forms/UsersMngForm.h"
#include "ui/dialogs/DialogService.h"
#include "ui/text/DisplayText.h"

#include <QEventLoop>
#include <QFutureWatcher>
#include <QProgressDialog>
#include <QtConcurrent/QtConcurrentRun>

namespace {

// Results matched against TaskDialog's return value and set as the dialogs' default and cancel
// results.
constexpr int ResultYes = 6;
constexpr int ResultNo = 7;
constexpr int ResultOk = 1;

// A custom time as the dialogs take it: a 32-bit integer within a day either way.
std::optional<std::int32_t> ReadCustomTime(const QString& text)
{
  bool ok = false;
  const int value = text.trimmed().toInt(&ok);
  // Whitespace around the number is ignored, so " -300 " gives -300, while "1.5", an empty text or
  // a value outside the bounds gives nullopt.
  if (!ok || value < MinCustomTime || value > MaxCustomTime) return std::nullopt;
  return value;
}

// Replaces each "%s" or "%d" of PATTERN by the next argument, in order.
QString FormatText(QString pattern, const QStringList& args)
{
  qsizetype from = 0;
  for (const QString& arg : args) {
    const qsizetype s = pattern.indexOf(QLatin1String("%s"), from);
    const qsizetype d = pattern.indexOf(QLatin1String("%d"), from);
    // The earlier of the two markers is used. Example: "%d of %s" with {"3", "x"} gives "3 of x".
    const qsizetype at = s < 0 ? d : d < 0 ? s : std::min(s, d);
    if (at < 0) break;
    pattern.replace(at, 2, arg);
    // Searching resumes after the inserted text, so an argument containing "%s" is not replaced
    // again. Markers left over when arguments run out stay in place; surplus arguments are
    // ignored.
    from = at + arg.size();
  }
  return pattern;
}

}  // namespace

std::optional<QByteArray> TfrmUsersMng::DeriveEntry(const QString& password)
{
  // Only the iterated derivation runs on a pool thread. The lambda captures the digest and the
  // iteration count by value, so it holds nothing of the form.
  const QString digest = PasswordHash(password);
  const std::int32_t iterations = FContext.Db().PasswordIterations;
  QFuture<std::optional<QByteArray>> future = QtConcurrent::run([digest, iterations]() -> std::optional<QByteArray> {
    std::optional<QByteArray> entry;
    try {
      entry = MakePasswordEntry(digest, iterations);
    } catch (const std::exception&) {
    }
    ReleasePasswordThreadState();
    return entry;
  });
  // The window keeps painting while the key is stretched; input waits for it.
  QFutureWatcher<std::optional<QByteArray>> watcher;
  QEventLoop loop;
  connect(&watcher, &QFutureWatcherBase::finished, &loop, &QEventLoop::quit);
  watcher.setFuture(future);
  // The loop is entered only while the future is unfinished, and the watcher's finished signal
  // quits it. Paint events still run; keys and clicks are held back.
  if (!future.isFinished()) loop.exec(QEventLoop::ExcludeUserInputEvents);
  std::optional<QByteArray> entry = future.result();
  if (!entry) FContext.Dialogs().Error(this, FContext.Text(201), FContext.Text(2426));
  return entry;
}

std::optional<std::uint8_t> TfrmUsersMng::ChooseRole(std::uint64_t captionId)
{
  const std::optional<int> choice =
      FContext.Dialogs().SelectItem(this, FContext.Text(captionId), FContext.Text(2404) + QLatin1Char(':'),
                                    {FContext.Text(2421), FContext.Text(2420)});
  // The offered item's index becomes the role byte, so the first item gives role 0, the value the
  // groups page counts as a member.
  if (!choice || *choice < 0 || *choice > 1) return std::nullopt;
  return static_cast<std::uint8_t>(*choice);
}

void TfrmUsersMng::NewUser()
{
  TNDDatabase& db = FContext.Db();
  // Answers are read by position: login, password, then the two fields labelled as ModifyUser's
  // first and last name, then the custom time, which starts at "0".
  std::vector<TNDInputField> fields = {{FContext.Text(2402) + QLatin1Char(':'), QString(), false},
                                       {FContext.Text(2403) + QLatin1Char(':'), QString(), true},
                                       {FContext.Text(2400) + QLatin1Char(':'), QString(), false},
                                       {FContext.Text(2401) + QLatin1Char(':'), QString(), false},
                                       {FContext.Text(2405) + QStringLiteral(" [s]:"), QStringLiteral("0"), false}};
  const TNDDatabaseNode* loginProperty = db.FindProperty(QStringLiteral("login"));
  QString login;
  QString password;
  std::int32_t customTime = 0;
  while (true) {
    const std::optional<QStringList> answer = FContext.Dialogs().InputFields(this, FContext.Text(324), fields);
    if (!answer || answer->size() != 5) return;
    // Answers are written back, so a rejected entry reopens the dialog with what was typed.
    for (std::size_t i = 0; i < fields.size(); ++i)
      fields[i].Value = answer->at(static_cast<qsizetype>(i));
    // Checked as stored: trimmed, so that a login with a tab in front is no second "anna".
    login = TrimControls(fields[0].Value);
    password = TrimControls(fields[1].Value);
    const std::optional<std::int32_t> time = ReadCustomTime(fields[4].Value);
    const bool taken =
        loginProperty != nullptr
        && db.Query(QStringLiteral("users"), {loginProperty->Id}, {TNDDatabaseValue::Text(login)}) != nullptr;
    // Any failed check reopens the dialog without a message; the loop ends only on Cancel or when
    // all checks pass.
    if (time && !taken && IsValidCredential(login) && IsValidCredential(password)) {
      customTime = *time;
      break;
    }
  }
  // The role is asked before the slow derivation, so cancelling here discards the input without
  // deriving.
  const std::optional<std::uint8_t> role = ChooseRole(324);
  if (!role) return;
  const std::optional<QByteArray> entry = DeriveEntry(password);
  if (!entry) return;
  db.AddUserWithEntry(fields[2].Value, fields[3].Value, login, *entry, *role, customTime, -1);
  FillUsers();
}

void TfrmUsersMng::ModifyUser()
{
  TNDDatabase& db = FContext.Db();
  TNDDatabaseNode* user = SelectedUser();
  if (user == nullptr) return;
  const std::uint32_t userId = user->Id;
  // The time as the table shows it, signed; a user without one starts from 0.
  const TNDDatabaseValue storedTime = db.UserProperty(*user, "custom_time");
  const QString shownTime =
      QString::number(storedTime.IsInteger() ? static_cast<std::int32_t>(storedTime.AsInt64()) : 0);
  std::vector<TNDInputField> fields = {
      {QLatin1Char('[') + FContext.Text(2403) + QStringLiteral("]:"), QString(), true},
      {FContext.Text(2400) + QLatin1Char(':'), FContext.PropertyText(user, "first_name"), false},
      {FContext.Text(2401) + QLatin1Char(':'), FContext.PropertyText(user, "last_name"), false},
      {FContext.Text(2405) + QStringLiteral(" [s]:"), shownTime, false}};
  std::int32_t customTime = 0;
  while (true) {
    const std::optional<QStringList> answer = FContext.Dialogs().InputFields(this, FContext.Text(325), fields);
    if (!answer || answer->size() != 4) return;
    for (std::size_t i = 0; i < fields.size(); ++i)
      fields[i].Value = answer->at(static_cast<qsizetype>(i));
    const std::optional<std::int32_t> time = ReadCustomTime(fields[3].Value);
    // An empty password field keeps the stored entry; a non-empty one must pass IsValidCredential.
    if (time && (fields[0].Value.isEmpty() || IsValidCredential(fields[0].Value))) {
      customTime = *time;
      break;
    }
  }
  const std::optional<std::uint8_t> role = ChooseRole(325);
  if (!role) return;
  std::optional<QByteArray> entry;
  if (!fields[0].Value.isEmpty()) {
    entry = DeriveEntry(fields[0].Value);
    if (!entry) return;
  }
  // The user may have gone while the entry was made (it cannot, modally, but the id is cheap to check).
  user = db.Node(userId);
  if (user == nullptr) return;
  const auto set = [&](const char* name, const TNDDatabaseValue& value) {
    // A property missing from the database is skipped silently.
    if (const TNDDatabaseNode* property = db.FindProperty(QString::fromLatin1(name)))
      user->Props.SetItem(property->Id, value);
  };
  set("role", TNDDatabaseValue::UInt8(*role));
  if (entry) db.StorePasswordEntry(*user, *entry);
  set("first_name", TNDDatabaseValue::Text(fields[1].Value));
  set("last_name", TNDDatabaseValue::Text(fields[2].Value));
  set("custom_time", TNDDatabaseValue::Int32(customTime));
  FillUsers();
}

bool TfrmUsersMng::ConfirmDelete(const QString& name)
{
  TNDTaskDialog dialog;
  dialog.Owner = this;
  dialog.Caption = QStringLiteral("Nodrel");
  // QString::replace substitutes every "%s" in the copied text with the name.
  dialog.Title = FContext.Text(317).replace(QStringLiteral("%s"), name);
  dialog.Text = FContext.Text(318);
  dialog.Icon = TNDTaskIcon::tiWarning;
  dialog.Buttons = {{FContext.Text(319), ResultYes}, {FContext.Text(320), ResultNo}};
  dialog.DefaultResult = ResultYes;
  // Closing the dialog or pressing Escape counts as No, so nothing is deleted.
  dialog.CancelResult = ResultNo;
  dialog.PlainText = true;
  return FContext.Dialogs().TaskDialog(dialog) == ResultYes;
}

void TfrmUsersMng::DeleteUser()
{
  TNDDatabaseNode* user = SelectedUser();
  if (user == nullptr || !ConfirmDelete(FContext.PropertyText(user, "login"))) return;
  FContext.Db().DeleteUser(user);
  FillUsers();
}

void TfrmUsersMng::ShowCsvHelp()
{
  QString help = FContext.Text(2456);
  // Line breaks are converted before StripTags runs so that they survive the tag stripping.
  help.replace(QStringLiteral("<br>"), QStringLiteral("\r\n"));
  FContext.Dialogs().Message(this, QString::fromStdString(StripTags(help.toStdString())));
}

void TfrmUsersMng::ImportCSVUsers()
{
  const std::optional<QString> fileName = FContext.Dialogs().OpenFileNameWithHelp(
      this, FContext.Text(2454), QtFileFilter(QStringLiteral("CSV|*.csv")), [this] { ShowCsvHelp(); });
  if (!fileName) return;
  TNDUsersImportResult result;
  try {
    // A std::exception from reading, preparing, deriving or finishing becomes a failed result. The
    // users list is refreshed either way.
    const TNDCsvTable table = ReadCsvFile(*fileName);
    TNDUsersImport import(FContext.Db());
    import.Prepare(table);
    QFuture<void> entries = import.DeriveEntries();
    // The progress dialog appears only for more than ImportProgressRows pending users. Smaller
    // imports block in waitForFinished without one.
    if (import.PendingUsers() > ImportProgressRows) {
      QProgressDialog progress(FContext.Text(2422), QString(), 0, import.PendingUsers(), this);
      progress.setWindowModality(Qt::WindowModal);
      progress.setMinimumDuration(0);
      QFutureWatcher<void> watcher;
      // The bar follows the future's reported progress, with the pending user count as its
      // maximum.
      connect(&watcher, &QFutureWatcherBase::progressValueChanged, &progress, &QProgressDialog::setValue);
      QEventLoop loop;
      connect(&watcher, &QFutureWatcherBase::finished, &loop, &QEventLoop::quit);
      watcher.setFuture(entries);
      if (!entries.isFinished()) loop.exec(QEventLoop::ExcludeUserInputEvents);
    }
    entries.waitForFinished();
    result = import.Finish();
  } catch (const std::exception& error) {
    result = TNDUsersImport::FailedResult(error);
  }
  FillUsers();
  RefreshActions();
  TNDTaskDialog dialog;
  dialog.Owner = this;
  dialog.Caption = FContext.Text(2422);
  dialog.Title = FContext.Text(2423);
  if (result.Failed) {
    dialog.Text = FContext.Text(200);
    dialog.ExpandedText = FormatText(FContext.Text(202), {result.ExceptionClass, result.ExceptionMessage});
    dialog.Icon = TNDTaskIcon::tiError;
  } else {
    // The three counts fill the markers in the order analysed, added, erroneous.
    dialog.Text = FormatText(FContext.Text(2424), {QString::number(result.Analyzed), QString::number(result.Added),
                                                   QString::number(result.Erroneous)});
    dialog.ExpandedText = result.Report;
    dialog.Icon = TNDTaskIcon::tiInformation;
  }
  dialog.Buttons = {{QStringLiteral("OK"), ResultOk}};
  dialog.DefaultResult = ResultOk;
  // With a single button, both the default and the cancel result are OK.
  dialog.CancelResult = ResultOk;
  dialog.PlainText = true;
  FContext.Dialogs().TaskDialog(dialog);
}
