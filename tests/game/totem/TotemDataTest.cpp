// The totem model against tests/fixtures/xls-totem: activation progress and checks, the
// bless order, limits and lock, the star-up charge, fight values, the bottom red dot,
// the list order, pictures, and the glyph and skill texts.
#include <gtest/gtest.h>

#include <algorithm>

#include "TotemTempleFixture.h"
#include "core/Command.h"

namespace {

using game::TotemData;
using totem_test::TotemTempleFixture;
namespace c = trans::consts;

// The arguments of totem() run guid, id, stars, then the speed, formation and wake levels, so
// totem(1, 80101, 1, 5, 4, 5) has one star with formation one level behind the other two.
struct TotemDataTest : TotemTempleFixture {};

// Partial progress scales a condition's share: with shares of 30, 30 and 40, one star of two earns
// 30 * 1/2 = 15. A row with a single condition gives it the whole 100.
TEST_F(TotemDataTest, ActivationProgressWeighsConditionsByTheirCount) {
  login({totem(1, 80101, 1)});
  data->user.coin.money = 3;
  // 80103: totem 80101 at 1 of 2 stars (30), arena wins 0 of 5 (30), money 3 of 3 (40).
  EXPECT_EQ(TotemData::getActivateProgress(server::findTotem(80103)), 15 + 0 + 40);
  data->user.other.single_arena_win_times = 5;
  // getTotemById hands back the live record, so this write changes what the next progress call
  // reads.
  TotemData::getTotemById(80101)->level = 2;
  EXPECT_EQ(TotemData::getActivateProgress(server::findTotem(80103)), 100);
  data->user.coin.gold = 50;  // 80102: one condition, 50 of 100 diamonds
  EXPECT_EQ(TotemData::getActivateProgress(server::findTotem(80102)), 50);
  // Holding more than the condition asks must not push the result past 100: 900 of 100 diamonds
  // still counts as one full condition.
  data->user.coin.gold = 900;
  EXPECT_EQ(TotemData::getActivateProgress(server::findTotem(80102)), 100);
  // Zero is also the answer for an owned totem and for a null row, so it does not by itself mean
  // that no condition has been met.
  EXPECT_EQ(TotemData::getActivateProgress(server::findTotem(80101)), 0);  // owned
  EXPECT_EQ(TotemData::getActivateProgress(nullptr), 0);
}

// The first flag of checkCanActivate turns messages on. The second has no visible effect without
// it, which is why false, true leaves the tips empty.
TEST_F(TotemDataTest, ActivationStopsAtTheFirstUnmetConditionAndSpeaksOnlyWhenAsked) {
  login({totem(1, 80101, 1)});
  auto row = server::findTotem(80103);
  EXPECT_FALSE(model().checkCanActivate(row, false, true));  // text alone shows nothing
  EXPECT_TRUE(tips->errors.empty());
  EXPECT_FALSE(model().checkCanActivate(row, true, true));
  ASSERT_EQ(tips->errors.size(), 1u);
  EXPECT_EQ(tips->errors[0], "需要大地升到2星");  // the first failed condition only
  EXPECT_FALSE(model().checkCanActivate(server::findTotem(80101), true, true));  // owned: no message
  EXPECT_EQ(tips->errors.size(), 1u);
  // Logging in again with an empty list drops the owned 80101, so the row refused just above as
  // owned can now be activated.
  login({});
  EXPECT_TRUE(model().checkCanActivate(server::findTotem(80101)));  // no conditions
  tips->errors.clear();
  EXPECT_FALSE(model().checkCanActivate(server::findTotem(80104), true, true));  // medals: the shortage offer first
  ASSERT_FALSE(tips->errors.empty());
  // rfind with position 0 is a starts-with test: only the beginning of the last message is fixed
  // here, not its full wording.
  EXPECT_EQ(tips->errors.back().rfind("需要10", 0), 0u) << tips->errors.back();
  data->user.other.single_arena_win_times = 0;
  EXPECT_EQ(TotemData::getCondDesc({20, 0, 5}), "需要竞技场挑战胜利5次");
}

TEST_F(TotemDataTest, BlessesGoWakeFormationSpeedAndStopAtTheStarLimit) {
  struct Case {
    std::uint32_t speed, formation, wake;
    int skill;
  };
  // The lowest skill is raised next, and ties go to wake, then formation, then speed. From 0/0/0
  // wake rises first; with wake at 1, formation and speed tie at 0 and formation wins; once all
  // three stand at 1 the round starts again with wake.
  for (Case k : {Case{0, 0, 0, c::kTotemSkillTypeWake}, {0, 0, 1, c::kTotemSkillTypeFormationAdd},
                 {0, 1, 1, c::kTotemSkillTypeSpeed}, {1, 1, 1, c::kTotemSkillTypeWake}}) {
    EXPECT_EQ(TotemData::getBlessAttr(totem(1, 80101, 1, k.speed, k.formation, k.wake)), k.skill)
        << k.speed << k.formation << k.wake;
  }
  // The second argument of getCanBless is the current level of the skill in question, so the same
  // record is refused at 5 and accepted at 4.
  const auto oneStar = totem(1, 80101, 1, 5, 4, 5);
  EXPECT_FALSE(TotemData::getCanBless(oneStar, 5));  // one star: skills stop at 5
  EXPECT_TRUE(TotemData::getCanBless(oneStar, 4));
  // The star limit is not the only stop: level 2 is far below what two stars allow, but without a
  // table row for the next level there is nothing to bless to.
  EXPECT_FALSE(TotemData::getCanBless(totem(1, 80102, 2), 2));  // no row of level 3
  login({totem(1, 80102, 2, 3)});
  // A row for the next level but none for this one: no price, so not affordable.
  EXPECT_FALSE(TotemData::checkCanBlessAttr(*TotemData::getTotem(1), c::kTotemSkillTypeSpeed, true));
  // The missing price is refused silently even with messages on, while a skill at its star limit,
  // checked next, does report that it is full.
  EXPECT_TRUE(tips->errors.empty());
  EXPECT_FALSE(TotemData::checkCanBlessAttr(totem(1, 80101, 1, 5), c::kTotemSkillTypeSpeed, true));
  EXPECT_EQ(tips->errors, std::vector<std::string>{TotemData::kBlessFull});
}

TEST_F(TotemDataTest, TheChargeOpensWhenEverySkillStandsAtItsLimitBelowTheTopStar) {
  login({totem(1, 80101, 1, 5, 5, 5)});
  const auto& full = *TotemData::getTotem(1);
  EXPECT_TRUE(TotemData::checkCanAddEnergy(full));
  EXPECT_FALSE(TotemData::checkCanAddEnergy(totem(1, 80101, 1, 5, 4, 5)));
  EXPECT_FALSE(TotemData::checkCanAddEnergy(totem(1, 80101, 2, 10, 10, 10)));  // max_lv 2
  EXPECT_TRUE(TotemData::checkCanUpLevel(full));  // 20 diamonds a charge, 50 held
  // A copy, so changing the count below leaves the model's own record uncharged.
  trans::STotem charged = full;
  charged.accelerate_count = 3;
  // This star takes 4 charges: 3 of 4 is 75 percent, with one left.
  EXPECT_DOUBLE_EQ(TotemData::getCharingPercent(charged), 75);
  EXPECT_EQ(TotemData::getLeftEnergyTime(charged), 1u);
  charged.accelerate_count = 9;  // more than asked: the bar stays full
  EXPECT_DOUBLE_EQ(TotemData::getCharingPercent(charged), 100);
  // With 9 charges against 4 the remainder stops at zero instead of going below it.
  EXPECT_EQ(TotemData::getLeftEnergyTime(charged), 0u);
  EXPECT_DOUBLE_EQ(TotemData::getCharingPercent(totem(2, 80102, 1)), 0);  // no charge row
  EXPECT_FALSE(TotemData::checkCanUpLevel(totem(1, 80101, 1, 4, 5, 5), true));
  EXPECT_EQ(tips->errors, std::vector<std::string>{TotemData::kCannotStarUp});
}

TEST_F(TotemDataTest, ValuesAndBars) {
  EXPECT_EQ(TotemData::getFightValue(totem(1, 80101, 1)), 260u);
  EXPECT_EQ(TotemData::getFightValue(totem(1, 80101, 2, 5, 5, 5)), 1400u);
  EXPECT_EQ(TotemData::getFightValue(totem(1, 80101, 5, 25, 25, 25)), 9320u);
  struct Case {
    std::uint32_t stars, level;
    double percent;
  };
  // A star covers five levels, and the bar shows progress within the current star only: two stars
  // at level 7 give (7 - 5) / 5 = 40 percent. Level 3 at two stars would be negative and is held
  // at 0, level 9 at one star is held at 100, and zero stars count as one, so level 2 gives 40.
  for (Case k : {Case{1, 0, 0}, {1, 3, 60}, {2, 7, 40}, {2, 10, 100}, {2, 3, 0}, {0, 2, 40}, {1, 9, 100}}) {
    EXPECT_DOUBLE_EQ(TotemData::getAttrPercent(k.stars, k.level), k.percent) << k.stars << "/" << k.level;
  }
}

TEST_F(TotemDataTest, ABlessPendingHoldsBackTheNextOneAndTheRedDot) {
  // Team level 20 matters here: one level higher, blesses no longer light the dot and the first
  // red dot check would fail.
  login({totem(1, 80101, 1)}, 20);
  EXPECT_TRUE(model().checkCanBless(*TotemData::getTotem(1)));
  EXPECT_TRUE(model().checkBottomRedPoint());
  // Setting the lock directly stands for a bless awaiting its reply, without sending a request.
  model().lockBless = true;
  EXPECT_FALSE(model().checkCanBless(*TotemData::getTotem(1)));
  EXPECT_FALSE(model().checkBottomRedPoint()) << "80102..80104 cannot be activated";
}

TEST_F(TotemDataTest, BottomRedDotCountsBlessesOnlyUpToTeamLevel20) {
  struct Case {
    std::uint32_t level;
    bool red;
  };
  for (Case k : {Case{9, false}, {20, true}, {21, false}}) {
    login({totem(1, 80101, 1)}, k.level);
    EXPECT_EQ(model().checkBottomRedPoint(), k.red) << k.level;
  }
  // With all three skills at the one-star limit no bless is left, so only the charge can light the
  // dot.
  login({totem(1, 80101, 1, 5, 5, 5)}, 30);  // a charge counts at any level
  EXPECT_TRUE(model().checkBottomRedPoint());
  login({}, 30);  // so does a totem ready to activate (80101 asks nothing)
  EXPECT_TRUE(model().checkBottomRedPoint());
}

TEST_F(TotemDataTest, TheListLeavesOutLowIdsAndSortsByAStrictOrder) {
  login({totem(1, 80101, 2), totem(2, 80104, 1)});
  data->user.coin.gold = 100;  // 80102 can be activated
  // Type 0 asks for all types; a non-zero type, as in the call with 2 below, filters the list.
  auto all = model().getTypeJson(0);
  ASSERT_EQ(all.size(), 4u);
  EXPECT_TRUE(std::none_of(all.begin(), all.end(), [](const auto& r) { return r->id < 80100; }));
  EXPECT_EQ(model().getTypeJson(2).size(), 1u);
  // std::sort requires a strict weak ordering. A comparator that returned true for a row against
  // itself would be undefined behaviour, hence the check of each row with itself after the sort.
  std::sort(all.begin(), all.end(), [this](const auto& a, const auto& b) { return model().sortJsonFunc(a, b); });
  std::vector<double> ids;
  for (const auto& r : all) ids.push_back(r->id);
  // Activatable first, then owned by stars, then the rest by their first condition.
  EXPECT_EQ(ids, (std::vector<double>{80102, 80101, 80104, 80103}));
  for (const auto& r : all) EXPECT_FALSE(model().sortJsonFunc(r, r));
  // A null row sorts after a real one, and the reversed call confirms that the two answers do not
  // contradict each other.
  EXPECT_TRUE(model().sortJsonFunc(all[0], nullptr));
  EXPECT_FALSE(model().sortJsonFunc(nullptr, all[0]));
}

TEST_F(TotemDataTest, LookupsAndPictures) {
  login({});
  // Removing the packet map entry makes getData meet a missing packet; it has to return an empty
  // list rather than fail, and it changes the user data while doing so.
  data->user.totem_map.clear();
  EXPECT_TRUE(TotemData::getData().empty());
  EXPECT_EQ(data->user.totem_map.count(c::kTotemPacketNormal), 1u);  // made and stored
  EXPECT_EQ(TotemData::getAvatarUrl(nullptr), TotemData::kWhiteImage);
  EXPECT_EQ(TotemData::getAvatarUrlById(80101), "image/icon/totem/801.png");
  // The frame number is not the quality number: quality 3 uses frame 2.
  EXPECT_EQ(TotemData::getQualityFrameName(3), "qu_totem_2.png");
  EXPECT_EQ(TotemData::getTypeName(3), "水系");
  EXPECT_EQ(TotemData::getWakeName(1), "板甲");
  EXPECT_EQ(TotemData::getTypeName(9), "");
  login({totem(7, 80101, 2), totem(8, 80102, 3)});
  EXPECT_EQ(TotemData::getStarCount(), 5u);
  EXPECT_TRUE(model().hasTotem(80102));
  EXPECT_FALSE(model().hasTotem(80103));
  // A totem that is not owned has no stars of its own, so its style level falls back to 1.
  EXPECT_EQ(TotemData::getLevelForStyle(server::findTotem(80103)), 1u);
}

TEST_F(TotemDataTest, SkillAndBlessTexts) {
  login({totem(1, 80101, 1)});
  EXPECT_EQ(TotemData::getBlessAdd(80101, 1, c::kTotemSkillTypeSpeed),
            (std::vector<std::string>{"英雄速度+10", "10"}));  // no speed at level 0: the whole value
  EXPECT_EQ(TotemData::getBlessAdd(80101, 2, c::kTotemSkillTypeSpeed),
            (std::vector<std::string>{"英雄速度+15", "15"}));
  EXPECT_EQ(TotemData::getBlessAdd(80101, 2, c::kTotemSkillTypeWake),
            (std::vector<std::string>{"板甲觉醒率+5.5% ", "5.5%"}));
  // Formation gives a single text with no separate amount, unlike speed and wake, so a caller must
  // check the size before reading a second entry.
  EXPECT_EQ(TotemData::getBlessAdd(80101, 2, c::kTotemSkillTypeFormationAdd),
            std::vector<std::string>{"前排防御+2"});
  EXPECT_TRUE(TotemData::getBlessAdd(80101, 40, c::kTotemSkillTypeSpeed).empty());
  EXPECT_TRUE(TotemData::getBlessAdd(80101, 3, c::kTotemSkillTypeSpeed).empty());  // no odd there
  // The last flag changes the chance shown for the same row, from 15% to 30%.
  EXPECT_EQ(TotemData::getWakeDesc(1, server::findTotemAttr(80101, 1), false), "图腾发动时有15%几率觉醒板甲英雄");
  EXPECT_EQ(TotemData::getWakeDesc(1, server::findTotemAttr(80101, 1), true), "图腾发动时有30%几率觉醒板甲英雄");
  EXPECT_EQ(TotemData::getWakeDesc(2, server::findTotemAttr(80102, 1), false), "");  // odd 1122 is silent
  EXPECT_EQ(TotemData::getTypeDesc(2, server::findTotemAttr(80102, 1)), "火系");
  EXPECT_EQ(TotemData::getSkillDesc(TotemData::getTotemSkill(*TotemData::getTotem(1))), "对敌方全体造成伤害");
  // A null row still yields a complete sentence, with 0 as the amount.
  EXPECT_EQ(TotemData::getSpeedDesc(nullptr), "增加同列英雄0速度");
}

TEST_F(TotemDataTest, GlyphSlotsTakeTheLowestFreeIndexAndKeepIt) {
  auto glyph = [](std::uint32_t guid, std::uint32_t id, std::uint32_t totemGuid) {
    trans::STotemGlyph g;
    g.guid = guid;
    g.id = id;
    g.totem_guid = totemGuid;
    g.attr_list = {{1, 100}};
    return g;
  };
  login({totem(1, 80102, 1)});
  auto& list = TotemData::getGlyphList();
  // getGlyphList returns the live list by reference, so this assignment replaces the glyphs the
  // model works on. Guids 11 to 13 sit on totem 1; 20 and 21 are loose, with totem_guid 0.
  list = {glyph(11, 950, 1), glyph(12, 950, 1), glyph(13, 950, 1), glyph(20, 201, 0), glyph(21, 101, 0)};
  auto slotted = model().getTotemGlyphList(1, 4);  // a totem's guid ignores the type
  ASSERT_EQ(slotted.size(), 3u);
  EXPECT_EQ(model().glyphIndex(11), 1u);
  EXPECT_EQ(model().glyphIndex(12), 2u);
  EXPECT_EQ(model().glyphIndex(13), 3u);
  std::erase_if(list, [](const auto& g) { return g.guid == 12; });
  list.push_back(glyph(14, 950, 1));
  // Called for its effect on the slots: glyph 12 has freed index 2, so the new glyph 14 takes 2
  // rather than 4.
  model().getTotemGlyphList(1);
  EXPECT_EQ(model().glyphIndex(14), 2u);
  EXPECT_EQ(model().getTotemGlyphList(0, 2).size(), 1u);  // loose glyphs of type 2 only
  EXPECT_EQ(model().getTotemGlyphList(0).size(), 2u);
  trans::STotemGlyph merged = glyph(30, 201, 0);
  // A second attribute is what makes a glyph count as merged, and its name then no longer comes
  // from its id: 201 alone is named differently below.
  merged.attr_list.push_back({2, 5});
  EXPECT_EQ(TotemData::getGlyphName(&merged), TotemData::kMergedName);
  // Looked up after the last edit of the list, since a pointer into it may not survive an erase or
  // a push_back.
  const trans::STotemGlyph* leather = TotemData::getGlyph(20);
  EXPECT_EQ(TotemData::getGlyphName(leather), "皮甲绿符");
  EXPECT_FALSE(TotemData::getCanSlot(TotemData::getTotem(1), TotemData::getGlyph(11)));  // slotted: no message
  EXPECT_TRUE(tips->errors.empty());
  EXPECT_FALSE(TotemData::getCanSlot(TotemData::getTotem(1), TotemData::getGlyph(21)));  // cloth into fire
  EXPECT_EQ(tips->errors, std::vector<std::string>{TotemData::kSlotType});
  EXPECT_TRUE(TotemData::getCanSlot(TotemData::getTotem(1), leather));
  // A combined outcome carries the attributes of both glyphs, 1 + 2 = 3, and attribute 1, present
  // in both, is not folded into one. The outcome at index 2 keeps the second glyph's guid.
  auto may = TotemData::getMayGlyphList(*leather, merged);
  ASSERT_EQ(may.size(), 4u);
  EXPECT_EQ(may[1].attr_list.size(), 3u);
  EXPECT_EQ(may[3].attr_list.size(), 3u);
  EXPECT_EQ(may[2].guid, 30u);
}

}  // namespace
