#include "collab/Session.h"

#include <algorithm>
#include <stdexcept>

TNDSession* Session = nullptr;

TNDSession::~TNDSession() { Reset(); }

bool TNDSession::IsBlocked(std::int32_t actionIndex) const
{
  return std::find(BlockedActions.begin(), BlockedActions.end(), actionIndex) != BlockedActions.end();
}

void TNDSession::Reset()
{
  LastError.clear();
  DisplayName.clear();
  Running = false;
  Accepted = false;
  Mode = smNone;
  BlockedActions.clear();
}

TNDSessionModule::TNDSessionModule()
{
  if (Session != nullptr) throw std::logic_error("The session module is already started.");
  FSession = std::make_unique<TNDSession>();
  Session = FSession.get();
}

TNDSessionModule::~TNDSessionModule() { Session = nullptr; }
