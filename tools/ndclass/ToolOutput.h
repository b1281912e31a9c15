#pragma once

#include <QString>

#include <iostream>
#include <string>

// One line of a harness's output, flushed at once: the reading side waits on each line.
inline void PrintLine(const QString& line)
{
  QString text = line;
  // A line per event: a text that came with line breaks stays on its line.
  text.replace(QLatin1String("\r\n"), QLatin1String(" "));
  text.replace(QLatin1Char('\n'), QLatin1Char(' '));
  text.replace(QLatin1Char('\r'), QLatin1Char(' '));
  std::cout << text.toStdString() << std::endl;
}

// Reads a whole decimal integer; false for anything else.
inline bool ParseInteger(const QString& text, long long& value)
{
  bool ok = false;
  value = text.toLongLong(&ok);
  return ok;
}
