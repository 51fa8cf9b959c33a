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

  double t = 0;
  std::optional<f::StepTiming> preview;
  int steps = 0;
  bool waveArrived = false;
  bool unplacedActed = false;  // a fighter without a role acted: its log cannot be laid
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
        if (record.order.guid != 0 && !roles.getRole(record.order.guid)) {
          const server::SFightSoldier* actor = fight.findSoldier(record.order.guid);
          if (actor && actor->attr != tc::kAttrTotem) unplacedActed = true;
        }
        const auto [end, role] = tr.parseLog(t, record, first && preview ? &*preview : nullptr);
        EXPECT_GE(end, t);
        t = std::max(t, end);
        first = false;
      }
    }
    // Records laid in this step start at or after it.
    for (const auto& r : roles) {
      for (std::size_t i = before[r->station.number()]; i < r->actionAnimationList.size(); ++i) {
        EXPECT_GE(r->actionAnimationList[i]->startTime, stepStart) << "guid " << r->guid;
      }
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
    // And every fighter the simulation killed is shown dead, unless a fighter without a
    // role acted (a reinforcement wave whose roles are not laid yet).
    if (!unplacedActed && s->hp == 0) {
      EXPECT_TRUE(r->dear()) << "guid " << r->guid << " shown hp " << r->hp;
    }

    if (r->dear()) {
      EXPECT_NE(r->getLastAction("dead"), nullptr) << r->guid;
    }
  }
  // The view only read the simulation.
  EXPECT_EQ(fight.fightSeed.value, plainSeed);
  EXPECT_EQ(fight.orderList, plainOrders);
  for (const auto& line : w.printed) EXPECT_EQ(line.find("[error]"), std::string::npos) << line;
  mgr.theFight = nullptr;
  return waveArrived;
}

// Twelve seeds of the fixture; the wave's arrival itself is checked on the roles in
// TranslatorTest (these seeds end before the first right side falls).
TEST(WholeFight, TheFixtureFightLaysCleanlyAndKillsWhomTheSimulationKilled) {
  for (std::uint32_t seed = 1; seed <= 12; ++seed) {
    SCOPED_TRACE(seed);
    layFight(seed);
  }
}

}  // namespace
}  // namespace fight_test
