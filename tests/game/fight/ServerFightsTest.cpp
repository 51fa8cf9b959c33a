// The stand-in server's fights over the packaged design tables: the sides it builds from a
// role's line-up and from monster rows, the book that issues fights and checks the client's
// reports by the host's replay, and the fights it fights out by itself.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "core/Services.h"
#include "server/battle/FightRegistry.h"
#include "server/battle/HostEnv.h"
#include "standin/FightAnswers.h"
#include "standin/StandInTables.h"
#include "trans/Record.h"
#include "trans/gen/Constants.h"
#include "utils/Json.h"

namespace {

namespace c = trans::consts;

// The path starts at the source directory, so the test does not depend on the directory it is run
// from.
trans::SUserData establishedRecord() {
  std::ifstream in(GC_SOURCE_DIR "/demo/accounts/established-account.json");
  std::stringstream ss;
  ss << in.rdbuf();
  return trans::fromValue<trans::SUserData>(core::safeDecodeJson(ss.str()).value());
}

// Each pair is a guid and a slot. Heroes are put before totems, and all entries carry the same
// formation type, whatever type of fight they are later used for.
std::vector<trans::SUserFormation> lineUp(std::vector<std::pair<std::uint32_t, std::uint32_t>> heroes,
                                          std::vector<std::pair<std::uint32_t, std::uint32_t>> totems = {}) {
  std::vector<trans::SUserFormation> out;
  for (auto [guid, slot] : heroes) out.push_back({guid, c::kAttrSoldier, c::kFormationTypeTrialAgile, slot});
  for (auto [guid, slot] : totems) out.push_back({guid, c::kAttrTotem, c::kFormationTypeTrialAgile, slot});
  return out;
}

struct ServerFights : ::testing::Test {
  // Declared before tables, whose callback writes into it: members are built in the order of their
  // declaration, so the list exists before the first line can arrive.
  std::vector<std::string> lines;
  standin::StandInTables tables{GC_SOURCE_DIR "/res", [this](const std::string& l) { lines.push_back(l); }};
  trans::SUserData user = establishedRecord();

  // The client's play of an issued record by the simulation alone (its end report).
  trans::PQCommonFightClientEnd played(const trans::SFightRecord& record) {
    // Makes the tables available to the server functions for as long as this object lives, so it
    // must span the whole fight.
    standin::StandInTables::Use host(tables);
    auto& fight = server::theFightList().initFight(record.fight_id, trans::SInteger{record.fight_randomseed});
    server::buildFight(fight, record);
    server::playFight(fight, true);
    // The report is taken before delFight, because fight is a reference into the shared list.
    // Removing the fight afterwards leaves its id free to be played again.
    auto report = server::clientReport(fight);
    server::theFightList().delFight(record.fight_id);
    return report;
  }
  // Four heroes and a totem against one monster, not yet issued: the id and the seed come only
  // when a book keeps the record.
  trans::SFightRecord trialRecord(double monster = 1001) {
    standin::StandInTables::Use host(tables);
    standin::FightBuilder b(c::kFightTypeTrialAgile);
    EXPECT_TRUE(b.add(b.roleSide(user, 5150, lineUp({{1, 0}, {2, 3}, {3, 1}, {4, 4}}, {{2, 7}}), c::kFightLeft)));
    EXPECT_TRUE(b.add(b.monsterSides(monster, c::kFightRight)));
    return b.record;
  }
};

TEST_F(ServerFights, ARoleSideHoldsItsHeroesAndTotemsWithTheDesignBlocks) {
  ASSERT_TRUE(tables.ready());
  standin::StandInTables::Use host(tables);
  standin::FightBuilder b(c::kFightTypeTomb);
  // An unknown hero, a repeated guid and a slot past the field are left out.
  auto side = b.roleSide(user, 5150, lineUp({{1, 4}, {77, 1}, {1, 2}, {3, 9}, {2, 0}}, {{1, 6}}), c::kFightLeft);
  ASSERT_TRUE(side);
  // Of the five heroes asked for, guid 1 at slot 4 and guid 2 at slot 0 remain; with the totem
  // that makes three, heroes first.
  ASSERT_EQ(side->soldier_list.size(), 3u);
  EXPECT_EQ(side->player_guid, 5150u);
  EXPECT_EQ(side->attr, c::kAttrPlayer);
  const auto& lin = side->soldier_list[0];
  EXPECT_EQ(lin.soldier_id, 10101u);
  EXPECT_EQ(lin.fight_index, 4u);
  EXPECT_EQ(lin.level, 10u);
  // Level 10, star 1, quality 1 by the design rows: the level row's hp and a sure hit.
  EXPECT_EQ(lin.fight_ext_able.hitper, 10000u);
  // A fighter starts at full health.
  EXPECT_EQ(lin.hp, lin.fight_ext_able.hp);
  EXPECT_GT(lin.hp, 1100u);
  EXPECT_EQ(lin.skill_list.size(), 2u);
  EXPECT_EQ(side->soldier_list[1].soldier_id, 10102u);
  const auto& totem = side->soldier_list[2];
  EXPECT_EQ(totem.attr, c::kAttrTotem);
  EXPECT_EQ(totem.soldier_id, 80101u);
  EXPECT_EQ(totem.fight_index, 6u);
  // Only totems: no side.
  EXPECT_FALSE(b.roleSide(user, 5150, lineUp({}, {{1, 6}}), c::kFightLeft));

  ASSERT_TRUE(b.add(side));
  ASSERT_TRUE(b.add(b.monsterSides(1001, c::kFightRight)));
  ASSERT_EQ(b.record.fight_info_list.size(), 2u);
  const auto& wolf = b.record.fight_info_list[1];
  EXPECT_EQ(wolf.guid, 2u);
  ASSERT_EQ(wolf.soldier_list.size(), 1u);
  // The role's side holds fighters 1 to 3, so the monster is number 4, although it is the first of
  // its own side.
  EXPECT_EQ(wolf.soldier_list[0].guid, 4u) << "fighters are numbered across the fight";
  EXPECT_EQ(wolf.soldier_list[0].fight_index, 4u);
  EXPECT_EQ(wolf.soldier_list[0].hp, 1500u);
  EXPECT_EQ(wolf.attr, c::kAttrMonster);
}

TEST_F(ServerFights, MonsterSidesComeFromTheLineUpRowsTheMonsterNames) {
  standin::StandInTables::Use host(tables);
  standin::FightBuilder b(c::kFightTypeCommon);
  // Monster 301 names line-up row 2: monster 301 and monster 300.
  const auto sides = b.monsterSides(301, c::kFightRight);
  ASSERT_EQ(sides.size(), 1u);
  ASSERT_EQ(sides[0].soldier_list.size(), 2u);
  EXPECT_EQ(sides[0].soldier_list[0].soldier_id, 301u);
  EXPECT_EQ(sides[0].soldier_list[1].soldier_id, 300u);
  EXPECT_TRUE(b.monsterSides(424242, c::kFightRight).empty());
  // A monster without rows gives an empty list, and add answers false for it instead of adding a
  // side with no fighters.
  EXPECT_FALSE(b.add(b.monsterSides(424242, c::kFightRight)));
}

TEST_F(ServerFights, TheBookChecksAReportOnceAndSettlesOnlyAGoodOne) {
  for (bool tamper : {false, true}) {
    SCOPED_TRACE(tamper);
    standin::FightBook book;
    int settled = 0;
    auto record = trialRecord();
    // keep writes the id and the seed into the record it is given, so the fight can be played only
    // after this call. The callback supplies the coins and runs only for a report that passes the
    // check.
    const std::uint32_t id = book.keep(record, [&](const server::HostVerdict& v) {
      ++settled;
      EXPECT_EQ(v.result.check_result, 0u);
      return std::vector<trans::S3UInt32>{{c::kCoinMoney, 0, 300}};
    });
    EXPECT_EQ(record.fight_id, id);
    EXPECT_NE(record.fight_randomseed, 0u);
    auto report = played(record);
    // A single point of health is enough to part the report from the host's own replay.
    if (tamper) report.fight_info_list[1].soldier_list[0].hp += 1;
    trans::PRCommonFightClientEnd answer;
    {
      standin::StandInTables::Use host(tables);
      answer = book.check(report);
    }
    EXPECT_EQ(answer.fight_id, id);
    EXPECT_EQ(answer.check_result != 0, tamper);
    EXPECT_EQ(settled, tamper ? 0 : 1);
    EXPECT_EQ(answer.coins_list.size(), tamper ? 0u : 1u);
    if (!tamper) {
      EXPECT_EQ(answer.win_camp, report.win_camp);
    }
    // The fight was checked: a second report of it is refused and settles nothing.
    standin::StandInTables::Use host(tables);
    // This holds in both passes: a report that failed uses up the fight just as a good one does,
    // so an honest report sent after it is refused too.
    EXPECT_NE(book.check(played(record)).check_result, 0u);
    EXPECT_EQ(settled, tamper ? 0 : 1);
  }
}

TEST_F(ServerFights, TheBookGivesEveryFightItsOwnIdAndSeed) {
  standin::FightBook book;
  auto a = trialRecord(), b = trialRecord();
  // The callback may be left out when there is nothing to settle.
  book.keep(a);
  book.keep(b);
  EXPECT_NE(a.fight_id, b.fight_id);
  EXPECT_NE(a.fight_randomseed, b.fight_randomseed);
  EXPECT_TRUE(book.drop(a.fight_id));
  // A fight can be dropped once; the second call finds nothing, and the other fight is still in
  // the book.
  EXPECT_FALSE(book.drop(a.fight_id));
  EXPECT_EQ(book.issued.count(b.fight_id), 1u);
}

TEST_F(ServerFights, AFightFoughtOutByTheServerIsTheSimulationsAndReplaysAlike) {
  standin::FightBook book;
  auto record = trialRecord(1002);
  record.fight_type = c::kFightTypeTree;
  book.keep(record);
  trans::PRCommonFightServerEnd once, again;
  {
    standin::StandInTables::Use host(tables);
    // Both runs start from the same unchanged record, so they can agree only if the first leaves
    // nothing behind that affects the second.
    once = standin::fightOut(record);
    again = standin::fightOut(record);
  }
  EXPECT_EQ(once, again) << "the same seed fights the same fight";
  EXPECT_FALSE(once.order_list.empty());
  EXPECT_NE(once.win_camp, 0u);
  // The answer carries the sides as they were at the start, not as the fight left them.
  EXPECT_EQ(once.fight_info_list, record.fight_info_list);
  // The host accepts the orders of the server's fight as a client's report of it.
  server::HostFight file{record, {}};
  file.report.fight_id = record.fight_id;
  file.report.order_list = once.order_list;
  {
    standin::StandInTables::Use host(tables);
    // A client's report needs the sides as they stand at the end, which the server's answer does
    // not give. The fight is therefore played once more from the same seed to obtain them, while
    // the orders still come from the server's answer.
    auto& fight = server::theFightList().initFight(record.fight_id, trans::SInteger{record.fight_randomseed});
    server::buildFight(fight, record);
    server::playFight(fight, false);
    file.report.fight_info_list = server::clientReport(fight).fight_info_list;
    server::theFightList().delFight(record.fight_id);
    EXPECT_EQ(server::replayFight(file).result.check_result, 0u);
  }
}

}  // namespace
