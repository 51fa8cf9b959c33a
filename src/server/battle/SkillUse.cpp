// What a fighter does when its turn comes: the turn choice, the ability test, totem
// readiness, the skill use with its costs and the effects that come with acting,
// Disillusion creation, and summons.
#include <algorithm>
#include <utility>

#include "server/battle/BossSkillOrder.h"
#include "server/battle/Combat.h"
#include "server/battle/FightOdd.h"
#include "server/battle/FightTypes.h"
#include "server/battle/Formulas.h"

namespace server {

namespace {

trans::SFightOrder orderOf(const trans::SFightSkill* s) {
  return server::orderOf(s, OrderLevel::kLow16);
}

// Null stands for both an empty skill slot and a skill without a row, so callers need a single
// test.
const SkillRecord* skillRow(const SFightSoldier& f, const trans::SFightSkill* s) {
  return s ? skillRowOf(f, s->skill_id, s->skill_level) : nullptr;
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Totem readiness.

namespace {

// The round from which a totem's skill (its row given) may be used again.
std::uint32_t totemSkillRound(const SFightSoldier& totem, const trans::SFightSkill& s,
                              const SkillRecord& row) {
  // useSkill writes this entry when the totem acts, and the cool-down tick in StatusTicks.cpp
  // clears the map. A totem without an entry is therefore judged by its start round again, as if
  // it had never acted.
  auto last = totem.lastOrderRound.find(s.skill_id);
  if (last == totem.lastOrderRound.end()) {
    double start = num(row.start_round);
    // Zero is kept as the answer for no usable skill, so a start round of 0 is returned as 1, the
    // first round.
    return start == 0 ? 1 : toWhole(start);
  }
  // Used in round 3 with a cooldown of 2, the skill is ready again from round 5.
  return toWhole(static_cast<double>(last->second) + num(row.cooldown));
}

}  // namespace

// Zero means there is no round to wait for: the fighter is no totem, or its slot 1 has no skill or
// no row.
std::uint32_t SFightSoldier::getTotemSkillRound() const {
  if (!isTotem()) return 0;
  const trans::SFightSkill* s = skillAt(1);
  const SkillRecord* row = skillRow(*this, s);
  return row ? totemSkillRound(*this, *s, *row) : 0;
}

// Asked for every totem at every step: the skill row is looked up once, and the cheap
// test of the side's totem value comes before the readiness round (both only read).
bool SFightSoldier::checkTotemSkill() const {
  if (!isTotem()) return false;
  const trans::SFightSkill* s = skillAt(1);
  const SkillRecord* row = skillRow(*this, s);
  if (!row) return false;
  if (static_cast<double>(getTotemValue()) < num(row->self_costtotem)) return false;
  std::uint32_t ready = totemSkillRound(*this, *s, *row);
  // A totem ready from round 5 fails in round 4 and passes in round 5 and later.
  return ready != 0 && ready <= round();
}

// ---------------------------------------------------------------------------------------
// The turn choice.

trans::SFightOrder SFightSoldier::setTotemOrder(const trans::SFightOrder* requested) {
  // This empty order is the answer when the totem stays idle; it is returned unless one of the
  // branches below fills it.
  trans::SFightOrder o;
  SFightPlayerInfo* s = side();
  const trans::SFightSkill* skill = skillAt(1);
  // In auto fight the request is not looked at and the totem acts as soon as it is ready.
  // Otherwise it acts only on a request that names its own skill and level exactly, and the
  // readiness test is applied to that request too.
  if (s && s->isAutoFight != 0) {
    if (checkTotemSkill()) o = orderOf(skill);
  } else if (requested && skill && requested->order_id == skill->skill_id &&
             requested->order_level == skill->skill_level && checkTotemSkill()) {
    o = orderOf(skill);
  }
  return o;
}

trans::SFightOrder SFightSoldier::setSoldierOrder(const trans::SFightOrder* requested) {
  trans::SFightOrder o;
  // The mark left in state_list tells useSkill to count this action against the Disillusion
  // status. It is set before the request is considered, so it stays even when a request replaces
  // the slot 3 skill.
  if (holds(*this, tc::kFightOddDisillusion)) {
    state_list[tc::kFightOddDisillusion] = tc::kFightOddDisillusion;
    o = orderOf(skillAt(3));
  } else if (rage < 100) {
    // Rage 99 still gives slot 1; from 100 on it is slot 2.
    o = orderOf(skillAt(1));
  } else {
    o = orderOf(skillAt(2));
  }
  if (requested) o = *requested;
  return o;
}

trans::SFightOrder SFightSoldier::setMonserOrder(const trans::SFightOrder* requested) {
  // An ordinary monster follows the soldier's choice, Disillusion included; a boss goes its own
  // way below, where that status is not tested.
  if (!BossSkillOrder::isBoss(*this)) return setSoldierOrder(requested);
  trans::SFightOrder o;
  // A boss whose special skill has no row chooses by rage like any monster.
  if (!BossSkillOrder::setOrder(*this, o)) o = orderOf(rage < 100 ? skillAt(1) : skillAt(2));
  if (requested) o = *requested;
  return o;
}

// Three layers, and their order matters: the choice by kind of fighter with any request, then
// silence and confusion, then the skill change, which must see the order that survived the first
// two.
const trans::SFightOrder& SFightSoldier::setOrder(const trans::SFightOrder* requested) {
  trans::SFightOrder o;
  if (isTotem())
    o = setTotemOrder(requested);
  else if (attr == tc::kAttrMonster)
    o = setMonserOrder(requested);
  else
    o = setSoldierOrder(requested);
  // This overrides a request as well: a silenced or confused totem gets the empty order, any other
  // fighter falls back to slot 1.
  if (holds(*this, tc::kFightOddSilent) || holds(*this, tc::kFightOddConfusion))
    o = isTotem() ? trans::SFightOrder{} : orderOf(skillAt(1));
  if (OddRef change = findFightOdd(*this, tc::kFightOddSkillChange)) {
    const OddPtr& row = change->findOdd();
    // The row's objid names the skill to be swapped and its val is the chance. An order for a
    // different skill is left alone and costs no draw.
    if (row && objid(row->status) == o.order_id) {
      // The draw comes before the slot 4 test, so it is taken even when slot 4 is empty. Swapping
      // the two tests would change how many draws the fight uses.
      if (fight && fight->fightRand() < val(row->status) && skillAt(4)) o = orderOf(skillAt(4));
    }
  }
  // The guid is this fighter's own, whatever guid a request carried; only the skill id and level
  // are taken over.
  order.guid = guid;
  order.order_id = o.order_id;
  order.order_level = o.order_level;
  if (fight && fight->logOn())
    fight->flog("guid(", name, "):", guid, "setOrder", order.order_id, ",", order.order_level);
  return order;
}

// ---------------------------------------------------------------------------------------
// The ability test.

bool SFightSoldier::canAttack() {
  if (isTotem()) {
    // A totem is judged by its skill row and its side's totem value alone. Neither hp nor the
    // disabling statuses below count for it, and the readiness round is left to checkTotemSkill.
    const SkillRecord* row = skillRow(*this, skillAt(1));
    return row && !(static_cast<double>(getTotemValue()) < num(row->self_costtotem));
  }
  // This must stand ahead of the other tests: a fighter at 0 hp with this status acts even while
  // stunned or asleep, whereas with hp left it is tested like anyone else.
  if (hp == 0 && holds(*this, tc::kFightOddDeadFighting)) return true;
  // Asked several times a step, nearly always of a fighter that never held any of the
  // kinds below: then none of their tests can find anything.
  if (!combat::mayHoldAny<tc::kFightOddStun, tc::kFightOddFear, tc::kFightOddStone,
                          tc::kFightOddStorm, tc::kFightOddCoil, tc::kFightOddSleep,
                          tc::kFightOddChangeSheep, tc::kFightOddChangeFrog>(*this))
    return hp != 0;
  if (holds(*this, tc::kFightOddStun) || holds(*this, tc::kFightOddFear) ||
      holds(*this, tc::kFightOddStone) || holds(*this, tc::kFightOddStorm))
    return false;
  // Coil stops only melee skills, so the skill must be known first. setOrder is called without a
  // request and overwrites the standing order, possibly with a draw for the skill change, so for a
  // coiled fighter this test is not a plain read.
  if (holds(*this, tc::kFightOddCoil)) {
    setOrder();
    const SkillRecord* row = skillRowOf(*this, order.order_id, order.order_level);
    if (!row || num(row->distance) == tc::kFightMelee) return false;
  }
  if (holds(*this, tc::kFightOddSleep) || holds(*this, tc::kFightOddChangeSheep) ||
      holds(*this, tc::kFightOddChangeFrog))
    return false;
  return hp != 0;
}

// ---------------------------------------------------------------------------------------
// The skill use.

namespace {

// The statuses of one totem that share a target rule, merged so that each target faces one draw
// against their summed value instead of one draw per status.
struct DisillusionGroup {
  // The row of the first status found for the group; its target rule and its addodd serve the
  // whole group.
  OddPtr row;
  double cond = 0;
  double count = 0;
  double value = 0;
};

// Disillusion creation when a totem uses its skill; false when a group finds no target
// side, which ends the skill use with nothing.
bool createDisillusion(CFightData& fight, SFightSoldier& totem, Lines& lines, Line& line) {
  std::vector<DisillusionGroup> groups;
  for (const OddRef& o : findFightOddList(totem, tc::kFightOddDisillusionCreate)) {
    const OddPtr& row = o->findOdd();
    if (!row) continue;
    double cond = num(row->target_range_cond);
    double count = num(row->target_range_count);
    // Two statuses with equal cond and count and values 3000 and 2000 become one group of 5000. A
    // status differing in either number opens a group of its own.
    auto g = std::find_if(groups.begin(), groups.end(), [&](const DisillusionGroup& x) {
      return x.cond == cond && x.count == count;
    });
    if (g == groups.end())
      groups.push_back({row, cond, count, static_cast<double>(o->status_value)});
    else
      g->value += o->status_value;
  }
  for (const DisillusionGroup& g : groups) {
    std::optional<Soldiers> targets = fight.getTargetSoldier(totem, *g.row);
    // Only a missing result stops everything; an empty list just gives this group nobody and the
    // next group is tried.
    if (!targets) return false;
    Soldiers chosen;
    for (SFightSoldier* t : *targets) {
      // The scaling comes before the addition, so the bonus is not scaled: 3000 with a Double
      // value of 20000 becomes 6000, and a bonus of 500 then makes it 6500.
      double chance = g.value;
      if (OddRef d = findFightOdd(*t, tc::kFightOddDisillusionDouble))
        chance = chance * (d->status_value / 10000.0);
      if (OddRef p = findFightOdd(*t, tc::kFightOddDisillusionPer)) {
        // The bonus applies only to a group of this condition whose count equals the status value.
        // Its use is counted here, before the draw, so a failed draw uses it up as well.
        if (g.cond == tc::kFightSkillEquip && g.count == p->status_value) {
          t->addOddCount(*p);
          if (const OddPtr& prow = p->findOdd()) chance = chance + val(prow->status);
        }
      }
      if (fight.fightRand() < chance) {
        // A target that wins the draw but cannot act or is silenced gets a line saying so, and no
        // turn.
        if (t->canAttack() && !findFightOdd(*t, tc::kFightOddSilent)) {
          if (OddPtr add = findOdd(first(g.row->addodd), second(g.row->addodd)))
            setFightOdd(*t, add, fight.round, totem.guid, lines, line);
          // The fighter gets its extra turn even when the addodd row is not found; only the status
          // is left out then.
          chosen.push_back(t);
        } else {
          LineRef l = newLine(*t);
          l->fight_attr = static_cast<std::uint16_t>(tc::kFightAttrNoDisillusion);
          lines.push_back(l);
        }
      }
    }
    sortTurnOrder(chosen);
    if (!chosen.empty()) {
      // The extra turns go behind the current position and behind those already placed. With
      // disillusionIndex 2 and the list at 4, two fighters are inserted at 5 and 6, and the next
      // group counts on from 6.
      fight.disillusionIndex = std::max(fight.disillusionIndex, fight.soldierAttackListIndex);
      for (SFightSoldier* f : chosen) {
        fight.disillusionIndex += 1;
        fight.insertTurn(fight.disillusionIndex, *f);
      }
    }
  }
  return true;
}

}  // namespace

// Plays one action of the actor, using the order that setOrder left in it. An empty result means
// no log for the step. The stages share the lines list and the random draws, so moving one changes
// both the order of the lines and the outcome of later draws.
std::optional<FightLog> CFightData::useSkill(SFightSoldier& actor) {
  actor.isPlay = 0;
  if (!actor.canAttack()) return std::nullopt;
  FightLog log;
  log.round = round;
  Lines& lines = log.orderTargetList;
  lines = takeLineList();
  lines.reserve(8);  // a step writes a handful of lines: one allocation, not 1, 2, 4, 8
  // Copied only after canAttack, which may have chosen a new order for a coiled fighter.
  trans::SFightOrder order = actor.order;
  const SkillRecord* skill = skillRowOf(actor, order.order_id, order.order_level);
  if (!skill) {
    flog("useSkill++++++++++++not found skill, order.order_id:", order.order_id,
         ", order.order_level:", order.order_level);
    return std::nullopt;
  }
  if (logOn())
    flog("soldier(", actor.name, "):", actor.guid, " useSkill(", skill->name.value_or(""),
         "):", order.order_id);
  log.order = order;
  // The actor's main line. The list shares it, so rage, totem value and notices written to it
  // after it is appended still show in the log.
  LineRef line = newLine(actor);

  // Targets are settled before any cost is taken, so a skill that finds nobody costs neither rage
  // nor totem value. The same list is used for the resolution at the end.
  std::optional<Soldiers> targets = getTargetSoldier(actor, *skill);
  if (!targets || targets->empty()) {
    flog("+++++++++++not found target soldiers, guid:", actor.guid,
         ", order.order_id:", order.order_id, ", order.order_level:", order.order_level);
    return std::nullopt;
  }
  // Totem cost.
  if (actor.isTotem()) {
    // A cost of 100 under a status value of 2000 becomes 80. A value of 10000 or more leaves
    // nothing to pay, and the test below then skips the deduction.
    double cost = num(skill->self_costtotem);
    if (OddRef o = findFightOdd(actor, tc::kFightOddTotemSkillCost))
      cost = whole(cost * (1 - o->status_value / 10000.0));
    if (cost > 0) actor.delTotemValue(cost);
  }
  lines.push_back(line);
  // Totem drain: the first fighter of the other camp loses totem value for its side.
  if (OddRef o = findFightOdd(actor, tc::kFightOddTotemSkillDel)) {
    if (const OddPtr& row = o->findOdd()) {
      // The row's objid is the chance and its val the totem value taken.
      if (fightRand() < objid(row->status)) {
        std::uint32_t camp = actor.getCamp();
        for (std::size_t i = 0; i < soldierList.size(); ++i) {
          SFightSoldier& f = *soldierList[i];
          if (f.getCamp() == camp) continue;
          f.delTotemValue(val(row->status));
          LineRef l = newLine(f);
          l->totem_value = f.getTotemValue();
          lines.push_back(l);
          break;
        }
      }
    }
  }
  // Every-nth-action status.
  if (OddRef o = findFightOdd(actor, tc::kFightOddAttackNBuff)) {
    // ext_value counts the actions: with a status value of 3 the third action triggers and the
    // count starts again at 0, even if the row or its addodd is missing.
    o->ext_value += 1;
    if (o->ext_value == o->status_value) {
      if (const OddPtr& row = o->findOdd()) {
        actor.addOddCount(*o);
        if (OddPtr add = findOdd(first(row->addodd), second(row->addodd))) {
          LineRef l = newLine(actor);
          lines.push_back(l);
          if (num(row->target_type_special) == tc::kFightTargetSelf) {
            // Whoever receives the status, the notices go on this one line of the actor.
            setFightOdd(actor, add, round, actor.guid, lines, *l);
          } else if (std::optional<Soldiers> to = getTargetSoldier(actor, *row)) {
            for (SFightSoldier* t : *to) setFightOdd(*t, add, round, actor.guid, lines, *l);
          }
        }
      }
      o->ext_value = 0;
    }
  }
  // Hp for rage.
  if (OddRef o = findFightOdd(actor, tc::kFightOddHpRage)) {
    if (fightRand() < 5000) {
      if (const OddPtr& row = o->findOdd()) {
        // The row's objid serves twice, as a share of maximum hp in ten-thousandths and as the
        // rage gained. With 10000 maximum hp and an objid of 20, the actor pays 20 hp for 20 rage.
        double amount = static_cast<double>(actor.last_ext_able.hp) * objid(row->status) / 10000;
        // Strictly less, so the price never asks for the last hp: at 20 hp a price of 20 is not
        // paid and no rage comes.
        if (amount < actor.hp) {
          LineRef l = newLine(actor);
          l->fight_result = static_cast<std::uint16_t>(tc::kFightDicHP);
          l->fight_value = toWhole(reduceHP(actor, &actor, amount, &lines, l.get(), o->id));
          l->hp = actor.hp;
          actor.addRage(objid(row->status));
          lines.push_back(l);
        }
      }
    }
  }
  // Rage from luck.
  if (OddRef o = findFightOdd(actor, tc::kFightOddRageAddSave)) {
    // The chance part of this status; its fixed part, the row's val, is added after the rage cost
    // below.
    if (fightRand() < static_cast<double>(o->status_value)) actor.addRage(fightRand(16) + 5);
  }
  // Rage cost.
  double cost = num(skill->self_costrage);
  if (OddRef o = findFightOdd(actor, tc::kFightOddCleverRoot)) {
    if (cost > 0 && o->findOdd()) {
      // The result is dropped, but the call still takes its place in the sequence of draws;
      // without it the draws after it would come out differently.
      fightRand();  // always passes
      // A cost of 80 with a status value of 2500 becomes 60.
      cost = whole(cost * (10000 - static_cast<double>(o->status_value)) / 10000);
    }
  }
  actor.delRage(cost);
  actor.addRage(num(skill->self_addrage));
  if (OddRef o = findFightOdd(actor, tc::kFightOddRageAddSave))
    if (const OddPtr& row = o->findOdd()) actor.addRage(val(row->status));
  // Hiding.
  if (OddRef o = findFightOdd(actor, tc::kFightOddHide)) {
    // Acting ends hiding unless NightDance is held. The mark is set in both cases, because the
    // status may be gone by the time later stages ask whether the actor came out of hiding.
    if (!findFightOdd(actor, tc::kFightOddNightDance)) {
      LineRef l = newLine(actor);
      delFightOdd(actor, o, &lines, l.get());
      lines.push_back(l);
    }
    actor.state_list[tc::kFightOddHide] = tc::kFightOddHide;
  }
  // The row's own cost is tested, not the reduced one, so the refund comes even if CleverRoot
  // brought the cost down to 0.
  if (num(skill->self_costrage) != 0)
    if (OddRef o = findFightOdd(actor, tc::kFightOddRageSave)) actor.addRage(o->status_value);
  // Read after all the rage changes above, so the line shows the balance and not the single steps.
  line->rage = actor.rage;
  actor.addTotemValue(num(skill->self_addtotem));
  line->totem_value = actor.getTotemValue();
  // The round from which totemSkillRound counts the cooldown. It is recorded before the early ends
  // below, so an action cut short there still starts the cooldown.
  actor.lastOrderRound[order.order_id] = round;
  // A broken actor has paid its costs and its lines so far are kept, but nothing after this point
  // happens.
  if (findFightOdd(actor, tc::kFightOddBreak)) return log;
  // Disillusion count: the odd goes at the next status pass once used up.
  if (actor.state_list.count(tc::kFightOddDisillusion)) {
    if (OddRef o = findFightOdd(actor, tc::kFightOddDisillusion)) {
      actor.addOddCount(*o);
      const OddPtr& row = o->findOdd();
      // Only the notice is written here, when the use just counted reaches the row's limit.
      if (row && num(row->limit_count) == o->use_count)
        line->odd_list.push_back(oddNotice(actor, tc::kObjectDel, *o));
    }
  }
  // True gas.
  OddRef gas = findFightOdd(actor, tc::kFightOddTrueGas);
  OddRef gasRecover = findFightOdd(actor, tc::kFightOddTrueGasRecover);
  if (gas && gasRecover) {
    // With 2000 maximum hp, a recover value of 500 and 3 stacks of gas, the heal is 2000 * 0.05 *
    // 3 = 300.
    double amount =
        whole(static_cast<double>(actor.last_ext_able.hp) * (gasRecover->status_value / 10000.0) *
              static_cast<double>(gas->now_count));
    LineRef l = newLine(actor);
    l->fight_result = static_cast<std::uint16_t>(tc::kFightAddHP);
    l->odd_id = gasRecover->id;
    l->fight_value = toWhole(amount);
    actor.addHP(amount);
    l->hp = actor.hp;
    lines.push_back(l);
  }
  // This order ends after the costs and the gas heal; the self statuses, the extra effects and the
  // resolution are skipped.
  if (order.order_id == 99999) {
    flog("special skill");
    return log;
  }
  // Self statuses of the skill.
  for (const Pair& p : skill->odds) {
    const OddPtr& row = oddRow(p.first, p.second);
    // Rows aimed at others are passed over before the draw, so they use none here.
    if (!row || num(row->target_type_skill) != tc::kFightTargetSelf) continue;
    if (fightRand() < num(row->percent)) setFightOdd(actor, row, round, actor.guid, lines, *line);
  }
  // Hide rage.
  if (OddRef o = findFightOdd(actor, tc::kFightOddHideRage)) {
    // The mark covers hiding that this action has just ended; the status test also catches hiding
    // gained from the self statuses above.
    if (actor.state_list.count(tc::kFightOddHide) || findFightOdd(actor, tc::kFightOddHide)) {
      actor.addRage(o->status_value);
      lines.push_back(newLine(actor));
    }
  }
  // The costs have been taken by now and stay taken when this ends the use without a log.
  if (actor.isTotem() && !createDisillusion(*this, actor, lines, *line)) return std::nullopt;
  // Snake stick.
  if (OddRef o = findFightOdd(actor, tc::kFightOddSnakeStick)) {
    if (const OddPtr& row = o->findOdd()) {
      if (std::optional<Soldiers> hit = getTargetSoldier(actor, *row)) {
        for (SFightSoldier* t : *hit) {
          LineRef l = newLine(*t);
          // Appended before the damage, so lines written by the intake stand behind it; hp and
          // value are filled in afterwards.
          lines.push_back(l);
          double larger = std::max(actor.last_ext_able.physical_ack, actor.last_ext_able.magic_ack);
          // The stronger of the two attacks counts: 800 physical and 1200 magic with a status
          // value of 5000 give 600.
          double damage = whole(larger * o->status_value / 10000);
          l->fight_result = static_cast<std::uint16_t>(tc::kFightDicHP);
          l->fight_value = toWhole(reduceHP(*t, &actor, damage, &lines, l.get(), o->id));
          l->hp = t->hp;
          if (t->checkEnd()) oddDeadEffect(*t, &lines);
        }
      }
    }
  }
  // Extra-action notices.
  auto& marks = actor.state_list;
  // The plain double hit is announced only when none of the more specific marks is set and the
  // skill's disillusion field is 0. The two pursuit notices below are independent of each other.
  if (marks.count(tc::kFightOddDoubleHit) && !marks.count(tc::kFightOddPursuit) &&
      !marks.count(tc::kFightOddSuperPursuit) && !marks.count(tc::kFightOddPhysicalDoubleHit) &&
      !marks.count(tc::kFightOddMagicDoubleHit) && num(skill->disillusion) == 0) {
    if (OddRef o = findFightOdd(actor, tc::kFightOddDoubleHit))
      line->odd_list_triggered.push_back(triggerNotice(actor.guid, o->id));
  }
  if (marks.count(tc::kFightOddPursuit))
    if (OddRef o = findFightOdd(actor, tc::kFightOddPursuit))
      line->odd_list_triggered.push_back(triggerNotice(actor.guid, o->id));
  if (marks.count(tc::kFightOddSuperPursuit))
    if (OddRef o = findFightOdd(actor, tc::kFightOddSuperPursuit))
      line->odd_list_triggered.push_back(triggerNotice(actor.guid, o->id));
  // Resolution, target by target.
  double type = num(skill->type);
  // A skill of any type not named here ends with its costs and the effects above.
  if (type == tc::kFightPhysical || type == tc::kFightMagic) {
    for (SFightSoldier* t : *targets) startAttack(*this, actor, *t, log);
  } else if (type == tc::kFightHPRecoverTotem || type == tc::kFightAttackHp ||
             type == tc::kFightHPRecover || type == tc::kFightBuff) {
    for (SFightSoldier* t : *targets) startRecover(*this, actor, *t, log);
  }
  // Erased only after the resolution, so the mark is still in place while each target is dealt
  // with.
  actor.state_list.erase(tc::kFightOddHide);
  return log;
}

// ---------------------------------------------------------------------------------------
// Summons and counts.

std::uint32_t CFightData::getMaxGuid() const {
  // Fallen fighters count too, so their guids are not handed out again while they stay listed.
  // With no fighters at all the answer is 1.
  std::uint32_t m = 0;
  for (const SideRef& s : userList)
    for (const SoldierRef& f : s->soldier_list) m = std::max(m, f->guid);
  return m + 1;
}

// Builds a monster from its design row and adds it to the side. Without a row it returns null and
// the side is unchanged. The side owns the fighter; the returned pointer is valid only while the
// fighter exists.
SFightSoldier* CFightData::addFightMonster(SFightPlayerInfo& side, double monsterId,
                                           std::uint32_t fightIndex) {
  MonsterPtr row = findMonster(monsterId);
  if (!row) return nullptr;
  auto f = std::make_shared<SFightSoldier>();
  // Taken before the monster joins the side. Each summon is listed before the next one asks, so
  // with a highest guid of 12 two calls give 13 and 14, provided the side is in userList.
  f->guid = getMaxGuid();
  f->attr = static_cast<std::uint16_t>(tc::kAttrMonster);
  f->soldier_id = toWhole(monsterId);
  f->name = row->name.value_or("");
  f->level = toWhole(num(row->level));
  f->fight_index = fightIndex;
  for (const Pair& p : row->skills) {
    trans::SFightSkill s;
    s.skill_id = toWhole(p.first);
    s.skill_level = toWhole(p.second);
    f->skill_list.push_back(s);
  }
  FightExtAble& e = f->fight_ext_able;
  e.hp = toWhole(num(row->hp));
  e.physical_ack = toWhole(num(row->physical_ack));
  e.physical_def = toWhole(num(row->physical_def));
  e.magic_ack = toWhole(num(row->magic_ack));
  e.magic_def = toWhole(num(row->magic_def));
  e.speed = toWhole(num(row->speed));
  e.critper = toWhole(num(row->critper));
  e.critper_def = toWhole(num(row->critper_def));
  e.crithurt = toWhole(num(row->crithurt));
  e.crithurt_def = toWhole(num(row->crithurt_def));
  e.hitper = toWhole(num(row->hitper));
  e.dodgeper = toWhole(num(row->dodgeper));
  e.parryper = toWhole(num(row->parryper));
  e.parryper_dec = toWhole(num(row->parryper_dec));
  e.stun_def = toWhole(num(row->stun_def));
  e.silent_def = toWhole(num(row->silent_def));
  e.weak_def = toWhole(num(row->weak_def));
  e.fire_def = toWhole(num(row->fire_def));
  // Current hp starts at the row's base value; it is not set again after the statuses below are
  // applied.
  f->hp = e.hp;
  f->fight = this;
  f->selfUserGuid = side.guid;
  f->selfFightId = fight_id;
  // The copy must follow the last assignment to e, or the missing values would not reach
  // last_ext_able, which the damage and heal shares are computed from.
  f->last_ext_able = f->fight_ext_able;
  for (const Pair& p : row->odds) {
    OddPtr orow = findOdd(p.first, p.second);
    // A status without a row is left out and the monster still joins the fight.
    if (!orow) continue;
    OddRef o = SFightOdd::newOdd(orow);
    o->start_round = static_cast<std::uint16_t>(round);
    f->odd_list.push_back(o);
  }
  // The loop walks a copy, so a change to odd_list during addFightExt cannot invalidate the
  // iteration.
  std::vector<OddRef> odds = f->odd_list;
  for (const OddRef& o : odds) f->addFightExt(*o, nullptr);
  side.soldier_list.push_back(f);
  return f.get();
}

// Counts the living fighters of the camp that do not hold the kind: of four alive with one holder
// the answer is 3. The PositiveCharge tick multiplies its damage and its chance by this number.
std::uint32_t CFightData::getBuffCount(std::uint32_t camp, std::uint32_t kind) const {
  std::uint32_t n = 0;
  for (const SoldierRef& f : soldierList)
    if (!f->checkEnd() && f->getCamp() == camp && !findFightOdd(*f, kind)) ++n;
  return n;
}

}  // namespace server
