#pragma once
// The stand-in game server's answers to the copy bosses' sweeps, resets and fight records,
// by small rules over the admitted role's sweep record (`mopup`, kept for the run):
// - "copy saodang": only a boss beaten with three stars (round 0) may be swept
//   (kErrCopyBossMopupScore), and only while the day's attempts (20 normal, 3 elite) cover
//   the count (kErrCopyMopupTimesNotEnough); the attempts used go up (PRCopyMopupData) and
//   every sweep pays the same list: 20 team experience, 150 money, one item 61
//   (PRCopyBossMopup). Each sweep takes one sweep ticket (item 35, the common bag) while
//   there are any, and a diamond for each ticket short (kErrCoinLack when the diamonds do
//   not cover them; nothing is taken then): PRItemSet for the tickets, PRNotifyCoin for the
//   diamonds. No stamina is charged.
// - "copy resetBoss": at most VIP level + 1 resets a boss and day
//   (kErrCopyMopupRefTimesNotEnough); a reset costs the price of its kind in the design
//   "Level" row numbered by the resets already used (as the boss dialog shows it; no row,
//   no price), refused with kErrCoinLack when the diamonds are short (PRNotifyCoin when
//   paid); it sets the attempts used to 0 and counts itself (two PRCopyMopupData).
// - "copy load fightlog": two records of earlier fights against the boss asked for
//   (PRCopyFightLogLoad), one attacker's name holding markup characters.
#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "support/StandInGameServer.h"
#include "trans/AnyMessage.h"
#include "trans/gen/Records.h"

namespace standin {

inline constexpr std::uint32_t kSweepTicket = 35;

// Reset prices in diamonds by the resets already used: the "Level" rows' prices.
struct ResetPrices {
  std::map<std::uint32_t, std::uint32_t> normal, elite;
};
// The prices of a design "Level" table file (the rows' copy_normal_reset_price and
// copy_elite_reset_price by level); none for a missing or unreadable file.
ResetPrices resetPricesFromFile(const std::string& levelJson);

// True when the request was a boss sweep, reset or record request (answered or refused).
bool answerCopyBoss(testing_support::StandInGameServer& wire, const trans::AnyMessage& m, trans::SUserData& user,
                    std::uint32_t now, const std::function<void(const std::string&)>& say,
                    const ResetPrices& prices = {});

}  // namespace standin
