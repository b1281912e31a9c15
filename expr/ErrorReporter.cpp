/*
 * Records the last error of one expression, notifies an optional listener and renders the record
 * as text with a caret under the failing byte.
 */
#include "expr/ErrorReporter.h"

#include "expr/TextHelpers.h"

void TTVCBAlgErrorReporter::Report(TTVCBAlgErrorKind kind, std::int64_t position, const std::string& message)
{
  Kind = kind;
  Position = position;
  Message = message;
  // The values are stored first, so a listener that reads the reporter sees this report.
  if (OnError) OnError(kind, position, message);
}

void TTVCBAlgErrorReporter::Clear()
{
  Kind = ekNone;
  Position = -1;
  Expression.clear();
}

std::string TTVCBAlgErrorReporter::GetMessage() const
{
  if (Kind == ekNone || Position < 1) return {};
  if (OnFormat) {
    std::string text;
    OnFormat(text, Kind, Position, Message);
    return text;
  }
  std::string text = "(" + IntToText(Position) + ") Error #" + AlgErrorKindName(Kind);
  if (Kind == ekCustom) text += " ";
  text += Message;
  text += ": \r\n";
  text += Expression;
  text += "\r\n";
  // The caret never runs further than one past the text, whatever position a caller reported.
  const auto limit = static_cast<std::int64_t>(Expression.size());
  // Position 3 in "1+*" gives two blanks and then the caret.
  text += RepeatText(" ", Position - 1 < limit ? Position - 1 : limit);
  text += "^";
  return text;
}
