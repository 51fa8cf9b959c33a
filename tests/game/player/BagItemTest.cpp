// The item cell: counts in units of ten thousand with the marker, frames and icons of
// rewards, and the tip while pressed.
#include <gtest/gtest.h>

#include "RulesFixture.h"
#include "game/player/view/BagItem.h"
#include "platform/engine/ui/ImageView.h"
#include "platform/engine/ui/Text.h"

namespace {

using game::BagItem;
using player_test::RulesFixture;
namespace c = trans::consts;

// A null node or one of another class gives "?", which no expected text equals, so a wrong node
// fails the comparison instead of crashing the test.
std::string textOf(const engine::NodePtr& n) {
  auto t = std::dynamic_pointer_cast<engine::ui::Text>(n);
  return t ? t->getString() : std::string("?");
}
std::string imageOf(const engine::NodePtr& n) {
  auto i = std::dynamic_pointer_cast<engine::ui::ImageView>(n);
  return i ? i->getImageSource().name : std::string("?");
}

using BagItemTest = RulesFixture;

TEST_F(BagItemTest, LargeCountsShowInTenThousandsBesideTheMarker) {
  auto cell = BagItem::create();
  ASSERT_NE(cell->item_num, nullptr);
  // Counts are cut down to whole ten thousands, not rounded: 10001 shows 1 and 99999 shows 9. The
  // marker starts at exactly 10000, so 9999 is still written out in full.
  struct Case {
    std::int64_t count;
    std::string shown;
    bool marker;
  } cases[] = {{9999, "9999", false}, {10000, "1", true},   {10001, "1", true},
               {99999, "9", true},    {100000, "10", true}, {5, "5", false},
               {0, "0", false}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.count);
    cell->setItemCount(k.count);
    EXPECT_EQ(textOf(cell->item_num), k.shown);
    EXPECT_TRUE(cell->item_num->isVisible());
    EXPECT_EQ(cell->w && cell->w->isVisible(), k.marker);
    // The marker may not exist before the first large count, hence the null checks. While it
    // shows, the count moves left of 98 by the marker's width; without it the count must return to
    // 98, which the small counts after 100000 check.
    const double markerWidth = cell->w ? cell->w->getContentSize().width : 0;
    EXPECT_EQ(cell->item_num->getPositionX(), k.marker ? 98 - markerWidth : 98);
  }
  // No count hides both; a count shows them again. The marker is made once.
  const auto marker = cell->w;
  cell->setItemCount(20000);
  EXPECT_EQ(cell->w, marker);
  cell->setItemCount(std::nullopt);
  EXPECT_FALSE(cell->item_num->isVisible());
  EXPECT_FALSE(cell->w->isVisible());
  cell->setItemCount(20000);
  EXPECT_TRUE(cell->item_num->isVisible());
  EXPECT_TRUE(cell->w->isVisible());
  EXPECT_EQ(textOf(cell->item_num), "2");
  EXPECT_TRUE(errors().empty());
}

TEST_F(BagItemTest, AScaledMarkerPushesTheCountFurtherLeft) {
  auto cell = BagItem::create();
  // The scale is set before the count, and the marker is expected to take it over. getContentSize
  // leaves scaling out, so the shift is 1.5 times the plain width.
  cell->scalew = 1.5;
  cell->setItemCount(20000);
  ASSERT_NE(cell->w, nullptr);
  EXPECT_EQ(cell->w->getScaleX(), 1.5);
  EXPECT_EQ(cell->item_num->getPositionX(), 98 - 1.5 * cell->w->getContentSize().width);
}

TEST_F(BagItemTest, RewardsShowTheirFrameIconAndCount) {
  loginWith(account());
  auto cell = BagItem::create();
  // A reward is a category, an id and a count. Money has id 0 and still gets a frame and a coin
  // icon.
  cell->setReward({c::kCoinMoney, 0, 500});
  EXPECT_EQ(imageOf(cell->item_quality), "image/ui/StoreUI/ItemBg/ItemBg_3.png");
  EXPECT_EQ(imageOf(cell->item_icon), "image/icon/coin/1.png");
  EXPECT_EQ(textOf(cell->item_num), "500");
  // Item 1035 has quality 4, and the number in the frame's name follows the quality.
  cell->setReward({c::kCoinItem, 1035, 2});
  EXPECT_EQ(imageOf(cell->item_quality), "image/ui/StoreUI/ItemBg/ItemBg_4.png");
  EXPECT_EQ(imageOf(cell->item_icon), "image/icon/item/1035.png");
  cell->setReward({c::kCoinItem, 9999, 1});  // no record: quality 3
  EXPECT_EQ(imageOf(cell->item_quality), "image/ui/StoreUI/ItemBg/ItemBg_3.png");
  // Id 0 hides the icon, and the next known id must show it again, so hiding may not stick when a
  // cell is reused.
  cell->setItemIcon(0);
  EXPECT_FALSE(cell->item_icon->isVisible());
  cell->setItemIcon(2001);
  EXPECT_TRUE(cell->item_icon->isVisible());
  EXPECT_EQ(imageOf(cell->item_icon), "image/icon/item/2001.png");
  cell->setItemIcon(9999);  // no record
  EXPECT_FALSE(cell->item_icon->isVisible());
}

}  // namespace
