#pragma once

#include <QLocalServer>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <stdexcept>

class TNDLanguagePack;

// What kept this copy from marking itself as the running one: a text id of the language packs
// (a sentence without its full stop), the folder or socket it names, and the system's own words
// for the failure, where there are some.
struct TNDSingleInstanceFinding {
  std::uint64_t TextId = 0;
  QString Path;
  QString SystemWords;
};

// Raised when this copy cannot take its place as the running copy (the server cannot be
// started, or a stale one cannot be removed). Finding() says what the program found; what() is
// the whole of it in English, for the log.
class ENDSingleInstanceError : public std::runtime_error {
public:
  explicit ENDSingleInstanceError(const TNDSingleInstanceFinding& finding);
  const TNDSingleInstanceFinding& Finding() const { return FFinding; }

private:
  TNDSingleInstanceFinding FFinding;
};

// What the user is told of ERROR, wholly in PACK's language but for the system's own words: what
// it means, then on a line of its own what the program found.
QString SingleInstanceWarning(const ENDSingleInstanceError& error, const TNDLanguagePack& pack);

// Marks the running copy of the program with a local server that later copies look for.
// The local socket folder on Linux is shared by every user, so the server name carries the
// user's name: each user runs one copy of their own. A socket left behind by a copy that
// crashed accepts no connection; it is recognised as stale and taken over.
class TNDSingleInstance {
public:
  TNDSingleInstance() = default;
  ~TNDSingleInstance();
  TNDSingleInstance(const TNDSingleInstance&) = delete;
  TNDSingleInstance& operator=(const TNDSingleInstance&) = delete;

  // Returns true when another copy holds the server. Otherwise this copy starts the server,
  // keeps it until it is destroyed, and returns false. Raises ENDSingleInstanceError when
  // the server cannot be started.
  bool Check(const QString& identifier);
  bool IsServerRunning() const { return FServer != nullptr && FServer->isListening(); }

  // "tuniqueinstance_" followed by the identifier.
  static QString ServerName(const QString& identifier);
  // "NODREL" with the user's name (USERNAME, else USER) made safe for a socket name.
  static QString DefaultIdentifier();

private:
  std::unique_ptr<QLocalServer> FServer;
};

// True when the command line (program name first) holds the option that allows a further
// copy: "-mi", or "--mi" with anything from an equals sign on ignored. Letters keep their case.
bool HasMultiInstanceOption(const QStringList& arguments);
