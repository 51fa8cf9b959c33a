#pragma once
// TimeMgr: the first-login check. At the first UserDataLoaded of the run it reads the
// device time of this role's previous login ("time.lastLoginTime" in the role's local
// store) into gameData, marks the first login of a calendar day, stores now, and stops
// listening: later logins of the run change nothing.
#include "core/EventMgr.h"

namespace game {

class TimeMgr {
 public:
  TimeMgr();
  ~TimeMgr();
  void onUserDataLoaded();

 private:
  core::EventMgr::Handler handler_;
};

}  // namespace game
