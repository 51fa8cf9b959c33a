// The hit factor, the base damage and heal of one might and their multipliers. Every
// grouping and truncation here is replayed by the game server's host; keep them as
// written.
#include "server/battle/Formulas.h"

namespace server {

using namespace combat;

double getFightRand(CFightData& fight, const SFightSoldier& attacker) {
  // A draw of 500 gives exactly 1. At level 20 or below no number is drawn at all, so this test
  // also decides where later draws fall in the sequence.
  if (attacker.level > 20) return (9500 + fight.fightRand(1001)) / 10000.0;
  return 1;
}

double getBaseHurt(SFightSoldier& attacker, SFightSoldier& target, double might, Line& line) {
  // The skill comes from the attacker's current order, so the order must be set before the call;
  // without a skill row the damage is 0.
  const SkillRecord* skill = skillOf(attacker);
  if (!skill) return 0;
  const bool physical = isPhysical(*skill);
  const bool magic = isMagic(*skill);
  const FightExtAble& a = attacker.last_ext_able;
  const FightExtAble& t = target.last_ext_able;

  // A skill that is not physical is measured against magic defence, whatever its type.
  double d = physical ? t.physical_def : t.magic_def;
  if (physical)
    if (OddRef o = holds(attacker, tc::kFightOddDefenseDelPhy)) d = d - valueOf(*o);
  if (magic)
    if (OddRef o = holds(attacker, tc::kFightOddDefenseDelMag)) d = d - valueOf(*o);
  // Comes on top of the reduction for one kind: a defence of 500 less 200 and less 100 leaves 200.
  // The sum is held at 0 so that a large reduction does not turn into extra damage here.
  if (OddRef o = holds(attacker, tc::kFightOddDefenseDelAll)) d = d - valueOf(*o);
  if (d < 0) d = 0;

  if (OddRef o = holds(attacker, tc::kFightOddDefenseZero)) {
    // Drawn only when the attacker holds the status and has a fight. The notice is written only
    // when the draw falls below the value.
    if (attacker.fight && attacker.fight->fightRand() < valueOf(*o)) {
      d = 0;
      line.odd_list_triggered.push_back(triggerNotice(attacker.guid, o->id, {&target}));
    }
  }

  const double k = physical ? a.physical_ack : a.magic_ack;
  // The second argument of max is a floor of a tenth of the undefended damage: attack 1000 with
  // might 150 gives at least 150 however high the defence. The skill's flat part and its share of
  // the target's maximum hp are added afterwards, so defence does not lower them; a buckle_blood
  // of 200 adds 2 percent.
  double base = std::max(getSubExt(k, d) * (might / 100), k * (might / 1000)) +
                num(skill->hurt_add) + t.hp * (num(skill->buckle_blood) / 10000);

  if (OddRef o = holds(attacker, tc::kFightOddHpLessMoreHurt)) {
    double share = hpShare(target);
    // The factor grows as the target's health falls: at a quarter of its hp the damage is
    // multiplied by 1.75, at full health by 1.
    base = base * (2 - share);
    line.odd_list_triggered.push_back(triggerNotice(attacker.guid, o->id, {&target}));
  }
  // Truncated once, after all terms, so no fraction is lost in between.
  return whole(base);
}

// The result is in ten-thousandths, 10000 being unchanged damage. All terms are added to one sum
// and not multiplied together, so +2000 and -500 give 11500.
double getHurtPer(SFightSoldier& attacker, SFightSoldier& target, Line& line) {
  const SkillRecord* skill = skillOf(attacker);
  if (!skill) return 10000;
  const bool physical = isPhysical(*skill);
  const bool magic = isMagic(*skill);
  const double round = attacker.round();
  double m = 10000;

  if (OddRef o = holds(target, tc::kFightOddArmorAdd)) m -= rowObjid(*o);
  if (OddRef o = holds(attacker, tc::kFightOddInStunMoreHurt)) {
    if (holds(target, tc::kFightOddStun)) {
      line.odd_list_triggered.push_back(triggerNotice(attacker.guid, o->id, {&target}));
      m += rowObjid(*o);
    }
  }
  if (OddRef o = holds(attacker, tc::kFightOddHpToHurt)) {
    // Example: with a value of 3000 and a target at 400 of 1000 hp, the lost share is 0.6 and the
    // term is 1800.
    double lost = hpShareLost(target);
    if (lost > 0) m += whole(valueOf(*o) * lost);
  }
  if (OddRef o = holds(target, tc::kFightOddArmorDecCount)) m += rowObjid(*o) * countOf(*o);
  if (OddRef o = holds(attacker, tc::kFightOddHurtAddPer)) m += valueOf(*o);
  if (OddRef o = holds(attacker, tc::kFightOddHurtBuffAdd)) m += valueOf(*o) * countOf(*o);
  if (OddRef o = holds(attacker, tc::kFightOddRoundBuff)) {
    // The row's val caps the rounds that count, and 0 means no cap. With 200 per round in round 7
    // and a cap of 5 the term is 1000.
    double cap = rowVal(*o);
    double r = (cap != 0 && cap < round) ? cap : round;
    m += rowObjid(*o) * r;
  }
  // Where two tests guard a term, the cheaper or rarer one is asked first (a mark of the
  // step, the attacker's own status): neither test changes anything.
  if (hasMark(attacker, tc::kFightOddHide))
    if (OddRef o = holds(attacker, tc::kFightOddHideBuff)) m += valueOf(*o);
  if (OddRef o = holds(attacker, tc::kFightOddSilentBuff))
    if (holds(target, tc::kFightOddSilent)) m += valueOf(*o);
  if (OddRef o = holds(attacker, tc::kFightOddPenetrate))
    if (holds(target, tc::kFightOddDeadFalse)) m += valueOf(*o);
  if (OddRef o = holds(attacker, tc::kFightOddNaturalEnemy))
    if (holds(target, tc::kFightOddDealCall)) m += valueOf(*o);
  if (OddRef o = holds(attacker, tc::kFightOddWarPower)) m += valueOf(*o);
  if (hasMark(attacker, tc::kFightOddPhysicalDoubleHit))
    if (OddRef o = holds(attacker, tc::kFightOddPhysicalDoubleHit)) m -= rowVal(*o);
  if (hasMark(attacker, tc::kFightOddMagicDoubleHit))
    if (OddRef o = holds(attacker, tc::kFightOddMagicDoubleHit)) m -= rowVal(*o);
  // These extra-action terms need both the mark and the status: resolveFollowUps sets the mark on
  // a kill, and the amount is read from the status, so losing the status drops the term.
  if (hasMark(attacker, tc::kFightOddPursuit))
    if (OddRef o = holds(attacker, tc::kFightOddPursuit)) m -= valueOf(*o);
  if (hasMark(attacker, tc::kFightOddSuperPursuit))
    if (OddRef o = holds(attacker, tc::kFightOddSuperPursuit)) m -= valueOf(*o);
  if (hasMark(attacker, tc::kFightOddDoubleHit) && !hasMark(attacker, tc::kFightOddDisillusion))
    if (OddRef o = holds(attacker, tc::kFightOddDoubleHit)) m -= rowVal(*o);
  if (physical)
    if (OddRef o = holds(target, tc::kFightOddPhysicalAttackDel)) m -= valueOf(*o);
  if (magic)
    if (OddRef o = holds(target, tc::kFightOddMagicAttackDel)) m -= valueOf(*o);
  if (OddRef o = holds(target, tc::kFightOddDefMagicOrPhy)) {
    // The row's val names the kind guarded against, 0 physical and 1 magic. resolveFollowUps reads
    // the same value to swap the guard when the other kind strikes, so the two must agree.
    double which = rowVal(*o);
    if ((physical && which == 0) || (magic && which == 1)) m -= valueOf(*o);
  }
  if (physical && isMelee(*skill))
    if (OddRef o = holds(target, tc::kFightOddDefMelee)) m -= valueOf(*o);
  if (magic && num(skill->distance) == tc::kFightRanged)
    if (OddRef o = holds(target, tc::kFightOddDefRanged)) m -= valueOf(*o);
  if (OddRef o = holds(attacker, tc::kFightOddBloodBuff)) {
    if (OddRef blood = holds(target, tc::kFightOddBlood)) {
      // Grows with the rounds since the target's status began: a value of 300, begun in round 2
      // and read in round 5, adds 900. In its first round it adds nothing.
      double begin = blood->begin_round;
      if (round > begin) m += valueOf(*o) * (round - begin);
    }
  }
  // Here the instance's value is the equipment type to match and the row's val is the amount.
  if (OddRef o = holds(attacker, tc::kFightOddEquipTypeHurt))
    if (valueOf(*o) == target.equip_type) m += rowVal(*o);
  if (OddRef o = holds(target, tc::kFightOddEquipTypeDef))
    if (valueOf(*o) == attacker.equip_type) m -= rowVal(*o);
  // The instance's value is itself a status kind, the one the target must hold.
  if (OddRef o = holds(attacker, tc::kFightOddBuffHurt))
    if (holds(target, o->status_value)) m += rowVal(*o);

  // Applied once after all terms, so the sum may dip below in between without losing later
  // additions. At least a tenth of the damage remains.
  if (m < 1000) m = 1000;
  return m;
}

double getBaseRecover(SFightSoldier& caster, SFightSoldier& target, double first) {
  const SkillRecord* skill = skillOf(caster);
  if (!skill) return 0;
  const FightExtAble& t = target.last_ext_able;
  // The target's fixed bonuses and the skill's flat part count for every skill type. Both fields
  // become doubles before the subtraction, so a larger reduction gives a negative number and does
  // not wrap.
  double h = static_cast<double>(t.recover_add_fix) - static_cast<double>(t.recover_del_fix) +
             num(skill->hurt_add);
  // Decides what the percentage is taken of: the target's maximum hp or the caster's larger
  // attack. With a maximum of 2000 and first at 15 the part is 300; for other types first is not
  // used.
  double type = num(skill->type);
  if (type == tc::kFightHPRecoverTotem)
    h = h + t.hp * (first / 100);
  else if (type == tc::kFightAttackHp)
    h = h + largerAttack(caster) * (first / 100);
  return whole(h);
}

double getRecoverPer(SFightSoldier& caster, SFightSoldier& target) {
  const FightExtAble& t = target.last_ext_able;
  // In ten-thousandths, built as a sum like getHurtPer, from the target's attributes and then the
  // statuses of both fighters.
  double m =
      10000 + static_cast<double>(t.recover_add_per) - static_cast<double>(t.recover_del_per);
  if (OddRef o = holds(caster, tc::kFightOddRecoverSelfAdd)) m += valueOf(*o);
  if (OddRef o = holds(caster, tc::kFightOddRecoverSelfDel)) m -= valueOf(*o);
  if (OddRef o = holds(target, tc::kFightOddRecoverTarAdd)) m += valueOf(*o);
  if (OddRef o = holds(target, tc::kFightOddRecoverTarDel)) m -= valueOf(*o);
  if (hasMark(caster, tc::kFightOddDoubleHit))
    if (OddRef o = holds(caster, tc::kFightOddDoubleHit)) m -= rowVal(*o);
  // The same floor as for damage: reductions leave at least a tenth of the heal.
  if (m < 1000) m = 1000;
  return m;
}

}  // namespace server
