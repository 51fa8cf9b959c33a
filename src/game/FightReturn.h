#pragma once
// FightReturn: the wait and the way back of a window that starts its own fights (the tomb,
// the trials). Asking for a fight raises a loading wait under the owner's key; the fight's
// loading ends it, and so do the owner's refusals and a load time-out, each with the owner's
// red tip where the owner says so. For one fight at a time a FightEnd handler, added by the
// window that asks, ends the wait and shows the owner's window again.
//
// A wait that ends without a fight puts the player back where the fight was asked for: the
// line-up closed with the request and left its empty fight scene standing, so that scene
// is left for the one under it and the owner's window shows again.
#include <functional>
#include <vector>

#include "core/EventMgr.h"

namespace game {

// Leaves the fight scene when it stands with no fight loaded (a line-up closed with a
// request that brought no fight), for the scene it was entered from. True when it left.
bool leaveEmptyFightScene();

class FightReturn {
 public:
  struct Setup {
    const char* window = "";     // shown again when the fight ends
    const char* waitKey = "";    // the loading wait's key
    const char* failedTip = "";  // the red tip of a wait that failed
    std::vector<const char*> refusals;  // error events that end the wait
    bool refusalTips = false;    // whether a refusal shows the tip (a time-out always does)
    std::function<void()> onLogout;     // the owner's own part of a logout, after the reset
  };

  explicit FightReturn(Setup setup);
  ~FightReturn();
  FightReturn(const FightReturn&) = delete;
  FightReturn& operator=(const FightReturn&) = delete;

  void addListener();
  void removeListener();
  bool listening() const { return listening_; }

  void raiseWait();
  // Hides a raised wait, with the red tip when asked.
  void endWait(bool tip);
  bool waiting() const { return waiting_; }
  // Drops the FightEnd handler and forgets the wait without hiding it (a logout or a load
  // clears the screens anyway).
  void reset();

 private:
  // A refusal or a time-out of a raised wait: no fight comes, the player goes back.
  void failWait(bool tip);

  Setup setup_;
  core::EventMgr::Handler onFightEnd_;
  core::EventMgr::EventList events_;
  bool listening_ = false;
  bool waiting_ = false;
};

}  // namespace game
