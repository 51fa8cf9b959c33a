#pragma once
// The stand-in game server's leaderboards: the boards of the data folder's "ranks.json"
// (ranking type to rows of id, name, avatar, team level, value, yesterday's place and, for
// the equipment, the level and armour type), the admitted role standing on the team-level
// board by its own level. It answers the ranking lists (real time, or yesterday's order)
// and a role's place; an unknown board is empty and a role not on it is at -1.
#include <functional>
#include <string>

#include "support/StandInGameServer.h"
#include "trans/AnyMessage.h"
#include "trans/gen/Records.h"

namespace standin {

// True when the request was a ranking request (answered).
bool answerRank(testing_support::StandInGameServer& wire, const trans::AnyMessage& m, const std::string& dataDir,
                const trans::SUserData& user, std::uint32_t role, const std::function<void(const std::string&)>& say);

}  // namespace standin
