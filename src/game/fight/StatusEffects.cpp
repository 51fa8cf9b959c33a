// Status effects on the roles: body effects, the looks some kinds bring (sheep, frog,
// stone, sneak, taunt, resurrection, stun), the notices and triggered passives of a hit
// line, and the passive actions a status triggers.
#include <algorithm>
#include <string>

#include "core/LogMgr.h"
#include "core/Services.h"
#include "game/fight/FightAnimationMgr.h"
#include "game/fight/FightDataMgr.h"
#include "game/fight/struct/FightConst.h"
#include "game/fight/struct/FightData.h"
#include "game/fight/struct/FightRoleMgr.h"
#include "server/battle/FightTypes.h"
#include "trans/gen/Constants.h"

namespace game::fight {

namespace tc = trans::consts;

namespace {

// "style" or "style%flag".
std::pair<std::string, std::optional<std::string>> styleAndFlag(const std::string& ref) {
  // Splits at the first '%': "fire%3" gives "fire" and "3", and "fire%" gives an empty flag, which
  // differs from having none.
  auto pct = ref.find('%');
  if (pct == std::string::npos) return {ref, std::nullopt};
  return {ref.substr(0, pct), ref.substr(pct + 1)};
}

// A missing row or status gives 0, which the callers' switches send to their default branch.
std::uint32_t kindOf(const server::OddPtr& row) {
  return row && row->status ? static_cast<std::uint32_t>(row->status->cate) : 0;
}

}  // namespace

// Files the one-off effect first and lets the lasting one start at the time filterBodyEffectOnce
// returns, so the two follow each other. The change's set_type travels in n, so the same call
// serves a status that comes and one that goes. The sneak look is handled last, through opacity
// records.
void FightAnimationMgr::setBodyEffect(FightRole& y, const trans::SFightOddSet& n, const OddRow& o, double h,
                                      FightRole* g) {
  if (!o) return;
  auto& files = fightFileMgr();
  // Stays at h when the status has no one-off effect or its file is not found, so the lasting
  // effect then starts at once.
  double next = h;
  if (o->hasOnce()) {
    auto [style, flag] = styleAndFlag(*o->onceeffect);
    if (const Effect* def = files.getEffect(style)) {
      auto r = FightData::createBodyAnimation(h, n, o, def, &y, flag);
      r->role = &y;
      r->target = g;
      next = y.filterBodyEffectOnce(r);
    }
  }
  if (o->hasBuff()) {
    auto [style, flag] = styleAndFlag(*o->buffeffect);
    if (const Effect* def = files.getEffect(style)) {
      auto r = FightData::createBodyAnimation(next, n, o, def, &y, flag);
      // An end of 0 leaves the lasting effect open until something closes it.
      r->endTime = 0;
      r->role = &y;
      r->target = g;
      y.filterBodyEffectBuff(r);
    }
  }
  if (o->status && static_cast<std::uint32_t>(o->status->cate) == statuskind::sneak) {
    if (n.set_type == tc::kObjectDel) {
      // Searched from the back, so the newest fade of this status is the one closed; older ones
      // with the same id keep their end.
      for (auto it = y.opacityAnimationList.rbegin(); it != y.opacityAnimationList.rend(); ++it) {
        if ((*it)->odd && (*it)->odd->id == o->id) {
          (*it)->endTime = h;
          break;
        }
      }
    }
    auto r = newAnimation<OpacityAnimation>();
    r->odd = o;
    r->startTime = h;
    if (n.set_type == tc::kObjectAdd) {
      // 127 of 255 is about half visible, and the open end holds it until the status is removed.
      r->opacity = 127;
      r->endTime = 0;
    } else {
      // On any other change a record that starts and ends at h brings the role back to full
      // opacity.
      r->opacity = 255;
      r->endTime = h;
    }
    y.opacityAnimationList.push_back(r);
  }
}

// Handles the status changes of a hit line at the hit time h: shows the name, files the body
// effect, applies the look the kind brings, and may cut running effects. Entries without an id, a
// table row or a role are skipped.
void FightAnimationMgr::parseNotices(FightRole& attacker, const trans::SFightOrderTarget& line, double h) {
  auto& roles = fightRoleMgr();
  for (const auto& n : line.odd_list) {
    if (n.fightOdd.id == 0) continue;
    const server::OddPtr row = server::findOdd(n.fightOdd.id, n.fightOdd.level);
    FightRole* y = roles.getRole(n.guid);
    if (!row || !y) continue;
    const OddRow odd = BodyOdd::fromRow(row);
    // The name appears when a status is added or updated, but not when it is removed.
    if (n.set_type != tc::kObjectDel) {
      FightRole::deferAnimation(y->skillAnimationList,
                                FightData::createSkillName(y, h, 2, nullptr, row, n.fightOdd, std::nullopt, ""));
    }
    // An update leaves the body effect and the look alone, as they are already there.
    if (n.set_type != tc::kObjectUpdate) {
      FightRole* holder = y;
      // With buff_only 2 the effect is drawn once for a whole side: on the first filled non-totem
      // role facing y. If there is none, no body effect is filed, yet the look below still applies
      // to y.
      if (odd->buff_only == 2) {
        holder = nullptr;
        for (FightRole* r : y->isMirror() ? roles.getLeft() : roles.getRight()) {
          if (r->filled() && !r->checkAttr(tc::kAttrTotem)) {
            holder = r;
            break;
          }
        }
      }
      // Status 1130 begins its effect 1000 ms early: for a hit at 5000 it starts at 4000.
      if (holder) setBodyEffect(*holder, n, odd, n.fightOdd.id == 1130 ? h - 1000 : h);
      const bool add = n.set_type == tc::kObjectAdd;
      switch (kindOf(row)) {
        case statuskind::sheep:
        case statuskind::frog: {
          const bool sheep = kindOf(row) == statuskind::sheep;
          if (add) {
            // The changed model is shown on y with a one-off effect, but the sound is queued on
            // the attacker.
            FightData::createChangeModelAnimation(h, *y, sheep ? "XG20yang" : "XG21qingwa");
            setBodyEffect(*y, n, BodyOdd::once(std::string(fightconst::WITCHCRAFT), 1), h, y);
            auto sound = newAnimation<SoundAnimation>();
            sound->sound = sheep ? "sheep" : "frog";
            sound->startTime = sound->endTime = h;
            attacker.soundAnimationList.push_back(sound);
          } else if (y->body) {
            // Removal puts the role's own body style back, so it needs the body to be known.
            FightData::createChangeModelAnimation(h, *y, y->body->style);
          }
          break;
        }
        case statuskind::petrifaction:
          // Called for adding and removing alike; both filters receive n, whose set_type tells the
          // two apart.
          y->filterPetrifaction(n, "gray", h, 0);
          y->filterPause(n, h);
          break;
        case statuskind::resurrection:
          // The glow is filed only on a role that counts as dead, and from its dearTime, not from
          // h, so the death must have been worked out before this runs.
          if (add && y->dear()) {
            auto res = std::make_shared<BodyOdd>();
            res->id = std::string(fightconst::RESURRECTION);
            res->level = 1;
            res->buffeffect = std::string(fightconst::RESURRECTION);
            setBodyEffect(*y, n, res, y->dearTime);
          }
          break;
        case statuskind::taunt: {
          auto marker = newAnimation<MarkerAnimation>();
          // Type 1 marks the taunt as begun and type 2 as ended; start and end are equal because
          // the marker is a single moment.
          marker->type = add ? 1 : 2;
          marker->startTime = marker->endTime = h;
          y->othersAnimationList.push_back(marker);
          break;
        }
        default:
          break;
      }
    }
    const auto& cut = statuskind::oddList;
    // A newly added status from the cut list interrupts a role that is in its skill: its effect
    // records all get the end h, those still waiting to start included.
    if (n.set_type == tc::kObjectAdd && y->state == "parseFightSkillObject" &&
        std::find(std::begin(cut), std::end(cut), n.fightOdd.id) != std::end(cut)) {
      for (const auto& r : y->effectAnimationList) r->endTime = h;
    }
  }
}

// For each triggered status, shows its name on the user, lets totems answer it, then plays the
// user's own passive action. The result is the time from the last entry whose user has a role, or
// h when there is none.
double FightAnimationMgr::parsePassives(FightRole& x, const trans::SFightOrderTarget& line, double h) {
  auto& roles = fightRoleMgr();
  double passive = h;
  for (const auto& entry : line.odd_list_triggered) {
    const server::OddPtr row = server::findOdd(entry.odd_id, 1);
    if (!row) continue;
    FightRole* u = roles.getRole(entry.use_guid);
    if (row->buffeffectname && !row->buffeffectname->empty()) {
      if (u) {
        FightRole::deferAnimation(u->skillAnimationList, FightData::createSkillName(u, h, 2, nullptr, row, std::nullopt,
                                                                                   std::nullopt, "buffeffectname"));
        if (kindOf(row) == statuskind::windfury) {
          // A trigger carries no change record, so one that adds the status is built by hand for
          // setBodyEffect.
          trans::SFightOddSet add;
          add.set_type = tc::kObjectAdd;
          add.guid = u->guid;
          setBodyEffect(*u, add, BodyOdd::fromRow(row), h);
        }
      }
      // Totems are asked only when the status was used by someone other than the line's own
      // fighter; their timing does not enter the result.
      if (entry.use_guid != 0 && entry.use_guid != line.guid) parseRoundPassive(h, entry, x);
    }
    if (u) passive = parseFightingPassive(h, entry, row);
  }
  return passive;
}

// Plays the action named by passive_act on the user and sends its shots and hit effects to the
// trigger's targets. Every early way out returns t, so a passive that cannot play takes no time.
double FightAnimationMgr::parseFightingPassive(double t, const trans::SFightOddTriggered& g, const server::OddPtr& o) {
  if (!o || !o->passive_act || o->passive_act->empty()) return t;
  FightRole* u = fightRoleMgr().getRole(g.use_guid);
  if (!u || !u->fightSoldier) return t;
  const auto& carried = u->fightSoldier->odd_list;
  // The user must carry the status in its own list; a trigger that merely names it plays nothing.
  if (std::none_of(carried.begin(), carried.end(), [&](const trans::SFightOdd& s) { return s.id == g.odd_id; }))
    return t;
  auto [flag, indexText] = styleAndFlag(*o->passive_act);
  std::uint32_t index = 0;
  // Digits only and fewer than six of them keep stoul from throwing. "act%12" gives index 12,
  // while "act%1a" falls back to 0.
  if (indexText && !indexText->empty() && indexText->find_first_not_of("0123456789") == std::string::npos &&
      indexText->size() < 6)
    index = static_cast<std::uint32_t>(std::stoul(*indexText));
  const Action* action = getActionByFlag(u->body, flag);
  const ActionEffect* ae = getActionEffect(action, index);
  if (!ae) return t;
  const auto skill = u->getNormalSkill(1);
  StepTiming p = parseAckRole(*u, action, ae, nullptr, t, skill.get());
  std::vector<FightRole*> targets;
  for (const auto& s : g.targetList) {
    if (FightRole* v = fightRoleMgr().getRole(s.guid)) targets.push_back(v);
  }
  // The user becomes the target only if the trigger lists none. Listed targets that have no role
  // leave the list empty, and then just the user's own action plays.
  if (g.targetList.empty()) targets.push_back(u);
  for (FightRole* v : targets) {
    auto shot = FightData::parseFire(t, *u, *v, action, ae, 0, TIME_FIRE_EFFECT, false);
    if (ae->targetEffect.empty()) continue;
    // With a shot the hit lands when the shot ends; without one it lands at the hurt start of the
    // action's time shaft.
    const double at = shot ? shot->endTime : t + shaftEntry(ae, TIME_HURT_ACTION_START);
    auto hit = FightData::createTargetEffectAnimation(ae, at, ae->targetEffect, v);
    v->filterEffect(hit.first);
    if (hit.second) v->filterEffect(hit.second);
    if (u->sound) FightData::createSound(*u, at, getActionSound(u->sound, action->flag, 0, TARGET));
  }
  // This is the end of the user's action; a shot that lands later does not extend it.
  return p.endTime;
}

// For a stun that is added or updated, files a path to the role's station position 500 ms after t:
// with t at 2000 it is due at 2500.
void FightAnimationMgr::fixDizziness(double t, const trans::SFightLog& log) {
  for (const auto& line : log.orderTargetList) {
    for (const auto& n : line.odd_list) {
      if (n.set_type == tc::kObjectDel) continue;
      if (kindOf(server::findOdd(n.fightOdd.id, n.fightOdd.level)) != statuskind::dizziness) continue;
      if (FightRole* y = fightRoleMgr().getRole(n.guid)) {
        y->pathAnimationList.push_back(FightData::createPathOffsetAnimation(t + 500, *y, y->station.pos()));
      }
    }
  }
}

// Plays a line in which statuses act by themselves: first the status changes, then the names, then
// the line's own status with its number, and last a summon or a revival. Each stage passes its
// time on through e. Without a role, or a fighter known to the simulation, the timing built from t
// is returned unchanged.
StepTiming FightAnimationMgr::parseOdd(double t, FightRole* x, const trans::SFightOrderTarget& line) {
  StepTiming r = newObject(t);
  if (!x) return r;
  auto& mgr = fightDataMgr();
  auto& roles = fightRoleMgr();
  const server::SFightSoldier* fighter = mgr.theFight ? mgr.theFight->findSoldier(line.guid) : nullptr;
  if (!fighter) {
    core::logMgr().log("FightDataMgr", "parseOdd not fightSoldier");
    return r;
  }
  // s stays at the start and times the body effects; e moves on to the hurt moment of a totem and
  // times the model changes and markers.
  const double s = t;
  double e = t;
  // Builds a status and its change by hand, so the resurrection glow can be removed without a
  // table row.
  auto resurrection = [](std::uint8_t type) {
    auto odd = std::make_shared<BodyOdd>();
    odd->id = std::string(fightconst::RESURRECTION);
    odd->level = 1;
    odd->buffeffect = std::string(fightconst::RESURRECTION);
    trans::SFightOddSet n;
    n.set_type = type;
    return std::pair{n, OddRow(odd)};
  };
  for (const auto& n : line.odd_list) {
    const server::OddPtr row = server::findOdd(n.fightOdd.id, n.fightOdd.level);
    if (!row) continue;
    // A totem's passive behind the status.
    if (n.set_type == tc::kObjectAdd && n.fightOdd.use_guid != 0 && n.fightOdd.use_guid != line.guid) {
      FightRole* z = roles.getRole(n.fightOdd.use_guid);
      if (z && z->checkAttr(tc::kAttrTotem) && z->totem && !z->totem->passive_act.value_or("").empty()) {
        std::string flag = *z->totem->passive_act;
        // find gives the largest size when there is no '%', so min keeps the whole text; "abc%1"
        // is cut to 3 characters.
        flag.resize(std::min(flag.size(), flag.find('%')));
        const Action* action = getActionByFlag(z->body, flag);
        const ActionEffect* ae = getActionEffect(action, 0);
        // A time shaft with fewer than five entries is skipped, and e then stays where it was.
        if (ae && ae->timeShaftDataList.size() >= 5) {
          parseAckRole(*z, action, ae, nullptr, s, nullptr);
          const double hurt = s + shaftEntry(ae, TIME_HURT_ACTION_START);
          e = std::max(e, hurt);
          if (!ae->targetEffect.empty()) {
            auto hit = FightData::createTargetEffectAnimation(ae, hurt, ae->targetEffect, x);
            x->filterEffect(hit.first);
            if (hit.second) x->filterEffect(hit.second);
          }
        }
      }
    }
    FightRole* y = roles.getRole(n.guid);
    if (!y) continue;
    // Removal clears the status on x and closes its glow at s; it is recognised by status_id
    // rather than by the row's kind.
    if (n.set_type == tc::kObjectDel && n.fightOdd.status_id == statuskind::resurrection) {
      x->setOdd(n);
      auto [del, odd] = resurrection(tc::kObjectDel);
      setBodyEffect(*x, del, odd, s);
    }
    if (n.set_type == tc::kObjectUpdate) continue;
    const OddRow odd = BodyOdd::fromRow(row);
    FightRole* holder = y;
    if (odd->buff_only == 2) {
      holder = nullptr;
      for (FightRole* other : y->isMirror() ? roles.getLeft() : roles.getRight()) {
        if (other->filled() && !other->checkAttr(tc::kAttrTotem)) {
          holder = other;
          break;
        }
      }
    }
    if (holder) setBodyEffect(*holder, n, odd, n.fightOdd.id == 1130 ? s - 1000 : s);
    const bool add = n.set_type == tc::kObjectAdd;
    switch (kindOf(row)) {
      case statuskind::sheep:
      case statuskind::frog:
        // Timed at e, so the model changes when the totem's hit lands and not when its action
        // begins.
        if (add) FightData::createChangeModelAnimation(e, *y, kindOf(row) == statuskind::sheep ? "XG20yang" : "XG21qingwa");
        else if (y->body) FightData::createChangeModelAnimation(e, *y, y->body->style);
        break;
      case statuskind::petrifaction:
        x->filterPetrifaction(n, "gray", e, 0);
        x->filterPause(n, e);
        break;
      case statuskind::taunt: {
        auto m = newAnimation<MarkerAnimation>();
        m->type = add ? 1 : 2;
        m->startTime = m->endTime = e;
        x->othersAnimationList.push_back(m);
        break;
      }
      default:
        break;
    }
  }
  for (const auto& entry : line.odd_list_triggered) {
    const server::OddPtr row = server::findOdd(entry.odd_id, 1);
    FightRole* u = roles.getRole(entry.use_guid);
    if (!row || !u || !row->buffeffectname || row->buffeffectname->empty()) continue;
    FightRole::deferAnimation(u->skillAnimationList, FightData::createSkillName(u, e, 2, nullptr, row, std::nullopt,
                                                                               std::nullopt, "buffeffectname"));
  }
  // Holds how long a totem's action lasts, apart from e, so that it can extend the step at the end
  // without delaying the hit.
  double p = e;
  // The line's own status acts: totems answering it play from e, and the step's end becomes the
  // moment of their hit.
  if (line.odd_id != 0) {
    trans::SFightOddTriggered trigger;
    trigger.use_guid = line.guid;
    trigger.odd_id = line.odd_id;
    const auto [plays, hit] = parseRoundPassive(e, trigger, *x);
    p = plays;
    r.endTime = hit;
    if (line.fight_result != 0) {
      auto number = FightData::createSubValueAnimation(line, hit);
      number->odd_id = line.odd_id;
      number->role = x;
      x->hpAnimationList.push_back(number);
      // The role's hp is set while the line is laid out, though the number is shown at the hit; a
      // fight_value of 0 leaves it as it is.
      if (line.fight_value != 0) x->setHp(number->hp);
      // A summon or revival on the same line now waits for the hit.
      e = hit;
    }
  }
  if (line.fight_attr == tc::kFightAttrCall) {
    r.endTime = fightData().createCallAnimation(e, line, *x, 2);
  } else if (line.fight_attr == tc::kFightAttrRevive) {
    // Both death times return to the alive value before parseDear runs below.
    x->dearTime = x->dearActionStartTime = kAliveTime;
    std::string style, flag;
    if (splitEffectRef(fightconst::REVIVE_EFFECTID, style, flag)) {
      if (const Effect* def = fightFileMgr().getEffect(style)) {
        trans::SFightOddSet add;
        add.set_type = tc::kObjectAdd;
        auto glow = FightData::createBodyAnimation(e, add, BodyOdd::once(std::string(fightconst::REVIVE_EFFECTID), 1),
                                                   def, x, flag);
        glow->role = x;
        x->filterBodyEffectAdd(glow);
        // The step lasts as long as the revival glow; if its file is missing, the end found
        // earlier stands.
        r.endTime = getEffectItemLongTime(def, flag, e);
      }
    }
    auto [del, odd] = resurrection(tc::kObjectDel);
    setBodyEffect(*x, del, odd, e);
  }
  // The death is worked out from the hit, before the end is stretched to the totem's action: with
  // a hit at 1400 and an action until 1900, parseDear gets 1400 and the step ends at 1900.
  r.dearTime = parseDear(fighter, *x, r.endTime);
  r.endTime = std::max(r.endTime, p);
  return r;
}

}  // namespace game::fight
