/*
 * Builds a player root with the friend, guild and store features and gives the shop tests their
 * common steps. A test takes shopper(), changes the copy, sends it with loginAt() and then opens
 * the shop; later changes go through setClock(), setVar() or joinGuild(). Requests are read back
 * from the fake link, where they add up over the whole test.
 */
#pragma once
// The player root with the shop and guild features over the goods of
// tests/fixtures/xls-shopwin (every shop kind, limits, achievement conditions, guild ranges,
// auto-sell items), the shop's layouts from res/ and helpers to log in at an hour.
#include "../player/RulesFixture.h"
#include "core/EventType.h"
#include "core/FileUtils.h"
#include "game/guild/GuildData.h"
#include "game/player/VarData.h"
#include "game/store/StoreData.h"
#include "game/store/view/StoreDialogs.h"
#include "game/store/view/StoreUI.h"
#include "platform/engine/ui/Text.h"
#include "trans/gen/Constants.h"

namespace shop_test {

namespace c = trans::consts;

class ShopFixture : public player_test::RulesFixture {
 protected:
  static constexpr std::uint32_t kGuild = 77;

  // The goods' search path goes in first, so a lookup made while the features register already
  // finds it. The store pointer is borrowed, never deleted here.
  ShopFixture() {
    core::use<core::FileUtils>().addSearchPath(GC_FIXTURES "/xls-shopwin", true);
    game::registerFeature(t.root, "friend");
    game::registerFeature(t.root, "guild");
    game::registerFeature(t.root, "store");
    store = &game::storeData();
  }

  trans::SUserData shopper() {
    auto u = account();
    u.simple.team_level = 30;
    u.coin.medal = 100;
    u.coin.tomb = 1000;
    u.coin.gold = 50;
    u.coin.guild_contribute = 200;
    u.other.single_arena_win_times = 7;
    return u;
  }
  void loginAt(const trans::SUserData& u, int hour = 10, int minute = 0, int second = 0) {
    const auto at = data->parseServerTime(2026, 3, 10, hour, minute, second);
    player_test::deliverLogin(*link, kRole, u, static_cast<std::uint32_t>(at));
    frames(2);
  }
  // Runs no frame: a label shows the new time only after a tick() or a wait.
  void setClock(int hour, int minute = 0, int second = 0) {
    data->setServerTime(data->parseServerTime(2026, 3, 10, hour, minute, second), 0, 0, data->getOpenTime());
  }
  // The value is written before the event goes out, so a listener that reads it at once gets the
  // new one.
  void setVar(const std::string& key, std::uint32_t value) {
    game::VarData::getVarData()[key].value = value;
    core::eventMgr().dispatch(core::EventType::UserVarUpdate, core::Value(key));
  }
  void joinGuild(std::uint16_t level) {
    trans::PRGuildSimple r;
    r.data.guid = kGuild;
    r.data.level = level;
    link->deliver(r);
    frames(1);
  }

  std::shared_ptr<game::Store> openStore() {
    show(game::Store::kName);
    return window<game::Store>(game::Store::kName);
  }
  // A window not shown gives null, so a test can check that a dialog has closed.
  template <class W>
  std::shared_ptr<W> dialog() {
    return pop->getIsShow(W::kName) ? window<W>(W::kName) : nullptr;
  }
  // A touch held that long on the node, released where it began.
  void hold(const engine::NodePtr& node, double secondsHeld) {
    // A failed ASSERT leaves only hold(); the calling test runs on.
    ASSERT_NE(node, nullptr);
    const engine::Size s = node->getContentSize();
    const auto at = node->convertToWorldSpace({s.width / 2, s.height / 2});
    engine::director().injectTouchBegan(0, at);
    seconds(secondsHeld);
    engine::director().injectTouchEnded(0, at);
    frames(1);
  }
  // The "?" keeps a missing label from passing as an empty one.
  static std::string textOf(const engine::NodePtr& n) {
    auto t = std::dynamic_pointer_cast<engine::ui::Text>(n);
    return t ? t->getString() : std::string("?");
  }
  static bool shown(const engine::NodePtr& n) { return n && n->isVisible(); }
  std::vector<trans::PQShopBuy> buys() const { return link->all<trans::PQShopBuy>(); }

  game::StoreData* store = nullptr;
};

}  // namespace shop_test
