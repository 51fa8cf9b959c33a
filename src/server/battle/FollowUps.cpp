// What an attack that hit does after its mights: shield swap, damage reaction, rebound,
// bombs, kill effects, extra-action marks and the defender's anti-attack strike. Runs
// also when a might finished the target. Draw order as the game server's host replays
// it.
#include "server/battle/FollowUps.h"
#include "server/battle/DamageIntake.h"
#include "server/battle/Formulas.h"

namespace server {

using namespace combat;

void resolveFollowUps(AttackContext& ctx) {
  CFightData& fight = ctx.fight;
  SFightSoldier& a = ctx.attacker;
  SFightSoldier& t = ctx.target;
  const SkillRecord& skill = ctx.skill;
  Lines& lines = ctx.lines();
  Line& l0 = ctx.entry;
  const bool physical = isPhysical(skill);
  const bool magic = isMagic(skill);

  // 1. A guard against one kind of damage turns into its partner when the other strikes.
  if (!t.checkEnd()) {
    if (OddRef o = holds(t, tc::kFightOddDefMagicOrPhy)) {
      const double which = rowVal(*o);
      OddPtr add = addoddOf(*o);
      if (((which == 0 && magic) || (which == 1 && physical)) && add) {
        LineRef swap = newLine(t);
        lines.push_back(swap);
        delFightOdd(t, o, &lines, swap.get());
        give(t, add, t, lines, *swap);
      }
    }
  }
  // 2. A large total of damage in one action.
  if (OddRef o = holds(t, tc::kFightOddReduceHpBuff)) {
    if (t.last_ext_able.hp * (valueOf(*o) / 10000) < ctx.totalDealt)
      giveBySpecial(fight, *o, a, t, t, a, lines, l0);
  }
  // 3. Rebound onto the attacker; an attacker finished by it ends the attack.
  if (OddRef o = holds(t, tc::kFightOddAttactReboundPer)) {
    if (!holds(a, tc::kFightOddSneak) && !a.isTotem() && !t.checkEnd()) {
      if (fight.fightRand() < rowVal(*o)) {
        t.addOddCount(*o);
        const double amount = whole(ctx.totalDealt * (rowObjid(*o) / 10000));
        LineRef rl = newLine(a);
        lines.push_back(rl);
        rl->fight_result = static_cast<std::uint16_t>(tc::kFightDicHP);
        rl->odd_list_triggered.push_back(triggerNotice(a.guid, o->id));
        rl->fight_value = toWhole(reduceHP(a, &t, amount, &lines, rl.get(), o->id));
        if (a.checkEnd()) {
          oddDeadEffect(a, &lines);
          return;
        }
      }
    }
  }
  // 4. Bomb: the holder's row chooses victims from the holder's point of view.
  if (OddRef o = holds(t, tc::kFightOddBomb)) {
    if (!holds(a, tc::kFightOddSneak)) {
      const OddPtr& row = o->findOdd();
      if (std::optional<Soldiers> victims = fight.getTargetSoldier(t, *row)) {
        LineRef bl = newLine(t);
        bl->odd_list_triggered.push_back(triggerNotice(t.guid, o->id, *victims));
        lines.push_back(bl);
        const double amount = whole(largerAttack(t) * (rowObjid(*o) / 10000));
        for (SFightSoldier* v : *victims) {
          LineRef vl = newLine(*v);
          vl->fight_result = static_cast<std::uint16_t>(tc::kFightDicHP);
          vl->fight_value = toWhole(reduceHP(*v, &t, amount, &lines, vl.get(), o->id));
          vl->hp = v->hp;
          lines.push_back(vl);
          deathCheck(*v, &lines);
        }
      }
    }
  }
  // 5. Kill rage.
  if (OddRef o = holds(a, tc::kFightOddKillRageAdd)) {
    if (t.checkEnd()) {
      LineRef l = newLine(a);
      a.addRage(valueOf(*o));
      l->rage = a.rage;
      lines.push_back(l);
    }
  }
  // 6. A finished holder explodes on its attacker (no death handling here).
  if (OddRef o = holds(t, tc::kFightOddBombSelf)) {
    if (t.checkEnd()) {
      LineRef l = newLine(a);
      l->fight_result = static_cast<std::uint16_t>(tc::kFightDicHP);
      const double amount = whole(largerAttack(t) * (valueOf(*o) / 10000));
      l->fight_value = toWhole(reduceHP(a, &t, amount, &lines, l.get(), o->id));
      l->hp = a.hp;
      l->odd_list_triggered.push_back(triggerNotice(t.guid, o->id, {&a}));
      lines.push_back(l);
    }
  }
  // 7. A sneaking attacker passes the bomb by.
  if (holds(t, tc::kFightOddBomb)) {
    if (OddRef sneak = holds(a, tc::kFightOddSneak))
      l0.odd_list_triggered.push_back(triggerNotice(t.guid, sneak->id));
  }
  // 8. Lightning grows with each attack.
  if (OddRef o = holds(a, tc::kFightOddLightning)) o->now_count = o->now_count + 1;
  // 9, 10. Kills earn extra actions.
  if (holds(a, tc::kFightOddPursuit) && t.checkEnd() && num(skill.target_range_count) == 1)
    a.state_list[tc::kFightOddPursuit] = tc::kFightOddPursuit;
  if (OddRef o = holds(a, tc::kFightOddSuperPursuit)) {
    if (t.checkEnd()) {
      a.state_list[tc::kFightOddSuperPursuit] = tc::kFightOddSuperPursuit;
      a.addRage(rowVal(*o));
      lines.push_back(newLine(a));
    }
  }
  // 11. Rage for the attacker at every hit on the holder.
  if (OddRef o = holds(t, tc::kFightOddDefAddRage)) {
    const double bound = rowVal(*o);
    const std::int32_t b =
        bound > 0 ? (bound < 2147483647.0 ? static_cast<std::int32_t>(bound) : 2147483647) : 0;
    const double gain = rowObjid(*o) + fight.fightRand(b);
    a.addRage(gain);
    lines.push_back(newLine(a));
  }
  // 12. False death.
  if (OddRef o = holds(t, tc::kFightOddDeadFalse)) {
    if (!holds(a, tc::kFightOddPenetrate) && t.checkEnd()) give(t, addoddOf(*o), t, lines, l0);
  }
  // 13. Kill buff.
  if (OddRef o = holds(a, tc::kFightOddKillBuffAdd)) {
    if (t.checkEnd()) giveBySpecial(fight, *o, t, a, a, t, lines, l0);
  }
  // 14. The anti-attack strike; its ability test is asked first, since it may draw.
  if (ctx.armedAntiAttack) {
    const bool able = t.canAttack();
    if (able && !t.checkEnd() && !hasMark(a, tc::kFightOddAntiAttack) &&
        ctx.depth < kMaxStrikeBackDepth) {
      give(a, addoddOf(*ctx.armedAntiAttack), t, lines, l0);
      strikeBack(fight, t, a, ctx.log, ctx.depth, tc::kFightOddAntiAttack);
    }
  }
}

}  // namespace server
