/*
 * Writes console text to a stream and tracks whether the stream is at a line start and whether the
 * last text was input, so that line breaks are added only where needed.
 */
#include "flowchart/interp/StreamConsole.h"

#include <string>

void TTVCBStreamConsole::EndLine()
{
  if (!FAtLineStart) {
    FOut << '\n';
    FAtLineStart = true;
  }
}

void TTVCBStreamConsole::Write(const QString& Text, bool IsInput)
{
  if (Text.isEmpty()) {
    return;
  }
  // Switching between output and input closes an open line, even when the input is then not
  // echoed.
  if (IsInput != FLastIsInput) {
    EndLine();
  }
  FLastIsInput = IsInput;
  if (IsInput && !FEchoInput) {
    return;
  }
  std::string text = Text.toStdString();
  std::string converted;
  converted.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Only a CR directly before an LF is dropped; a lone CR is kept.
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
      continue;
    }
    converted.push_back(text[i]);
  }
  FOut << converted;
  FAtLineStart = converted.back() == '\n';
  FOut.flush();
}

void TTVCBStreamConsole::WriteLn(const QString& Text, bool IsInput)
{
  if (!Text.trimmed().isEmpty()) {
    Write(Text, IsInput);
  }
  if (IsInput != FLastIsInput) {
    EndLine();
  }
  FLastIsInput = IsInput;
  if (!IsInput || FEchoInput) {
    EndLine();
  }
  FOut.flush();
}
