/*
 * Turns a database problem and its values into a message for the user. The words for each text id
 * come from the caller's TEXT function, or from the English defaults here when TEXT is unset.
 * DatabaseProblemMessage maps each problem to one text id and fills its placeholders from the
 * values, in the order ENDDatabaseError lists them. DatabaseErrorMessage does the same for a
 * caught exception, and uses the exception's own text when the result is empty.
 */
#include "collab/DatabaseMessage.h"

#include <QFileInfo>

namespace {

// The English wording, for a window that has no language pack.
QString DefaultDatabaseText(std::uint64_t id)
{
  switch (id) {
    case 2226:
      return QStringLiteral("The user database \"%1\" is damaged and cannot be used (%2). The copy kept by its last "
                            "save is \"%3\": to go back to it, close the program and put that copy in place of the "
                            "damaged file.");
    case 2227:
      return QStringLiteral("The user database \"%1\" is damaged and cannot be used (%2). There is no copy of an "
                            "earlier save (\"%3\") beside it.");
    case 2228: return QStringLiteral("The user database \"%1\" cannot be read: %2");
    case 2230:
      return QStringLiteral("The user database \"%1\" was not read: it is %2 bytes long, more than the %3 MiB a user "
                            "database may have. The file is left as it is.");
    case 2231:
      return QStringLiteral("The user database was not saved: \"%1\" could not be read when it was opened, and "
                            "saving now would replace it with the part that was read.");
    case 2232:
      return QStringLiteral("The user database was not saved: it would be %1 bytes long, more than the %2 MiB that "
                            "can be read back. \"%3\" stays as it was.");
    case 2260:
      return QStringLiteral("The user database was not saved: the file would be refused the next time it is read "
                            "(%1). \"%2\" and its backup copy stay as they were.");
    case 2233: return QStringLiteral("The user database was not saved: the folder \"%1\" could not be created.");
    case 2234:
      return QStringLiteral("The user database could not be written to \"%1\": %2. The previous file stays as it was.");
    case 2235:
      return QStringLiteral("The user database was not saved: \"%1\" could not be read to keep a backup copy of it: "
                            "%2. The file stays as it was.");
    case 2236:
      return QStringLiteral("The user database was not saved: its backup copy \"%1\" could not be written: %2. The "
                            "database file stays as it was.");
    // An id with no English text comes back in angle brackets, so 9999 gives "<9999>" and the
    // screen still shows which text was asked for.
    default: return QStringLiteral("<%1>").arg(id);
  }
}

}  // namespace

QString DatabaseProblemMessage(TNDDatabaseProblem problem, const QStringList& args,
                               const std::function<QString(std::uint64_t)>& text)
{
  // Fills the looked-up text with all the problem's values in one call, from one value up to
  // three.
  const auto say = [&](std::uint64_t id) {
    const QString message = text ? text(id) : DefaultDatabaseText(id);
    // All at once, so that a "%" in a file name is never taken for a placeholder.
    switch (args.size()) {
      case 1: return message.arg(args[0]);
      case 2: return message.arg(args[0], args[1]);
      case 3: return message.arg(args[0], args[1], args[2]);
      // With no values, or with more than three, the text is returned with its placeholders
      // untouched.
      default: return message;
    }
  };
  // value(0) gives an empty string when there are no values, so the index never runs past the
  // list.
  const QString arg0 = args.value(0);
  switch (problem) {
    case TNDDatabaseProblem::dpUnreadable: return say(2228);
    case TNDDatabaseProblem::dpTooLarge: return say(2230);
    case TNDDatabaseProblem::dpDamaged: {
      // Points to the copy of the last save where there is one.
      const QString backup = arg0 + QStringLiteral(".bak");
      // Depends on the disk at the moment the message is made: text 2226 when the backup exists,
      // 2227 when it does not. For "C:\data\nodreldb.nddb" it checks "C:\data\nodreldb.nddb.bak".
      const bool kept = QFileInfo::exists(backup);
      const std::uint64_t id = kept ? 2226 : 2227;
      // Takes three values although the problem carries two: the backup name made here is the
      // third.
      return (text ? text(id) : DefaultDatabaseText(id)).arg(arg0, args.value(1), backup);
    }
    case TNDDatabaseProblem::dpLoadFailed: return say(2231);
    case TNDDatabaseProblem::dpSaveTooLarge: return say(2232);
    case TNDDatabaseProblem::dpSaveUnreadable: return say(2260);
    case TNDDatabaseProblem::dpFolder: return say(2233);
    case TNDDatabaseProblem::dpWrite: return say(2234);
    case TNDDatabaseProblem::dpBackupRead: return say(2235);
    case TNDDatabaseProblem::dpBackupWrite: return say(2236);
    // Yields an empty message, which DatabaseErrorMessage replaces by the exception's text.
    case TNDDatabaseProblem::dpOther: break;
  }
  return {};
}

QString DatabaseErrorMessage(const std::exception& error, const std::function<QString(std::uint64_t)>& text)
{
  // Null for any other exception. An ENDDatabaseError built from a message alone keeps dpOther, so
  // it too ends with its own what() text.
  const auto* problem = dynamic_cast<const ENDDatabaseError*>(&error);
  const QString message =
      problem != nullptr ? DatabaseProblemMessage(problem->Problem, problem->Args, text) : QString();
  return message.isEmpty() ? QString::fromUtf8(error.what()) : message;
}
