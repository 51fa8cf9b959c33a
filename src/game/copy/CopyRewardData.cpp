/*
 * Works out what a position of the walk pays, from the lists held by copyData() and the static
 * reward rows, and then announces it or adds it up. getCurExpAndReward covers a position's own two
 * lists and getPrizeOrBoxReward covers the row named by the chunk; showRewardAt and
 * getCurTotalRewardList join the two. Amounts are worked out anew on each call, and prePosi is the
 * one field kept between calls. It has to move on with each commit, or the totals would count
 * positions already sent.
 */
#include "game/copy/CopyRewardData.h"

#include <algorithm>

#include "core/EventMgr.h"
#include "core/EventType.h"
#include "core/Services.h"
#include "game/copy/CopyData.h"
#include "manager/ports/TipsRewards.h"
#include "server/tables/ItemTables.h"
#include "server/tables/TotemTables.h"
#include "trans/Record.h"
#include "trans/gen/Constants.h"

namespace game {

namespace c = trans::consts;
namespace ET = core::EventType;

namespace {

constexpr auto kTeamXp = static_cast<std::uint32_t>(c::kCoinTeamXp);

// Table cells are doubles: the fraction is cut, so 2.9 gives 2, and zero, negative numbers and NaN
// give 0.
std::uint32_t whole(double n) { return n > 0 ? static_cast<std::uint32_t>(n) : 0; }

bool isBoxOrReward(const trans::S3UInt32& chunk) {
  return chunk.cate == static_cast<std::uint32_t>(c::kCopyEventTypeBox) ||
         chunk.cate == static_cast<std::uint32_t>(c::kCopyEventTypeReward);
}

// Splits a list into the experience (summed) and the other triples.
void split(const std::vector<trans::S3UInt32>& list, CopyRewardData::ExpAndList& out) {
  // Adds to `out` without clearing it, so two calls build one result: coins with 50 experience and
  // a row with 30 leave `first` at 80.
  for (const auto& t : list) {
    if (t.cate == kTeamXp) out.first += t.val;
    else out.second.push_back(t);
  }
}

std::vector<trans::S3UInt32> rewardRow(std::uint32_t id) {
  std::vector<trans::S3UInt32> coins;
  if (id == 0) return coins;
  if (auto row = server::findReward(id)) {
    for (const auto& t : row->coins) coins.push_back({whole(t.cate), whole(t.objid), whole(t.val)});
  }
  return coins;
}

}  // namespace

CopyRewardData::ExpAndList CopyRewardData::getCurExpAndReward(std::int64_t position) const {
  ExpAndList out;
  // Positions count from 1, so 0 and below give an empty result before the model is asked.
  if (position <= 0) return out;
  const auto& model = copyData();
  if (const auto* coins = model.coinsAt(position)) split(*coins, out);
  // The reward entry's objid is the row id; its cate and val are not read here.
  if (const auto* reward = model.rewardAt(position)) split(rewardRow(reward->objid), out);
  return out;
}

CopyRewardData::ExpAndList CopyRewardData::getCurReward() const {
  const auto& walk = copyData().copy;
  if (!walk) return {};
  // `posi` counts the positions already done, so the current one is posi + 1: at posi 4 this reads
  // position 5.
  return getCurExpAndReward(std::int64_t{walk->posi} + 1);
}

CopyRewardData::ExpAndList CopyRewardData::getPrizeOrBoxReward(const trans::S3UInt32& chunk) {
  ExpAndList out;
  auto row = server::findReward(chunk.objid);
  if (!row) return out;
  // The row's experience is its last team-experience entry.
  for (const auto& t : row->coins) {
    trans::S3UInt32 triple{whole(t.cate), whole(t.objid), whole(t.val)};
    if (triple.cate == kTeamXp) out.first = triple.val;
    else out.second.push_back(triple);
  }
  return out;
}

void CopyRewardData::showRewardAt(std::int64_t position) const {
  auto [exp, own] = getCurExpAndReward(position);
  std::vector<trans::S3UInt32> chunkList;
  if (const auto* chunk = copyData().chunkAt(position); chunk && isBoxOrReward(*chunk)) {
    auto [chunkExp, others] = getPrizeOrBoxReward(*chunk);
    exp += chunkExp;
    chunkList = std::move(others);
  }
  core::Value list = core::Value::array();
  // Experience leads the list as a triple with objid 0, then come the chunk's rewards, then the
  // position's own. The same sum also goes out alone as CopyGetExp, before the list.
  if (exp > 0) list.push(trans::toValue(trans::S3UInt32{kTeamXp, 0, exp}));
  for (const auto& t : chunkList) list.push(trans::toValue(t));
  for (const auto& t : own) list.push(trans::toValue(t));
  if (exp > 0) core::eventMgr().dispatch(ET::CopyGetExp, std::int64_t{exp});
  core::eventMgr().dispatch(ET::CopyGetList, list);
}

std::map<std::uint32_t, trans::S3UInt32> CopyRewardData::getCurTotalRewardList() const {
  std::map<std::uint32_t, trans::S3UInt32> totals;
  const auto& model = copyData();
  if (!model.copy) return totals;
  auto add = [&](const std::vector<trans::S3UInt32>& list) {
    for (const auto& t : list) {
      // A new key starts at val 0 and an existing one is left as it is, so the addition below
      // serves both: item 7 given as 3 and then 2 ends as one entry of 5.
      auto [it, fresh] = totals.try_emplace(getRewardObjid(t), trans::S3UInt32{t.cate, t.objid, 0});
      it->second.val += t.val;
    }
  };
  // Past the chunks nothing more is given; the cap keeps a bad posi from a long loop.
  const std::int64_t last = std::min<std::int64_t>(model.copy->posi, static_cast<std::int64_t>(model.copy->chunk.size()));
  // Both ends count: prePosi 3 with posi 5 adds positions 3, 4 and 5. Right after a commit prePosi
  // is posi + 1, so the loop does not run and the totals are empty. Only `second` is added, which
  // leaves experience out.
  for (std::int64_t p = std::max<std::int64_t>(prePosi, 1); p <= last; ++p) {
    if (const auto* chunk = model.chunkAt(p); chunk && isBoxOrReward(*chunk)) add(getPrizeOrBoxReward(*chunk).second);
    add(getCurExpAndReward(p).second);
  }
  return totals;
}

std::uint32_t CopyRewardData::getEatItemNum(std::uint32_t itemId) const {
  std::uint32_t n = 0;
  for (const auto& [key, t] : getCurTotalRewardList()) {
    // The map key alone does not tell an item from a totem or a coin kind, so the triple's own
    // cate and objid are compared.
    if (t.cate == static_cast<std::uint32_t>(c::kCoinItem) && t.objid == itemId) n += t.val;
  }
  return n;
}

// Items and totems are told apart by objid; the other kinds are one pile each, keyed by cate.
std::uint32_t CopyRewardData::getRewardObjid(const trans::S3UInt32& reward) {
  const bool byObject = reward.cate == static_cast<std::uint32_t>(c::kCoinItem) ||
                        reward.cate == static_cast<std::uint32_t>(c::kCoinTotem);
  return byObject ? reward.objid : reward.cate;
}

std::string CopyRewardData::getRewardIconUrl(const trans::S3UInt32& reward) {
  return manager::rewardIconUrl(trans::toValue(reward));
}

std::string CopyRewardData::getRewardIconName(const trans::S3UInt32& reward) {
  const std::string fallback = "物品" + std::to_string(reward.objid);
  switch (reward.cate) {
    case c::kCoinMoney: return "金币";
    case c::kCoinGold: return "钻石";
    case c::kCoinStrength: return "体力";
    case c::kCoinWater: return "圣水";
    case c::kCoinItem: {
      auto row = server::findItem(reward.objid);
      // A missing row and a row without a name both end in the fallback, which for objid 12 reads
      // "物品12".
      return row && row->name ? *row->name : fallback;
    }
    case c::kCoinTotem: {
      auto row = server::findTotem(reward.objid);
      return row && row->name ? *row->name : fallback;
    }
    default: return fallback;
  }
}

CopyRewardData& copyRewardData() { return core::use<CopyRewardData>(); }

}  // namespace game
