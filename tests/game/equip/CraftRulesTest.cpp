// The crafting and gem rules: missing materials, count lines, the auto-buy price, the
// purchase-wait text, the keep/wear warnings, piece lines, the picker's grid and the gem
// upgrade's rate and refusal.
#include <gtest/gtest.h>

#include <map>

#include "EquipFixture.h"
#include "game/equip/CraftRules.h"
#include "game/player/ItemData.h"
#include "server/tables/ItemTables.h"

namespace {

using namespace equip_test;
namespace craft = game::craft;

// Sets only what the rules read here. Each triple is category, item id, count: category 4 is
// kCoinItem, and {1, 0, n} stands for n money.
server::ItemMergeRecord recipe(std::vector<server::Triple> materials) {
  server::ItemMergeRecord r;
  r.id = 1;
  r.materials = std::move(materials);
  return r;
}

// The map is captured by value, so the returned function stays valid after the temporary passed in
// is gone. An id that is not listed counts as 0 held.
craft::CountFn counts(std::map<std::uint32_t, std::int64_t> held) {
  return [held](std::uint32_t id) {
    auto it = held.find(id);
    return it == held.end() ? std::int64_t{0} : it->second;
  };
}

// The cargo id picks the pricing: with 0 the offer is priced as system stock and percent plays no
// part, otherwise percent is the listing's own rate.
trans::SMarketMatch offer(std::uint32_t cargo, std::uint32_t item, std::uint32_t count, std::uint8_t percent) {
  trans::SMarketMatch m;
  m.cargo_id = cargo;
  m.coin = {c::kCoinItem, item, count};
  m.percent = percent;
  return m;
}

// The result carries the shortfall, not the recipe's count: 70002 needs 3 with 1 held and gives 2,
// while 70003 is not held at all and gives its full 1.
TEST(CraftRulesTest, MissingMaterialsAreTheShortItemsInRecipeOrder) {
  const auto r = recipe({{4, 70002, 3}, {1, 0, 500}, {4, 70001, 2}, {4, 70003, 1}});
  const auto missing = craft::missingMaterials(r, counts({{70002, 1}, {70001, 5}}));
  ASSERT_EQ(missing.size(), 2u);  // money is not tested here; 70001 is enough
  EXPECT_EQ(missing[0].objid, 70002u);
  EXPECT_EQ(missing[0].val, 2u);
  EXPECT_EQ(missing[0].cate, c::kCoinItem);
  EXPECT_EQ(missing[1].objid, 70003u);
  EXPECT_EQ(missing[1].val, 1u);
  // Holding exactly the needed count is enough, as 70002 and 70001 do here.
  EXPECT_TRUE(craft::missingMaterials(r, counts({{70002, 3}, {70001, 2}, {70003, 9}})).empty());
}

TEST(CraftRulesTest, MaterialLines) {
  // With offers held, the owned count is raised to the need but never lowered: 0 of 3 reads "3/3",
  // while 4 of 3 stays "4/3".
  struct Case {
    std::int64_t owned, need;
    bool offers;
    const char* text;
    bool enough, buy;
  } cases[] = {
      {1, 2, false, "1/2", false, true},
      {2, 2, false, "2/2", true, false},
      {5, 2, false, "5/2", true, false},
      {0, 3, true, "3/3", true, false},  // covered by the held offers
      {4, 3, true, "4/3", true, false},
  };
  for (const auto& k : cases) {
    const auto line = craft::materialLine(k.owned, k.need, k.offers);
    EXPECT_EQ(line.text, k.text);
    EXPECT_EQ(line.colour == craft::kEnough, k.enough) << k.text;
    EXPECT_EQ(line.buy, k.buy) << k.text;
  }
}

TEST(CraftRulesTest, OfferPricesAndThePanelPrice) {
  auto marketRow = [](double value) {
    server::MarketRecord row;
    row.item_id = 70001;
    row.value = value;
    return row;
  };
  // 40 x 3 x 250 % = 300; the percent of 0 in the offer is ignored.
  EXPECT_EQ(craft::offerPrice(offer(0, 70001, 3, 0), marketRow(40)), 300);    // system stock at 250 %
  // 40 x 3 x 120 % = 144.
  EXPECT_EQ(craft::offerPrice(offer(7, 70001, 3, 120), marketRow(40)), 144);  // a listing at its percent
  // 10 x 1 x 33 % = 3.3, which gives 3.
  EXPECT_EQ(craft::offerPrice(offer(7, 70001, 1, 33), marketRow(10)), 3);     // rounded down

  // Three item materials compete for two cells. The money entry sits between them to show that it
  // takes no cell and goes into the price instead.
  const auto r = recipe({{4, 70001, 2}, {1, 0, 100}, {4, 70002, 1}, {4, 70003, 1}});
  const auto row70001 = std::make_shared<server::MarketRecord>(marketRow(40));
  auto price = [row70001](std::uint32_t id) -> server::MarketPtr { return id == 70001 ? row70001 : nullptr; };
  auto view = craft::craftView(r, counts({{70001, 1}}), std::nullopt, price);
  ASSERT_EQ(view.cells.size(), 2u);  // two cells, no third
  EXPECT_EQ(view.cellItems, (std::vector<std::uint32_t>{70001, 70002}));
  EXPECT_EQ(view.cells[0].text, "1/2");
  // Without offers the price is the recipe's money alone, even though one cloth and the thread are
  // short.
  EXPECT_EQ(view.price, 100);
  // Offers held: the short cells count as covered, each offer with a market row adds.
  view = craft::craftView(r, counts({{70001, 1}}),
                          std::vector<trans::SMarketMatch>{offer(0, 70001, 1, 0), offer(3, 70002, 1, 100)}, price);
  EXPECT_EQ(view.cells[0].text, "2/2");
  EXPECT_FALSE(view.cells[0].buy);
  // The recipe's 100 money plus 40 x 1 x 250 % for the cloth.
  EXPECT_EQ(view.price, 100 + 100);  // 70002 has no market row
}

// The number of dots is the whole seconds modulo 3, so 1.9 still shows one dot and 3 starts again
// with none. 1'700'000'002 leaves 1 and shows one dot.
TEST(CraftRulesTest, PurchaseWaitDotsFollowTheClock) {
  EXPECT_EQ(craft::buyingText(0), "材料购买中");
  EXPECT_EQ(craft::buyingText(1.9), "材料购买中.");
  EXPECT_EQ(craft::buyingText(2), "材料购买中..");
  EXPECT_EQ(craft::buyingText(3), "材料购买中");
  EXPECT_EQ(craft::buyingText(1'700'000'002), "材料购买中.");
}

// The argument is the colour the player would end up with, 1 white and 2 green. The two texts
// differ in where [br] stands: after the comma when keeping, before it when wearing.
TEST(CraftRulesTest, WarningsNameTheColourKept) {
  EXPECT_EQ(craft::keepWornWarning(1), "你当前选择的装备品质为【白色】，[br]确定放弃更高品质的装备？");
  EXPECT_EQ(craft::wearNewWarning(2), "你当前选择的装备品质为【绿色】[br]，确定放弃更高品质的装备？");
}

// Rows hold four cells and the grid never drops below 8. Past that, cells equal the gems and the
// last row is not filled up: 9 gems give 9 cells in 3 rows.
TEST(CraftRulesTest, PickerGridHasTwoRowsAtLeast) {
  struct Case {
    std::size_t gems;
    int cells, rows;
  } cases[] = {{0, 8, 2}, {8, 8, 2}, {9, 9, 3}, {12, 12, 3}, {13, 13, 4}};
  for (const auto& k : cases) {
    const auto g = craft::pickerGrid(k.gems);
    EXPECT_EQ(g.cells, k.cells) << k.gems;
    EXPECT_EQ(g.rows, k.rows) << k.gems;
  }
}

// Rates are in ten-thousandths, so 3350 is 33.5 %, and a whole percentage is shown without
// decimals. The flag is the guarantee, which overrides the rate with 100 %.
TEST(CraftRulesTest, RateTextAndRefusals) {
  EXPECT_EQ(craft::successRateText(7500, false), "75%");
  EXPECT_EQ(craft::successRateText(3350, false), "33.5%");
  EXPECT_EQ(craft::successRateText(3350, true), "100%");
  EXPECT_EQ(craft::successRateText(0, false), "0%");

  struct Case {
    std::int64_t held, need;
    bool ticked;
    std::int64_t extraHeld, extraNeed;
    std::optional<std::string> refusal;
  } cases[] = {
      {2, 3, false, 0, 10, "宝石不足"},
      {2, 3, true, 99, 10, "宝石不足"},  // gems first
      {3, 3, true, 5, 10, "合成石不足"},
      {3, 3, false, 5, 10, std::nullopt},  // unticked, the guarantee is not needed
      {3, 3, true, 10, 10, std::nullopt},
  };
  for (const auto& k : cases)
    EXPECT_EQ(craft::upgradeRefusal(k.held, k.need, k.ticked, k.extraHeld, k.extraNeed), k.refusal);
  // 5 is kept, while 0 and 6 both fall back to frame 1.
  EXPECT_EQ(craft::frameIndex(0), 1);
  EXPECT_EQ(craft::frameIndex(6), 1);
  EXPECT_EQ(craft::frameIndex(5), 5);
}

// GoogleTest does not let TEST and TEST_F share a suite name, so the tests that need the loaded
// tables have their own.
struct CraftTablesTest : EquipFixture {};

TEST_F(CraftTablesTest, PieceLinesAndTexts) {
  loginAt(30);
  auto row = server::findItem(10101);  // main 1%100, 1%10; pool 2%10, 4%40
  ASSERT_TRUE(row);
  // Factors are ten-thousandths added to the base: main 100 x 1.255 gives 125 and 10 x 1.255 gives
  // 12, both rounded down. The secondary factor of 5000 multiplies by 1.5.
  auto p = piece(1, 10101, 2550);
  p.slave_attr_factor = 5000;
  // Positions in the pool count from 1, and the lines follow this list, not the pool: 2 picks 4%40
  // and gives 60, then 1 picks 2%10 and gives 15.
  p.slave_attrs = {2, 0, 9, 1};  // 0 and a position past the pool add nothing
  const auto lines = craft::pieceLines(p, *row);
  using Line = std::pair<std::string, std::int64_t>;
  EXPECT_EQ(lines, (std::vector<Line>{{"生命:", 125}, {"生命:", 12}, {"速度:", 60}, {"攻击强度:", 15}}));
  // The suit level comes first in panelTitle but second in panelType, after the slot.
  EXPECT_EQ(craft::panelTitle(2, 1), "T2布甲套装");
  EXPECT_EQ(craft::panelType(1, 2), "(头盔2阶)");
}

// 50008 comes before 50001 because the bag has it first; neither id nor level sorts the list. The
// armour gem and the cloth are left out for slot 1, and slot 2 finds only 52001.
TEST_F(CraftTablesTest, FittingGemsKeepTheBagOrder) {
  loginAt(40, {{}, {}, {stack(1, 50008, 1), stack(2, 52001, 4), stack(3, 70001, 2), stack(4, 50001, 3)}});
  const auto gems = craft::fittingGems(game::ItemData::getTable(c::kBagFuncCommon), 1);
  ASSERT_EQ(gems.size(), 2u);
  EXPECT_EQ(gems[0].item_id, 50008u);
  EXPECT_EQ(gems[1].item_id, 50001u);
  EXPECT_EQ(craft::fittingGems(game::ItemData::getTable(c::kBagFuncCommon), 2).size(), 1u);
}

}  // namespace
