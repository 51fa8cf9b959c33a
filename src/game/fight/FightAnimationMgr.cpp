/*
 * Turns the simulation's orders and logs into timed animation records, queued on the roles and on
 * the fight data manager. parseFightSkillObject starts an attack from the order alone; parseLog
 * then takes that timing as its preview and lays the real hits, counters, revivals, the walk home
 * and deaths. Times are milliseconds, and each step hands its end to the next. The stored
 * fightSkillObject links the two calls, and info_index remembers which wave comes next.
 */
#include "game/fight/FightAnimationMgr.h"

#include <algorithm>
#include <cmath>

#include "core/LogMgr.h"
#include "core/Services.h"
#include "game/fight/FightDataMgr.h"
#include "game/fight/FightTotemMgr.h"
#include "game/fight/struct/FightConst.h"
#include "game/fight/struct/FightData.h"
#include "game/fight/struct/FightFileMgr.h"
#include "game/fight/struct/FightRoleMgr.h"
#include "manager/ActionMgr.h"
#include "server/battle/FightTypes.h"
#include "trans/gen/Constants.h"

namespace game::fight {

namespace tc = trans::consts;

// Clears what one fight leaves behind, so that the next starts from the same state.
void FightAnimationMgr::releaseAll() {
  list_PlayerInfo.clear();
  leftPlayerInfo.reset();
  rightPlayerInfo.reset();
  camp = 0;
  leftTotemValue = 0;
  leftTotemCount = 0;
  AnimationleftTotemValue = 0;
  boss = {};
  // The index counts from 1: waves are read at info_index - 1, so the first to be brought on is
  // the third entry of the list. The two before it count as already present.
  info_index = 3;
  // Empty rounds lift the pause between voice lines, so a new fight may speak in its first round.
  leftSceneSoundRound.reset();
  rightSceneSoundRound.reset();
}

// Every moment is set to t, so a step that lays nothing ends when it began.
StepTiming FightAnimationMgr::newObject(double t) {
  StepTiming s;
  s.startTime = s.endTime = s.pathTime = s.targetTime = s.ackTime = s.idleTime = s.dearTime = s.passiveTime = t;
  s.effectTime = t;
  return s;
}

// Returns a new log with the same round and order, holding only the lines with one of these
// attributes, in their old sequence. The source log stays whole for the other steps.
trans::SFightLog FightAnimationMgr::getLogByAttr(const trans::SFightLog& log,
                                                 std::initializer_list<std::uint32_t> attrs) {
  trans::SFightLog out;
  out.round = log.round;
  out.order = log.order;
  for (const auto& line : log.orderTargetList) {
    if (std::find(attrs.begin(), attrs.end(), line.fight_attr) != attrs.end()) out.orderTargetList.push_back(line);
  }
  return out;
}

// Walks fighters who are off their stations home before the next turn and returns when all have
// arrived.
double FightAnimationMgr::fixOffsetAll(double t, const trans::SFightSkillObject& next) {
  // T is pushed on by each walk that follows a recorded path; E only collects the ends of the
  // walks that start at T from a view's position. The later of the two counts.
  double T = t, E = t;
  for (const auto& r : fightRoleMgr()) {
    // The next actor is left alone, since its own turn moves it.
    if (!r->filled() || r->dear() || r->checkAttr(tc::kAttrTotem) || r->guid == next.order.guid) continue;
    const engine::Vec2 home = r->station.pos();
    if (!r->pathAnimationList.empty()) {
      const auto& last = *r->pathAnimationList.back();
      // Only a last path that starts no earlier than T and ends away from home needs a walk back.
      if (last.startTime >= T && last.hasPoints && last.endPT != home) {
        auto back = FightData::setPath(last.endTime, last.endPT, home, r->isMirror(), true);
        r->pathAnimationList.push_back(back);
        T = back->endTime;
      }
      continue;
    }
    if (!r->playerView || !r->playerView->node()) continue;
    const engine::Vec2 at = r->playerView->node()->getPosition();
    // Up to 50 units off on each axis is left as it is: 40 and 30 stays, 51 on one axis walks.
    if (std::abs(at.x - home.x) > 50 || std::abs(at.y - home.y) > 50) {
      auto back = FightData::setPath(T, at, home, r->isMirror(), true);
      r->pathAnimationList.push_back(back);
      E = std::max(E, back->endTime);
    }
  }
  return std::max(T, E);
}

// Tells whether the next wave can stand before this order. The end of a round always allows it,
// other orders without an actor do not, except the round's start. That one and a fighter's own
// order need the wave's camp to be beaten first.
bool FightAnimationMgr::waveMayCome(const trans::SFightSkillObject& object) const {
  auto& mgr = fightDataMgr();
  if (!mgr.theFight || mgr.theFight->checkEnd() || mgr.round == 0) return false;
  if (object.order.guid == 0 && object.order.order_id == tc::kFightRoundEnd) return true;
  if (object.order.guid == 0 && object.order.order_id != tc::kFightRoundInit) return false;
  // Without this test the index below would run past the list once all waves are on.
  if (mgr.fight_info_list.size() < info_index) return false;
  const std::uint32_t waveCamp = mgr.fight_info_list[info_index - 1].camp;
  // Looks at the entries before the wave: with info_index 3 these are 0 and 1. One living fighter
  // of the same camp holds the wave back; totems do not count, nor does a fighter the simulation
  // no longer finds.
  for (std::size_t k = 0; k + 1 < info_index; ++k) {
    const auto& entry = mgr.fight_info_list[k];
    if (entry.camp != waveCamp) continue;
    for (const auto& f : entry.soldier_list) {
      if (f.attr == tc::kAttrTotem) continue;
      const server::SFightSoldier* s = mgr.theFight->findSoldier(f.guid);
      if (s && !s->checkEnd()) return false;
    }
  }
  return true;
}

// Brings on the next wave if one may come. Every early return gives a timing that ends at t, so
// callers may use endTime without knowing whether a wave came.
StepTiming FightAnimationMgr::parseRoundEnd(double t, const trans::SFightSkillObject& object) {
  StepTiming timing = newObject(t);
  auto& mgr = fightDataMgr();
  if (!waveMayCome(object)) return timing;
  if (mgr.fight_info_list.size() < info_index) return timing;
  const trans::SFightPlayerInfo wave = mgr.fight_info_list[info_index - 1];
  // Moved on at once, so each entry is taken at most once.
  ++info_index;
  const bool rightSide = !leftPlayerInfo || wave.camp != leftPlayerInfo->camp;
  if (!fightFileMgr().getEffect(fightconst::CALL_EFFECTID)) return timing;
  auto& roles = fightRoleMgr();
  // The release record needs a role to hang on: the first soldier of the camp, or else its first
  // monster.
  auto anchors = roles.getSoldierList(camp, tc::kAttrSoldier);
  if (anchors.empty()) anchors = roles.getSoldierList(camp, tc::kAttrMonster);
  if (anchors.empty()) return timing;
  auto release = newAnimation<ChangeAnimation>();
  release->attr = 2;
  release->startTime = release->endTime = t;
  anchors.front()->callChangeAnimationList.push_back(release);
  // The wave's fighters first: a totem of the wave on one of their stations stands aside.
  std::vector<FightRole*> taken;
  // Two passes over the same list: fighters first, totems second, so that `taken` is already
  // filled when totems look for a place.
  for (const bool totems : {false, true}) {
    for (const auto& fighter : wave.soldier_list) {
      if ((fighter.attr == tc::kAttrTotem) != totems) continue;
      FightRole* role = fighter.fight_index <= 8
                            ? roles.getByIndex(rightSide, static_cast<int>(fighter.fight_index))
                            : nullptr;
      if (!role) {
        core::logMgr().error("soldier station error", fighter.fight_index);
        continue;
      }
      if (totems && std::find(taken.begin(), taken.end(), role) != taken.end()) {
        role = &roles.standAside(role->station.number());
      }
      taken.push_back(role);
      // The role copies the simulation's own record of the fighter, as at set-up: a
      // totem may have struck the wave before it came on.
      const server::SFightSoldier* live = mgr.theFight->findSoldier(fighter.guid);
      role->attrCall(mgr.getLayerRole(), t, wave, live ? live->toRecord() : fighter);
      // One that such a strike killed falls as it comes on.
      if (live && live->hp == 0 && !totems) parseDear(live, *role, t);
    }
  }
  // The next step waits 1500 ms for the wave to come on.
  timing.endTime = timing.pathTime = t + 1500;
  return timing;
}

// The end info is read now, while the log is being laid, and shown at t. Without a fight the
// record keeps its default.
void FightAnimationMgr::parseFightEndInfo(double t) {
  auto& mgr = fightDataMgr();
  auto r = newAnimation<TrialEndInfoAnimation>();
  r->startTime = r->endTime = t;
  if (mgr.theFight) r->endInfo = mgr.theFight->getFightEndInfo();
  mgr.trialEndInfoAnimationList.push_back(r);
}

// Queues an entry without duration, so only its moment matters. Values 1 and 2 frame a disillusion
// skill.
void FightAnimationMgr::marker(int attr, double t, int val) {
  auto r = newAnimation<OthersAnimation>();
  r->attr = attr;
  r->val = val;
  r->startTime = r->endTime = t;
  fightDataMgr().othersAnimationList.push_back(r);
}

namespace {

struct Lookup {
  server::SkillPtr skill;
  const Action* action = nullptr;
  const ActionEffect* ae = nullptr;
};

// The skill of an order, its body action and action effect; the first missing piece
// is named in `missing`.
Lookup lookUp(const FightRole& role, const trans::SFightOrder& order, std::string* missing) {
  // Each step needs the result of the one before, so a found `ae` proves that skill and action
  // exist too. Callers test only `ae`.
  Lookup l;
  l.skill = server::findSkill(order.order_id, order.order_level);
  if (!l.skill) {
    if (missing) *missing = "parseLog:findSkill not " + std::to_string(order.order_id);
    return l;
  }
  const std::string flag = l.skill->action_flag.value_or("");
  l.action = getActionByFlag(role.body, flag);
  if (!l.action) {
    if (missing) *missing = "parseLog:getActionByFlag not " + flag;
    return l;
  }
  const auto index = static_cast<std::uint32_t>(l.skill->effect_index.value_or(0));
  l.ae = getActionEffect(l.action, index);
  if (!l.ae && missing) *missing = "parseLog getActionEffect not " + std::to_string(index);
  return l;
}

}  // namespace

// Lays the start of an attack before its log is there. The returned timing is the preview parseLog
// expects; when nothing could be laid, it simply stays at t.
StepTiming FightAnimationMgr::parseFightSkillObject(double t, const trans::SFightSkillObject& object) {
  // Kept so that parseLog can see whether the log has the same skill as this preview.
  fightSkillObject = object;
  // The simulation may bring a wave on in the middle of a round: it stands before the
  // turn that strikes it or that it takes.
  if (object.order.guid != 0 && waveMayCome(object)) t = parseRoundEnd(t, object).endTime;
  StepTiming timing = newObject(t);
  timing.order_guid = object.order.guid;
  if (object.order.guid == 0 || object.targetList.empty()) {
    marker(4, t);
    return parseRoundEnd(t, object);
  }
  FightRole* role = fightRoleMgr().getRole(object.order.guid);
  if (!role || role->checkAttr(tc::kAttrTotem)) return timing;
  copyGut(object);
  const server::SkillPtr skill = server::findSkill(object.order.order_id, object.order.order_level);
  if (!skill) return timing;
  if (auto* trail = core::Services::current().find<manager::ActionMgr>()) {
    trail->save("fight", role->fightSoldier->name + " skillid:" + std::to_string(object.order.order_id) +
                             "skilllevel:" + std::to_string(object.order.order_level));
  }
  const Lookup l = lookUp(*role, object.order, nullptr);
  if (!l.ae) return timing;
  auto& mgr = fightDataMgr();
  if (skill->disillusion.value_or(0) == 1 && role->isMirror() && !mgr.order_list) marker(1, t);
  marker(3, t);
  // The results are not known yet. Might 1 and an hp result are filled in because parseEffect
  // passes over lines without a result and draws no hit effect for might 0.
  trans::SFightLog provisional;
  provisional.round = object.round;
  provisional.order = object.order;
  for (const auto& target : object.targetList) {
    trans::SFightOrderTarget line;
    line.guid = target.guid;
    line.attr = target.attr;
    line.rage = target.rage;
    line.hp = target.hp;
    line.fight_might = 1;
    line.fight_result = static_cast<std::uint16_t>(tc::kFightDicHP);
    provisional.orderTargetList.push_back(line);
  }
  timing = parseAckRole(*role, l.action, l.ae, &provisional, t, skill.get());
  // The time before the approach; parseLog goes back to it when it takes over this preview.
  timing.idleTime = t;
  timing.order_guid = object.order.guid;
  parseEffect(*role, l.action, l.ae, provisional, timing.ackTime, skill.get());
  loadMediaSoundList(provisional);
  induct(object, timing, *role, skill.get());
  role->state = "parseFightSkillObject";
  return timing;
}

// For a log without an actor: its lines only change odds, all from t, and the end waits for the
// longest of them and for any death.
double FightAnimationMgr::checkOrder(double t, const trans::SFightLog& log) {
  if (log.order.guid != 0) return t;
  double end = t;
  for (const auto& line : log.orderTargetList) {
    const StepTiming r = parseOdd(t, fightRoleMgr().getRole(line.guid), line);
    end = std::max({end, r.endTime, r.dearTime});
  }
  return end;
}

// Lays a whole log and returns the time for the next step together with the actor. The role is
// null when there is no actor, when something was not found, or when a totem cast.
std::pair<double, FightRole*> FightAnimationMgr::parseLog(double t, const trans::SFightLog& log,
                                                          const StepTiming* preview) {
  if (log.order.guid == 0) return {checkOrder(t, log), nullptr};
  auto& mgr = fightDataMgr();
  auto& out = core::logMgr();
  const server::SFightSoldier* fighter = mgr.theFight ? mgr.theFight->findSoldier(log.order.guid) : nullptr;
  if (!fighter) {
    out.log("FightDataMgr", "parseLog:findSoldier not", log.order.guid);
    return {t, nullptr};
  }
  FightRole* role = fightRoleMgr().getRole(log.order.guid);
  // A totem's cast plays on the totem player's own clock. A root without the player (or
  // a totem without a role) still lands its hits here, or the fighters it wounds or
  // kills would never show it.
  if (fighter->attr == tc::kAttrTotem) {
    // The totem player's clock is kept in seconds, hence the factor 1000. The fight itself goes on
    // after 100 ms.
    auto* totems = core::Services::current().find<FightTotemMgr>();
    if (totems && role) {
      totems->parseTotem(std::floor(mgr.totemTime * 1000), *role, std::vector<trans::SFightLog>{log}, false);
      return {t + 100, nullptr};
    }
    const double deaths = parseTotemHits(t, log);
    // Deaths delay the result only when they end the fight.
    return {mgr.theFight->checkEnd() ? std::max(t + 100, deaths) : t + 100, nullptr};
  }
  if (!role) {
    out.log("FightDataMgr", "parseLog:getRole not", log.order.guid);
    return {t, nullptr};
  }
  std::string missing;
  const Lookup l = lookUp(*role, log.order, &missing);
  if (!l.ae) {
    out.log("FightDataMgr", missing);
    return {t, nullptr};
  }
  const server::SkillRecord* skill = l.skill.get();
  const bool disillusion = skill->disillusion.value_or(0) == 1 && !mgr.order_list;
  if (disillusion) marker(1, t);

  StepTiming approach;
  bool usable = preview && preview->order_guid == log.order.guid;
  // The preview walked out for a different skill. The fighter is sent home first and the approach
  // laid anew from there, or it would start the new walk away from its station.
  if (usable && preview->pathAnimation && fightSkillObject && fightSkillObject->order.guid == log.order.guid &&
      (fightSkillObject->order.order_id != log.order.order_id ||
       fightSkillObject->order.order_level != log.order.order_level)) {
    t = compatibleSoldierSkill(t, *role, *preview);
    usable = false;
  }
  if (usable) {
    // The approach is already queued by the preview; calling parseAckRole again would lay it
    // twice.
    approach = *preview;
    t = preview->idleTime;
  } else {
    approach = parseAckRole(*role, l.action, l.ae, &log, t, skill);
  }
  // Counter lines are left out here, because parseTalentAntiAttack lays them after the attack.
  const trans::SFightLog plain = getLogByAttr(
      log, {0, tc::kFightAttrConfusion, tc::kFightAttrNoDisillusion, tc::kFightAttrRebound});
  const int mightMax = getMightMax(plain);
  double deaths = approach.ackTime, passives = approach.ackTime;
  std::optional<double> lastEnd;
  std::vector<std::uint32_t> delayed;
  for (const auto& line : plain.orderTargetList) {
    FightRole* target = fightRoleMgr().getRole(line.guid);
    if (!target) continue;
    const double delay = parseInterval(skill, log.order.guid, line.guid, delayed, line);
    const StepTiming hit = parseTargetRole(*role, l.ae, *target, line, approach.ackTime + delay, mightMax, skill);
    deaths = std::max(deaths, hit.dearTime);
    passives = std::max(passives, hit.passiveTime);
    lastEnd = hit.endTime;
  }
  parseEffect(*role, l.action, l.ae, plain, approach.ackTime, skill, mightMax, 0);
  parseRedHurt(approach.ackTime, plain, l.ae);
  parseFightEndInfo(approach.ackTime);
  // lastEnd is empty if no target had a role; t then stands in.
  const double e = std::max(approach.endTime, lastEnd.value_or(t));
  const StepTiming anti = parseTalentAntiAttack(*role, log, e);
  StepTiming c = parseTalentRevive(*role, l.ae, log, anti.endTime);
  // The way back gets its times only now, after counters and revivals. If those end at 5000, the
  // walk runs from 5000 to 5300 and the step ends at 5300.
  if (approach.pathAnimation) {
    approach.pathAnimation->startTime = c.endTime;
    approach.pathAnimation->endTime = c.endTime + 300;
    role->pathAnimationList.push_back(approach.pathAnimation);
    c.endTime = approach.pathAnimation->endTime;
    // An actor already marked dead gets its death taken back and laid again after the walk, so
    // that it falls at its station.
    if (role->dear()) {
      role->delAction("dead", 99);
      role->dearTime = role->dearActionStartTime = kAliveTime;
      // A fight this death ends waits for it, as for the deaths of its targets.
      deaths = std::max(deaths, parseDear(fighter, *role, c.endTime));
    }
  }
  c = parseAttrChange(c.endTime, log, c);
  // An actor that its own skill's cost killed: its own line reports hp 0 without a
  // change, so the shown hp never reaches 0 and the death would never show.
  if (fighter->hp == 0 && !role->dear() && !role->checkAttr(tc::kAttrTotem)) {
    role->hp = 0;
    deaths = std::max(deaths, parseDear(fighter, *role, c.endTime));
  }
  // Usually the next step waits for passives but not for deaths. When the fight is over, the
  // deaths count instead, so the last fall is seen. theFight exists here, because the fighter was
  // found through it.
  double result = std::max(passives, c.endTime);
  if (mgr.theFight->checkEnd()) result = std::max(c.endTime, deaths);
  fixDizziness(t, log);
  parseKillTarget(approach.ackTime, *role, log);
  if (disillusion) marker(2, result);
  role->state = "parselog";
  return {result, role};
}

FightAnimationMgr& fightAnimationMgr() { return core::use<FightAnimationMgr>(); }

}  // namespace game::fight
