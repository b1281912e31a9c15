/*
 * Holds the interpreter's run-time message texts as mutable globals, each starting as a copy of a
 * fixed text kept here, and ResetScriptMessages restores all of them.
 */
#include "flowchart/interp/ScriptMessages.h"

namespace {

const char* const kErrorHeading = "Wystąpił błąd";
const char* const kConditionNotBoolean = "Typ wartości wyrażenia w warunku nie jest typem logicznym.";
const char* const kForLoopInvalid = "Pętla licznikowa nie jest poprawnie ustawiona.";
const char* const kInvalidCall = "Nieprawidłowe wywołanie funkcji.";
const char* const kReturnError = "Błąd przy zwracaniu wartości funkcji.";
const char* const kInvalidInput = "Nieprawidłowe dane wejściowe.";
const char* const kCallDepthExceeded = "Przekroczono największą dozwoloną głębokość wywołań funkcji (10000).";
const char* const kTooManyArrayElements =
    "Projekt deklaruje zbyt wiele elementów tablic (dozwolone najwyżej 10000000).";

}  // namespace

// The pointer constants are initialised at compile time, so their texts are in place when these
// strings are built.
std::string MsgErrorHeading = kErrorHeading;
std::string MsgConditionNotBoolean = kConditionNotBoolean;
std::string MsgForLoopInvalid = kForLoopInvalid;
std::string MsgInvalidCall = kInvalidCall;
std::string MsgReturnError = kReturnError;
std::string MsgInvalidInput = kInvalidInput;
std::string MsgCallDepthExceeded = kCallDepthExceeded;
std::string MsgTooManyArrayElements = kTooManyArrayElements;

void ResetScriptMessages()
{
  // Restoring from the same constants as the initialisers gives exactly the start-up texts; a
  // message added above needs a line here too.
  MsgErrorHeading = kErrorHeading;
  MsgConditionNotBoolean = kConditionNotBoolean;
  MsgForLoopInvalid = kForLoopInvalid;
  MsgInvalidCall = kInvalidCall;
  MsgReturnError = kReturnError;
  MsgInvalidInput = kInvalidInput;
  MsgCallDepthExceeded = kCallDepthExceeded;
  MsgTooManyArrayElements = kTooManyArrayElements;
}
