#pragma once
// A fresh world for the battle's engine tests: a log that keeps every printed line, a
// data directory of fixture tables (the host's way of reading them), the store and the
// fight registry; small fighter and side records; and a random source that records the
// bound and result of every draw and can answer from a script.
#include <gtest/gtest.h>

#include <deque>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/LogMgr.h"
#include "core/Services.h"
#include "server/JsonLoad.h"
#include "server/StaticDataMgr.h"
#include "server/battle/FightRegistry.h"
#include "server/battle/FightTypes.h"
#include "server/battle/HostEnv.h"
#include "trans/Rand.h"

namespace battle_test {

namespace tc = trans::consts;

inline const std::string kEngineData = GC_FIXTURES "/battle/engine/";
inline const std::string kWholeData = GC_FIXTURES "/battle/whole/";

// Records every draw; answers from the script while it lasts, then from the real
// generator, so a test can force the outcomes it cares about.
class RecordingRandom : public server::FightRandomSource {
 public:
  struct Draw {
    std::int32_t bound;
    std::int32_t result;
  };
  std::int32_t draw(std::int32_t bound, trans::SInteger& seed) override {
    std::int32_t v;
    if (!script.empty()) {
      v = script.front();
      script.pop_front();
      seed.value = trans::nextSeed(seed.value);
    } else {
      v = trans::rand(0, bound, seed);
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
  std::vector<Draw> draws;
};

// Plays a fight with both camps automatic to its end: whole (autoFight) or the client's
// way, a step and a preview at a time.
inline void playBothCampsAuto(server::CFightData& f, bool whole) {
  f.setAutoFight(1, tc::kFightLeft);
  f.setAutoFight(1, tc::kFightRight);
  if (whole) {
    f.autoFight();
    return;
  }
  while (!f.checkEnd() && f.round <= f.getFightMaxRound()) {
    f.roundSkillUnread();
    f.roundSkillSoldier(false);
  }
}

class World {
 public:
  explicit World(const std::string& dataDir = kEngineData, bool fightLog = true) {
    auto& log = root.emplace<core::LogMgr>();
    if (fightLog) log.open("fight");
    log.setSink([this](std::string_view ch, std::string_view text) {
      if (ch == "fight")
        fightLines.emplace_back(text);
      else
        other.emplace_back(std::string(ch) + ": " + std::string(text));
    });
    root.emplace<server::HostFilePath>(server::HostFilePath{dataDir});
    root.emplace<server::StaticDataMgr>();
    registry = &root.emplace<server::FightRegistry>();
  }
  // LogMgr ends each value with a blank; a battle line is one value.
  bool logged(std::string_view text) const {
    std::string want = std::string(text) + " ";
    for (const std::string& l : fightLines)
      if (l == want) return true;
    return false;
  }

  std::vector<std::string> fightLines;  // declared first: outlive the root's last line
  std::vector<std::string> other;
  core::Services root;
  server::FightRegistry* registry = nullptr;
};

struct Unit {
  std::uint32_t guid = 1;
  std::uint16_t attr = tc::kAttrSoldier;
  std::uint32_t hp = 1000;
  std::uint32_t maxHp = 1000;
  std::uint32_t speed = 100;
  std::uint32_t rage = 0;
  std::uint32_t fightIndex = 0;
  std::uint32_t soldierId = 0;
  std::uint32_t level = 10;
  std::vector<std::uint32_t> skills = {1, 2, 3};
  std::vector<std::uint32_t> odds;  // Odd ids at level 1, carried from round 0
};

inline trans::SFightSoldier soldier(const Unit& u) {
  trans::SFightSoldier s;
  s.guid = u.guid;
  s.attr = u.attr;
  s.hp = u.hp;
  s.rage = u.rage;
  s.name = "u" + std::to_string(u.guid);
  s.soldier_id = u.soldierId;
  s.level = u.level;
  s.fight_index = u.fightIndex;
  s.fight_ext_able.hp = u.maxHp;
  s.fight_ext_able.speed = u.speed;
  s.fight_ext_able.physical_ack = 100;
  s.fight_ext_able.magic_ack = 100;
  s.fight_ext_able.hitper = 10000;
  for (std::uint32_t id : u.skills) s.skill_list.push_back({id, 1});
  for (std::uint32_t id : u.odds) {
    trans::SFightOdd o;
    o.id = id;
    o.level = 1;
    if (server::OddPtr row = server::findOdd(id, 1)) {
      o.status_id = static_cast<std::uint16_t>(server::cate(row->status));
      o.status_value = static_cast<std::uint32_t>(server::objid(row->status));
    }
    o.now_count = 1;
    s.odd_list.push_back(o);
  }
  return s;
}

inline trans::SFightPlayerInfo side(std::uint32_t guid, std::uint32_t camp,
                                    const std::vector<Unit>& units, std::uint32_t totemValue = 0) {
  trans::SFightPlayerInfo p;
  p.guid = guid;
  p.camp = static_cast<std::uint16_t>(camp);
  p.totem_value = totemValue;
  for (const Unit& u : units) p.soldier_list.push_back(soldier(u));
  return p;
}

inline std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

inline server::HostFight loadFight(const std::string& name) {
  std::string error;
  auto f = server::readHostFight(readFile(kWholeData + name), &error);
  EXPECT_TRUE(f) << name << ": " << error;
  return f ? *f : server::HostFight{};
}

}  // namespace battle_test
