// The plan after a totem cast. A cast runs in the simulation at once, often while the
// next actor walks to its target: it may kill or stop that actor, change who acts next,
// or awaken units, who act right away. When its playback ends the controller's queue and
// the shown walks are brought back in line with the simulation.
#include <algorithm>
#include <optional>

#include "game/fight/FightDataMgr.h"
#include "game/fight/FightTotemMgr.h"
#include "game/fight/SecondSummons.h"
#include "game/fight/struct/FightData.h"
#include "game/fight/struct/FightRole.h"
#include "game/fight/struct/FightRoleMgr.h"
#include "server/battle/FightTypes.h"

namespace game::fight {

namespace {

using State = FightDataMgr::State;

// Ends R's walk at x: its actions (all of them, or all but "dead"), effects and paths.
void cutWalk(FightRole& r, double x, bool keepDeath) {
  for (const auto& a : r.actionAnimationList) {
    if (!keepDeath || a->type != "dead") a->endTime = x;
  }
  for (const auto& e : r.effectAnimationList) e->endTime = x;
  for (const auto& p : r.pathAnimationList) p->endTime = x;
}

engine::NodePtr nodeOf(const FightRole& r) { return r.playerView ? r.playerView->node() : nullptr; }

bool offStationX(const FightRole& r) {
  auto node = nodeOf(r);
  return node && node->getPositionX() != r.station.x();
}

bool offStation(const FightRole& r) {
  auto node = nodeOf(r);
  return node && node->getPosition() != r.station.pos();
}

// A 300 ms path from where R's view stands back to its station, from x.
void sendHome(FightRole& r, double x) {
  auto node = nodeOf(r);
  if (!node) return;
  r.pathAnimationList.push_back(FightData::setPath(x, node->getPosition(), r.station.pos(), r.isMirror(), true));
}

std::shared_ptr<OthersAnimation> marker(int attr, double t) {
  auto m = newAnimation<OthersAnimation>();
  m->attr = attr;
  m->startTime = m->endTime = t;
  return m;
}

}  // namespace

void FightTotemMgr::parseDisillusionAnimation(const TotemAnimation& record) {
  auto& mgr = fightDataMgr();
  if (mgr.record || !mgr.theFight) return;
  const double now = mgr.runMs();
  auto& roles = fightRoleMgr();
  auto& translator = fightAnimationMgr();
  auto& queue = mgr.stateQueue;
  // The result waits for the deaths the casts caused.
  auto queueEnd = [&] {
    queue.clear();
    const double at = std::max(dearTime, now);
    queue.push_back({at, at, State::CHECK_FIGHT_END, nullptr, std::nullopt});
  };
  FightRole* previous = mgr.last_role_guid != 0 ? roles.getRole(mgr.last_role_guid) : nullptr;

  if (record.disillusion == 0) {
    if (mgr.checkEnd()) {
      queueEnd();
      return;
    }
    if (queue.empty() || queue.front().state != State::PARSE_ROUND_SKILL) return;
    const auto next = mgr.roundSkillSoldier();
    if (!next) return;
    const double t1 = now - 1;
    if (next->order.guid == 0) {
      translator.parseFightSkillObject(now, *next);
      if (previous) {
        cutWalk(*previous, t1, true);
        if (offStationX(*previous)) sendHome(*previous, t1);
      }
      return;
    }
    if (next->order.guid == mgr.last_role_guid) return;
    if (previous) {
      for (FightRole* r : roles.getAllSoldier()) cutWalk(*r, t1, true);
      if (offStationX(*previous)) sendHome(*previous, t1);
    }
    queue.clear();
    mgr.station = State::SLEEP;
    mgr.parse_round_soldier(t1, next);
    return;
  }

  if (mgr.checkEnd()) {
    queueEnd();
    return;
  }
  std::optional<std::size_t> pending;
  for (std::size_t k = queue.size(); k-- > 0;) {
    if (queue[k].state == State::PARSE_ROUND_SKILL || queue[k].state == State::PARSE_ROUND_SOLDIER) {
      pending = k;
      break;
    }
  }
  double start = now, runEnd = now;
  auto open = marker(5, now);
  auto close = marker(6, now + 200);
  if (const auto next = mgr.roundSkillSoldier()) {
    if (next->order.guid == 0) {
      const double from = pending ? queue[*pending].endTime : now;
      const StepTiming shown = translator.parseFightSkillObject(from, *next);
      start = runEnd = std::max(shown.endTime, shown.pathTime);
    } else {
      FightRole* actor = roles.getRole(next->order.guid);
      if (!actor) return;
      if (next->order.guid == mgr.last_role_guid) {
        if (actor->state != "parseFightSkillObject") return;
        cutWalk(*actor, now - 1, false);
        sendHome(*actor, now);
      } else if (previous && previous->state == "parseFightSkillObject") {
        cutWalk(*previous, now - 1, true);
        if (offStation(*previous)) sendHome(*previous, now);
      }
    }
  }
  // The awakened turn, shown at once.
  const auto logs = mgr.theFight->roundSkill();
  if (logs && !logs->empty()) {
    const trans::SFightLog first = layLog(logs->front());
    const auto [end, role] = translator.parseLog(start, first, nullptr);
    runEnd = std::max(runEnd, end);
    mgr.round = first.round;
    if (role) role->lastTime = end;
  }
  if (runEnd == start) runEnd = start + 200;
  close->startTime = close->endTime = runEnd;
  mgr.othersAnimationList.push_back(open);
  mgr.othersAnimationList.push_back(close);
  if (previous && previous->state == "parseFightSkillObject" && pending &&
      (record.disillusionList.count(previous->guid) > 0 || record.disillusion > 1)) {
    cutWalk(*previous, start - 1, false);
    sendHome(*previous, start);
    if (!queue.empty()) queue.pop_back();
    pending.reset();
  }
  if (!queue.empty()) queue.pop_back();
  for (FightRole* r : roles.getAllSoldier()) runEnd = std::max(runEnd, r->lastTime);
  if (queue.empty()) {
    queue.push_back({runEnd + 1, runEnd + 1, State::PARSE_ROUND_SOLDIER, nullptr, std::nullopt});
  } else if (mgr.runStation == "parse_round_soldier") {
    mgr.theFight->roundSkillSoldier();
  }
}

}  // namespace game::fight
