/*
 * Answers boss sweeps, attempt resets, area boxes and fight log requests from the user's own
 * record. Sweeps and resets follow one pattern: check the limits, check the diamonds, take the
 * payment, store the new counters and then send them. Refusals return before anything is taken.
 * Reset prices come from a table that resetPricesFromFile reads beforehand and the caller passes
 * in.
 */
#include "CopyBossAnswers.h"

#include <fstream>
#include <map>
#include <sstream>

#include "Purse.h"
#include "server/JsonLoad.h"
#include "trans/gen/Constants.h"

namespace standin {

namespace {

namespace c = trans::consts;

// Attempts per boss between resets: a normal boss swept 18 times still takes a sweep of 2, but not
// one of 3.
constexpr std::uint32_t kNormalTimes = 20;
constexpr std::uint32_t kEliteTimes = 3;
constexpr std::uint32_t kElite = 2;

// Looks up without inserting, so asking about an unknown boss leaves the user's maps unchanged.
std::uint32_t valueOf(const std::map<std::uint32_t, std::uint32_t>& m, std::uint32_t key, std::uint32_t fallback = 0) {
  auto it = m.find(key);
  return it == m.end() ? fallback : it->second;
}

// Sends one counter of one boss as its new value, not as a difference.
void mopupData(testing_support::StandInGameServer& wire, std::uint8_t type, std::uint8_t attr, std::uint32_t boss,
               std::uint32_t value) {
  trans::PRCopyMopupData r;
  r.mopup_type = type;
  r.mopup_attr = attr;
  r.boss_id = boss;
  r.value = value;
  wire.sendOrdered(r);
}

// Adds up all ticket stacks of the common bag; a role without that bag holds 0 and does not get
// one.
std::uint32_t ticketsHeld(const trans::SUserData& user) {
  std::uint32_t n = 0;
  auto bag = user.item_map.find(c::kBagFuncCommon);
  if (bag == user.item_map.end()) return 0;
  for (const auto& item : bag->second)
    if (item.item_id == kSweepTicket) n += item.count;
  return n;
}

// Takes n tickets from the common bag, item by item, telling the client of each change.
void takeTickets(testing_support::StandInGameServer& wire, trans::SUserData& user, std::uint32_t n, std::uint32_t path) {
  auto& bag = user.item_map[c::kBagFuncCommon];
  for (auto it = bag.begin(); it != bag.end() && n > 0;) {
    if (it->item_id != kSweepTicket) {
      ++it;
      continue;
    }
    // For 5 tickets from stacks of 3 and 4, the first stack falls to 0 and is deleted, and the
    // second gives 2 and is updated to 2.
    const std::uint32_t take = std::min(n, it->count);
    it->count -= take;
    n -= take;
    trans::PRItemSet r;
    r.path = path;
    // Copied after the count is lowered and before a possible erase, so the notice carries what is
    // left.
    r.item = *it;
    if (it->count == 0) {
      r.set_type = static_cast<std::uint8_t>(c::kObjectDel);
      it = bag.erase(it);
    } else {
      r.set_type = static_cast<std::uint8_t>(c::kObjectUpdate);
      ++it;
    }
    wire.sendOrdered(r);
  }
}

// The caller must have checked the balance, as gold is unsigned and would wrap below zero. The
// notice names the amount spent, not the balance, and a price of 0 sends none.
void payDiamonds(testing_support::StandInGameServer& wire, trans::SUserData& user, std::uint32_t n, std::uint32_t path) {
  if (n == 0) return;
  user.coin.gold -= n;
  trans::PRNotifyCoin r;
  r.set_type = static_cast<std::uint8_t>(c::kObjectDel);
  r.path = path;
  r.coins.push_back({c::kCoinGold, 0, n});
  wire.sendOrdered(r);
}

}  // namespace

// Maps the "level" column to the two reset prices. A file that cannot be opened or decoded gives
// empty maps, for which answerCopyBoss takes the price as 0.
ResetPrices resetPricesFromFile(const std::string& levelJson) {
  ResetPrices prices;
  std::ifstream in(levelJson, std::ios::binary);
  if (!in) return prices;
  std::ostringstream ss;
  ss << in.rdbuf();
  auto doc = server::decodeJson(ss.str());
  if (!doc) return prices;
  const core::Value& rows = doc->get("Array");
  // Cells may be numbers or decimal text. Negative or unreadable ones give no value, so that price
  // is skipped rather than stored as 0.
  auto number = [](const core::Value& v) -> std::optional<std::uint32_t> {
    if (v.isNumber()) return v.numberOr(0) >= 0 ? std::optional<std::uint32_t>(static_cast<std::uint32_t>(v.numberOr(0))) : std::nullopt;
    if (v.isString()) {
      auto n = core::parseDecimal(v.asString());
      if (n && n->isNumber() && n->numberOr(-1) >= 0) return static_cast<std::uint32_t>(n->numberOr(0));
    }
    return std::nullopt;
  };
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const core::Value& row = rows.at(i);
    auto level = number(row.get("level"));
    if (!level) continue;
    if (auto p = number(row.get("copy_normal_reset_price"))) prices.normal[*level] = *p;
    if (auto p = number(row.get("copy_elite_reset_price"))) prices.elite[*level] = *p;
  }
  return prices;
}

bool answerCopyBoss(testing_support::StandInGameServer& wire, const trans::AnyMessage& m, trans::SUserData& user,
                    std::uint32_t now, const std::function<void(const std::string&)>& say, const ResetPrices& prices) {
  const std::string name(m.name());
  auto& mopup = user.mopup;
  if (const auto* q = m.as<trans::PQCopyBossMopup>()) {
    const bool elite = q->mopup_type == kElite;
    const std::string what = name + " " + std::to_string(q->boss_id) + " x" + std::to_string(q->count);
    auto& times = elite ? mopup.elite_times : mopup.normal_times;
    // Only a recorded round of 0 allows a sweep. The fallback of 255 makes a boss without any
    // record fail the test below, where the usual 0 would let it pass.
    const std::uint32_t round = valueOf(elite ? mopup.elite_round : mopup.normal_round, q->boss_id, 255);
    const std::uint32_t used = valueOf(times, q->boss_id);
    const std::uint32_t perDay = elite ? kEliteTimes : kNormalTimes;
    if (round != 0) {
      refuse(wire, trans::err::kErrCopyBossMopupScore);
      say(what + ": refused (not three stars)");
      return true;
    }
    if (q->count == 0 || used + q->count > perDay) {
      refuse(wire, trans::err::kErrCopyMopupTimesNotEnough);
      say(what + ": refused (attempts)");
      return true;
    }
    // Tickets pay first and each one short costs a diamond: a sweep of 5 with 3 tickets takes 3
    // tickets and 2 diamonds.
    const std::uint32_t tickets = std::min(ticketsHeld(user), q->count);
    const std::uint32_t diamonds = q->count - tickets;
    if (user.coin.gold < diamonds) {
      refuse(wire, trans::err::kErrCoinLack);
      say(what + ": refused (" + std::to_string(diamonds) + " diamonds for the tickets short)");
      return true;
    }
    // Tickets is at most the number held, so the bag can cover it in full.
    takeTickets(wire, user, tickets, c::kPathCopyBossMopup);
    payDiamonds(wire, user, diamonds, c::kPathCopyBossMopup);
    times[q->boss_id] = used + q->count;
    mopupData(wire, q->mopup_type, static_cast<std::uint8_t>(c::kCopyMopupAttrTimes), q->boss_id, used + q->count);
    trans::PRCopyBossMopup r;
    r.mopup_type = q->mopup_type;
    r.boss_id = q->boss_id;
    // One fixed reward list for each attempt, for the reply only: the user record is not credited.
    for (std::uint32_t i = 0; i < q->count; ++i)
      r.coins.push_back({{c::kCoinTeamXp, 0, 20}, {c::kCoinMoney, 0, 150}, {c::kCoinItem, 61, 1}});
    wire.sendOrdered(r);
    say(what + ": " + std::to_string(tickets) + " tickets, " + std::to_string(diamonds) +
        " diamonds; PRCopyMopupData, PRCopyBossMopup");
    return true;
  }
  if (const auto* q = m.as<trans::PQCopyMopupReset>()) {
    const bool elite = q->mopup_type == kElite;
    auto& resets = elite ? mopup.elite_reset : mopup.normal_reset;
    const std::uint32_t used = valueOf(resets, q->boss_id);
    const std::string what = name + " " + std::to_string(q->boss_id);
    // Resets allowed are the VIP level plus one, so level 0 has one and level 3 has four.
    if (used >= user.simple.vip_level + 1) {
      refuse(wire, trans::err::kErrCopyMopupRefTimesNotEnough);
      say(what + ": refused (no reset left)");
      return true;
    }
    // The key is the number of resets already made: the first reset reads 0, the third reads 2.
    // Without a row the reset is free.
    const std::uint32_t price = valueOf(elite ? prices.elite : prices.normal, used);
    if (user.coin.gold < price) {
      refuse(wire, trans::err::kErrCoinLack);
      say(what + ": refused (" + std::to_string(price) + " diamonds)");
      return true;
    }
    payDiamonds(wire, user, price, c::kPathCopyMopupReset);
    (elite ? mopup.elite_times : mopup.normal_times)[q->boss_id] = 0;
    // Sweeps start again from 0 while the reset count goes up, and both new values are sent, each
    // in its own notice.
    resets[q->boss_id] = used + 1;
    mopupData(wire, q->mopup_type, static_cast<std::uint8_t>(c::kCopyMopupAttrTimes), q->boss_id, 0);
    mopupData(wire, q->mopup_type, static_cast<std::uint8_t>(c::kCopyMopupAttrReset), q->boss_id, used + 1);
    say(what + ": " + std::to_string(price) + " diamonds; PRCopyMopupData x2");
    return true;
  }
  // An area box taken: its reply echoes what was asked (the rewards are not kept here).
  if (const auto* q = m.as<trans::PQCopyAreaPresentTake>()) {
    trans::PRCopyAreaPresentTake r;
    r.mopup_type = q->mopup_type;
    r.area_attr = q->area_attr;
    r.area_id = q->area_id;
    wire.sendOrdered(r);
    say(name + " " + std::to_string(q->area_id) + ": PRCopyAreaPresentTake");
    return true;
  }
  if (const auto* q = m.as<trans::PQCopyFightLogLoad>()) {
    // Two fixed records stand for the log, whatever copy is asked for.
    trans::PRCopyFightLogLoad r;
    r.copy_id = q->copy_id;
    trans::SCopyFightLog a;
    a.copy_id = q->copy_id;
    a.fight_id = 9001;
    a.ack_id = 20001;
    a.ack_level = 32;
    a.ack_name = "山岚";
    a.ack_avatar = 1;
    // The test keeps the unsigned time from wrapping: with now at 100000 the records lie at 88000
    // and 10000, and a small now gives 0.
    a.log_time = now > 12000 ? now - 12000 : 0;
    a.star = 3;
    a.fight_value = 5200;
    // Starts as a copy, so the copy id, avatar and fight value stay the same in both records.
    trans::SCopyFightLog b = a;
    b.fight_id = 9002;
    b.ack_id = 20002;
    b.ack_level = 28;
    b.ack_name = "[font=ZH_1]<b>";
    b.log_time = now > 90000 ? now - 90000 : 0;
    b.star = 2;
    r.list = {a, b};
    wire.sendOrdered(r);
    say(name + " " + std::to_string(q->copy_id) + ": PRCopyFightLogLoad (2 records)");
    return true;
  }
  return false;
}

}  // namespace standin
