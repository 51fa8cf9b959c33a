// Campaign, story and tutorial tables on small fixtures.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "StoreTestRoot.h"
#include "server/tables/CopyTables.h"

namespace {

using server::Pair;
using server::Triple;
using store_test::StoreRoot;

// GC_FIXTURES expands to a string literal, so the compiler joins the two literals without a plus.
// Tests that read tables hand this folder to a StoreRoot of their own and keep it alive while they
// look rows up.
const std::string kData = GC_FIXTURES "/xls-shop-copy-building";

TEST(CopyTables, EveryTableIsRegisteredUnderItsFile) {
  StoreRoot t(kData);
  for (const char* name :
       {"Area", "Copy", "CopyChunk", "CopyGut", "CopyMaterial", "CopyReward", "Gut", "Induct",
        "Tomb", "TombReward", "TombRewardBase", "Trial", "TrialReward", "TrialRewardCount"}) {
    const auto* entry = t.store->table(name);
    // ASSERT rather than EXPECT, because the next statement dereferences entry and a missing table
    // would crash the run instead of being named.
    ASSERT_NE(entry, nullptr) << name;
    EXPECT_EQ(entry->file, "xls/" + std::string(name) + ".json");
  }
}

// Pure digit arithmetic, so no store is needed. Dropping the last digit gives the group (1021 to
// 102, 12159 to 1215) and dropping the last three gives the area (1021 to 1, 12159 to 12), so
// two-digit areas work too. The first campaign of an area is its number followed by 011.
TEST(CopyTables, CampaignNumbering) {
  EXPECT_EQ(server::copyGroupOf(1021), 102);
  EXPECT_EQ(server::copyAreaOf(1021), 1);
  EXPECT_EQ(server::copyGroupOf(12159), 1215);
  EXPECT_EQ(server::copyAreaOf(12159), 12);
  EXPECT_EQ(server::firstCopyOfArea(1), 1011);
  EXPECT_EQ(server::firstCopyOfArea(3), 3011);
  // 1027 falls in group 102, whose first campaign is 102 with a 1 appended; the last digit of the
  // input plays no part.
  EXPECT_EQ(server::firstCopyOfGroup(server::copyGroupOf(1027)), 1021);
  // The second argument acts as an upper mark: an equal id counts as cleared, a higher one does
  // not, and a mark of 0 clears nothing.
  EXPECT_TRUE(server::isCopyCleared(1011, 1011));
  EXPECT_FALSE(server::isCopyCleared(1012, 1011));
  EXPECT_FALSE(server::isCopyCleared(1011, 0));
}

TEST(CopyTables, CopyIdsInPlayOrder) {
  StoreRoot t(kData);
  // The file lists 1021, 1011, 2011, 1012.
  EXPECT_EQ(server::sortedCopyIds(), (std::vector<double>{1011, 1012, 1021, 2011}));
}

TEST(CopyTables, AreaGroupsSkipZeroEntries) {
  StoreRoot t(kData);
  server::AreaPtr forest = server::findArea(1);
  ASSERT_NE(forest, nullptr);
  // Cells 101, "", 102, 0 and twelve empty ones: the empty cells add nothing, 0 adds 0.
  EXPECT_EQ(forest->copy, (server::NumberList{101, 102, 0}));
  // The row keeps the 0 it read and this helper drops it, so code that walks forest->copy directly
  // meets the zero itself.
  EXPECT_EQ(server::areaCopyGroups(*forest), (std::vector<double>{101, 102}));
  EXPECT_EQ(server::areaBackdropNumber(*forest), 3);
  EXPECT_EQ(forest->elite_pass_reward, 0);
  EXPECT_EQ(forest->normal_full_reward, 903);
  EXPECT_EQ(server::areaBackdropNumber(*server::findArea(2)), 0);
  EXPECT_EQ(server::findArea(3), nullptr);
}

TEST(CopyTables, CopyRowsAndTheirAssets) {
  StoreRoot t(kData);
  auto copies = server::GetDataList<server::CopyTable>();
  // Read before the first findCopy(1011): the whole-table view shows the cell as absent, while the
  // lookup below gives the same field as 0.
  EXPECT_FALSE((*copies->get(1011.0))->task.has_value());  // empty cell, no lookup yet

  server::CopyPtr first = server::findCopy(1011);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->task, 0);
  EXPECT_EQ(first->mapid, (Pair{11, 12}));
  EXPECT_EQ(first->pos, (Pair{120, 340}));
  EXPECT_EQ(first->chunk, (server::TripleList{{6, 5001, 1}, {1, 0, 0}}));
  EXPECT_EQ(server::copyMapImagePath(first->mapid->second), "image/map/12.jpg");
  EXPECT_EQ(server::ambienceSoundPath(*first->foot_sound), "sound/Ambiences/footstep_grass.mp3");

  server::CopyPtr desert = server::findCopy(2011);
  EXPECT_EQ(desert->mapid, (Pair{0, 0}));  // empty mapid cell
  EXPECT_TRUE(desert->chunk.empty());      // no progress gauge
  EXPECT_EQ(desert->desc, "");
  EXPECT_EQ(server::findCopy(1012)->task, 20001);
  EXPECT_EQ(server::findCopy(1021)->type, 1);
  EXPECT_EQ(server::findCopy(1013), nullptr);
}

TEST(CopyTables, CopyGutKeepsListPlaces) {
  StoreRoot t(kData);
  // gut2 is empty, gut3 holds 5%6001%0: that triple takes place 2.
  server::CopyGutPtr guts = server::findCopyGut(1011);
  ASSERT_NE(guts, nullptr);
  EXPECT_EQ(guts->gut, (server::TripleList{{2, 10002, 0}, {5, 6001, 0}}));
  EXPECT_EQ(guts->win_end, (Pair{10001, 2}));
  EXPECT_EQ(guts->fail_end, (Pair{0, 0}));
}

TEST(CopyTables, StoryStepsFromZero) {
  StoreRoot t(kData);
  server::GutPtr open = server::findGut(1, 0);
  ASSERT_NE(open, nullptr);
  EXPECT_EQ(open->talk, "[font=TALK]Halt!");
  EXPECT_EQ(open->attr, 4);
  EXPECT_EQ(open->monster, 5001);
  EXPECT_EQ(server::gutSoundPath(*open), "sound/gate.mp3");
  server::GutPtr reply = server::findGut(1, 1);
  EXPECT_EQ(reply->type, 0);
  EXPECT_EQ(reply->take_coin, (Triple{0, 0, 0}));
  EXPECT_EQ(server::gutSoundPath(*reply), std::nullopt);

  // Story 2 has a step 1 but no step 0: it does not exist for the runner.
  EXPECT_NE(server::findGut(2, 1), nullptr);
  EXPECT_EQ(server::findGut(2, 0), nullptr);
  EXPECT_EQ(server::findGut(9, 0), nullptr);

  // The walk starts at step 0 and stops at the first gap, with one type per step. Story 1 has
  // steps 0, 1 and 2, hence three entries; story 2 has no step 0, so its step 1 is not reached.
  EXPECT_EQ(server::gutStepTypes(1), (std::vector<double>{1, 0, 4}));
  EXPECT_EQ(server::gutStepTypes(3), (std::vector<double>{1}));  // step 1 missing
  EXPECT_TRUE(server::gutStepTypes(2).empty());
  EXPECT_TRUE(server::gutStepTypes(9).empty());
}

TEST(CopyTables, TutorialHintsAndVoiceClips) {
  StoreRoot t(kData);
  server::InductPtr first = server::findInduct(3, 1);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->info, "点击这里[br]开始");
  EXPECT_EQ(first->face, 2);
  EXPECT_EQ(server::inductVoicePath(*first), "sound/induct/3_1.mp3");

  server::InductPtr second = server::findInduct(3, 2);
  EXPECT_EQ(second->info, "");
  EXPECT_EQ(second->face, 0);
  EXPECT_EQ(server::inductVoicePath(*second), std::nullopt);  // sound 2 plays none

  EXPECT_EQ(server::findInduct(3, 3), nullptr);  // known tutorial, unknown step
  EXPECT_EQ(server::findInduct(4, 1), nullptr);
  EXPECT_EQ(server::inductFightStoryId(2), 10002);
}

// An id is returned for a player guard as well, and it is the same 1 that guard 7001 gets, so the
// result alone does not tell the two apart.
TEST(CopyTables, TombGuardIds) {
  StoreRoot t(kData);
  EXPECT_EQ(server::tombIdOfGuard(7001), 1);
  EXPECT_EQ(server::tombIdOfGuard(7002), 2);    // the first of two matching rows
  EXPECT_EQ(server::tombIdOfGuard(123456), 1);  // a player guard
  EXPECT_EQ(server::findTomb(2)->name, "Warden");
  EXPECT_EQ(server::findTomb(2)->desc, "");
}

TEST(CopyTables, TrialsInKeyOrderWithDifficultiesByPlace) {
  StoreRoot t(kData);
  std::vector<double> keys;
  for (const auto& [id, row] : *server::GetDataList<server::TrialTable>()) keys.push_back(id);
  EXPECT_EQ(keys, (std::vector<double>{1, 2, 3, 4}));

  // limit_level cells 10, "", 30, 40: difficulty 2 is the second place, 30.
  server::TrialPtr survival = server::findTrial(1);
  ASSERT_NE(survival, nullptr);
  EXPECT_EQ(survival->limit_level, (server::NumberList{10, 30, 40}));
  // Difficulties count from 1 over the entries that were read, not over the cells. The list is 10,
  // 30, 40, so 2 gives 30, while 4 lies past the end and gives nothing, as does 0. monster_id has
  // a fourth entry, so difficulty 4 succeeds there.
  EXPECT_EQ(server::trialDifficultyEntry(survival->limit_level, 2), 30);
  EXPECT_EQ(server::trialDifficultyEntry(survival->limit_level, 4), std::nullopt);
  EXPECT_EQ(server::trialDifficultyEntry(survival->monster_id, 4), 8014);
  EXPECT_EQ(server::trialDifficultyEntry(survival->monster_id, 0), std::nullopt);
  EXPECT_EQ(survival->open_day, (server::NumberList{1, 3, 5}));
  EXPECT_EQ(survival->occu_odd, (server::PairList{{301, 1}, {302, 1}}));

  // Fight types 7 to 10 map to trials 1 to 4, that is type minus 6. The neighbours 6 and 11 check
  // that both ends give 0 and not an id outside that range.
  const std::pair<double, double> byFight[] = {{7, 1}, {8, 2}, {9, 3}, {10, 4}, {6, 0}, {11, 0}};
  for (const auto& [fight, trial] : byFight) {
    EXPECT_EQ(server::trialIdOfFightType(fight), trial) << fight;
  }
  EXPECT_EQ(server::findTrial(server::trialIdOfFightType(9))->name, "Trial 3");
}

TEST(CopyTables, TrialRewardTiers) {
  StoreRoot t(kData);
  EXPECT_EQ(server::findTrialRewardCount(1, 2)->reward_cost, (Triple{3, 0, 10}));
  // This row exists and its cost reads as three zeros, whereas an unknown tier or trial gives a
  // null pointer; the two cases have to be told apart by the pointer.
  EXPECT_EQ(server::findTrialRewardCount(1, 1)->reward_cost, (Triple{0, 0, 0}));
  EXPECT_EQ(server::findTrialRewardCount(1, 4), nullptr);
  EXPECT_EQ(server::findTrialRewardCount(5, 1), nullptr);
}

TEST(CopyTables, MaterialPointsAndHostOnlyTables) {
  StoreRoot t(kData);
  server::CopyMaterialPtr point = server::findCopyMaterial(1);
  ASSERT_NE(point, nullptr);
  EXPECT_EQ(point->materials, (server::NumberList{30001, 30002, 30003, 30004}));
  EXPECT_EQ(point->active_score, 5);
  EXPECT_EQ(server::findCopyMaterial(2), nullptr);
  // Tables without a file here are cached empty.
  EXPECT_EQ(server::findCopyChunk(1), nullptr);
  EXPECT_EQ(server::findCopyReward(1), nullptr);
  EXPECT_EQ(server::findTombReward(1), nullptr);
  EXPECT_EQ(server::findTombRewardBase(1), nullptr);
  EXPECT_EQ(server::findTrialReward(1), nullptr);
  EXPECT_TRUE(t.store->isCached("xls/TrialReward"));
}

}  // namespace
