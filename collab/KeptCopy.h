#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// A student's copy of his work whose hand-in did not go out. It is kept in the program's data
// folder, where a restart does not remove it, under the test's name and the login, with a note
// beside it saying which test it belongs to:
//   kept/NAME_LOGIN.ndproj                  the copy
//   kept/NAME_LOGIN.line                    the note: the end of his test on the teacher's clock, and
//                                           the digest of every project the teacher may hold that
//                                           the copy's work went on from (the project the sign-in
//                                           brought, and each hand-in that went out since)
//   kept/NAME_LOGIN.earlier-not-handed-in.ndproj
//                                           a copy of another test, moved aside before this one
//                                           took its place
struct TNDKeptCopy {
  std::string Project;
  // The teacher's clock, as a day count, when the student's test ends.
  double End = 0.0;
  std::vector<QByteArray> Line;

  // Whether the copy is the student's newest work in the test an acceptance stands for: the
  // teacher holds a project the copy went on from (so nothing newer came from elsewhere), and the
  // test the copy was kept in had not ended for him when the acceptance was made (or its end had
  // just passed in the same test, which is answered with no time left). A later test of the same
  // name begins after that end.
  bool Belongs(double acceptedAt, std::int64_t secondsLeft, const QByteArray& acceptedDigest) const;
};

// The digest by which the note knows a project: SHA-256 of its bytes, in hexadecimal.
QByteArray KeptCopyDigest(const QByteArray& project);

class TNDKeptCopyFiles {
public:
  // The files for TESTNAME and LOGIN in the data folder's "kept" folder.
  TNDKeptCopyFiles(const std::string& testName, const QString& login);

  QString FileName() const { return FBase + QStringLiteral(".ndproj"); }
  QString NoteFileName() const { return FBase + QStringLiteral(".line"); }
  QString AsideFileName() const { return FBase + QStringLiteral(".earlier-not-handed-in.ndproj"); }

  // The copy with its note; none when either is missing or the note cannot be read.
  std::optional<TNDKeptCopy> Read() const;
  // Puts COPY in place. A copy there that is not of the same line of work (OWNSCURRENT false) is
  // first moved aside, replacing an earlier one moved there. False, with the reason in ERROR and
  // the files there left whole, when the folder or a file cannot be written.
  bool Write(const TNDKeptCopy& copy, bool ownsCurrent, QString* error) const;
  // Once the copy's work has reached the teacher: the copy and its note go.
  void Remove() const;

private:
  QString FFolder;
  QString FBase;
};
