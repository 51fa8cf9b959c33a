// The team-equipment rules over the record and the rows: colours, attributes, suit totals,
// scores, strengthening costs, gem slots and upgrades, the suit a hero level allows, the
// crafting data and the other player's suit.
#include <gtest/gtest.h>

#include "EquipFixture.h"

namespace {

using namespace equip_test;
using game::EquipmentData;

// Checks the equipment rules by exact numbers: a login fills the player's record, then a test
// calls a rule and compares the result. Many rules are static calls that read that record and the
// rows. Those reached through ed() also use what is held there: the chosen type, suit level and
// slot, and the other player's suit. That state has to be set before the call that reads it. The
// case tables sit on the edges of bands and limits, and a loop logs in again where each case needs
// its own bags.
struct EquipmentDataTest : EquipFixture {};

// The factors sit on the band edges: 1999 is still category 21 and 2000 is already 22; 5999 is 23
// and 6000 is 24. A factor past the last band, 10001, falls back to the lowest category instead of
// staying at 25.
TEST_F(EquipmentDataTest, ColourComesFromTheBandOfTheMainFactor) {
  loginAt(30);
  struct Case {
    std::uint32_t factor, category;
  } cases[] = {{0, 21}, {1999, 21}, {2000, 22}, {5999, 23}, {6000, 24}, {10000, 25}, {10001, 21}};
  for (const auto& k : cases) EXPECT_EQ(EquipmentData::getEquipmentQuality(k.factor), k.category) << k.factor;
  // The index counts colours from 1, so the same fallback gives 1 here and not 0.
  EXPECT_EQ(EquipmentData::qualityIndex(piece(1, 10101, 10001)), 1);
  EXPECT_EQ(EquipmentData::getEquipmentQualityName(23), "蓝");
  // An unknown category or slot number yields an empty string, so callers can print the result
  // without a check.
  EXPECT_EQ(EquipmentData::getEquipmentQualityName(26), "");
  EXPECT_EQ(EquipmentData::getEquipTypeOccupation(3), "猎人、萨满");
  EXPECT_EQ(EquipmentData::getEquipmentSubclassMosaicName(1), "魔抗");
  EXPECT_EQ(EquipmentData::getEquipmentSubclassName(7), "");
}

// A factor is a bonus in ten-thousandths: 2550 multiplies by 1.255. The two health pairs become
// 125.5 and 12.55 and are cut to 125 and 12, which makes 137; adding first would give 138.05 and
// so 138. Changing the order of rounding and adding therefore shifts totals by a point.
TEST_F(EquipmentDataTest, EachPairIsRoundedDownBeforeItIsAdded) {
  loginAt(30);
  auto p = piece(1, 10101, 2550);
  p.slave_attr_factor = 1000;
  // Positions in the pool count from 1, which is why 0 can stand for an empty roll. The two valid
  // positions are scaled by the secondary factor, 1000 or 1.1, and not by the main one.
  p.slave_attrs = {1, 0, 5, 2};  // 0 and a position past the pool add nothing
  const auto row = server::findItem(10101);
  ASSERT_TRUE(row);
  EquipmentData::Totals totals;
  // Extra pairs are added as they are: 7 armour stays 7 although both factors of the piece are
  // above zero. Pairs whose effect id has no row are dropped, so they leave no nameless entry in
  // the totals.
  const EquipmentData::Pairs extra = {{3, 7}, {0, 50}, {99, 5}};  // no effect 0 or 99
  EquipmentData::getEquipmentInfo(p, *row, totals, &extra);
  // 100 * 1.255 = 125 and 10 * 1.255 = 12.55 -> 12, not floor(137.55) = 137 either way
  EXPECT_EQ(totals.at("生命"), 137);
  EXPECT_EQ(totals.at("攻击强度"), 11);  // 10 * 1.1
  EXPECT_EQ(totals.at("速度"), 44);      // 40 * 1.1
  EXPECT_EQ(totals.at("护甲"), 7);       // flat
  EXPECT_EQ(totals.size(), 4u);
  // The totals are looked up by attribute name; ordered() turns them into the list for display,
  // with health first and speed last here.
  const auto order = EquipmentData::ordered(totals);
  ASSERT_EQ(order.size(), 4u);
  EXPECT_EQ(order[0].first, "生命");
  EXPECT_EQ(order[3].first, "速度");
}

// Strengthening belongs to the slot record and not to the piece, so it is added on top of
// whichever suit is being totalled. The inlaid gem 50001 adds nothing to health, which leaves 2 *
// 110 + 20 = 240.
TEST_F(EquipmentDataTest, SuitTotalsTakeTheViewersOwnStrengtheningAlsoForAnotherSuit) {
  Bags bags;
  bags.worn = clothSuit({1, 2});
  bags.worn.push_back(piece(9, 10201));  // suit 2: not counted
  loginAt(30, bags, {slotRecord(1, 1, 4, {50001})});
  // Two pieces of 110 each, slot 1 strengthened to level 4: 20 more.
  EXPECT_EQ(ed().getEquipmentAllInfo(1, 1).at("生命"), 240);

  trans::PRChatGetEquip other;
  other.equip_type = 1;
  other.equip_level = 1;
  // Factor 2000 makes this piece green and gives 132 health. The viewer's own slot 1 bonus of 20
  // brings the expected total to 152.
  other.item_list = {piece(500, 10101, 2000)};  // 120 + 12
  ed().setData(other);
  // The last argument switches from the player's own bag to the suit stored by setData; without it
  // the calls below still see the two white pieces.
  EXPECT_EQ(ed().getEquipmentAllInfo(1, 1, true).at("生命"), 152);
  EXPECT_EQ(ed().getEquipmentCountForQuality(1, 1, c::kCoinEquipGreen, true), 1);
  EXPECT_EQ(ed().getEquipmentCountForQuality(1, 1, c::kCoinEquipGreen), 0);
  EXPECT_EQ(ed().getEquipmentCountForQuality(1, 1, c::kCoinEquipWhite), 2);
}

// The score is cut to a whole number at the end. At level 1, 133.33 * 1.5 = 199.995 gives 199; at
// level 2, 133.33 * 4.5 = 599.985 gives 599. Rounding to nearest would break both.
TEST_F(EquipmentDataTest, ScoreGrowsWithTheLevelItIsScoredAt) {
  loginAt(30, {clothSuit({1, 2, 3})});
  auto p = piece(1, 10101, 0);
  // (13333 * 100 / 10000) * (L^2 + 0.5)
  EXPECT_EQ(EquipmentData::getEquipmentScore(&p, 1), 199);
  EXPECT_EQ(EquipmentData::getEquipmentScore(&p, 2), 599);
  EXPECT_EQ(EquipmentData::getEquipmentScore(nullptr, 2), 0);
  // The factors join the base before the level is applied: 13333 + 3000 + 3000 / 3 = 17333, which
  // is the 173.33 below.
  p.main_attr_factor = 3000;
  p.slave_attr_factor = 3000;  // counts a third
  EXPECT_EQ(EquipmentData::getEquipmentScore(&p, 1), 259);  // 173.33 * 1.5
  // Each piece is cut before the sum, so three pieces give 597 and not the 599 that one final cut
  // would leave. With no level given, the suit in use is scored; suit 2 has no pieces and scores
  // 0.
  EXPECT_EQ(EquipmentData::getEquipmentScoreForSuit(1), 3 * 199);  // the suit in use
  EXPECT_EQ(EquipmentData::getEquipmentScoreForSuit(1, 2), 0);
}

// Row n holds the price of going from level n to n + 1, and the sum ends at the row below the cap.
// From 57 with five steps and cap 60 it takes rows 57, 58 and 59: 58 + 59 + 60 = 177. A start at
// or past the cap, or zero steps, costs 0.
TEST_F(EquipmentDataTest, StrengtheningCostSumsTheRowsBelowTheCap) {
  loginAt(30);
  struct Case {
    std::int64_t from, times, cap, cost;
  } cases[] = {
      {0, 1, 60, 1},         // row 0 costs 1
      {57, 5, 60, 58 + 59 + 60},
      {58, 5, 60, 59 + 60},  // cap - 2: two rows only
      {60, 5, 60, 0},
      {61, 1, 60, 0},
      {59, 0, 60, 0},
  };
  for (const auto& k : cases)
    EXPECT_EQ(EquipmentData::getEquipmentIntensifyVal(1, k.from, k.times, k.cap), k.cost) << k.from << "+" << k.times;
  // A slot without rows also costs 0, so a result of 0 does not by itself mean that the cap is
  // reached.
  EXPECT_EQ(EquipmentData::getEquipmentIntensifyVal(5, 0, 5, 60), 0);  // no rows for slot 5
}

// The limits are exclusive: slot 1 is shut at team level 20 and opens at 21, slot 3 opens at 51
// and slot 4 at 66.
TEST_F(EquipmentDataTest, GemSlotsOpenAboveTheirTeamLevels) {
  struct Case {
    std::uint32_t level, slot;
    bool open;
  } cases[] = {{20, 1, false}, {21, 1, true}, {40, 2, true}, {40, 3, false},
               {50, 3, false}, {51, 3, true}, {65, 4, false}, {66, 4, true}};
  for (const auto& k : cases)
    EXPECT_EQ(EquipmentData::isStoneSlotOpen(k.level, k.slot), k.open) << k.level << "/" << k.slot;
}

// The recipe for 50001 needs two gems. One in the bag and the inlaid one are enough; after the
// second login the bag is empty and the inlaid gem alone is not.
TEST_F(EquipmentDataTest, GemUpgradeCountsTheInlaidGem) {
  loginAt(40, {{}, {}, {stack(1, 50001, 1)}}, {slotRecord(1, 1, 0, {50001, 0}), slotRecord(1, 2, 0, {50002})});
  EXPECT_TRUE(EquipmentData::checkMosaicUp(50001));   // one in the bag plus the inlaid one
  EXPECT_FALSE(EquipmentData::checkMosaicUp(50002));  // no recipe
  EXPECT_FALSE(EquipmentData::checkMosaicUp(0));
  // The arguments are equipment type, slot and gem slot, the last counted from 1. The recipe's id
  // is the gem it produces, 50002, not the gem it consumes.
  ASSERT_TRUE(EquipmentData::getStoneMergeForIndex(1, 1, 1));
  EXPECT_EQ(EquipmentData::getStoneMergeForIndex(1, 1, 1)->id, 50002);
  EXPECT_FALSE(EquipmentData::getStoneMergeForIndex(1, 1, 2));  // empty gem slot
  EXPECT_FALSE(EquipmentData::getStoneMergeForIndex(1, 3, 1));  // no slot record
  loginAt(40, {}, {slotRecord(1, 1, 0, {50001})});
  EXPECT_FALSE(EquipmentData::checkMosaicUp(50001));
}

// The argument is the hero's own level, so the team level of the login plays no part. Below 10 the
// answer is 0, meaning no suit; from 30 on it stays at 2.
TEST_F(EquipmentDataTest, SuitLevelAHeroMayUse) {
  loginAt(30);
  struct Case {
    std::uint32_t hero, level;
  } cases[] = {{0, 0}, {9, 0}, {10, 1}, {29, 1}, {30, 2}, {99, 2}};
  for (const auto& k : cases) EXPECT_EQ(EquipmentData::getLevel(k.hero), k.level) << k.hero;
}

// The piece ids used here read as type, suit and slot: 10203 is cloth, suit 2, slot 3. Two worn
// pieces share slot 1, and the waiting and common bags hold others, so each lookup shows which bag
// it reads and which duplicate it returns.
TEST_F(EquipmentDataTest, LookupsWalkTheBagsInOrder) {
  Bags bags;
  bags.worn = {piece(1, 10101), piece(2, 10101, 9000), piece(3, 10202)};
  bags.waiting = {piece(10, 10203, 0, c::kBagFuncSoldierEquipTemp)};
  bags.common = {stack(20, 10104, 1), stack(21, 70001, 3)};
  loginAt(30, bags);
  EXPECT_EQ(ed().getEquipmentForCondition(1, 1, 1)->guid, 1u);  // the first match
  // The search starts at the given suit and steps down until a worn piece fits. Slot 1 has none in
  // suit 2, so the suit 1 piece is found; slot 2 is met at once by 10202.
  EXPECT_EQ(EquipmentData::getEquipmentForConditionMin(1, 2, 1)->guid, 1u);  // falls to suit 1
  EXPECT_EQ(EquipmentData::getEquipmentForConditionMin(1, 2, 2)->guid, 3u);
  EXPECT_FALSE(EquipmentData::getEquipmentForConditionMin(1, 0, 1));
  // The waiting 10203 would fit, but a waiting piece does not count as worn.
  EXPECT_FALSE(EquipmentData::getEquipmentForConditionMin(1, 2, 3));
  EXPECT_TRUE(EquipmentData::checkEquipment(bags.worn[1], 1, 1, 1, c::kCoinEquipOrange));
  // A zero for type, suit or slot matches anything. The last flag turns an exact colour into a
  // minimum: the orange piece passes for blue with it and fails without it.
  EXPECT_TRUE(EquipmentData::checkEquipment(bags.worn[1], 0, 0, 0, c::kCoinEquipBlue, true));
  EXPECT_FALSE(EquipmentData::checkEquipment(bags.worn[1], 0, 0, 0, c::kCoinEquipBlue));
  EXPECT_EQ(EquipmentData::getEquipmentListForSuit(1).size(), 2u);
  EXPECT_EQ(EquipmentData::getUnEquipmentListForCondition(1, 1, 4).size(), 1u);
  EXPECT_EQ(EquipmentData::getNoEquipment(1, 2, 6)->id, 10206);
  EXPECT_FALSE(EquipmentData::getNoEquipment(2, 1, 1));
  EXPECT_TRUE(EquipmentData::CheckSolderEquipTempForType(1));
  EXPECT_FALSE(EquipmentData::CheckSolderEquipTempForType(4));
  EXPECT_TRUE(EquipmentData::CheckSolderEquipTempForLevel(2));
  EXPECT_FALSE(EquipmentData::CheckSolderEquipTempForLevel(1));
  // The copy for chat keeps the rolled factor but has its guid set to 0, so it no longer points at
  // a piece in the bag.
  const auto chat = EquipmentData::getEquipmentForChat(bags.worn[1]);
  EXPECT_EQ(chat.guid, 0u);
  EXPECT_EQ(chat.main_attr_factor, 9000u);
}

// autoTips becomes true when the chosen slot is empty and the other five are worn, so that this
// one piece completes the suit. Counting five worn pieces is not enough: the last case has five,
// but the chosen slot is among them.
TEST_F(EquipmentDataTest, CraftingCompletesTheSuitOnlyForTheLastEmptySlot) {
  struct Case {
    const char* what;
    std::vector<std::uint32_t> worn;
    std::uint32_t slot;
    bool autoTips;
  } cases[] = {
      {"five worn, sixth chosen", {1, 2, 3, 4, 5}, 6, true},
      {"four worn", {1, 2, 3, 4}, 6, false},
      {"chosen slot already worn", {1, 2, 3, 4, 5, 6}, 6, false},
      {"chosen worn, another empty", {1, 2, 3, 4, 6}, 6, false},
  };
  for (const auto& k : cases) {
    loginAt(30, {clothSuit(k.worn)});
    // MadeEquipment takes no arguments and reads these three fields, so they have to be set first.
    ed().selectType = 1;
    ed().selectLevel = 1;
    ed().selectSubclass = k.slot;
    ed().MadeEquipment();
    EXPECT_EQ(ed().autoTips, k.autoTips) << k.what;
    ASSERT_TRUE(ed().equipmentMadeData.jItem) << k.what;
    EXPECT_EQ(ed().equipmentMadeData.jItem->id, 10106) << k.what;
    ASSERT_TRUE(ed().equipmentMadeData.noEquipment) << k.what;
    EXPECT_EQ(ed().equipmentMadeData.noEquipment->id, 2) << k.what;
  }
  // A failed lookup clears both parts, so the 10106 left by the loop does not linger.
  ed().setEquipmentMadeData(4, 3, 1);  // no such piece: no recipe either
  EXPECT_FALSE(ed().equipmentMadeData.jItem);
  EXPECT_FALSE(ed().equipmentMadeData.noEquipment);
}

// The bag holds two of 70001 both times; adding one 70002 is what turns the answer.
TEST_F(EquipmentDataTest, MaterialsOfItemsDecideWhetherAPieceCanBeMade) {
  loginAt(30, {{}, {}, {stack(1, 70001, 2)}});
  EXPECT_FALSE(EquipmentData::checkMade(10101));  // thread missing; money is not tested
  loginAt(30, {{}, {}, {stack(1, 70001, 2), stack(2, 70002, 1)}});
  EXPECT_TRUE(EquipmentData::checkMade(10101));
  EXPECT_FALSE(EquipmentData::checkMade(10102));  // no recipe
}

// With true the call asks whether the waiting piece is better than the worn one and returns the
// worn colour; with false it asks the reverse and returns the waiting colour. Orange over blue,
// factors 9000 and 4000, gives {true, 3} and {false, 5}. No worn piece counts as colour 1, and
// with nothing waiting both answers are {false, 1}.
TEST_F(EquipmentDataTest, NewerThanOldNamesTheColourThatWouldBeLost) {
  struct Case {
    const char* what;
    std::optional<std::uint32_t> waiting, worn;  // factors
    std::pair<bool, int> keep, wear;
  } cases[] = {
      {"nothing waiting", std::nullopt, 9000u, {false, 1}, {false, 1}},
      {"green waiting, none worn", 2000u, std::nullopt, {true, 1}, {false, 2}},
      {"green waiting, purple worn", 2000u, 6000u, {false, 4}, {true, 2}},
      {"orange waiting, blue worn", 9000u, 4000u, {true, 3}, {false, 5}},
  };
  for (const auto& k : cases) {
    Bags bags;
    if (k.worn) bags.worn = {piece(1, 10103, *k.worn)};
    if (k.waiting) bags.waiting = {piece(2, 10103, *k.waiting, c::kBagFuncSoldierEquipTemp)};
    loginAt(30, bags);
    ed().selectType = 1;
    ed().selectLevel = 1;
    ed().selectSubclass = 3;
    EXPECT_EQ(ed().checkNewThanOld(true), k.keep) << k.what;
    EXPECT_EQ(ed().checkNewThanOld(false), k.wear) << k.what;
  }
}

// A record is matched by type and slot together. The first update overwrites entry 0 and leaves
// the order alone, so entry 1 is still type 2; the second finds no match and is appended. A
// missing gem or record reads as 0.
TEST_F(EquipmentDataTest, SlotRecordsAreReplacedInPlaceOrAppended) {
  loginAt(30, {}, {slotRecord(1, 1, 3), slotRecord(2, 1, 1)});
  EquipmentData::updateEquipmentSubclassData(slotRecord(1, 1, 5, {50001}));
  EquipmentData::updateEquipmentSubclassData(slotRecord(1, 2, 1));
  const auto& list = data->user.equip_subclass_list;
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list[0].level, 5u);
  EXPECT_EQ(list[1].equip_type, 2u);
  EXPECT_EQ(EquipmentData::stoneAt(1, 1, 1), 50001u);
  EXPECT_EQ(EquipmentData::stoneAt(1, 1, 2), 0u);
  EXPECT_EQ(EquipmentData::intensifyLevel(1, 3), 0u);
}

// Without a stored suit, the list is the player's own worn pieces, here a cloth one although the
// default type is 4, so the list is not filtered by type.
TEST_F(EquipmentDataTest, OtherSuitDefaultsToPlateLevelOneAndTheOwnBag) {
  loginAt(30, {clothSuit({1})});
  ed().tipsData.reset();
  EXPECT_EQ(ed().getTipsType(), 4u);
  EXPECT_EQ(ed().getTipsLevel(), 1u);
  EXPECT_EQ(ed().getTipsList().size(), 1u);
  trans::PRChatGetEquip first, second;
  first.equip_type = 2;
  first.item_list = {piece(1, 10101), piece(2, 10102)};
  second.equip_type = 3;
  second.equip_level = 2;
  ed().setData(first);
  // The second suit replaces the first whole. Its empty list stays empty: neither the earlier two
  // pieces nor the player's own bag fill it.
  ed().setData(second);
  EXPECT_EQ(ed().getTipsType(), 3u);
  EXPECT_EQ(ed().getTipsLevel(), 2u);
  EXPECT_TRUE(ed().getTipsList().empty());
}

// selectSuit asks without looking at the pieces: the bag holds suit 1 and the question is about
// suit 2. Whether the suit is complete is for the caller to decide, as the window does by hiding
// its use button. The request leaves after the player agrees, not before.
TEST_F(EquipmentDataTest, ChoosingASuitAsksFirstThenSends) {
  loginAt(30, {clothSuit({1, 2, 3, 4, 5, 6})});
  EXPECT_TRUE(EquipmentData::checkSelectSuit(1, 1));
  EXPECT_FALSE(EquipmentData::checkSelectSuit(1, 2));
  EquipmentData::selectSuit(1, 2);
  EXPECT_EQ(boxes->current(),
            "[font=CHAT_3]T2布甲套装已经穿齐，是否使用该套装备？[br][font=CHAT_3]（生效后30级以上法师、术士、牧师英雄自动使用该套装备）");
  EXPECT_EQ(link->count("PQEquipSelectSuit"), 0u);
  ASSERT_TRUE(boxes->answer(true));
  const auto sent = link->last<trans::PQEquipSelectSuit>();
  ASSERT_TRUE(sent);
  EXPECT_EQ(sent->equip_type, 1u);
  EXPECT_EQ(sent->select_level, 2u);
}

}  // namespace
