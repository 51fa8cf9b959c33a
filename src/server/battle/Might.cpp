// The mights of an attack that hit: one pass per might pair with its own factor, crit,
// parry, multiplier, intake and line, then the heal-backs and the arming of the
// strike-backs. Draw order as the game server's host replays it.
#include "server/battle/Might.h"

#include <cmath>

#include "server/battle/DamageIntake.h"
#include "server/battle/Formulas.h"

namespace server {

using namespace combat;

namespace {

// The might of a pair for the attacker's health: first at full health, second at none.
double mightOf(const SFightSoldier& a, const Pair& p) {
  // With the pair 100, 200 and 750 of 1000 health this gives 100 + 0.25 * 100 = 125. A maximum
  // that is not positive returns 0 before the division.
  double maxHp = a.last_ext_able.hp;
  if (!(maxHp > 0)) return 0;
  return p.first + (1 - a.hp / maxHp) * (p.second - p.first);
}

}  // namespace

// Each pass goes from might to base damage, crit, parry, percentage and flat part, then the
// statuses that cut the hit down, and only then to reduceHP. The random draws are part of the
// result: moving a test, or swapping the two sides of an && around a fightRand call, shifts every
// later draw and breaks the replay. The loop ends early when the target is finished or the burn
// finishes the attacker.
void resolveMights(AttackContext& ctx) {
  CFightData& fight = ctx.fight;
  SFightSoldier& a = ctx.attacker;
  SFightSoldier& t = ctx.target;
  const SkillRecord& skill = ctx.skill;
  Lines& lines = ctx.lines();
  const std::size_t pairs = skill.mights.size();
  if (pairs == 0) return;
  const double p = static_cast<double>(pairs);
  const bool physical = isPhysical(skill);
  const bool magic = isMagic(skill);
  const bool singleMelee = num(skill.target_range_count) == 1 && isMelee(skill);

  // The fixed amounts are shared out over the passes and made whole once, after both are combined:
  // 300 added and 120 taken off over 3 pairs gives 100 - 40 = 60 a pass.
  double flat = 0;
  if (OddRef o = holds(a, tc::kFightOddHurtAddFix)) flat += valueOf(*o) / p;
  if (OddRef o = holds(t, tc::kFightOddHurtDelFix)) flat -= valueOf(*o) / p;
  flat = whole(flat);

  // These live outside the loop, so each effect happens at most once in the whole attack, not once
  // per might.
  bool cirtBuffGuard = false;
  bool cirtParryGuard = false;
  bool inFireGuard = false;

  for (std::size_t k = 1; k <= pairs; ++k) {
    const Pair& pair = skill.mights[k - 1];
    OddRef bonusOdd = holds(a, tc::kFightOddCommonAttackMight);
    const double bonus = bonusOdd ? valueOf(*bonusOdd) : 0;
    // Called before the health test, so any draw it makes does not depend on that test. The factor
    // scales the pair's might but not the bonus.
    const double factor = getFightRand(fight, a);
    double might = a.last_ext_able.hp > 0 ? factor * mightOf(a, pair) + bonus : 0;
    if (OddRef o = holds(a, tc::kFightOddLightning)) {
      // The value counts once per stack: 20 with a count of 3 takes off 60.
      might = might - valueOf(*o) * countOf(*o);
      if (might < 0) might = 0;
    }
    LineRef ml = newLine(t);
    ml->fight_might = static_cast<std::uint16_t>(k);
    // Pushed before it is filled, so that lines added by statuses during this pass come after it;
    // ml still refers to the same line.
    lines.push_back(ml);

    double d = getBaseHurt(a, t, might, *ml);
    a.addEndInfoAttack();

    if (OddRef o = holds(a, tc::kFightOddWave)) {
      // The row gives a range in ten-thousandths: from 8000 to 12000, a draw of 2500 gives 9000,
      // so 90% of the damage.
      const double lo = rowObjid(*o);
      const double hi = rowVal(*o);
      const double w = lo + (hi - lo) * (fight.fightRand() / 10000.0);
      d = whole(d * (w / 10000));
      ml->odd_list_triggered.push_back(triggerNotice(a.guid, o->id));
    }
    if (OddRef o = holds(a, tc::kFightHpToExtraHurt)) {
      const double tMax = t.last_ext_able.hp;
      const double r = fight.round;
      const double last = o->ext_value;
      // Only below half health. ext_value holds the round of the last use, 0 meaning none yet:
      // after round 2 it works again in rounds 5 and 8. A difference of 0 passes too, so later
      // mights of the same round also add it.
      if (t.hp < tMax / 2 && (o->ext_value == 0 || std::fmod(r - last, 3) == 0)) {
        double extra = whole(tMax * (rowObjid(*o) / 10000));
        // The row's second number is a cap: 500 on a maximum of 20000 gives 1000, which a cap of
        // 800 cuts to 800.
        if (rowVal(*o) < extra) extra = rowVal(*o);
        d = d + extra;
        ml->odd_list_triggered.push_back(triggerNotice(a.guid, o->id));
        o->ext_value = fight.round;
      }
    }

    const FightExtAble& ab = a.last_ext_able;
    const FightExtAble& tb = t.last_ext_able;
    double critChance = static_cast<double>(ab.critper) - static_cast<double>(tb.critper_def);
    if (OddRef o = holds(t, tc::kFightOddBeCrit)) critChance += valueOf(*o);
    const double critHurt = static_cast<double>(ab.crithurt) - static_cast<double>(tb.crithurt_def);
    const double parryChance =
        static_cast<double>(tb.parryper) - static_cast<double>(ab.parryper_dec);
    if (OddRef o = holds(a, tc::kFightOddHaveOddCirt)) {
      if (findFightOddById(t, o->status_value)) critChance += rowVal(*o);
    }

    // Either status skips the crit draw itself, not just its effect, so the draws that follow move
    // up by one.
    if (!holds(t, tc::kFightOddLucky) && !holds(a, tc::kFightOddWarPower)) {
      if (fight.fightRand() < critChance) {
        // A crit is worth 1.5 plus the crit damage difference: with 2000, damage of 1000 becomes
        // 1700.
        d = whole(d * ((15000 + critHurt) / 10000));
        ml->fight_type = static_cast<std::uint16_t>(tc::kFightCrit);
        if (OddRef o = holds(a, tc::kFightOddCirtBuff)) {
          // The draw stands before the guard, so it is used up on later crits even after the
          // status has worked.
          if (fight.fightRand() < valueOf(*o) && !cirtBuffGuard) {
            cirtBuffGuard = true;
            a.addOddCount(*o);
            giveBySpecial(fight, *o, t, a, a, a, lines, *ml);
          }
        }
      }
    }

    // Drawn whether or not the hit was a crit. Both can apply, 1000 to 1500 to 900, and the line
    // then shows the parry.
    if (fight.fightRand() < parryChance) {
      d = whole(d * 0.6);
      ml->fight_type = static_cast<std::uint16_t>(tc::kFightParry);
      if (OddRef o = holds(t, tc::kFightOddCirtParry)) {
        if (!cirtParryGuard) {
          cirtParryGuard = true;
          t.addOddCount(*o);
          giveBySpecial(fight, *o, t, a, a, t, lines, *ml);
        }
      }
      // (Pure tests: the rare status is asked before the stun, which is often walked.)
      if (OddRef o = holds(t, tc::kFightOddParryAntiAttack)) {
        if (!holds(t, tc::kFightOddStun)) {
          // Here the draw comes last, so none is taken once a strike-back is armed. The arming
          // after the heal-backs shares armedAntiAttack, so the first status to get there keeps
          // it.
          if (singleMelee && !ctx.armedAntiAttack && fight.fightRand() < rowObjid(*o)) {
            t.addOddCount(*o);
            ctx.armedAntiAttack = o;
          }
        }
      }
    }

    const double m = getHurtPer(a, t, *ml);
    // The flat part is added after the percentage and is not scaled by it: 1000 at 12000 with 60
    // gives 1260. A large reduction stops at 0.
    d = whole(d * (m / 10000)) + flat;
    if (d < 0) d = 0;

    // Comes before the two invincible checks, so a hit cut to 1 here can still become 0.
    if (OddRef o = holds(t, tc::kFightOddSign)) {
      if (fight.fightRand() < valueOf(*o)) {
        ml->odd_list_triggered.push_back(triggerNotice(t.guid, o->id));
        d = 1;
      }
    }
    if (physical) {
      if (OddRef o = holds(t, tc::kFightOddPhyInvincible)) {
        if (fight.fightRand() < valueOf(*o)) {
          d = 0;
          ml->odd_list_triggered.push_back(triggerNotice(t.guid, o->id));
        }
      }
    }
    if (magic) {
      if (OddRef o = holds(t, tc::kFightOddMagInvincible)) {
        if (fight.fightRand() < valueOf(*o)) {
          d = 0;
          ml->odd_list_triggered.push_back(triggerNotice(t.guid, o->id));
        }
      }
    }

    if (fight.logOn())
      fight.flog("round:", fight.round, ",ack_guid(", a.name, "):", a.guid, ",def_guid(", t.name,
                 "):", t.guid, ",useskill(", skill.name.value_or(""), "):", skill.id);

    ml->fight_result = static_cast<std::uint16_t>(tc::kFightDicHP);
    // The line takes what reduceHP returns, which need not equal d. totalDealt and the magic total
    // count that amount, while the heal-backs below use d.
    ml->fight_value = toWhole(reduceHP(t, &a, d, &lines, ml.get(), 0));
    ml->hp = t.hp;
    ctx.totalDealt += ml->fight_value;
    if (magic) a.addEndInfoMagicHurt(ml->fight_value);

    if (hasMark(a, tc::kFightOddAntiAttack)) {
      ml->fight_attr = static_cast<std::uint16_t>(tc::kFightAttrAntiAttack);
      ml->guid = a.guid;
      ml->attr = a.attr;
    }
    // Written second, so this mark is the one shown when the attacker holds both.
    if (hasMark(a, tc::kFightOddCounter)) {
      ml->fight_attr = static_cast<std::uint16_t>(tc::kFightAttrCounter);
      ml->guid = a.guid;
      ml->attr = a.attr;
    }

    if (t.checkEnd()) {
      // The mights left over are shown scaled to this pass's damage.
      for (std::size_t i = k + 1; i <= pairs; ++i) {
        // No draws and no damage here, only lines: with 600 dealt by a might of 120, a left-over
        // might of 60 shows 300. A might of 0 would divide by zero, so it shows 0.
        const double mi = mightOf(a, skill.mights[i - 1]);
        LineRef rest = newLine(t);
        rest->fight_might = static_cast<std::uint16_t>(i);
        lines.push_back(rest);
        rest->fight_result = static_cast<std::uint16_t>(tc::kFightDicHP);
        rest->fight_value = might != 0 ? toWhole(ml->fight_value * (mi / might)) : 0;
        rest->hp = t.hp;
        rest->fight_attr = ml->fight_attr;
      }
      // Runs after the left-over lines, so anything it adds follows them. Returning here means a
      // finishing hit gives no heal-back, arming or burn.
      oddDeadEffect(t, &lines);
      return;
    }

    // Heal-backs, from the amount handed to the intake.
    if (OddRef o = holds(a, tc::kFightOddAttackToHPPer)) {
      // This and the next two blocks are independent and can all heal in one pass. Each reads hp
      // after addHP, so its line shows the new health.
      a.addOddCount(*o);
      LineRef l = newLine(a);
      lines.push_back(l);
      l->fight_result = static_cast<std::uint16_t>(tc::kFightAddHP);
      l->odd_id = o->id;
      const double heal = whole(d * (rowObjid(*o) / 10000));
      l->fight_value = toWhole(heal);
      l->rage = a.rage;
      a.addHP(l->fight_value);
      l->hp = a.hp;
    }
    if (num(skill.suck_hp) != 0) {
      LineRef l = newLine(a);
      lines.push_back(l);
      l->fight_result = static_cast<std::uint16_t>(tc::kFightAddHP);
      l->fight_value = toWhole(whole(d * (num(skill.suck_hp) / 10000)));
      a.addHP(l->fight_value);
      l->hp = a.hp;
    }
    // The status is held by the target, but the attacker is the one healed.
    if (OddRef o = holds(t, tc::kFightOddAttackToHp)) {
      LineRef l = newLine(a);
      lines.push_back(l);
      l->fight_result = static_cast<std::uint16_t>(tc::kFightAddHP);
      l->odd_id = o->id;
      l->fight_value = toWhole(whole(d * (rowObjid(*o) / 10000)));
      l->rage = a.rage;
      a.addHP(l->fight_value);
      l->hp = a.hp;
    }

    // Anti-attack arming; the ability test is asked last since it may draw.
    if (OddRef o = holds(t, tc::kFightOddAntiAttack)) {
      if (!holds(t, tc::kFightOddStun)) {
        if (singleMelee && !ctx.armedAntiAttack && t.canAttack()) {
          if (fight.fightRand() < rowObjid(*o)) {
            t.addOddCount(*o);
            ctx.armedAntiAttack = o;
          }
        }
      }
    }

    // Burn on the melee attacker.
    if (physical && isMelee(skill) && !inFireGuard) {
      if (OddRef o = holds(t, tc::kFightOddInFire)) {
        // Drawn on each pass until it succeeds once.
        if (fight.fightRand() < rowObjid(*o)) {
          inFireGuard = true;
          t.addOddCount(*o);
          give(a, addoddOf(*o), t, lines, *ml);
          // The burn may finish the attacker; the mights still to come then get neither damage nor
          // lines.
          if (a.checkEnd()) return;
        }
      }
    }
  }
}

}  // namespace server
