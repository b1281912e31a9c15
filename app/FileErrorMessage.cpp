/*
 * Turns project file failures into warning dialogs in the language pack's words. FileErrorOf and
 * FileWriteErrorOf fill a TNDFileError, either from a reader or writer exception or from the state
 * of the disk. FileErrorReason maps its fault to a sentence, and for a damaged or unstorable file
 * Detail picks a finer description from the exception's English text. BuildFileErrorDialog and
 * BuildReplacedCharactersDialog compose one-button dialogs, which the Show functions hand to a
 * dialog service.
 */
#include "app/FileErrorMessage.h"

#include "app/LanguagePack.h"

#include <QDir>
#include <QFileInfo>

#include <string_view>

namespace {

// The only button's result, also used as the default and for cancelling, so closing the dialog
// counts as OK.
constexpr int OkResult = 0;

// The reader's and writer's own texts and the description each one gets. A text that begins
// with the key matches, so texts that name an element or a value match as well.
struct TDetailText {
  std::string_view Key;
  std::uint64_t Id;
  // True for a key that may stand anywhere in the text.
  bool Anywhere = false;
};

// Searched in order and the first key that fits wins, so a key that begins with another key must
// come before it.
constexpr TDetailText DetailTexts[] = {
    {"Invalid flowchart list size.", 5030},
    {"Invalid node.", 5031},
    {"Invalid flowchart index.", 5032},
    {"Invalid block list size.", 5033},
    {"Invalid block type name.", 5034},
    {"Invalid data name.", 5035},
    {"Invalid data kind.", 5036},
    {"Invalid array dimension.", 5037},
    {"Invalid array high bound.", 5038},
    {"Invalid array length.", 5039},
    {"Cannot find child node ", 5040},
    {"Invalid date and time ", 5041},
    {"Unknown enumeration value", 5042},
    {"Blocks are nested too deeply.", 5043},
    {"Too many array elements in the project.", 5044},
    {"holds a character that a project file cannot keep.", 5046, true},
    {"texts, more than a project file may keep.", 5047, true},
    {"A declaration without a name cannot be saved.", 5048},
};

// Example: "Cannot find child node Block" begins with the key "Cannot find child node " and gets
// text 5040. A text matching no key gets 5049 when saving and 5045 when reading.
QString Detail(const TNDLanguagePack& pack, const QString& detail, bool saving)
{
  // The keys are byte strings, so the text is compared in UTF-8.
  const QByteArray text = detail.toUtf8();
  const std::string_view view(text.constData(), static_cast<std::size_t>(text.size()));
  for (const TDetailText& d : DetailTexts)
    if (d.Anywhere ? view.find(d.Key) != std::string_view::npos : view.starts_with(d.Key)) return pack.GetText(d.Id);
  return pack.GetText(saving ? 5049 : 5045);
}

// Only the first "%s" is filled; a pattern without one is returned unchanged.
QString FormatOne(QString pattern, const QString& value)
{
  const qsizetype at = pattern.indexOf(QLatin1String("%s"));
  if (at >= 0) pattern.replace(at, 2, value);
  return pattern;
}

}  // namespace

TNDFileError FileErrorOf(const ETVCBProjectFileError& error)
{
  TNDFileError e;
  // A save error is told apart from a reading error by its dynamic type alone.
  e.Saving = dynamic_cast<const ETVCBProjectSaveError*>(&error) != nullptr;
  e.Fault = error.Fault;
  e.FileName = QString::fromStdString(error.FileName);
  e.Line = error.Line;
  e.Detail = QString::fromUtf8(error.what());
  return e;
}

// Checks run in order: the name is a folder, its folder is missing, or write permission is lacking
// on the folder or on an existing file. Only then comes the generic unwritable fault. A name whose
// folder was removed therefore gives pffNoFolder, though the file is missing too.
TNDFileError FileWriteErrorOf(const QString& fileName)
{
  TNDFileError e;
  e.Saving = true;
  e.FileName = fileName;
  const QFileInfo target(fileName);
  const QFileInfo folder(target.absolutePath());
  if (target.isDir())
    e.Fault = TProjectFileFault::pffFolder;
  else if (!folder.isDir())
    e.Fault = TProjectFileFault::pffNoFolder;
  else if (!folder.isWritable() || (target.exists() && !target.isWritable()))
    e.Fault = TProjectFileFault::pffNoPermission;
  else
    e.Fault = TProjectFileFault::pffUnwritable;
  return e;
}

QString FileErrorReason(const TNDLanguagePack& pack, const TNDFileError& error)
{
  switch (error.Fault) {
    case TProjectFileFault::pffMissing: return pack.GetText(5010);
    case TProjectFileFault::pffFolder: return pack.GetText(5011);
    // The same fault gets a reading or a saving text.
    case TProjectFileFault::pffNoPermission: return pack.GetText(error.Saving ? 5020 : 5012);
    case TProjectFileFault::pffUnreadable: return pack.GetText(5013);
    case TProjectFileFault::pffEmpty: return pack.GetText(5014);
    case TProjectFileFault::pffNotXml: return pack.GetText(5015);
    case TProjectFileFault::pffCutOff: return pack.GetText(5016);
    case TProjectFileFault::pffNotProject: return pack.GetText(5017);
    case TProjectFileFault::pffDamaged: return FormatOne(pack.GetText(5018), Detail(pack, error.Detail, false));
    case TProjectFileFault::pffNoFolder: return pack.GetText(5019);
    case TProjectFileFault::pffUnwritable: return pack.GetText(5021);
    case TProjectFileFault::pffUnstorable: return FormatOne(pack.GetText(5022), Detail(pack, error.Detail, true));
  }
  // Reached only for a fault value outside the listed ones.
  return pack.GetText(error.Saving ? 5021 : 5013);
}

TNDTaskDialog BuildFileErrorDialog(const TNDLanguagePack& pack, const TNDFileError& error, QWidget* owner)
{
  TNDTaskDialog dialog;
  dialog.Owner = owner;
  dialog.Caption = QStringLiteral("Nodrel");
  dialog.Title = pack.GetText(error.Saving ? 5001 : 5000);
  QString text = FormatOne(pack.GetText(5002), QDir::toNativeSeparators(error.FileName)) + QStringLiteral("\r\n")
                 + FileErrorReason(pack, error);
  // A line of 0 is unknown and adds nothing; every "%d" in the text gets the number.
  if (error.Line > 0)
    text += QStringLiteral("\r\n") + pack.GetText(5003).replace(QLatin1String("%d"), QString::number(error.Line));
  dialog.Text = text;
  dialog.Icon = TNDTaskIcon::tiWarning;
  dialog.Buttons = {{pack.GetText(5004), OkResult}};
  dialog.DefaultResult = OkResult;
  dialog.CancelResult = OkResult;
  return dialog;
}

void ShowFileError(TNDDialogService& dialogs, const TNDLanguagePack& pack, const TNDFileError& error, QWidget* owner)
{
  dialogs.TaskDialog(BuildFileErrorDialog(pack, error, owner));
}

TNDTaskDialog BuildReplacedCharactersDialog(const TNDLanguagePack& pack, const QString& fileName, std::int64_t count,
                                            QWidget* owner)
{
  TNDTaskDialog dialog;
  dialog.Owner = owner;
  dialog.Caption = QStringLiteral("Nodrel");
  dialog.Title = pack.GetText(5050);
  dialog.Text = FormatOne(pack.GetText(5002), QDir::toNativeSeparators(fileName)) + QStringLiteral("\r\n")
                + pack.GetText(5051).replace(QLatin1String("%d"), QString::number(count));
  dialog.Icon = TNDTaskIcon::tiInformation;
  dialog.Buttons = {{pack.GetText(5004), OkResult}};
  dialog.DefaultResult = OkResult;
  dialog.CancelResult = OkResult;
  return dialog;
}

void ShowReplacedCharacters(TNDDialogService& dialogs, const TNDLanguagePack& pack, const QString& fileName,
                            std::int64_t count, QWidget* owner)
{
  // A count of 0 or less shows no dialog.
  if (count > 0) dialogs.TaskDialog(BuildReplacedCharactersDialog(pack, fileName, count, owner));
}
