#pragma once
// The altar answers of the stand-in game server: it keeps the altar info and the draw
// counters, draws with the server library's seeded draw over the same tables (the draw
// the client replays), announces fresh seeds with every reply, and refuses diamond draws
// until it is told the opening copy is cleared. Heroes drawn are not granted: the roster
// stays the account's, on both sides.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "server/AltarDraw.h"
#include "server/StaticDataMgr.h"
#include "server/tables/ItemTables.h"
#include "support/StandInGameServer.h"
#include "trans/Catalogue.h"
#include "trans/gen/Constants.h"

namespace testing_support {

class StandInAltarAnswers {
 public:
  trans::SAltarInfo info;
  std::uint32_t teamLevel = 0;
  bool goldCopyPassed = false;
  // The draw counters the client reads as server variables.
  std::map<std::string, std::uint32_t> vars;
  std::function<bool(std::uint32_t soldierId)> owns = [](std::uint32_t) { return false; };
  // The seed announced for every next draw: a fresh one per draw.
  std::function<std::uint32_t(std::uint32_t draw)> seedOf = [](std::uint32_t n) {
    return 1 + (n * 2654435761u) % 2147483647u;
  };
  // Every answered draw, as sent.
  std::vector<trans::PRAltarLottery> drawn;
  std::vector<std::string> refused;

  // Answers the altar requests; returns false for any other request.
  bool answer(StandInGameServer& s, const trans::AnyMessage& m) {
    if (m.as<trans::PQAltarInfo>()) {
      trans::PRAltarInfo r;
      r.info = info;
      s.sendOrdered(r);
      return true;
    }
    if (const auto* q = m.as<trans::PQAltarLottery>()) return onLottery(s, *q), true;
    return false;
  }

  // Fresh seeds for every kind of draw.
  void reseed() {
    info.money_seed_1 = seedOf(++draws_);
    info.money_seed_10 = seedOf(++draws_);
    info.gold_seed_1 = seedOf(++draws_);
    info.gold_seed_10 = seedOf(++draws_);
    info.type_seed_1 = seedOf(++draws_);
  }

 private:
  void onLottery(StandInGameServer& s, const trans::PQAltarLottery& q) {
    namespace c = trans::consts;
    if (q.lottery_type == c::kAltarLotteryByGold && !goldCopyPassed) {
      refused.push_back("gold draw before the copy");
      trans::PRSystemErrCode e;
      e.err_no = trans::err::kErrAltarCopyNotPassed;
      s.sendOrdered(e);
      return;
    }
    const bool single = q.lottery_count == 1;
    const bool coin = q.lottery_type == c::kAltarLotteryByMoney;
    const std::string counter = coin ? "altar_lottery_money_count" : "altar_lottery_gold_count";
    server::altar::DrawRequest d;
    d.info = &info;
    d.teamLevel = teamLevel;
    d.lotteryType = q.lottery_type;
    d.count = q.lottery_count;
    d.ordinal = single && q.lottery_type != c::kAltarLotteryByType ? vars[counter] + 1 : 0;
    if (q.lottery_type == c::kAltarLotteryByGold) {
      d.first = single ? q.use_type == c::kAltarLotteryUseDefault && vars["altar_lottery_first_cost_gold_time"] == 0
                       : vars["altar_lottery_first_ten_count_time"] == 0;
    }
    d.owns = owns;
    trans::PRAltarLottery r;
    server::altar::SeededSource source;
    const std::uint32_t firstGet = d.ordinal == 1 ? firstHero(coin) : 0;
    if (firstGet != 0) {
      r.soldier_id = firstGet;
    } else if (auto result = server::altar::RandomRewards(d, source)) {
      r.id_list = result->id_list;
      r.reward_list = result->reward_list;
      r.extra_reward_list = result->extra_reward_list;
    }
    if (single && q.lottery_type != c::kAltarLotteryByType) setVar(s, counter, vars[counter] + 1);
    if (coin && single && q.use_type == c::kAltarLotteryUseFree && info.free_count > 0) --info.free_count;
    reseed();
    r.info = info;
    drawn.push_back(r);
    s.sendOrdered(r);
  }

  // The hero an altar's very first single draw gives (0: none).
  static std::uint32_t firstHero(bool coin) {
    auto row = server::findGlobal(coin ? "altar_lottery_money_first_get" : "altar_lottery_gold_first_get");
    if (!row || !row->data) return 0;
    const double v = server::cellNumber(*row->data).value_or(0);
    return v > 0 ? static_cast<std::uint32_t>(v) : 0;
  }

  void setVar(StandInGameServer& s, const std::string& key, std::uint32_t value) {
    vars[key] = value;
    trans::PRVarSet v;
    v.set_type = static_cast<std::uint8_t>(trans::consts::kObjectUpdate);
    v.var_key = key;
    v.var_value = value;
    s.sendOrdered(v);
  }

  std::uint32_t draws_ = 0;
};

}  // namespace testing_support
