/*
 * Gives the auction tests a logged-in player's root with the market feature running over fixed
 * goods, and the means to play the server's side. A test logs in with trader(), builds listings
 * with cargo() or bag goods with stack(), and hands them to the model through deliverCell() or
 * deliverOwn(), which send a reply over the link and run one frame. The results are then read from
 * model, from the requests the link recorded, or from waits, which keeps the overlay commands in
 * the order they came.
 */
#pragma once
// The player root with the market feature over the goods of tests/fixtures/xls-auction
// (7001 tier 1 value 15, 7002 tier 3 value 50, a blueprint 7003, an item 7004 without a
// Market row, a Market row 7005 without an item), the auction layouts from res/, the
// wait overlay's commands recorded, and helpers for listings and replies.
#include <string>
#include <vector>

#include "../player/RulesFixture.h"
#include "core/Command.h"
#include "game/market/AuctionData.h"
#include "game/market/view/AuctionUI.h"
#include "platform/engine/ui/Text.h"
#include "trans/gen/Constants.h"

namespace auction_test {

namespace c = trans::consts;

class AuctionFixture : public player_test::RulesFixture {
 protected:
  AuctionFixture() {
    core::use<core::FileUtils>().addSearchPath(GC_FIXTURES "/xls-auction", true);
    game::registerFeature(t.root, "market");
    model = &game::auctionData();
    auto& cmd = core::command();
    cmd.bind("loading wait show", [this](const core::Command::Args& a) {
      // A missing or non-string first argument is recorded as an empty text, leaving "show " with
      // its trailing space.
      waits.push_back("show " + (a.empty() ? std::string() : (a[0].isString() ? a[0].asString() : std::string())));
      return core::Value();
    });
    cmd.bind("loading wait hide", [this](const core::Command::Args& a) {
      waits.push_back("hide " + (a.empty() ? std::string() : (a[0].isString() ? a[0].asString() : std::string())));
      return core::Value();
    });
  }
  // Both handlers capture this and write to waits, so they are unbound here, while that vector
  // still exists.
  ~AuctionFixture() override {
    auto& cmd = core::command();
    cmd.unbind("loading wait show");
    cmd.unbind("loading wait hide");
  }

  // The default level 40 opens tier 2, and 1000 money covers ten units of 7001 at 10 * 15 = 150.
  trans::SUserData trader(std::uint32_t teamLevel = 40, std::uint32_t money = 1000) {
    auto u = account();
    u.simple.team_level = teamLevel;
    u.coin.money = money;
    return u;
  }
  // The id 0 marks the market's own stock, which is bought by item id instead of by price.
  static trans::SMarketSellCargo cargo(std::uint32_t id, std::uint32_t item, std::uint32_t count,
                                       std::uint8_t percent = 100, std::uint32_t cate = c::kCoinItem) {
    trans::SMarketSellCargo g;
    g.cargo_id = id;
    g.coin = {cate, item, count};
    g.percent = percent;
    return g;
  }
  static trans::SUserItem stack(std::uint32_t guid, std::uint32_t item, std::uint32_t count, std::uint8_t flags = 0) {
    trans::SUserItem s;
    s.guid = guid;
    s.item_id = item;
    s.count = count;
    s.flags = flags;
    s.bag_type = c::kBagFuncCommon;
    return s;
  }
  // A custom list reply for plate goods of a tier.
  void deliverCell(int tier, std::vector<trans::SMarketSellCargo> list, std::uint8_t equip = 4) {
    // The reply names the tier by its start level, so tier 3 travels as 50 and the model has to
    // map it back to a cell.
    trans::PRMarketCustomBuyList r;
    r.equip = equip;
    r.level = static_cast<std::uint16_t>(game::auction::tierStartLevel(tier));
    r.data = std::move(list);
    link->deliver(r);
    frames(1);
  }
  void deliverOwn(const std::vector<trans::SMarketSellCargo>& list) {
    trans::PRMarketSellList r;
    // Listings are keyed by cargo id, so a repeated id keeps just the last one.
    for (const auto& g : list) r.data[g.cargo_id] = g;
    link->deliver(r);
    frames(1);
  }
  std::shared_ptr<game::AuctionUI> openAuction() {
    show(game::AuctionUI::kName);
    return window<game::AuctionUI>(game::AuctionUI::kName);
  }
  // The "?" marks a null node or one that is not a text, which an empty label would not reveal.
  static std::string textOf(const engine::NodePtr& n) {
    auto t = std::dynamic_pointer_cast<engine::ui::Text>(n);
    return t ? t->getString() : std::string("?");
  }
  static bool shown(const engine::NodePtr& n) { return n && n->isVisible(); }
  std::vector<trans::PQMarketCustomBuyList> listAsks() const { return link->all<trans::PQMarketCustomBuyList>(); }

  game::AuctionData* model = nullptr;
  std::vector<std::string> waits;
};

}  // namespace auction_test
