// The currency table's reward icons and the rune and hero decorations of reward cells.
#include "ui/ports/CoinData.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "core/FileUtils.h"
#include "display/ArmatureSprite.h"
#include "platform/engine/armature/ArmatureDataManager.h"
#include "platform/engine/Director.h"
#include "platform/engine/ui/ImageView.h"
#include "server/StaticDataMgr.h"
#include "support/ScratchDir.h"
#include "support/TestRoot.h"
#include "ui/UIClass.h"

namespace {

namespace fs = std::filesystem;
using engine::ui::ImageView;
using engine::ui::TextureResType;

// A few design rows of our own, written for the test.
fs::path writeTables() {
  // Writes the tables to a scratch directory and returns it, to be used as a resource folder. Item
  // 3001 has icon 77, which the icon test expects back as 77.png.
  const fs::path dir = testing_support::scratchDir("gc_coin_data_tables");
  fs::create_directories(dir / "xls");
  core::FileUtils::writeFile(dir / "xls/Item.json",
                             R"({"Array": [{"id": "3001", "name": "Potion", "quality": "3",
                                 "icon": "77"}]})");
  // Hero 102 has no avatar cell on purpose, to exercise the value used in its place.
  core::FileUtils::writeFile(dir / "xls/Soldier.json",
                             R"({"Array": [{"id": "101", "name": "Ranger", "avatar": "1101"},
                                           {"id": "102", "name": "Priest"}]})");
  // Rune 601 has a real armature, 603 an icon name that climbs out of the folder, and 604 a name
  // with no armature behind it. Rune 602 is left out, so it serves as the rune without a row.
  core::FileUtils::writeFile(dir / "xls/TempleGlyph.json",
                             R"({"Array": [{"id": "601", "name": "Rune", "icon": "fu_1"},
                                           {"id": "603", "name": "Odd", "icon": "../fu_1"},
                                           {"id": "604", "name": "Lost", "icon": "fu_lost"}]})");
  return dir;
}

// Names coins only: the icons and decorations are the base's.
struct NamesOnly final : ui::CoinData {
  // The one override. Any icon this class returns therefore comes from the base class, which is
  // what the icon test compares with the default table.
  std::optional<std::string> getCoinName(std::uint32_t, std::uint32_t) const override {
    return "x";
  }
};

// Sets up files, director, armature data and static tables in one root, and offers small builders
// for a reward cell and a reward value.
class CoinDataTest : public ::testing::Test {
 protected:
  // The written tables and the packaged resources are both given as resource folders, so lookups
  // can reach the test rows as well as real pictures and armatures.
  CoinDataTest() {
    // The rune armatures are the packaged ones.
    t.root.emplace<core::FileUtils>(std::vector<fs::path>{writeTables(), GC_SOURCE_DIR "/res"}, fs::path());
    t.root.emplace<engine::Director>();
    t.root.emplace<engine::armature::ArmatureDataManager>();
    t.root.emplace<server::StaticDataMgr>();
  }

  // A reward cell like the popup's: box (the frame) with the icon over it.
  static engine::NodePtr makeCell() {
    auto cell = engine::Node::create();
    auto box = ImageView::create("image/ui/StoreUI/ItemBg/ItemBg_1.png");
    box->setName("box");
    cell->addChild(box);
    auto icon = ImageView::create();
    icon->setName("icon");
    // A known starting point; the hero test later reads it back to prove that the icon did not
    // move.
    icon->setPosition(50, 50);
    cell->addChild(icon);
    // Registers the named children, so that fieldOf can find "box" and "icon" by name afterwards.
    ui::initLayout(cell);
    return cell;
  }
  // Gives null when the name is not registered or the node is not an image view.
  static std::shared_ptr<ImageView> child(const engine::NodePtr& cell, const char* name) {
    return std::dynamic_pointer_cast<ImageView>(ui::fieldOf(*cell, name));
  }
  // Builds the reward as the setters take it: a category, an object id within that category, and
  // an amount of 1.
  static core::Value reward(int cate, int objid) {
    return core::Value::object({{"cate", cate}, {"objid", objid}, {"val", 1}});
  }

  testing_support::TestRoot t;
};

TEST_F(CoinDataTest, IconsAreItemIconsForItemsAndEquipmentColoursElseTheCoinFile) {
  const ui::DefaultCoinData def;
  const NamesOnly stand;
  // Runs the same expectations on the default table and on the class that overrides names alone,
  // so both must resolve icons alike.
  for (const ui::CoinData* coins :
       {static_cast<const ui::CoinData*>(&def), static_cast<const ui::CoinData*>(&stand)}) {
    // Categories 4, 21 and 25 look up the item row and use its icon cell, so 3001 leads to 77.png.
    EXPECT_EQ(coins->getCoinUrl(4, 3001), "image/icon/item/77.png");
    EXPECT_EQ(coins->getCoinUrl(21, 3001), "image/icon/item/77.png");
    EXPECT_EQ(coins->getCoinUrl(25, 3001), "image/icon/item/77.png");
    EXPECT_EQ(coins->getCoinUrl(4, 9999), std::nullopt);  // no item row: no icon
    // Other categories ignore the object id and use the category number as the file name, even
    // when the id matches an item row, as with 26 and 3001.
    EXPECT_EQ(coins->getCoinUrl(3, 0), "image/icon/coin/3.png");
    EXPECT_EQ(coins->getCoinUrl(26, 3001), "image/icon/coin/26.png");
    EXPECT_EQ(coins->getCoinUrl(17, 601), "image/icon/coin/17.png");
  }
}

TEST_F(CoinDataTest, RuneRewardHidesTheIconAndPutsOneFigureInTheFrame) {
  auto cell = makeCell();
  ui::coinData().setGlyphItem(reward(17, 601), "RewardGetUI", cell, "icon", "box", {50, 50}, true);
  // Twice: the later call replaces the figure.
  ui::coinData().setGlyphItem(reward(17, 601), "RewardGetUI", cell, "icon", "box", {40, 45}, true);
  EXPECT_FALSE(child(cell, "icon")->isVisible());
  auto box = child(cell, "box");
  // Two calls, yet one child: the earlier figure was taken out of the frame before the new one
  // went in.
  ASSERT_EQ(box->getChildren().size(), 1u);
  auto figure = std::dynamic_pointer_cast<ui::GlyphFigure>(box->getChildren()[0]);
  ASSERT_TRUE(figure);
  // The rune's icon cell serves twice, as folder and as file name: fu_1/fu_1.ExportJson.
  EXPECT_EQ(figure->armatureFile, "image/armature/glyph/fu_1/fu_1.ExportJson");
  EXPECT_EQ(figure->owner, "RewardGetUI");
  EXPECT_TRUE(figure->animate);
  // The figure is the rune's animation, not an empty cell.
  ASSERT_EQ(figure->getChildren().size(), 1u);
  auto armature = std::dynamic_pointer_cast<display::ArmatureSprite>(figure->getChildren()[0]);
  ASSERT_TRUE(armature);
  EXPECT_EQ(armature->json, "image/armature/glyph/fu_1/fu_1.ExportJson");
  EXPECT_FALSE(armature->getArmatureData().movements.empty());

  // A name that would leave the rune folder loads nothing, and a rune whose armature is
  // not there has none to show: either cell keeps its icon.
  for (int rune : {603, 604}) {
    auto odd = makeCell();
    ui::coinData().setGlyphItem(reward(17, rune), "RewardGetUI", odd, "icon", "box", {50, 50},
                                true);
    auto none = std::dynamic_pointer_cast<ui::GlyphFigure>(
        child(odd, "box")->getChildByName(ui::GlyphFigure::kName));
    ASSERT_TRUE(none) << rune;
    EXPECT_TRUE(none->getChildren().empty()) << rune;
    // The two failures differ here. For 603 the name is refused and no path is kept; for 604 the
    // path is recorded but nothing loads from it. In both cases the figure stays empty, and the
    // icon is not hidden.
    EXPECT_EQ(none->armatureFile.empty(), rune == 603) << rune;
    EXPECT_TRUE(child(odd, "icon")->isVisible()) << rune;
  }
  EXPECT_DOUBLE_EQ(figure->getScaleX(), 1.5);
  EXPECT_DOUBLE_EQ(figure->getScaleY(), 1.5);
  // The position comes from the second call, {40, 45}, not from the first, {50, 50}.
  EXPECT_EQ(figure->getPosition(), (engine::Vec2{40, 45}));
}

TEST_F(CoinDataTest, RuneWithoutARowOrACellWithoutAFrameChangesNothing) {
  auto cell = makeCell();
  // 602 has no row in the rune table.
  ui::coinData().setGlyphItem(reward(17, 602), "RewardGetUI", cell, "icon", "box", {50, 50}, true);
  // This reward is a bare string instead of an object with a category and an id. Like the missing
  // row, it is passed over without an error line.
  ui::coinData().setGlyphItem(core::Value("601"), "RewardGetUI", cell, "icon", "box", {}, true);
  EXPECT_TRUE(child(cell, "icon")->isVisible());
  EXPECT_FALSE(child(cell, "box")->getChildByName(ui::GlyphFigure::kName));
  EXPECT_TRUE(t.printedOn("error").empty());

  // The cell has no child called "frame". That is reported once, and the icon stays visible
  // because there is nowhere to put the figure.
  ui::coinData().setGlyphItem(reward(17, 601), "RewardGetUI", cell, "icon", "frame", {}, true);
  EXPECT_TRUE(child(cell, "icon")->isVisible());
  EXPECT_EQ(t.printedOn("error").size(), 1u);
}

TEST_F(CoinDataTest, HeroRewardShowsTheQualityFrameAndTheRaisedAvatar) {
  auto cell = makeCell();
  // Hidden beforehand, so the visibility check below proves that the setter turns the icon on.
  child(cell, "icon")->setVisible(false);
  ui::coinData().setSoldierItem(reward(5, 101), cell, "icon", "box", {50, 50});
  // Row 101 has no quality cell, and the frame comes out as quality 1. The picture is a frame from
  // a plist, not a file of its own.
  EXPECT_EQ(child(cell, "box")->getImageSource(),
            (engine::ui::ImageSource{"soldier_quality_1.png", TextureResType::kPlist}));
  auto icon = child(cell, "icon");
  EXPECT_EQ(icon->getImageSource().name, "image/icon/soldier/1101.png");
  // The avatar sits 5 above the requested point: y = 50 + 5 = 55.
  EXPECT_EQ(icon->getPosition(), (engine::Vec2{50, 55}));
  EXPECT_TRUE(icon->isVisible());

  // A hero row without an avatar cell reads 0; a hero without a row changes nothing.
  auto other = makeCell();
  ui::coinData().setSoldierItem(reward(5, 102), other, "icon", "box", {10, 10});
  EXPECT_EQ(child(other, "icon")->getImageSource().name, "image/icon/soldier/0.png");
  auto none = makeCell();
  // Hero 999 has no row, so frame and position must remain as makeCell left them, and the {10, 10}
  // passed here must not show up.
  ui::coinData().setSoldierItem(reward(5, 999), none, "icon", "box", {10, 10});
  EXPECT_EQ(child(none, "box")->getImageSource().name, "image/ui/StoreUI/ItemBg/ItemBg_1.png");
  EXPECT_EQ(child(none, "icon")->getPosition(), (engine::Vec2{50, 50}));
}

}  // namespace
