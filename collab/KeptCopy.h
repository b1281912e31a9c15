#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// A student's copy of his work whose hand-in did not go out. It is kept in the program's data
// folder, where a restart does not remove it, with a note beside it saying whose it is and which
// test it belongs to:
//   kept/NAME_ID_HASH.ndproj       the copy (NAME the test's name and the login made readable,
//   kept/NAME_ID_HASH.note         ID the user id, HASH a short digest of the exact test name and
//                                  login, so that no two students or tests share a file)
//   kept/NAME_ID_HASH-2.ndproj     a further copy of the same test and login, from another start
//   kept/NAME_ID_HASH-2.note       or another line of work; copies are never written over by
//                                  other work
// The note names the digest of its copy: a copy is read only with a note of its own, so a write
// that failed half-way never passes one copy off as another. Two copies of the program under one
// login (started twice, or on two computers sharing a home folder) share these files: a new slot
// is created without replacing any file, and a copy is replaced or removed only while it still
// holds what the window acting on it last wrote or read there. That check and the change that
// follows it are made under kept/NAME_ID_HASH.lock.
struct TNDKeptCopy {
  std::string Project;
  // The digest of every project the teacher may hold that the copy's work went on from (the
  // project the sign-in brought, and each hand-in that went out since).
  std::vector<QByteArray> Line;
  // The student has been told that this copy was not handed in.
  bool Told = false;

  // Whether the copy is the student's newest work in the start an acceptance stands for: the
  // teacher holds a project the copy went on from, so nothing newer came from elsewhere. Every
  // start hands over projects of its own, so a copy from another start never belongs.
  bool Belongs(const QByteArray& acceptedDigest) const;
};

// The digest by which the note knows a project: SHA-256 of its bytes, in hexadecimal.
QByteArray KeptCopyDigest(const QByteArray& project);

// The base of a file name for a test and a student: the readable part of the test name and the
// login, the user id and a short hash of the exact test name and login. Two different pairs never
// share it; the kept copies, the files of work kept elsewhere and the student's own copy in the
// temporary folder use it.
QString StudentFileBaseName(const std::string& testName, const QString& login, std::uint32_t userId);

// The kept copies of one test name and one student.
class TNDKeptCopies {
public:
  // The copies for TESTNAME, LOGIN and USERID in FOLDER; by default the data folder's "kept".
  TNDKeptCopies(const std::string& testName, const QString& login, std::uint32_t userId);
  TNDKeptCopies(const QString& folder, const std::string& testName, const QString& login, std::uint32_t userId);

  QString Folder() const { return FFolder; }
  // Slot 1 is NAME.ndproj, slot N above it NAME-N.ndproj.
  QString FileName(int slot) const;
  QString NoteFileName(int slot) const;

  // Guards checking a slot and then replacing or removing it; its name ends in neither ".ndproj"
  // nor ".note", so it is never taken for a copy or a name taken.
  QString LockFileName() const;

  // The slots that hold a copy, in ascending order.
  std::vector<int> Slots() const;
  // The copy in SLOT with its own note; none when either is missing, the note names another
  // copy or another student, or cannot be read.
  std::optional<TNDKeptCopy> Read(int slot) const;
  // The digest of the bytes in SLOT's copy as they are now; empty when it cannot be read.
  QByteArray CopyDigest(int slot) const;

  enum TWriteResult { wrWritten, wrNothingWritten, wrCopyWithoutNote };
  // Puts COPY in the lowest slot with neither a copy nor a note, the copy created under a name
  // no file has (never replacing one), then its note, likewise never replacing one; both under
  // the lock, so no other window acts on the slot between the two. SLOT gets the slot. With
  // wrCopyWithoutNote the copy is there but no note names it, so it is never offered; with
  // wrNothingWritten nothing was, also when another copy of the program holds the lock. The
  // reason of a failure, naming the folder, goes to ERROR.
  TWriteResult WriteNew(const TNDKeptCopy& copy, int& slot, QString* error) const;
  // Replaces the copy in SLOT and its note, each whole or not at all, but only while the copy
  // still holds the bytes whose digest is MINE; otherwise, or when another copy of the program
  // holds the lock, wrNothingWritten and the slot is left as it is.
  TWriteResult Replace(int slot, const QByteArray& mine, const TNDKeptCopy& copy, QString* error) const;
  // Records in the note that the student was told of the copy in SLOT, while the copy still
  // holds the bytes whose digest is MINE; a copy without a note of its own gets one that never
  // matches a start.
  bool MarkTold(int slot, const QByteArray& mine) const;
  // Once the copy's work has reached the teacher: the copy and its note go, while the copy still
  // holds the bytes whose digest is MINE. False when they stay.
  bool Remove(int slot, const QByteArray& mine) const;

  // Copies kept under the names of earlier versions (the identifier of the test name and the
  // login, cut to 100 bytes) that match this test name and login; they are never moved,
  // overwritten or deleted. Only those the student has not yet been told of.
  QStringList OldCopiesNotTold() const;
  bool MarkOldTold(const QString& fileName) const;

private:
  TWriteResult Write(int slot, const TNDKeptCopy& copy, QString* error) const;
  QByteArray Note(const TNDKeptCopy& copy, const QByteArray& copyDigest) const;
  bool MakeFolder(QString* error) const;
  QString OldToldFileName() const;

  QString FFolder;
  QString FBase;
  std::string FTestName;
  QString FLogin;
  std::uint32_t FUserId = 0;
};

// Writes BYTES whole to FILENAME (replacing it only once all of it is written), readable by the
// owner alone; false with the reason in ERROR.
bool WriteWholeFile(const QString& fileName, const QByteArray& bytes, QString* error);

// Work that cannot be kept where a sign-in finds it goes to FOLDER/BASE.not-handed-in-N.ndproj,
// N the lowest number whose name is free, created without replacing any file. The file's name,
// or an empty text with the reason, naming FOLDER, in ERROR.
QString WriteNotHandedIn(const QString& folder, const QString& base, const QByteArray& bytes, QString* error);
