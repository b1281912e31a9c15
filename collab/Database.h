#pragma once

#include "collab/DatabaseNode.h"
#include "collab/DatabaseValue.h"
#include "collab/PasswordEntry.h"
#include "collab/ZircelClassHashMap.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <initializer_list>
#include <stdexcept>
#include <utility>
#include <vector>

// What went wrong with the database file, so that a window can say it in the user's language;
// the exception's own message stays the English one for logs and harnesses.
enum class TNDDatabaseProblem {
  dpOther,
  // Open: the file could not be read (file name, reason).
  dpUnreadable,
  // Open: the file is over MaxDatabaseFileBytes (file name, size in bytes, limit in MiB).
  dpTooLarge,
  // Open: the file is damaged (file name, the reader's detail).
  dpDamaged,
  // Save: the last open failed, and writing would replace the file by what was read (file name).
  dpLoadFailed,
  // Save: the file would be too large to read back (size in bytes, limit in MiB, file name).
  dpSaveTooLarge,
  // Save: the file would be refused when read back (the reader's detail, file name).
  dpSaveUnreadable,
  // Save: the folder could not be created (folder).
  dpFolder,
  // Save: the file could not be written (file name, reason).
  dpWrite,
  // Save: the file being replaced could not be read for its backup (file name, reason).
  dpBackupRead,
  // Save: the backup could not be written (backup file name, reason).
  dpBackupWrite,
};

// A database file that cannot be read or written; the message names the file.
class ENDDatabaseError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
  ENDDatabaseError(const QString& message, TNDDatabaseProblem problem, QStringList args)
      : std::runtime_error(message.toStdString()), Problem(problem), Args(std::move(args))
  {
  }

  TNDDatabaseProblem Problem = TNDDatabaseProblem::dpOther;
  // The values the message is made of, in the order the problem lists them.
  QStringList Args;
};

// The last id a node may have: a group id travels as a signed 32-bit number, -1 meaning none, so
// an id above this one could not name its group. A counter one above it has no id left to give.
inline constexpr std::uint32_t MaxNodeId = 0x7FFFFFFF;
// A database file larger than this is refused before it is read; a save that would write one is
// refused too, so that every file written can be read back.
inline constexpr qint64 MaxDatabaseFileBytes = 64 * 1024 * 1024;

// Every node of the database by id; removing an entry or clearing the map frees the nodes.
using TNDDatabaseNodes = TZircelClassHashMap<std::int64_t, TNDDatabaseNode, TZircelHashMapUInt32Function>;

// The teacher's user and group database: a graph of property definitions, collections and
// records kept in memory and written whole to "nodreldb.nddb" in the data folder. GUI thread only
// (CheckPasswordEntry may run elsewhere).
class TNDDatabase {
public:
  TNDDatabase() = default;
  TNDDatabase(const TNDDatabase&) = delete;
  TNDDatabase& operator=(const TNDDatabase&) = delete;

  // The message of the last failed Open.
  QString LastError;
  // The problem of the last failed Open with its values (dpOther with none for other failures).
  TNDDatabaseProblem LastProblem = TNDDatabaseProblem::dpOther;
  QStringList LastProblemArgs;
  // What the last failed Open found, for a message in the user's language: a file that could not
  // be read at all, or one that is damaged; with the reader's own detail.
  enum class TOpenProblem { opNone, opUnreadable, opDamaged };
  TOpenProblem LastOpenProblem = TOpenProblem::opNone;
  QString LastOpenDetail;
  std::uint32_t NextId = 0;
  TNDDatabaseNodes Nodes;
  // The strength of the password entries this object makes; tests and benchmarks lower it.
  std::int32_t PasswordIterations = DefaultPasswordIterations;

  // "nodreldb.nddb" in the data folder, unless another file was set.
  QString FileName() const;
  void SetFileName(const QString& fileName) { FFileName = fileName; }
  static QString DefaultFileName();

  // Reads the file, or creates the default database (with this administrator password) and
  // writes it when there is none. False with LastError on any failure; a file that failed to
  // load is not written over until a later Open succeeds.
  bool Open(const QString& initialAdminPassword);
  // Replaces the content by the file's. Raises ENDDatabaseError naming the file, the field and
  // its byte offset; the nodes read before the damage stay. A file over MaxDatabaseFileBytes,
  // with an id or counter beyond MaxNodeId, with an id used twice, or without the collections and property definitions
  // that signing in and adding users need, is refused as damaged.
  void Load();
  // Writes the whole database through a temporary file, keeping the one it replaces as
  // "nodreldb.nddb.bak". Raises ENDDatabaseError; the old file and its backup then stay. A
  // database that Load would refuse (too large, damaged, lacking a collection) is not written.
  void Save();
  // The file's bytes as Save writes them, unchecked.
  QByteArray ToBytes() const;
  // The twelve nodes of a new database with the administrator account "admin", then Save.
  void CreateDefault(const QString& adminPassword);

  // The next free id; raises ENDDatabaseError when the counter has passed MaxNodeId.
  std::uint32_t NewId();
  // Raises ENDDatabaseError, adding nothing, when no id is left or the counter's id is taken:
  // an addition never replaces a node.
  TNDDatabaseNode* AddNode(TNDDatabaseNodeKind kind, const QByteArray& name);
  // The node of that id, or null; never inserts.
  TNDDatabaseNode* Node(std::int64_t id) const;
  // The first definition (collection) of that name, compared in lower case, in map order.
  TNDDatabaseNode* FindProperty(const QString& name) const;
  TNDDatabaseNode* FindCollection(const QString& name) const;
  // The first member of the collection, in ascending id order, whose values of the listed
  // properties equal the given ones.
  TNDDatabaseNode* Query(const QString& collection, const std::vector<std::uint32_t>& propertyIds,
                         const std::vector<TNDDatabaseValue>& values) const;

  // A user in "users" (and linking the group unless groupId is -1). A negative custom time is
  // stored as a signed 32-bit value, any other as unsigned; outside -2^31 .. 2^32-1 raises
  // std::out_of_range. Does not check that the login is unused.
  TNDDatabaseNode* AddUser(const QString& firstName, const QString& lastName, const QString& login,
                           const QString& password, std::uint8_t role, std::int64_t customTime, std::int32_t groupId);
  // AddUser with the password entry made beforehand (MakePasswordEntry, perhaps on a worker thread).
  TNDDatabaseNode* AddUserWithEntry(const QString& firstName, const QString& lastName, const QString& login,
                                    const QByteArray& passwordEntry, std::uint8_t role, std::int64_t customTime,
                                    std::int32_t groupId);
  // A group in "groups" linking its owner; null, adding nothing, when no user has that login.
  TNDDatabaseNode* AddGroup(const QString& name, const QString& ownerLogin, std::uint32_t defaultTime);
  // The members of the collection ("users", "groups") that are records, in link order: other
  // nodes a collection may link stay in the file but are no users or groups.
  std::vector<TNDDatabaseNode*> Records(const char* collection) const;
  // False, removing nothing, for a node that is not a record of the collection.
  bool DeleteUser(TNDDatabaseNode* node);
  bool DeleteGroup(TNDDatabaseNode* node);

  // The first member of "users", in link order, with this login whose entry accepts the
  // password (or its digest). An accepted entry of the old unsalted form, or of another strength
  // than PasswordIterations, is rewritten in memory and *entryUpgraded set: the caller saves.
  TNDDatabaseNode* Login(const QString& login, const QString& password, bool* entryUpgraded = nullptr);
  TNDDatabaseNode* LoginWithHash(const QString& login, const QString& digest, bool* entryUpgraded = nullptr);
  // Replaces the user's password entry by a new salted one for the digest.
  void SetPasswordEntry(TNDDatabaseNode& user, const QString& digest);
  // Replaces the user's password entry by ENTRY, made elsewhere (MakePasswordEntry).
  void StorePasswordEntry(TNDDatabaseNode& user, const QByteArray& entry);

  // The members of "users" with this login, in link order, with their password entries: what a
  // login checks, copied so that the checks may run on worker threads.
  struct TLoginCandidate {
    std::uint32_t UserId = 0;
    QByteArray Entry;
  };
  std::vector<TLoginCandidate> LoginCandidates(const QString& login) const;
  // The node's value of the property of that name ("login", "role", ...); empty when either is
  // missing.
  TNDDatabaseValue UserProperty(const TNDDatabaseNode& node, const char* name) const;

  // True from a failed Load until the next Open or Load that succeeds; Save refuses meanwhile.
  bool LoadFailed() const { return FLoadFailed; }

private:
  TNDDatabaseNode* FindDefinition(TNDDatabaseNodeKind kind, const QString& name) const;
  // Each as FindDefinition finds it (the names given in lower case), in one walk over the nodes.
  std::vector<TNDDatabaseNode*>
  FindDefinitions(std::initializer_list<std::pair<TNDDatabaseNodeKind, const char*>> wanted) const;
  bool DeleteMember(const char* collection, TNDDatabaseNode* node);
  void LoadFromBytes(const QByteArray& data);
  // Raises ENDDatabaseReadError naming each collection and property definition that is missing.
  void CheckRequiredNodes() const;

  QString FFileName;
  bool FLoadFailed = false;
};

// The one database of the program, created by the first call and freed at exit.
TNDDatabase& Database();
