#pragma once
// The stand-in game server's activities, from the data folder's "activities.json": the
// activity list in the catalogue's value form ("list", a PRActivityList) and the running
// times ("info": name, "start" and "end" in seconds after the session's first activity
// request, an "end" of 0 for a permanent one).
// - the two list requests: the lists as they stand;
// - "activity takereward": a line of a listed run, not yet taken ("activity_<name>_present_
//   <index>"), whose condition holds for the kinds checked here (team level, VIP level,
//   accumulated pay and login days); the taken flag is set (PRVarSet) and the claim
//   answered (PRActivityTakeReward); anything else is refused (kErrActivitySqlInvaild);
// - "activity getfirstrecharge": after a recharge, once ("frist_pay_reward_flag" set by
//   PRVarSet); refused with kErrPayFristPayRewardGet otherwise.
#include <cstdint>
#include <functional>
#include <string>

#include "support/StandInGameServer.h"
#include "trans/AnyMessage.h"
#include "trans/gen/Records.h"

namespace standin {

// True when the request was an activity request (answered or refused). The runs' times
// count from anchor: the stand-in's clock at the session's first activity request (set
// then when 0).
bool answerActivity(testing_support::StandInGameServer& wire, const trans::AnyMessage& m, const std::string& dataDir,
                    trans::SUserData& user, std::uint32_t& anchor, std::uint32_t now,
                    const std::function<void(const std::string&)>& say);

}  // namespace standin
