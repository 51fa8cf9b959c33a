#pragma once
// The stand-in game server's answers for the two production buildings, by small rules
// over the admitted role's record (kept for the run); the figures follow the packaged
// design tables (output 10 a minute a level for the gold mine, level + 1 for the sun
// well; a store of 480 minutes; speed-up output 1000 gold or 50 holy water a level; the
// n-th speed-up costs 5 n or 10 n diamonds, rows past 200 at row 200's price; VIP v
// allows v + 2 gold and v + 1 holy-water speed-ups a day, VIP capped at 20):
// - "building getoutput": the store (a time point ahead of the clock counts no time)
//   goes to the currency (PRNotifyCoin), the building starts again from empty now
//   (PRBuildingSet); an unowned or other type is refused with kErrBuildingDataNotExist.
// - "building output": times 1 or 10, cut to the speed-ups left; the diamonds go
//   (PRNotifyCoin), the currency comes (PRNotifyCoin), the counter rises (PRVarSet) and
//   the result follows (PRBuildingSpeedOutput, one multiplier of 1 per speed-up); none
//   left or another count kErrBuildingSpeedError, short of diamonds kErrCoinLack.
// - "building add": a type of the Building table the player has none of, at level 1
//   where asked (PRBuildingSet add); an unknown type kErrBuildingDataNotExist, a type
//   built already kErrBuildingCountNotMax. Building costs nothing here.
// - "building upgrade": the player's building of that type and guid one level up
//   (PRBuildingSet update; a producing building keeps its store so far); an unknown
//   building kErrBuildingGuidNotExist, a level without a BuildingUpgrade row
//   kErrBuildingDataNotExist, a team level below its u_level kErrBuildingUpgrateNotLevel.
#include <cstdint>
#include <functional>
#include <string>

#include "support/StandInGameServer.h"
#include "trans/AnyMessage.h"
#include "trans/gen/Records.h"

namespace standin {

class StandInTables;

// True when the request was a production one (answered or refused).
bool answerProduction(testing_support::StandInGameServer& wire, const trans::AnyMessage& m, trans::SUserData& user,
                      StandInTables& tables, std::uint32_t now, const std::function<void(const std::string&)>& say);

}  // namespace standin
