/*
 * Turns building types into the texts, image names and figures the production windows display, and
 * opens those windows on request. Three event handlers store their payload in the manager's public
 * fields first and run "ui show" after, so the window that opens can read what was handed over.
 * The static functions keep no state of their own: they work from the type given, the player's
 * building data, the team level and the upgrade table. The handlers capture this, so what the
 * constructor registers the destructor has to remove.
 */
#include "game/production/BuildingMgr.h"

#include <algorithm>
#include <cmath>

#include "core/Command.h"
#include "core/EventType.h"
#include "core/LogMgr.h"
#include "core/Services.h"
#include "core/Value.h"
#include "game/player/GameData.h"
#include "game/production/BuildingData.h"
#include "manager/PopMgr.h"
#include "server/tables/BuildingTables.h"
#include "utils/DateTools.h"

namespace game {

namespace {

constexpr const char* kIndent = "       ";  // seven spaces

std::string whole(double v) { return core::numberText(v); }

void showWindow(const char* name, bool noBack = false) {
  core::command().run("ui show", {std::string(name), std::int64_t{manager::SPECIAL}, noBack});
}

// Clamped before the cast, so a negative value such as -5 becomes type 0 and does not wrap round
// to a huge unsigned number.
std::uint32_t typeOf(const core::Value& v) {
  return static_cast<std::uint32_t>(std::clamp<std::int64_t>(v.intOr(0), 0, 0xFFFFFFFFLL));
}

}  // namespace

BuildingMgr::BuildingMgr() {
  auto& events = core::eventMgr();
  onInfo_ = core::EventMgr::handler([this](const core::Value& v, const core::EventName&) {
    buildingType = typeOf(v);
    showWindow("BuildingUI");
  });
  onSpeed_ = core::EventMgr::handler([this](const core::Value& v, const core::EventName&) {
    speedType = typeOf(v);
    core::logMgr().debug("building_type", static_cast<std::int64_t>(speedType));
    showWindow("BuildingSpeedStyle");
  });
  onProd_ = core::EventMgr::handler([this](const core::Value& v, const core::EventName&) {
    // Cleared first because the loop below appends: without it a second result of ten entries
    // would leave twenty in the list.
    prodCount = {};
    prodCount.given = true;
    prodCount.type = typeOf(v.get("type"));
    const core::Value& list = v.get("list");
    if (list.isArray()) {
      for (const auto& m : list.asArray()) prodCount.list.push_back(m.intOr(1));
    }
    prodCount.sum = v.get("sum").intOr(0);
    showWindow("HolyProdCount", true);
  });
  events.addListener(core::EventType::showBuildingInfoByType, onInfo_);
  events.addListener(core::EventType::showSpeedStyle, onSpeed_);
  events.addListener(core::EventType::showProdCount, onProd_);
}

BuildingMgr::~BuildingMgr() {
  // At teardown the service root or the event manager may already be gone; then there is no
  // listener list left to clean up.
  core::Services* root = core::Services::currentOrNull();
  auto* events = root ? root->find<core::EventMgr>() : nullptr;
  if (!events) return;
  events->removeListener(core::EventType::showBuildingInfoByType, onInfo_);
  events->removeListener(core::EventType::showSpeedStyle, onSpeed_);
  events->removeListener(core::EventType::showProdCount, onProd_);
}

std::pair<bool, std::string> BuildingMgr::isOpenSpeedPanel(std::uint32_t type) {
  // The team level is tested before the building, so a player below 20 reads the level text even
  // if the building is missing too. An unknown level counts as 0.
  if (gameData().getSimpleDataByKey("team_level").value_or(0) < kSpeedTeamLevel) return {false, kSpeedLevelText};
  if (BuildingData::checkBuildingExist(type)) return {true, ""};
  return {false, kNotOpenText};
}

std::pair<bool, std::string> BuildingMgr::getCDTime(std::uint32_t /*type*/, double seconds) {
  // Written as a negation so that NaN is turned away along with zero and negative times.
  if (!(seconds > 0)) return {false, ""};
  std::string clock = core::DateTools::secondToStringTwo(static_cast<std::int64_t>(std::ceil(seconds)));
  // Pads by length to eight characters: "45" becomes "00:00:45" and "10:00" becomes "00:10:00",
  // which ends as "00/10/00" after the separators are swapped.
  if (clock.size() == 2) {
    clock = "00:00:" + clock;
  } else if (clock.size() == 5) {
    clock = "00:" + clock;
  } else if (clock.size() > 8) {
    clock = clock.substr(clock.size() - 8);
  }
  std::replace(clock.begin(), clock.end(), ':', '/');
  return {true, clock};
}

BuildingInfo BuildingMgr::getInfoByType(std::uint32_t type) {
  if (type == kBuildingTypeGoldField) {
    return {"mine_icon.png", "mine_name.png", "mine_container.png", "mine_txt_prod.png", "coin.png",
            "mine",          "building_type_gold_activity"};
  }
  // An unknown type is only logged and still gets the sun well's set; speedArt falls back to the
  // gold mine instead.
  if (type != kBuildingTypeWaterFactory) core::logMgr().debug("建筑类型错误");
  return {"holy_icon.png", "holy_name.png", "holy_container.png", "holy_txt_prod.png", "solution.png",
          "holy",          "building_type_water_activity"};
}

std::string BuildingMgr::getBuildingDesc(std::uint32_t type) {
  if (type == kBuildingTypeWaterFactory) {
    return std::string(kIndent) +
           "太阳井是获得圣水的主要来源，圣水可以用来升级英雄。升级太阳井可提高圣水的生产效率与储存上限。";
  }
  if (type == kBuildingTypeGoldField) {
    return std::string(kIndent) +
           "金矿是获得金币的主要来源，金币可以用来干许多事，有钱就是这么任性！升级金矿可提高金币的生产效率与储存上限。";
  }
  return "";
}

std::string BuildingMgr::getUpgradeCondition(std::uint32_t type) {
  if (type != kBuildingTypeWaterFactory && type != kBuildingTypeGoldField) return "";
  int level = static_cast<int>(BuildingData::getBuildingLevel(type));
  // At level 10 this stays 10, so the table is not asked for a row above the top level.
  int next = std::min(level + 1, MAXLEVEL);
  const auto teamLevel = server::buildingUpgradeTeamLevel(type, next);
  if (!teamLevel) {
    core::logMgr().debug("no upgrade row for building", static_cast<std::int64_t>(type), "level",
                         static_cast<std::int64_t>(next));
    return "";
  }
  const char* middle = type == kBuildingTypeWaterFactory ? "级，可提升太阳井至" : "级，可提升金矿至";
  return std::string(kIndent) + "战队达到" + whole(*teamLevel) + middle + std::to_string(next) + "级";
}

BuildingFigures BuildingMgr::figures(std::uint32_t type) {
  BuildingFigures f;
  // Capped while still unsigned: a level above the int range would otherwise turn negative in the
  // cast.
  f.level = static_cast<int>(std::min<std::uint32_t>(BuildingData::getBuildingLevel(type), 0xFFFF));
  f.nextLevel = std::min(f.level + 1, MAXLEVEL);
  if (f.level >= MAXLEVEL) f.nextLevel = MAXLEVEL;
  f.speed = BuildingData::getBuildingProdSpeed(type, static_cast<std::uint32_t>(f.level));
  f.nextSpeed = BuildingData::getBuildingProdSpeed(type, static_cast<std::uint32_t>(f.nextLevel));
  // From the top level on the next speed repeats the current one, so the window promises no gain.
  if (f.level >= MAXLEVEL) f.nextSpeed = f.speed;
  f.stored = BuildingData::getCurrProdCount(type);
  // The store holds 480 times the speed: a speed of 5 gives a cap of 2400, and 600 stored then
  // reads as 25 percent.
  f.cap = f.speed * 8 * 60;
  f.nextCap = f.nextSpeed * 8 * 60;
  // A level without output has no store to fill.
  f.percent = f.cap > 0 ? std::clamp(static_cast<double>(f.stored) / f.cap * 100, 0.0, 100.0) : 0;
  return f;
}

SpeedArt BuildingMgr::speedArt(std::uint32_t type) {
  if (type == kBuildingTypeWaterFactory) {
    return {kNameSunWell, "building_holy_icon.png", 1, "building_holy.png", "holy_big.png"};
  }
  return {kNameGoldMine, "building_coin_icon.png", 0.7, "building_coin.png", "building_coin_big.png"};
}

BuildingMgr& buildingMgr() { return core::use<BuildingMgr>(); }

}  // namespace game
