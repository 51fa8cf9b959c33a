/*
 * Tells how many attempts and resets a boss has used and has in total, by reading the player's
 * mopup counters against the static tables on each call. The material counters do keep state:
 * saoDangItemInit fills itemData, and getSaoDangItem then adds to it for each cell shown. Init has
 * to run before a new round of cells, or the counts carry on from the last one.
 */
#include "game/copy/SaoDangData.h"

#include "core/Services.h"
#include "game/copy/CopyData.h"
#include "game/copy/CopyRules.h"
#include "game/copy/ports/CopyPorts.h"
#include "game/player/GameData.h"
#include "game/player/ItemData.h"
#include "server/StaticDataMgr.h"
#include "server/tables/ItemTables.h"
#include "trans/gen/Constants.h"

namespace game {

namespace {

namespace r = copyrules;

std::int64_t entry(const std::map<std::uint32_t, std::uint32_t>& counters, std::uint32_t bossId) {
  auto it = counters.find(bossId);
  return it == counters.end() ? 0 : it->second;
}

// An absent, zero or negative cell gives 0, and fractions are cut.
std::int64_t wholeOr0(const std::optional<double>& n) { return n && *n > 0 ? static_cast<std::int64_t>(*n) : 0; }

}  // namespace

std::int64_t SaoDangData::getCurSaoTimes(std::uint32_t type, std::uint32_t bossId) {
  const auto& m = gameData().user.mopup;
  return entry(type == r::kElite ? m.elite_times : m.normal_times, bossId);
}

std::int64_t SaoDangData::getTotalSaoTimes(std::uint32_t type) {
  const bool elite = type == r::kElite;
  std::int64_t total = elite ? kEliteTimes : kNormalTimes;
  if (copy_ports::copyActivityPort().checkIsInActivity(kAddTimeActivity)) {
    auto row = server::findGlobal(elite ? "copy_elite_add_time" : "copy_normal_add_time");
    // A missing row or a cell that is no number adds nothing; a normal bonus of 5 gives 20 + 5 =
    // 25.
    total += row ? wholeOr0(server::cellNumber(row->data.value_or(""))) : 0;
  }
  return total;
}

std::int64_t SaoDangData::getLeftSaoTimes(std::uint32_t type, std::uint32_t bossId) {
  // Not clamped at 0: if the activity ends after 23 normal attempts, the result is 20 - 23 = -3.
  return getTotalSaoTimes(type) - getCurSaoTimes(type, bossId);
}

std::int64_t SaoDangData::getLeftSaoTimesByCopyId(std::uint32_t type, std::uint32_t copyId) {
  return getLeftSaoTimes(type, CopyData::getCopyBoss(copyId, type).boss_id);
}

std::int64_t SaoDangData::getCurResetTimes(std::uint32_t type, std::uint32_t bossId) {
  const auto& m = gameData().user.mopup;
  return entry(type == r::kElite ? m.elite_reset : m.normal_reset, bossId);
}

std::int64_t SaoDangData::getTotalResetTimes(std::uint32_t type) {
  const auto* simple = gameData().simple();
  // Until the player's simple record is there, the row of VIP level 0 is used.
  auto row = server::findLevel(simple ? simple->vip_level : 0);
  if (!row) return 0;
  return wholeOr0(type == r::kElite ? row->copy_elite_reset_times : row->copy_normal_reset_times);
}

void SaoDangData::saoDangItemInit() {
  // The needed amounts come from static tables, so they are gathered once and kept.
  if (!itemData) {
    itemData.emplace();
    for (const auto& [id, row] : *server::GetDataList<server::ItemMergeTable>()) {
      for (const auto& m : row->materials) {
        // Ids of 0 and below are passed over before the cast to unsigned. A material named by
        // several rows keeps the amount of the last row visited.
        if (m.cate != trans::consts::kCoinItem || m.objid <= 0) continue;
        (*itemData)[static_cast<std::uint32_t>(m.objid)].max = m.val > 0 ? static_cast<std::int64_t>(m.val) : 0;
      }
    }
  }
  // Held counts are read afresh on each call, which drops what getSaoDangItem had added.
  for (auto& [item, counter] : *itemData) counter.count = ItemData::getItemCount(item);
}

std::variant<std::int64_t, std::string> SaoDangData::getSaoDangItem(std::uint32_t itemId, std::int64_t amount) {
  if (!itemData) return amount;
  auto it = itemData->find(itemId);
  if (it == itemData->end()) return amount;
  // The addition stays: with 3 held of 10, an amount of 2 gives "5/10", and a second cell of 2
  // gives "7/10".
  it->second.count += amount;
  return std::to_string(it->second.count) + "/" + std::to_string(it->second.max);
}

SaoDangData& saoDangData() { return core::use<SaoDangData>(); }

}  // namespace game
