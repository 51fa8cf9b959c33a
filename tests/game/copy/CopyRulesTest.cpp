// The campaign's rules over the player record and the tables of tests/fixtures/xls-copy:
// area 1 holds groups 101 (copies 1011 and boss 1012), 102 (1021) and 103 (1031, which
// needs task 5001); area 2 (level 10) holds 2011 and 2021.
#include <gtest/gtest.h>

#include "CopyFixture.h"
#include "game/copy/CopyRules.h"

namespace copy_test {
namespace {

namespace r = game::copyrules;
using game::CopyData;

// A normal boss id is the copy's group times 1000, plus 100 for each copy before it in the group,
// plus 1: 1012 is the second copy of group 101, so 101101. The elite id is ten times that,
// 1011010. The way back yields the group's first copy, which is why 1012 returns as 1011.
TEST(CopyIds, BossIdsAndTheirCopiesRoundTrip) {
  struct Case {
    std::uint32_t copy, normal, elite, back;
  };
  for (const Case& k : {Case{1011, 101001, 1010010, 1011}, Case{1012, 101101, 1011010, 1011},
                        Case{1021, 102001, 1020010, 1021}, Case{12091, 1209001, 12090010, 12091}}) {
    SCOPED_TRACE(k.copy);
    EXPECT_EQ(CopyData::getCopyBoss(k.copy).boss_id, k.normal);
    EXPECT_EQ(CopyData::getCopyBoss(k.copy, 2).boss_id, k.elite);
    EXPECT_EQ(CopyData::getCopyBoss(k.copy, 9).type, 1u) << "an unknown type counts as normal";
    EXPECT_EQ(CopyData::getCopyIdByBossId(1, k.normal), k.back);
    EXPECT_EQ(CopyData::getCopyIdByBossId(2, k.elite), k.back);
  }
  EXPECT_EQ(r::firstCopyOfArea(2), 2011u);
  EXPECT_EQ(r::areaOf(2021), 2u);
}

// Fewer rounds mean more stars: 0 gives three, 1 gives two, and 2 up to 254 still give one. 255 is
// the mark of a boss that is open but not beaten, so it gives none, as do values outside the range
// on either side.
TEST(CopyIds, StarsOfRounds) {
  const std::pair<std::int64_t, int> cases[] = {{0, 3}, {1, 2}, {2, 1}, {254, 1}, {255, 0}, {1000, 0}, {-1, 0}};
  for (auto [round, stars] : cases) EXPECT_EQ(CopyData::getStars(round), stars) << round;
}

class CopyRules : public CopyFixture {
 protected:
  CopyRules() { setUser(account()); }
};

// Normal and elite rounds live in separate maps, and the type picks the map. A missing entry has
// to be told apart from round 0: the first is worth no stars, the second three.
TEST_F(CopyRules, BossStarsReadTheRoundOfTheirType) {
  user().mopup.normal_round[101001] = 1;
  user().mopup.elite_round[1010010] = 0;
  EXPECT_EQ(model->getBossStars(101001, 1), 2);
  EXPECT_EQ(model->getBossStars(1010010, 2), 3);
  EXPECT_EQ(model->getBossStars(102001, 1), 0) << "no entry";
  EXPECT_EQ(model->getCopyStars(1011, 2), std::make_pair(3, 3));
}

TEST_F(CopyRules, NextCopyFollowsTheHighestPassedInTheSortedTable) {
  EXPECT_EQ(model->getNextCopyId(), 1011u) << "nothing passed: the first copy";
  EXPECT_FALSE(model->checkClearance(1011));
  passed({1011});
  EXPECT_EQ(model->getNextCopyId(), 1012u);
  EXPECT_TRUE(model->checkClearance(1011));
  EXPECT_FALSE(model->checkClearance(1012));
  // The next copy is found by locating the highest passed id among the table's rows. 1015 has no
  // row to continue from, so the search falls back to the start instead of moving on to 1021.
  passed({1015});  // not a row: the first copy again
  EXPECT_EQ(model->getNextCopyId(), 1011u);
  passed({2021});
  // 0 means that there is no next copy. Callers that compare ids with it need to treat it as a
  // special case.
  EXPECT_EQ(model->getNextCopyId(), 0u) << "the last copy passed";
  EXPECT_EQ(model->getMaxPassCopy(), 2021u);
}

// Round 255 separates the two readings. Strict progress stops at 1011, whose round 2 is a win,
// while the mere entry for 1021 is enough to open that copy. 1031 has no entry and stays closed,
// and area 2 without elite entries reports 0.
TEST_F(CopyRules, EliteProgressCountsAnyEntryUnlessStrict) {
  passed({1011, 1021});
  user().mopup.elite_round[r::eliteBossId(1011)] = 2;
  user().mopup.elite_round[r::eliteBossId(1021)] = 255;  // open, not beaten
  EXPECT_EQ(model->getNextCopyId(2), 1021u);
  EXPECT_EQ(model->getMaxPassCopy(2, true), 1011u);
  EXPECT_TRUE(model->checkOpenCopyBy(1021, 2));
  EXPECT_FALSE(model->checkOpenCopyBy(1031, 2));
  EXPECT_EQ(model->getMaxPassCopyStart(1, 2), 1011u);
  EXPECT_EQ(model->getMaxPassCopyStart(2, 2), 0u);
}

TEST_F(CopyRules, NormalCopiesOpenUpToTheNextAndStayOpenOnceAllArePassed) {
  passed({1011});
  EXPECT_TRUE(model->checkOpenCopyBy(1012, 1));
  EXPECT_FALSE(model->checkOpenCopyBy(1021, 1));
  passed({2021});
  // With 2021 passed the next copy is 0, so a plain test of 1021 against the next id would wrongly
  // lock it.
  EXPECT_TRUE(model->checkOpenCopyBy(1021, 1)) << "no next copy is no reason to lock passed ones";
}

TEST_F(CopyRules, OpenChecksRefuseWithTheirTexts) {
  setUser(account(5));
  auto area = model->checkOpenArea(2);
  EXPECT_FALSE(area.open);
  EXPECT_EQ(area.text, "战队等级达到10级开启");
  EXPECT_TRUE(area.levelFlag);
  // The same refusal as for area 2 above, but asked by copy: the level text and its flag are left
  // out, whereas an unknown copy or a missing task still brings its text.
  auto plain = model->checkOpenAreaBy(2011);
  EXPECT_FALSE(plain.open);
  EXPECT_EQ(plain.text, "") << "without an area id no text";
  EXPECT_FALSE(plain.levelFlag);
  EXPECT_EQ(model->checkOpenAreaBy(9999).text, CopyData::kNoCopy);
  EXPECT_EQ(model->checkOpenAreaBy(1031, 20).text, CopyData::kNeedTask);
  EXPECT_TRUE(model->checkOpenAreaBy(1021, 20).open);

  // The second argument silences the tip but not the refusal, so the result is false both times.
  EXPECT_FALSE(model->checkOpenCopy(2021, true));
  EXPECT_TRUE(tips->errors.empty()) << "silent";
  EXPECT_FALSE(model->checkOpenCopy(2021, false));
  EXPECT_FALSE(model->checkOpenCopy(424242, false));
  // Tips arrive in call order. For 2021 the text names level 12, although its area opens at 10.
  EXPECT_EQ(tips->errors, (std::vector<std::string>{"战队等级达到12级开启", CopyData::kNoCopy}));
}

TEST_F(CopyRules, AreaListsFollowTheNextCopyAndTheOpenEliteBosses) {
  passed({1011, 1012});  // next: 1021
  // The list holds the first copy of each group, so 1012 is missing although it was passed. The
  // third argument cuts the list at the next copy, 1021, which drops 1031.
  EXPECT_EQ(model->getAreaCopyList(1, 1, false, false), (std::vector<std::uint32_t>{1011, 1021, 1031}));
  EXPECT_EQ(model->getAreaCopyList(1, 1, true, false), (std::vector<std::uint32_t>{1011, 1021}));
  // Without an elite entry the list is empty even when the last argument asks for one copy beyond
  // the open ones; once 1011 has an entry, that argument adds 1021.
  EXPECT_TRUE(model->getAreaCopyList(1, 2, true, true).empty());
  user().mopup.elite_round[r::eliteBossId(1011)] = 255;
  EXPECT_EQ(model->getAreaCopyList(1, 2, true, true), (std::vector<std::uint32_t>{1011, 1021}));
  EXPECT_EQ(model->getAreaCopyList(1, 2, true, false), (std::vector<std::uint32_t>{1011}));
  // Keyed by type first and area second, the reverse of areaBossList.
  auto all = model->getAllAreaCopyList();
  EXPECT_EQ(all[1].size(), 1u) << "only area 1 is reached";
  EXPECT_EQ(all[2][1], (std::vector<std::uint32_t>{1011, 1021}));
}

TEST_F(CopyRules, AreaStarsAndStarBoxStates) {
  EXPECT_EQ(model->getAreaAllStars(1), 9) << "three boss copies";
  passed({1011, 1012, 1021});
  user().mopup.normal_round[r::normalBossId(1011)] = 0;
  user().mopup.normal_round[r::normalBossId(1021)] = 1;
  user().mopup.normal_round[r::normalBossId(1031)] = 0;  // not passed yet: not counted
  // Round 0 gives 1011 three stars and round 1 gives 1021 two. The three of 1031 would make it 8,
  // but that copy is not passed.
  EXPECT_EQ(model->getAreaGetStar(1, 1), 5);

  struct Case {
    const char* what;
    std::uint32_t passUpTo;
    std::uint32_t passTime, fullTime;
    bool log;
    int earned;
    int state;
  };
  // The states follow one order: copies missing, clear reward due, clear reward taken, full stars
  // due, full stars taken. A time of 0 in the area log means not taken, so a log entry alone does
  // not move the state on.
  const Case cases[] = {
      {"not every copy passed", 1021, 0, 0, false, 5, 1},
      {"clear reward due", 1031, 0, 0, false, 5, 2},
      {"clear reward due, log without time", 1031, 0, 0, true, 5, 2},
      {"clear reward taken, stars missing", 1031, 7, 0, true, 5, 3},
      {"full stars due", 1031, 7, 0, true, 9, 4},
      {"full stars taken", 1031, 7, 8, true, 9, 5},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    // The rows share one player record, so both logs are emptied before each row builds its own.
    user().copy_log_map.clear();
    user().area_log_map.clear();
    passed({1011, 1012, 1021});
    if (k.passUpTo == 1031) passed({1031});
    if (k.log) user().area_log_map[1] = trans::SAreaLog{1, k.fullTime, 0, k.passTime, 0};
    EXPECT_EQ(model->getPresentType(1, 1, k.earned, 9), k.state);
  }
  EXPECT_EQ(model->getPresentType(2, 2, 0, 6), 0) << "no elite list";
}

TEST_F(CopyRules, AreaRewardPicksThePassOrTheFullRow) {
  passed({1011, 1012, 1021, 1031});
  auto due = model->getCopyAreaReward(1, 1);
  ASSERT_TRUE(due);
  // The second value agrees with the states of getPresentType: 2 while the clear reward is due, 3
  // once it is taken and stars are missing. The full-star row is therefore already shown before it
  // is earned.
  EXPECT_EQ(due->second, 2);
  EXPECT_EQ(due->first, (std::vector<trans::S3UInt32>{t3(1, 0, 100)}));
  user().area_log_map[1] = trans::SAreaLog{1, 0, 0, 9, 0};
  auto full = model->getCopyAreaReward(1, 1);
  ASSERT_TRUE(full);
  EXPECT_EQ(full->second, 3);
  EXPECT_EQ(full->first, (std::vector<trans::S3UInt32>{t3(3, 0, 50)}));
  EXPECT_FALSE(model->getCopyAreaReward(7, 1)) << "no area row";
}

// Rounds are entered out of order to show that the lists get sorted. 1021 is passed but has no
// round, so area 1 lists 1011 alone. The seeded record in area 4 shows that the rebuild stops
// after area 3, that of the last passed copy.
TEST_F(CopyRules, BossMarksAreBucketedByAreaUpToTheLastPassedArea) {
  passed({1011, 1021, 2011, 2021, 3011});
  user().mopup.normal_round[r::normalBossId(2021)] = 1;
  user().mopup.normal_round[r::normalBossId(1011)] = 0;
  user().mopup.normal_round[r::normalBossId(2011)] = 0;
  user().mopup.normal_round[r::normalBossId(3011)] = 0;
  user().mopup.elite_round[r::eliteBossId(2011)] = 255;
  model->copy = walkOf(3021, {});
  model->areaBossList[4][1] = {game::BossRecord{4011, r::normalBossId(4011), 0, 1}};
  model->initAreaBossList();
  auto ids = [&](std::uint32_t area, std::uint32_t type) {
    std::vector<std::uint32_t> out;
    for (const auto& b : model->areaBossList[area][type]) out.push_back(b.copy_id);
    return out;
  };
  EXPECT_EQ(ids(1, 1), (std::vector<std::uint32_t>{1011}));
  EXPECT_EQ(ids(2, 1), (std::vector<std::uint32_t>{2011, 2021})) << "ascending by copy";
  EXPECT_EQ(ids(3, 1), (std::vector<std::uint32_t>{3011}));
  EXPECT_EQ(ids(2, 2), (std::vector<std::uint32_t>{2011}));
  EXPECT_TRUE(ids(1, 2).empty()) << "every area up to the last passed one has both lists";
  EXPECT_EQ(ids(4, 1), (std::vector<std::uint32_t>{4011})) << "areas past the last passed one are left alone";
}

TEST_F(CopyRules, BossMarksListPassedBossesUpToTheWalkCopy) {
  passed({1011, 1021});
  user().mopup.normal_round[r::normalBossId(1021)] = 1;
  user().mopup.normal_round[r::normalBossId(1011)] = 0;
  // 1031 is the walk's copy and has a normal entry, but 255 is no win, so it stays out of the
  // normal list. The same 255 is enough on the elite side.
  user().mopup.normal_round[r::normalBossId(1031)] = 255;
  user().mopup.elite_round[r::eliteBossId(1011)] = 255;
  model->copy = walkOf(1031, {});
  model->initAreaBossList();
  const auto& normal = model->areaBossList[1][1];
  ASSERT_EQ(normal.size(), 2u);
  EXPECT_EQ(normal[0].copy_id, 1011u) << "ascending by copy";
  EXPECT_EQ(normal[1].copy_id, 1021u);
  EXPECT_EQ(model->areaBossList[1][2].size(), 1u) << "an elite boss counts with any round";

  // A new boss is marked once; a round update of a listed boss changes nothing.
  model->addNewBoss(1, r::normalBossId(1031), 2);
  ASSERT_TRUE(model->getNewBoss(1, 1));
  EXPECT_EQ(model->getNewBoss(1, 1)->copy_id, 1031u);
  model->clearNewBoss(1, 1);
  // The first call has already listed 1031, so clearing the mark and reporting a better round does
  // not mark it again.
  model->addNewBoss(1, r::normalBossId(1031), 0);
  EXPECT_FALSE(model->getNewBoss(1, 1));
  model->addNewBoss(1, r::normalBossId(2011), 0);
  EXPECT_FALSE(model->getNewBoss(2, 1)) << "beyond the walk copy";
}

TEST_F(CopyRules, StarGainsAreKeptOnlyWhenStarsRise) {
  // The arguments are the old and the new round: 255 to 0 climbs from no stars to three.
  model->getComStars(1011, 255, 0);
  EXPECT_EQ(model->starReward, (game::StarReward{1011, 3}));
  model->starReward.reset();
  // Going from round 0 to 1 drops from three stars to two. The reset before it ensures that the
  // earlier gain cannot be mistaken for a new one.
  model->getComStars(1011, 0, 1);
  EXPECT_FALSE(model->starReward);
}

TEST_F(CopyRules, PresentationHelpers) {
  EXPECT_EQ(CopyData::getCopyName(1021), "溪谷");
  EXPECT_EQ(CopyData::getCopyName(9), "9");
  EXPECT_EQ(CopyData::getSearchName(7), "迎敌");
  EXPECT_EQ(CopyData::getSearchName(1), "");
  model->copy = walkOf(1021, {});
  EXPECT_EQ(model->getCopyMap(), 15u);
  EXPECT_EQ(model->getWarMap(), 16u);
  EXPECT_FALSE(model->getWarMap(9));
  // Nothing is passed here, so the next copy is 1011 although the walk is in 1021.
  EXPECT_EQ(model->getCurrCopyMusic(), "forest") << "the next copy's ambience";
  // Category 7 entries are taken out and summed, 5 + 6 = 11; the rest stays in the list.
  auto [others, exp] = CopyData::getCopyResultInfo({t3(7, 0, 5), t3(1, 0, 9), t3(7, 0, 6)});
  EXPECT_EQ(exp, 11u);
  EXPECT_EQ(others, (std::vector<trans::S3UInt32>{t3(1, 0, 9)}));
  EXPECT_EQ(model->elite_open_level, 20u);
  EXPECT_EQ(game::MonsterData::getBodyUrl(12), "image/body/12.png");
  EXPECT_EQ(game::MonsterData::getTalk(7001), "来吧！");
  EXPECT_FALSE(game::MonsterData::getTalk(1));
}

}  // namespace
}  // namespace copy_test
