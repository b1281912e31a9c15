#pragma once
// The error record of one expression: kind, 1-based byte position and, for ekCustom, the
// failure's own text. The language reports instead of throwing; callers read GetMessage().

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>

#include "expr/ErrorKind.h"

// Called by Report with the kind, position and message.
using TTVCBAlgErrorEvent =
    std::function<void(TTVCBAlgErrorKind kind, std::int64_t position, const std::string& message)>;
// Replaces the default error text.
using TTVCBAlgErrorFormatEvent =
    std::function<void(std::string& text, TTVCBAlgErrorKind kind, std::int64_t position, const std::string& message)>;

class TTVCBAlgErrorReporter {
public:
  std::string Expression;           // the expression text, shown under the error
  TTVCBAlgErrorKind Kind = ekNone;  // ekNone when there is no error
  TTVCBAlgErrorEvent OnError;
  TTVCBAlgErrorFormatEvent OnFormat;
  std::int64_t Position = -1;  // 1-based; -1 none
  std::string Message;         // the own text of an ekCustom error

  // Stores the three values (a later report overwrites an earlier one), then calls OnError.
  void Report(TTVCBAlgErrorKind kind, std::int64_t position, const std::string& message);
  // Kind ekNone, Position -1, Expression empty; Message keeps its value.
  void Clear();
  // Empty when there is no error or the position is below 1; otherwise OnFormat's text, or
  // "(<pos>) Error #<kind name>[ <message>]: \r\n<expression>\r\n<pos-1 blanks>^".
  std::string GetMessage() const;
};

// Raised inside the tokenizer, parser and evaluator right after an error has been reported (and
// caught there); the interpreter raises it with the reporter's text.
class ETVCBAlgException : public std::runtime_error {
public:
  explicit ETVCBAlgException(const std::string& message = "TTVCBAlgExpression Error") : std::runtime_error(message) {}
};
