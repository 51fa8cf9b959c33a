// The collection side of the temple model: group stars, level-up and activation tests,
// the new marks, the badge's levels, attribute totals, and the score rewards.
#include <gtest/gtest.h>

#include "../totem/TotemTempleFixture.h"
#include "game/soldier/SoldierData.h"

namespace {

using game::TempleData;
using game::TempleMark;
using totem_test::TotemTempleFixture;
namespace c = trans::consts;

// Checks the collection rules of TempleData against a small owned set. loginCollect passes the
// totem and a temple record to login, edit adds the hero, and the tests then query the model or
// change its record in place. The hero is built from heroStars at login, so a test that changes
// the field must log in again before the new value counts. New marks are kept by the object that
// temple() returns and depend on which group is selected when a member is collected.
struct TempleCollectTest : TotemTempleFixture {
  // Hero 10202 of 4 stars and totem 80101 of 3 stars; group 1 holds both.
  std::uint32_t heroStars = 4;
  // Stores the hero under key 1, the same number as its guid, so group 1 has an owned soldier
  // beside the totem from loginCollect.
  void edit(trans::SUserData& u) override {
    trans::SUserSoldier h;
    h.guid = 1;
    h.soldier_id = 10202;
    h.soldier_type = c::kSoldierTypeCommon;
    h.star = static_cast<std::uint16_t>(heroStars);
    u.soldier_map[c::kSoldierTypeCommon][1] = h;
  }
  void loginCollect(std::uint32_t teamLevel, trans::STempleInfo info = {}) {
    login({totem(1, 80101, 3)}, teamLevel, info);
  }
  static trans::STempleGroup group(std::uint32_t id, std::uint32_t level) { return {id, level}; }
};

TEST_F(TempleCollectTest, GroupStarsSumOwnedMembersOnly) {
  loginCollect(30);
  // 4 stars of the hero plus 3 of the totem.
  EXPECT_EQ(TempleData::getGroupStar(server::findTempleGroup(1)), 7u);
  EXPECT_EQ(TempleData::getGroupStar(server::findTempleGroup(2)), 3u);  // 10203 and 80102 not owned
  EXPECT_EQ(TempleData::getGroupStar(nullptr), 0u);
}

TEST_F(TempleCollectTest, LevelUpNeedsTheNextRowAndItsStars) {
  trans::STempleInfo info;
  info.group_list = {group(1, 1), group(2, 1)};
  loginCollect(30, info);
  EXPECT_TRUE(TempleData::CheckIsCanLvUp(1));   // level 2 asks 7 stars
  EXPECT_FALSE(TempleData::CheckIsCanLvUp(2));  // no level 2 row: at its top
  EXPECT_FALSE(TempleData::CheckIsCanLvUp(3));  // not active
  // Now 3 + 3 = 6 stars, one short of the 7 that level 2 asks.
  heroStars = 3;
  loginCollect(30, info);
  EXPECT_FALSE(TempleData::CheckIsCanLvUp(1));
  // SetGroupInfo replaces the entry with the same id in place: the list keeps two entries and
  // group 2 stays second.
  TempleData::SetGroupInfo(group(1, 2));
  EXPECT_EQ(TempleData::getData().group_list.size(), 2u);
  EXPECT_EQ(TempleData::getData().group_list[0].level, 2u);
  EXPECT_EQ(TempleData::getData().group_list[1].id, 2u);
}

TEST_F(TempleCollectTest, ActivationWantsAnOwnedMemberToCollectOrAllCollected) {
  loginCollect(30);
  EXPECT_TRUE(TempleData::CheckIsCanAct(2));  // 80101 owned, not collected; the others not owned
  EXPECT_TRUE(TempleData::CheckIsCanAct(3));  // no members: ready
  // isActRed has three answers: no value for a member that is not owned, and false, as below, for
  // an owned one already collected.
  EXPECT_EQ(TempleData::isActRed({13, 80102}), std::nullopt);
  TempleData::getData().get_list = {{c::kCoinTotem, 80101}, {c::kCoinSoldier, 10202}};
  EXPECT_TRUE(TempleData::CheckIsCanAct(1));  // all collected
  // 80101 is already collected, so no owned member is left to collect, yet 10203 and 80102 are
  // still missing: neither condition for activation holds.
  EXPECT_FALSE(TempleData::CheckIsCanAct(2));
  EXPECT_EQ(TempleData::isActRed({13, 80101}), false);
  TempleData::SetGroupInfo(group(1, 1));
  EXPECT_FALSE(TempleData::CheckIsCanAct(1));  // already active
}

TEST_F(TempleCollectTest, CollectingMarksEveryGroupOfTheMemberButTheSelected) {
  loginCollect(30);
  // The selection must come first: SetGetInfo skips the group mark of the selected group, so group
  // 1 gets only a member mark.
  temple().setCurSelectGroup(1);
  temple().SetGetInfo(c::kCoinTotem, 80101);  // in groups 1 and 2
  EXPECT_EQ(seen, names({core::EventType::TempleActSoldier}));
  EXPECT_EQ(temple().newGroupMarks(), (std::vector<TempleMark>{{2, 80101}}));
  EXPECT_EQ(temple().newMemberMarks(), (std::vector<TempleMark>{{1, 80101}, {2, 80101}}));
  EXPECT_TRUE(TempleData::checkIsGet(80101));
  // This adds a second group mark to group 2, which is why two removeActGroup calls are needed to
  // clear it.
  temple().SetGetInfo(c::kCoinSoldier, 10203);  // group 2 again
  EXPECT_TRUE(temple().checkHasNewAct(2));
  temple().removeActGroup(2);
  EXPECT_TRUE(temple().checkHasNewAct(2));  // one mark per call
  temple().removeActGroup(2);
  EXPECT_FALSE(temple().checkHasNewAct(2));
  EXPECT_TRUE(temple().isNewActSoldier(2, 10203));
  // Unlike removeActGroup, one call drops the marks of both members of group 2, while the same
  // totem stays marked under group 1.
  temple().removeActSoldier(2);
  EXPECT_FALSE(temple().isNewActSoldier(2, 80101));
  EXPECT_FALSE(temple().isNewActSoldier(2, 10203));
  EXPECT_TRUE(temple().isNewActSoldier(1, 80101));
  // Logout has to empty the marks, or the next account would start with them.
  core::eventMgr().dispatch(core::EventType::UserLogout);
  EXPECT_TRUE(temple().newMemberMarks().empty());
}

TEST_F(TempleCollectTest, TheBadgeLooksAtGroupsFrom15AndAtRunesFromTheirOpenLevel) {
  struct Case {
    std::uint32_t level;
    bool red;
  };
  for (Case k : {Case{14, false}, {15, true}}) {
    loginCollect(k.level);
    EXPECT_EQ(temple().isRedPoint(), k.red) << k.level;
  }
  trans::STempleInfo info;
  // Hero 10202 is owned but left uncollected; since group 1 is already active, that does not light
  // the badge at level 19.
  info.group_list = {group(1, 2), group(2, 1), group(3, 1)};
  info.get_list = {{c::kCoinTotem, 80101}};
  info.hole_cloth = 1;
  info.glyph_list = {rune(5, 101)};  // a cloth rune in the bag, a hole open
  loginCollect(19, info);
  EXPECT_FALSE(temple().isRedPoint());  // groups done, runes not yet open
  loginCollect(20, info);
  EXPECT_TRUE(temple().isRedPoint());
}

TEST_F(TempleCollectTest, AttributeTotalsMergeByEffect) {
  trans::STempleInfo info;
  info.get_list = {{c::kCoinSoldier, 10203}, {c::kCoinTotem, 80101}, {c::kCoinSoldier, 10202}};
  info.group_list = {group(1, 2), group(2, 7)};  // group 2 has no row at level 7
  loginCollect(30, info);
  // The lists are compared in order, and effect 2 comes before effect 1, so these totals are
  // merged but not sorted by effect.
  EXPECT_EQ(TempleData::getSoldierAttr(), (server::PairList{{2, 40}, {1, 450}}));
  EXPECT_EQ(TempleData::getGroupAttr(), (server::PairList{{1, 80}, {2, 10}}));
  // Effect 2 is 40 + 10 and effect 1 is 450 + 80, in the order of the member totals.
  EXPECT_EQ(TempleData::getTotalAttr(), (server::PairList{{2, 50}, {1, 530}}));
  const server::Pair a{1, 5}, b{2, 1};
  EXPECT_TRUE(TempleData::sortAttrFunc(&a, &b));
  // An element must not come before itself, as std::sort requires of a comparator.
  EXPECT_FALSE(TempleData::sortAttrFunc(&a, &a));
  EXPECT_FALSE(TempleData::sortAttrFunc(nullptr, &a));
}

TEST_F(TempleCollectTest, RewardsAreOfferedLowestIdFirst) {
  trans::STempleInfo info;
  info.score_current = {{1, {3, 200}}, {5, {1, 150}}, {40, {1, 9999}}};  // kind 40 does not count
  info.score_yesterday = {{1, {1, 80}}};
  loginCollect(30, info);
  // 200 + 150 from kinds 1 and 5; argument 2 below sums yesterday's record instead.
  EXPECT_EQ(TempleData::getRewardScore(1), 350);
  EXPECT_EQ(TempleData::getRewardScore(2), 80);
  EXPECT_EQ(TempleData::getReward(350)->id, 1);
  TempleData::getData().score_taken_list = {1};
  // With reward 1 taken, the same score moves on to the next id.
  EXPECT_EQ(TempleData::getReward(350)->id, 2);
  TempleData::getData().score_taken_list = {1, 2};
  EXPECT_EQ(TempleData::getNextReward()->id, 3);
  EXPECT_FALSE(TempleData::checkIsCanTakeReward());
  // Today's 200 less yesterday's 80. Kind 5 has no entry for yesterday and keeps its full count;
  // kind 2 has no entry at all and gives zero.
  EXPECT_EQ(TempleData::getDayScore(1).second, 120u);
  EXPECT_EQ(TempleData::getDayScore(5).first, 1u);
  EXPECT_EQ(TempleData::getDayScore(2).second, 0u);
  EXPECT_EQ(TempleData::getScoreTxt(5, 2), "本日解封2个图腾");
  EXPECT_EQ(TempleData::getScoreTxtUrl(9), "txt_upgrade_group");
  EXPECT_EQ(TempleData::getScoreIconUrl(10), "");
}

}  // namespace
