// Recharge, the weekly VIP packs and the market's batch match against the stand-ins, after
// the whole road into the main city with the established account (VIP 2 with 900
// experience, 1880 diamonds, purchases of 6, 68 and 6 yuan, no month card): the recharge
// window's taps go through the desktop platform's stand-in payment to the account
// stand-in's pay callback, and the game stand-in credits them.
#include <gtest/gtest.h>
#include <httplib.h>

#include <nlohmann/json.hpp>

#include <ctime>
#include <fstream>
#include <sstream>

#include "DemoWorld.h"
#include "core/Command.h"
#include "core/Config.h"
#include "game/player/GameData.h"
#include "game/vip/view/VipActivityUI.h"
#include "game/vip/view/VipPayUI.h"
#include "manager/MsgBox.h"
#include "manager/PopMgr.h"
#include "platform/sdk/PayOrder.h"
#include "support/ScratchDir.h"
#include "trans/gen/Constants.h"
#include "trans/gen/Records.h"
#include "ui/ControlEdits.h"

namespace {

namespace c = trans::consts;

std::string readText(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

struct PayOverTheWireTest : testing_support::DemoWorld {
  PayOverTheWireTest() : DemoWorld("pay_e2e") {}
  manager::PopMgr& pop() { return *client->services().find<manager::PopMgr>(); }
  trans::SUserData& user() { return game::gameData().user; }
  std::size_t callbacks() const {
    std::size_t n = 0;
    for (const auto& r : account.requests()) n += r.find("/pay_callback.php") != std::string::npos ? 1 : 0;
    return n;
  }
  std::size_t logged(const std::string& text) const {
    std::size_t n = 0;
    for (const auto& l : gameLog) n += l.find(text) != std::string::npos ? 1 : 0;
    return n;
  }
  std::shared_ptr<game::VipPayUI> payWindow() {
    core::command().run("ui show", {std::string(game::VipPayUI::kName), std::int64_t{manager::SPECIAL}});
    std::shared_ptr<game::VipPayUI> w;
    until([&] {
      if (pop().getIsShow(game::VipPayUI::kName))
        w = std::dynamic_pointer_cast<game::VipPayUI>(pop().getWindow(game::VipPayUI::kName));
      return w && !w->entries.empty();
    });
    return w;
  }
  // Taps the entry of the offer at that price and confirms the purchase.
  bool buy(game::VipPayUI& w, std::uint32_t price) {
    for (const auto& e : w.entries) {
      if (!e->data || e->data->pay.value_or(0) != price) continue;
      e->onTap();
      std::shared_ptr<manager::MsgBoxWindow> box;
      if (!until([&] { return (box = manager::msgBox().window(manager::MsgBox::MSG_BOX)) != nullptr; })) return false;
      box->onButtonClick(true);
      return true;
    }
    return false;
  }
  // Posts a body to the account stand-in's pay callback: (status, body).
  std::pair<int, std::string> post(const std::string& body) {
    httplib::Client http("127.0.0.1", account.port());
    auto res = http.Post("/platform/desktop/pay_callback.php", body, "application/json");
    return res ? std::pair{res->status, res->body} : std::pair{0, std::string()};
  }
  std::string key() {
    std::string k = readText(GC_SOURCE_DIR "/demo/account/pay_key");
    while (!k.empty() && (k.back() == '\n' || k.back() == '\r')) k.pop_back();
    return k;
  }
  static std::string orderBody(const std::string& id, std::uint32_t rid, double price, const std::string& key) {
    sdk::pay_order::Order o;
    o.id = id;
    o.rid = rid;
    o.product = "60钻石";
    o.price = price;
    o.extra = "{\"rid\":" + std::to_string(rid) + ",\"name\":\"x\"}";
    return sdk::pay_order::sealed(sdk::pay_order::payloadOf(o), key);
  }
};

TEST_F(PayOverTheWireTest, APackAndACardRechargedThroughTheWindowReachTheirLevelBonusAndCard) {
  ASSERT_TRUE(intoTheCity());
  ASSERT_EQ(user().simple.vip_level, 2u);
  ASSERT_EQ(user().coin.gold, 1880u);
  auto w = payWindow();
  ASSERT_NE(w, nullptr);

  // 128 yuan, the first of that price: 1280 diamonds and the first-purchase bonus 1280;
  // 1280 experience over 900 passes VIP 2's 2000 to VIP 3 with 180 left.
  ASSERT_TRUE(buy(*w, 128));
  ASSERT_TRUE(answered("paid order desk-"));
  ASSERT_TRUE(until([&] { return user().pay_info.pay_count == 4; }));
  EXPECT_EQ(user().coin.gold, 1880u + 1280 + 1280);
  EXPECT_EQ(user().simple.vip_level, 3u);
  EXPECT_EQ(user().simple.vip_xp, 180u);
  EXPECT_EQ(user().pay_info.pay_sum, 80u + 128);
  ASSERT_EQ(user().pay_list.size(), 4u);
  EXPECT_EQ(user().pay_list.back().price, 128u);
  EXPECT_GT(user().pay_list.back().uid, 900003u);  // a fresh order number
  EXPECT_TRUE(user().month_card_list.empty());

  // The month card of 25 yuan: 250 diamonds, no bonus, a card running 30 days.
  ASSERT_TRUE(buy(*w, 25));
  ASSERT_TRUE(until([&] { return !user().month_card_list.empty(); }));
  ASSERT_TRUE(until([&] { return user().pay_info.pay_count == 5; }));
  EXPECT_EQ(user().coin.gold, 1880u + 1280 + 1280 + 250);
  EXPECT_EQ(user().simple.vip_xp, 180u + 250);
  EXPECT_EQ(user().month_card_list[0].price, 25u);
  const auto now = static_cast<std::uint32_t>(std::time(nullptr));
  EXPECT_GT(user().month_card_list[0].deadline, now + 29 * 86400);
  EXPECT_LE(user().month_card_list[0].deadline, now + 31 * 86400);
  EXPECT_EQ(callbacks(), 2u);

  // Purchases switched off at login: a tap asks nothing and sends nothing.
  core::config().login_data["pay"] = 0;
  for (const auto& e : w->entries)
    if (e->data && e->data->pay.value_or(0) == 6) e->onTap();
  for (int i = 0; i < 30; ++i) until([] { return true; });
  EXPECT_EQ(manager::msgBox().window(manager::MsgBox::MSG_BOX), nullptr);
  EXPECT_EQ(callbacks(), 2u);
  EXPECT_EQ(user().pay_info.pay_count, 5u);
  EXPECT_TRUE(errors.empty()) << ::testing::PrintToString(errors);
}

// The 6-yuan row gives bonuses 60 and 6 and no third cell, which reads as 0: the account has
// bought at that price twice, so its entry shows no bonus and the stand-in credits none.
TEST_F(PayOverTheWireTest, TheThirdPurchaseOfARowWithTwoBonusesGetsNone) {
  ASSERT_TRUE(intoTheCity());
  auto w = payWindow();
  ASSERT_NE(w, nullptr);
  game::PayRender* six = nullptr;
  for (const auto& e : w->entries)
    if (e->data && e->data->pay.value_or(0) == 6) six = e.get();
  ASSERT_NE(six, nullptr);
  auto give = ui::fieldIn(six->node, "txt_give");
  ASSERT_TRUE(give);
  EXPECT_FALSE(give->isVisible());

  ASSERT_TRUE(buy(*w, 6));
  ASSERT_TRUE(until([&] { return user().pay_info.pay_count == 4; }));
  for (int i = 0; i < 30; ++i) until([] { return true; });
  EXPECT_EQ(user().coin.gold, 1880u + 60);
  EXPECT_TRUE(errors.empty()) << ::testing::PrintToString(errors);
}

TEST_F(PayOverTheWireTest, ARepeatedOrderIsCreditedOnceAndABadOneIsRefusedWithNothingCredited) {
  ASSERT_TRUE(intoTheCity());
  const std::string k = key();
  ASSERT_FALSE(k.empty());
  const std::string body = orderBody("test-order-1", 5150, 30, k);
  const auto first = post(body);
  EXPECT_EQ(first.first, 200);
  EXPECT_NE(first.second.find("\"success\":true"), std::string::npos);
  const auto again = post(body);
  EXPECT_EQ(again.first, 200);
  EXPECT_NE(again.second.find("repeated"), std::string::npos);
  // The first purchase of 30 yuan: 300 diamonds and the first-purchase bonus, 300.
  ASSERT_TRUE(until([&] { return user().pay_info.pay_count == 4; }));

  auto outer = nlohmann::json::parse(orderBody("test-order-2", 5150, 6, k));
  auto raised = outer;
  auto inner = nlohmann::json::parse(raised["payload"].get<std::string>());
  inner["price"] = 648;
  raised["payload"] = inner.dump();
  auto unsigned_ = outer;
  unsigned_.erase("sign");
  struct Case {
    const char* what;
    std::string body;
    int status;
  };
  const std::vector<Case> refused = {
      {"price changed after signing", raised.dump(), 403},
      {"no signature", unsigned_.dump(), 403},
      {"another key", orderBody("test-order-3", 5150, 6, k + "x"), 403},
      {"bad JSON", "{\"payload\":", 403},
      {"unknown role", orderBody("test-order-4", 4242, 6, k), 400},
      {"no offer at that price", orderBody("test-order-5", 5150, 7, k), 400},
  };
  for (const auto& c : refused) {
    const auto r = post(c.body);
    EXPECT_EQ(r.first, c.status) << c.what;
    EXPECT_NE(r.second.find("\"success\":false"), std::string::npos) << c.what;
  }
  for (int i = 0; i < 60; ++i) until([] { return true; });
  EXPECT_EQ(user().pay_info.pay_count, 4u);
  EXPECT_EQ(user().pay_info.pay_sum, 110u);
  EXPECT_EQ(user().coin.gold, 1880u + 300 + 300) << ::testing::PrintToString(gameLog);
  EXPECT_EQ(logged("paid order"), 1u);
  // Only the one order reached the game stand-in's file.
  EXPECT_EQ(readText(standin::paidOrdersFile(issued)), "test-order-1 5150 30\n");
}

// The account stand-in honours the login's pay switch: the order of an account whose
// purchases are switched off is refused and written nowhere; another account's goes on.
TEST(PayCallback, AnAccountWithPurchasesSwitchedOffIsRefused) {
  namespace fs = std::filesystem;
  const fs::path dir = testing_support::scratchDir("pay_switch");
  const fs::path data = dir / "demo/account";
  fs::create_directories(data);
  fs::create_directory_symlink(GC_SOURCE_DIR "/res", dir / "res");  // the Pay rows, two folders up
  fs::copy_file(GC_SOURCE_DIR "/demo/account/pay_key", data / "pay_key");
  auto accounts = nlohmann::json::parse(readText(GC_SOURCE_DIR "/demo/account/accounts.json"));
  for (auto& a : accounts) {
    if (a.value("rid", 0u) == 5150) a["pay"] = 0;
  }
  std::ofstream(data / "accounts.json") << accounts.dump();
  standin::AccountServer server(data.string());
  const std::string issued = (dir / "issued").string();
  server.setIssuedFile(issued);
  std::string key = readText(data / "pay_key");
  while (!key.empty() && (key.back() == '\n' || key.back() == '\r')) key.pop_back();

  const auto off = server.payCallback(PayOverTheWireTest::orderBody("switch-1", 5150, 6, key));
  EXPECT_EQ(off.status, 403);
  EXPECT_NE(off.body.find("\"success\":false"), std::string::npos);
  const auto on = server.payCallback(PayOverTheWireTest::orderBody("switch-2", 5151, 6, key));
  EXPECT_EQ(on.status, 200) << on.note;
  EXPECT_EQ(readText(standin::paidOrdersFile(issued)), "switch-2 5151 6\n");
  fs::remove_all(dir);
}

TEST_F(PayOverTheWireTest, AVipPackIsBoughtOnceAWeek) {
  ASSERT_TRUE(intoTheCity());
  core::command().run(game::VipActivityUI::kShowCommand, {});
  std::shared_ptr<game::VipActivityUI> w;
  ASSERT_TRUE(until([&] {
    if (pop().getIsShow(game::VipActivityUI::kName))
      w = std::dynamic_pointer_cast<game::VipActivityUI>(pop().getWindow(game::VipActivityUI::kName));
    return w != nullptr;
  }));
  ASSERT_TRUE(answered("PQVipTimeLimitShopWeek: week 1"));
  w->select(2);
  // VIP 2's pack of week 1: 100 diamonds for 110 diamonds, 3 of item 20101 and 30000 money.
  const auto money = user().coin.money;
  w->offer.onBuy(2, game::VipActivityUI::kName);
  ASSERT_TRUE(answered("PQVipTimeLimitShopBuy level 2 x1: bought"));
  ASSERT_TRUE(until([&] { return !user().viptimelimit_goods_list.empty(); }));
  const auto& record = user().viptimelimit_goods_list[0];
  EXPECT_EQ(record.vip_package_id, 2u);
  EXPECT_EQ(record.buyed_count, 1u);
  EXPECT_GT(record.next_buy_time, static_cast<std::uint32_t>(std::time(nullptr)));
  ASSERT_TRUE(until([&] { return user().coin.gold == 1880u - 100 + 110; }));
  EXPECT_EQ(user().coin.money, money + 30000);

  // Bought out: the window sends nothing, and the stand-in refuses a request sent anyway.
  w->offer.onBuy(2, game::VipActivityUI::kName);
  for (int i = 0; i < 30; ++i) until([] { return true; });
  EXPECT_EQ(logged("PQVipTimeLimitShopBuy level 2"), 1u);
  run("buy_list request", {2, 1});
  ASSERT_TRUE(answered("PQVipTimeLimitShopBuy level 2 x1: refused (bought out)"));
  run("buy_list request", {5, 1});
  ASSERT_TRUE(answered("PQVipTimeLimitShopBuy level 5 x1: refused (VIP level too low)"));
  for (int i = 0; i < 30; ++i) until([] { return true; });
  EXPECT_EQ(user().coin.gold, 1880u - 100 + 110);
  EXPECT_EQ(user().viptimelimit_goods_list.size(), 1u);
}

TEST_F(PayOverTheWireTest, ABatchMatchCoversACraftingShortageFromTheCheapestLots) {
  ASSERT_TRUE(intoTheCity());
  std::vector<trans::PRMarketBatchMatch> replies;
  auto h = core::EventMgr::handler([&](const core::Value& v, const core::EventName&) {
    if (const auto* r = v.opaqueAs<trans::PRMarketBatchMatch>()) replies.push_back(*r);
  });
  core::eventMgr().addListener(core::EventType::MarketBatchMatch, h);
  // 12 of 61004: the two lots at 90 % (6 and 4), then 2 of the one at 110 %; 3 of 61002.
  core::command().run("auction match list",
                      {core::Value::opaque(std::vector<trans::S3UInt32>{{c::kCoinItem, 61004, 12}, {c::kCoinItem, 61002, 3}})});
  ASSERT_TRUE(until([&] { return replies.size() == 1; }));
  EXPECT_EQ(replies[0].result, 0u);
  std::vector<std::tuple<std::uint32_t, std::uint32_t, std::uint32_t>> lots;
  for (const auto& m : replies[0].cargos) lots.emplace_back(m.cargo_id, m.coin.objid, m.coin.val);
  EXPECT_EQ(lots, (std::vector<std::tuple<std::uint32_t, std::uint32_t, std::uint32_t>>{
                      {9001, 61004, 6}, {9002, 61004, 4}, {9003, 61004, 2}, {9005, 61002, 3}}));

  // More than the market holds of 61002 (its one lot of 5): refused, no lots.
  core::command().run("auction match list",
                      {core::Value::opaque(std::vector<trans::S3UInt32>{{c::kCoinItem, 61002, 6}})});
  ASSERT_TRUE(until([&] { return replies.size() == 2; }));
  EXPECT_EQ(replies[1].result, trans::err::kErrMarketCargoNotEnough);
  EXPECT_TRUE(replies[1].cargos.empty());
  core::eventMgr().removeListener(core::EventType::MarketBatchMatch, h);
}

}  // namespace
