/*
 * Gathers the names the statement editor can complete and looks them up again. BuildCompletionList
 * fills the shared completion list in a fixed order: built-ins, then the main flowchart's
 * parameters, constants and variables, then those of the active function. It returns the list's
 * names sorted without regard to case, and FindCompletionItem later maps a chosen name back to its
 * item in the same list.
 */
#include "windows/CompletionBuilder.h"

#include "expr/FloatFormat.h"
#include "expr/MemoryManager.h"
#include "expr/TextHelpers.h"
#include "flowchart/model/AlgorithmProject.h"

#include <algorithm>

std::string ConstantValueText(const TTVCBAlgMemoryVar& constant)
{
  const TTVCBAlgMemoryVarKind kind = constant.GetKind();
  // Array kinds are laid out in element order from mvkArrayOfInteger, so subtracting it gives the
  // element kind used by the switch.
  const int type = IsMemoryArrayKind(kind) ? kind - mvkArrayOfInteger : kind;
  std::string text;
  try {
    switch (type) {
      case mvkInteger: text = IntToText(constant.InitialValue.ToInt64()); break;
      case mvkReal: text = FloatToText(constant.InitialValue.ToDouble()); break;
      case mvkBoolean: text = constant.InitialValue.ToBoolean() ? "true" : "false"; break;
      case mvkString:
      case mvkChar: text = "'" + constant.InitialValue.ToText() + "'"; break;
      default: text = constant.InitialValue.ToText(); break;
    }
  } catch (const EVariantError&) {
    // A value that cannot be converted shows as empty text; an array constant then still shows as
    // "( ...)".
    text.clear();
  }
  if (IsMemoryArrayKind(kind)) text = "(" + text + " ...)";
  return text;
}

void AddFunctionCompletions(TTVCBSynCompletionList& list, const TTVCBAlgMemoryManager& manager)
{
  for (const TTVCBAlgMemoryVar* parameter : manager.Parameters)
    list.Add(parameter->GetName(), TTVCBSynCompletionItem::NewParameter(parameter->GetName(), parameter->GetKind()));
  for (const TTVCBAlgMemoryVar* constant : manager.Constants)
    list.Add(constant->GetName(),
             TTVCBSynCompletionItem::NewConstant(constant->GetName(), ConstantValueText(*constant)));
  for (const TTVCBAlgMemoryVar* variable : manager.Variables)
    list.Add(variable->GetName(), TTVCBSynCompletionItem::NewVariable(variable->GetName(), variable->GetKind()));
}

QStringList BuildCompletionList(TTVCBSynCompletionList& list, const TTVCBAlgorithmProject& project)
{
  list.AddBuiltIns();
  const TTVCBFunctionFlowchartList& functions = *project.Flowcharts;
  if (const TTVCBFunctionFlowchart* main = functions.MainFlowchart())
    AddFunctionCompletions(list, *main->MemoryManager);
  const std::int64_t active = functions.ActiveIndex;
  // Index 0 is never added here, even when it is active; an out-of-range index adds nothing.
  if (active > 0 && active < functions.Count()) AddFunctionCompletions(list, *functions.GetItem(active)->MemoryManager);

  QStringList names;
  for (std::int64_t i = 0; i < list.Count(); ++i)
    names << QString::fromStdString(list.NameAt(i));
  // A stable sort keeps names that differ only in case in the order the list holds them.
  std::stable_sort(names.begin(), names.end(),
                   [](const QString& a, const QString& b) { return QString::compare(a, b, Qt::CaseInsensitive) < 0; });
  return names;
}

const TTVCBSynCompletionItem* FindCompletionItem(const TTVCBSynCompletionList& list, const QString& name)
{
  if (name.isEmpty()) return nullptr;
  const std::string key = name.toStdString();
  // An exact match is tried first; only then is the whole list scanned, and the first name equal
  // in lower case wins.
  if (const TTVCBSynCompletionItem* item = list.Find(key)) return item;
  const std::string lower = LowerCaseText(key);
  for (std::int64_t i = 0; i < list.Count(); ++i)
    if (LowerCaseText(list.NameAt(i)) == lower) return &list.ItemAt(i);
  return nullptr;
}
