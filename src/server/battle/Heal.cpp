// Heal resolution: one caster acting on one target with a heal or support skill. Its
// statuses, one heal per might pair with its own crit draw, and the blood cost. Draw
// order as the game server's host replays it.
#include "server/battle/Combat.h"
#include "server/battle/Formulas.h"

namespace server {

using namespace combat;

void startRecover(CFightData& fight, SFightSoldier& caster, SFightSoldier& target, FightLog& log) {
  fight.flog("startRecover");
  LineRef lt = newLine(target);
  const SkillRecord* skill = skillOf(caster);
  if (!skill || target.hp == 0) return;
  Lines& lines = log.orderTargetList;

  target.delRage(num(skill->def_delrage));
  lt->rage = target.rage;

  // The skill's statuses for its targets, at their own chance only.
  for (const Pair& p : skill->odds) {
    const OddPtr& row = fight.oddRow(p.first, p.second);
    if (!row || num(row->target_type_skill) != tc::kFightTargetOpposite) continue;
    if (chance(fight, num(row->percent))) give(target, row, caster, lines, *lt);
  }
  // The target line reaches the log only when those left a notice on it.
  if (!lt->odd_list.empty()) lines.push_back(lt);

  if (OddRef o = holds(caster, tc::kFightOddSkillBuff)) {
    if (valueOf(*o) == skill->id) {
      const OddPtr& row = o->findOdd();
      if (chance(fight, row ? num(row->percent) : 0))
        give(target, addoddOf(*o), caster, lines, *lt);
    }
  }
  for (const OddRef& o : findFightOddList(caster, tc::kFightOddSkillBuffSelf)) {
    if (valueOf(*o) != skill->id) continue;
    const OddPtr& row = o->findOdd();
    if (chance(fight, row ? num(row->percent) : 0))
      giveBySpecial(fight, *o, target, caster, caster, caster, lines, *lt);
  }
  if (OddRef o = holds(caster, tc::kFightOddRecoverBuff)) {
    if (chance(fight, valueOf(*o))) {
      SFightSoldier& to = rowVal(*o) == tc::kFightTargetOpposite ? target : caster;
      give(to, addoddOf(*o), caster, lines, *lt);
    }
  }

  std::uint16_t k = 0;
  for (const Pair& p : skill->mights) {
    ++k;
    LineRef ml = newLine(target);
    ml->fight_might = k;
    lines.push_back(ml);
    double h = getBaseRecover(caster, target, p.first);
    const double critChance = static_cast<double>(caster.last_ext_able.recover_critper) -
                              static_cast<double>(target.last_ext_able.recover_critper_def);
    if (critChance > fight.fightRand()) {
      h = whole(h * 1.5);
      ml->fight_type = static_cast<std::uint16_t>(tc::kFightCrit);
      if (OddRef o = holds(caster, tc::kFightOddRecoverCirtBuff)) {
        caster.addOddCount(*o);
        giveBySpecial(fight, *o, target, caster, caster, caster, lines, *ml);
      }
    }
    const double m = getRecoverPer(caster, target);
    h = h < 0 ? 0 : whole(h * (m / 10000));
    if (holds(target, tc::kFightOddDeadFalse)) h = 0;
    if (fight.logOn())
      fight.flog("round:", fight.round, ",ack_guid(", caster.name, "):", caster.guid, ",def_guid(",
                 target.name, "):", target.guid, ",useskill(", skill->name.value_or(""),
                 "):", skill->id);
    target.addHP(h);
    ml->fight_result = static_cast<std::uint16_t>(tc::kFightAddHP);
    ml->fight_value = toWhole(h);
    ml->hp = target.hp;
  }

  // The blood cost, paid once for every target healed.
  const double blood = num(skill->buckle_blood);
  if (blood != 0) {
    LineRef cl = newLine(caster);
    cl->fight_result = static_cast<std::uint16_t>(tc::kFightDicHP);
    double cost = whole(largerAttack(caster) * (blood / 10000));
    if (caster.hp > 0 && caster.hp < cost) cost = caster.hp - 1.0;
    if (cost != 0) {
      cl->fight_value = toWhole(reduceHP(caster, &caster, cost, &lines, cl.get(), 0));
      cl->hp = caster.hp;
      lines.push_back(cl);
    }
  }
}

}  // namespace server
