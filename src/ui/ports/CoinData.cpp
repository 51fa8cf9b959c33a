#include "ui/ports/CoinData.h"

#include <string_view>

#include "core/Services.h"
#include "ui/ports/DesignLookup.h"

namespace ui {

namespace {

// The kCoin categories by number.
enum : std::uint32_t {
  kMoney = 1,
  kTicket = 2,
  kGold = 3,
  kItem = 4,
  kSoldier = 5,
  kTeamXp = 7,
  kVipXp = 8,
  kTeamLevel = 9,
  kVipLevel = 10,
  kStrength = 11,
  kWater = 12,
  kTotem = 13,
  kStar = 14,
  kActiveScore = 15,
  kMedal = 16,
  kGlyph = 17,
  kTomb = 18,
  kEquipWhite = 21,
  kEquipOrange = 25,
  kGuildContribute = 27,
  kDayTaskVal = 28,
};

std::string_view fixedName(std::uint32_t cate) {
  switch (cate) {
    case kMoney:
      return "金币";
    case kTicket:
      return "礼金";
    case kGold:
      return "钻石";
    case kTeamXp:
      return "战队经验";
    case kVipXp:
      return "VIP经验";
    case kTeamLevel:
      return "战队等级";
    case kVipLevel:
      return "VIP等级";
    case kStrength:
      return "体力";
    case kWater:
      return "圣水";
    case kStar:
      return "星星";
    case kActiveScore:
      return "手工活力";
    case kMedal:
      return "勋章";
    case kTomb:
      return "勇气徽章";
    case kGuildContribute:
      return "公会贡献度";
    case kDayTaskVal:
      return "日常任务积分";
    default:
      return {};
  }
}

}  // namespace

std::optional<std::string> DefaultCoinData::getCoinName(std::uint32_t cate,
                                                        std::uint32_t objid) const {
  const DesignLookup& design = designLookup();
  if (cate == kItem || (cate >= kEquipWhite && cate <= kEquipOrange)) return design.itemName(objid);
  if (cate == kGlyph) return design.templeGlyphName(objid);
  if (cate == kSoldier) return design.soldierName(objid);
  if (cate == kTotem) return design.totemName(objid);
  std::string_view name = fixedName(cate);
  if (!name.empty()) return std::string(name);
  return "货币-" + std::to_string(cate);
}

CoinData& coinData() {
  core::Services& root = core::Services::current();
  if (CoinData* c = root.find<CoinData>()) return *c;
  return root.install<CoinData>(std::make_unique<DefaultCoinData>());
}

}  // namespace ui
