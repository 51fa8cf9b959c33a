// The frame of an attack: entry, break roll, hit test, dodge and counter, and the
// effects of a hit that come before any damage. Every draw is replayed by the game
// server's host, in this order.
#include "server/battle/Attack.h"

#include "server/battle/FollowUps.h"
#include "server/battle/Formulas.h"
#include "server/battle/Might.h"

namespace server {

using namespace combat;

namespace {

// Resolves one attack, from opening its log line to handing a landed hit on for damage.
// startAttackAt makes the break roll and then the hit test. A miss can lead to a counter through
// strikeBack, which re-enters startAttackAt one level deeper. A hit builds the AttackContext and
// passes it through onHit, resolveMights and resolveFollowUps in that order, all writing to the
// same entry line and log. Draws share the fight's one seed, so adding, dropping or moving one
// changes the results after it.
void onHit(AttackContext& ctx) {
  CFightData& fight = ctx.fight;
  SFightSoldier& a = ctx.attacker;
  SFightSoldier& t = ctx.target;
  const SkillRecord& skill = ctx.skill;
  Lines& lines = ctx.lines();
  Line& l0 = ctx.entry;
  // Several steps below apply only when this is 0, that is, to skills that cost their user no
  // rage.
  const double costRage = num(skill.self_costrage);

  // 1, 2. Sleep and the sheep end with the hit.
  if (OddRef o = holds(t, tc::kFightOddSleep)) delFightOdd(t, o, nullptr, &l0);
  if (OddRef o = holds(t, tc::kFightOddChangeSheep)) delFightOdd(t, o, nullptr, &l0);
  // 3.
  if (OddRef ba = holds(a, tc::kFightOddbuffA)) {
    if (holds(t, tc::kFightOddbuffB)) {
      a.addRage(valueOf(*ba));
      LineRef buffLine = newLine(a);
      lines.push_back(buffLine);
      give(t, addoddOf(*ba), a, lines, *buffLine);
    }
  }
  // 4.
  if (OddRef o = holds(a, tc::kFightOddErode)) {
    if (chance(fight, valueOf(*o))) {
      // The instance's value was the chance; the amount of rage drained comes from its row.
      t.delRage(rowVal(*o));
      // The entry line was opened before these effects, so its rage has to be copied again after
      // each change.
      l0.rage = t.rage;
      l0.odd_list_triggered.push_back(triggerNotice(a.guid, o->id, {&t}));
    }
  }
  // 5.
  if (costRage == 0) {
    if (OddRef o = holds(a, tc::kFightOddAttackAddTotemValue)) {
      a.addTotemValue(valueOf(*o));
      lines.push_back(newLine(a));
    }
  }
  // 6.
  t.delRage(num(skill.def_delrage));
  t.addRage(num(skill.def_addrage));
  l0.rage = t.rage;
  t.addTotemValue(num(skill.def_addtotem));
  l0.totem_value = t.getTotemValue();
  // 7. The skill's statuses for its target.
  OddRef percent = holds(a, tc::kFightOddBuffPercent);
  // Unlike the first bonus, this one also applies to skills that cost rage.
  OddRef percent2 = holds(a, tc::kFightOddBuffPercent2);
  for (const Pair& p : skill.odds) {
    const OddPtr& row = fight.oddRow(p.first, p.second);
    if (!row || num(row->target_type_skill) != tc::kFightTargetOpposite) continue;
    double c = num(row->percent);
    const double kind = cate(row->status);
    // Matching bonuses add up: a row at 30 with bonuses of 20 and 10 is rolled at 60 for a skill
    // without rage cost, but at 40 for one that costs rage.
    if (costRage == 0 && percent && kind == valueOf(*percent)) c += rowVal(*percent);
    if (percent2 && kind == valueOf(*percent2)) c += rowVal(*percent2);
    if (chance(fight, c)) give(t, row, a, lines, l0);
  }
  // 8.
  if (OddRef o = holds(a, tc::kFightOddSkillBuff)) {
    if (valueOf(*o) == skill.id) {
      const OddPtr& row = o->findOdd();
      // A missing row does not skip the roll; it is made with a chance of 0.
      if (chance(fight, row ? num(row->percent) : 0)) give(t, addoddOf(*o), a, lines, l0);
    }
  }
  // 9.
  for (const OddRef& o : findFightOddList(a, tc::kFightOddSkillBuffSelf)) {
    if (valueOf(*o) != skill.id) continue;
    // Rolled before the status to give is looked up, so an instance with nothing to give still
    // makes its roll.
    if (!chance(fight, rowVal(*o))) continue;
    OddPtr add = addoddOf(*o);
    if (!add) continue;
    const OddPtr& row = o->findOdd();
    const double special = num(row->target_type_special);
    Soldiers list;
    if (special == tc::kFightTargetOpposite) {
      list = {&t};
    } else if (special == tc::kFightTargetSelf) {
      list = {&a};
    } else {
      if (std::optional<Soldiers> found = fight.getTargetSoldier(a, *row)) list = *found;
      for (SFightSoldier* f : list) give(*f, add, a, lines, l0);
    }
    l0.odd_list_triggered.push_back(triggerNotice(a.guid, o->id, list));
  }
  // 10.
  if (OddRef o = holds(a, tc::kFightOddAttackToOdd)) {
    if (chance(fight, valueOf(*o))) {
      // Any row value other than the opposite side sends the status to the attacker itself.
      SFightSoldier& to = rowVal(*o) == tc::kFightTargetOpposite ? t : a;
      give(to, addoddOf(*o), a, lines, l0);
    }
  }
  // 11.
  if (num(skill.target_range_count) == 1) {
    if (OddRef o = holds(a, tc::kFightOddSuckExt)) {
      if (chance(fight, valueOf(*o))) {
        const OddPtr& row = o->findOdd();
        const double f = first(row->addodd);
        const double s = second(row->addodd);
        // One pair names both statuses: with (500, 2) the target gets 501 and the attacker 500,
        // both at level 2. If either is not found, neither is given.
        OddPtr forTarget = findOdd(f + 1, s);
        OddPtr forSelf = findOdd(f, s);
        if (forTarget && forSelf) {
          give(t, forTarget, a, lines, l0);
          give(a, forSelf, a, lines, l0);
        }
      }
    }
  }
  // 12.
  if (OddRef o = holds(t, tc::kFightOddAttachToStun)) {
    // No roll here: the status is certain once the skill costs no rage and is no disillusion
    // skill.
    if (costRage == 0 && num(skill.disillusion) == 0) give(t, addoddOf(*o), a, lines, l0);
  }
  // 13 - 16.
  if (isMagic(skill)) {
    if (OddRef o = holds(t, tc::kFightOddMagicHitBuff))
      if (chance(fight, valueOf(*o))) give(t, addoddOf(*o), t, lines, l0);
  }
  // The target is the giver in this step and the next; here the attacker receives, there the
  // target itself.
  if (OddRef o = holds(t, tc::kFightOddHitBuff))
    if (chance(fight, valueOf(*o))) give(a, addoddOf(*o), t, lines, l0);
  if (OddRef o = holds(t, tc::kFightOddHitBuffDef))
    if (chance(fight, valueOf(*o))) give(t, addoddOf(*o), t, lines, l0);
  if (OddRef o = holds(a, tc::kFightOddNightDance))
    if (chance(fight, valueOf(*o))) give(t, addoddOf(*o), a, lines, l0);
  // 17. A stun held longer (the attacker's rare status asked first; both tests are pure).
  if (OddRef o = holds(a, tc::kFightOddInStunMoreTime)) {
    if (OddRef stun = holds(t, tc::kFightOddStun)) {
      // The stun lasts longer because its start moves later: a start round of 3 and a value of 2
      // give 5. begin_round is left as it was.
      stun->start_round =
          toWhole<std::uint16_t>(static_cast<double>(stun->start_round) + valueOf(*o));
      l0.odd_list.push_back(oddNotice(t, trans::consts::kObjectUpdate, *stun));
      l0.odd_list_triggered.push_back(triggerNotice(a.guid, o->id, {&t}));
    }
  }
}

}  // namespace

void startAttack(CFightData& fight, SFightSoldier& attacker, SFightSoldier& target, FightLog& log) {
  startAttackAt(fight, attacker, target, log, 0);
}

void strikeBack(CFightData& fight, SFightSoldier& striker, SFightSoldier& victim, FightLog& log,
                int depth, std::uint32_t kind) {
  trans::SFightOrder order = skillOrder(striker, 1, OrderLevel::kCapped);
  // Must precede the attack, which takes its skill from the striker's current order. The previous
  // order is not put back afterwards.
  striker.setOrder(&order);
  striker.state_list[kind] = kind;
  startAttackAt(fight, striker, victim, log, depth + 1);
  striker.state_list.erase(kind);
}

void startAttackAt(CFightData& fight, SFightSoldier& attacker, SFightSoldier& target, FightLog& log,
                   int depth) {
  fight.flog("startAttack");
  LineRef entry = newLine(target);
  log.orderTargetList.push_back(entry);
  const SkillRecord* skill = skillOf(attacker);
  // The line is already in the log, so an attack without a skill or on a fallen target still
  // leaves its entry, but draws nothing.
  if (!skill || target.hp == 0) return;

  // The hit test reads the blocks as they stand before a break status changes them.
  const double hitChance = static_cast<double>(attacker.last_ext_able.hitper) -
                           static_cast<double>(target.last_ext_able.dodgeper);

  // Break roll, always drawn.
  if (fight.fightRand() < num(skill->break_per) && target.isPlay != 0) {
    const SkillRecord* targetSkill =
        fight.skillRow(target.order.order_id, attacker.order.order_level).get();
    const OddPtr& breakRow = fight.oddRow(tc::kOddBreakID, 1);
    if (targetSkill && num(targetSkill->can_break) != 0 && breakRow)
      give(target, breakRow, attacker, log.orderTargetList, *entry);
  }

  // Hit test, always drawn.
  bool hit = fight.fightRand() < hitChance;
  // Forces the hit only after the draw, so the seed advances alike either way. Otherwise, with
  // hitper 900 and dodgeper 150, a draw of 749 hits and 750 misses.
  if (holds(target, tc::kFightOddStone) || attacker.selfUserGuid == target.selfUserGuid) hit = true;

  if (!hit) {
    target.addEndInfoDodge();
    entry->fight_type = static_cast<std::uint16_t>(tc::kFightDodge);
    if (OddRef counter = holds(target, tc::kFightOddCounter)) {
      // Attacks at depths 0 to 7 can be countered; at depth 8 the dodge stands alone and the
      // counter's count is not raised.
      if (depth < kMaxStrikeBackDepth) {
        target.addOddCount(*counter);
        strikeBack(fight, target, attacker, log, depth, tc::kFightOddCounter);
      }
    }
    return;
  }

  // The context refers to the line itself, kept alive by the local entry handle, so lines added to
  // the log meanwhile do not disturb it.
  AttackContext ctx{fight, attacker, target, log, *skill, *entry, depth};
  // Runs first so that statuses given or removed by the hit are already in place when the mights
  // are resolved.
  onHit(ctx);
  resolveMights(ctx);
  resolveFollowUps(ctx);
}

}  // namespace server
