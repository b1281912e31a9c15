#pragma once
// What the users manager's parts share: the host's look-ups with their fallbacks, read at every use.

#include "collab/forms/UsersMngHost.h"

#include <exception>

class TNDDatabase;
class TNDDatabaseNode;
class TNDDialogService;
class TNDSession;

struct TUsersMngContext {
  const TUsersMngHost* Host = nullptr;

  QString Text(std::uint64_t id) const;
  // Why the database could not be saved, in the interface language.
  QString DatabaseErrorText(const std::exception& error) const;
  TTVCBPalette Scheme() const;
  TColor Accent() const;
  bool Dark() const { return IsDarkPalette(Scheme()); }
  TNDSession* Session() const;
  TNDDatabase& Db() const;
  TNDDialogService& Dialogs() const;
  // The logged-in teacher's login; empty without a session.
  QString Login() const;
  // A property of a node by the property's name; empty when either is missing.
  QString PropertyText(const TNDDatabaseNode* node, const char* name) const;
  // The text of a user row's cell: login, first and last name, role, custom time.
  QString UserCellText(std::uint32_t userId, int column) const;
};

// The English texts the window uses, for a host without a language pack.
QString DefaultUsersMngText(std::uint64_t id);
