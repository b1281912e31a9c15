#pragma once

#include "flowchart/model/ProjectFileError.h"
#include "ui/dialogs/DialogService.h"

#include <QString>

#include <cstdint>

class QWidget;
class TNDLanguagePack;

// A file that could not be opened or saved. It is an expected event, not a fault of the
// program: the user is told in plain words which file and what is wrong, and nothing else.
struct TNDFileError {
  bool Saving = false;
  TProjectFileFault Fault = TProjectFileFault::pffUnreadable;
  QString FileName;
  // Where the fault sits in a damaged file; 0 when unknown.
  std::int64_t Line = 0;
  // The reader's or writer's own English text, from which the description is chosen.
  QString Detail;
};

TNDFileError FileErrorOf(const ETVCBProjectFileError& error);
// A file of the program's own (the settings) that could not be written: what stands in the
// way, judged from what is on disk now.
TNDFileError FileWriteErrorOf(const QString& fileName);

// What is wrong, in the pack's language: one sentence without the file name.
QString FileErrorReason(const TNDLanguagePack& pack, const TNDFileError& error);

// The message: a warning with one OK button, titled with what failed; its text names the
// file, what is wrong and, where known, the line.
TNDTaskDialog BuildFileErrorDialog(const TNDLanguagePack& pack, const TNDFileError& error, QWidget* owner);

// Shows the message through the dialog service.
void ShowFileError(TNDDialogService& dialogs, const TNDLanguagePack& pack, const TNDFileError& error, QWidget* owner);

// A file that opened, but only after characters a project file cannot keep were replaced: the
// user hears it once, when it is opened. An information with one OK button naming the file and
// how many characters were replaced.
TNDTaskDialog BuildReplacedCharactersDialog(const TNDLanguagePack& pack, const QString& fileName, std::int64_t count,
                                            QWidget* owner);

// Shows it through the dialog service when the last read replaced anything.
void ShowReplacedCharacters(TNDDialogService& dialogs, const TNDLanguagePack& pack, const QString& fileName,
                            std::int64_t count, QWidget* owner);
