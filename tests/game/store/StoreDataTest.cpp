// The shop model: the lists of a full build, count updates of the current kind, the daily
// list, the replies, the commands and what logout empties.
#include <gtest/gtest.h>

#include "../player/RulesFixture.h"
#include "core/EventMgr.h"
#include "core/EventType.h"
#include "game/hud/ports/HudPorts.h"
#include "game/player/ports/RuleNeighbours.h"
#include "game/store/StoreData.h"

namespace {

using game::ShopList;
using game::StoreData;
using Type = game::StoreData::Type;

// Reduces a list to its ids in list order, so one comparison checks content, order, duplicates and
// length together.
std::vector<std::uint32_t> ids(const ShopList& l) {
  std::vector<std::uint32_t> out;
  for (const auto& e : l) out.push_back(e.id);
  return out;
}

// Runs the real store feature on the xls-store tables and records what it dispatches. heard keeps
// the event names in order; payload keeps the last ShopList that came with an event.
struct StoreDataTest : player_test::RulesFixture {
  StoreDataTest() {
    core::use<core::FileUtils>().addSearchPath(GC_FIXTURES "/xls-store", true);
    game::registerFeature(t.root, "store");
    store = &game::storeData();
    // One recorder serves six events. An event whose value holds no ShopList adds its name to
    // heard but leaves payload as the earlier event set it, so a test must tie payload to an event
    // it expects.
    for (auto e : {core::EventType::ShowMeiriStore, core::EventType::UpdateStoreDataXZ, core::EventType::UpdateStoreDataYX,
                   core::EventType::UpdateStoreDataDJ, core::EventType::UpdateStoreDataGH, core::EventType::UpdataXZCount}) {
      auto h = core::EventMgr::handler([this](const core::Value& v, const core::EventName& n) {
        heard.push_back(n);
        if (const auto* l = v.opaqueAs<ShopList>()) payload = *l;
      });
      // Name and handler are kept as a pair because the destructor passes both back to take the
      // listener off.
      listeners.emplace_back(e, h);
      core::eventMgr().addListener(e, h);
    }
  }
  // The handlers capture this. Left registered, they would write into a destroyed fixture on the
  // next dispatch.
  ~StoreDataTest() override {
    for (auto& [e, h] : listeners) core::eventMgr().removeListener(e, h);
  }
  // Log entries are id, day's count, lifetime count: 101 has 0 today and 3 in total, 201 has 2
  // today and 9 in total. Mystery goods are id and bought count. Of the three, 301 alone reaches
  // the daily list; 302 and 9999 are filtered out.
  void login() {
    auto u = account();
    u.shop_log = {{101, 0, 3}, {201, 2, 9}};
    u.mystery_goods_list = {{301, 1}, {302, 0}, {9999, 0}};
    u.other.single_arena_win_times = 7;
    loginWith(u);
  }
  StoreData* store = nullptr;
  std::vector<core::EventName> heard;
  ShopList payload;
  std::vector<std::pair<core::EventName, core::EventMgr::Handler>> listeners;
};

// Checks one full build field by field. The medal goods are split by medal type into sub-lists 1
// to 4, while the other kinds have one list each.
TEST_F(StoreDataTest, AFullBuildFillsEveryListFromTheTable) {
  login();
  store->updateData();
  const auto& xz = store->getXZData();
  EXPECT_EQ(ids(xz[1]), (std::vector<std::uint32_t>{101}));  // 104 has no item row
  EXPECT_EQ(ids(xz[2]), (std::vector<std::uint32_t>{102}));
  EXPECT_TRUE(xz[3].empty() && xz[4].empty());               // 103's medal type 5 is no list
  const auto& medal = xz[1][0];
  EXPECT_EQ(medal.name, "体力药水");
  EXPECT_EQ(medal.bgid, 2);
  EXPECT_EQ(medal.type, 16u);  // the category of the former price
  EXPECT_EQ(medal.xunzhan, 300);
  EXPECT_EQ(medal.buyedcount, 3u);  // lifetime count while the day's is 0
  EXPECT_EQ(medal.limitcount, 5);
  EXPECT_EQ(medal.hislimit, 20);
  EXPECT_EQ(medal.serverlimit, 100);
  EXPECT_EQ(medal.winlimit, 3);

  ASSERT_EQ(ids(store->getYXData()), (std::vector<std::uint32_t>{201, 202}));
  EXPECT_EQ(store->getYXData()[0].name, "钻石");
  EXPECT_EQ(store->getYXData()[0].bgid, 1);
  EXPECT_EQ(store->getYXData()[0].buyedcount, 2u);  // the day's count first
  EXPECT_EQ(store->getYXData()[1].leixin, 99u);
  EXPECT_EQ(ids(store->getDJData()), (std::vector<std::uint32_t>{401}));
  EXPECT_EQ(store->getDJData()[0].money, 500);
  EXPECT_EQ(store->getDJData()[0].xunzhan, 0);
  EXPECT_EQ(ids(store->getGHData()), (std::vector<std::uint32_t>{501}));
  EXPECT_EQ(store->getGHData()[0].name, "布甲白符");
  EXPECT_EQ(ids(store->getJJData()), (std::vector<std::uint32_t>{601}));
  EXPECT_EQ(ids(store->getMDData()), (std::vector<std::uint32_t>{701}));
  // The 7 is single_arena_win_times of the login record, not a table value.
  EXPECT_EQ(store->getWinTime(), 7u);

  // The daily list came from the record: only item, totem and rune goods with a row.
  ASSERT_EQ(ids(store->getMRData()), (std::vector<std::uint32_t>{301}));
  const auto& daily = store->getMRData()[0];
  EXPECT_EQ(daily.oldmoney, 100);
  EXPECT_EQ(daily.nowmoney, 80);
  EXPECT_EQ(daily.buyedcount, 1u);
  EXPECT_EQ(daily.limitcount, 1);
  // Login and full build together raise one event, that of the daily list. Filling the other lists
  // announces nothing.
  EXPECT_EQ(heard, (std::vector<core::EventName>{core::EventType::ShowMeiriStore}));
  // Rows that fit no list, such as 103 and 104, are dropped without an error being logged.
  EXPECT_TRUE(errors().empty());
}

// Each reply updates the log first, then rebuilds according to StoreDataType, which the test sets
// before delivering. UpdataXZCount follows in each case, whatever the kind.
TEST_F(StoreDataTest, LogRepliesRebuildOnlyTheCurrentKind) {
  login();
  store->updateData();
  // Drops the daily list's event from login and build, so the exact comparisons below see the
  // reply's events alone.
  heard.clear();
  trans::PRShopLogSet one;
  one.log = {201, 4, 10};
  store->StoreDataType = Type::YX;
  link->deliver(one);
  frames(1);
  EXPECT_EQ(heard, (std::vector<core::EventName>{core::EventType::UpdateStoreDataYX, core::EventType::UpdataXZCount}));
  EXPECT_EQ(ids(payload), (std::vector<std::uint32_t>{201, 202}));
  // The entry {201, 4, 10} has a day's count, so 4 is shown and not the lifetime 10.
  EXPECT_EQ(payload[0].buyedcount, 4u);
  EXPECT_EQ(data->user.shop_log.size(), 2u);  // replaced, not added

  // The medal kind announces the sub-list shown; other lists keep their entries.
  heard.clear();
  store->StoreDataType = Type::XZ;
  store->TypeXZ = 1;
  trans::PRShopLog many;
  // 101 replaces its entry, 601 and 501 are new: the two entries of 101 and 201 grow to four.
  many.log = {{101, 1, 4}, {601, 1, 1}, {501, 1, 1}};
  link->deliver(many);
  frames(1);
  EXPECT_EQ(data->user.shop_log.size(), 4u);
  // Just the first event is compared here, as the currency box's event comes after it.
  EXPECT_EQ(heard.front(), core::EventType::UpdateStoreDataXZ);
  ASSERT_EQ(ids(payload), (std::vector<std::uint32_t>{101}));
  // The day's count was 0 at login, so the lifetime 3 was shown. Now it is 1 and wins over the new
  // lifetime 4.
  EXPECT_EQ(payload[0].buyedcount, 1u);
  EXPECT_EQ(store->getJJData()[0].buyedcount, 1u);  // achievement lists always rebuilt
  EXPECT_EQ(store->getGHData()[0].buyedcount, 0u);  // the guild list waits for a full build

  // The daily kind rebuilds no list: only the currency box's event follows.
  heard.clear();
  store->StoreDataType = Type::MR;
  trans::PRShopBuy refused;
  // Status 0 is a refused purchase. It still goes through the count update, which is why an event
  // is heard at all.
  refused.status = 0;
  refused.id = 301;
  link->deliver(refused);
  frames(1);
  EXPECT_EQ(heard, (std::vector<core::EventName>{core::EventType::UpdataXZCount}));
  EXPECT_EQ(ids(store->getXZData()[1]), (std::vector<std::uint32_t>{101}));

  // A sub-list number outside 1 to 4 announces an empty list.
  store->StoreDataType = Type::XZ;
  store->TypeXZ = 9;
  // A single default entry is put in first. The check below then passes only if an event really
  // delivered an empty list, not because payload was empty already.
  payload = {{}};
  store->updateCount();
  EXPECT_TRUE(payload.empty());
}

// The daily list has its own source: a reply replaces it whole, and later full builds leave it
// alone. Logout clears lists and win count but keeps the selection fields, so code that relies on
// a fresh selection after a new login has to set it.
TEST_F(StoreDataTest, NewDailyGoodsReplaceTheListAndLogoutEmptiesOnlyTheLists) {
  login();
  store->updateData();
  trans::PRShopMysteryGoods fresh;
  // 301 is missing from the reply and disappears; 302 is filtered out here just as it was from the
  // login record.
  fresh.goods_list = {{101, 0}, {302, 0}};
  link->deliver(fresh);
  frames(1);
  EXPECT_EQ(ids(store->getMRData()), (std::vector<std::uint32_t>{101}));
  store->updateData();  // a full build keeps the model's daily list
  EXPECT_EQ(ids(store->getMRData()), (std::vector<std::uint32_t>{101}));

  // Each of the five fields gets a value that can be recognised after the logout, so a reset of
  // one of them would show.
  store->SelectType = Type::GH;
  store->StoreDataType = Type::DJ;
  store->TypeXZ = 3;
  store->Achieve = "JJ";
  store->isShowAuto = false;
  core::eventMgr().dispatch(core::EventType::UserLogout);
  EXPECT_TRUE(store->getMRData().empty() && store->getYXData().empty() && store->getXZData()[1].empty());
  EXPECT_EQ(store->getWinTime(), 0u);
  EXPECT_EQ(store->SelectType, Type::GH);
  EXPECT_EQ(store->StoreDataType, Type::DJ);
  EXPECT_EQ(store->TypeXZ, 3);
  EXPECT_EQ(store->Achieve, "JJ");
  EXPECT_FALSE(store->isShowAuto);
}

// Covers the ways in from outside the shop: the bottom bar's port, the jump port and the commands.
// The commands turn their arguments into requests and refuse bad ones before anything is sent.
TEST_F(StoreDataTest, PortsAndCommands) {
  login();
  // The bottom bar's red point builds the lists and is never shown.
  EXPECT_FALSE(game::hud::ports::hudStorePort().getStoreRedPoint());
  // The test never calls updateData itself, so this list exists as a side effect of asking for the
  // red point.
  EXPECT_EQ(ids(store->getXZData()[1]), (std::vector<std::uint32_t>{101}));
  game::ports::shopJumpPort().setSelectType(game::ports::ShopJumpPort::DJ);
  game::ports::shopJumpPort().setYongqiflag(true);
  EXPECT_EQ(store->SelectType, Type::DJ);
  EXPECT_TRUE(store->yongqiflag);

  // Arguments are the goods id, then the count, both as 64-bit integers.
  core::command().run(StoreData::kBuy, {std::int64_t{101}, std::int64_t{2}});
  ASSERT_TRUE(link->last<trans::PQShopBuy>());
  EXPECT_EQ(link->last<trans::PQShopBuy>()->id, 101u);
  EXPECT_EQ(link->last<trans::PQShopBuy>()->count, 2u);
  core::command().run(StoreData::kRefreshDaily);
  core::command().run(StoreData::kLog);
  // Starts from another kind so that the DJ found afterwards can only come from the tomb refresh
  // command.
  store->StoreDataType = Type::XZ;
  core::command().run(StoreData::kRefreshTomb);
  EXPECT_EQ(store->StoreDataType, Type::DJ);
  EXPECT_EQ(link->count("PQShopRefresh"), 1u);
  EXPECT_EQ(link->count("PQShopLog"), 1u);
  EXPECT_EQ(link->count("PQShopTombRefresh"), 1u);
  // Three bad calls follow: no count, a count of 0, and an id given as text. None sends a request
  // and each logs one error, hence 3.
  const auto before = link->sent().size();
  core::command().run(StoreData::kBuy, {std::int64_t{101}});
  core::command().run(StoreData::kBuy, {std::int64_t{101}, std::int64_t{0}});
  core::command().run(StoreData::kBuy, {std::string("101"), std::int64_t{1}});
  EXPECT_EQ(link->sent().size(), before);
  EXPECT_EQ(errors().size(), 3u);
}

}  // namespace
