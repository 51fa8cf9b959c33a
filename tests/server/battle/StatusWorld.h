#pragma once
// A small fight for the status-effect tests: the status fixture tables, one left and one
// right side built from plain fighter records, and a scripted random source that
// records the bound of every draw and answers from a script.
#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "BattleTestRoot.h"
#include "core/FileUtils.h"
#include "core/LogMgr.h"
#include "core/Services.h"
#include "server/StaticDataMgr.h"
#include "server/battle/FightOdd.h"
#include "server/battle/FightTypes.h"
#include "server/battle/StatusTicks.h"

namespace status_test {

namespace tc = trans::consts;
using server::Line;
using server::LineRef;
using server::Lines;
using server::OddRef;
using server::SFightSoldier;

// Answers draws from a script (0 once the script is used up) and keeps every bound.
class ScriptedRandom : public server::FightRandomSource {
 public:
  std::int32_t draw(std::int32_t bound, trans::SInteger& seed) override {
    bounds.push_back(bound);
    seed.value += 1;
    if (script.empty()) return 0;
    std::int32_t v = script.front();
    script.pop_front();
    return v;
  }
  std::deque<std::int32_t> script;
  std::vector<std::int32_t> bounds;
};

struct Unit {
  std::uint32_t guid = 0;
  std::uint32_t hp = 1000;
  std::uint32_t maxHp = 1000;
  std::uint32_t physicalAck = 0;
  std::uint32_t magicAck = 0;
  std::uint16_t attr = tc::kAttrSoldier;
  std::uint32_t fightIndex = 0;
  std::uint32_t stunDef = 0;
};

inline trans::SFightSoldier soldierRecord(const Unit& u) {
  trans::SFightSoldier s;
  s.guid = u.guid;
  s.name = "u" + std::to_string(u.guid);
  s.attr = u.attr;
  s.hp = u.hp;
  s.fight_index = u.fightIndex;
  s.fight_ext_able.hp = u.maxHp;
  s.fight_ext_able.physical_ack = u.physicalAck;
  s.fight_ext_able.magic_ack = u.magicAck;
  s.fight_ext_able.stun_def = u.stunDef;
  s.fight_ext_able.speed = 10;
  return s;
}

class StatusWorld : public battle_test_support::BattleTestRoot {
 public:
  explicit StatusWorld(std::initializer_list<Unit> left, std::initializer_list<Unit> right = {},
                       bool fightLog = false)
      : BattleTestRoot(GC_FIXTURES "/battle/status", fightLog) {
    trans::SInteger seed;
    seed.value = 12345;
    fight.initFight(seed);
    fight.setRandomSource(&random);
    addSide(1, tc::kFightLeft, left);
    addSide(2, tc::kFightRight, right);
    fight.round = 1;
    fight.setSoldier();
  }

  SFightSoldier& f(std::uint32_t guid) {
    SFightSoldier* s = fight.findSoldier(guid);
    EXPECT_NE(s, nullptr) << "no fighter " << guid;
    return *s;
  }

  static server::OddPtr row(double id, double level = 1) {
    server::OddPtr r = server::findOdd(id, level);
    EXPECT_NE(r, nullptr) << "no Odd row " << id << "/" << level;
    return r;
  }

  // Gives a status the ordinary way, with a fresh line for its notices.
  bool give(std::uint32_t holder, double id, std::uint32_t caster = 0, double level = 1) {
    last = server::newLine(f(holder));
    return server::setFightOdd(f(holder), row(id, level), fight.round, caster ? caster : holder,
                               lines, *last);
  }

  // Puts an instance straight onto a fighter, with the value and count a test wants.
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

  void tick(std::uint32_t holder, const OddRef& o) { server::oddEffect(f(holder), o, lines); }

  std::vector<std::uint32_t> lineGuids() const {
    std::vector<std::uint32_t> g;
    for (const LineRef& l : lines) g.push_back(l->guid);
    return g;
  }

  server::CFightData fight;
  ScriptedRandom random;
  Lines lines;
  LineRef last;

 private:
  void addSide(std::uint32_t guid, std::uint32_t camp, std::initializer_list<Unit> units) {
    trans::SFightPlayerInfo side;
    side.guid = guid;
    side.camp = static_cast<std::uint16_t>(camp);
    for (const Unit& u : units) side.soldier_list.push_back(soldierRecord(u));
    fight.addFightUser(side);
  }
};

}  // namespace status_test
