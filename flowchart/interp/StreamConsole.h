#pragma once

#include "ui/console/ConsoleOutput.h"

#include <ostream>

// A console on a text stream. Program output is written as it arrives; where the chat console
// would start a new bubble (after WriteLn, or when output and input alternate) the stream starts
// a new line unless it is at one already. Input echoes are written only when asked for. CR LF
// becomes LF, the line end of the platform.
class TTVCBStreamConsole : public TTVCBConsoleOutput {
public:
  TTVCBStreamConsole(std::ostream& out, bool echoInput) : FOut(out), FEchoInput(echoInput) {}

  void Write(const QString& Text, bool IsInput) override;
  void WriteLn(const QString& Text, bool IsInput) override;
  // Ends a line left open, so that what follows starts on its own line.
  void EndLine();

private:
  std::ostream& FOut;
  bool FEchoInput;
  bool FAtLineStart = true;
  bool FLastIsInput = false;
};
