#pragma once
// The stand-in game server's altar over the admitted role's record, drawing with the
// server library's seeded draw over res/xls (the draw the client replays before the reply):
// - "altar info" (PQAltarInfo): PRAltarInfo with the altar's state; at the first request
//   of a run the coin altar holds five free draws, both free timers are due and the
//   armour-type altar offers type 1;
// - "altar lottery" (PQAltarLottery): checks the team level (Global
//   "altar_lottery_open_lv", "altar_type_lottery_open_lv"), the diamond altar's copy
//   (Global "altar_lottery_gold_copy_passed_id" in the role's copy log, else
//   kErrAltarCopyNotPassed) and the price: a free draw (free coin draws left and the timer
//   due, or the diamond timer due), a ticket (Global "..._onece_item_cost"), money or
//   diamonds (Global "..._onece_cost", "..._ten_cost"), the type altar's Level row cost;
//   a shortage is refused with kErrCoinLack or kErrItemDataNotExist. The price is taken
//   (PRNotifyCoin or PRItemSet, path kPathAltar), the draw counters move (PRVarSet), the
//   rewards are given (a hero joins at level 1 with PRSoldierSet; items, money and
//   diamonds), then PRAltarLottery with fresh seeds.
#include <cstdint>
#include <functional>
#include <string>

#include "StandInTables.h"
#include "support/StandInGameServer.h"
#include "trans/AnyMessage.h"
#include "trans/gen/Records.h"

namespace standin {

struct AltarBook {
  trans::SAltarInfo info;
  bool started = false;
  std::uint32_t seeds = 0;  // seeds handed out this run
};

// True when the request was an altar request (answered or refused).
bool answerAltar(testing_support::StandInGameServer& wire, const trans::AnyMessage& m, AltarBook& altar,
                 trans::SUserData& user, StandInTables& tables, std::uint32_t now,
                 const std::function<void(const std::string&)>& say);

}  // namespace standin
