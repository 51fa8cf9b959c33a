#pragma once
// The stand-in game server's opening targets: a claim of a done target and a purchase
// from the "OpenTarget" rows of res/xls (through the server library's store). A claim
// checks the kinds the stand-in can tell (login, team level, recharged total); the
// others are refused. Each success sets the server variable the client reads
// ("opent_target_take_<day>_<id>" or "opent_target_buy_<day>_<id>"), pays or charges and
// sends the reply.
#include <cstdint>
#include <functional>
#include <string>

#include "StandInTables.h"
#include "support/StandInGameServer.h"
#include "trans/AnyMessage.h"
#include "trans/gen/Records.h"

namespace standin {

// Game days turn at 06:00 local time.
inline constexpr std::int64_t kGameDayTurn = 6 * 3600;

// The open day the client computes (days turn at 06:00 of the server's zone).
int openTargetDay(std::uint32_t openTime, std::uint32_t now);

// False when the message is none of the two opening-target requests.
bool answerOpenTarget(testing_support::StandInGameServer& wire, const trans::AnyMessage& m, trans::SUserData& user,
                      StandInTables& tables, std::uint32_t openTime, std::uint32_t now,
                      const std::function<void(const std::string&)>& say);

}  // namespace standin
