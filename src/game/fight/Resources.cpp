// What each turn needs beforehand and what it triggers around it: the effect styles to
// load, the actor's sounds, the story entries of a copy fight and the tutorial markers of
// the guided copy fights.
#include <algorithm>

#include "core/EventMgr.h"
#include "core/Services.h"
#include "game/fight/FightAnimationMgr.h"
#include "game/fight/FightDataMgr.h"
#include "game/fight/struct/FightConst.h"
#include "game/fight/struct/FightRoleMgr.h"
#include "manager/SoundMgr.h"
#include "server/battle/FightTypes.h"
#include "trans/gen/Constants.h"

namespace game::fight {

namespace tc = trans::consts;

// Builds the list in a fixed order: call effect, then the ack, fire and target effects, then the
// power effect. A failed lookup returns what is gathered so far, so a missing role, skill or
// action effect still leaves the call effect of a coming wave.
std::vector<std::string> FightAnimationMgr::parse_round_soldier_resource(const trans::SFightSkillObject& object) {
  std::vector<std::string> list;
  const bool wave = waveMayCome(object);
  if (object.order.guid == 0) {
    if (wave) list.emplace_back(fightconst::CALL_EFFECTID);
    return list;
  }
  if (wave) list.emplace_back(fightconst::CALL_EFFECTID);
  FightRole* role = fightRoleMgr().getRole(object.order.guid);
  const server::SkillPtr skill = server::findSkill(object.order.order_id, object.order.order_level);
  if (!role || !skill) return list;
  const Action* action = getActionByFlag(role->body, skill->action_flag.value_or(""));
  const ActionEffect* ae = getActionEffect(action, static_cast<std::uint32_t>(skill->effect_index.value_or(0)));
  if (!ae) return list;
  for (const std::string* ref : {&ae->ackEffect, &ae->fireEffect, &ae->targetEffect}) {
    if (!ref->empty()) updateList(list, *ref);
  }
  // Goes straight into the list, past the duplicate check in updateList.
  if (role->getSkillIndex(static_cast<std::uint32_t>(skill->id), static_cast<std::uint32_t>(skill->level)) == 2)
    list.emplace_back(fightconst::POWER_EFFECTID);
  return list;
}

// Keeps the part of ref before the first '%' and adds it once: "a%1" and "a%2" leave a single "a".
// Without a '%', find gives npos and substr keeps the whole string.
void FightAnimationMgr::updateList(std::vector<std::string>& list, const std::string& ref) {
  const std::string style = ref.substr(0, ref.find('%'));
  if (std::find(list.begin(), list.end(), style) == list.end()) list.push_back(style);
}

void FightAnimationMgr::loadMediaSoundList(const trans::SFightLog& log) {
  if (log.order.guid == 0) return;
  FightRole* role = fightRoleMgr().getRole(log.order.guid);
  if (!role || !role->sound || !server::findSkill(log.order.order_id, log.order.order_level)) return;
  auto* sounds = core::Services::current().find<manager::SoundMgr>();
  if (!sounds) return;
  // The effects volume is 0 while preloadSound walks the lists, so nothing may return between this
  // call and the closing setEffectsVolume().
  sounds->setEffectsVolume(0);
  preloadSound(log.order.guid, role->sound);
  sounds->setEffectsVolume();
}

void FightAnimationMgr::preloadSound(std::uint32_t /*guid*/, const BodySound* sound) {
  auto* sounds = core::Services::current().find<manager::SoundMgr>();
  if (!sound || !sounds) return;
  for (const auto& s : sound->soundList) {
    if (!s.sound.empty()) sounds->preloadEffect("sound/" + s.sound + ".mp3");
  }
  for (const auto& entry : sound->dataList) {
    for (const auto& s : entry.list) {
      if (!s.sound.empty()) sounds->preloadEffect("sound/" + s.sound + ".mp3");
    }
  }
}

void FightAnimationMgr::copyGut(const trans::SFightSkillObject& object) {
  auto& mgr = fightDataMgr();
  // Counts the action even when the fight has no story, since entries are matched by this running
  // number.
  mgr.addAckNo();
  if (!mgr.gut) return;
  // The marks hold the actors already served in one round; a new round number starts an empty set,
  // so the same guid can send an entry again.
  if (!gut || gut->round != object.round) gut = GutMarks{object.round, {}};
  for (const auto& entry : mgr.gut->gut) {
    if (entry.cate != mgr.ackNo) continue;
    // insert reports false for a guid already marked in this round, and the matching entry then
    // sends no event. Either way the search stops at the first match.
    if (gut->list.insert(object.order.guid).second) {
      core::Value pair = core::Value::object({{"first", static_cast<std::int64_t>(entry.objid)},
                                              {"second", static_cast<std::int64_t>(entry.val)}});
      core::eventMgr().dispatch(core::EventType::FightCopyGut, pair);
    }
    break;
  }
}

void FightAnimationMgr::induct(const trans::SFightSkillObject& /*object*/, const StepTiming& a, FightRole& x,
                               const server::SkillRecord* skill) {
  switch (fightDataMgr().fight_induct) {
    case 1011:
      // With a pathTime of 1000 the two calls pass 900 and 890, so marker 9 gets the earlier time.
      if (leftTotemValue >= 150 && x.isMirror()) {
        marker(8, a.pathTime - 100);
        marker(9, a.pathTime - 110, 1);
      }
      break;
    case 2061:
      if (leftTotemValue >= 300 && x.isMirror() && x.index() == 8 && skill && skill->self_costrage.value_or(0) > 0) {
        marker(8, a.pathTime - 80);
        marker(9, a.pathTime - 90, 7);
      }
      break;
    default:
      break;
  }
}

}  // namespace game::fight
