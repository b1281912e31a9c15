/*
 * Helpers for the block-content editor. BlockPageOf picks the notebook page for a flowchart block
 * by probing its dynamic class. The list helpers convert between an edit's semicolon-separated
 * text and a vector of trimmed UTF-8 items: SplitItemList trims each piece through TrimmedUtf8,
 * and JoinItemList builds the text shown back in the edit.
 */
#include "windows/BlockContent.h"

#include "expr/TextHelpers.h"
#include "flowchart/model/AssignBlock.h"
#include "flowchart/model/BreakpointBlock.h"
#include "flowchart/model/CallBlock.h"
#include "flowchart/model/CommentBlock.h"
#include "flowchart/model/ForBlock.h"
#include "flowchart/model/IfBlock.h"
#include "flowchart/model/InputBlock.h"
#include "flowchart/model/OutputBlock.h"
#include "flowchart/model/RepeatBlock.h"
#include "flowchart/model/SectionBlock.h"
#include "flowchart/model/WhileBlock.h"

// A null block fails every dynamic_cast and yields -1, as does any class not listed.
int BlockPageOf(const TTVCBProjectObject* block)
{
  // Tested by class, in this order, so a subclass lands on its base's page.
  if (dynamic_cast<const TTVCBProjectObjectAssign*>(block)) return bpAssign;
  if (dynamic_cast<const TTVCBProjectObjectBreakpoint*>(block)) return bpBreakpoint;
  if (dynamic_cast<const TTVCBProjectObjectComment*>(block)) return bpComment;
  if (dynamic_cast<const TTVCBProjectObjectInput*>(block)) return bpInput;
  if (dynamic_cast<const TTVCBProjectObjectOutput*>(block)) return bpOutput;
  // If, While and Repeat blocks share the condition page.
  if (dynamic_cast<const TTVCBProjectObjectIf*>(block) || dynamic_cast<const TTVCBProjectObjectWhile*>(block)
      || dynamic_cast<const TTVCBProjectObjectRepeat*>(block))
    return bpCondition;
  if (dynamic_cast<const TTVCBProjectObjectFor*>(block)) return bpFor;
  if (dynamic_cast<const TTVCBProjectObjectCall*>(block)) return bpCall;
  if (dynamic_cast<const TTVCBProjectObjectSection*>(block)) return bpSection;
  return -1;
}

std::string TrimmedUtf8(const QString& text)
{
  const QByteArray bytes = text.toUtf8();
  // Trimming works on UTF-8 bytes, and the result is copied into an owned string because the view
  // points into the local byte array.
  return std::string(TrimText(std::string_view(bytes.constData(), std::size_t(bytes.size()))));
}

std::vector<std::string> SplitItemList(const QString& text)
{
  std::vector<std::string> items;
  // Example: "a; ;b;" splits into "a", " ", "b", "" and keeps ["a", "b"]; an empty text gives an
  // empty vector.
  for (const QString& piece : text.split(QLatin1Char(';'))) {
    std::string item = TrimmedUtf8(piece);
    if (!item.empty()) items.push_back(std::move(item));
  }
  return items;
}

QString JoinItemList(const std::vector<std::string>& items)
{
  QStringList texts;
  for (const std::string& item : items)
    texts << QString::fromUtf8(item.data(), qsizetype(item.size()));
  // An empty vector gives an empty string; splitting the joined text gives the same items back
  // unless an item itself contains ";".
  return texts.join(QStringLiteral("; "));
}
