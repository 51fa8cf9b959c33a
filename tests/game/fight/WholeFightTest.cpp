// The realistic fixture fight (17 fighters, totems, a boss wave) laid by a small driver
// in the controller's call order: logs, preview, approach. Every step ends at or after
// its start, exactly the fighters the simulation killed are shown dead, no error line is written,
// and the simulation's seed and orders are those of the same fight played without the
// view. The tables are the battle fixture's with presentation columns added.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>

#include "core/FileUtils.h"
#include "core/LogMgr.h"
#include "core/RandomSource.h"
#include "game/fight/FightAnimationMgr.h"
#include "game/fight/FightDataMgr.h"
#include "game/fight/struct/FightData.h"
#include "game/fight/struct/FightFileMgr.h"
#include "game/fight/struct/FightRoleMgr.h"
#include "server/battle/FightRegistry.h"
#include "server/battle/FightTypes.h"
#include "server/battle/HostEnv.h"
#include "trans/gen/Constants.h"

namespace fight_test {
namespace {

namespace f = game::fight;
namespace tc = trans::consts;

const std::string kData = GC_FIXTURES "/fight/whole/";

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

struct World {
  World() {
    server::SvrConfig(root, {kData, [this](std::string_view line) { printed.emplace_back(line); }, false});
    root.emplace<core::FileUtils>(std::vector<std::filesystem::path>{GC_SOURCE_DIR "/res"},
                                  std::filesystem::temp_directory_path());
    root.install<core::RandomSource>(std::make_unique<core::DeviceRandomSource>(5));
    fight = *server::readHostFight(readFile(kData + "fight_copy.json"));
    printed.clear();
  }
  std::vector<std::string> printed;
  core::Services root;
  server::HostFight fight;
};

// Lays one seed's fight; true when a reinforcement wave arrived.
bool layFight(std::uint32_t seedValue) {
  // The fight alone, for its seed and orders.
  std::uint32_t plainSeed = 0;
  std::vector<trans::SFightOrder> plainOrders;
  {
    World w;
    server::CFightData& fight = server::theFightList().initFight(1, trans::SInteger{seedValue});
    server::buildFight(fight, w.fight.fight);
    server::playFight(fight, true);
    plainSeed = fight.fightSeed.value;
    plainOrders = fight.orderList;
  }
  World w;
  auto& files = w.root.emplace<f::FightFileMgr>();
  auto& data = w.root.emplace<f::FightData>(1136, 640);
  auto& roles = w.root.emplace<f::FightRoleMgr>(data.stationList);
  auto& mgr = w.root.emplace<f::FightDataMgr>();
  auto& tr = w.root.emplace<f::FightAnimationMgr>();
  data.playSummonAction = [&tr](f::FightRole& s, const f::Action& a, double t) {
    tr.parseAckRole(s, &a, f::getActionEffect(&a, 0), nullptr, t, nullptr);
  };
  EXPECT_FALSE(files.body().list.empty());

  server::CFightData& fight = server::theFightList().initFight(1, trans::SInteger{seedValue});
  server::buildFight(fight, w.fight.fight);
  fight.setAutoFight(1, tc::kFightLeft);
  mgr.theFight = &fight;
  mgr.fight_info_list = w.fight.fight.fight_info_list;
  mgr.fight_type = w.fight.fight.fight_type;
  EXPECT_TRUE(tr.initPlayerInfo(mgr.fight_info_list));
  // Every fighter of the two sides has a role: a fighter its station's, a totem sharing a
  // fighter's station (the fixture has three) one of its own beside it.
  std::size_t aside = 0;
  for (std::size_t i = 0; i < 2; ++i) {
    const auto& entry = mgr.fight_info_list[i];
    for (const auto& s : entry.soldier_list) {
      const f::FightRole* role = roles.getRole(s.guid);
      EXPECT_NE(role, nullptr) << "guid " << s.guid;
      if (!role) continue;
      EXPECT_EQ(role->isMirror(), entry.camp != tc::kFightLeft);
      EXPECT_EQ(role->index(), static_cast<int>(s.fight_index));
      const f::FightRole* station = roles.getByIndex(entry.camp != tc::kFightLeft, static_cast<int>(s.fight_index));
      if (s.attr != tc::kAttrTotem) {
        EXPECT_EQ(role, station);
      }
      if (role != station) ++aside;
    }
  }
  EXPECT_EQ(aside, 3u);

  double t = 0;
  std::optional<f::StepTiming> preview;
  int steps = 0;
  bool waveArrived = false;
  while (!fight.checkEnd() && fight.round <= fight.getFightMaxRound() && steps < 2000) {
    ++steps;
    std::vector<std::size_t> before;
    for (const auto& r : roles) before.push_back(r->actionAnimationList.size());
    // A turn's records start at or after the turn: its preview's start.
    const double stepStart = preview ? preview->startTime : t;
    if (auto logs = fight.roundSkill()) {
      bool first = true;
      for (const auto& l : *logs) {
        const trans::SFightLog record = l.toRecord();
        mgr.round = record.round;
        const auto [end, role] = tr.parseLog(t, record, first && preview ? &*preview : nullptr);
        // Every actor, reinforcements and totems standing aside included, acts on its
        // own role, and a fighter's log lays its action there.
        if (record.order.guid != 0) {
          const f::FightRole* actor = roles.getRole(record.order.guid);
          EXPECT_NE(actor, nullptr) << "actor " << record.order.guid;
          if (actor && !actor->checkAttr(tc::kAttrTotem)) {
            EXPECT_EQ(role, actor);
            EXPECT_FALSE(actor->actionAnimationList.empty()) << "actor " << record.order.guid;
          }
        }
        EXPECT_GE(end, t);
        t = std::max(t, end);
        first = false;
      }
    }
    // Records laid in this step start at or after it.
    std::size_t k = 0;
    for (const auto& r : roles) {
      for (std::size_t i = k < before.size() ? before[k] : 0; i < r->actionAnimationList.size(); ++i) {
        EXPECT_GE(r->actionAnimationList[i]->startTime, stepStart) << "guid " << r->guid;
      }
      ++k;
    }
    const trans::SFightSkillObject next = fight.roundSkillSoldier();
    const double at = tr.fixOffsetAll(t, next);
    EXPECT_GE(at, t);
    const std::size_t infoBefore = tr.info_index;
    preview = tr.parseFightSkillObject(at, next);
    if (tr.info_index != infoBefore) waveArrived = true;
    EXPECT_GE(preview->startTime, at);
    t = std::max(at, preview->pathTime);
  }
  EXPECT_TRUE(fight.checkEnd() || fight.round > fight.getFightMaxRound());
  std::size_t laid = 0;
  for (const auto& r : roles) laid += r->actionAnimationList.size() + r->hpAnimationList.size();
  EXPECT_GT(laid, 0u);
  // Every fighter the view shows dead was killed by the simulation.
  for (const auto& r : roles) {
    if (!r->filled() || r->checkAttr(tc::kAttrTotem)) continue;
    const server::SFightSoldier* s = fight.findSoldier(r->guid);
    if (!s) {
      ADD_FAILURE() << "no fighter " << r->guid;
      continue;
    }
    if (r->dear()) {
      EXPECT_EQ(s->hp, 0u) << "guid " << r->guid;
    }
    // And every fighter the simulation killed is shown dead.
    if (s->hp == 0) {
      EXPECT_TRUE(r->dear()) << "guid " << r->guid << " shown hp " << r->hp;
    }

    if (r->dear()) {
      EXPECT_NE(r->getLastAction("dead"), nullptr) << r->guid;
    }
  }
  // A wave that arrived stands on its roles.
  if (waveArrived) {
    for (const auto& s : mgr.fight_info_list[2].soldier_list) EXPECT_NE(roles.getRole(s.guid), nullptr) << s.guid;
  }
  // The view only read the simulation.
  EXPECT_EQ(fight.fightSeed.value, plainSeed);
  EXPECT_EQ(fight.orderList, plainOrders);
  for (const auto& line : w.printed) EXPECT_EQ(line.find("[error]"), std::string::npos) << line;
  mgr.theFight = nullptr;
  return waveArrived;
}

// Twelve seeds of the fixture; in some the right side's first group falls and the
// reinforcement wave comes on.
TEST(WholeFight, TheFixtureFightLaysCleanlyAndKillsWhomTheSimulationKilled) {
  int waves = 0;
  for (std::uint32_t seed = 1; seed <= 12; ++seed) {
    SCOPED_TRACE(seed);
    waves += layFight(seed) ? 1 : 0;
  }
  EXPECT_GT(waves, 0);
}

}  // namespace
}  // namespace fight_test
