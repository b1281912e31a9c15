#pragma once
// The names the statement editor offers: the built-ins, then the main program's declarations,
// then those of the shown function, each later one hiding an earlier one of the same name.

#include "expr/Completion.h"

#include <QString>
#include <QStringList>

class TTVCBAlgMemoryManager;
class TTVCBAlgMemoryVar;
class TTVCBAlgorithmProject;

// The value a constant's item shows: integers in decimal (all 64 bits), reals in the fixed
// format, "true"/"false", texts and characters in single quotes; for an array kind the text is
// wrapped as "(" text " ...)".
std::string ConstantValueText(const TTVCBAlgMemoryVar& constant);

// Parameters, then constants, then variables of one function.
void AddFunctionCompletions(TTVCBSynCompletionList& list, const TTVCBAlgMemoryManager& manager);

// Rebuilds the list for the project's shown function and returns its names sorted without
// regard to letter case.
QStringList BuildCompletionList(TTVCBSynCompletionList& list, const TTVCBAlgorithmProject& project);

// The item of a name compared without regard to letter case, or nullptr.
const TTVCBSynCompletionItem* FindCompletionItem(const TTVCBSynCompletionList& list, const QString& name);
