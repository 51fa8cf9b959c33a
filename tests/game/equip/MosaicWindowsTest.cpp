// The gem picker (the fitting gems, empty cells, a tap inlays and closes) and the gem
// upgrade (counts, rate, the guarantee box, refusals, the top level, refresh on replies).
#include <gtest/gtest.h>

#include "CraftWindowFixture.h"
#include "core/EventType.h"
#include "game/equip/view/EquipmentMosaicUI.h"
#include "game/player/CoinData.h"

namespace {

using namespace equip_test;
using game::EquipmentMosaicSelect;
using game::EquipmentMosaicUp;
namespace E = core::EventType;

// Exercises the two gem windows as one flow: a test logs in with a bag and slot records, names the
// gem slot through select(), opens a window, and taps by calling its handlers. The windows read
// the choice from ed(), so select() has to run before open(). Results are read from the labels,
// the refusal tips and the requests sent. Replies are handed in through the link.
struct MosaicWindowsTest : CraftWindowFixture {
  // The worn slot goes into selectOtherSubclass; selectSubclass belongs to crafting. The gem slot
  // counts from 1.
  void select(std::uint32_t type, std::uint32_t slot, std::uint32_t gemSlot) {
    ed().selectType = type;
    ed().selectOtherSubclass = slot;
    ed().selectStoneIndex = gemSlot;
  }
};

// Of the four stacks, 50008 and 50001 fit this slot; 52001 is a gem of another kind and 70001 is a
// material. Two gems are padded to eight cells.
TEST_F(MosaicWindowsTest, PickerListsTheFittingGemsAndATapInlaysAndCloses) {
  loginAt(50, {{}, {}, {stack(1, 50008, 1), stack(2, 52001, 4), stack(3, 70001, 2), stack(4, 50001, 3)}});
  select(1, 1, 2);
  auto w = open<EquipmentMosaicSelect>(EquipmentMosaicSelect::kName);
  ASSERT_TRUE(w);
  ASSERT_EQ(w->gems.size(), 2u);
  EXPECT_EQ(w->cellCount, 8);
  EXPECT_EQ(w->cells.size(), 8u);  // two rows of four

  w->onCellTouch(3);  // an empty cell
  EXPECT_EQ(link->count("PQEquipStone"), 0u);
  // Cells count from 1. The second gem listed is the stack with guid 4, and the request carries
  // that guid, not the item id.
  w->onCellTouch(2);
  auto q = link->last<trans::PQEquipStone>();
  ASSERT_TRUE(q);
  EXPECT_EQ(q->set_type, c::kObjectAdd);
  EXPECT_EQ(q->equip_type, 1u);
  EXPECT_EQ(q->subclass, 1u);
  EXPECT_EQ(q->index, 2u);
  EXPECT_EQ(q->stone_guid, 4u);
  frames(20);
  EXPECT_FALSE(window<EquipmentMosaicSelect>(EquipmentMosaicSelect::kName));
}

// Each of the eight empty cells is tapped, since an index past the gem list must send nothing.
TEST_F(MosaicWindowsTest, PickerWithoutGemsShowsEightEmptyCells) {
  loginAt(50);
  select(1, 3, 1);
  auto w = open<EquipmentMosaicSelect>(EquipmentMosaicSelect::kName);
  ASSERT_TRUE(w);
  EXPECT_EQ(w->cellCount, 8);
  for (const auto& cell : w->cells) EXPECT_FALSE(visible(cell->item_icon));
  for (std::size_t n = 1; n <= 8; ++n) w->onCellTouch(n);
  EXPECT_EQ(link->count("PQEquipStone"), 0u);
}

// The recipe needs two and the label counts the bag alone: 1/2. With the same holdings
// checkMosaicUp answers true, because it counts the inlaid gem as well.
TEST_F(MosaicWindowsTest, UpgradeCountsTheBagNotTheInlaidGem) {
  // Recipe 50001 -> 50002 needs two, 50 %, a sure success for 10 diamonds.
  loginAt(50, {{}, {}, {stack(1, 50001, 1)}}, {slotRecord(1, 1, 0, {50001})});
  select(1, 1, 1);
  auto w = open<EquipmentMosaicUp>(EquipmentMosaicUp::kName);
  ASSERT_TRUE(w);
  EXPECT_EQ(text(w->left_item->item_num), "1/2");
  EXPECT_EQ(text(w->field("left_name")), "魔抗宝石1级");
  EXPECT_EQ(text(w->field("right_name")), "魔抗宝石2级");
  EXPECT_EQ(text(w->field("success_val")), "50%");
  EXPECT_TRUE(visible(w->field("arrow")));
  EXPECT_FALSE(visible(w->field("icon_full")));
  w->onUpButtonTouch();
  EXPECT_EQ(tips->errors.back(), "宝石不足");
  EXPECT_EQ(link->count("PQEquipStoneMergeAndInsert"), 0u);
}

// The bag holds the two gems required, so the refusal can come from the guarantee alone: 5
// diamonds against 10.
TEST_F(MosaicWindowsTest, TheGuaranteeBoxRaisesTheRateAndNeedsItsMaterial) {
  loginAt(50, {{}, {}, {stack(1, 50001, 2)}}, {slotRecord(1, 1, 0, {50001})});
  data->user.coin.gold = 5;  // the guarantee asks 10 diamonds
  // Makes sure the amount set above is the one the game reads.
  ASSERT_EQ(game::CoinData::getCoinByCate(c::kCoinGold), 5);
  select(1, 1, 1);
  auto w = open<EquipmentMosaicUp>(EquipmentMosaicUp::kName);
  ASSERT_TRUE(w);
  w->onBoxTouch();
  EXPECT_EQ(text(w->field("success_val")), "100%");
  EXPECT_TRUE(visible(w->field("select_box.select")));
  w->onUpButtonTouch();
  EXPECT_EQ(tips->errors.back(), "合成石不足");
  EXPECT_EQ(link->count("PQEquipStoneMergeAndInsert"), 0u);
  // The refusal leaves the box ticked, so this second touch clears it. The rate is back to chance
  // and no diamonds are needed.
  w->onBoxTouch();  // unticked: the same tap sends, without the guarantee
  w->onUpButtonTouch();
  auto q = link->last<trans::PQEquipStoneMergeAndInsert>();
  ASSERT_TRUE(q);
  EXPECT_EQ(q->equip_type, 1u);
  EXPECT_EQ(q->subclass, 1u);
  EXPECT_EQ(q->index, 1u);
  // The request names the gem to be made, not the one consumed.
  EXPECT_EQ(q->id, 50002u);
  EXPECT_EQ(q->will_success, 0);
}

// 50008 has no further recipe, so the right item, arrow and button go and the left item moves to
// the middle, from 70 to 170.
TEST_F(MosaicWindowsTest, ATopLevelGemShowsTheFullSignAndTheRepliesRefresh) {
  loginAt(50, {{}, {}, {}}, {slotRecord(1, 1, 0, {50008})});
  select(1, 1, 1);
  auto w = open<EquipmentMosaicUp>(EquipmentMosaicUp::kName);
  ASSERT_TRUE(w);
  EXPECT_TRUE(visible(w->field("icon_full")));
  EXPECT_FALSE(visible(w->field("arrow")));
  EXPECT_FALSE(visible(w->field("button")));
  EXPECT_FALSE(visible(w->right_item->node));
  EXPECT_DOUBLE_EQ(w->left_item->node->getPositionX(), 170);

  // The slot record changes: the window follows its reply.
  trans::PREquipSubclass changed;
  changed.subclass_info = slotRecord(1, 1, 0, {50001});
  link->deliver(changed);
  // The reply alone redraws the open window. Going back from the full sign has to undo each
  // change, the left item's position included.
  EXPECT_EQ(text(w->field("left_name")), "魔抗宝石1级");
  EXPECT_TRUE(visible(w->field("arrow")));
  EXPECT_DOUBLE_EQ(w->left_item->node->getPositionX(), 70);
  EXPECT_TRUE(w->missedFields().empty());
}

}  // namespace
