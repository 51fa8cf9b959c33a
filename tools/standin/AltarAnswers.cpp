/*
 * Answers the two altar requests against the role's record in memory. answerAltar picks out the
 * message, refuses it while the tables are not ready, and builds a short-lived Altar over the
 * caller's AltarBook and SUserData, where the state between requests lives. A draw keeps a fixed
 * order: check the request, find the price, draw from the current seeds, then pay, count, give the
 * rewards and reseed. Its refusals all come before the first of those changes, so a refused draw
 * leaves price, counters and seeds as they were. The closing reply goes out after the smaller
 * notices for coins, items and variables.
 */
#include "AltarAnswers.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "Purse.h"
#include "server/AltarDraw.h"
#include "server/StaticDataMgr.h"
#include "server/tables/HeroTables.h"
#include "server/tables/ItemTables.h"
#include "trans/gen/Constants.h"

namespace standin {

namespace {

namespace c = trans::consts;
namespace e = trans::err;
constexpr std::uint32_t kFreeCoinDraws = 5;
constexpr std::uint32_t kOfferedType = 1;

using server::altar::globalWhole;

// Serves one request. It keeps references, the caller's say callback among them, so it must not
// outlive the answerAltar call that made it.
class Altar {
 public:
  Altar(testing_support::StandInGameServer& wire, AltarBook& book, trans::SUserData& user, std::uint32_t now,
        const std::function<void(const std::string&)>& say)
      : s_(wire), book_(book), user_(user), now_(now), say_(say) {}

  // Takes effect once per AltarBook. answerAltar calls it before either kind of request, so a
  // lottery that arrives before any info request also finds free draws and seeds in place.
  void start() {
    if (book_.started) return;
    book_.started = true;
    book_.info.reset_time = now_;
    book_.info.free_count = kFreeCoinDraws;
    book_.info.t_type = kOfferedType;
    reseed();
  }

  void info() {
    trans::PRAltarInfo r;
    r.info = book_.info;
    s_.sendOrdered(r);
    say_("PQAltarInfo: PRAltarInfo, " + std::to_string(book_.info.free_count) + " free coin draws");
  }

  void lottery(const trans::PQAltarLottery& q) {
    const bool coin = q.lottery_type == c::kAltarLotteryByMoney;
    const bool gold = q.lottery_type == c::kAltarLotteryByGold;
    const bool type = q.lottery_type == c::kAltarLotteryByType;
    const bool single = q.lottery_count == 1;
    // Coin and diamond draws come one or ten at a time, type draws only singly: a type draw of 10
    // or a coin draw of 5 is refused here.
    if ((!coin && !gold && !type) || (q.lottery_count != 1 && (type || q.lottery_count != 10)))
      return refuse(e::kErrItemDataNotExist, "no such draw");
    const std::uint32_t level = user_.simple.team_level;
    if (level < globalWhole(type ? "altar_type_lottery_open_lv" : "altar_lottery_open_lv"))
      return refuse(e::kErrCoinLack, "team level below the altar's");
    // The copy's presence in the log is enough; what its entry holds is not looked at.
    if (gold && !user_.copy_log_map.count(globalWhole("altar_lottery_gold_copy_passed_id")))
      return refuse(e::kErrAltarCopyNotPassed, "the diamond altar's copy is not cleared");

    // The price, checked before anything moves.
    std::optional<trans::S3UInt32> price;
    // Past the branches below an empty price means a free draw, for which both the affords() check
    // and pay() are skipped.
    bool free = false;
    if (type) {
      if (server::altar::typeDrawsUsedUp(book_.info)) return refuse(e::kErrCoinLack, "type draws used up");
      price = server::altar::typePrice(book_.info);
      if (!price) return refuse(e::kErrItemDataNotExist, "no type-altar cost row");
    } else if (single && q.use_type == c::kAltarLotteryUseFree) {
      // A timer is due from the second its interval ends: last taken at 1000 with an interval of
      // 600, the draw is free at 1600 but not at 1599. The coin altar also needs a free draw left,
      // the diamond altar just the timer.
      free = coin ? book_.info.free_count > 0 &&
                        book_.info.free_time + globalWhole("altar_lottery_free_interval") <= now_
                  : book_.info.gold_free_time + globalWhole("altar_lottery_gold_free_interval") <= now_;
      if (!free) return refuse(e::kErrCoinLack, "no free draw due");
    } else if (single && q.use_type == c::kAltarLotteryUseItem) {
      price = server::altar::ticketOf(q.lottery_type);
      if (!price) return refuse(e::kErrItemDataNotExist, "no ticket row");
    } else {
      // Ten-draws land here whatever their use_type, since free and ticket draws are single. The
      // row name is pieced together, so a single coin draw reads "altar_lottery_money_onece_cost";
      // that spelling is part of the key.
      const std::string kind = coin ? "money" : "gold";
      price = trans::S3UInt32{coin ? c::kCoinMoney : c::kCoinGold, 0,
                              globalWhole("altar_lottery_" + kind + (single ? "_onece_cost" : "_ten_cost"))};
    }
    if (price && !affords(*price)) {
      return refuse(price->cate == c::kCoinItem ? e::kErrItemDataNotExist : e::kErrCoinLack, "price short");
    }

    // The draw, as the client replays it.
    const std::string counter = coin ? "altar_lottery_money_count" : "altar_lottery_gold_count";
    server::altar::DrawRequest d;
    d.info = &book_.info;
    d.teamLevel = level;
    d.lotteryType = q.lottery_type;
    d.count = q.lottery_count;
    // The number this single draw will have, one above the stored count, so a role without a count
    // is on draw 1. Ten-draws and type draws pass 0 and so never take the fixed first hero below.
    d.ordinal = single && !type ? var(counter) + 1 : 0;
    if (gold) {
      // The first-time marks are stored times, 0 meaning not yet. Among single draws just the one
      // with the default use_type qualifies, so free and ticket draws leave the mark unset for a
      // later paid one.
      d.first = single ? q.use_type == c::kAltarLotteryUseDefault && var("altar_lottery_first_cost_gold_time") == 0
                       : var("altar_lottery_first_ten_count_time") == 0;
    }
    d.owns = [this](std::uint32_t soldierId) { return owns(soldierId); };
    trans::PRAltarLottery r;
    // A nonzero Global row replaces the first single draw with a set hero; 0 falls through to the
    // random draw.
    const std::uint32_t firstGet =
        d.ordinal == 1 ? globalWhole(coin ? "altar_lottery_money_first_get" : "altar_lottery_gold_first_get") : 0;
    if (firstGet != 0) {
      r.soldier_id = firstGet;
    } else {
      server::altar::SeededSource source;
      // Runs on the seeds the client already holds, so it has to come before the counters move and
      // before reseed(). Finding no rows costs the role nothing, as pay() comes later.
      auto result = server::altar::RandomRewards(d, source);
      if (!result) return refuse(e::kErrItemDataNotExist, "the draw found no rows");
      r.id_list = result->id_list;
      r.reward_list = result->reward_list;
      r.extra_reward_list = result->extra_reward_list;
    }

    if (price) pay(*price);
    if (free && coin) {
      --book_.info.free_count;
      book_.info.free_time = now_;
    } else if (free) {
      book_.info.gold_free_time = now_;
    }
    if (type) ++book_.info.t_count;
    if (single && !type) setVar(counter, var(counter) + 1);
    if (gold && d.first) setVar(single ? "altar_lottery_first_cost_gold_time" : "altar_lottery_first_ten_count_time", now_);
    if (r.soldier_id != 0) join(r.soldier_id);
    for (const auto* list : {&r.reward_list, &r.extra_reward_list}) {
      for (const auto& reward : *list) give(reward);
    }
    // The new seeds must be in book_.info before it is copied into the reply, or the client would
    // replay its next draw from used ones.
    reseed();
    r.info = book_.info;
    s_.sendOrdered(r);
    say_("PQAltarLottery " + std::to_string(q.lottery_type) + " x" + std::to_string(q.lottery_count) +
         ": PRAltarLottery, " + (r.soldier_id ? "hero " + std::to_string(r.soldier_id)
                                              : std::to_string(r.reward_list.size()) + " rewards"));
  }

 private:
  void reseed() {
    // The product wraps at 32 bits; the remainder plus one keeps a seed within 1 to 2147483647,
    // never 0. With seeds at 1 it gives 1 + 2654435761 % 2147483647 = 506952115.
    auto seed = [this] { return 1 + (++book_.seeds * 2654435761u) % 2147483647u; };
    book_.info.money_seed_1 = seed();
    book_.info.money_seed_10 = seed();
    book_.info.gold_seed_1 = seed();
    book_.info.gold_seed_10 = seed();
    book_.info.type_seed_1 = seed();
  }

  void refuse(std::uint32_t code, const std::string& why) {
    standin::refuse(s_, code);
    say_("PQAltarLottery: refused (" + why + ")");
  }

  // A variable the role does not have reads as 0 and is not added to the map.
  std::uint32_t var(const std::string& key) {
    auto it = user_.var_map.find(key);
    return it == user_.var_map.end() ? 0 : it->second.value;
  }
  void setVar(const std::string& key, std::uint32_t value) {
    user_.var_map[key].value = value;
    trans::PRVarSet v;
    v.set_type = static_cast<std::uint8_t>(c::kObjectUpdate);
    v.var_key = key;
    v.var_value = value;
    s_.sendOrdered(v);
  }

  bool owns(std::uint32_t soldierId) const {
    for (const auto& [kind, roster] : user_.soldier_map) {
      for (const auto& [guid, h] : roster) {
        if (h.soldier_id == soldierId) return true;
      }
    }
    return false;
  }

  std::vector<trans::SUserItem>& bag() { return user_.item_map[c::kBagFuncCommon]; }
  // Sums the stacks in 64 bits, so several large ones cannot wrap to less than the price.
  std::int64_t itemCount(std::uint32_t item) {
    std::int64_t n = 0;
    for (const auto& i : bag()) n += i.item_id == item ? i.count : 0;
    return n;
  }
  // Points into the live record, so writing through it changes the balance. For a kind outside the
  // list it is null, which affords() takes as not affordable and give() just reports.
  std::uint32_t* coinField(std::uint32_t cate) {
    switch (cate) {
      case c::kCoinMoney: return &user_.coin.money;
      case c::kCoinGold: return &user_.coin.gold;
      case c::kCoinTicket: return &user_.coin.ticket;
      case c::kCoinWater: return &user_.coin.water;
      case c::kCoinStar: return &user_.coin.star;
      case c::kCoinMedal: return &user_.coin.medal;
      case c::kCoinTomb: return &user_.coin.tomb;
      default: return nullptr;
    }
  }
  bool affords(const trans::S3UInt32& price) {
    if (price.cate == c::kCoinItem) return itemCount(price.objid) >= price.val;
    const std::uint32_t* field = coinField(price.cate);
    return field && *field >= price.val;
  }
  void itemSet(std::uint32_t setType, const trans::SUserItem& item) {
    trans::PRItemSet r;
    r.set_type = static_cast<std::uint8_t>(setType);
    r.item = item;
    s_.sendOrdered(r);
  }
  void coinSet(std::uint32_t setType, const trans::S3UInt32& coin) {
    trans::PRNotifyCoin n;
    n.set_type = static_cast<std::uint8_t>(setType);
    n.path = c::kPathAltar;
    n.coins = {coin};
    s_.sendOrdered(n);
  }
  // Precondition: affords() said yes to this price. That rules out a null field, a subtraction
  // below zero and a bag that runs out halfway.
  void pay(const trans::S3UInt32& price) {
    if (price.cate != c::kCoinItem) {
      *coinField(price.cate) -= price.val;
      return coinSet(c::kObjectDel, price);
    }
    std::int64_t left = price.val;
    auto& list = bag();
    // Spends stack by stack in bag order: a price of 5 from stacks of 3 and 4 removes the first
    // and leaves 2 in the second.
    for (auto it = list.begin(); it != list.end() && left > 0;) {
      if (it->item_id != price.objid) {
        ++it;
        continue;
      }
      const auto used = static_cast<std::uint32_t>(std::min<std::int64_t>(left, it->count));
      it->count -= used;
      left -= used;
      if (it->count == 0) {
        // The notice reads the item, so it has to go out before the erase.
        itemSet(c::kObjectDel, *it);
        it = list.erase(it);
      } else {
        itemSet(c::kObjectUpdate, *it);
        ++it;
      }
    }
  }
  void give(const trans::S3UInt32& reward) {
    if (reward.cate == c::kCoinNone) return;  // a draw without an extra reward
    if (reward.cate == c::kCoinSoldier) return join(reward.objid);
    if (reward.cate == c::kCoinItem) {
      // The reward goes onto the first stack of the same item; a new one is made only when the bag
      // has none.
      for (auto& i : bag()) {
        if (i.item_id != reward.objid) continue;
        i.count += reward.val;
        return itemSet(c::kObjectUpdate, i);
      }
      trans::SUserItem i;
      // One above the highest guid in any bag, not just the common one, so the new item cannot
      // share a guid with an item held elsewhere.
      for (const auto& [n, list] : user_.item_map)
        for (const auto& held : list) i.guid = std::max(i.guid, held.guid);
      ++i.guid;
      i.item_id = reward.objid;
      i.count = reward.val;
      i.bag_type = static_cast<std::uint8_t>(c::kBagFuncCommon);
      bag().push_back(i);
      return itemSet(c::kObjectAdd, i);
    }
    if (std::uint32_t* field = coinField(reward.cate)) {
      *field += reward.val;
      return coinSet(c::kObjectAdd, reward);
    }
    say_("PQAltarLottery: reward kind " + std::to_string(reward.cate) + " not kept by the stand-in");
  }
  // A hero drawn twice arrives as its replacement reward (the draw's own rule), so a hero
  // given here is new to the roster.
  void join(std::uint32_t soldierId) {
    // The fixed first hero comes from a Global row without passing the draw's owns check, so this
    // guard is what keeps an owned hero from joining again.
    if (owns(soldierId)) return;
    Purse(s_, user_).joinHero(soldierId, c::kPathAltar);
  }

  testing_support::StandInGameServer& s_;
  AltarBook& book_;
  trans::SUserData& user_;
  std::uint32_t now_;
  const std::function<void(const std::string&)>& say_;
};

}  // namespace

bool answerAltar(testing_support::StandInGameServer& wire, const trans::AnyMessage& m, AltarBook& altar,
                 trans::SUserData& user, StandInTables& tables, std::uint32_t now,
                 const std::function<void(const std::string&)>& say) {
  const auto* info = m.as<trans::PQAltarInfo>();
  const auto* lottery = m.as<trans::PQAltarLottery>();
  if (!info && !lottery) return false;
  // An info request is refused too, and the book is not started until the tables are ready.
  if (!tables.ready()) {
    standin::refuse(wire, e::kErrItemDataNotExist);
    say(std::string(m.name()) + ": refused (no design tables)");
    return true;
  }
  // Stays in scope until the answer is out, since lottery() looks up table rows along the way.
  StandInTables::Use use(tables);
  Altar a(wire, altar, user, now, say);
  a.start();
  if (info) {
    a.info();
  } else {
    a.lottery(*lottery);
  }
  return true;
}

}  // namespace standin
