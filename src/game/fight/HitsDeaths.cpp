// What happens to a target: the floating number and bars, the rage, the own energy,
// dodges, the hurt reaction with shakes, vignette and flash, the red tint, deaths with
// their drops, death-call rescues, transformations and the energy of a kill.
#include <algorithm>
#include <cmath>
#include <string>

#include "core/LogMgr.h"
#include "core/RandomSource.h"
#include "core/Services.h"
#include "game/fight/FightAnimationMgr.h"
#include "game/fight/FightDataMgr.h"
#include "game/fight/struct/FightConst.h"
#include "game/fight/struct/FightData.h"
#include "game/fight/struct/FightRoleMgr.h"
#include "server/battle/FightTypes.h"
#include "server/tables/ItemTables.h"
#include "trans/gen/Constants.h"
#include "utils/MathUtil.h"

namespace game::fight {

namespace tc = trans::consts;

namespace {

// Without a random source the result is min. For getCoin this means that the 0-or-1 draw gives 0,
// and ordinary rewards wait for the last monster or the last coin.
std::int64_t draw(std::int64_t min, std::int64_t max) {
  if (auto* source = core::Services::current().find<core::RandomSource>()) return core::MathUtil::random(*source, min, max);
  return min;
}

// Whether n is one of the numbers of a "%"-joined list.
bool listed(const server::Text& list, int n) {
  // An unset list is read as empty and matches nothing. For "1%3" the loop reads "1", then "3" up
  // to the end of the text, and stops with start at 4, past the length of 3. Empty parts and parts
  // with other characters are skipped.
  const std::string s = list.value_or("");
  std::size_t start = 0;
  while (start <= s.size()) {
    const std::size_t end = std::min(s.find('%', start), s.size());
    const std::string part = s.substr(start, end - start);
    if (!part.empty() && part.find_first_not_of("0123456789") == std::string::npos && std::stoi(part) == n) return true;
    start = end + 1;
  }
  return false;
}

std::shared_ptr<Animation> span(double start, double end) {
  auto r = newAnimation<Animation>();
  r->startTime = start;
  r->endTime = end;
  return r;
}

// Makes a status change that no log contains, because the display functions take their add or
// delete instruction in that form.
trans::SFightOddSet notice(std::uint8_t type, std::uint32_t guid = 0) {
  trans::SFightOddSet n;
  n.set_type = type;
  n.guid = guid;
  return n;
}

}  // namespace

// Lays on x what one log line does to it: number, rage, energy, passives, dodge or hurt reaction,
// and finally a possible death. b is the start of the action and h the moment of this hit on the
// effect's timeline. The returned timing tells the caller when the reaction, the passives and the
// death end.
StepTiming FightAnimationMgr::parseTargetRole(FightRole& a, const ActionEffect* e, FightRole& x,
                                              const trans::SFightOrderTarget& line, double b, int mightMax,
                                              const server::SkillRecord* skill) {
  const int n = line.fight_might;
  const double h = b + shaftEntry(e, getMight(e, n) + 2);
  StepTiming t = newObject(h);
  // An incomplete timeline is only logged; the line is still laid with the times that shaftEntry
  // gives.
  if (!e || e->timeShaftDataList.size() < 6) {
    core::logMgr().log("FightDataMgr", "时间轴配置不完整，模型：" + (a.body ? a.body->style : std::string()));
  }
  // These two outcomes show a text over the target and nothing else, so health, rage and energy
  // stay as they are.
  if (line.fight_attr == tc::kFightAttrNoDisillusion || line.fight_attr == tc::kFightAttrRebound) {
    const int kind = line.fight_attr == tc::kFightAttrNoDisillusion ? 3 : 7;
    FightRole::deferAnimation(x.skillAnimationList,
                              FightData::createSkillName(&x, h, kind, nullptr, nullptr, std::nullopt, std::nullopt, ""));
    return t;
  }
  // Such lines carry totem energy and not a hit; parseKillTarget handles them.
  if (line.fight_attr == tc::kFightAttrTotemValueShow) return t;
  double change = 0;
  if (line.fight_result != 0) {
    auto number = FightData::createSubValueAnimation(line, x.updateHurtTime(h));
    number->odd_id = line.odd_id;
    number->role = &x;
    // A result with value 0 still shows its number but leaves the health alone, and change stays
    // 0, so no hurt reaction follows.
    if (line.fight_value != 0) {
      change = number->hp;
      if (line.fight_result == tc::kFightAddHP) addHpEffect(x, number->startTime);
      // Must come before parseDear at the end, which decides on a death by x.hp.
      x.setHp(change);
    }
    x.filterHp(number);
  }
  // Laid for lines without a health change as well, since the rage can move on its own.
  auto rage = FightData::createSubValueAnimation(line, x.updateHurtTime(h));
  rage->rage = line.rage;
  rage->role = &x;
  x.rageAnimationList.push_back(rage);
  parseNotices(a, line, h);
  if (x.camp == camp) {
    auto energy = newAnimation<TotemValueAnimation>();
    energy->startTime = energy->endTime = h;
    energy->value = line.totem_value;
    x.filterTotemValue(energy);
    // Remembers the energy planned so far; parseKillTarget adds its bonus to this value.
    AnimationleftTotemValue = line.totem_value;
  }
  t.passiveTime = parsePassives(x, line, h);
  // A line of the caster on itself with neither attribute nor result ends here, with the rage and
  // energy laid but no reaction or death.
  if (&x == &a && line.fight_attr == 0 && line.fight_result == 0) return t;
  if (line.fight_type == tc::kFightDodge) {
    const int k = getMaxMight(e);
    auto out = FightData::createDodgeDisplacement(x, b, e, 99, 0);
    x.pathAnimationList.push_back(out);
    // A dodge shows one number for each strike of the action, at that strike's own time: with
    // three strikes the loop lays three, while the target steps aside just once.
    for (int i = 1; i <= k; ++i) {
      const double hurt = b + shaftEntry(e, getMight(e, i) + 2);
      x.filterHp(FightData::createSubValueAnimation(line, x.updateHurtTime(hurt)));
      if (e && !e->targetEffect.empty()) {
        auto hit = FightData::createTargetEffectAnimation(e, hurt, e->targetEffect, &x);
        x.filterEffect(hit.first);
        if (hit.second) x.filterEffect(hit.second);
      }
    }
    // The way back starts when the step aside ends and is cut to 50 ms; its end becomes the end of
    // the reaction.
    auto back = FightData::createDodgeDisplacement(x, out->endTime, nullptr, 0, 1);
    back->endTime = back->startTime + 50;
    x.pathAnimationList.push_back(back);
    t.endTime = back->endTime;
  }
  // Only a loss of health inflicted by another role plays the hurt action; heals and
  // self-inflicted losses do not.
  if (change < 0 && &x != &a) {
    if (const Action* bruise = getActionByFlag(x.body, "bruise")) {
      auto reaction = FightData::createActionAnimation(bruise, h);
      x.actionAnimationList.push_back(reaction);
      t.endTime = reaction->endTime;
      if (n != 0) {
        const double s = reaction->startTime, end = reaction->endTime;
        const bool crit = line.fight_type == tc::kFightCrit;
        // The screen effects go on the caster's lists, not the target's. The skill's list and a
        // critical hit are tested separately, so a critical strike that is also listed lays two
        // shakes.
        if (skill && listed(skill->vibrate, n)) a.diskplayAnimationList.push_back(span(s, end));
        if (crit) a.diskplayAnimationList.push_back(span(s, end));
        const bool fullRage = skill && skill->self_costrage.value_or(0) == 100 && x.camp == camp;
        // The vignette needs a target that is not a mirror and either of two causes. With
        // leftHpMax 10000 a critical hit must reach 600; a skill costing 100 rage that hits the
        // own camp qualifies at any loss.
        if (!x.isMirror() && ((crit && line.fight_value >= 0.06 * fightDataMgr().leftHpMax) || fullRage))
          a.powerRedAnimationList.push_back(span(s, end));
        // The strike equal to mightMax flashes for 80 ms, the others for 50 ms.
        if (skill && listed(skill->flash, n)) a.whiteAnimationList.push_back(span(s, s + (n == mightMax ? 80 : 50)));
      }
    }
  }
  auto* fight = fightDataMgr().theFight;
  // Starts from t.endTime, so a death follows the hurt action or the dodge instead of cutting it
  // off.
  t.dearTime = parseDear(fight ? fight->findSoldier(line.guid) : nullptr, x, t.endTime);
  return t;
}

// A lighter form of parseTargetRole: numbers, health and deaths, but no hurt action, rage or
// screen effects. Totems and lines without a value are skipped. The result is the latest time
// parseDear returned, or t if no line was laid.
double FightAnimationMgr::parseTotemHits(double t, const trans::SFightLog& log) {
  auto* fight = fightDataMgr().theFight;
  double deaths = t;
  for (const auto& line : log.orderTargetList) {
    FightRole* x = fightRoleMgr().getRole(line.guid);
    if (!x || x->checkAttr(tc::kAttrTotem) || line.fight_result == 0 || line.fight_value == 0) continue;
    if (line.fight_attr == tc::kFightAttrTotemValueShow) continue;
    auto number = FightData::createSubValueAnimation(line, x->updateHurtTime(t));
    number->odd_id = line.odd_id;
    number->role = x;
    if (line.fight_result == tc::kFightAddHP) addHpEffect(*x, number->startTime);
    x->setHp(number->hp);
    x->filterHp(number);
    deaths = std::max(deaths, parseDear(fight ? fight->findSoldier(line.guid) : nullptr, *x, number->startTime));
  }
  return deaths;
}

void FightAnimationMgr::addHpEffect(FightRole& role, double t) {
  role.filterPetrifaction(notice(tc::kObjectAdd), "white", t, t + 500);
}

void FightAnimationMgr::parseRedHurt(double a, const trans::SFightLog& log, const ActionEffect* e) {
  // One tint record is shared by all the roles hit, so a later change to it would show on each of
  // them.
  auto tint = newAnimation<FilterAnimation>();
  tint->attr = "paint";
  tint->startTime = a + shaftEntry(e, TIME_HURT_ACTION_START);
  tint->endTime = a + shaftEntry(e, getMight(e, 99) + 3);
  std::vector<FightRole*> done;
  for (const auto& line : log.orderTargetList) {
    if (line.fight_might == 0 || line.fight_result == tc::kFightAddHP) continue;
    // A role struck several times in one log is tinted once; healing lines and lines of strike 0
    // do not tint.
    FightRole* role = fightRoleMgr().getRole(line.guid);
    if (!role || std::find(done.begin(), done.end(), role) != done.end()) continue;
    done.push_back(role);
    role->filtersAnimationList.push_back(tint);
  }
}

// Lays the death of x if the plan has brought it to zero, and returns when it ends; in the cases
// that lay no death it returns t unchanged. Totems and roles already dead are passed over, which
// keeps a second fatal line from killing twice.
double FightAnimationMgr::parseDear(const server::SFightSoldier* f, FightRole& x, double t) {
  auto& mgr = fightDataMgr();
  if (x.checkAttr(tc::kAttrTotem) || x.hp > 0 || x.dear()) return t;
  // The simulation has to agree: its unit must exist and have exactly 0 health. With
  // load_fight_log set, the health kept by the role is enough.
  if (!mgr.load_fight_log && (!f || f->hp != 0)) return t;
  const Action* dead = getActionByFlag(x.body, "dead");
  if (!dead) return t;
  if (x.body) FightData::createChangeModelAnimation(t, x, x.body->style);
  // Fades already planned are ended 1 ms before t and full opacity is laid at t, so a unit hidden
  // by a hop or sneak is visible when it falls.
  for (const auto& o : x.opacityAnimationList) o->endTime = t - 1;
  auto full = newAnimation<OpacityAnimation>();
  full->opacity = 255;
  full->startTime = full->endTime = t;
  x.opacityAnimationList.push_back(full);
  // An earlier death action is removed before the last action's end is read, so the new death
  // waits for the remaining actions and not for its own predecessor.
  x.delAction("dead", 99);
  if (!x.actionAnimationList.empty()) t = x.getLastActionEndTime(t);
  if (x.sound) FightData::createSound(x, t, getOtherSound(x.sound, DEAD));
  auto death = FightData::createActionAnimation(dead, t);
  x.filterAction(death);
  // Start and end of the death are kept on the role, where parseTalentRevive and the dear() test
  // rely on them.
  x.dearTime = death->endTime;
  x.dearActionStartTime = death->startTime;
  x.filterPause(notice(tc::kObjectDel), death->startTime);
  x.filterPetrifaction(notice(tc::kObjectDel), "gray", death->startTime, 0);
  // Clears the status effects before the resurrection effect is added below; in the reverse order
  // the clearing could take that effect too.
  clearEffect(x, t);
  if (x.isStatus(statuskind::resurrection)) {
    auto odd = std::make_shared<BodyOdd>();
    odd->id = std::string(fightconst::RESURRECTION);
    odd->level = 1;
    odd->buffeffect = std::string(fightconst::RESURRECTION);
    setBodyEffect(x, notice(tc::kObjectAdd, x.guid), odd, x.dearTime);
  }
  // Only units of the other camp drop something, and only while monsters are still counted.
  if (x.camp != camp && monsterCount > 0) {
    const auto drops = getCoin(x);
    // Each piece flies in an arc, rests for 100 ms and then bounces, with the same item view in
    // both records. Pieces start 100 ms apart: the third begins at t + 200, and with a draw of 15
    // it lands at offset 30.
    auto lay = [&](const trans::S3UInt32& unit, double start, double offset) {
      auto arc = FightData::createItemRewardFloor1(x, start, -0.008, offset, unit);
      auto bounce = FightData::createItemRewardFloor2(x, arc->endTime + 100, -0.003, offset, arc->itemView);
      mgr.rewardPush(arc);
      mgr.rewardPush(bounce);
    };
    // The drop list holds the pieces already (dropList): each falls as it is, the last
    // piece of a large reward carrying the rest.
    for (std::size_t k = 1; k <= drops.size(); ++k)
      lay(drops[k - 1], t + static_cast<double>(k - 1) * 100,
          static_cast<double>(k - 1) * static_cast<double>(draw(10, 20)));
    // Lowered after getCoin, which therefore still sees 1 at the last monster and hands out the
    // rest.
    --monsterCount;
  }
  return x.dearTime;
}

void FightAnimationMgr::clearEffect(FightRole& role, double t) {
  // An empty status with a delete notice, of zero length. It goes into both the one-time and the
  // lasting effects, so neither kind stays on the role.
  auto clear = FightData::createBodyAnimation(t, notice(tc::kObjectDel, role.guid), std::make_shared<BodyOdd>(), nullptr,
                                              &role, std::nullopt);
  clear->endTime = t;
  role.filterBodyEffectOnce(clear);
  role.filterBodyEffectBuff(clear);
}

// Takes the rewards for one death out of the shared coins list, so nothing falls twice. An
// ordinary monster may yield nothing; what is held back falls with the last one.
std::vector<trans::S3UInt32> FightAnimationMgr::getCoin(FightRole& dead) {
  auto& coins = fightDataMgr().coins;
  auto& mgr = fightDataMgr();
  std::vector<trans::S3UInt32> out;
  // In a boss fight the other monsters drop nothing, and the box goes with the first death of the
  // boss itself, since the list is then empty.
  if (mgr.copy_boss) {
    if (dead.monster && dead.fightSoldier && dead.fightSoldier->soldier_id == mgr.copy_boss_id && !coins.empty()) {
      out.push_back(coins.front());
      coins.erase(coins.begin());
    }
    return out;
  }
  if (coins.empty()) return out;
  // The last monster, or a single remaining entry, gives out everything; the swap leaves the
  // shared list empty.
  if (monsterCount == 1 || coins.size() == 1) {
    out.swap(coins);
    return out;
  }
  if (draw(0, 1) == 0) return out;
  const std::size_t c = static_cast<std::size_t>(draw(1, 2));
  std::vector<std::size_t> taken;
  for (std::size_t i = 0; i < std::min(c, coins.size()); ++i) {
    const auto& coin = coins[i];
    if (coin.cate == tc::kCoinItem) {
      auto row = server::findItem(coin.objid);
      // Soul stones and items without a row stay in the list for the final drop. They still use up
      // a place: with c at 2 and a soul stone first, only the second entry is taken.
      if (!row || row->type.value_or(0) == tc::kItemTypeSoulStone) continue;
    }
    taken.push_back(i);
  }
  // Erased from the back so that the smaller positions stay valid: with 0 and 1 taken, entry 1
  // goes first and entry 0 has not moved.
  for (auto it = taken.rbegin(); it != taken.rend(); ++it) {
    out.push_back(coins[*it]);
    coins.erase(coins.begin() + static_cast<std::ptrdiff_t>(*it));
  }
  return out;
}

// Brings fighters back through the death-call lines of a log. The timing of the last line laid is
// returned, or one at t when the log has no rescue.
StepTiming FightAnimationMgr::parseTalentRevive(FightRole& actor, const ActionEffect* e, const trans::SFightLog& log,
                                                double t) {
  StepTiming timing = newObject(t);
  const auto rescues = getLogByAttr(log, {tc::kFightAttrDeadCall});
  for (const auto& line : rescues.orderTargetList) {
    FightRole* y = fightRoleMgr().getRole(line.guid);
    if (!y) continue;
    // The simulation heals the fighter in the same step, so its hit was seldom laid as a
    // death: a living one is put back at the rescue, not at a death time it never had.
    const double back = y->dear() ? y->dearTime : t;
    y->pathAnimationList.push_back(FightData::createPathOffsetAnimation(back, *y, y->station.pos()));
    if (const Effect* call = fightFileMgr().getEffect(fightconst::CALL_EFFECTID)) {
      auto glow = FightData::createBodyAnimation(t, notice(tc::kObjectAdd, y->guid),
                                                 BodyOdd::once(std::string(fightconst::CALL_EFFECTID), 1), call, y,
                                                 std::nullopt);
      glow->role = y;
      y->filterBodyEffectAdd(glow);
    }
    // Marks the fighter as living before parseTargetRole runs, because parseDear ignores a dead
    // role. The old death time has been read into back by then.
    y->dearTime = y->dearActionStartTime = kAliveTime;
    timing = parseTargetRole(actor, e, *y, line, t, 0, nullptr);
  }
  return timing;
}

// Replaces a unit by its next form. In these lines fight_value holds the guid of the new unit, not
// an amount. The old body dies first, the change starts when that death ends, and c.endTime is
// only ever moved later.
StepTiming FightAnimationMgr::parseAttrChange(double t, const trans::SFightLog& log, StepTiming c) {
  auto* fight = fightDataMgr().theFight;
  for (const auto& line : getLogByAttr(log, {tc::kFightAttrChange}).orderTargetList) {
    const server::SFightSoldier* next = fight ? fight->findSoldier(line.fight_value) : nullptr;
    FightRole* y = fightRoleMgr().getRole(line.guid);
    if (!next || !y) continue;
    y->delAction("dead", 99);
    auto death = FightData::createActionAnimation(getActionByFlag(y->body, "dead"), t);
    death->type = "dead";
    y->filterAction(death);
    y->dearTime = death->endTime;
    y->dearActionStartTime = death->startTime;
    clearEffect(*y, y->dearTime);
    auto change = FightData::createAttrChangeAnimation(y->dearTime, next->toRecord());
    y->callChangeAnimationList.push_back(change);
    c.endTime = std::max(c.endTime, change->endTime);
    // The rise begins 100 ms before the change, so the movement is already under way when the new
    // form appears.
    auto rise = FightData::createSceneBossPathAnimation(change->startTime - 100, *y, change->endTime);
    y->pathAnimationList.push_back(rise);
    // The change record is already queued but shared by pointer, so the starting point of the rise
    // can still be filled in here.
    change->pt = rise->startPT;
  }
  return c;
}

// Shows the energy gained by a kill. It lays records at a and returns a itself, so it adds no time
// to the plan. Mirrors and sides without totems are skipped, and only the first energy line of the
// log counts.
double FightAnimationMgr::parseKillTarget(double a, FightRole& actor, const trans::SFightLog& log) {
  if (actor.isMirror() || leftTotemCount == 0) return a;
  const auto& lines = log.orderTargetList;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].fight_attr != tc::kFightAttrTotemValueShow) continue;
    if (i > 0) {
      // The text stands over the unit of the line just before the energy line. If the energy line
      // is the first in the log, there is no text, but the bar still rises.
      if (FightRole* before = fightRoleMgr().getRole(lines[i - 1].guid)) {
        const std::string text = "图腾能量+" + std::to_string(lines[i].fight_value / 10);
        FightRole::deferAnimation(before->skillAnimationList,
                                  FightData::createSkillName(&actor, a, 5, nullptr, nullptr, std::nullopt, std::nullopt,
                                                             text));
      }
    }
    // The planned energy goes up by 100 and stops at 1000: 950 becomes 1000, not 1050.
    AnimationleftTotemValue = std::min(1000.0, AnimationleftTotemValue + 100);
    auto energy = newAnimation<TotemValueAnimation>();
    energy->startTime = energy->endTime = a;
    energy->value = static_cast<std::uint32_t>(AnimationleftTotemValue);
    actor.filterTotemValue(energy);
    break;
  }
  return a;
}

}  // namespace game::fight
