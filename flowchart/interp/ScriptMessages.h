#pragma once

#include <string>

// The interpreter's run-time messages. They hold the stored Polish texts until the shell copies
// the chosen language over them; the interpreter reads them when it reports, so a language
// change shows at the next message.
extern std::string MsgErrorHeading;
extern std::string MsgConditionNotBoolean;
extern std::string MsgForLoopInvalid;
extern std::string MsgInvalidCall;
extern std::string MsgReturnError;
extern std::string MsgInvalidInput;
// Limits of a run: calls nested too deep, and more array elements than a run may hold.
extern std::string MsgCallDepthExceeded;
extern std::string MsgTooManyArrayElements;

// Puts the stored Polish texts back.
void ResetScriptMessages();
