/*
 * Picks the icon path for a reward from its category. Plain currencies have fixed pictures and are
 * settled first; items and totems then need a valid id and a lookup, and whatever remains gets an
 * empty text.
 */
#include "manager/ports/TipsRewards.h"

#include "core/Services.h"
#include "server/StaticDataMgr.h"
#include "server/tables/TotemTables.h"
#include "ui/ports/ItemData.h"

namespace manager {

std::string rewardIconUrl(const core::Value& reward) {
  if (!reward.isObject()) return {};
  const std::int64_t cate = reward.get("cate").intOr(-1);
  const std::int64_t objid = reward.get("objid").intOr(-1);
  switch (cate) {
    case TipsMgr::kCoinMoney:
      return "coin.png";
    case TipsMgr::kCoinGold:
      return "diamond.png";
    case TipsMgr::kCoinStrength:
      return "power.png";
    case TipsMgr::kCoinWater:
      return "solution.png";
    default:
      break;
  }
  // A missing id was read as -1 and stops here. The upper bound keeps the 32-bit cast from
  // wrapping, which would turn 4294967296 into id 0.
  if (objid < 0 || objid > 0xFFFFFFFFll) return {};
  if (cate == TipsMgr::kCoinItem) {
    return ui::getItemIconUrl(static_cast<std::uint32_t>(objid)).value_or("");
  }
  if (cate == TipsMgr::kCoinTotem) {
    core::Services* root = core::Services::currentOrNull();
    if (!root || !root->find<server::StaticDataMgr>()) return {};
    auto row = server::findTotem(static_cast<double>(objid));
    if (!row) return {};
    // The integer cast keeps decimals out of the path: avatar 12 gives "image/icon/totem/12.png".
    return "image/icon/totem/" + std::to_string(static_cast<long long>(row->avatar.value_or(0))) +
           ".png";
  }
  return {};
}

}  // namespace manager
