#pragma once
// FightEndWait: what ends the wait for a fight's end check besides its answer. The check's
// refusal ("kErrFightFailure") and the time-out of its own wait key ("fight") release the fight as
// unchecked at once, so the player is not held past the overlay; the controller's own
// timer stays as the last resort when neither comes.
#include "core/EventMgr.h"

namespace game::fight {

class FightDataMgr;

class FightEndWait {
 public:
  explicit FightEndWait(FightDataMgr& controller);
  ~FightEndWait();
  FightEndWait(const FightEndWait&) = delete;
  FightEndWait& operator=(const FightEndWait&) = delete;

 private:
  core::EventMgr::EventList events_;
};

}  // namespace game::fight
