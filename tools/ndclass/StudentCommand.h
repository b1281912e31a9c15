#pragma once

#include "SessionArguments.h"

#include <QString>
#include <QStringList>

// What `ndclass student` was asked to do.
struct TNDStudentCommand : TNDSessionArguments {
  QString Host;
  quint16 Port = 0;
  // How long the login waits for the teacher's answer, as the program's 8 s by default; a test on
  // a loaded machine waits longer rather than giving up.
  int WaitSeconds = 8;
};

// Reads the options after "student"; false with the reason in ERROR.
bool ParseStudentArguments(const QStringList& arguments, TNDStudentCommand& command, QString& error);

// Takes part in the test until it ends or the connection is lost; the exit status.
int RunStudentCommand(const TNDStudentCommand& command);
