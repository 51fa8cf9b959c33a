// The fight registry by fight id, the host environment and the fight file.
#include <algorithm>
#include <filesystem>
#include <set>

#include "server/battle/BattleWorld.h"

namespace battle_test {
namespace {

// An id without a fight counts as ended with winning camp 0. The four calls at the top must not
// create a fight by accident, as an indexing lookup in a map would, and the size of 0 proves it.
TEST(FightRegistry, UnregisteredIdsGiveTheirFixedAnswersAndChangeNothing) {
  World w;
  server::FightRegistry& r = *w.registry;
  r.addFightUser(9, side(1, tc::kFightLeft, {Unit{}}));
  r.setFightType(9, 2);
  r.autoFight(9);
  r.addOrder(9, {trans::SFightOrder{}});
  EXPECT_EQ(r.size(), 0u);
  EXPECT_TRUE(r.checkEnd(9));
  EXPECT_EQ(r.getWinCamp(9), 0u);
  EXPECT_EQ(r.getFightEndInfo(9), nullptr);
  EXPECT_EQ(r.getRound(9), 0u);
  EXPECT_EQ(r.getRoundOut(9), 0u);
  EXPECT_FALSE(r.checkTotemSkill(9, 1));
  EXPECT_FALSE(r.roundSkill(9));
  EXPECT_FALSE(r.roundSkillSoldier(9));
  EXPECT_FALSE(r.useTotemSkill(9, 1));
  EXPECT_FALSE(r.checkServer(9));
  EXPECT_EQ(r.getOrderList(9), nullptr);
}

TEST(FightRegistry, InitReplacesAndDelRemoves) {
  World w;
  server::FightRegistry& r = *w.registry;
  server::CFightData& a = r.initFight(3, trans::SInteger{10});
  a.addFightUser(side(1, tc::kFightLeft, {Unit{.guid = 1}}));
  // The second call with the same id drops the first fight together with its sides, so the
  // reference taken from the first call must not be used from here on.
  server::CFightData& b = r.initFight(3, trans::SInteger{11});
  EXPECT_EQ(r.size(), 1u);
  EXPECT_EQ(r.find(3), &b);
  EXPECT_TRUE(b.userList.empty());
  EXPECT_EQ(b.fight_id, 3u);
  EXPECT_EQ(b.fightSeed.value, 11u);
  EXPECT_TRUE(w.logged("initSeed11"));
  r.delFight(3);
  EXPECT_EQ(r.find(3), nullptr);
  // Deleting an id that is already gone does nothing.
  r.delFight(3);
}

// The limit for this fight type is 15 rounds. Round 15 itself already reports 1, although the
// fight may have been decided by a kill in it, so the answer says that the limit was reached and
// not how the fight ended.
TEST(FightRegistry, RoundOutCountsTheLastAllowedRound) {
  World w;
  server::FightRegistry& r = *w.registry;
  server::CFightData& f = r.initFight(1, trans::SInteger{1});
  f.setFightType(tc::kFightTypeCopy);
  f.round = 14;
  EXPECT_EQ(r.getRoundOut(1), 0u);
  f.round = 15;  // ended by a kill in the last round
  EXPECT_EQ(r.getRoundOut(1), 1u);
  f.round = 16;  // round-out
  EXPECT_EQ(r.getRoundOut(1), 1u);
}

TEST(FightRegistry, SetFightDataKeepsOtherFightsAndSkipsANullMap) {
  World w;
  server::FightRegistry& r = *w.registry;
  r.initFight(1, trans::SInteger{1}).addFightUser(side(1, tc::kFightLeft, {Unit{.guid = 1}}));
  r.initFight(2, trans::SInteger{2});
  // This is a copy of the map, so the edits below leave the registry alone until the map is handed
  // back.
  auto saved = r.GetFightData();
  saved.erase(2);
  saved.at(1).round = 4;
  r.SetFightData(nullptr);
  // The saved map is merged in by id: fight 1 is overwritten with round 4, and fight 2, which the
  // map no longer holds, stays.
  r.SetFightData(&saved);
  EXPECT_EQ(r.size(), 2u);
  EXPECT_EQ(r.find(1)->round, 4u);
  // Each fighter points back to its fight. After a restore that pointer must lead to the
  // registry's fight and not to the saved map's, which would dangle once the map is gone.
  EXPECT_EQ(r.find(1)->findSoldier(1)->fight, r.find(1)) << "restored fighters know their fight";
}

TEST(HostEnv, SvrConfigMakesAHost) {
  std::vector<std::string> printed;
  core::Services root;
  // The root starts empty, and this one call puts the environment, the tables and the registry
  // into it. The lookups below depend on it having run.
  server::SvrConfig(root,
                    {kWholeData, [&](std::string_view t) { printed.emplace_back(t); }, false});
  EXPECT_TRUE(root.find<server::HostEnv>()->g_platform_server);
  EXPECT_TRUE(server::findSkill(1001, 1));
  EXPECT_TRUE(server::findOdd(2001, 1));
  ASSERT_TRUE(root.find<server::FightRegistry>());
  server::CFightData& f = server::theFightList().initFight(1, trans::SInteger{1});
  EXPECT_FALSE(f.logOn()) << "the battle's lines are off unless asked for";
  core::logMgr().error("boom");
  ASSERT_FALSE(printed.empty());
  // The logger adds a space after each part of a line, so the printed text ends in one.
  EXPECT_EQ(printed.back(), "boom ");
}

// The host's set-up loads every table of the catalogue once: each table prints its load
// line on the "json" channel (only when every line is printed), and each table the data
// folder lacks one "missing" error line naming its file (always); nothing else is printed.
TEST(HostEnv, SvrConfigLoadsEveryTableOnceAndNamesEachMissingFile) {
  // The names get the same xls/ prefix as the tables' own file names, so the two can be compared
  // directly.
  std::set<std::string> present;
  for (const auto& e : std::filesystem::directory_iterator(kWholeData + "xls"))
    present.insert("xls/" + e.path().filename().string());
  for (bool everyLine : {false, true}) {
    SCOPED_TRACE(everyLine);
    std::vector<std::string> printed;
    core::Services root;
    server::SvrConfig(root, {kWholeData, [&](std::string_view t) { printed.emplace_back(t); }, false, everyLine});
    const auto* store = root.find<server::StaticDataMgr>();
    ASSERT_TRUE(store);
    const std::vector<std::string> tables = store->tableNames();
    // A multiset keeps duplicates, so a table loaded or reported twice makes the comparison fail;
    // a plain set would hide it. The order of loading is left free.
    std::multiset<std::string> expected;
    for (const std::string& name : tables) {
      const std::string file = store->table(name)->file;
      if (everyLine) expected.insert("+++++++++++++++" + file + " load ");
      if (!present.count(file)) expected.insert("design table " + kWholeData + file + ": missing ");
    }
    EXPECT_EQ(std::multiset<std::string>(printed.begin(), printed.end()), expected);
    // At least one table must have no file here, or the missing branch above would go untested.
    EXPECT_LT(present.size(), tables.size()) << "the fixture folder holds the battle's tables only";
  }
}

// The script host's print takes every line whatever its channel; the operator's command
// line asks for the open channels only.
TEST(HostEnv, SvrConfigPrintsEveryLineUnlessAskedForOpenChannelsOnly) {
  for (bool everyLine : {true, false}) {
    SCOPED_TRACE(everyLine);
    std::vector<std::string> printed;
    core::Services root;
    server::SvrConfig(root, {kWholeData, [&](std::string_view t) { printed.emplace_back(t); }, false, everyLine});
    // The set-up has already printed its own load and missing lines, so they are dropped before
    // the three test lines are sent.
    printed.clear();
    core::logMgr().info("note");
    core::logMgr().log("fight", "step");
    core::logMgr().error("boom");
    // An error is printed in both modes, while the note and the fight line need every line
    // switched on.
    const std::vector<std::string> expected =
        everyLine ? std::vector<std::string>{"note ", "step ", "boom "} : std::vector<std::string>{"boom "};
    EXPECT_EQ(printed, expected);
    // The fight's own log follows the third field of the configuration, which is false here, and
    // not the switch that prints every line.
    EXPECT_FALSE(server::theFightList().initFight(1, trans::SInteger{1}).logOn())
        << "every line printed is no fight log asked for";
  }
}

// The checks run from the outside in: a JSON object, then the fight record, then its seed. The
// seed must be present, but 0 is a valid value. A report of the wrong type is refused, while an
// absent one gives an empty order list.
TEST(HostEnv, FightFileErrors) {
  std::string error;
  EXPECT_FALSE(server::readHostFight("not json", &error));
  EXPECT_EQ(error, "not a JSON object");
  EXPECT_FALSE(server::readHostFight("{\"report\":{}}", &error));
  EXPECT_EQ(error, "no \"fight\" record");
  EXPECT_FALSE(server::readHostFight("{\"fight\":{\"fight_id\":1}}", &error));
  EXPECT_EQ(error, "the fight record has no fight_randomseed");
  EXPECT_FALSE(server::readHostFight("{\"fight\":{\"fight_randomseed\":1},\"report\":5}", &error));
  auto ok = server::readHostFight("{\"fight\":{\"fight_id\":4,\"fight_randomseed\":0}}", &error);
  ASSERT_TRUE(ok);
  EXPECT_EQ(ok->fight.fight_id, 4u);
  EXPECT_TRUE(ok->report.order_list.empty());
}

// Reading a fight without a report succeeds; the refusal comes at the replay. The fight must leave
// the registry on this path too.
TEST(HostEnv, AFileWithoutAReportIsRefused) {
  World w(kWholeData, false);
  server::HostFight f = loadFight("fight_arena.json");
  EXPECT_EQ(server::replayFight(f).result.check_result, trans::err::kErrFightCheck);
  EXPECT_EQ(w.registry->size(), 0u) << "the replayed fight is removed";
}

}  // namespace
}  // namespace battle_test
