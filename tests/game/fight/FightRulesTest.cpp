// The controller's plain rules, the copy drop list, the failed check's upload and the
// client-built show entries over small design tables.
#include <gtest/gtest.h>

#include "game/fight/FightCollaborationistMgr.h"
#include "game/fight/FightDataMgr.h"
#include "game/fight/FightMessages.h"
#include "game/fight/FightRules.h"
#include "server/battle/HostEnv.h"
#include "server/tables/BattleTables.h"
#include "server/tables/ItemTables.h"
#include "trans/Zlib.h"
#include "trans/gen/Constants.h"

namespace fight_test {
namespace {

namespace f = game::fight;
namespace tc = trans::consts;

struct Entry {
  double endTime;
};

TEST(FightRules, DueEntriesStopAtTheFirstEntryNotDue) {
  struct Case {
    std::vector<double> ends;
    double t;
    std::vector<std::size_t> due;
  };
  for (const auto& c : std::vector<Case>{
           {{0, 10, 50, 20}, 20, {0, 1}},  // the due entry behind 50 waits
           {{30, 10}, 20, {}},
           {{5, 5, 5}, 5, {0, 1, 2}},
           {{}, 100, {}},
       }) {
    std::vector<Entry> q;
    for (double e : c.ends) q.push_back({e});
    EXPECT_EQ(f::dueEntries(q, c.t), c.due);
  }
}

TEST(FightRules, DrawOrderGoesFromHighToLowKeepingTiesAndDroppingRolesWithoutView) {
  using H = std::optional<double>;
  EXPECT_EQ(f::drawOrder({H(100), H(300), std::nullopt, H(300), H(200)}), (std::vector<std::size_t>{1, 3, 4, 0}));
  EXPECT_TRUE(f::drawOrder({std::nullopt}).empty());
}

TEST(FightRules, FramesOfARecord) {
  struct Case {
    double start, end;
    int n;
    double t;
    int frame;
  };
  for (const auto& c : std::vector<Case>{
           {0, 100, 10, 0, 0},
           {0, 100, 10, 5, 0},    // ceil(0.5) = 1, minus 1
           {0, 100, 10, 55, 5},   // ceil(5.5) = 6
           {0, 100, 10, 100, 9},  // reaches n: held at n - 1
           {0, 100, 10, 500, 9},
           {50, 50, 8, 50, 7},  // no length: at its end, no division by zero
           {0, 100, 0, 50, 0},
       }) {
    EXPECT_EQ(f::frameFor(c.start, c.end, c.n, c.t), c.frame) << c.t;
  }
}

TEST(FightRules, AHopFadesOutToItsFirstGoalAndInToItsEnd) {
  // 40 steps from (0,0) via (50,0) ... (250,0) to (300,0).
  auto at = [](int i) { return f::hopAt(i, 40, 0, 0, 50, 0, 250, 0, 300, 0); };
  EXPECT_DOUBLE_EQ(at(20).x, 50);
  EXPECT_DOUBLE_EQ(at(20).opacity, 0);
  EXPECT_DOUBLE_EQ(at(40).x, 300);
  EXPECT_DOUBLE_EQ(at(40).opacity, 255);
  EXPECT_DOUBLE_EQ(at(10).x, 25);
  EXPECT_DOUBLE_EQ(at(30).x, 275);
  // The step of a record: its frame over the steps plus 1, held at the steps.
  EXPECT_EQ(f::stepFor(0, 300, 40, 0), 1);
  EXPECT_EQ(f::stepFor(0, 300, 40, 300), 40);
}

TEST(FightRules, AHurricaneLiftsUpAndDownIn1200MsPeriods) {
  EXPECT_DOUBLE_EQ(f::hurricaneLift(0), 0);
  EXPECT_DOUBLE_EQ(f::hurricaneLift(600), 15);
  EXPECT_DOUBLE_EQ(f::hurricaneLift(1200), 30);
  EXPECT_DOUBLE_EQ(f::hurricaneLift(1800), 15);
  EXPECT_DOUBLE_EQ(f::hurricaneLift(2400), 0);
  EXPECT_EQ(f::clampOpacity(300), 255);
  EXPECT_EQ(f::clampOpacity(-4), 0);
}

TEST(FightRules, CopyDropLists) {
  const std::vector<trans::S3UInt32> coins{{tc::kCoinItem, 501, 3}, {tc::kCoinTeamXp, 0, 40}, {1, 0, 200}};
  EXPECT_EQ(f::FightDataMgr::dropList(coins, false),
            (std::vector<trans::S3UInt32>{{tc::kCoinItem, 501, 1}, {tc::kCoinItem, 501, 1}, {tc::kCoinItem, 501, 1},
                                          {1, 0, 200}}));
  EXPECT_EQ(f::FightDataMgr::dropList(coins, true), (std::vector<trans::S3UInt32>{{tc::kCoinBox, 1, 1}}));
  EXPECT_TRUE(f::FightDataMgr::dropList({}, true).empty());
  // A count the server sends never sizes the list alone: the last piece carries the rest.
  const auto many = f::FightDataMgr::dropList({{tc::kCoinItem, 501, 4294967295u}}, false);
  ASSERT_EQ(many.size(), f::FightDataMgr::kMaxDropPieces);
  EXPECT_EQ(many.front(), (trans::S3UInt32{tc::kCoinItem, 501, 1}));
  EXPECT_EQ(many.back().val, 4294967295u - (f::FightDataMgr::kMaxDropPieces - 1));
  EXPECT_TRUE(f::FightDataMgr::dropList({{tc::kCoinItem, 501, 0}}, false).empty());
}

TEST(FightRules, TheFailedCheckUploadUnpacksToTheTrace) {
  const std::string trace = "round 1\nguid 3 hp 0\n战斗结束\n";
  const trans::SCompressData packed = f::packFightLog(trace);
  EXPECT_EQ(packed.size, trace.size());
  EXPECT_EQ(trans::zlib::uncompress(packed).value_or(""), trace);
}

TEST(FightRules, PositionTextsAndTotemReach) {
  using P = f::FightCollaborationistMgr;
  EXPECT_FALSE(P::ParsePositionParam("2"));
  EXPECT_FALSE(P::ParsePositionParam(""));
  const auto parsed = P::ParsePositionParam("1%4%%7");
  ASSERT_TRUE(parsed);
  EXPECT_EQ(parsed->first, 1);
  EXPECT_EQ(parsed->second, (std::vector<double>{4, 0, 7}));
  struct Case {
    int type, totem, station;
    bool reach;
  };
  for (const auto& c : std::vector<Case>{{1, 3, 1, true},  {1, 3, 4, true},  {1, 3, 2, false}, {2, 3, 5, true},
                                         {2, 3, 4, false}, {3, 3, 4, true},  {3, 3, 5, true},  {3, 3, 1, false},
                                         {3, 3, 7, false}, {4, 3, 4, false}}) {
    EXPECT_EQ(P::CheckTotemFormaitonAddPosition(c.type, c.totem, c.station), c.reach)
        << c.type << " " << c.totem << " " << c.station;
  }
}

struct ShowTables {
  ShowTables() { server::SvrConfig(root, {GC_FIXTURES "/fight/show/", [](std::string_view) {}, false}); }
  core::Services root;
};

std::vector<std::uint32_t> withBonus(const trans::SFightPlayerInfo& entry) {
  std::vector<std::uint32_t> out;
  for (const auto& s : entry.soldier_list) {
    for (const auto& o : s.odd_list) {
      if (o.id == 2003) out.push_back(s.fight_index);
    }
  }
  return out;
}

TEST(FightCollaborationist, AnEntryOfMonstersThenTotemsWithGuidsInTurn) {
  ShowTables tables;
  using P = f::FightCollaborationistMgr;
  const auto made = P::createUser(11, 1, tc::kFightLeft);
  ASSERT_TRUE(made);
  const auto& [entry, next] = *made;
  EXPECT_EQ(entry.guid, 1u);
  EXPECT_EQ(entry.camp, tc::kFightLeft);
  EXPECT_EQ(entry.attr, tc::kAttrMonster);
  ASSERT_EQ(entry.soldier_list.size(), 3u);  // monster 4040 has no row: no guid used
  EXPECT_EQ(next, 4u);
  const auto& wolf = entry.soldier_list[0];
  EXPECT_EQ(wolf.guid, 1u);
  EXPECT_EQ(wolf.fight_index, 4u);
  EXPECT_EQ(wolf.soldier_id, 1001u);
  EXPECT_EQ(wolf.rage, 30u);
  EXPECT_EQ(wolf.fight_ext_able.rage, 100u);
  EXPECT_EQ(wolf.fight_ext_able.hp, 900u);
  EXPECT_EQ(wolf.hp, 900u);
  EXPECT_EQ(wolf.fight_ext_able.physical_ack, 120u);
  ASSERT_EQ(wolf.skill_list.size(), 1u);  // the pair 0%0 is left out
  EXPECT_EQ(wolf.skill_list[0].skill_id, 3001u);
  // Odd 9999 has no row; 2001 carries its status kind and value.
  ASSERT_GE(wolf.odd_list.size(), 1u);
  EXPECT_EQ(wolf.odd_list[0].id, 2001u);
  EXPECT_EQ(wolf.odd_list[0].status_id, 2u);
  EXPECT_EQ(wolf.odd_list[0].status_value, 500u);
  EXPECT_EQ(entry.soldier_list[1].guid, 2u);
  EXPECT_EQ(entry.soldier_list[1].fight_index, 5u);
  const auto& totem = entry.soldier_list[2];
  EXPECT_EQ(totem.guid, 3u);
  EXPECT_EQ(totem.attr, tc::kAttrTotem);
  EXPECT_EQ(totem.fight_index, 3u);
  EXPECT_EQ(totem.soldier_id, 1901u);
  EXPECT_EQ(totem.fight_ext_able.hitper, 20000u);
  EXPECT_EQ(totem.fight_ext_able.rage, 0u);
  ASSERT_EQ(totem.skill_list.size(), 1u);
  EXPECT_EQ(totem.skill_list[0].skill_level, 2u);
  ASSERT_EQ(totem.odd_list.size(), 1u);
  EXPECT_EQ(totem.odd_list[0].status_id, 128u);
  // Front row (kind 2, type 1): station 4 gets the bonus, 5 does not.
  EXPECT_EQ(withBonus(entry), (std::vector<std::uint32_t>{4}));
  EXPECT_FALSE(P::createUser(99, 1, tc::kFightLeft));
}

TEST(FightCollaborationist, FormationBonusesByLaneAndByStation) {
  ShowTables tables;
  using P = f::FightCollaborationistMgr;
  // Lane of a totem at station 3 (kind 2, type 3): 4 and 5 of 1, 2, 4, 5, 7.
  EXPECT_EQ(withBonus(P::createUser(12, 1, tc::kFightRight)->first), (std::vector<std::uint32_t>{4, 5}));
  // Kind 1 with 4 and 7; the TotemExt 99 without a row is passed over.
  const auto thirteen = P::createUser(13, 10, tc::kFightRight);
  EXPECT_EQ(withBonus(thirteen->first), (std::vector<std::uint32_t>{4, 7}));
  EXPECT_EQ(thirteen->second, 14u);
  // A position text of one part gives no bonus; a totem without an attribute row keeps
  // empty lists and zero attributes.
  const auto fourteen = P::createUser(14, 1, tc::kFightLeft);
  EXPECT_TRUE(withBonus(fourteen->first).empty());
  const auto& bare = fourteen->first.soldier_list.back();
  EXPECT_EQ(bare.attr, tc::kAttrTotem);
  EXPECT_TRUE(bare.skill_list.empty());
  EXPECT_EQ(bare.fight_ext_able.hitper, 0u);
}

TEST(FightCollaborationist, TheShowRecordCountsGuidsAcrossEntries) {
  ShowTables tables;
  const auto rec = f::FightDataMgr::createFirstShowData();
  ASSERT_TRUE(rec);
  EXPECT_EQ(rec->fight_id, 1024u);
  EXPECT_EQ(rec->fight_randomseed, 1024u);
  EXPECT_EQ(rec->fight_type, tc::kFightTypeCommon);
  ASSERT_EQ(rec->fight_info_list.size(), 3u);
  EXPECT_EQ(rec->fight_info_list[0].camp, tc::kFightLeft);
  EXPECT_EQ(rec->fight_info_list[0].guid, 1u);
  EXPECT_EQ(rec->fight_info_list[1].camp, tc::kFightRight);
  EXPECT_EQ(rec->fight_info_list[1].guid, 5u);  // the left entry's next free guid is 4
  EXPECT_EQ(rec->fight_info_list[2].guid, 12u);  // 5..10 used, next free 11
}

TEST(FightRules, TotemBarFigures) {
  EXPECT_EQ(f::totemEnergyText(155), "15/100");
  EXPECT_EQ(f::totemEnergyText(1000), "100/100");
  EXPECT_EQ(f::totemEnergyText(-5), "0/100");
  EXPECT_EQ(f::totemEnergyText(4000), "100/100");
  EXPECT_EQ(f::totemCostTenths(150), 15);
  EXPECT_EQ(f::totemCostTenths(151), 16);
  // Cooldown mask targets: never cast, a cooling skill, and equal rounds.
  EXPECT_EQ(f::totemMaskTarget(0, 0, 0), 100);
  EXPECT_EQ(f::totemMaskTarget(2, 6, 4), 100);
  EXPECT_EQ(f::totemMaskTarget(1, 6, 3), 34);
  EXPECT_EQ(f::totemMaskTarget(0, 6, 4), 0);
  EXPECT_EQ(f::totemMaskTarget(1, 4, 4), 0);
  // A rise shows at once; a fall eases by a fifth; small values drop to 0.
  EXPECT_EQ(f::totemMaskStep(50, 100), 100);
  EXPECT_DOUBLE_EQ(f::totemMaskStep(100, 50), 90);
  EXPECT_EQ(f::totemMaskStep(0.2, 0), 0);
  EXPECT_EQ(f::totemMaskStep(0, 0), 0);
}

TEST(FightRules, ATotemButtonIsEnabledOnlyWhenEveryConditionHolds) {
  const f::TotemButtonState ready{false, true, false, false, 0, 1, true};
  EXPECT_TRUE(f::totemButtonEnabled(ready));
  auto with = [&](auto change) {
    f::TotemButtonState b = ready;
    change(b);
    return f::totemButtonEnabled(b);
  };
  EXPECT_FALSE(with([](auto& b) { b.autoFight = true; }));
  EXPECT_FALSE(with([](auto& b) { b.canCast = false; }));
  EXPECT_FALSE(with([](auto& b) { b.lock = true; }));
  EXPECT_FALSE(with([](auto& b) { b.rightLock = true; }));
  EXPECT_FALSE(with([](auto& b) { b.totemCool = 1; }));
  EXPECT_FALSE(with([](auto& b) { b.round = 0; }));
  EXPECT_FALSE(with([](auto& b) { b.affordable = false; }));
}

}  // namespace
}  // namespace fight_test
