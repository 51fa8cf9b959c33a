#include "game/fight/FightEndWait.h"

#include <string>
#include <utility>

#include "core/Services.h"
#include "game/fight/FightDataMgr.h"
#include "trans/AnyMessage.h"
#include "trans/gen/Records.h"

namespace game::fight {

FightEndWait::~FightEndWait() {
  if (auto* requests = findWaitedRequests(); requests && asked_) requests->forget(asked_);
}

void FightEndWait::asked(std::uint32_t fightId) {
  auto* requests = findWaitedRequests();
  if (!requests) return;
  if (asked_) requests->forget(std::exchange(asked_, 0));
  WaitedRequests::Request r;
  r.feature = "fight end check";
  r.replies = {"PRCommonFightClientEnd"};
  r.refusals = {"kErrFightFailure"};
  r.takes = [fightId](const trans::AnyMessage& m) {
    const auto* reply = m.as<trans::PRCommonFightClientEnd>();
    return reply && reply->fight_id == fightId;
  };
  r.timeout = kCheckWait;
  r.onReply = [this](WaitedRequests::Id own, const trans::AnyMessage&) {
    if (own == asked_) asked_ = 0;
  };
  r.onRefused = [this](WaitedRequests::Id own, const std::string&) {
    if (own != asked_) return;
    asked_ = 0;
    controller_.endCheckLost();
  };
  r.onTimeout = [this](WaitedRequests::Id own) {
    if (own != asked_) return;
    asked_ = 0;
    controller_.endCheckLost();
  };
  asked_ = requests->wait(std::move(r));
}

bool FightEndWait::waiting() const {
  const auto* requests = findWaitedRequests();
  return asked_ != 0 && requests && requests->waiting(asked_);
}

}  // namespace game::fight
