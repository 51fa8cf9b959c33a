// The round-start tick of a status instance, by its kind. Twenty-eight kinds act; a
// tick of any other kind only writes its log text. Lines go into the step's list in the
// order things happen, and where a kind appends its line before the damage intake, the
// intake's own lines (shield reflections, redirected damage) stand behind it.
#include "server/battle/StatusTicks.h"

#include <algorithm>
#include <cmath>

#include "server/battle/Combat.h"
#include "server/battle/FightOdd.h"
#include "server/battle/Formulas.h"

namespace server {

namespace {

double largerAttackOf(const SFightSoldier& f) {
  return std::max(static_cast<double>(f.last_ext_able.physical_ack),
                  static_cast<double>(f.last_ext_able.magic_ack));
}

double maxHpOf(const SFightSoldier& f) {
  return f.last_ext_able.hp;
}


// An amount as the intake and the heal take it: truncated, never negative, never
// non-finite.
double amountOf(double v) {
  return static_cast<double>(toWhole(v));
}

// x is a whole multiple of n (x mod n is 0, the remainder taken as floored division
// gives it); n 0 never divides.
bool isMultiple(double x, double n) {
  if (n == 0 || !std::isfinite(x) || !std::isfinite(n)) return false;
  return x - std::floor(x / n) * n == 0;
}

// A summon station relative to the holder's: the record keeps stations unsigned, so a
// place in front of station 0 wraps as a 32-bit two's-complement number.
std::uint32_t stationOffset(std::uint32_t index, std::int64_t delta) {
  return static_cast<std::uint32_t>(static_cast<std::int64_t>(index) + delta);
}

struct Tick {
  SFightSoldier& h;  // the holder
  const OddRef& o;   // the instance (the caller keeps it alive while it ticks)
  const OddPtr& r;   // its row (the instance keeps it)
  Lines& lines;
  const LineRef& line;  // the holder's line, made when the tick began (kinds that write it)
  CFightData* fight;
  std::uint32_t round;

  std::int32_t draw(std::int32_t bound = 10000) const {
    return fight ? fight->fightRand(bound) : 10000;
  }
  double objid() const { return server::objid(r->status); }
  double val() const { return server::val(r->status); }
  double value() const { return o->status_value; }
  double count() const { return o->now_count; }
  bool live() const { return h.hp != 0; }
  OddPtr addodd() const { return oddRowOf(h, first(r->addodd), second(r->addodd)); }
  SFightSoldier* caster() const { return fight ? fight->findSoldier(o->use_guid) : nullptr; }
  // Targets chosen from the holder by the row; empty when there are none.
  Soldiers targets() const {
    if (!fight) return {};
    std::optional<Soldiers> t = fight->getTargetSoldier(h, *r);
    return t ? std::move(*t) : Soldiers{};
  }

  void deathCheck(SFightSoldier& f) const {
    if (f.checkEnd()) oddDeadEffect(f, &lines);
  }
  // Damage with its line appended before the intake, so the line stands ahead of the
  // lines the intake writes.
  void damageBefore(SFightSoldier& target, SFightSoldier& source, double amount,
                    const LineRef& l) const {
    l->fight_result = static_cast<std::uint16_t>(tc::kFightDicHP);
    lines.push_back(l);
    intake(target, source, amount, l);
  }
  // Damage with its line appended after the intake.
  void damageAfter(SFightSoldier& target, SFightSoldier& source, double amount,
                   const LineRef& l) const {
    l->fight_result = static_cast<std::uint16_t>(tc::kFightDicHP);
    intake(target, source, amount, l);
    lines.push_back(l);
  }
  void intake(SFightSoldier& target, SFightSoldier& source, double amount, const LineRef& l) const {
    double taken = reduceHP(target, &source, amount, &lines, l.get(), o->id);
    l->fight_value = toWhole(taken);
    l->hp = target.hp;
  }
  // A heal line: the heal, then the line with the hp afterwards. Not appended here.
  void healLine(SFightSoldier& target, double amount, const LineRef& l) const {
    l->fight_result = static_cast<std::uint16_t>(tc::kFightAddHP);
    l->odd_id = o->id;
    l->fight_value = toWhole(amount);
    target.addHP(amount);
    l->hp = target.hp;
  }
  // Gives the addodd row to each target, on a line of the target appended only when
  // the status was given.
  void giveWhereTaken(const Soldiers& ts) const {
    for (SFightSoldier* t : ts) {
      OddPtr add = addodd();
      if (!add) continue;
      LineRef tl = newLine(*t);
      if (setFightOdd(*t, add, round, h.guid, lines, *tl)) lines.push_back(tl);
    }
  }

  void run();
  void revive(bool withNotice);
  void scourge();
  void positiveCharge();
  void devour();
  void deadRevive();
  void call();
};

// Every case here is a kind of tickActs.
void Tick::run() {
  switch (toWhole(cate(r->status))) {
    // Damage to the holder, which is its own source.
    case tc::kFightOddFire:
      if (!live()) return;
      damageAfter(h, h, amountOf(maxHpOf(h) * (objid() / 10000)), line);
      deathCheck(h);
      return;
    case tc::kFightOddLightningFix:
      if (!live()) return;
      damageAfter(h, h, value(), line);
      deathCheck(h);
      return;
    case tc::kFightOddDeadNow:
      if (!live()) return;
      line->odd_list_triggered.push_back(triggerNotice(h.guid, o->id));
      damageAfter(h, h, h.hp, line);
      deathCheck(h);
      return;
    case tc::kFightOddFireFix:
      if (!live()) return;
      damageBefore(h, h, value(), line);
      deathCheck(h);
      return;
    case tc::kFightOddFireCount:
    case tc::kFightOddBlood:
    case tc::kFightOddPoison:
      if (!live()) return;
      damageBefore(h, h, value() * count(), line);
      deathCheck(h);
      return;
    case tc::kFightOddDisease: {
      if (!live()) return;
      double amount = value() * count();
      if (SFightSoldier* c = caster()) {
        if (OddRef hurt = findFightOdd(*c, tc::kFightOddDiseaseHurt))
          amount = amountOf(amount * (1 + static_cast<double>(hurt->status_value) / 10000));
      }
      damageBefore(h, h, amount, line);
      deathCheck(h);
      return;
    }

    // Heals of the holder.
    case tc::kFightOddAttackToHP:
      if (!live()) return;
      line->odd_list_triggered.push_back(triggerNotice(h.guid, o->id));
      healLine(h, amountOf(maxHpOf(h) * (objid() / 10000)) + val(), line);
      lines.push_back(line);
      return;
    case tc::kFightOddRecoverCount:
      if (!live()) return;
      healLine(h, value() * count(), line);
      lines.push_back(line);
      return;
    case tc::kFightOddAttackHpRecover:
      if (!live()) return;
      healLine(h, value(), line);
      lines.push_back(line);
      return;
    case tc::kFightOddRecoverByHP: {
      if (!live()) return;
      double lost = 1 - combat::hpShare(h);
      double share = (objid() + (val() - objid()) * lost) / 10000;
      healLine(h, amountOf(value() * share), line);
      lines.push_back(line);
      return;
    }
    case tc::kFightOddHpPerRecover:
      if (!live() || static_cast<double>(round) < static_cast<double>(o->start_round) ||
          !(combat::hpShare(h) < objid() / 10000))
        return;
      healLine(h, amountOf(maxHpOf(h) * (val() / 10000)), line);
      lines.push_back(line);
      o->start_round = toWhole<std::uint16_t>(static_cast<double>(round) + 5);
      return;

    case tc::kFightOddRevive:
      revive(true);
      return;
    case tc::kFightOddRevive2:
      revive(false);
      return;

    // Rage.
    case tc::kFightOddRecoberRage:
      if (!live()) return;
      lines.push_back(line);
      if (draw() < val()) {
        h.addRage(objid());
        line->rage = h.rage;
      }
      return;
    case tc::kFightOddDeadFighting:
      lines.push_back(line);
      h.addRage(objid());
      line->rage = h.rage;
      return;

    case tc::kFightOddTotemSkillCoolDown:
      if (h.isTotem() && draw() < value()) h.lastOrderRound.clear();
      return;

    // Statuses handed to others.
    case tc::kFightOddStayBuff: {
      if (!h.isTotem() && h.hp == 0) return;
      if (!isMultiple(static_cast<double>(round) - o->start_round, objid())) return;
      if (draw() > val()) return;  // a draw equal to the row val passes
      giveWhereTaken(targets());
      return;
    }
    case tc::kFightOddTenFire:
      if (!live()) return;
      giveWhereTaken(targets());
      return;
    case tc::kFightOddStarDown:
      for (SFightSoldier* t : targets()) {
        LineRef tl = newLine(*t);
        lines.push_back(tl);
        if (OddPtr add = addodd()) {
          if (draw() < val()) setFightOdd(*t, add, round, h.guid, lines, *tl);
        }
      }
      return;
    case tc::kFightOddFireFlow: {
      if (h.hp == 0 && !h.isTotem()) return;
      Soldiers ts = targets();
      if (ts.empty()) return;
      line->odd_list_triggered.push_back(triggerNotice(h.guid, o->id, ts));
      lines.push_back(line);
      for (SFightSoldier* t : ts) {
        LineRef tl = newLine(*t);
        lines.push_back(tl);
        if (OddPtr add = addodd()) {
          if (draw() < val()) setFightOdd(*t, add, round, h.guid, lines, *tl);
        }
        tl->fight_result = static_cast<std::uint16_t>(tc::kFightDicHP);
        intake(*t, h, value(), tl);
        deathCheck(*t);
      }
      return;
    }
    case tc::kFightOddScourge:
      scourge();
      return;
    case tc::kFightOddEvilShadow:
      if (!live() || !(static_cast<double>(round) >= objid())) return;
      for (SFightSoldier* t : targets()) {
        damageAfter(*t, h, amountOf(largerAttackOf(h) * (val() / 10000)), newLine(*t));
        deathCheck(*t);
      }
      return;

    case tc::kFightOddPositiveCharge:
      positiveCharge();
      return;
    case tc::kFightOddDevour:
      devour();
      return;
    case tc::kFightOddDeadRevive:
      deadRevive();
      return;
    case tc::kFightOddCall:
      call();
      return;
    default:
      return;
  }
}

// The dead holder comes back every addodd-first rounds after its death, by chance.
// The second revive tests its rounds the same way and writes no trigger notice.
void Tick::revive(bool withNotice) {
  if (h.hp != 0) return;
  if (!isMultiple(static_cast<double>(round) - o->start_round, first(r->addodd))) return;
  if (!(draw() < val())) return;
  double amount = amountOf(maxHpOf(h) * (objid() / 10000));
  line->fight_attr = static_cast<std::uint16_t>(tc::kFightAttrRevive);
  healLine(h, amount, line);
  delFightOdd(h, o, &lines, line.get());
  lines.push_back(line);
  if (withNotice) line->odd_list_triggered.push_back(triggerNotice(h.guid, o->id));
}

void Tick::scourge() {
  OddPtr s = addodd();
  if (s) {
    for (SFightSoldier* t : targets()) {
      LineRef tl = newLine(*t);
      lines.push_back(tl);
      std::int32_t tries = draw(2) + 1;
      for (std::int32_t k = 0; k < tries; ++k)
        if (draw() < objid()) setFightOdd(*t, s, round, h.guid, lines, *tl);
    }
  }
  // The enemy with the most stacks of that status takes the blow.
  SFightPlayerInfo* side = fight ? fight->getTarUser(h, tc::kFightTargetOpposite) : nullptr;
  if (!side || !s) return;
  const std::uint32_t kind = toWhole(cate(s->status));
  SFightSoldier* kept = nullptr;
  double keptCount = 0;
  for (std::size_t i = 0; i < side->soldier_list.size(); ++i) {
    SFightSoldier& f = *side->soldier_list[i];
    if (f.checkEnd()) continue;
    OddRef held = findFightOdd(f, kind);
    if (!held) continue;
    if (!kept || held->now_count > keptCount) {
      kept = &f;
      keptCount = held->now_count;
    }
  }
  if (!kept) return;
  draw(1);  // the pick among one: always the kept fighter
  damageAfter(*kept, h, amountOf(largerAttackOf(h) * (val() / 10000) * keptCount), newLine(*kept));
  deathCheck(*kept);
}

void Tick::positiveCharge() {
  if (!live()) return;
  SFightSoldier* c = caster();
  if (!c || !fight) return;
  double n = fight->getBuffCount(h.getCamp(), tc::kFightOddPositiveCharge);
  LineRef p = newLine(h);
  damageAfter(h, h, amountOf(largerAttackOf(*c) * (objid() / 10000) * n), p);
  if (h.checkEnd()) {
    oddDeadEffect(h, &lines);
    return;
  }
  if (OddPtr add = addodd()) {
    if (draw() < val() * n) {
      LineRef unseen = newLine(h);
      setFightOdd(h, add, round, h.guid, lines, *unseen);
    }
  }
  lines.push_back(p);  // the same line stands twice in the list
}

void Tick::devour() {
  if (!live()) return;
  OddRef d = findFightOdd(h, o->status_value);
  if (!d) return;
  const OddPtr& dr = d->findOdd();
  if (!dr) return;
  const std::uint32_t stacks = d->now_count;
  LineRef v = newLine(h);
  SFightSoldier* c = caster();
  if (c) {
    damageAfter(h, h, amountOf(largerAttackOf(*c) * (val() / 10000) * stacks), v);
    if (static_cast<double>(stacks) == num(dr->max_count)) {
      if (OddPtr add = addodd()) setFightOdd(h, add, round, c->guid, lines, *v);
    }
    if (h.checkEnd()) {
      oddDeadEffect(h, &lines);
      return;
    }
  }
  delFightOdd(h, d, &lines, v.get());
  if (!c) return;
  // The devoured status comes back stack by stack.
  if (OddRef back = findFightOdd(*c, tc::kFightOddDevourAdd); back && stacks > 0) {
    const double chance = back->status_value;
    for (std::uint32_t i = 0; i < stacks; ++i)
      if (draw() < chance) setFightOdd(h, dr, round, c->guid, lines, *v);
  }
}

void Tick::deadRevive() {
  if (!live()) return;
  SFightPlayerInfo* side = h.side();
  if (side && side->getDeadSoldierCount() > 0) {
    o->ext_value = o->ext_value + 1;
  } else {
    o->ext_value = 0;
  }
  if (o->ext_value != o->status_value) return;
  Soldiers dead;
  if (side) {
    for (const SoldierRef& f : side->soldier_list)
      if (!f->isTotem() && f->checkEnd()) dead.push_back(f.get());
  }
  Soldiers revived;
  while (revived.size() < 2 && !dead.empty()) {
    std::int32_t i = draw(static_cast<std::int32_t>(dead.size())) + 1;
    // A draw outside the list (a fight without a seed) revives nobody more.
    if (i < 1 || static_cast<std::size_t>(i) > dead.size()) break;
    SFightSoldier* x = dead[static_cast<std::size_t>(i - 1)];
    LineRef xl = newLine(*x);
    xl->fight_attr = static_cast<std::uint16_t>(tc::kFightAttrRevive);
    healLine(*x, amountOf(maxHpOf(*x) * (val() / 10000)), xl);
    lines.push_back(xl);
    dead.erase(dead.begin() + (i - 1));
    revived.push_back(x);
  }
  LineRef s = newLine(h);
  s->fight_result = static_cast<std::uint16_t>(tc::kFightDicHP);
  intake(h, h, static_cast<double>(h.hp) - 1, s);
  s->odd_list_triggered.push_back(triggerNotice(h.guid, o->id, revived));
  delFightOdd(h, o, &lines, s.get());
  lines.push_back(s);
}

void Tick::call() {
  if (static_cast<double>(round) != objid()) return;
  SFightPlayerInfo* side = h.side();
  SFightSoldier* firstMonster = nullptr;
  SFightSoldier* secondMonster = nullptr;
  if (side && fight) {
    firstMonster = fight->addFightMonster(*side, val(), stationOffset(h.fight_index, -4));
    secondMonster = fight->addFightMonster(*side, val(), stationOffset(h.fight_index, 2));
  }
  LineRef l = newLine(h);
  l->fight_attr = static_cast<std::uint16_t>(tc::kFightAttrCall);
  l->fight_value = firstMonster ? firstMonster->guid : 0;
  l->fight_value2 = secondMonster ? secondMonster->guid : 0;
  lines.push_back(l);
}

}  // namespace

void oddEffect(SFightSoldier& holder, const OddRef& odd, Lines& lines) {
  if (!odd) return;
  OddRef keep = odd;  // the caller's reference may be an entry that a removal erases
  const OddPtr& row = keep->findOdd();
  if (!row) return;
  // The holder's line is a snapshot from before the tick; only the kinds that write it
  // pay for it (nothing changes the holder before this point).
  const std::uint32_t kind = toWhole(cate(row->status));
  LineRef line = writesHolderLine(kind) ? newLine(holder) : nullptr;
  CFightData* fight = holder.fight;
  if (fight && fight->logOn())
    fight->flog("oddeffect guid(", holder.name, "):", holder.guid, " oddid(",
                row->name.value_or(""), "):", keep->id, " status_id", keep->status_id);
  Tick tick{holder, keep, row, lines, line, fight, holder.round()};
  tick.run();
}

}  // namespace server
