#pragma once

#include <QString>

// What a running program writes to: the interpreter sees the console only through this, so it
// can run against the chat console on screen or a plain stream in a command-line harness.
//
// IsInput false is program output (output blocks, error reports), true the echo of a line the
// user typed for an input block.
class TTVCBConsoleOutput {
public:
  virtual ~TTVCBConsoleOutput() = default;

  // Appends Text to the current message of that kind; an empty text changes nothing.
  virtual void Write(const QString& Text, bool IsInput) = 0;
  // Writes Text when it is not blank, then closes the message: the next Write of either kind
  // starts a new one.
  virtual void WriteLn(const QString& Text, bool IsInput) = 0;
};
