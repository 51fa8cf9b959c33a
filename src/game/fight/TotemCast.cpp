// The records of one totem cast: the totem's attack on the totem clock, each target's
// number, rage and texts drawn over the target from the totem's own lists, the status
// changes with their looks (timed on the run clock, so they show once it moves again),
// projectiles and hit effects, awakening marks and the deaths the cast caused.
#include <algorithm>
#include <string>

#include "core/LogMgr.h"
#include "core/RandomSource.h"
#include "core/Services.h"
#include "game/fight/FightDataMgr.h"
#include "game/fight/FightTotemMgr.h"
#include "game/fight/struct/FightData.h"
#include "game/fight/struct/FightFileMgr.h"
#include "game/fight/struct/FightRole.h"
#include "game/fight/struct/FightRoleMgr.h"
#include "server/battle/FightTypes.h"
#include "trans/gen/Constants.h"
#include "utils/MathUtil.h"

namespace game::fight {

namespace tc = trans::consts;

namespace {

// Without a random source registered the result is min, so a call such as draw(10, 20) yields 10
// and the caller needs no failure path.
std::int64_t draw(std::int64_t min, std::int64_t max) {
  if (auto* source = core::Services::current().find<core::RandomSource>()) return core::MathUtil::random(*source, min, max);
  return min;
}

// A null row or a row without a status gives 0, so callers can compare the result without testing
// the row first.
std::uint32_t kindOf(const server::OddPtr& row) {
  return row && row->status ? static_cast<std::uint32_t>(row->status->cate) : 0;
}

double runNow() { return fightDataMgr().runMs(); }

// Sets the kind of change and the holder alone; the status part keeps its defaults. It serves
// looks that no status entry of the log stands behind, such as the ready glow, and the lifting of
// pauses at death.
trans::SFightOddSet change(std::uint8_t type, std::uint32_t guid) {
  trans::SFightOddSet c;
  c.set_type = type;
  c.guid = guid;
  return c;
}

// Start and end are the same moment, so the record marks a point in time rather than a span. The
// role's state is copied when the record is laid, not when it is played, and row may be null, as
// in clearEffect.
void oddRecord(FightRole& role, const trans::SFightOddSet& set, server::OddPtr row, double t) {
  auto r = newAnimation<OddAnimation>();
  r->oddSet = set;
  r->odd = std::move(row);
  r->startTime = r->endTime = t;
  r->state = role.state;
  role.oddAnimationList.push_back(r);
}

std::shared_ptr<TextAnimation> text(FightRole* over, double t, int kind, server::OddPtr row = nullptr,
                                    std::optional<trans::SFightOdd> odd = std::nullopt, std::string val = "") {
  return FightData::createSkillName(over, t, kind, nullptr, std::move(row), std::move(odd), std::nullopt, std::move(val));
}

// "style" or "style%flag".
std::pair<std::string, std::optional<std::string>> styleAndFlag(const std::string& ref) {
  // The split is at the first '%': "a%b%c" gives "a" and "b%c", and "a%" gives "a" with a flag
  // that is present but empty. Without a '%' the flag is absent, which is a different value.
  const auto pct = ref.find('%');
  if (pct == std::string::npos) return {ref, std::nullopt};
  return {ref.substr(0, pct), ref.substr(pct + 1)};
}

bool onSide(const FightRole& role, bool mirrored) { return role.isMirror() == mirrored; }

}  // namespace

bool FightTotemMgr::isDisillusionTotem(const FightRole& role) const {
  return role.totem && totemDisillList.count(static_cast<std::uint32_t>(role.totem->id)) > 0;
}

// Lays one log line by line and returns when it ends, with its caster. Each lookup that can fail
// comes before the first record is laid, so a failed log leaves nothing behind: it returns t
// unchanged and a null caster, on which parseTotem skips the energy cost and the kill handling.
std::pair<double, FightRole*> FightTotemMgr::parseLog(double t, const trans::SFightLog& log) {
  auto& mgr = fightDataMgr();
  auto& out = core::logMgr();
  const std::uint32_t guid = log.order.guid;
  if (!mgr.theFight || !mgr.theFight->findSoldier(guid)) {
    out.log("debug", "parseLog:findSoldier not" + std::to_string(guid));
    return {t, nullptr};
  }
  FightRole* caster = fightRoleMgr().getRole(guid);
  if (!caster) {
    out.log("debug", "parseLog:getRole not" + std::to_string(guid));
    return {t, nullptr};
  }
  const server::SkillPtr skill = server::findSkill(log.order.order_id, log.order.order_level);
  if (!skill) {
    out.log("debug", "parseLog:findSkill not" + std::to_string(log.order.order_id));
    return {t, nullptr};
  }
  const std::string flag = skill->action_flag.value_or("");
  const Action* action = getActionByFlag(caster->body, flag);
  if (!action) {
    out.log("debug", "parseLog:getActionByFlag not" + flag);
    return {t, nullptr};
  }
  // The index is a design cell held as a floating value, so its range is checked before the cast
  // to an unsigned number; a negative value or one from 256 up finds no effect and ends the parse.
  const double index = skill->effect_index.value_or(0);
  const ActionEffect* ae =
      index >= 0 && index < 256 ? getActionEffect(action, static_cast<std::uint32_t>(index)) : nullptr;
  if (!ae) {
    out.log("debug", "parseLog getActionEffect not" + std::to_string(static_cast<long long>(index)));
    return {t, nullptr};
  }
  // This has to run before the targets and effects, because its ackTime is the base from which
  // both count their own times.
  const StepTiming ack = parseAckRole(*caster, action, ae, t, skill.get());
  // The filtered copy feeds the targets and hit effects only. The target count and the awakening
  // marks further down read the full log.
  const trans::SFightLog kept = FightAnimationMgr::getLogByAttr(
      log, {0, tc::kFightAttrConfusion, tc::kFightAttrNoDisillusion, tc::kFightAttrRebound});
  int might = 1;
  std::optional<StepTiming> last;
  auto& roles = fightRoleMgr();
  for (const auto& line : kept.orderTargetList) {
    FightRole* target = roles.getRole(line.guid);
    if (!target) continue;
    // A line without a might of its own takes the last one seen, starting from 1: lines with 2, 0
    // and 3 are parsed with 2, 2 and 3.
    if (line.fight_might != 0) might = line.fight_might;
    last = parseTargetRole(*caster, ae, *target, line, ack.ackTime, might, skill.get());
  }
  const double effects = parseEffect(*caster, action, ae, kept, ack.ackTime, skill.get());
  // Nobody on the side aimed at was reached. The marker spans kNoTargetMs from the ack, and idle
  // shows and hides the caster's no-target text by it.
  if (getSkillTargetCount(*caster, skill.get(), log) == 0) {
    auto marker = newAnimation<TotemOthersAnimation>();
    marker->startTime = ack.ackTime;
    marker->endTime = ack.ackTime + kNoTargetMs;
    marker->attr = 1;
    marker->role = caster;
    othersAnimationList.push_back(marker);
  }
  // The awakening starts where the hit effects end. The returned time is at least the one passed
  // in, so the end of the effects reaches the maximum below even when nobody is awakened.
  const double awakened = parseDisillusion(effects, *caster, log, skill.get());
  // When no target role was found, t stands in for the target's end.
  const double end = std::max({ack.endTime, last ? last->endTime : t, awakened});
  return {end, caster};
}

// Start and path time are both pinned to the start of the cast, whatever setAck left in them.
StepTiming FightTotemMgr::parseAckRole(FightRole& role, const Action* action, const ActionEffect* ae, double t,
                                       const server::SkillRecord* skill) {
  StepTiming a = setAck(role, action, ae, t, skill);
  a.startTime = a.pathTime = t;
  return a;
}

// Lays the caster's own part of the cast: skill name, ready glow, action, scaling, ack effect and
// sounds. The times it returns are what the targets are then timed against.
StepTiming FightTotemMgr::setAck(FightRole& role, const Action* action, const ActionEffect* ae, double t,
                                 const server::SkillRecord* skill) {
  StepTiming a = FightAnimationMgr::newObject(t);
  a.ackTime = t + shaftEntry(ae, TIME_ACK_ACTION);
  // Name, glow, action and scaling wait 500 ms past the ack, while the ack effect counts from the
  // ack itself. With t = 1000 and shaft entries of 200 and 300, ackTime is 1200, these four start
  // at 1700 and the effect starts at 1500.
  const double cast = a.ackTime + 500;
  if (skill) {
    // The text record gets its own copy of the skill, so it does not depend on how long the
    // caller's pointer stays valid.
    FightRole::deferAnimation(role.skillAnimationList,
                              FightData::createSkillName(&role, cast, 1, std::make_shared<server::SkillRecord>(*skill),
                                                         nullptr, std::nullopt, std::nullopt, ""));
  }
  if (const Effect* ready = fightFileMgr().getEffect(fightconst::TOTEM_READY)) {
    auto glow = FightData::createBodyAnimation(cast, change(tc::kObjectAdd, role.guid),
                                               BodyOdd::once(std::string(fightconst::TOTEM_READY)), ready, &role,
                                               std::nullopt);
    glow->role = &role;
    role.filterBodyEffectAdd(glow);
  }
  auto act = FightData::createActionAnimation(action, cast);
  role.actionAnimationList.push_back(act);
  a.endTime = act->endTime;
  auto scale = newAnimation<ScaleAnimation>();
  scale->scale = 2.1;
  scale->startTime = cast;
  // The enlarged size lasts 250 ms longer than the action. That tail is not counted in the end
  // time returned, which follows the action and the ack effect.
  scale->endTime = act->endTime + 250;
  role.scaleAnimationList.push_back(scale);
  a.effectTime = a.ackTime + shaftEntry(ae, TIME_ACK_EFFECT);
  if (ae && !ae->ackEffect.empty()) {
    // An effect can come as two records. Both must name the role and go into its list, but only
    // the first one can lengthen the cast.
    auto pair = FightData::createEffectAnimation(ae, a.effectTime, ae->ackEffect, &role, true);
    pair.first->role = &role;
    role.effectAnimationList.push_back(pair.first);
    if (pair.second) {
      pair.second->role = &role;
      role.effectAnimationList.push_back(pair.second);
    }
    a.endTime = std::max(a.endTime, pair.first->endTime);
  }
  if (role.sound && action && ae) {
    const EffectSound* ackSound = getActionSound(role.sound, action->flag, ae->index, ACK);
    FightData::createSound(role, a.effectTime, ackSound);
    if (const EffectSound* actionSound = getActionSound(role.sound, action->flag, ae->index, ACTION)) {
      auto r = FightData::createSound(role, a.effectTime, actionSound);
      // When both sounds exist, the action sound is moved from the effect time to ackTime plus the
      // ack sound's time: 1200 and 400 give 1600. With no ack sound it stays at the effect time.
      if (r && ackSound) r->startTime = r->endTime = a.ackTime + ackSound->time;
    }
  }
  return a;
}

// Lays what one log line does to one target. Number, rage and texts go into the caster's lists
// with the target set as their role, so the totem runner plays them and still finds the right bar
// and position. The result's times start from the moment of the hit, and its death time is filled
// in only at the very end.
StepTiming FightTotemMgr::parseTargetRole(FightRole& caster, const ActionEffect* ae, FightRole& x,
                                          const trans::SFightOrderTarget& line, double ackTime, int might,
                                          const server::SkillRecord* /*skill*/) {
  const int hit = line.fight_might != 0 ? line.fight_might : might;
  // The hit moments follow two leading shaft entries, hence the + 2: a getMight result of 1 reads
  // entry 3.
  const double hurt = shaftEntry(ae, getMight(ae, hit) + 2) + ackTime;
  StepTiming result = FightAnimationMgr::newObject(hurt);
  auto& mgr = fightDataMgr();
  const server::SFightSoldier* unit = mgr.theFight ? mgr.theFight->findSoldier(line.guid) : nullptr;
  if (!unit) return result;
  // Read once, so the status changes and looks of this line that use the run clock share one
  // stamp, while number, rage and texts use hurt.
  const double now = runNow();
  if (line.fight_result != 0) {
    auto number = FightData::createSubValueAnimation(line, hurt);
    number->odd_id = line.odd_id;
    number->role = &x;
    caster.hpAnimationList.push_back(number);
    // A result with value 0 still draws its number but leaves the hp alone. The role's hp is set
    // here, at parse time and ahead of the drawn number, because parseDear below decides by it.
    if (line.fight_value != 0) {
      if (line.fight_result == tc::kFightAddHP) fightAnimationMgr().addHpEffect(x, hurt);
      x.setHp(number->hp);
    }
  }
  // Totems get no rage record; other targets get one even when the line has no fight result.
  if (!x.checkAttr(tc::kAttrTotem)) {
    auto rage = FightData::createSubValueAnimation(line, x.updateHurtTime(hurt));
    rage->rage = line.rage;
    rage->role = &x;
    caster.rageAnimationList.push_back(rage);
  }
  // A blocked awakening or a rebound shows its text and ends the line here: neither its status
  // entries nor a death are looked at.
  if (line.fight_attr == tc::kFightAttrNoDisillusion || line.fight_attr == tc::kFightAttrRebound) {
    FightRole::deferAnimation(caster.skillAnimationList,
                              text(&x, hurt, line.fight_attr == tc::kFightAttrNoDisillusion ? 3 : 7));
    return result;
  }
  if (line.fight_attr == tc::kFightAttrTotemValueShow) return result;
  auto& roles = fightRoleMgr();
  auto& translator = fightAnimationMgr();
  for (const auto& entry : line.odd_list) {
    if (entry.fightOdd.id == 0) continue;
    const server::OddPtr row = server::findOdd(entry.fightOdd.id, entry.fightOdd.level);
    // The holder comes from the entry and may be someone other than the line's target x, so text,
    // record and look below go to r.
    FightRole* r = roles.getRole(entry.guid);
    if (!row || !r) continue;
    const OddRow odd = BodyOdd::fromRow(row);
    const std::uint32_t kind = kindOf(row);
    FightRole::deferAnimation(caster.skillAnimationList, text(r, hurt, 2, row, entry.fightOdd));
    // The holder of a status that shows on the opposing side's first fighter.
    auto holder = [&]() -> FightRole* {
      // With buff_only 2 the look moves to the first filled fighter of the other side that is not
      // a totem; a mirrored holder searches the left side. If there is none the result is null and
      // the look is dropped, though the status record on r stays.
      if (odd->buff_only != 2) return r;
      for (FightRole* o : r->isMirror() ? roles.getLeft() : roles.getRight()) {
        if (o->filled() && !o->checkAttr(tc::kAttrTotem)) return o;
      }
      return nullptr;
    };
    if (r->checkAttr(tc::kAttrTotem)) {
      oddRecord(*r, entry, row, hurt);
      if (FightRole* h = holder()) setBodyEffect(*h, entry, odd, now);
    } else {
      // An awakening on a fighter is left out here: for the totems outside totemDisillList,
      // parseDisillusion records it after the hit effects have ended.
      if (kind != disillusion) {
        oddRecord(*r, entry, row, now);
        if (FightRole* h = holder()) setBodyEffect(*h, entry, odd, now);
      }
      // This text is for the totems in totemDisillList. parseDisillusion lays the same text and
      // returns early for those, so one entry does not get it from both places.
      if (kind == disillusion && isDisillusionTotem(caster)) {
        FightRole::deferAnimation(caster.skillAnimationList, text(r, hurt, 0));
      }
    }
    const bool add = entry.set_type == tc::kObjectAdd;
    const bool del = entry.set_type == tc::kObjectDel;
    switch (kind) {
      case sheep:
      case frog:
        if (add) {
          FightData::createChangeModelAnimation(now, *r, kind == sheep ? "XG20yang" : "XG21qingwa");
          setBodyEffect(*r, entry, BodyOdd::once(std::string(fightconst::WITCHCRAFT), 1), now);
        } else if (del && r->body) {
          // Taking the status away puts the body's own style back, so it needs a body to read the
          // style from.
          FightData::createChangeModelAnimation(now, *r, r->body->style);
        }
        break;
      case petrifaction:
        // An update keeps the held records as they are.
        if (add || del) {
          r->filterPetrifaction(entry, "gray", now + 10, 0);
          r->filterPause(entry, now + 10);
        }
        break;
      case taunt:
        if (add || del) {
          auto marker = newAnimation<MarkerAnimation>();
          marker->type = add ? 1 : 2;
          marker->startTime = marker->endTime = now;
          r->othersAnimationList.push_back(marker);
        }
        break;
      default:
        break;
    }
    if (add) {
      // A status from oddList that lands on a fighter in the middle of a skill interrupts it. The
      // running paths are closed before a new one is pushed; the other way round, the way back to
      // the station would be closed as well. That way back is laid only for petrifaction, and only
      // if the node stands off its station.
      if (oddList.count(entry.fightOdd.id) && r->state == "parseFightSkillObject") {
        parseBreak(*r, now);
        for (const auto& p : r->pathAnimationList) p->endTime = now - 1;
        auto node = r->playerView ? r->playerView->node() : nullptr;
        if (entry.fightOdd.status_id == petrifaction && node && node->getPosition() != r->station.pos()) {
          r->pathAnimationList.push_back(FightData::setPath(now, node->getPosition(), r->station.pos(), r->isMirror(), true));
        }
      }
      trans::SFightOddTriggered trigger;
      trigger.use_guid = r->guid;
      trigger.odd_id = entry.fightOdd.id;
      // An added status is also reported to the translator as a trigger of its own holder, timed
      // at the hit.
      translator.parseFightingPassive(hurt, trigger, row);
    }
  }
  for (const auto& entry : line.odd_list_triggered) {
    // Triggered statuses are looked up at level 1, and those without a name text are skipped
    // altogether, including the windfury look.
    const server::OddPtr row = server::findOdd(entry.odd_id, 1);
    FightRole* u = roles.getRole(entry.use_guid);
    if (!row || !u || !row->buffeffectname || row->buffeffectname->empty()) continue;
    FightRole::deferAnimation(caster.skillAnimationList, text(u, hurt, 2, row, std::nullopt, "buffeffectname"));
    if (kindOf(row) == windfury) setBodyEffect(*u, change(tc::kObjectAdd, u->guid), BodyOdd::fromRow(row), now);
  }
  // The caster's own line without attribute or result only carries statuses, so there is no death
  // to look for.
  if (&x == &caster && line.fight_attr == 0 && line.fight_result == 0) return result;
  result.dearTime = parseDear(unit, x, now);
  return result;
}

// Lays projectiles and hit effects and returns the latest end among them, never earlier than
// ackTime. Lines about others get both; the caster's own line gets hit effects only, on the
// fighters it awakens, and only for totems in totemDisillList.
double FightTotemMgr::parseEffect(FightRole& caster, const Action* action, const ActionEffect* ae,
                                  const trans::SFightLog& kept, double ackTime, const server::SkillRecord* skill) {
  double end = ackTime;
  if (!ae) return end;
  auto& roles = fightRoleMgr();
  const bool enemyOnly = skill && skill->target_type.value_or(0) == 1;
  const double hurtEffect = shaftEntry(ae, TIME_HURT_EFFECT) + ackTime;
  auto hitOn = [&](FightRole& t) {
    // Without a hit effect nothing is drawn, but the cast still lasts until the moment the hit
    // would have shown.
    if (ae->targetEffect.empty()) {
      end = std::max(end, hurtEffect);
      return;
    }
    auto hit = FightData::createTargetEffectAnimation(ae, hurtEffect, ae->targetEffect, &t);
    hit.first->role = &t;
    caster.effectAnimationList.push_back(hit.first);
    if (hit.second) {
      hit.second->role = &t;
      caster.effectAnimationList.push_back(hit.second);
    }
    end = std::max(end, hit.first->endTime);
    if (caster.sound && skill) {
      FightData::createSound(caster, hurtEffect,
                             getActionSound(caster.sound, skill->action_flag.value_or(""),
                                            static_cast<std::uint32_t>(std::clamp(skill->effect_index.value_or(0), 0.0, 255.0)),
                                            TARGET));
    }
  };
  for (const auto& line : kept.orderTargetList) {
    if (line.guid != caster.guid) {
      FightRole* t = roles.getRole(line.guid);
      if (!t) continue;
      // A skill with target type 1 shows nothing on fighters of the caster's own side, even if the
      // log has lines for them.
      if (enemyOnly && t->isMirror() == caster.isMirror()) continue;
      FightData::parseFireTotem(ackTime, runNow(), caster, *t, action, ae, 0, getMight(ae, line.fight_might));
      hitOn(*t);
      continue;
    }
    if (!isDisillusionTotem(caster)) continue;
    for (const auto& entry : line.odd_list) {
      if (entry.guid == caster.guid) continue;
      FightRole* t = roles.getRole(entry.guid);
      if (!t || kindOf(server::findOdd(entry.fightOdd.id, entry.fightOdd.level)) != disillusion) continue;
      hitOn(*t);
    }
  }
  return end;
}

// Marks the fighters awakened by an ordinary totem, all at x. It returns the latest end of the
// looks laid, or x when the caster is no totem, belongs to totemDisillList or awakened nobody.
double FightTotemMgr::parseDisillusion(double x, FightRole& caster, const trans::SFightLog& log,
                                       const server::SkillRecord* /*skill*/) {
  if (!caster.checkAttr(tc::kAttrTotem) || isDisillusionTotem(caster)) return x;
  double result = x;
  bool sounded = false;
  auto& roles = fightRoleMgr();
  for (const auto& line : log.orderTargetList) {
    for (const auto& entry : line.odd_list) {
      if (entry.set_type != tc::kObjectAdd) continue;
      const server::OddPtr row = server::findOdd(entry.fightOdd.id, entry.fightOdd.level);
      FightRole* r = roles.getRole(entry.guid);
      if (!r || kindOf(row) != disillusion) continue;
      oddRecord(*r, entry, row, x);
      // The look goes into the caster's list but is drawn over r, so it plays with the totem's
      // other records.
      result = std::max(result, setBodyEffect(caster, entry, BodyOdd::fromRow(row), x, r));
      // One sound serves the whole cast: the first status with a once effect sets it off, and
      // later ones stay silent.
      if (!sounded && row->onceeffect && !row->onceeffect->empty()) {
        sounded = true;
        auto sound = newAnimation<SoundAnimation>();
        sound->sound = "TT-feng03";
        sound->startTime = sound->endTime = x;
        caster.soundAnimationList.push_back(sound);
      }
      FightRole::deferAnimation(caster.skillAnimationList, text(r, x, 0));
    }
  }
  return result;
}

// Counts the hits on the side the skill aims at, which is the other side for target type 1. A line
// about another fighter counts once, while the caster's own line counts by the holders of its
// statuses. Fighters are not told apart: three entries on one holder give 3. parseLog only asks
// whether the count is 0.
int FightTotemMgr::getSkillTargetCount(const FightRole& caster, const server::SkillRecord* skill,
                                       const trans::SFightLog& log) {
  bool side = caster.isMirror();
  if (skill && skill->target_type.value_or(0) == 1) side = !side;
  auto& roles = fightRoleMgr();
  int n = 0;
  for (const auto& line : log.orderTargetList) {
    if (line.guid != caster.guid) {
      if (const FightRole* r = roles.getRole(line.guid); r && onSide(*r, side)) ++n;
      continue;
    }
    for (const auto& entry : line.odd_list) {
      if (const FightRole* r = roles.getRole(entry.guid); r && onSide(*r, side)) ++n;
    }
  }
  return n;
}

// Shows one look for a status: the once effect if its definition is found, otherwise the buff
// effect, otherwise nothing, with x returned. The owner's list holds the record, and over, when
// given, is the role it is drawn on.
double FightTotemMgr::setBodyEffect(FightRole& owner, const trans::SFightOddSet& set, const OddRow& odd, double x,
                                    FightRole* over) {
  if (!odd) return x;
  FightRole& drawn = over ? *over : owner;
  auto& files = fightFileMgr();
  if (odd->hasOnce()) {
    auto [style, flag] = styleAndFlag(*odd->onceeffect);
    if (const Effect* def = files.getEffect(style)) {
      auto r = FightData::createBodyAnimation(x, set, odd, def, &drawn, flag);
      r->role = &drawn;
      return owner.filterBodyEffectAdd(r);
    }
  }
  if (odd->hasBuff()) {
    auto [style, flag] = styleAndFlag(*odd->buffeffect);
    if (const Effect* def = files.getEffect(style)) {
      auto r = FightData::createBodyAnimation(x, set, odd, def, &drawn, flag);
      // An end time of 0 marks the buff look as held, with no end of its own.
      r->endTime = 0;
      r->role = &drawn;
      return owner.filterBodyEffectBuff(r);
    }
  }
  return x;
}

void FightTotemMgr::clearEffect(FightRole& role, double x) {
  trans::SFightOddSet clear = change(tc::kObjectDel, role.guid);
  oddRecord(role, clear, nullptr, x);
  // The translator's clearing record ends every body effect the role still shows.
  fightAnimationMgr().clearEffect(role, x);
}

// Does nothing unless the role is the last one that acted and is still in its skill. Then the
// effects of all fighters end just before x, not only those of this role.
void FightTotemMgr::parseBreak(FightRole& role, double x) {
  if (role.guid != fightDataMgr().last_role_guid || role.state != "parseFightSkillObject") return;
  for (FightRole* r : fightRoleMgr().getAllSoldier()) {
    for (const auto& e : r->effectAnimationList) e->endTime = x - 1;
  }
}

// Lays a fighter's death once and returns when it is over, or now if there is none. The fight's
// unit already holds the outcome, so x.hp is tested too: death waits for the line that brings the
// parsed hp to 0. dear() keeps later lines from laying it again and from counting the monster
// twice.
double FightTotemMgr::parseDear(const server::SFightSoldier* unit, FightRole& x, double now) {
  auto& mgr = fightDataMgr();
  if (x.checkAttr(tc::kAttrTotem) || !unit || unit->hp != 0 || x.hp > 0 || x.dear()) return now;
  const Action* dead = getActionByFlag(x.body, "dead");
  if (!dead) return now;
  const double n = now;
  parseBreak(x, n);
  if (x.body) FightData::createChangeModelAnimation(n, x, x.body->style);
  // Earlier opacity records are closed before the full one is pushed, so the body is fully visible
  // for its death.
  for (const auto& o : x.opacityAnimationList) o->endTime = n - 1;
  auto full = newAnimation<OpacityAnimation>();
  full->opacity = 255;
  full->startTime = full->endTime = n;
  x.opacityAnimationList.push_back(full);
  x.delAction("dead", 99);
  if (x.sound) FightData::createSound(x, n, getOtherSound(x.sound, DEAD));
  // Running actions are cut before the death action is added; done afterwards, this loop would cut
  // the death action too.
  for (const auto& a : x.actionAnimationList) a->endTime = n - 100;
  auto death = FightData::createActionAnimation(dead, n);
  x.filterAction(death);
  x.dearTime = death->endTime;
  x.dearActionStartTime = death->startTime;
  // Pause and petrifaction are lifted at the moment the death action starts, so neither holds the
  // body still through it.
  x.filterPause(change(tc::kObjectDel, x.guid), death->startTime);
  x.filterPetrifaction(change(tc::kObjectDel, x.guid), "gray", death->startTime, 0);
  clearEffect(x, n);
  auto& translator = fightAnimationMgr();
  // Only fighters of the other camp drop rewards, and only while monsters are left to count.
  if (x.camp != translator.camp && translator.monsterCount > 0) {
    const auto drops = translator.getCoin(x);
    // The bounce reuses the arc's item view, so the arc has to be created first; it follows 100 ms
    // after the arc ends. Pieces start 100 ms apart: the first at n with offset 0, the third at n
    // + 200 with twice a random 10 to 20.
    auto lay = [&](const trans::S3UInt32& coin, double start, double offset) {
      auto arc = FightData::createItemRewardFloor1(x, start, -0.008, offset, coin);
      auto bounce = FightData::createItemRewardFloor2(x, arc->endTime + 100, -0.003, offset, arc->itemView);
      mgr.rewardPush(arc);
      mgr.rewardPush(bounce);
    };
    // The drop list holds the pieces already (dropList): each falls as it is.
    for (std::size_t i = 1; i <= drops.size(); ++i)
      lay(drops[i - 1], n + 100.0 * static_cast<double>(i - 1),
          static_cast<double>(i - 1) * static_cast<double>(draw(10, 20)));
    --translator.monsterCount;
  }
  // Keeps the latest death end over all targets and casts until releaseAll sets it back to 0.
  dearTime = std::max(dearTime, x.dearTime);
  return x.dearTime;
}

}  // namespace game::fight
