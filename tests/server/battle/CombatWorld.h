#pragma once
// A small fight for the combat tests: the combat fixture tables, a left and a right side
// built from plain unit descriptions, and a scripted random source that answers from a
// script and records the bound and result of every draw.
#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "BattleTestRoot.h"
#include "core/FileUtils.h"
#include "core/LogMgr.h"
#include "core/Services.h"
#include "server/StaticDataMgr.h"
#include "server/battle/Combat.h"
#include "server/battle/FightOdd.h"
#include "server/battle/FightTypes.h"

namespace combat_test {

namespace tc = trans::consts;
using server::Line;
using server::LineRef;
using server::Lines;
using server::OddRef;
using server::SFightSoldier;
using server::Soldiers;

struct Draw {
  std::int32_t bound;
  std::int32_t result;
  friend bool operator==(const Draw&, const Draw&) = default;
  friend std::ostream& operator<<(std::ostream& os, const Draw& d) {
    return os << "{" << d.bound << "->" << d.result << "}";
  }
};

// Answers from the script, then `fallback` (held to the bound) once it is used up.
class ScriptedRandom : public server::FightRandomSource {
 public:
  std::int32_t draw(std::int32_t bound, trans::SInteger& seed) override {
    seed.value += 1;
    std::int32_t v = fallback;
    if (!script.empty()) {
      v = script.front();
      script.pop_front();
    } else if (bound > 0 && v >= bound) {
      v = bound - 1;
    }
    draws.push_back({bound, v});
    return v;
  }
  std::vector<std::int32_t> bounds() const {
    std::vector<std::int32_t> b;
    for (const Draw& d : draws) b.push_back(d.bound);
    return b;
  }
  std::deque<std::int32_t> script;
  std::int32_t fallback = 0;
  std::vector<Draw> draws;
};

// A fighter as a test describes it; every attribute the combat steps read.
struct Unit {
  std::uint32_t guid = 0;
  std::uint32_t hp = 1000;
  std::uint32_t maxHp = 1000;
  std::uint32_t ack = 0;   // physical attack
  std::uint32_t mack = 0;  // magic attack
  std::uint32_t def = 0;   // physical defence
  std::uint32_t mdef = 0;  // magic defence
  std::uint32_t hit = 10000;
  std::uint32_t dodge = 0;
  std::uint32_t crit = 0;
  std::uint32_t critDef = 0;
  std::uint32_t critHurt = 0;
  std::uint32_t parry = 0;
  std::uint32_t recoverCrit = 0;
  std::uint32_t recoverAddFix = 0;
  std::uint32_t recoverAddPer = 0;
  std::uint32_t rage = 0;
  std::uint32_t speed = 10;
  std::uint32_t level = 1;
  std::uint32_t station = 0;
  std::uint16_t attr = tc::kAttrSoldier;
  std::uint32_t occupation = 0;
  std::uint32_t equip = 0;
  std::vector<std::uint32_t> skills = {1};  // skill ids at level 1, by position
};

inline trans::SFightSoldier soldierRecord(const Unit& u) {
  trans::SFightSoldier s;
  s.guid = u.guid;
  s.name = "u" + std::to_string(u.guid);
  s.attr = u.attr;
  s.hp = u.hp;
  s.rage = u.rage;
  s.level = u.level;
  s.fight_index = u.station;
  s.occupation = u.occupation;
  s.equip_type = u.equip;
  server::FightExtAble& e = s.fight_ext_able;
  e.hp = u.maxHp;
  e.physical_ack = u.ack;
  e.magic_ack = u.mack;
  e.physical_def = u.def;
  e.magic_def = u.mdef;
  e.hitper = u.hit;
  e.dodgeper = u.dodge;
  e.critper = u.crit;
  e.critper_def = u.critDef;
  e.crithurt = u.critHurt;
  e.parryper = u.parry;
  e.recover_critper = u.recoverCrit;
  e.recover_add_fix = u.recoverAddFix;
  e.recover_add_per = u.recoverAddPer;
  e.speed = u.speed;
  for (std::uint32_t id : u.skills) s.skill_list.push_back({id, 1});
  return s;
}

class CombatWorld : public battle_test_support::BattleTestRoot {
 public:
  // Left side guid 1000 (camp 1), right side guid 2000 (camp 2); round 1, fielded.
  explicit CombatWorld(std::initializer_list<Unit> left, const std::vector<Unit>& right = {},
                       bool fightLog = false)
      : CombatWorld(std::vector<Unit>(left), right, fightLog) {}
  explicit CombatWorld(const std::vector<Unit>& left, const std::vector<Unit>& right = {},
                       bool fightLog = false)
      : BattleTestRoot(GC_FIXTURES "/battle/combat", fightLog) {
    trans::SInteger seed;
    seed.value = 777;
    fight.initFight(seed);
    fight.setLogging(fightLog);
    fight.setRandomSource(&random);
    addSide(1000, tc::kFightLeft, left);
    addSide(2000, tc::kFightRight, right);
    fight.round = 1;
    fight.setSoldier();
  }

  SFightSoldier& f(std::uint32_t guid) {
    SFightSoldier* s = fight.findSoldier(guid);
    EXPECT_NE(s, nullptr) << "no fighter " << guid;
    return *s;
  }

  static server::OddPtr row(double id) {
    server::OddPtr r = server::findOdd(id, 1);
    EXPECT_NE(r, nullptr) << "no Odd row " << id;
    return r;
  }

  // Puts an instance straight onto a fighter with the value and count a test wants.
  OddRef hold(std::uint32_t holder, double id, double value = 0, std::uint32_t count = 1,
              std::uint32_t caster = 0) {
    OddRef o = server::SFightOdd::newOdd(row(id));
    o->status_value = server::toWhole(value);
    o->now_count = count;
    o->start_round = static_cast<std::uint16_t>(fight.round);
    o->begin_round = o->start_round;
    o->use_guid = caster ? caster : holder;
    f(holder).odd_list.push_back(o);
    return o;
  }

  bool holds(std::uint32_t guid, std::uint32_t kind) {
    return server::findFightOdd(f(guid), kind) != nullptr;
  }
  bool holdsId(std::uint32_t guid, std::uint32_t id) {
    return server::findFightOddById(f(guid), id) != nullptr;
  }

  // Sets the fighter's order to one of its skills by position.
  void order(std::uint32_t guid, std::size_t position = 1) {
    SFightSoldier& s = f(guid);
    const trans::SFightSkill* k = s.skillAt(position);
    ASSERT_NE(k, nullptr);
    s.order.guid = guid;
    s.order.order_id = k->skill_id;
    s.order.order_level = static_cast<std::uint16_t>(k->skill_level);
  }

  // One attack (or heal) of a on t with a's skill at that position, into a fresh log.
  server::FightLog attack(std::uint32_t a, std::uint32_t t, std::size_t position = 1) {
    order(a, position);
    server::FightLog log;
    log.round = fight.round;
    server::startAttack(fight, f(a), f(t), log);
    return log;
  }
  server::FightLog heal(std::uint32_t c, std::uint32_t t, std::size_t position = 1) {
    order(c, position);
    server::FightLog log;
    log.round = fight.round;
    server::startRecover(fight, f(c), f(t), log);
    return log;
  }

  // A damage intake on a fighter with a fresh line.
  double take(std::uint32_t guid, double amount, std::uint32_t source = 0, std::uint32_t oddId = 0,
              bool withLines = true) {
    last = server::newLine(f(guid));
    return server::reduceHP(f(guid), source ? &f(source) : nullptr, amount,
                            withLines ? &lines : nullptr, last.get(), oddId);
  }

  server::CFightData fight;
  ScriptedRandom random;
  Lines lines;
  LineRef last;

 private:
  void addSide(std::uint32_t guid, std::uint32_t camp, const std::vector<Unit>& units) {
    trans::SFightPlayerInfo side;
    side.guid = guid;
    side.camp = static_cast<std::uint16_t>(camp);
    for (const Unit& u : units) side.soldier_list.push_back(soldierRecord(u));
    fight.addFightUser(side);
  }
};

// Guids of the lines of a list, in order.
inline std::vector<std::uint32_t> guidsOf(const Lines& lines) {
  std::vector<std::uint32_t> g;
  for (const LineRef& l : lines) g.push_back(l->guid);
  return g;
}

inline std::vector<std::uint32_t> guidsOf(const Soldiers& s) {
  std::vector<std::uint32_t> g;
  for (const SFightSoldier* f : s) g.push_back(f->guid);
  return g;
}

// Trigger notices of a line as (use_guid, odd_id).
inline std::vector<std::pair<std::uint32_t, std::uint32_t>> triggersOf(const Line& l) {
  std::vector<std::pair<std::uint32_t, std::uint32_t>> t;
  for (const auto& n : l.odd_list_triggered) t.emplace_back(n.use_guid, n.odd_id);
  return t;
}

}  // namespace combat_test
