// The item, quality and team-level helpers that tips and reward cells draw with.
#include "ui/ports/ItemData.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "core/FileUtils.h"
#include "platform/engine/Director.h"
#include "platform/engine/ui/ImageView.h"
#include "server/StaticDataMgr.h"
#include "server/tables/ItemTables.h"
#include "support/TestRoot.h"
#include "trans/gen/Records.h"

namespace {

// Answers the team level from a public optional, so a test can change the answer after the root
// has taken ownership of the object. An empty optional stands for a level that is not known yet.
class FixedLevel final : public ui::PlayerLevel {
 public:
  explicit FixedLevel(std::optional<std::uint32_t> l) : level(l) {}
  std::optional<std::uint32_t> teamLevel() const override { return level; }
  std::optional<std::uint32_t> level;
};

class ItemDataTest : public ::testing::Test {
 protected:
  // gtest builds a new fixture for each test, so a service that one test installs in the root,
  // such as a player level, is not there for the next.
  ItemDataTest() {
    t.root.emplace<core::FileUtils>(
        std::vector<std::filesystem::path>{GC_FIXTURES "/xls", GC_FIXTURES "/xls-hero-equip"},
        std::filesystem::path());
    t.root.emplace<engine::Director>();
    t.root.emplace<server::StaticDataMgr>();
  }
  testing_support::TestRoot t;
};

TEST_F(ItemDataTest, BackgroundsAndColoursFallBackToTheFirstQuality) {
  // Quality 3 picks its own picture, while 0 and 6, on either side of the range, both get the
  // picture of quality 1 instead of a path to a file of their number.
  EXPECT_EQ(ui::getItemBgUrl(3), "image/ui/StoreUI/ItemBg/ItemBg_3.png");
  EXPECT_EQ(ui::getItemBgUrl(0), "image/ui/StoreUI/ItemBg/ItemBg_1.png");
  EXPECT_EQ(ui::getItemBgUrl(6), "image/ui/StoreUI/ItemBg/ItemBg_1.png");
  EXPECT_EQ(ui::getItemColor(4), (engine::Color3B{255, 9, 229}));
  EXPECT_EQ(ui::getItemColor(9), (engine::Color3B{255, 255, 255}));
  // The quality colours are not the item colours.
  EXPECT_EQ(ui::getQualityColor(2), (engine::Color3B{84, 255, 0}));
  EXPECT_EQ(ui::getQualityColor(0), (engine::Color3B{255, 255, 255}));
  EXPECT_EQ(ui::getQualityColor(5), (engine::Color3B{255, 138, 0}));
}

TEST_F(ItemDataTest, EquipmentQualityComesFromTheBandOfItsMainFactor) {
  auto helm = server::findItem(1001);  // type 1: equipment
  ASSERT_TRUE(helm);
  trans::SWildItem equip;
  const struct {
    std::uint32_t factor;
    // The upper end of a band belongs to it: 3000 is still quality 1 and 3001 is 2. A factor of
    // 9999 gives 1 again, so a large factor is not clamped to the best quality.
    int quality;
  } cases[] = {{0, 1}, {3000, 1}, {3001, 2}, {6000, 2}, {7000, 3}, {9999, 1}};
  for (const auto& c : cases) {
    equip.main_attr_factor = c.factor;
    EXPECT_EQ(ui::getItemQuality(*helm, &equip), c.quality) << c.factor;
  }
  // Without an equipment record there is no factor to place in a band, and the quality falls back
  // to 1.
  EXPECT_EQ(ui::getItemQuality(*helm, nullptr), 1);

  auto badge = server::findItem(1051);  // no quality cell
  ASSERT_TRUE(badge);
  EXPECT_EQ(ui::getItemQuality(*badge, &equip), 1);
}

TEST_F(ItemDataTest, ItemIconsLoadIntoTheWidgetAndIdZeroHidesIt) {
  auto image = engine::ui::ImageView::create();
  ui::setItemUlr(image, 1051);
  EXPECT_TRUE(image->isVisible());
  EXPECT_EQ(image->getImageSource().name, "image/icon/item/0.png");
  ui::setItemUlr(image, 0);
  EXPECT_FALSE(image->isVisible());
  // Tried while the widget is hidden, so an unknown id that showed the widget again would be
  // noticed.
  ui::setItemUlr(image, 42);  // no row: unchanged, logged
  EXPECT_FALSE(image->isVisible());
}

TEST_F(ItemDataTest, CheckLevelNeedsAKnownTeamLevel) {
  EXPECT_FALSE(ui::checkLevel(1));  // no player store
  // The root returns the service by its interface. The cast back is valid because the object was
  // made as a FixedLevel on this very line.
  auto& level = static_cast<FixedLevel&>(
      t.root.install<ui::PlayerLevel>(std::make_unique<FixedLevel>(std::nullopt)));
  EXPECT_FALSE(ui::checkLevel(1));
  level.level = 20;
  // The needed level is inclusive: a team at 20 passes 20 and fails 21.
  EXPECT_TRUE(ui::checkLevel(20));
  EXPECT_TRUE(ui::checkLevel(0));
  EXPECT_FALSE(ui::checkLevel(21));
}

}  // namespace
