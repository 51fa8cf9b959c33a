#include "game/fight/FightAnimationMgr.h"

#include <algorithm>
#include <cmath>

#include "core/LogMgr.h"
#include "core/Services.h"
#include "game/fight/FightDataMgr.h"
#include "game/fight/struct/FightConst.h"
#include "game/fight/struct/FightData.h"
#include "game/fight/struct/FightFileMgr.h"
#include "game/fight/struct/FightRoleMgr.h"
#include "server/battle/FightTypes.h"
#include "trans/gen/Constants.h"

namespace game::fight {

namespace tc = trans::consts;

void FightAnimationMgr::releaseAll() {
  list_PlayerInfo.clear();
  leftPlayerInfo.reset();
  rightPlayerInfo.reset();
  camp = 0;
  leftTotemValue = 0;
  leftTotemCount = 0;
  AnimationleftTotemValue = 0;
  boss = {};
  info_index = 3;
  leftSceneSoundRound.reset();
  rightSceneSoundRound.reset();
}

StepTiming FightAnimationMgr::newObject(double t) {
  StepTiming s;
  s.startTime = s.endTime = s.pathTime = s.targetTime = s.ackTime = s.idleTime = s.dearTime = s.passiveTime = t;
  s.effectTime = t;
  return s;
}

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

double FightAnimationMgr::fixOffsetAll(double t, const trans::SFightSkillObject& next) {
  double T = t, E = t;
  for (const auto& r : fightRoleMgr()) {
    if (!r->filled() || r->dear() || r->checkAttr(tc::kAttrTotem) || r->guid == next.order.guid) continue;
    const engine::Vec2 home = r->station.pos();
    if (!r->pathAnimationList.empty()) {
      const auto& last = *r->pathAnimationList.back();
      if (last.startTime >= T && last.hasPoints && last.endPT != home) {
        auto back = FightData::setPath(last.endTime, last.endPT, home, r->isMirror(), true);
        r->pathAnimationList.push_back(back);
        T = back->endTime;
      }
      continue;
    }
    if (!r->playerView || !r->playerView->node()) continue;
    const engine::Vec2 at = r->playerView->node()->getPosition();
    if (std::abs(at.x - home.x) > 50 || std::abs(at.y - home.y) > 50) {
      auto back = FightData::setPath(T, at, home, r->isMirror(), true);
      r->pathAnimationList.push_back(back);
      E = std::max(E, back->endTime);
    }
  }
  return std::max(T, E);
}

StepTiming FightAnimationMgr::parseRoundEnd(double t, const trans::SFightSkillObject& object) {
  StepTiming timing = newObject(t);
  auto& mgr = fightDataMgr();
  if (object.order.order_id != tc::kFightRoundEnd || !mgr.theFight || mgr.theFight->checkEnd() || mgr.round == 0)
    return timing;
  if (mgr.fight_info_list.size() < info_index) return timing;
  const trans::SFightPlayerInfo wave = mgr.fight_info_list[info_index - 1];
  ++info_index;
  const bool rightSide = !leftPlayerInfo || wave.camp != leftPlayerInfo->camp;
  if (!fightFileMgr().getEffect(fightconst::CALL_EFFECTID)) return timing;
  auto& roles = fightRoleMgr();
  auto anchors = roles.getSoldierList(camp, tc::kAttrSoldier);
  if (anchors.empty()) anchors = roles.getSoldierList(camp, tc::kAttrMonster);
  if (anchors.empty()) return timing;
  auto release = newAnimation<ChangeAnimation>();
  release->attr = 2;
  release->startTime = release->endTime = t;
  anchors.front()->callChangeAnimationList.push_back(release);
  for (const auto& fighter : wave.soldier_list) {
    FightRole* role = fighter.fight_index <= 8 ? roles.getByIndex(rightSide, static_cast<int>(fighter.fight_index))
                                               : nullptr;
    if (!role) {
      core::logMgr().error("soldier station error", fighter.fight_index);
      continue;
    }
    role->attrCall(mgr.getLayerRole(), t, wave, fighter);
  }
  timing.endTime = timing.pathTime = t + 1500;
  return timing;
}

void FightAnimationMgr::parseFightEndInfo(double t) {
  auto& mgr = fightDataMgr();
  auto r = newAnimation<TrialEndInfoAnimation>();
  r->startTime = r->endTime = t;
  if (mgr.theFight) r->endInfo = mgr.theFight->getFightEndInfo();
  mgr.trialEndInfoAnimationList.push_back(r);
}

FightAnimationMgr& fightAnimationMgr() { return core::use<FightAnimationMgr>(); }

}  // namespace game::fight
