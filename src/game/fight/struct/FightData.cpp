/*
 * Turns fight log entries and effect definitions into timed records for playback. The factories
 * stamp start and end times in milliseconds and work out positions from the roles' stations. Some
 * records are only returned, so the caller has to queue them; sounds, projectiles, summons and
 * model changes are also put on a list here. makeEffect and fire do the shared work: the
 * projectile methods call fire, then retime the target's bruise to the flight and add a sound. An
 * unresolved effect gives a record without length, while an unresolved projectile gives null.
 */
#include "game/fight/struct/FightData.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/LogMgr.h"
#include "core/Services.h"
#include "game/fight/FightDataMgr.h"
#include "game/fight/SecondSummons.h"
#include "game/fight/ports/FightViews.h"
#include "game/fight/struct/FightRole.h"
#include "game/fight/struct/FightRoleMgr.h"
#include "server/battle/FightTypes.h"
#include "trans/gen/Constants.h"

namespace game::fight {

namespace tc = trans::consts;

namespace {

// The layer an effect of that item is drawn on for a role: none without a view, the
// front layer for `layer` 0, the back layer otherwise.
engine::NodePtr roleLayer(const FightRole* role, bool back) {
  if (!role || !role->playerView) return nullptr;
  return back ? role->playerView->backgroundLayer() : role->playerView->sprite();
}

// Returns a record even when the style cannot be split or found; that one has no length and stays
// on the scene's effect layer. With an item, the length is its frame count times kEffectFrameMs.
std::shared_ptr<EffectAnimation> makeEffect(const ActionEffect* ae, double t, std::string_view style,
                                            FightRole* role, bool binding,
                                            std::shared_ptr<EffectAnimation>* bound) {
  auto r = newAnimation<EffectAnimation>();
  r->startTime = r->endTime = t;
  r->actionEffect = ae;
  r->effectStyle = std::string(style);
  r->mirror = false;
  r->sprite = fightDataMgr().getLayerEffect();
  std::string name, flag;
  if (!splitEffectRef(style, name, flag)) return r;
  r->effectType = flag;
  r->effect = fightFileMgr().getEffect(name);
  if (!r->effect) return r;
  r->effectItem = getEffectByFlag(r->effect, flag);
  r->endTime = r->effectItem ? t + kEffectFrameMs * r->effectItem->count : t;
  if (r->effectItem && role) {
    r->sprite = roleLayer(role, r->effectItem->layer != 0);
    // The bound effect is made with binding false, so a binding of its own is not followed and the
    // recursion ends after one level. It is then drawn on the back layer, whatever layer its own
    // item names.
    if (binding && bound && !r->effectItem->binding.empty()) {
      *bound = makeEffect(ae, t, r->effectItem->binding, role, false, nullptr);
      (*bound)->sprite = roleLayer(role, true);
    }
  }
  return r;
}

double len(engine::Vec2 v) { return std::sqrt(v.x * v.x + v.y * v.y); }

// Outwards: +x for a role on the right side, -x on the left.
double outwards(const FightRole& role) { return role.isMirror() ? 1 : -1; }

// Queues the projectile on the shooter, or returns null with nothing queued when the fire effect
// is absent or has no definition. A role without a body counts its offsets as zero.
std::shared_ptr<EffectAnimation> fire(double start, FightRole& shooter, FightRole& target, const Action* action,
                                      const ActionEffect* ae, int pos) {
  if (!ae || ae->fireEffect.empty()) return nullptr;
  std::string name, flag;
  if (!splitEffectRef(ae->fireEffect, name, flag)) return nullptr;
  const Effect* def = fightFileMgr().getEffect(name);
  const EffectItem* item = getEffectByFlag(def, flag);
  if (!item) return nullptr;
  const double shooterBodyX = shooter.body ? shooter.body->bodyX : 0;
  const double shooterBodyY = shooter.body ? shooter.body->bodyY : 0;
  const double targetBodyY = target.body ? target.body->bodyY : 0;
  const engine::Vec2 d{item->coordX - shooterBodyX, targetBodyY - shooterBodyY};
  const engine::Vec2 aim{target.station.x(), target.station.y() - d.y};
  const bool left = !shooter.isMirror();
  // The horizontal offset is mirrored with the side: with coordX 80 and bodyX 30, a left shooter
  // at x 200 launches from 250 and a mirrored one from 150.
  const engine::Vec2 launch{shooter.station.x() + (left ? d.x : -d.x), shooter.station.y()};

  auto r = newAnimation<EffectAnimation>();
  r->projectile = true;
  r->actionEffect = ae;
  r->effectStyle = ae->fireEffect;
  r->effectType = flag;
  r->effect = def;
  r->effectItem = item;
  r->sprite = fightDataMgr().getLayerEffect();
  const double dx = std::abs(launch.x - aim.x);
  if (launch.y == aim.y || dx == 0) {
    // A vertical shot takes the limit of the slope formula below, which would divide by zero here.
    r->angle = launch.y == aim.y ? 0 : (left == (launch.y > aim.y) ? 90 : -90);
  } else {
    // The sign depends on the side: a falling shot gets a positive angle from the left and a
    // negative one from the right. From the left, a fall of 100 over 200 gives atan(0.5), about
    // 26.6 degrees.
    const double rise = left ? launch.y - aim.y : aim.y - launch.y;
    r->angle = std::atan(rise / dx) * 180 / std::numbers::pi;
  }
  r->startPT = {0, 0};
  r->endPT = aim - launch;
  r->line = action ? action->line : 0;
  r->mirror = !target.isMirror();
  r->startTime = start + shaftEntry(ae, pos);
  // The speed is fixed, so the time grows with distance: points divided by points per frame give
  // frames, which kEffectFrameMs turns into milliseconds.
  r->endTime = r->startTime + len(r->endPT) / FightData::kProjectilePointsPerFrame * kEffectFrameMs;
  shooter.effectAnimationList.push_back(r);
  return r;
}

// Moves the target's last bruise to a new start, with the gap between shaft entries pos + 2 and
// pos + 3 as its length. It creates none, so the bruise has to exist before the projectile is
// parsed.
void retimeBruise(FightRole& target, double start, const ActionEffect* ae, int pos) {
  if (auto bruise = target.getLastAction("bruise")) {
    const double span = shaftEntry(ae, pos + 3) - shaftEntry(ae, pos + 2);
    bruise->startTime = start;
    bruise->endTime = start + span;
  }
}

}  // namespace

// The frame is rounded up and kept within 0 and total: with 10 frames between 100 and 300, t = 150
// gives 2.5 and so frame 3. A record without a positive length counts as finished, which also
// avoids a division by zero.
int FightData::getNowFrame(const Animation& record, int total, double t) {
  const double span = record.endTime - record.startTime;
  if (span <= 0) return total;
  double f = total * (t - record.startTime) / span;
  if (f > total) f = total;
  if (f < 0) f = 0;
  return static_cast<int>(std::ceil(f));
}

bool FightData::isIndex(const std::vector<double>& list, std::initializer_list<double> values) {
  for (double v : values) {
    if (std::find(list.begin(), list.end(), v) != list.end()) return true;
  }
  return false;
}

std::shared_ptr<ActionAnimation> FightData::createActionAnimation(const Action* action, double t) {
  auto r = newAnimation<ActionAnimation>();
  r->action = action;
  r->type = action ? action->flag : "stand";
  r->startTime = t;
  r->endTime = getActionEndTime(action, t);
  return r;
}

FightData::EffectPair FightData::createEffectAnimation(const ActionEffect* ae, double t, std::string_view style,
                                                       FightRole* role, bool binding) {
  EffectPair out;
  out.first = makeEffect(ae, t, style, role, binding, &out.second);
  return out;
}

FightData::EffectPair FightData::createTargetEffectAnimation(const ActionEffect* ae, double t,
                                                             std::string_view style, FightRole* role) {
  auto out = createEffectAnimation(ae, t, style, role, true);
  // Needs no null check, because makeEffect returns a record even for an unusable style. The bound
  // effect in second is not marked as a target effect.
  out.first->mirror = true;
  out.first->targetEffect = true;
  return out;
}

// Changes the given record in place and returns the caller's own reference. Position and body fall
// back to the role separately, so a centre role without a body still supplies the position.
const std::shared_ptr<BodyAnimation>& FightData::createColonyBuffAnimation(const std::shared_ptr<BodyAnimation>& record,
                                                                           FightRole& role) {
  record->decorated = true;
  record->mirror = role.isMirror();
  record->role = &role;
  FightRole* centre = fightRoleMgr().getByIndex(role.isMirror(), kCentreIndex);
  record->proxyBody = centre && centre->body ? centre->body : role.body;
  record->coord = centre ? centre->station.pos() : role.station.pos();
  return record;
}

// The role only supplies the layer; the record's role field is left to the caller, as
// createCallAnimation shows. Without a flag, the effect's normal item is used.
std::shared_ptr<BodyAnimation> FightData::createBodyAnimation(double t, const trans::SFightOddSet& oddSet, OddRow odd,
                                                              const Effect* effect, FightRole* role,
                                                              std::optional<std::string> flag) {
  auto r = newAnimation<BodyAnimation>();
  r->startTime = t;
  r->endTime = 0;
  r->oddSet = oddSet;
  r->odd = std::move(odd);
  r->sprite = roleLayer(role, false);
  if (!effect) return r;
  r->effect = effect;
  r->effectItem = flag ? getEffectByFlag(effect, *flag) : getEffectNormal(effect);
  if (!r->effectItem) return r;
  r->effectType = r->effectItem->flag;
  // Only layer 1 goes to the back here, while makeEffect sends every nonzero layer there.
  if (r->effectItem->layer == 1) r->sprite = roleLayer(role, true);
  return r;
}

std::shared_ptr<NumberAnimation> FightData::createSubValueAnimation(const trans::SFightOrderTarget& entry, double t) {
  auto r = newAnimation<NumberAnimation>();
  r->orderTarget = entry;
  r->fight_result = entry.fight_result;
  r->fight_type = entry.fight_type;
  const double v = entry.fight_value;
  // Only healing stays positive; a result of any other kind is negated, so a hit of 120 is stored
  // as -120. Working in double keeps an unsigned amount from wrapping.
  r->fight_value = r->hp = entry.fight_result == tc::kFightAddHP ? v : -v;
  r->rage = entry.rage;
  r->startTime = t;
  r->endTime = t + 850;
  // The number lasts 850 ms unless it is a common hit with a nonzero might (1050) or a critical
  // (1350), whether that heals or hurts.
  if (entry.fight_type == tc::kFightCommon && entry.fight_result == tc::kFightDicHP && entry.fight_might != 0) {
    r->endTime = t + 1050;
  } else if (entry.fight_type == tc::kFightCrit) {
    r->endTime = t + 1350;
  }
  return r;
}

// Places the called units, queues the change on the summoner and returns the change's end time.
// Here fight_value holds a unit's guid, not an amount, and secondSummon may name another; zero
// means none. A unit that cannot be placed is skipped and the others still appear.
double FightData::createCallAnimation(double t, const trans::SFightOrderTarget& entry, FightRole& summoner, int kind) {
  auto r = newAnimation<ChangeAnimation>();
  r->startTime = t;
  r->endTime = t + 10;
  r->attr = kind;
  auto& mgr = fightDataMgr();
  auto& roles = fightRoleMgr();
  std::vector<FightRole*> called;
  for (std::uint32_t g : {entry.fight_value, secondSummon(entry.guid, entry.fight_value)}) {
    if (g == 0) continue;
    const server::SFightSoldier* unit = mgr.theFight ? mgr.theFight->findSoldier(g) : nullptr;
    if (!unit) {
      core::logMgr().error("召唤的单位不存在:", g);
      continue;
    }
    if (unit->fight_index > 8) {
      core::logMgr().error("召唤的单位站位无效:", g, unit->fight_index);
      continue;
    }
    FightRole* role = roles.getByIndex(summoner.isMirror(), static_cast<int>(unit->fight_index));
    if (!role || !summoner.playerInfo) continue;
    role->attrCall(mgr.getLayerRole(), t, *summoner.playerInfo, unit->toRecord());
    called.push_back(role);
  }
  // The list shares this record, so the new times set below reach it too. Without a "call1" action
  // and its effect, it keeps the 10 ms window from t.
  summoner.callChangeAnimationList.push_back(r);
  const Action* call = getActionByFlag(summoner.body, "call1");
  const ActionEffect* ae = getActionEffect(call, 0);
  if (call && ae) {
    if (playSummonAction) playSummonAction(summoner, *call, t);
    r->startTime = t + shaftEntry(ae, TIME_HURT_ACTION_START);
    r->endTime = r->startTime + 10;
    std::string name, flag;
    if (splitEffectRef(ae->targetEffect, name, flag)) {
      if (const Effect* def = fightFileMgr().getEffect(name)) {
        for (FightRole* role : called) {
          trans::SFightOddSet add;
          add.set_type = tc::kObjectAdd;
          auto body = createBodyAnimation(r->startTime, add, BodyOdd::once(name), def, role, std::nullopt);
          body->role = role;
          role->filterBodyEffectAdd(body);
        }
      }
    }
  }
  return r->endTime;
}

// bgChangeTime is in seconds, so 1.5 becomes 1500 ms. The record is not queued here, unlike the
// one from createChangeModelAnimation.
std::shared_ptr<ChangeAnimation> FightData::createAttrChangeAnimation(double t, const trans::SFightSoldier& unit) {
  auto r = newAnimation<ChangeAnimation>();
  r->attr = 1;
  r->soldier = unit;
  r->startTime = t;
  r->endTime = t + 1000 * fightDataMgr().bgChangeTime();
  return r;
}

std::shared_ptr<ChangeAnimation> FightData::createChangeModelAnimation(double t, FightRole& role,
                                                                       const std::string& style) {
  auto r = newAnimation<ChangeAnimation>();
  r->attr = 3;
  r->style = style;
  r->startTime = r->endTime = t;
  role.callChangeAnimationList.push_back(r);
  return r;
}

// A null entry queues nothing, so the result of a sound lookup can be passed straight in. The
// entry's time is a delay added to t.
std::shared_ptr<SoundAnimation> FightData::createSound(FightRole& role, double t, const EffectSound* entry) {
  if (!entry) return nullptr;
  auto r = newAnimation<SoundAnimation>();
  r->sound = entry->sound;
  r->startTime = r->endTime = t + entry->time;
  role.soundAnimationList.push_back(r);
  return r;
}

void FightData::createSceneSound(double /*t*/, const std::string& sound) {
  auto r = newAnimation<SceneSoundAnimation>();
  r->file = "talk";
  r->sound = sound;
  fightDataMgr().sceneSoundAnimationList.push_back(r);
}

std::shared_ptr<TextAnimation> FightData::createSkillName(FightRole* role, double t, int kind, server::SkillPtr skill,
                                                          server::OddPtr odd, std::optional<trans::SFightOdd> fightOdd,
                                                          std::optional<server::Pair> pair, std::string text) {
  auto r = newAnimation<TextAnimation>();
  r->attr = kind;
  r->role = role;
  r->skill = std::move(skill);
  r->odd = std::move(odd);
  r->fightOdd = std::move(fightOdd);
  r->s2 = pair;
  r->val = std::move(text);
  r->startTime = t;
  r->endTime = t + (kind == 0 ? 1225 : 1350);
  return r;
}

// First of three drop stages. It makes the item view that the later stages are handed, and ends
// exactly where the second starts, provided both get the same role and offset.
std::shared_ptr<DropAnimation> FightData::createItemRewardFloor1(FightRole& role, double t, double gravity,
                                                                 double offset, const trans::S3UInt32& coin) {
  auto r = newAnimation<DropAnimation>();
  r->attr = 1;
  r->gravity = gravity;
  r->offset = offset;
  r->role = &role;
  r->startPT = role.station.pos();
  r->endPT = {role.station.x() + outwards(role) * (kDropOut1 + offset), role.station.y() + kDropUp1};
  r->itemView = fightViews().itemView(coin);
  r->startTime = t;
  r->endTime = t + 400;
  return r;
}

std::shared_ptr<DropAnimation> FightData::createItemRewardFloor2(FightRole& role, double t, double gravity,
                                                                 double offset, engine::NodePtr view) {
  auto r = newAnimation<DropAnimation>();
  r->attr = 2;
  r->gravity = gravity;
  r->offset = offset;
  r->role = &role;
  const double out = outwards(role);
  r->startPT = {role.station.x() + out * (kDropOut1 + offset), role.station.y() + kDropUp1};
  // The offset counts a second time here, so an offset of 10 ends 20 points further out than an
  // offset of 0.
  r->endPT = {r->startPT.x + out * (kDropOut2 + offset), r->startPT.y};
  r->itemView = std::move(view);
  r->startTime = t;
  r->endTime = t + 300;
  return r;
}

std::shared_ptr<DropAnimation> FightData::createItemRewardFloor3(FightRole& role, double t, double gravity,
                                                                 double offset, engine::NodePtr view) {
  auto r = newAnimation<DropAnimation>();
  r->attr = 3;
  r->gravity = gravity;
  r->offset = offset;
  r->role = &role;
  r->startPT = {role.station.x() + outwards(role) * (kDropOut3 + offset), role.station.y()};
  if (const auto& box = fightDataMgr().box) {
    const auto size = box->getContentSize();
    // Aims at the middle of the box: position (600, 20) and size 80 by 60 give (640, 50). Without
    // a box the item stays in place for the 500 ms.
    r->endPT = box->getPosition() + engine::Vec2{size.width / 2, size.height / 2};
  } else {
    r->endPT = r->startPT;
  }
  r->itemView = std::move(view);
  r->startTime = t;
  r->endTime = t + 500;
  return r;
}

// Picks a slot or unit on the field and lays a 300 ms path between it and the role's station.
// Without a role or a destination, the record has no length and hasPoints is not set.
std::shared_ptr<PathAnimation> FightData::createPathAnimation(double t, FightRole* role, const Action* action,
                                                              const trans::SFightLog* log,
                                                              const server::SkillRecord* skill, bool back) {
  auto r = newAnimation<PathAnimation>();
  r->startTime = r->endTime = t;
  r->pathLong = 40;
  if (!role) return r;
  auto& roles = fightRoleMgr();
  const bool enemySide = !role->isMirror();
  const double cond = skill ? skill->target_range_cond.value_or(0) : 0;
  const double count = skill ? skill->target_range_count.value_or(0) : 0;
  FightRole* dest = nullptr;
  if (cond == 2 || (cond == 11 && count >= 2)) {
    dest = roles.getByIndex(enemySide, kCentreIndex);
  } else if (cond >= 4 && cond <= 8) {
    std::vector<double> indices;
    if (log) {
      for (const auto& target : log->orderTargetList) {
        FightRole* tr = roles.getRole(target.guid);
        if (tr && tr->isMirror() == enemySide) indices.push_back(tr->index());
      }
    }
    std::sort(indices.begin(), indices.end());
    // Slots with the same remainder by 3 form a group, and the run goes to the group's middle
    // slot. The first match wins, so targets at 4 and 6 give slot 3. An empty list, as without a
    // log, gives 5.
    const int idx = isIndex(indices, {0, 3, 6}) ? 3 : isIndex(indices, {1, 4, 7}) ? 4 : 5;
    dest = roles.getByIndex(enemySide, idx);
  } else if (log) {
    for (const auto& target : log->orderTargetList) {
      // The acting unit can be among its own targets; it is passed over so that it does not run to
      // itself.
      if (target.guid != log->order.guid) {
        dest = roles.getRole(target.guid);
        break;
      }
    }
  }
  if (!dest) return r;
  const double focus = (action ? action->targetFocusX : 0) - (role->body ? role->body->bodyX : 0);
  const engine::Vec2 meet{dest->station.destX(focus), dest->station.y() - 3};
  const double s = role->isMirror() ? -1 : 1;
  r->hasPoints = true;
  if (!back) {
    r->startPT = role->station.pos();
    r->endPT = meet;
    // The extra points lie 50 points inside each end: a left role going from x 100 to 500 gets 150
    // and 450, and on the way back 450 and 150.
    r->startPTto = {r->startPT.x + 50 * s, r->startPT.y};
    r->endPTto = {r->endPT.x - 50 * s, r->endPT.y};
  } else {
    r->startPT = meet;
    r->endPT = role->station.pos();
    r->startPTto = {r->startPT.x - 50 * s, r->startPT.y};
    r->endPTto = {r->endPT.x + 50 * s, r->endPT.y};
  }
  r->endTime = t + 300;
  return r;
}

// Same shape as in createPathAnimation, but between points the caller has already worked out; side
// is true for a mirrored role.
std::shared_ptr<PathAnimation> FightData::setPath(double t, engine::Vec2 from, engine::Vec2 to, bool side, bool back) {
  auto r = newAnimation<PathAnimation>();
  r->startTime = t;
  r->endTime = t + 300;
  r->pathLong = 40;
  r->hasPoints = true;
  r->startPT = from;
  r->endPT = to;
  const double s = side ? -1 : 1;
  r->startPTto = {from.x + (back ? -50 : 50) * s, from.y};
  r->endPTto = {to.x + (back ? 50 : -50) * s, to.y};
  return r;
}

std::shared_ptr<PathAnimation> FightData::createPathOffsetAnimation(double t, FightRole& /*role*/,
                                                                    engine::Vec2 /*point*/) {
  auto r = newAnimation<PathAnimation>();
  r->startTime = r->endTime = t;
  r->pathLong = 40;
  return r;
}

// The window opens at the hurt start and closes three shaft entries after the one getMight gives
// for the hit count. The offset leads sideways away from the opposing side; without an effect the
// record has no length.
std::shared_ptr<PathAnimation> FightData::createDodgeDisplacement(FightRole& role, double t, const ActionEffect* ae,
                                                                  int hits, int phase) {
  auto r = newAnimation<PathAnimation>();
  r->startTime = r->endTime = t;
  if (ae) {
    r->startTime = t + shaftEntry(ae, TIME_HURT_ACTION_START);
    r->endTime = t + shaftEntry(ae, getMight(ae, hits) + 3);
  }
  r->pathLong = 40;
  r->attr = phase;
  r->endPT = role.station.pos();
  r->dodgeOffset = role.isMirror() ? engine::Vec2{50, 25} : engine::Vec2{-50, 25};
  return r;
}

// The start and both inner points coincide, four times footY below the station: with footY 30 and
// a station at y 200 that is y 80. The boss thus comes straight up to its place. Without a body,
// start and end are the same point.
std::shared_ptr<PathAnimation> FightData::createSceneBossPathAnimation(double t, FightRole& role, double end) {
  auto r = newAnimation<PathAnimation>();
  r->startTime = t;
  r->endTime = end;
  r->pathLong = 680;
  r->alpha = true;
  r->hasPoints = true;
  const double footY = role.body ? role.body->footY : 0;
  const engine::Vec2 below{role.station.x(), role.station.y() - 4 * footY};
  r->startPT = r->startPTto = r->endPTto = below;
  r->endPT = role.station.pos();
  return r;
}

std::shared_ptr<EffectAnimation> FightData::parseFire(double t, FightRole& shooter, FightRole& target,
                                                      const Action* action, const ActionEffect* ae, double delay,
                                                      int pos, bool noSound) {
  auto r = fire(t + delay, shooter, target, action, ae, pos);
  if (!r) return nullptr;
  // The bruise begins 50 ms before the projectile lands. Reading ae is fine from here on, since
  // fire returns null for a null one.
  retimeBruise(target, r->endTime - 50, ae, pos);
  if (!noSound && shooter.sound && action) {
    createSound(shooter, r->startTime, getActionSound(shooter.sound, action->flag, ae->index, FIRE));
  }
  return r;
}

std::shared_ptr<EffectAnimation> FightData::parseFireTotem(double totemTime, double runTime, FightRole& totem,
                                                           FightRole& target, const Action* action,
                                                           const ActionEffect* ae, double delay, int pos) {
  auto r = fire(totemTime + delay, totem, target, action, ae, pos);
  if (!r) return nullptr;
  // Two clocks meet here: the projectile is timed from totemTime, the bruise from runTime. That is
  // why the flight's length is added and not its end time. With a shaft entry of 300, a runTime of
  // 2000 and a flight of 400, the bruise starts at 2700.
  retimeBruise(target, shaftEntry(ae, TIME_ACK_ACTION) + runTime + (r->endTime - r->startTime), ae, pos);
  if (totem.sound && action) {
    createSound(totem, r->startTime, getActionSound(totem.sound, action->flag, ae->index, FIRE));
  }
  return r;
}

FightData& fightData() { return core::use<FightData>(); }

}  // namespace game::fight
