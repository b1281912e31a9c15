#pragma once

#include <cstdint>

// The message codes of the classroom protocol, the first byte of every frame header. Codes 0 and
// 8 to 255 carry no message and are skipped by both sides.
enum TNDSessionCommand : std::uint8_t {
  scNone = 0,
  scAddTime = 1,   // teacher to student: extra seconds for the test
  scCollect = 2,   // teacher to student: hand in the project now
  scAccept = 3,    // teacher to student: the login is accepted, the test data follows
  scReject = 4,    // teacher to student: the login is refused
  scLogin = 5,     // student to teacher: login request
  scSolution = 6,  // student to teacher: the handed-in project
  scEndTest = 7,   // teacher to student: the test is over, hand in and disconnect
};

// Which side reads a stream: a teacher takes only logins and solutions, a student everything else,
// and a copy in no session skips every frame.
enum class TNDProtocolReceiver {
  Teacher,
  Student,
  Nobody,
};

// Whether RECEIVER handles messages with this code; every other code is skipped.
inline bool IsCommandFor(TNDProtocolReceiver receiver, std::uint8_t code)
{
  if (receiver == TNDProtocolReceiver::Teacher) return code == scLogin || code == scSolution;
  if (receiver == TNDProtocolReceiver::Nobody) return false;
  return code == scAddTime || code == scCollect || code == scAccept || code == scReject || code == scEndTest;
}
