// The damage intake and the death handling. The order of the checks and draws below is
// replayed by the game server's host; keep it as it stands.
#include "server/battle/DamageIntake.h"

#include <algorithm>
#include <cmath>

#include "server/battle/Formulas.h"

namespace server {

using namespace combat;

namespace {

std::int32_t draw(SFightSoldier& f, std::int32_t bound = 10000) {
  return f.fight ? f.fight->fightRand(bound) : 10000;
}

double intake(SFightSoldier& h, SFightSoldier* source, double amount, Lines* lines, Line* line,
              std::uint32_t oddId, int depth);

LineRef reflectLine(SFightSoldier& x, SFightSoldier* source, double amount, Lines* lines,
                    std::uint32_t oddId, int depth) {
  LineRef l = newLine(x);
  l->fight_result = static_cast<std::uint16_t>(tc::kFightDicHP);
  if (lines) lines->push_back(l);
  l->fight_value = toWhole(intake(x, source, amount, lines, l.get(), oddId, depth));
  return l;
}

bool otherFighter(const SFightSoldier& h, const SFightSoldier* source) {
  return source && source->guid != h.guid;
}

// hp share limit crossed downward: above the limit before, at most it after. A block
// without maximum hp has no share and crosses nothing.
bool crossedDown(double limit, double oldHp, double newHp, double maxHp) {
  if (!(maxHp > 0)) return false;
  return limit < oldHp / maxHp && newHp / maxHp <= limit;
}

// A shield that counts down in its value (steps of the fixed, ice and shared shields):
// true when it broke.
bool soak(SFightOdd& shield, double& amount) {
  double v = valueOf(shield);
  if (amount < v) {
    shield.status_value = toWhole(v - amount);
    amount = 0;
    return false;
  }
  amount = amount - v;
  shield.status_value = 0;
  return true;
}

void recoverHpMin(SFightSoldier& h, const OddRef& m, Lines* lines) {
  CFightData* fight = h.fight;
  LineRef r = newLine(h);
  r->fight_result = static_cast<std::uint16_t>(tc::kFightAddHP);
  r->odd_id = m->id;
  SFightSoldier* caster = fight ? fight->findSoldier(m->use_guid) : nullptr;
  const OddPtr& row = m->findOdd();
  if (!caster || !row || !(static_cast<double>(m->ext_value) < val(row->status))) return;

  double heal = whole(largerAttack(*caster) * (valueOf(*m) / 10000));
  h.addHP(heal);
  r->fight_value = toWhole(heal);
  r->hp = h.hp;
  if (lines) lines->push_back(r);
  m->ext_value = m->ext_value + 1;

  // The next bearer: the ally (not a totem, alive) with the lowest hp share.
  Soldiers lowest;
  double best = 0;
  if (SFightPlayerInfo* side = fight->getTarUser(h, tc::kFightTargetSelf)) {
    for (const SoldierRef& f : side->soldier_list) {
      if (f.get() == &h || f->isTotem() || f->hp == 0) continue;
      double share = hpShare(*f);
      if (lowest.empty() || share < best) {
        lowest = Soldiers{f.get()};
        best = share;
      } else if (share == best) {
        lowest.push_back(f.get());
      }
    }
  }
  SFightSoldier* bearer = nullptr;
  if (lowest.size() == 1) {
    bearer = lowest.front();
  } else if (lowest.size() > 1) {
    std::int32_t d = draw(h, static_cast<std::int32_t>(lowest.size()));
    if (d < 0) d = 0;
    bearer = lowest[std::min(static_cast<std::size_t>(d), lowest.size() - 1)];
  }
  if (bearer && static_cast<double>(m->ext_value) < val(row->status)) {
    OddRef copy = SFightOdd::newtable(m->plain());
    copy->podd = m->podd;
    setFightOddSpe(*bearer, copy, *r);
  }
  delFightOdd(h, m, lines, r.get());
}

double intake(SFightSoldier& h, SFightSoldier* source, double amount, Lines* lines, Line* line,
              std::uint32_t oddId, int depth) {
  // 1. Nothing to take (a negative or non-finite amount is no damage either).
  if (!std::isfinite(amount) || amount <= 0) return 0;
  amount = whole(amount);
  if (amount == 0) return 0;
  if (!line) {
    Line scratch;  // an intake without a line writes its notices here
    return intake(h, source, amount, lines, &scratch, oddId, depth);
  }
  CFightData* fight = h.fight;
  Line& ln = *line;
  Lines scratchLines;
  Lines& ls = lines ? *lines : scratchLines;
  const bool mayReflect = depth < kMaxReflectDepth;

  // 2. Status damage may be turned away by magic invincibility.
  ln.odd_id = oddId;
  if (oddId != 0) {
    if (OddRef o = holds(h, tc::kFightOddMagInvincible)) {
      if (draw(h) < valueOf(*o)) {
        ln.odd_list_triggered.push_back(triggerNotice(h.guid, o->id));
        return 0;
      }
    }
  }
  // 3. Invincible.
  if (OddRef o = holds(h, tc::kFightOddInvincible)) {
    h.addOddCount(*o);
    ln.odd_list_triggered.push_back(triggerNotice(h.guid, o->id));
    return 0;
  }
  // 4. A killing blow becomes 1.
  if (OddRef o = holds(h, tc::kFightOddDeadHit)) {
    if (h.hp < amount) {
      ln.odd_list_triggered.push_back(triggerNotice(h.guid, o->id));
      amount = 1;
      h.addOddCount(*o);
      if (OddPtr add = addoddOf(*o)) setFightOdd(h, add, h.round(), h.guid, ls, ln);
    }
  }
  // 5. A killing blow passed on to others.
  if (OddRef x = holds(h, tc::kFightOddDeadHitChange)) {
    const OddPtr& xrow = x->findOdd();
    if (xrow && h.hp < amount) {
      std::optional<Soldiers> targets = fight ? fight->getTargetSoldier(h, *xrow) : std::nullopt;
      ln.odd_list_triggered.push_back(
          triggerNotice(h.guid, x->id, targets ? *targets : Soldiers{}));
      double part = whole(amount * (valueOf(*x) / 10000));
      if (targets && mayReflect) {
        for (SFightSoldier* t : *targets) {
          reflectLine(*t, &h, part, lines, x->id, depth + 1);
          deathCheck(*t, lines);
        }
      }
      delFightOdd(h, x, lines, &ln);
      return 0;
    }
  }
  // 6. A killing blow sent back to its source (the holder still takes it).
  if (OddRef y = holds(h, tc::kFightOddDeadHurtRebound)) {
    if (h.hp < amount && otherFighter(h, source)) {
      h.addOddCount(*y);
      double back = whole(amount * (valueOf(*y) / 10000));
      if (mayReflect) {
        reflectLine(*source, &h, back, lines, y->id, depth + 1);
        deathCheck(*source, lines);
      }
    }
  }
  // 7. The fixed shield; broken by another fighter, it strikes back with its full size.
  if (OddRef z = holds(h, tc::kFightOddDefFixed)) {
    if (z->status_value != 0) {
      if (soak(*z, amount)) {
        if (otherFighter(h, source) && mayReflect) {
          reflectLine(*source, &h, static_cast<double>(z->ext_value), lines, z->id, depth + 1);
          deathCheck(*source, lines);
        }
        delFightOdd(h, z, lines, &ln);
      }
      ln.odd_list_triggered.push_back(triggerNotice(h.guid, z->id));
    }
  }
  // 8. The ice shield.
  if (OddRef w = holds(h, tc::kFightOddIceDef)) {
    if (w->status_value != 0) {
      if (soak(*w, amount)) delFightOdd(h, w, lines, &ln);
      ln.odd_list_triggered.push_back(triggerNotice(h.guid, w->id));
    }
  }
  // 9. The shield shared by the side: every copy follows the one that was hit.
  if (OddRef v = holds(h, tc::kFightOddDefAll)) {
    if (v->status_value != 0) {
      const std::uint32_t id = v->id;
      const std::uint8_t level = v->level;
      const bool broke = soak(*v, amount);
      if (SFightPlayerInfo* side = h.side()) {
        // By position: a removal's attribute effect may add a fighter to the side.
        for (std::size_t k = 0; k < side->soldier_list.size(); ++k) {
          SFightSoldier* f = side->soldier_list[k].get();
          if (!broke) {
            for (const OddRef& o : f->odd_list)
              if (o->id == id && o->level == level) o->status_value = v->status_value;
          } else {
            // A removal moves the next instance into the removed place, which the walk
            // then passes over.
            for (std::size_t i = 0; i < f->odd_list.size(); ++i) {
              OddRef o = f->odd_list[i];
              if (o->id == id && o->level == level) delFightOdd(*f, o, lines, &ln);
            }
          }
        }
      }
      ln.odd_list_triggered.push_back(triggerNotice(h.guid, id));
    }
  }
  // 10, 11. Health and the source camp's hurt.
  const double oldHp = h.hp;
  h.hp = h.hp < amount ? 0 : toWhole(oldHp - amount);
  if (source) source->addEndInfoHurt(amount);
  const double maxHp = h.last_ext_able.hp;
  // 12. Fear breaks once the damage taken under it is large enough.
  if (OddRef q = holds(h, tc::kFightOddFear)) {
    if (amount > 0 && h.hp != 0) {
      q->ext_value = toWhole(static_cast<double>(q->ext_value) + amount);
      if (static_cast<double>(q->ext_value) > maxHp * (valueOf(*q) / 10000))
        delFightOdd(h, q, lines, &ln);
    }
  }
  // 13. The heal that jumps to the weakest ally.
  if (OddRef m = holds(h, tc::kFightOddRecoverHPMin)) {
    if (amount > 0 && h.hp != 0) recoverHpMin(h, m, lines);
  }
  // 14. Without a line list the intake stops here.
  if (!lines) return amount;
  // 15 - 17. Thresholds of the hp share.
  if (OddRef b = holds(h, tc::kFightOddHpReduceBuff)) {
    const OddPtr& brow = b->findOdd();
    if (brow && h.hp != 0 && crossedDown(objid(brow->status) / 10000, oldHp, h.hp, maxHp)) {
      std::optional<Soldiers> targets = fight ? fight->getTargetSoldier(h, *brow) : std::nullopt;
      h.addOddCount(*b);
      if (targets) {
        for (SFightSoldier* t : *targets)
          if (OddPtr add = addoddOf(*brow)) setFightOdd(*t, add, h.round(), h.guid, *lines, ln);
      }
    }
  }
  if (OddRef g = holds(h, tc::kFightOddChange)) {
    const OddPtr& grow = g->findOdd();
    if (grow && h.hp != 0) {
      h.addOddCount(*g);
      SFightPlayerInfo* side = h.side();
      if (fight && side && crossedDown(objid(grow->status) / 10000, oldHp, h.hp, maxHp)) {
        if (SFightSoldier* monster =
                fight->addFightMonster(*side, val(grow->status), h.fight_index)) {
          if (SoldierRef ref = fight->refOf(*monster)) fight->soldierList.push_back(ref);
          LineRef l = newLine(h);
          l->fight_attr = static_cast<std::uint16_t>(tc::kFightAttrChange);
          l->fight_value = monster->guid;
          lines->push_back(l);
          fight->flog("=================kFightOddChange");
          h.markDeleted();
          return amount;
        }
      }
    }
  }
  // 18.
  if (fight && fight->logOn())
    fight->flog("soldier(", h.name, "):", h.guid, " redecuHP:", amount, " nowhp:", h.hp);
  return amount;
}

}  // namespace

double reduceHP(SFightSoldier& holder, SFightSoldier* source, double amount, Lines* lines,
                Line* line, std::uint32_t oddId) {
  return intake(holder, source, amount, lines, line, oddId, 0);
}

LineRef damageLine(SFightSoldier& x, SFightSoldier* source, double amount, Lines* lines,
                   std::uint32_t oddId) {
  return reflectLine(x, source, amount, lines, oddId, 0);
}

void deathCheck(SFightSoldier& x, Lines* lines) {
  if (x.checkEnd()) oddDeadEffect(x, lines);
}

void oddDeadEffect(SFightSoldier& h, Lines* lines) {
  if (h.deadFlag == 1) return;
  CFightData* fight = h.fight;
  Lines scratch;
  Lines& ls = lines ? *lines : scratch;
  const std::uint32_t round = h.round();

  LineRef dl = newLine(h);
  ls.push_back(dl);
  Line& d = *dl;

  for (const OddRef& o : h.odd_list)
    if (o->status_id == tc::kFightOddGodBless && fight) fight->flog("===");

  // Saved from death.
  if (OddRef k = holds(h, tc::kFightOddDealCall)) {
    if (draw(h) < valueOf(*k)) {
      if (const OddPtr& krow = k->findOdd()) {
        h.addOddCount(*k);
        double amount = whole(h.last_ext_able.hp * (val(krow->status) / 10000));
        if (amount == 0) amount = 1;
        LineRef l = newLine(h);
        l->fight_result = static_cast<std::uint16_t>(tc::kFightAddHP);
        l->odd_id = k->id;
        l->fight_value = toWhole(amount);
        l->fight_attr = static_cast<std::uint16_t>(tc::kFightAttrDeadCall);
        h.addHP(amount);
        l->hp = h.hp;
        ls.push_back(l);
        l->odd_list_triggered.push_back(triggerNotice(h.guid, k->id));
        return;
      }
    }
  }
  // Revive counts its rounds from the death.
  if (OddRef r = holds(h, tc::kFightOddRevive)) r->start_round = toWhole<std::uint16_t>(round);

  if (fight) {
    const std::uint32_t camp = h.getCamp();
    // Allies that stun around the dead fighter. The field may grow while it is walked
    // (a transformation), so it is walked by position.
    for (std::size_t i = 0; i < fight->soldierList.size(); ++i) {
      SFightSoldier* a = fight->soldierList[i].get();  // the sides own it
      if (a == &h || a->getCamp() != camp || a->checkEnd()) continue;
      OddRef s = holds(*a, tc::kFightOddDeadToStun);
      if (!s) continue;
      const OddPtr& srow = s->findOdd();
      if (!srow) continue;
      std::optional<Soldiers> targets = fight->getTargetSoldier(h, *srow);
      if (!targets) return;  // no side to aim at: the death handling ends here
      Soldiers noted;
      for (SFightSoldier* t : *targets) {
        if (OddPtr add = addoddOf(*srow)) {
          noted.push_back(t);
          setFightOdd(*t, add, round, a->guid, ls, d);
        }
      }
      d.odd_list_triggered.push_back(triggerNotice(a->guid, s->id, noted));
    }
    // Allies that give the dead fighter a revival.
    for (std::size_t i = 0; i < fight->soldierList.size(); ++i) {
      SFightSoldier* a = fight->soldierList[i].get();
      if (a == &h || a->getCamp() != camp || a->checkEnd()) continue;
      OddRef g = holds(*a, tc::kFightOddGiveRevive);
      if (!g || !g->findOdd()) continue;
      OddPtr add = addoddOf(*g);
      if (!add) continue;
      setFightOdd(h, add, round, a->guid, ls, d);
      d.odd_list_triggered.push_back(triggerNotice(a->guid, g->id, {&h}));
      delFightOdd(*a, g, &ls, &d);
    }
  }
  // Its own death status.
  if (OddRef b = holds(h, tc::kFightOddDeadAddBuff)) {
    if (draw(h) < valueOf(*b)) {
      d.odd_list_triggered.push_back(triggerNotice(h.guid, b->id));
      if (OddPtr add = addoddOf(*b)) setFightOdd(h, add, round, h.guid, ls, d);
    }
  }
  h.AddEndInfoDeadCount();
  h.deadFlag = 1;
  if (fight) {
    if (SFightPlayerInfo* other = fight->getTarUser(h, tc::kFightTargetOpposite)) {
      other->addTotemValue(100);
      LineRef l = newLine(h);
      l->fight_attr = static_cast<std::uint16_t>(tc::kFightAttrTotemValueShow);
      l->fight_value = 100;
      ls.push_back(l);
    }
  }
}

}  // namespace server
