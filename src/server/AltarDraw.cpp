/*
 * Picks the rewards of an altar draw from design tables and a seed, and answers the price and
 * limit questions around it. RandomRewards drives a draw: GetSeed copies the seed out of the altar
 * record, GetCandicates filters the rows, Random picks by weight, and the picks become reward
 * records. One seed runs by reference through all steps, so their order is part of the result: the
 * armour-type altar's pool roll, then the picks, then a possible replacement. Nothing is kept
 * between calls.
 */
#include "server/AltarDraw.h"

#include <algorithm>

#include "core/LogMgr.h"
#include "core/Services.h"
#include "server/StaticDataMgr.h"
#include "server/tables/ItemTables.h"
#include "trans/Rand.h"
#include "trans/gen/Constants.h"

namespace server::altar {

namespace c = trans::consts;

namespace {

// An absent cell gives 0, 2.7 gives 2 and -5 gives 0. The clamp must come before the cast, because
// casting a double outside the target's range is undefined.
std::uint32_t whole(const Number& n) {
  return static_cast<std::uint32_t>(std::clamp<double>(n.value_or(0), 0, 4294967295.0));
}

void debugLine(const char* text) {
  if (core::Services* root = core::Services::currentOrNull()) {
    if (auto* log = root->find<core::LogMgr>()) log->debug(text);
  }
}

// The pointer leads into row, so the caller has to hold the row while it uses the result. A type
// outside 1 to 4 gives nullptr.
const TripleCell* typeCost(const LevelRecord& row, std::uint32_t armourType) {
  switch (armourType) {
    case 1: return &row.type_altar_cost_1;
    case 2: return &row.type_altar_cost_2;
    case 3: return &row.type_altar_cost_3;
    case 4: return &row.type_altar_cost_4;
    default: return nullptr;
  }
}

const Number* typeProb(const LevelRecord& row, std::uint32_t armourType) {
  switch (armourType) {
    case 1: return &row.type_altar_prob_1;
    case 2: return &row.type_altar_prob_2;
    case 3: return &row.type_altar_prob_3;
    case 4: return &row.type_altar_prob_4;
    default: return nullptr;
  }
}

// Modes other than the two tested, kPoolAll among them, let every row through.
bool inPool(const AltarRecord& row, int mode) {
  if (mode == kPoolRare) return whole(row.is_rare) != 0;
  if (mode == kPoolTen) return whole(row.is_ten) != 0;
  return true;
}

}  // namespace

std::int32_t SeededSource::draw(std::int32_t bound, trans::SInteger& seed) {
  return trans::rand(0, bound, seed);
}

trans::S3UInt32 toReward(const TripleCell& cell) {
  if (!cell) return {};
  auto u = [](double v) { return static_cast<std::uint32_t>(std::clamp<double>(v, 0, 4294967295.0)); };
  return {u(cell->cate), u(cell->objid), u(cell->val)};
}

AltarTypePtr offerRow(std::uint32_t armourType) {
  for (const auto& [id, row] : *GetDataList<AltarTypeTable>()) {
    if (whole(row->t_type) == armourType) return row;
  }
  return nullptr;
}

std::uint32_t globalWhole(std::string_view name) {
  auto row = findGlobal(name);
  if (!row || !row->data) return 0;
  return static_cast<std::uint32_t>(std::clamp<double>(cellNumber(*row->data).value_or(0), 0, 4294967295.0));
}

std::optional<trans::S3UInt32> globalTriple(std::string_view name) {
  auto row = findGlobal(name);
  if (!row || !row->data) return std::nullopt;
  auto t = patternTriple(*row->data);
  if (!t) return std::nullopt;
  return toReward(*t);
}

std::optional<trans::S3UInt32> ticketOf(std::uint32_t lotteryType) {
  return globalTriple(lotteryType == c::kAltarLotteryByGold ? "altar_lottery_gold_onece_item_cost"
                                                            : "altar_lottery_money_onece_item_cost");
}

// Without an offer row the answer is false. An absent limit reads as 0, so such a type counts as
// used up from the start.
bool typeDrawsUsedUp(const trans::SAltarInfo& info) {
  AltarTypePtr offer = offerRow(info.t_type);
  return offer && info.t_count >= whole(offer->limit);
}

std::optional<trans::S3UInt32> typePrice(const trans::SAltarInfo& info) {
  // Widening to double before adding 1 keeps the largest t_count from wrapping round to 0. After 4
  // draws, the row of level 5 sets the price.
  auto level = findLevel(static_cast<double>(info.t_count) + 1);
  const TripleCell* cell = level ? typeCost(*level, info.t_type) : nullptr;
  // An empty price cell still passes here and comes back as an empty record, not as nothing.
  if (!cell) return std::nullopt;
  return toReward(*cell);
}

std::optional<double> typeChance(const trans::SAltarInfo& info) {
  auto level = findLevel(static_cast<double>(info.t_count) + 1);
  const Number* prob = level ? typeProb(*level, info.t_type) : nullptr;
  if (!prob) return std::nullopt;
  return prob->value_or(0);
}

// The armour-type altar has a seed for single draws alone. The result is a copy, so drawing with
// it leaves info as it was.
std::optional<trans::SInteger> GetSeed(const trans::SAltarInfo* info, std::uint32_t lotteryType,
                                       std::uint32_t count) {
  if (!info) return std::nullopt;
  std::optional<std::uint32_t> v;
  if (lotteryType == c::kAltarLotteryByMoney && count == 1) v = info->money_seed_1;
  if (lotteryType == c::kAltarLotteryByMoney && count == 10) v = info->money_seed_10;
  if (lotteryType == c::kAltarLotteryByGold && count == 1) v = info->gold_seed_1;
  if (lotteryType == c::kAltarLotteryByGold && count == 10) v = info->gold_seed_10;
  if (lotteryType == c::kAltarLotteryByType && count == 1) v = info->type_seed_1;
  if (!v) return std::nullopt;
  trans::SInteger seed;
  seed.value = *v;
  return seed;
}

std::vector<AltarPtr> GetCandicates(std::uint32_t teamLevel, std::uint32_t lotteryType,
                                    std::uint32_t offeredType, int mode, bool first) {
  std::vector<AltarPtr> out;
  for (const auto& [id, row] : *GetDataList<AltarTable>()) {
    if (whole(row->type) != lotteryType || whole(row->lv) > teamLevel) continue;
    if (lotteryType == c::kAltarLotteryByType && whole(row->equip_type) != offeredType) continue;
    if (first) {
      std::uint32_t objid = toReward(row->reward).objid;
      if (std::find(std::begin(kFirstExcluded), std::end(kFirstExcluded), objid) !=
          std::end(kFirstExcluded))
        continue;
    }
    if (inPool(*row, mode)) out.push_back(row);
  }
  return out;
}

std::vector<AltarPtr> Random(const std::vector<AltarPtr>& candidates, std::uint32_t count,
                             trans::SInteger& seed, FightRandomSource& source) {
  double total = 0;
  // Weights go through whole here and again in the walk below. Both must round alike, or r could
  // outrun the rows and a pick be lost.
  for (const AltarPtr& row : candidates) total += whole(row->prob);
  // The bound is an int32 on both sides; weights past it would be a broken table.
  const auto bound = static_cast<std::int32_t>(std::min<double>(total, 2147483647.0));
  std::vector<AltarPtr> picks;
  for (std::uint32_t i = 0; i < count; ++i) {
    // With weights 30 and 70 the bound is 100. A draw of 45 is above 30, so 15 is left, which is
    // within 70: the second row is taken.
    double r = source.draw(bound, seed);
    for (const AltarPtr& row : candidates) {
      const double prob = whole(row->prob);
      if (r <= prob) {
        picks.push_back(row);
        break;
      }
      r -= prob;
    }
  }
  return picks;
}

std::optional<DrawResult> RandomRewards(const DrawRequest& q, FightRandomSource& source) {
  std::optional<trans::SInteger> seed = GetSeed(q.info, q.lotteryType, q.count);
  if (!seed) {
    debugLine("抽卡系统：种子有问题");
    return std::nullopt;
  }
  const std::uint32_t offered = q.info->t_type;
  const bool typeAltar = q.lotteryType == c::kAltarLotteryByType;

  int mode = kPoolAll;
  if (typeAltar) {
    LevelPtr level = findLevel(static_cast<double>(q.info->t_count) + 1);
    if (!level) return std::nullopt;
    // This roll uses up a number of the seed before any pick, even when the limit below would
    // settle the pool. With a chance of 2500, a roll of 1800 opens the ten pool.
    const std::int32_t r = source.draw(10000, *seed);
    const Number* prob = typeProb(*level, offered);
    if (prob && prob->value_or(0) >= r) {
      mode = kPoolTen;
    } else if (AltarTypePtr offer = offerRow(offered);
               offer && static_cast<double>(q.info->t_count) + 1 >= offer->limit.value_or(0)) {
      // The draw that reaches the limit is sure of the ten pool: with limit 10 and 9 draws made, 9
      // + 1 >= 10.
      mode = kPoolTen;
    }
  }

  std::vector<AltarPtr> candidates = GetCandicates(q.teamLevel, q.lotteryType, offered, mode, q.first);
  // Picks may repeat a row, yet a ten draw is refused with fewer than ten candidate rows.
  if (candidates.size() < q.count) {
    debugLine("抽卡系统：altar表数据有问题");
    return std::nullopt;
  }
  std::vector<AltarPtr> picks = Random(candidates, q.count, *seed, source);
  if (picks.size() != q.count || picks.empty()) {
    debugLine("抽卡系统：生成数量出错");
    return std::nullopt;
  }

  // At most one pick is replaced, and the first case that fits decides. A first single draw gets a
  // rare row whatever was picked; a single draw numbered 10, 20 and so on gets a ten-pool row
  // unless it has one; a ten draw without a rare row gets one.
  if (!typeAltar) {
    int replace = -1;
    if (q.count == 1 && q.first) {
      replace = kPoolRare;
    } else if (q.count == 1 && q.ordinal != 0 && q.ordinal % 10 == 0 &&
               whole(picks.back()->is_ten) == 0) {
      replace = kPoolTen;
    } else if (q.count != 1 &&
               std::none_of(picks.begin(), picks.end(),
                            [](const AltarPtr& p) { return whole(p->is_rare) != 0; })) {
      replace = kPoolRare;
    }
    if (replace >= 0) {
      // The replacement takes a further number from the same seed, after the displaced pick has
      // used its own. Leaving out that earlier pick would shift the numbers and change the result.
      std::vector<AltarPtr> one =
          Random(GetCandicates(q.teamLevel, q.lotteryType, offered, replace, q.first), 1, *seed, source);
      if (one.size() != 1) {
        debugLine("抽卡系统：生成数量出错");
        return std::nullopt;
      }
      picks.back() = one.front();
    }
  }

  DrawResult out;
  std::vector<std::uint32_t> earlier;  // reward objects of the picks before
  for (const AltarPtr& row : picks) {
    out.id_list.push_back(static_cast<std::uint32_t>(row->id));
    out.extra_reward_list.push_back(toReward(row->extra_reward));
    trans::S3UInt32 reward = toReward(row->reward);
    if (reward.cate == c::kCoinSoldier) {
      // A hero drawn twice in one ten draw converts the second time, even if the player did not
      // own it before. Without an owns callback, heroes count as not owned.
      const bool again = std::find(earlier.begin(), earlier.end(), reward.objid) != earlier.end();
      if (again || (q.owns && q.owns(reward.objid))) {
        if (SoldierPtr hero = findSoldier(reward.objid)) {
          earlier.push_back(reward.objid);
          out.reward_list.push_back(toReward(hero->exist_give));
          continue;
        }
        // Kept as the hero so every list stays one entry per pick.
        if (core::Services* root = core::Services::currentOrNull()) {
          if (auto* log = root->find<core::LogMgr>())
            log->error("altar draw: hero", reward.objid, "of Altar row", row->id,
                       "has no Soldier row to convert it");
        }
      }
    }
    earlier.push_back(reward.objid);
    out.reward_list.push_back(reward);
  }
  return out;
}

}  // namespace server::altar
