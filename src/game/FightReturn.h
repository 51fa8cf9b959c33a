#pragma once
// FightReturn: the entry request and the way back of a window that starts its own fights
// (the tomb, the trials). An entry goes on the session's ledger of waited requests when it
// is sent: its fight (the `PRCommonFightInfo` the owner's test takes), one of the owner's
// refusals or its own time-out ends it, and only it. Asking from the window raises a
// loading wait under the owner's key, which every end of the entry takes down, with the
// owner's red tip where the owner says so. For one fight at a time a FightEnd handler,
// added by the window that asks, ends the wait and shows the owner's window again.
//
// A wait that ends without a fight puts the player back where the fight was asked for: the
// line-up closed with the request and left its empty fight scene standing, so that scene
// is left for the one under it and the owner's window shows again.
#include <functional>
#include <string>
#include <vector>

#include "core/EventMgr.h"
#include "game/session/WaitedRequests.h"
#include "trans/AnyMessage.h"

namespace game {

// Leaves the fight scene when it stands with no fight loaded (a line-up closed with a
// request that brought no fight), for the scene it was entered from. True when it left.
bool leaveEmptyFightScene();

class FightReturn {
 public:
  struct Setup {
    const char* feature = "";    // the entry's name on the ledger
    const char* window = "";     // shown again when the fight ends
    const char* waitKey = "";    // the loading wait's key
    const char* failedTip = "";  // the red tip of a wait that failed
    std::vector<std::string> refusals;  // error keys that end an entry
    // The owner's keys with no tip anywhere: refusing a request nobody waits for (a restart,
    // a box), they are noted in the log, as known keys are, and end nothing.
    std::vector<std::string> noted;
    bool refusalTips = false;    // whether a refusal shows the tip (a time-out always does)
    // The entry's own time-out: the overlay's over-time, which ended the wait before.
    double timeout = WaitedRequests::kDefaultTimeout;
    std::function<void()> onLogout;     // the owner's own part of a logout, after the reset
  };

  explicit FightReturn(Setup setup);
  ~FightReturn();
  FightReturn(const FightReturn&) = delete;
  FightReturn& operator=(const FightReturn&) = delete;

  // Puts an entry just sent on the ledger; `isItsFight` tells its fight reply from others.
  void sent(std::function<bool(const trans::AnyMessage&)> isItsFight);
  // Entries on the ledger now.
  std::size_t entriesOut() const { return entries_.size(); }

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
  void ended(WaitedRequests::Id id);

  Setup setup_;
  core::EventMgr::Handler onFightEnd_;
  core::EventMgr::EventList events_;
  std::vector<WaitedRequests::Id> entries_;
  bool listening_ = false;
  bool waiting_ = false;
};

}  // namespace game
