#pragma once
// The stand-in game server's answer to a campaign boss fight from the boss dialog:
// - PQCopyBossFight: a boss with a monster row (kErrCopyBossNotExist), while the day's
//   attempts (20 normal, 3 elite) are not spent (kErrCopyMopupTimesNotEnough) and the role
//   holds the boss's stamina (kErrCopyStrengthNotEnought): the fight of the role's common
//   line-up against the boss's monster line-up (fight type 2), kept in the fight book, and
//   PRCopyBossFight with its id, seed and the rewards a win brings (150 money, one item 61).
// - PQCopyBossFightCommit (no reply of its own): the report is checked by replaying its
//   orders; a checked win counts the attempt (PRCopyMopupData times), takes the stamina,
//   keeps the best round (0 with no hero fallen, 1 with one, 2 otherwise; PRCopyMopupData
//   round) and pays the rewards. A report that fails the check, or a fight not kept, is
//   refused (kErrFightCheck); a lost fight is dropped with nothing charged.
#include <cstdint>
#include <functional>
#include <string>

#include "FightAnswers.h"
#include "StandInTables.h"
#include "support/StandInGameServer.h"
#include "trans/AnyMessage.h"
#include "trans/gen/Records.h"

namespace standin {

// True when the request was a boss fight or its report (answered or refused).
bool answerCopyBossFight(testing_support::StandInGameServer& wire, const trans::AnyMessage& m,
                         trans::SUserData& user, std::uint32_t role, FightBook& book,
                         StandInTables& tables, const std::function<void(const std::string&)>& say);

}  // namespace standin
