#pragma once
// FightEndWait: the fight's end check ("fight clientend") on the session's ledger of waited
// requests. Its answer (PRCommonFightClientEnd of this fight) ends it; its refusal
// ("kErrFightFailure") and its own time-out (as long as its "fight" waiting overlay holds)
// release the fight as unchecked at once, so the player is not held past the overlay. The
// controller's own timer (setting "fightEndWait") stays as the last resort where no ledger
// runs.
#include <cstdint>

#include "game/session/WaitedRequestSlot.h"

namespace game::fight {

class FightDataMgr;

class FightEndWait {
 public:
  static constexpr double kCheckWait = 10;

  explicit FightEndWait(FightDataMgr& controller) : controller_(controller) {}

  // The end check of the fight just went out: it waits from now on.
  void asked(std::uint32_t fightId);
  bool waiting() const { return check_.waiting(); }

 private:
  FightDataMgr& controller_;
  WaitedRequestSlot check_;
};

}  // namespace game::fight
