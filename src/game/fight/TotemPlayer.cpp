// The totem player: the queue of casts, its tick on the totem clock, the no-target texts,
// the totem runner, the cooldown rounds and the ready glow.
#include <algorithm>
#include <cmath>
#include <string>

#include "core/LogMgr.h"
#include "core/Services.h"
#include "game/fight/FightDataMgr.h"
#include "game/fight/FightRules.h"
#include "game/fight/FightTotemMgr.h"
#include "game/fight/RoleRunners.h"
#include "game/fight/RunnerParts.h"
#include "game/fight/SecondSummons.h"
#include "game/fight/ports/FightHud.h"
#include "game/fight/struct/FightData.h"
#include "game/fight/struct/FightRole.h"
#include "game/fight/struct/FightRoleMgr.h"
#include "game/fight/view/FightEffectMgr.h"
#include "game/fight/view/FightNumberMgr.h"
#include "game/fight/view/FightTextMgr.h"
#include "game/fight/view/UIRoleForFight.h"
#include "platform/engine/Director.h"
#include "server/battle/FightTypes.h"
#include "trans/gen/Constants.h"

namespace game::fight {

namespace tc = trans::consts;

// The slot is returned by reference, but the callers here copy the pointer, which keeps the HUD
// alive while they use it. It can be empty, so each use tests it.
std::shared_ptr<FightHud>& currentHud();

namespace {

using namespace runner;

// No logs at all and an empty list come out the same, and parseTotem takes both as "no cast".
std::vector<trans::SFightLog> records(const std::optional<server::FightLogs>& logs) {
  std::vector<trans::SFightLog> out;
  if (!logs) return out;
  for (const auto& l : *logs) out.push_back(layLog(l));
  return out;
}

// A design cell read as a whole round count (bad cells: 0).
std::uint32_t rounds(const server::Number& n) {
  // The range is tested before the cast, so a negative or huge cell cannot become a wild round
  // count. Fractions are cut off: 2.7 gives 2, while -1 and 100000 give 0.
  const double v = n.value_or(0);
  return v >= 0 && v < 100000 ? static_cast<std::uint32_t>(v) : 0;
}

// Moves a view's node under another layer, keeping it alive.
void reparent(const engine::NodePtr& node, const engine::NodePtr& layer) {
  // The test for the same parent lets idle call this on every tick of a cast: after the first move
  // it does nothing. The shared pointer held by the caller keeps the node while it has no parent.
  if (!node || !layer || node->getParent() == layer) return;
  node->removeFromParent(false);
  layer->addChild(node);
}

}  // namespace

// ---- the queue ---------------------------------------------------------------------------

double FightTotemMgr::parseTotem(double start, FightRole& role, const std::optional<std::vector<trans::SFightLog>>& given,
                                 bool force) {
  auto& mgr = fightDataMgr();
  // The steps from here to the test for empty logs return start unchanged, so a totem that cannot
  // cast leaves the queue and its cooldown as they were.
  server::SFightSoldier* unit = mgr.theFight ? mgr.theFight->findSoldier(role.guid) : nullptr;
  if (!unit) return start;
  // The cooldown holds back only the side that is not mirrored, and force overrides it.
  if (!force && !role.isMirror() && role.totemCool > 0) return start;
  // Logs handed in are played as they are. Otherwise the fight is asked for the cast, and only
  // after the cooldown test has passed.
  std::vector<trans::SFightLog> logs = given ? *given : records(mgr.theFight->useTotemSkill(*unit));
  if (logs.empty()) return start;
  auto& translator = fightAnimationMgr();
  auto& roles = fightRoleMgr();
  double end = start;
  std::uint32_t round = 0;
  for (const auto& log : logs) {
    // Logs play one after another, each starting where the last one ended: from 1000, a first log
    // ending at 3000 makes the second start at 3000. A log that fails to parse returns its own
    // start and takes no time.
    const auto [e, caster] = parseLog(end, log);
    end = std::max(end, e);
    round = log.round;
    for (const auto& line : log.orderTargetList) {
      FightRole* target = roles.getRole(line.guid);
      if (!target) continue;
      // Pending energy records on the target's whole side are dropped. Within one log this comes
      // before the caster's new record is added below, so that record is not swept away with them.
      for (FightRole* r : target->isMirror() ? roles.getRight() : roles.getLeft()) r->totemValueAnimationList.clear();
    }
    if (!caster) continue;
    if (caster->camp == translator.camp) {
      const auto skill = server::findSkill(log.order.order_id, log.order.order_level);
      const double cost = skill ? std::clamp(skill->self_costtotem.value_or(0), 0.0, 1000.0) : 0;
      // Cost and remainder are both kept within 0..1000: 300 left with a cost of 500 gives 0, not
      // a negative value that the unsigned cast below could not hold. The stored and the displayed
      // value are set together.
      const double value = std::clamp(translator.leftTotemValue - cost, 0.0, 1000.0);
      translator.leftTotemValue = translator.AnimationleftTotemValue = value;
      auto energy = newAnimation<TotemValueAnimation>();
      // Stamped with the start of the whole cast, not with the start of this log.
      energy->startTime = energy->endTime = start;
      energy->value = static_cast<std::uint32_t>(value);
      caster->filterTotemValue(energy);
    }
    translator.parseKillTarget(start, *caster, log);
  }
  // One record covers all logs of the cast. Its list gathers the totem, the targets and the
  // holders of status changes by guid, so each role is there once; idle uses it to lift them above
  // the black sheet and to put them back.
  auto rec = newAnimation<TotemAnimation>();
  rec->startTime = start;
  rec->endTime = end;
  rec->role = &role;
  rec->log = logs;
  rec->order = logs.back().order;
  rec->list[role.guid] = &role;
  for (const auto& log : logs) {
    for (const auto& line : log.orderTargetList) {
      if (FightRole* r = roles.getRole(line.guid)) rec->list[line.guid] = r;
      for (const auto& change : line.odd_list) {
        if (FightRole* r = roles.getRole(change.guid)) rec->list[change.guid] = r;
        if (change.fightOdd.status_id == disillusion) {
          // The counter goes up with each entry, the list holds each guid once: two awakenings on
          // one fighter give 2 and a single guid.
          ++rec->disillusion;
          rec->disillusionList[change.guid] = 1;
        }
      }
    }
  }
  totemAnimationList.push_back(rec);
  // Has to be set before the call below, which works out the new cooldown from it.
  role.lastSkillRound = round;
  updateTotemCoolRound(role, round);
  core::logMgr().log("debug", "图腾使用技能：" + (role.fightSoldier ? role.fightSoldier->name : std::string()));
  return end;
}

// One tick on the totem clock, returning whether a cast is on screen. The order matters: running
// casts set flagTotem first, then the totems run and read it, and only then are finished casts
// removed, so a cast's last records still play while its roles are on the black layer.
bool FightTotemMgr::idle(double now, std::uint32_t round) {
  auto& mgr = fightDataMgr();
  // Cleared on each tick and set again by any cast that is running, so lock and flag fall away by
  // themselves when the last cast is gone.
  flagTotem = false;
  mgr.totem_btn_right_lock = false;
  auto hud = currentHud();
  // The no-target texts.
  playList(
      othersAnimationList, endedBefore(now), startedBefore(now),
      [&](TotemOthersAnimation& r, std::size_t) {
        if (hud && r.role) hud->setTotemTextVisible(r.role->guid, true);
        return true;
      },
      [&](TotemOthersAnimation& r) {
        if (hud && r.role) hud->setTotemTextVisible(r.role->guid, false);
      });
  engine::NodePtr sheet = hud ? hud->getTotemBlackView() : nullptr;
  // The casts that ended are taken off after the totems ran.
  const auto finished =
      playPass(totemAnimationList, endedBefore(now), startedBy(now), [&](TotemAnimation& r, std::size_t) {
        flagTotem = true;
        mgr.totem_btn_right_lock = true;
        // The sheet goes in only while it has no parent, so overlapping ticks or casts do not add
        // it twice.
        if (sheet && !sheet->getParent()) mgr.getLayerBlackground()->addChild(sheet);
        for (const auto& [guid, role] : r.list) reparent(nodeOf(*role), mgr.getLayerBlackRole());
        return true;
      });
  std::vector<FightRole*> totems;
  for (const auto& r : fightRoleMgr()) {
    // Totems without a node are left out: with nothing to draw on, neither their records nor their
    // cooldown move in this tick.
    if (r->checkAttr(tc::kAttrTotem) && nodeOf(*r)) totems.push_back(r.get());
  }
  int n = 0;
  for (FightRole* z : FightDataMgr::sort(totems)) {
    ++n;
    // Draw order follows the sorted order, starting at 1, so later totems stand in front of
    // earlier ones.
    if (auto node = nodeOf(*z)) node->setLocalZOrder(n);
    runAnythings(now, *z);
    updateTotemCoolRound(*z, round);
  }
  // Goes from the back, so that erasing one index leaves the smaller ones valid: with 0 and 2
  // finished, 2 is erased first and 0 still points at its record.
  for (auto it = finished.rbegin(); it != finished.rend(); ++it) {
    // This copy of the pointer keeps the record alive after it is erased, since its list and
    // awakenings are still needed below.
    auto rec = totemAnimationList[*it];
    totemAnimationList.erase(totemAnimationList.begin() + static_cast<std::ptrdiff_t>(*it));
    if (sheet) sheet->removeFromParent(false);
    for (const auto& [guid, role] : rec->list) reparent(nodeOf(*role), mgr.getLayerRole());
    parseDisillusionAnimation(*rec);
    // The awakening step can be followed by the end of the fight. The remaining indices are then
    // left unused, since the list they belong to may have been emptied.
    if (!mgr.fighting()) break;
  }
  // releaseAll can leave the flag without a value, which counts as no cast running.
  return flagTotem.value_or(false);
}

// Works out how many rounds the totem still has to wait, stores that in the role and returns it. A
// role that is no totem, or has no soldier or skill, gets 0.
std::uint32_t FightTotemMgr::updateTotemCoolRound(FightRole& role, std::uint32_t round) {
  if (!role.fightSoldier || !role.checkAttr(tc::kAttrTotem) || !role.skill) return role.totemCool = 0;
  auto& mgr = fightDataMgr();
  // In fights of other types the fight's own unit is asked first. If it is missing or its check
  // says yes, the wait is 0 and the round arithmetic is skipped.
  if (mgr.fight_type != tc::kFightTypeCommonPlayer) {
    const server::SFightSoldier* unit = mgr.theFight ? mgr.theFight->findSoldier(role.guid) : nullptr;
    if (!unit || unit->checkTotemSkill()) return role.totemCool = 0;
  }
  const std::uint32_t startRound = rounds(role.skill->start_round);
  // A lastSkillRound of 0 means the totem has not cast yet, so only its start round counts: start
  // round 3 in round 1 leaves 2.
  if (role.lastSkillRound == 0) {
    role.totemCool = round < startRound ? startRound - round : 0;
    role.canSkillRound = startRound;
  } else {
    role.canSkillRound = role.lastSkillRound + rounds(role.skill->cooldown);
    // After a cast in round 2 with cooldown 3 the next is possible in round 5: round 4 leaves 1,
    // round 5 leaves 0. The comparison comes first because the numbers are unsigned and a plain
    // subtraction would wrap in later rounds.
    role.totemCool = role.canSkillRound > round ? role.canSkillRound - round : 0;
  }
  return role.totemCool;
}

// Switches the totem's ready look on or off. On lays a held action, a held glow and one flash; off
// closes the held actions and sends a delete for the glow.
void FightTotemMgr::parseTotemPower(FightRole& role, double now, bool ready) {
  auto& files = fightFileMgr();
  std::string style, flag;
  const bool glow = role.totem && splitEffectRef(role.totem->ready_animation.value_or(""), style, flag);
  const Effect* glowEffect = glow ? files.getEffect(style) : nullptr;
  auto pseudo = [&](const std::string& id) {
    // The glow has no status behind it, so a stand-alone row is built with the effect's style as
    // its id. Switching on and off build the same id, which ties the delete to the glow it ends.
    auto odd = std::make_shared<BodyOdd>();
    odd->id = id;
    odd->buffeffect = id;
    return odd;
  };
  if (!ready) {
    for (const auto& r : role.actionAnimationList) {
      // Only held actions have an end of 0; those with a set end run out by themselves.
      if (r->endTime == 0) r->endTime = now;
    }
    if (glowEffect) {
      trans::SFightOddSet del;
      del.set_type = tc::kObjectDel;
      del.guid = role.guid;
      role.filterBodyEffectBuff(FightData::createBodyAnimation(now, del, pseudo(style), glowEffect, &role, flag));
    }
    return;
  }
  const Action* faguang = getActionByFlag(role.body, "faguang");
  // Without this action the body gets no ready look at all, neither glow nor flash.
  if (!faguang) return;
  auto held = FightData::createActionAnimation(faguang, now);
  // Left open until the totem stops being ready or, in the runner, until a following action has
  // started.
  held->endTime = 0;
  role.filterAction(held);
  trans::SFightOddSet add;
  add.set_type = tc::kObjectAdd;
  add.guid = role.guid;
  if (glowEffect) {
    auto r = FightData::createBodyAnimation(now, add, pseudo(style), glowEffect, &role, flag);
    r->endTime = 0;
    r->role = &role;
    role.filterBodyEffectBuff(r);
  }
  const Effect* readyEffect = files.getEffect(fightconst::TOTEM_READY);
  const EffectItem* first = getEffectNormal(readyEffect);
  if (!first) return;
  auto once = FightData::createBodyAnimation(now, add, BodyOdd::once(std::string(fightconst::TOTEM_READY)), readyEffect,
                                             &role, std::nullopt);
  once->role = &role;
  // The flash lasts exactly one pass of its frames, so the end follows from the frame count of its
  // first item.
  once->endTime = now + kEffectFrameMs * first->count;
  role.filterBodyEffectOnce(once);
}

void FightTotemMgr::releaseAll() {
  totemAnimationList.clear();
  othersAnimationList.clear();
  flagTotem.reset();
  dearTime = 0;
}

// ---- the totem runner ----------------------------------------------------------------------

namespace {

// Plays the totem's actions and falls back to the rest pose when none is active. Held records have
// an end of 0 and do not match the removal test, so they stay in the list.
void totemActions(double now, FightRole& role, bool mirror) {
  auto& list = role.actionAnimationList;
  auto model = modelOf(role);
  bool active = false;
  playList(
      list, [now](const Animation& r) { return r.endTime > 0 && r.endTime < now; }, startedBefore(now),
      [&](ActionAnimation& r, std::size_t i) {
        // A held record (the ready glow) gives way to the next one once that has started.
        if (r.endTime == 0 && i + 1 < list.size() && list[i + 1]->startTime < now) return true;
        active = true;
        if (model) playAction(*model, role, r, mirror, now, [](const ActionAnimation& a, int frames, double t) {
            // The frame number counts from 1 and the model from 0, hence the - 1. With 10 frames a
            // result of 11 ends up at 9, the last frame; the inner max keeps the bounds in order
            // when there are no frames.
            const int f = FightData::getNowFrame(a, frames, t) - 1;
            return std::clamp(f, 0, std::max(0, frames - 1));
          });
        return true;
      },
      [](ActionAnimation&) {});
  if (active || !model) return;
  restPose(*model, role, mirror, now, role.dearTime < now);
}

void totemEffects(double now, FightRole& role, bool mirror) {
  auto* pool = effectPool();
  playList(
      role.effectAnimationList, endedBefore(now), startedBefore(now),
      [&](EffectAnimation& r, std::size_t) {
        FightRole& ref = r.role ? *r.role : role;
        // A view is taken from the pool when the record first plays and kept for the ticks after
        // that.
        if (!r.uiEffect && pool) pool->useEffect(r, r.sprite, &ref);
        auto effect = effectOf(r);
        if (!effect) return false;
        auto base = footOffset(ref.body, r.effectItem, mirror);
        if (r.projectile) {
          effect->setMirror(r.mirror);
          // A projectile adds the role's position to the foot offset, while other effects use the
          // offset alone.
          if (auto node = nodeOf(ref)) base = base + node->getPosition();
          flyStraight(*effect, base, r, now);
        } else {
          effect->setMirror(r.effectItem && r.effectItem->mirror == 1 ? false : mirror);
          effect->setPosition(base);
        }
        effect->attack(frameFor(r.startTime, r.endTime, effect->totalFrames, now), &r);
        return true;
      },
      returnEffect(pool));
}

void totemBodyEffects(double now, FightRole& role, bool mirror) {
  auto& list = role.bodyEffectAnimationList;
  auto* pool = effectPool();
  playList(
      list, closedBy(now), startedBefore(now),
      [&](BodyAnimation& r, std::size_t i) {
        if (r.oddSet.set_type == tc::kObjectDel) {
          // A delete record shows nothing. It ends the earlier records that match in both status
          // id and id, so another status of the same kind keeps its look.
          endEarlier(list, i, now, [&](const BodyAnimation& e) {
            return e.oddSet.fightOdd.status_id == r.oddSet.fightOdd.status_id &&
                   e.oddSet.fightOdd.id == r.oddSet.fightOdd.id;
          });
          return false;
        }
        FightRole& ref = r.role ? *r.role : role;
        if (!r.uiEffect && pool) pool->useEffect(r, bodyEffectParent(&ref, r), &ref);
        auto effect = effectOf(r);
        if (!effect) return false;
        showBodyEffect(*effect, r, ref.body, mirror, now);
        return true;
      },
      returnEffect(pool));
}

// Plays the cast's numbers and moves the bars of the fighters they belong to. It works with two
// clocks: the cast's own numbers follow now, the fighters' pending ones follow the run clock.
// onTop puts new numbers above the black sheet.
void totemNumbers(double now, FightRole& role, bool onTop) {
  auto& mgr = fightDataMgr();
  auto* numbers = numberPool();
  auto hud = currentHud();
  auto* fight = mgr.theFight;
  const double run = mgr.runMs();
  // The bar of the reference role first takes what its own list still owes it.
  auto apply = [&](NumberAnimation& r, FightRole& ref) {
    if (r.hpApplied) return;
    // Set before the loop below: when the record sits in the list of the very role it refers to,
    // the loop then skips it instead of counting it twice.
    r.hpApplied = true;
    if (fight && !fight->findSoldier(ref.guid)) return;
    auto bar = barOf(ref);
    const bool boss = isBoss(ref);
    for (const auto& own : ref.hpAnimationList) {
      // Numbers the fighter already owes from the run clock go first, so the bar takes the values
      // in order: a pending 30, then the cast's 50. They are zeroed and marked, so playing them
      // later does not change the bar again.
      if (own->hpApplied || !(own->startTime < run)) continue;
      if (bar) bar->set_Hp(now, own->fight_value);
      if (boss && hud) hud->setbossHp(own->hp);
      own->fight_value = own->hp = 0;
      own->hpApplied = true;
    }
    if (bar) bar->set_Hp(now, r.fight_value);
    if (boss && hud) hud->setbossHp(r.hp);
  };
  playList(
      role.hpAnimationList, endedBefore(now), startedBefore(now),
      [&](NumberAnimation& r, std::size_t) {
        FightRole& ref = r.role ? *r.role : role;
        apply(r, ref);
        if (!r.number && numbers) numbers->useRedNumber(r, onTop ? mgr.getLayerBlackEffect() : mgr.getLayerNumber());
        auto number = std::dynamic_pointer_cast<view::FightNumber>(r.number);
        if (!number) return true;
        if (!r.placed) {
          auto anchor = numberAnchor(ref, r);
          const double w = number->size.width;
          // The number is placed once and kept inside the screen: 960 wide with a number of 100
          // gives x at most 860. The max keeps the upper bound at 0 or more when the number is
          // wider than the screen.
          anchor.x = std::clamp(anchor.x, 0.0, std::max(0.0, screenWidth() - w));
          r.placed = anchor;
        }
        number->idle(now, r, *r.placed);
        return true;
      },
      [&](NumberAnimation& r) {
        FightRole& ref = r.role ? *r.role : role;
        if (isBoss(ref) && hud) hud->setSecondBossHp(r.hp);
        // Covers a record that began and ended between two ticks and was never shown; for one that
        // was shown, hpApplied makes this a no-op.
        apply(r, ref);
        if (numbers && r.number) numbers->unRedNumber(r);
      });
  if (auto bar = barOf(role)) bar->hp_update(now);
  // All bars are stepped here with the totem clock, so those the cast did not touch move along
  // too.
  for (FightRole* r : fightRoleMgr().getAllSoldier()) {
    if (auto bar = barOf(*r)) bar->hp_update(now);
  }
}

void totemRage(double now, FightRole& role) {
  // Rage has no view: the record waits until its time is up, sets the bar once and is gone.
  removeDue(role.rageAnimationList, endedBy(now), [&](NumberAnimation& r) {
    FightRole& ref = r.role ? *r.role : role;
    if (auto bar = barOf(ref)) {
      bar->set_Rage(r.rage);
      bar->hp_update(now);
    }
  });
}

void totemTexts(double now, FightRole& role) {
  auto* texts = textPool();
  playList(
      role.skillAnimationList, endedBefore(now), startedBy(now),
      [&](TextAnimation& r, std::size_t) {
        if (!takeText(texts, r)) return false;
        FightRole& over = r.role ? *r.role : role;
        auto widget = std::dynamic_pointer_cast<view::FightTextWidget>(r.text);
        if (!r.placed) {
          auto anchor = textAnchor(over);
          // Texts stand 75 higher than the anchor, except those with attr 4. The position is
          // stored after the first tick, so the text does not follow a moving fighter.
          anchor.y += r.attr == 4 ? 0 : 75;
          keepOnScreen(anchor, widget ? widget->size.width : 0);
          r.placed = anchor;
        }
        if (widget) widget->idle(now, r, *r.placed, over.isMirror());
        return true;
      },
      returnText(texts));
}

void totemValues(double now, FightRole& role) {
  if (!showTotemValue(now, role)) return;
  // The bar now shows the cast's energy: pending energy of the own heroes is stale.
  for (FightRole* r : fightRoleMgr().getLeft()) {
    // Limited to filled heroes with player info; totems keep their records, including the one a
    // cast has just given its caster.
    if (r->playerInfo && r->filled() && !r->checkAttr(tc::kAttrTotem)) r->totemValueAnimationList.clear();
  }
}

}  // namespace

// Runs all record lists of one totem for this tick. The mirroring is read once, so body, effects
// and status looks face the same way, and flagTotem must already be set by idle because it decides
// the layer of new numbers.
void FightTotemMgr::runAnythings(double now, FightRole& role) {
  const bool mirror = role.getMirror(now);
  runScale(now, role);
  totemActions(now, role, mirror);
  totemEffects(now, role, mirror);
  totemBodyEffects(now, role, mirror);
  totemNumbers(now, role, flagTotem.value_or(false));
  totemRage(now, role);
  totemTexts(now, role);
  runSound(now, role);
  totemValues(now, role);
  runOdd(now, role);
}

FightTotemMgr& fightTotemMgr() { return core::use<FightTotemMgr>(); }

void installTotemPlayer(FightDataMgr& mgr, FightTotemMgr& totems) {
  // Both hooks hold the totem manager by reference, so it has to live at least as long as they
  // stay installed.
  mgr.totemIdle = [&totems](double now, std::uint32_t round) { return totems.idle(now, round); };
  // This way in hands over no logs, so the fight is asked for the cast, and the end time that
  // parseTotem returns is dropped.
  mgr.totemPlay = [&totems](FightRole& role, double now, bool forced) { totems.parseTotem(now, role, std::nullopt, forced); };
}

}  // namespace game::fight
