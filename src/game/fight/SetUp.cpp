// The set-up of a fight on the roles: which entry is drawn on which side, the roles'
// units, the start bonus texts, the carried passives, the own energy, the boss and the
// first state entry.
#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "core/LogMgr.h"
#include "core/Services.h"
#include "game/fight/FightAnimationMgr.h"
#include "game/fight/FightDataMgr.h"
#include "game/fight/struct/FightData.h"
#include "game/fight/struct/FightRoleMgr.h"
#include "game/player/GameData.h"
#include "manager/ActionMgr.h"
#include "server/battle/FightTypes.h"
#include "server/tables/CopyTables.h"
#include "trans/gen/Constants.h"

namespace game::fight {

namespace tc = trans::consts;

namespace {

void breadcrumb(const char* text) {
  if (auto* trail = core::Services::current().find<manager::ActionMgr>()) trail->save("fight", text);
}

// Any fight type other than the three listed trials, including one that is no trial, yields 4.
double trialId(std::uint32_t fightType) {
  switch (fightType) {
    case tc::kFightTypeTrialSurvival: return 1;
    case tc::kFightTypeTrialStrength: return 2;
    case tc::kFightTypeTrialAgile: return 3;
    default: return 4;
  }
}

}  // namespace

// Places both sides' fighters on roles first, because the later steps read them: bonus texts need
// the totems of a side, passives need the totem roles, and the start delay needs the longest list
// of texts. The entry chosen as left decides the drawing side of the rest, by comparing camps.
bool FightAnimationMgr::initPlayerInfo(const std::vector<trans::SFightPlayerInfo>& list) {
  auto& log = core::logMgr();
  info_index = 3;
  // The loops below index list[0] and list[1] directly, so a shorter list is refused before any
  // role is touched.
  if (list.size() < 2) {
    breadcrumb("initPlayerInfo start");
    log.log("FightDataMgr", "playerInfo length not 2", list.size());
    return false;
  }
  list_PlayerInfo = list;
  log.log("FightDataMgr", "FightAnimationMgr:initPlayerInfo start");
  auto& mgr = fightDataMgr();
  auto& roles = fightRoleMgr();
  leftPlayerInfo.reset();
  rightPlayerInfo.reset();
  if (!mgr.collaborationist) {
    const GameData* own = core::Services::current().find<GameData>();
    for (std::size_t i = 0; i < 2; ++i) {
      // The player's own entry goes left whatever its camp is, so a player fighting from the right
      // camp still stands on the left.
      if (own && list[i].player_guid == own->id) {
        leftPlayerInfo = list[i];
        camp = list[i].camp;
      } else {
        rightPlayerInfo = list[i];
      }
    }
  }
  // Reached when the guid match left a side empty, or was skipped for a collaborationist. It
  // assigns both sides again by camp, and the last entry of a camp wins.
  if (!leftPlayerInfo || !rightPlayerInfo) {
    for (const auto& entry : list) {
      if (entry.camp == tc::kFightLeft) {
        leftPlayerInfo = entry;
        camp = entry.camp;
      } else {
        rightPlayerInfo = entry;
      }
    }
  }
  if (!leftPlayerInfo) {  // no entry of the left camp: the first one stands there
    leftPlayerInfo = list[0];
    camp = list[0].camp;
  }
  leftTotemCount = 0;
  boss = {};

  // Aside roles left filled by a fight that was never released hold nothing of this one.
  for (FightRole* r : roles.getAside()) {
    if (r->filled()) r->releaseAll();
  }
  // The role of each fighter by guid: a totem whose station a fighter holds stands aside
  // on a role of its own, so both keep their hits, deaths and casts.
  std::map<std::uint32_t, FightRole*> placed;
  // The guid is compared again because a role can be filled a second time by a later fighter of
  // the same station; the earlier fighter then gets null instead of another's role.
  auto roleOf = [&](const trans::SFightPlayerInfo&, const trans::SFightSoldier& f) -> FightRole* {
    auto it = placed.find(f.guid);
    return it == placed.end() || it->second->guid != f.guid ? nullptr : it->second;
  };
  // Roles: the fighters first, so that a totem listed before the fighter of its station
  // still stands aside.
  std::set<FightRole*> taken;
  for (const bool totems : {false, true}) {
    for (std::size_t i = 0; i < 2; ++i) {
      const auto& entry = list[i];
      const bool right = entry.camp != leftPlayerInfo->camp;
      for (const auto& f : entry.soldier_list) {
        if ((f.attr == tc::kAttrTotem) != totems) continue;
        // Stations above 8 are not looked up; such a fighter is logged and left out, and the later
        // steps skip it because roleOf finds nothing.
        FightRole* role = f.fight_index <= 8 ? roles.getByIndex(right, static_cast<int>(f.fight_index)) : nullptr;
        if (!role) {
          log.log("FightDataMgr", "soldier station error", f.fight_index);
          continue;
        }
        if (totems && taken.count(role) != 0) role = &roles.standAside(role->station.number());
        taken.insert(role);
        placed[f.guid] = role;
        // When the simulation knows the fighter, its live state fills the role in place of the
        // listed record, and its hp counts for leftHpMax below.
        const server::SFightSoldier* live = mgr.theFight ? mgr.theFight->findSoldier(f.guid) : nullptr;
        role->init(entry, live ? live->toRecord() : f);
        if (!right) {
          mgr.leftHpMax = std::max(mgr.leftHpMax, static_cast<double>(live ? live->hp : f.hp));
          if (f.attr == tc::kAttrTotem) ++leftTotemCount;
        }
        if (f.attr == tc::kAttrTotem) {
          role->totem_glyph_list = f.totem_glyph_list;
          // The glyphs take the totem's own guid, so they can be traced back to it.
          for (auto& g : role->totem_glyph_list) g.totem_guid = f.guid;
          trans::STotem t = f.totem;
          t.guid = f.guid;
          if (role->totem) {
            // The id comes from the role's totem row, not from the record; the level is replaced
            // by the row's init_lv only when the record carries 0.
            t.id = static_cast<std::uint32_t>(role->totem->id);
            if (t.level == 0) t.level = static_cast<std::uint32_t>(role->totem->init_lv.value_or(0));
          }
          role->totem_glyph = t;
        }
      }
    }
  }

  // Start bonus texts: per hero, the sums per attribute effect id.
  const server::TrialPtr trial = server::findTrial(trialId(mgr.fight_type));
  // The largest number of bonus texts on one hero; it sets how long the start of the fight waits.
  std::size_t most = 0;
  for (std::size_t i = 0; i < 2; ++i) {
    const auto& entry = list[i];
    const bool right = entry.camp != leftPlayerInfo->camp;
    // The bonus statuses of the totems standing on this side.
    std::vector<double> bonusOdds;
    for (const auto& z : roles) {
      // Relies on the roles filled above: a totem counts for the side it is drawn on, and only
      // when both its status and its attributes are known.
      if (z->isMirror() != right || !z->checkAttr(tc::kAttrTotem) || !z->totemOdd || !z->totemAttr) continue;
      if (z->totemAttr->formation_add_attr) bonusOdds.push_back(z->totemAttr->formation_add_attr->first);
      if (z->totemAttr->speed) bonusOdds.push_back(z->totemAttr->speed->first);
    }
    if (trial) {
      // At most the first two occu_odd entries of a trial count, and they apply to both sides.
      for (std::size_t k = 0; k < std::min<std::size_t>(2, trial->occu_odd.size()); ++k)
        bonusOdds.push_back(trial->occu_odd[k].first);
    }
    for (const auto& f : entry.soldier_list) {
      if (f.attr == tc::kAttrTotem) continue;
      FightRole* role = roleOf(entry, f);
      if (!role || !role->filled()) continue;
      // Keyed by attribute, so sources merge: 30 from a glyph and 20 from a status on the same
      // attribute make one text of 50. The map's order shows the texts by rising attribute id.
      std::map<double, double> sums;
      for (const auto& g : f.glyph_list) sums[g.first] += g.second;
      for (const auto& o : f.odd_list) {
        // Statuses that come from neither a totem of this side nor the trial are left out of the
        // sums.
        if (std::find(bonusOdds.begin(), bonusOdds.end(), static_cast<double>(o.id)) == bonusOdds.end()) continue;
        const server::OddPtr row = server::findOdd(o.id, o.level);
        if (!row || !row->effect || row->effect->cate == 0) continue;
        sums[row->effect->cate] += row->effect->objid;
      }
      std::size_t n = 0;
      for (const auto& [attr, amount] : sums) {
        ++n;
        // The texts of a hero follow each other 300 ms apart: the first at 300, the second at 600.
        auto text = FightData::createSkillName(role, static_cast<double>(n) * 300, 4, nullptr, nullptr, std::nullopt,
                                               server::Pair{attr, amount}, "");
        FightRole::deferAnimation(role->skillAnimationList, text);
      }
      most = std::max(most, n);
    }
  }

  // Passives, the own energy and the boss.
  bool energyShown = false;
  for (std::size_t i = 0; i < 2; ++i) {
    const auto& entry = list[i];
    for (const auto& f : entry.soldier_list) {
      FightRole* role = roleOf(entry, f);
      if (!role || !role->filled()) continue;
      if (f.attr == tc::kAttrSoldier) {
        for (const auto& o : f.odd_list) {
          trans::SFightOddTriggered trigger;
          trigger.use_guid = f.guid;
          trigger.odd_id = o.id;
          // Plays at time 0 the action of any totem whose status id equals this one; a status
          // without such a totem changes nothing.
          parseRoundPassive(0, trigger, *role);
        }
        // The energy is filed once, on the first placed hero of the own camp, since it belongs to
        // the side and not to a hero.
        if (!energyShown && entry.camp == camp) {
          energyShown = true;
          auto energy = newAnimation<TotemValueAnimation>();
          energy->value = entry.totem_value;
          role->filterTotemValue(energy);
          AnimationleftTotemValue = entry.totem_value;
        }
      } else if (f.attr == tc::kAttrMonster && role->monster && role->monster->type.value_or(0) == 2) {
        // A monster of type 2 is the boss. The break ends the search in this entry only, so a boss
        // in the second entry replaces one found in the first.
        boss = {role->monster, role};
        break;
      }
    }
  }

  // With 3 texts on the fullest hero the fight begins at 1000 + 900 = 1900 ms; with no texts it
  // begins at 0.
  const double first = most == 0 ? 0 : 1000 + 300 * static_cast<double>(most);
  if (mgr.load_fight_log) mgr.fightInit(first, FightDataMgr::SLEEP);
  else mgr.fightInit(first);

  monsterCount = 0;
  for (const auto& entry : list) {
    // Counts the listed monsters of the camps facing the player's, whether or not they got a role.
    if (entry.camp == camp) continue;
    for (const auto& f : entry.soldier_list) monsterCount += f.attr == tc::kAttrMonster ? 1 : 0;
  }
  log.log("FightDataMgr", "FightAnimationMgr:initPlayerInfo finish");
  breadcrumb("initPlayerInfo end");
  return true;
}

// Returns the latest action end and the latest hurt start among the totems that answer the
// trigger. Both are t when the user has no role or no totem matches, so a caller can chain on them
// without a check.
std::pair<double, double> FightAnimationMgr::parseRoundPassive(double t, const trans::SFightOddTriggered& trigger,
                                                               FightRole& x) {
  auto& roles = fightRoleMgr();
  FightRole* u = roles.getRole(trigger.use_guid);
  if (!u) return {t, t};
  double e = t, h = t;
  // The totem's action and sound are timed on the totem clock, where a totemTime of 2.5 gives
  // 2500, while effects on heroes use t. Mixing the two would shift one against the other.
  const double c = std::floor(fightDataMgr().totemTime * 1000);
  for (const auto& zp : roles) {
    FightRole& z = *zp;
    if (!z.checkAttr(tc::kAttrTotem) || !z.totemOdd || !z.totem) continue;
    std::string flag = z.totem->passive_act.value_or("");
    if (flag.empty()) continue;
    // The part from '%' on is dropped, so "abc%2" looks up "abc"; the effect index used here is 0.
    if (auto pct = flag.find('%'); pct != std::string::npos) flag.resize(pct);
    const Action* action = getActionByFlag(z.body, flag);
    const ActionEffect* ae = getActionEffect(action, 0);
    if (!ae || z.totemOdd->id != trigger.odd_id) continue;
    parseAckRole(z, action, ae, nullptr, c, nullptr);
    FightData::parseFireTotem(c, t, z, *u, action, ae, 0, TIME_FIRE_EFFECT);
    if (!ae->targetEffect.empty()) {
      auto hit = FightData::createTargetEffectAnimation(ae, t + shaftEntry(ae, TIME_HURT_ACTION_START),
                                                        ae->targetEffect, u);
      // The effect is built for the trigger's user u but filed on x, whose list plays it. The
      // second half of the pair may be null.
      x.filterEffect(hit.first);
      if (hit.second) x.filterEffect(hit.second);
      if (z.sound) {
        FightData::createSound(z, c + shaftEntry(ae, TIME_HURT_ACTION_START),
                               getActionSound(z.sound, action->flag, 0, TARGET));
      }
    }
    // Both results start from t and only grow, so they cannot fall before it.
    e = std::max(e, t + shaftEntry(ae, TIME_HURT_ACTION_END));
    h = std::max(h, t + shaftEntry(ae, TIME_HURT_ACTION_START));
  }
  return {e, h};
}

}  // namespace game::fight
