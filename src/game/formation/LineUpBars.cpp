/*
 * Works out the bar of one unit from two sources: a combat block or monster row gives the maximum
 * and the full values, then the matching fight copy overwrites the current ones. ownBar and
 * opponentBar differ in where they find the base and which copy type they ask for, and both finish
 * in takeCopy. Nothing is stored here, so each call reads the present game data and tables.
 */
#include "game/formation/LineUpBars.h"

#include <algorithm>

#include "game/formation/ports/FormationPorts.h"
#include "game/player/GameData.h"
#include "game/soldier/SoldierData.h"
#include "server/tables/BattleTables.h"
#include "server/tables/HeroTables.h"
#include "trans/gen/Constants.h"

namespace game::lineup_bars {

namespace {

namespace c = trans::consts;

const trans::SUserSoldier* fightCopy(std::uint32_t soldierType, std::uint32_t guid) {
  const auto& all = gameData().user.soldier_map;
  auto roster = all.find(soldierType);
  if (roster == all.end()) return nullptr;
  auto it = roster->second.find(guid);
  return it == roster->second.end() ? nullptr : &it->second;
}

double initialRage(std::uint32_t soldierId) {
  auto row = server::findSoldierBase(soldierId);
  return row ? row->initial_rage.value_or(0) : 0;
}

// Without a copy, health stays at the base value and rage becomes the fallback. Rage is written in
// both branches, so this has to run after the combat block was read.
void takeCopy(Bar& bar, const trans::SUserSoldier* copy, double fallbackRage) {
  if (copy) {
    bar.hp = copy->hp;
    bar.rage = copy->mp;
    bar.dead = copy->hp == 0;
  } else {
    bar.rage = fallbackRage;
  }
}

}  // namespace

bool showsBars(std::uint32_t type) {
  return type == c::kFormationTypeTomb || type == c::kFormationTypeTreeAttack;
}

std::optional<Bar> ownBar(std::uint32_t type, std::uint32_t guid) {
  if (!showsBars(type)) return std::nullopt;
  const auto* hero = SoldierData::getSoldier(guid);
  if (!hero) return std::nullopt;
  Bar bar;
  bar.quality = hero->quality;
  if (const auto* block = SoldierData::getFightextAble(guid, c::kAttrSoldier)) {
    bar.hasBlock = true;
    bar.maxHp = bar.hp = block->able.hp;
    bar.rage = block->able.rage;
  }
  const std::uint32_t copyType = type == c::kFormationTypeTomb ? c::kSoldierTypeTombSelf : c::kSoldierTypeTreeAttack;
  takeCopy(bar, fightCopy(copyType, guid), initialRage(hero->soldier_id));
  return bar;
}

std::optional<Bar> opponentBar(std::uint32_t type, const FormationEntry& entry,
                               const std::optional<FormationExData>& exData) {
  if (!showsBars(type) || entry.attr == c::kAttrTotem) return std::nullopt;
  const bool tomb = type == c::kFormationTypeTomb;
  // Only a tomb target can be a monster; entry.guid is then a key of the monster table and no
  // panel is needed.
  const bool monster = tomb && exData && exData->attr == c::kAttrMonster;
  Bar bar;
  double fallbackRage = 0;
  if (monster) {
    auto row = server::findMonster(entry.guid);
    if (!row) return std::nullopt;
    bar.quality = c::kQualityGreen;
    bar.maxHp = bar.hp = row->hp.value_or(0);
    bar.hasBlock = true;
    fallbackRage = row->initial_rage.value_or(0);
  } else {
    const auto& panels = formation_ports::panelsPort();
    const auto* panel = tomb ? (exData ? panels.tombPanel(exData->targetId) : nullptr) : panels.harryPanel();
    if (!panel) return std::nullopt;
    for (const auto& e : panel->fightextable_map)
      if (e.guid == entry.guid) {
        bar.hasBlock = true;
        bar.maxHp = bar.hp = e.able.hp;
        break;
      }
    auto hero = panel->soldier_map.find(entry.guid);
    if (hero != panel->soldier_map.end()) {
      bar.quality = hero->second.quality;
      fallbackRage = initialRage(hero->second.soldier_id);
    }
  }
  // The pos offset belongs to the tree branch only: with pos 2 the copies are looked up under
  // kSoldierTypeTreeTarget + 2, while the tomb has one fixed type.
  const std::uint32_t copyType =
      tomb ? c::kSoldierTypeTombTarget : c::kSoldierTypeTreeTarget + (exData ? exData->pos : 0);
  takeCopy(bar, fightCopy(copyType, entry.guid), fallbackRage);
  return bar;
}

// 30 of 120 gives 25 and 150 of 100 is cut to 100; the check on maximum also keeps the division
// away from zero.
double percent(double value, double maximum) {
  if (maximum <= 0) return 0;
  return std::min(100.0, value * 100 / maximum);
}

}  // namespace game::lineup_bars
