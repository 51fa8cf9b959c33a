#pragma once
// The stand-in game server's answers to the copy bosses' sweeps, resets and fight records,
// by small rules over the admitted role's sweep record (`mopup`, kept for the run):
// - "copy saodang": only a boss beaten with three stars (round 0) may be swept
//   (kErrCopyBossMopupScore), and only while the day's attempts (20 normal, 3 elite) cover
//   the count (kErrCopyMopupTimesNotEnough); the attempts used go up (PRCopyMopupData) and
//   every sweep pays the same list: 20 team experience, 150 money, one item 61
//   (PRCopyBossMopup). The stand-in holds no design tables: it charges no stamina, tickets
//   or diamonds.
// - "copy resetBoss": at most VIP level + 1 resets a boss and day
//   (kErrCopyMopupRefTimesNotEnough); a reset sets the attempts used to 0 and counts itself
//   (two PRCopyMopupData).
// - "copy load fightlog": two records of earlier fights against the boss asked for
//   (PRCopyFightLogLoad), one attacker's name holding markup characters.
#include <cstdint>
#include <functional>
#include <string>

#include "support/StandInGameServer.h"
#include "trans/AnyMessage.h"
#include "trans/gen/Records.h"

namespace standin {

// True when the request was a boss sweep, reset or record request (answered or refused).
bool answerCopyBoss(testing_support::StandInGameServer& wire, const trans::AnyMessage& m, trans::SUserData& user,
                    std::uint32_t now, const std::function<void(const std::string&)>& say);

}  // namespace standin
