/*
 * Puts a sent end check on the ledger of waited requests, matches the answer by fight id, and
 * turns a refusal or time-out into the controller's endCheckLost.
 */
#include "game/fight/FightEndWait.h"

#include <string>
#include <utility>

#include "game/fight/FightDataMgr.h"
#include "trans/AnyMessage.h"
#include "trans/gen/Records.h"

namespace game::fight {

void FightEndWait::asked(std::uint32_t fightId) {
  WaitedRequests::Request r;
  r.feature = "fight end check";
  r.replies = {"PRCommonFightClientEnd"};
  r.refusals = {"kErrFightFailure"};
  // An answer that carries another fight's id does not end this wait.
  r.takes = [fightId](const trans::AnyMessage& m) {
    const auto* reply = m.as<trans::PRCommonFightClientEnd>();
    return reply && reply->fight_id == fightId;
  };
  r.timeout = kCheckWait;
  r.onRefused = [this](WaitedRequests::Id, const std::string&) { controller_.endCheckLost(); };
  r.onTimeout = [this](WaitedRequests::Id) { controller_.endCheckLost(); };
  check_.wait(std::move(r));
}

}  // namespace game::fight
