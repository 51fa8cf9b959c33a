// The coin tip's default data: item rows from the design-table store, coin names from the
// currency table, and a coin tip opened through the tips manager with it.
#include "manager/ports/TipsCoins.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>

#include "WindowWorld.h"
#include "core/FileUtils.h"
#include "manager/ports/WindowMgrPorts.h"
#include "platform/engine/Director.h"
#include "server/StaticDataMgr.h"
#include "server/tables/ItemTables.h"
#include "support/TestRoot.h"
#include "ui/ports/CoinData.h"

namespace {

using manager::ports::StoreTipsCoins;

// Members are built in declaration order, so t must come first: files and director are references
// to objects placed in its root. No design-table store is created here, which lets each test
// decide whether and when one exists.
struct StoreWorld {
  testing_support::TestRoot t;
  core::FileUtils& files = t.root.emplace<core::FileUtils>(
      std::vector<std::filesystem::path>{GC_FIXTURES "/xls"}, std::filesystem::path());
  engine::Director& director = t.root.emplace<engine::Director>();
  StoreTipsCoins coins;
};

// A currency table that names only gold.
struct GoldOnly final : ui::CoinData {
  // The second argument is ignored, and any category but 3 yields nullopt, which the test of the
  // installed table sees as an empty name.
  std::optional<std::string> getCoinName(std::uint32_t cate, std::uint32_t) const override {
    if (cate == 3) return std::string("钻石");
    return std::nullopt;
  }
};

TEST(StoreTipsCoins, ItemRowsAreTheStoresSharedRows) {
  StoreWorld w;
  EXPECT_FALSE(w.coins.findItem(1001)) << "no store loaded yet";
  // The coin source was built before the store, so the lookups below succeed only because the
  // store is looked up at call time.
  w.t.root.emplace<server::StaticDataMgr>();

  std::optional<core::Value> helm = w.coins.findItem(1001);
  ASSERT_TRUE(helm);
  // The row travels as an opaque value holding a shared pointer, so two things can be null: the
  // cast result and the pointer inside it. Both are checked before the row is read.
  const server::ItemPtr* row = helm->opaqueAs<server::ItemPtr>();
  ASSERT_NE(row, nullptr);
  ASSERT_TRUE(*row);
  // Comparing addresses proves the row is shared with the store; a copy with equal fields would
  // fail here.
  EXPECT_EQ(row->get(), server::findItem(1001).get());
  EXPECT_EQ((*row)->name, std::optional<std::string>("Helm"));

  // An id without a row, zero and a negative id all give an empty result.
  for (int missing : {42, 0, -1}) EXPECT_FALSE(w.coins.findItem(missing)) << missing;
}

TEST(StoreTipsCoins, CoinNamesComeFromTheCurrencyTable) {
  StoreWorld w;
  w.t.root.emplace<server::StaticDataMgr>();
  // The default table: fixed currency names and item names from the store.
  EXPECT_EQ(w.coins.getCoinName(1, 0), "金币");
  EXPECT_EQ(w.coins.getCoinName(manager::TipsMgr::kCoinItem, 1051), "Badge");
  EXPECT_EQ(w.coins.getCoinName(manager::TipsMgr::kCoinItem, 42), "") << "no row, no name";
  // Item 1051 is named Badge under kCoinItem, so the empty name here shows that the category is
  // decisive.
  EXPECT_EQ(w.coins.getCoinName(-4, 1051), "");
  EXPECT_EQ(w.coins.getCoinName(manager::TipsMgr::kCoinItem, -1), "");
}

TEST(StoreTipsCoins, AnInstalledCurrencyTableIsTheOneAsked) {
  StoreWorld w;
  // No store is created in this test: the names come from the installed table alone.
  w.t.root.install<ui::CoinData>(std::make_unique<GoldOnly>());
  EXPECT_EQ(w.coins.getCoinName(3, 0), "钻石");
  // The default table names category 1 金币. An empty name here shows there is no falling back to it
  // once another table is installed.
  EXPECT_EQ(w.coins.getCoinName(1, 0), "");
}

// --- through the tips manager ------------------------------------------------------------

using TipsLayers = window_test::SceneLayers;

// It is a window, so it can be opened by name, and a renderer, so it can be handed data. Data is
// appended, which makes the size of received the number of deliveries; the extra value is dropped.
class KeepingTips : public ui::UIWindow, public manager::TipsRender {
 public:
  void setData(const core::Value& data, const core::Value&) override { received.push_back(data); }
  std::vector<core::Value> received;
};

TEST(StoreTipsCoins, CoinTipsOfItemsCarryTheRowAndOthersTheName) {
  window_test::WindowWorld w;
  w.files.addSearchPath(GC_FIXTURES "/xls", true);  // ahead of the packaged tables
  w.t.root.emplace<server::StaticDataMgr>();
  auto& layers = w.t.root.install<manager::WindowLayersPort>(std::make_unique<TipsLayers>());
  layers.scene = w.scene;
  auto& tips = w.t.root.emplace<manager::TipsMgr>();
  w.t.root.install<manager::TipsCoinPort>(std::make_unique<StoreTipsCoins>());
  tips.registerTipsRender(manager::TipsMgr::TYPE_ITEM,
                          ui::createUIClassEx<KeepingTips>("TipsItem"));
  tips.registerTipsRender(manager::TipsMgr::TYPE_STRING,
                          ui::createUIClassEx<KeepingTips>("TipsString"));

  tips.showTips({0, 0}, manager::TipsMgr::TYPE_COIN,
                core::Value::object({{"cate", manager::TipsMgr::kCoinItem}, {"objid", 42}}));
  // 0.06 s is long enough for a tip with a row to open, as the next request shows, so a closed
  // window here means a refusal and not a delay.
  w.seconds(0.06);
  EXPECT_FALSE(w.pop.getIsShow("TipsItem")) << "an item without a row opens no tip";

  tips.showTips({0, 0}, manager::TipsMgr::TYPE_COIN,
                core::Value::object({{"cate", manager::TipsMgr::kCoinItem}, {"objid", 1051}}));
  w.seconds(0.06);
  auto item = std::dynamic_pointer_cast<KeepingTips>(w.pop.getWindow("TipsItem"));
  ASSERT_TRUE(item);
  ASSERT_EQ(item->received.size(), 1u);
  const server::ItemPtr* row = item->received[0].opaqueAs<server::ItemPtr>();
  ASSERT_TRUE(row && *row);
  // The tip gets the store's own row, not a copy and not the request object with its cate and
  // objid.
  EXPECT_EQ(row->get(), server::findItem(1051).get());

  // Category 1 is no item, so the request becomes a text: the name 金币, an asterisk and the val
  // 250.
  tips.showTips({0, 0}, manager::TipsMgr::TYPE_COIN,
                core::Value::object({{"cate", 1}, {"objid", 0}, {"val", 250}}));
  w.seconds(0.06);
  auto text = std::dynamic_pointer_cast<KeepingTips>(w.pop.getWindow("TipsString"));
  ASSERT_TRUE(text);
  ASSERT_EQ(text->received.size(), 1u);
  EXPECT_EQ(text->received[0].stringOr(""), "金币*250");
}

}  // namespace
