// The attacker's side of an attack: approach, attack action, attack effect and sounds,
// voice lines, projectiles and hit effects, whole-side effects, hit delays and the walk
// back before another skill. The hits themselves are laid elsewhere.
#include <algorithm>

#include "core/LogMgr.h"
#include "core/RandomSource.h"
#include "core/Services.h"
#include "game/fight/FightAnimationMgr.h"
#include "game/fight/FightDataMgr.h"
#include "game/fight/struct/FightConst.h"
#include "game/fight/struct/FightData.h"
#include "game/fight/struct/FightFileMgr.h"
#include "game/fight/struct/FightRole.h"
#include "game/fight/struct/FightRoleMgr.h"
#include "trans/gen/Constants.h"
#include "utils/MathUtil.h"

namespace game::fight {

namespace tc = trans::consts;

namespace {

// An absent number reads as 0, so a test such as "== 1" fails for a field that is not set.
double num(const server::Number& n) { return n.value_or(0); }
std::string text(const server::Text& t) { return t.value_or(""); }

// A whole number from min to max of the client's ordinary random source.
std::int64_t draw(std::int64_t min, std::int64_t max) {
  // Both ends are included, so an index draw must pass size - 1. Without a registered source the
  // result is min: every half chance written as draw(0, 1) == 0 then succeeds.
  if (auto* source = core::Services::current().find<core::RandomSource>()) return core::MathUtil::random(*source, min, max);
  return min;
}

// The first effect must exist, since it is filtered without a test; the second is optional.
void addEffect(FightRole& role, const FightData::EffectPair& pair) {
  role.filterEffect(pair.first);
  if (pair.second) role.filterEffect(pair.second);
}

}  // namespace

// Lays the opening of an attack on one running time t: growth, power effect, skill name, walk,
// then the attack through setAck. Each step starts where the one before it ended, so their order
// decides every later time. The result's startTime is the time passed in, not the moment the
// attack action begins.
StepTiming FightAnimationMgr::parseAckRole(FightRole& role, const Action* action, const ActionEffect* ae,
                                           const trans::SFightLog* log, double t, const server::SkillRecord* skill,
                                           bool skipAttackEffect) {
  const double s = t;
  std::shared_ptr<ScaleAnimation> scale;
  // The growth gets 200 ms to itself before the next step. Its endTime stays open until setAck
  // tells when the attack ends.
  if (skill && num(skill->disillusion) == 1) {
    scale = newAnimation<ScaleAnimation>();
    scale->scale = 1.8;
    scale->startTime = s;
    role.scaleAnimationList.push_back(scale);
    t = s + 200;
  }
  t = parsePowerEffect(role, skill, t);
  // The name is shown only for a soldier with more than one skill, and only when this skill's
  // index is above 1.
  if (skill && role.fightSoldier && role.fightSoldier->skill_list.size() > 1 &&
      role.getSkillIndex(static_cast<std::uint32_t>(skill->id), static_cast<std::uint32_t>(skill->level)) > 1) {
    auto name = FightData::createSkillName(&role, t, 1, std::make_shared<server::SkillRecord>(*skill), nullptr,
                                           std::nullopt, std::nullopt, "");
    FightRole::deferAnimation(role.skillAnimationList, name);
  }
  // The path is computed from the log's targets, so without a log the fighter attacks from where
  // it stands.
  const bool walks = skill && log && action && action->attribute == 1;
  if (walks) {
    auto path = FightData::createPathAnimation(t, &role, action, log, skill, false);
    role.pathAnimationList.push_back(path);
    t = path->endTime;
  }
  StepTiming a = setAck(role, action, ae, skill, t, skipAttackEffect, log);
  // setAck filled startTime with the time after the walk; it is put back to the time of the whole
  // step.
  a.startTime = s;
  a.pathTime = a.targetTime;
  if (scale) scale->endTime = a.endTime;
  // The way back is only built here, not queued. parseLog or compatibleSoldierSkill sets its real
  // times and pushes it, because counters and revivals may come first.
  if (walks) a.pathAnimation = FightData::createPathAnimation(a.endTime, &role, action, log, skill, true);
  return a;
}

// Places the action, the hit moment and the attack effect relative to ackTime. With ackTime 1000
// and a TIME_HURT_ACTION_START entry of 300, targetTime is 1300.
StepTiming FightAnimationMgr::setAck(FightRole& role, const Action* action, const ActionEffect* ae,
                                     const server::SkillRecord* skill, double t, bool skipAttackEffect,
                                     const trans::SFightLog* log) {
  StepTiming a = newObject(t);
  role.recoverStyle(t);
  a.ackTime = t + shaftEntry(ae, TIME_ACK_ACTION);
  auto act = FightData::createActionAnimation(action, a.ackTime);
  role.filterAction(act);
  a.endTime = act->endTime;
  // An incomplete time line is only logged; the attack goes on with what shaftEntry returns for
  // it.
  if (!ae || ae->timeShaftDataList.size() < 6) {
    core::logMgr().log("FightDataMgr", "时间轴配置不完整，模型：" + (role.body ? role.body->style : std::string()));
  }
  a.targetTime = a.ackTime + shaftEntry(ae, TIME_HURT_ACTION_START);
  a.effectTime = a.ackTime + shaftEntry(ae, TIME_ACK_EFFECT);
  // An effect that runs longer than the body action extends the attack's end.
  if (!skipAttackEffect) a.endTime = std::max(a.endTime, setAckEffect(role, action, ae, a.effectTime, skill, log));
  // The action voice plays on about half of the attacks. It is created at time 0 and then moved:
  // to the ACK sound's moment if there is one, otherwise to its own offset after the effect.
  if (role.sound && action && ae && draw(0, 1) == 0) {
    if (const EffectSound* sound = getActionSound(role.sound, action->flag, ae->index, ACTION)) {
      const EffectSound* ack = getActionSound(role.sound, action->flag, ae->index, ACK);
      auto r = FightData::createSound(role, 0, sound);
      r->startTime = r->endTime = ack ? a.ackTime + ack->time : a.effectTime + sound->time;
    }
  }
  return a;
}

// Returns the end of the attack effect, or e itself when the action effect names none. The sounds
// do not lengthen it.
double FightAnimationMgr::setAckEffect(FightRole& role, const Action* action, const ActionEffect* ae, double e,
                                       const server::SkillRecord* skill, const trans::SFightLog* log) {
  double end = e;
  if (ae && !ae->ackEffect.empty()) {
    auto pair = FightData::createEffectAnimation(ae, e, ae->ackEffect, &role, true);
    addEffect(role, pair);
    end = pair.first->endTime;
  }
  if (role.sound && action && ae) FightData::createSound(role, e, getActionSound(role.sound, action->flag, ae->index, ACK));
  if (!log) return end;
  // Voice lines of soldiers on the unmirrored side. The round is stored only when a line really
  // plays, so a failed draw leaves the next attack free to try again.
  if (role.checkAttr(tc::kAttrSoldier) && !role.isMirror() && role.soldier && !role.soldier->sounds.empty()) {
    if (!leftSceneSoundRound || log->round > *leftSceneSoundRound + delaySceneSoundRound) {
      const std::int64_t r = draw(0, 100);
      const bool player = rightPlayerInfo && rightPlayerInfo->attr == tc::kAttrPlayer;
      // draw covers 101 values, 0 to 100, so against a player 11 of them pass and otherwise 21.
      if (r <= (player ? 10 : 20)) {
        const auto& lines = role.soldier->sounds;
        FightData::createSceneSound(e, lines[static_cast<std::size_t>(draw(0, static_cast<std::int64_t>(lines.size()) - 1))]);
        leftSceneSoundRound = log->round;
      }
    }
  } else if (role.checkAttr(tc::kAttrMonster) && role.isMirror() && role.monster && !role.monster->sounds.empty() &&
             skill && num(skill->self_costrage) != 0 && num(skill->disillusion) == 0) {
    // Monsters need no draw, but their lines keep a distance of three rounds: after one in round 2
    // the next can come in round 5.
    if (!rightSceneSoundRound || log->round >= *rightSceneSoundRound + 3) {
      const auto& lines = role.monster->sounds;
      FightData::createSceneSound(e, lines[static_cast<std::size_t>(draw(0, static_cast<std::int64_t>(lines.size()) - 1))]);
      rightSceneSoundRound = log->round;
    }
  }
  return end;
}

// Plays the power effect only for the fighter's skill of index 2. Every other case gives t back
// unchanged, so the caller can chain it without a test.
double FightAnimationMgr::parsePowerEffect(FightRole& role, const server::SkillRecord* skill, double t) {
  if (!skill || role.getSkillIndex(static_cast<std::uint32_t>(skill->id), static_cast<std::uint32_t>(skill->level)) != 2)
    return t;
  const Effect* power = fightFileMgr().getEffect(fightconst::POWER_EFFECTID);
  if (!power) return t;
  trans::SFightOddSet add;
  add.set_type = tc::kObjectAdd;
  auto record = FightData::createBodyAnimation(t, add, BodyOdd::once(std::string(fightconst::POWER_EFFECTID)), power,
                                               &role, std::nullopt);
  record->role = &role;
  // Without an effect item nothing is queued and no time passes.
  if (!record->effectItem) return t;
  return role.filterBodyEffectOnce(record);
}

// Lays projectiles and hit effects for the log's targets, from the attack's ackTime a. The same
// code serves the preview with its provisional lines and the real log.
void FightAnimationMgr::parseEffect(FightRole& role, const Action* action, const ActionEffect* ae,
                                    const trans::SFightLog& log, double a, const server::SkillRecord* skill,
                                    int /*mightMax*/, int sideFlag) {
  if (!ae) return;
  // A skill on a whole side gets one shared effect instead of one for each target.
  if (skill && num(skill->target_range_count) == 6 && num(skill->target_range_cond) == 2) {
    parseEffectColony(role, action, ae, a, skill);
    return;
  }
  auto& roles = fightRoleMgr();
  // How much later the hit effect starts than the hit action; added to each hit's own entry below.
  // It is negative when the effect comes first.
  const double lead = shaftEntry(ae, TIME_HURT_EFFECT) - shaftEntry(ae, TIME_HURT_ACTION_START);
  std::vector<std::uint32_t> delayed;
  bool fireSound = true, targetSound = true;
  for (const auto& line : log.orderTargetList) {
    const bool added = std::any_of(line.odd_list.begin(), line.odd_list.end(),
                                   [](const trans::SFightOddSet& o) { return o.set_type == tc::kObjectAdd; });
    // A line without a result still counts if it adds an odd; otherwise it has nothing to show.
    if (line.fight_result == 0 && !added) continue;
    FightRole* target = roles.getRole(line.guid);
    if (!target) continue;
    // With sideFlag 0 a skill aimed at the enemy shows no effect on targets of the actor's own
    // side.
    if (sideFlag == 0 && skill && num(skill->target_type) == 1 && target->isMirror() == role.isMirror()) continue;
    const double d = parseInterval(skill, log.order.guid, line.guid, delayed, line);
    const int b = getMight(ae, line.fight_might);
    // The last argument silences the shot: only the first projectile of the attack is heard.
    auto shot = FightData::parseFire(a, role, *target, action, ae, d, b, !fireSound);
    if (shot) fireSound = false;
    // A line of might 0 can still have a projectile, but gets no hit effect.
    if (line.fight_might == 0) continue;
    const std::string style = ae->targetEffect.empty() ? std::string(fightconst::SHOUJI) : ae->targetEffect;
    // The random 0 to 200 ms keeps simultaneous hits from starting together. With a 1000, entry
    // 400, lead -50, draw 100 and d 150 the effect starts at 1600.
    double start = a + shaftEntry(ae, b + 2) + lead + static_cast<double>(draw(0, 200)) + d;
    const bool disillusion = skill && num(skill->disillusion) == 1;
    // A projectile replaces that time: its target effect waits until the shot arrives. Disillusion
    // skills and the styles in keepShaftStyles stay on the time line.
    if (shot && !disillusion && !(role.body && keepShaftStyles.count(role.body->style))) start = shot->endTime;
    auto hit = FightData::createTargetEffectAnimation(ae, start, style, target);
    addEffect(*target, hit);
    // One target sound for the whole attack, at the start of the first hit effect laid.
    if (targetSound && role.sound && skill) {
      FightData::createSound(role, hit.first->startTime,
                             getActionSound(role.sound, text(skill->action_flag),
                                            static_cast<std::uint32_t>(num(skill->effect_index)), TARGET));
      targetSound = false;
    }
  }
}

// Shows a skill on a whole side as one projectile and one hit picture at the side's centre,
// whatever the number of targets.
void FightAnimationMgr::parseEffectColony(FightRole& role, const Action* /*action*/, const ActionEffect* ae, double a,
                                          const server::SkillRecord* skill) {
  if (!ae) return;
  const bool enemy = skill && num(skill->target_type) == 1;
  // The side that is struck. An unmirrored actor whose skill has target_type 1 gives true, the
  // mirrored side; any other target_type gives the actor's own side.
  const bool side = enemy ? !role.isMirror() : role.isMirror();
  FightRole* centre = fightRoleMgr().getByIndex(side, kCentreIndex);
  if (!ae->fireEffect.empty()) {
    auto fire = FightData::createEffectAnimation(ae, a + shaftEntry(ae, TIME_FIRE_EFFECT), ae->fireEffect, nullptr,
                                                 false)
                    .first;
    // It belongs to no fighter, so it is drawn on the common effect layer, for a fixed 230 ms.
    fire->sprite = fightDataMgr().getLayerEffect();
    fire->endTime = fire->startTime + 230;
    role.effectAnimationList.push_back(fire);
  }
  if (!ae->targetEffect.empty()) {
    std::string style, flag;
    auto hit = newAnimation<BodyAnimation>();
    // Start and end are equal until the effect is found; then the item's frame count gives the
    // length. A reference that cannot be split leaves a record without duration.
    hit->startTime = hit->endTime = a + shaftEntry(ae, TIME_HURT_EFFECT);
    hit->actionEffect = ae;
    hit->effectStyle = ae->targetEffect;
    if (splitEffectRef(ae->targetEffect, style, flag)) {
      hit->effectType = flag;
      hit->effect = fightFileMgr().getEffect(style);
      hit->effectItem = getEffectByFlag(hit->effect, flag);
      if (hit->effectItem) hit->endTime = hit->startTime + kEffectFrameMs * hit->effectItem->count;
    }
    hit->decorated = true;
    hit->role = &role;
    // The centre station may be empty or have no body; the actor's body then stands in.
    hit->proxyBody = centre && centre->filled() && centre->body ? centre->body : role.body;
    hit->mirror = side;
    hit->coord = centre ? centre->station.pos() : role.station.pos();
    // Queued on the actor, although it appears at the struck side.
    role.colonyAnimationList.push_back(hit);
    if (role.sound && skill) {
      FightData::createSound(role, hit->startTime,
                             getActionSound(role.sound, text(skill->action_flag),
                                            static_cast<std::uint32_t>(num(skill->effect_index)), TARGET));
    }
  }
}

// Gives the targets of one attack staggered delays in the order of the calls. With interval 150
// three struck targets get 0, 150 and 300 ms. The caller keeps the list for the whole attack and
// starts a new one for the next.
double FightAnimationMgr::parseInterval(const server::SkillRecord* skill, std::uint32_t actorGuid,
                                        std::uint32_t targetGuid, std::vector<std::uint32_t>& targets,
                                        const trans::SFightOrderTarget& line) {
  const double interval = skill ? num(skill->interval) : 0;
  // The actor itself and lines without a result take no place in the queue, so they do not delay
  // those after them.
  if (targetGuid == actorGuid || interval == 0 || line.fight_result == 0) return 0;
  targets.push_back(targetGuid);
  return static_cast<double>(targets.size() - 1) * interval;
}

// The highest fight_might of the log, or 0 when it has no lines.
int FightAnimationMgr::getMightMax(const trans::SFightLog& log) {
  int m = 0;
  for (const auto& line : log.orderTargetList) m = std::max(m, static_cast<int>(line.fight_might));
  return m;
}

// Sends home, in 300 ms, a fighter whose preview walked out for another skill than the one that
// came. The returned time is when the new approach may start; without a stored way back no time
// passes.
double FightAnimationMgr::compatibleSoldierSkill(double t, FightRole& role, const StepTiming& timing) {
  if (!timing.pathAnimation) return t;
  timing.pathAnimation->startTime = t;
  timing.pathAnimation->endTime = t + 300;
  role.pathAnimationList.push_back(timing.pathAnimation);
  return t + 300;
}

// Lets those who counter strike back at x, all starting at t. Without counter lines the timing
// stays at t, so the caller's chain loses no time.
StepTiming FightAnimationMgr::parseTalentAntiAttack(FightRole& x, const trans::SFightLog& log, double t) {
  StepTiming timing = newObject(t);
  const auto counters = getLogByAttr(log, {tc::kFightAttrAntiAttack, tc::kFightAttrCounter});
  if (counters.orderTargetList.empty()) return timing;
  // The counter lines do not carry the rage of x; it is taken from x's own line in the full log,
  // or stays 0.
  std::uint32_t rage = 0;
  for (const auto& line : log.orderTargetList) {
    if (line.guid == x.guid) {
      rage = line.rage;
      break;
    }
  }
  std::vector<FightRole*> struck;
  for (const auto& line : counters.orderTargetList) {
    FightRole* striker = fightRoleMgr().getRole(line.guid);
    if (!striker) continue;
    const server::SkillPtr skill = striker->getNormalSkill(1);
    const Action* action = skill ? getActionByFlag(striker->body, text(skill->action_flag)) : nullptr;
    const ActionEffect* ae = getActionEffect(action, static_cast<std::uint32_t>(skill ? num(skill->effect_index) : 0));
    if (!ae) continue;
    // A striker with several counter lines plays its attack and name once; each line still lands
    // its own hit below.
    if (std::find(struck.begin(), struck.end(), striker) == struck.end()) {
      struck.push_back(striker);
      timing = setAck(*striker, action, ae, skill.get(), t);
      FightRole::deferAnimation(striker->skillAnimationList,
                                FightData::createSkillName(striker, timing.ackTime, 6, nullptr, nullptr, std::nullopt,
                                                           std::nullopt, ""));
    }
    // A counter line bears the striker's guid, but the hit lands on x. A new line is built with x
    // as its target and the counter's hp, might, value and odds.
    trans::SFightOrderTarget hit;
    hit.guid = x.guid;
    hit.attr = x.fightSoldier ? x.fightSoldier->attr : 0;
    hit.rage = rage;
    hit.hp = line.hp;
    hit.fight_might = line.fight_might;
    hit.fight_value = line.fight_value;
    hit.totem_value = line.totem_value;
    hit.odd_list = line.odd_list;
    hit.odd_list_triggered = line.odd_list_triggered;
    hit.fight_result = static_cast<std::uint16_t>(tc::kFightDicHP);
    hit.fight_type = static_cast<std::uint16_t>(tc::kFightCommon);
    parseTargetRole(*striker, ae, x, hit, t, 0, skill.get());
    // Wrapped as a log of one line with the striker as actor, so that parseEffect treats it like
    // any other attack.
    trans::SFightLog one;
    one.round = log.round;
    one.order.guid = striker->guid;
    one.order.order_id = static_cast<std::uint32_t>(skill->id);
    one.order.order_level = static_cast<std::uint16_t>(skill->level);
    one.orderTargetList = {hit};
    parseEffect(*striker, action, ae, one, timing.ackTime, skill.get());
  }
  return timing;
}

}  // namespace game::fight
