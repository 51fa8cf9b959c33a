/*
 * Runs the quick purchase from opening its window to sending the buy command. showTipsByType
 * stores the coin kind in currentType, and the limit, price, yield and picture getters all depend
 * on it until hideTips clears it. Confirming checks the remaining purchases, then the balance, and
 * only then runs the command for the chosen kind. With no kind set, the limit, used count, price
 * and yield are those of stamina.
 */
#include "game/player/ActTipsData.h"

#include <charconv>

#include "core/Command.h"
#include "core/Services.h"
#include "game/player/CoinData.h"
#include "game/player/GameData.h"
#include "game/player/VarData.h"
#include "game/player/ports/Neighbours.h"
#include "game/player/ports/RuleNeighbours.h"
#include "manager/MessageBoxes.h"
#include "manager/PopMgr.h"
#include "server/tables/BuildingTables.h"
#include "server/tables/ItemTables.h"
#include "trans/gen/Constants.h"

namespace game {

namespace c = trans::consts;

namespace {

std::int64_t num(const server::Number& n) { return n ? static_cast<std::int64_t>(*n) : 0; }

// The first row at or below the key, in descending key order, whose cell is not 0; 0 when
// none. Walks the rows that exist, so no key (however large) walks level by level.
template <class T, class Cell>
std::int64_t nearestNonZero(double key, Cell cell) {
  // Compares keys explicitly, so the result does not depend on the table's iteration order. For
  // key 5 and rows 1 = 2, 3 = 4, 5 = 0, row 5 is passed over for its zero and the result is 4.
  auto table = server::GetDataList<T>();
  if (!table) return 0;
  std::int64_t found = 0;
  double foundKey = -1;
  for (const auto& [k, row] : *table) {
    if (k > key) continue;
    const std::int64_t v = cell(*row);
    if (v != 0 && k > foundKey) {
      found = v;
      foundKey = k;
    }
  }
  return found;
}

// Must accept exactly the kinds for which buildingOf returns a building, because callers
// dereference that optional after this test alone.
bool isOutput(std::uint32_t cate) { return cate == c::kCoinMoney || cate == c::kCoinWater; }

}  // namespace

ActTipsData::ActTipsData() {
  // The closure holds this, so the destructor has to remove the binding. The command's value tells
  // whether the window was requested.
  core::command().bind("show actTips", [this](const core::Command::Args& a) {
    const std::int64_t cate = a.empty() ? 0 : a[0].intOr(0);
    return core::Value(cate > 0 && showTipsByType(static_cast<std::uint32_t>(cate)));
  });
}

ActTipsData::~ActTipsData() {
  if (auto* cmd = core::Services::current().find<core::Command>()) cmd->unbind("show actTips");
}

std::optional<std::uint32_t> ActTipsData::buildingOf(std::uint32_t cate) {
  if (cate == c::kCoinMoney) return c::kBuildingTypeGoldField;
  if (cate == c::kCoinWater) return c::kBuildingTypeWaterFactory;
  return std::nullopt;
}

const char* ActTipsData::usedVarOf(std::uint32_t cate) {
  if (cate == c::kCoinMoney) return "building_goldfiel_speed_time";
  if (cate == c::kCoinWater) return "building_waterfactory_speed_time";
  return "strength_day_buy_count";
}

bool ActTipsData::showTipsByType(std::uint32_t cate) {
  bool allowed = cate == c::kCoinStrength;
  if (isOutput(cate)) {
    // buildingOf has a value here because isOutput passed. The building must exist and the team
    // level reach 20.
    allowed = ports::buildingPort().checkBuildingExist(*buildingOf(cate)) &&
              gameData().getSimpleDataByKey("team_level").value_or(0) >= kMinLevelForOutput;
  }
  if (!allowed) return false;
  // Set before the window is shown, so that its getters already answer for the new kind. A refused
  // request returns earlier and leaves the previous kind in place.
  currentType = cate;
  core::command().run("ui show", {kWindow, std::int64_t{manager::SPECIAL}});
  return true;
}

void ActTipsData::hideTips() {
  currentType.reset();
  core::command().run("ui hide", {kWindow});
}

std::uint32_t ActTipsData::getBuyMax() const {
  const double vip = gameData().getSimpleDataByKey("vip_level").value_or(0);
  const std::uint32_t cate = currentType.value_or(0);
  auto count = [cate](const server::LevelRecord& r) {
    if (cate == c::kCoinMoney) return num(r.building_gold_times);
    if (cate == c::kCoinWater) return num(r.building_water_times);
    return num(r.strength_buy);
  };
  // The VIP level is the row key, and a zero cell falls through to the next lower row that has a
  // count.
  return static_cast<std::uint32_t>(nearestNonZero<server::LevelTable>(vip, count));
}

std::uint32_t ActTipsData::getBuyCount() const { return VarData::getVarOrPut(usedVarOf(currentType.value_or(0))); }

std::int64_t ActTipsData::getCost() const {
  // The price is that of the next purchase: after 3 purchases the key is 4.
  const double n = static_cast<double>(getBuyCount()) + 1;
  const std::uint32_t cate = currentType.value_or(0);
  if (!isOutput(cate)) {
    // Here the level table is keyed by purchase number, not by VIP level, and rows without a price
    // are skipped.
    return nearestNonZero<server::LevelTable>(n, [](const server::LevelRecord& r) { return num(r.strength_price); });
  }
  // The nearest existing row at or below n.
  auto table = server::GetDataList<server::BuildingCostTable>();
  if (!table) return 0;
  server::BuildingCostPtr best;
  double bestKey = -1;
  for (const auto& [k, row] : *table) {
    // Unlike the stamina price, the nearest row wins even if its cost is missing, which then gives
    // 0. With rows 1, 5 and 10 and 6 purchases used, n is 7 and row 5 is taken.
    if (k <= n && k > bestKey) {
      best = row;
      bestKey = k;
    }
  }
  if (!best) return 0;
  const auto& cost = cate == c::kCoinMoney ? best->cost2 : best->cost6;
  return cost ? static_cast<std::int64_t>(cost->val) : 0;
}

std::int64_t ActTipsData::getBuyNum() const {
  const std::uint32_t cate = currentType.value_or(0);
  if (!isOutput(cate)) {
    auto row = server::findGlobal("strength_buy");
    std::int64_t v = 0;
    // The global is text; from_chars reads its leading digits and leaves v at 0 when there are
    // none or the number does not fit.
    if (row && row->data) std::from_chars(row->data->data(), row->data->data() + row->data->size(), v);
    return v;
  }
  const std::uint32_t building = *buildingOf(cate);
  // A building whose level is not known counts as level 1.
  const std::uint32_t level = ports::buildingLevelPort().infoLevel(building).value_or(1);
  const auto yield = server::buildingCoinYield(building, level);
  return yield ? static_cast<std::int64_t>(yield->val) : 0;
}

std::string ActTipsData::getButItemUrl() const {
  const std::uint32_t cate = currentType.value_or(0);
  if (cate == c::kCoinMoney) return "icon_gold.png";
  if (cate == c::kCoinStrength) return "icon_power.png";
  return "icon_warter.png";
}

std::string ActTipsData::getTitleUrl() const {
  const std::uint32_t cate = currentType.value_or(0);
  if (cate == c::kCoinMoney) return "title_gold.png";
  if (cate == c::kCoinStrength) return "title_power.png";
  return "title_warte.png";
}

void ActTipsData::showGetTips(std::int64_t amount, std::uint32_t cate) {
  // Other kinds return without showing a text.
  if (cate != c::kCoinStrength) return;
  ports::effectsPort().showSuccess("购买成功！获得 体力：" + std::to_string(amount));
}

void ActTipsData::ComFirClick() {
  // Shared by the used-up limit and the message box. It captures this, so the object must outlive
  // a box that still holds it.
  auto openVip = [this] {
    hideTips();
    core::command().run("ui show", {"VipPayUI", std::int64_t{manager::SPECIAL}});
  };
  // The difference is signed, so a used count above the limit gives a negative number and also
  // leads to the VIP window.
  if (getBuyLeft() <= 0) {
    openVip();
    return;
  }
  // A balance equal to the cost is enough.
  if (CoinData::getCoinByCate(c::kCoinGold) < getCost()) {
    manager::messageBoxes().showMsgBox(kNoGold, openVip);
    return;
  }
  const std::uint32_t cate = currentType.value_or(0);
  if (isOutput(cate)) {
    core::command().run("building output", {static_cast<std::int64_t>(*buildingOf(cate)), std::int64_t{1}});
  } else {
    core::command().run("buy strength", {});
  }
  // Hidden last, because this clears currentType, which the checks and the command choice above
  // read.
  hideTips();
}

ActTipsData& actTipsData() { return core::use<ActTipsData>(); }

}  // namespace game
