// A craft over the real connection against the stand-in game server: auto-buy matches the
// missing cloth in the auction house, buys it, crafts the helm into the waiting bag, and
// the player wears it; the bags and the money follow the server's replies.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "game/equip/EquipmentData.h"
#include "game/equip/view/EquipmentMadeUI.h"
#include "game/equip/view/EquipmentUI.h"
#include "game/player/GameData.h"
#include "game/player/ItemData.h"
#include "manager/PopMgr.h"
#include "manager/SceneMgr.h"
#include "platform/engine/Director.h"
#include "platform/engine/ui/TextAtlas.h"
#include "support/OverTheWire.h"
#include "support/StandInCraftAnswers.h"
#include "support/StandInGameServer.h"

namespace {

using namespace std::chrono_literals;
using testing_support::StandInGameServer;
namespace c = trans::consts;

struct CraftOverTheWireTest : testing_support::WindowsOverTheWire {
  testing_support::CraftRules rules;
  std::unique_ptr<testing_support::StandInCraftAnswers> craft;
  trans::SUserData record;

  CraftOverTheWireTest() : WindowsOverTheWire("craft-wire") {
    record.simple.name = "打造";
    record.simple.team_level = 30;
    record.coin.money = 10000;
    auto stack = [](std::uint32_t guid, std::uint32_t item, std::uint32_t count) {
      trans::SUserItem p;
      p.guid = guid;
      p.item_id = item;
      p.count = count;
      p.bag_type = static_cast<std::uint8_t>(c::kBagFuncCommon);
      return p;
    };
    record.item_map[c::kBagFuncCommon] = {stack(1, 70001, 1), stack(2, 70002, 1)};
    record.equip_suit_level = {1, 1, 1, 1};
    testing_support::CraftRules::Recipe helm;
    helm.id = 1;
    helm.product = 10101;
    helm.limitLevel = 20;
    helm.materials = {{c::kCoinItem, 70001, 2}, {c::kCoinItem, 70002, 1}, {c::kCoinMoney, 0, 100}};
    rules.recipes = {helm};
    rules.prices = {{70001, 40}};
    craft = std::make_unique<testing_support::StandInCraftAnswers>(server, record, rules);

    buildRoot(GC_FIXTURES "/xls-equip");
    loadFeatures({"player", "equip", "market"});
    scenes->enterScene("main");
    server.onRequest = [this](StandInGameServer& srv, const trans::AnyMessage& m) {
      if (craft->answer(m)) return;
      srv.answerLogin(m, record);
    };
  }
};

TEST_F(CraftOverTheWireTest, AutoBuyMatchesBuysCraftsAndTheNewPieceIsWorn) {
  ASSERT_NO_FATAL_FAILURE(logIn(4242, 9));

  auto& ed = game::equipmentData();
  ed.isBuy = true;
  ed.selectType = 1;
  ed.selectLevel = 1;
  ed.selectSubclass = 1;
  ed.MadeEquipment();
  std::shared_ptr<game::EquipmentMadeUI> win;
  ASSERT_TRUE(until([&] {
    win = std::dynamic_pointer_cast<game::EquipmentMadeUI>(pop->getWindow(game::EquipmentMadeUI::kName));
    return win && win->cargos.has_value();  // the match on show found the missing cloth
  }));
  ASSERT_EQ(server.count("PQMarketBatchMatch"), 1u);
  win->onButtonTouch();
  ASSERT_TRUE(until([&] { return !win->isMade; }));  // bought, crafted, answered
  EXPECT_EQ(server.count("PQMarketBatchBuy"), 1u);
  EXPECT_EQ(server.count("PQEquipMerge"), 1u);
  ASSERT_TRUE(until([&] { return win->getRightButton() != nullptr; }));  // the swap view
  EXPECT_EQ(game::ItemData::getItemCount(70001), 0);
  EXPECT_EQ(game::ItemData::getItemCount(70002), 0);
  EXPECT_EQ(game::gameData().user.coin.money, 10000u - 100u - 100u);  // the cloth at 250 %, the recipe's money

  win->rightButtonTouch();  // the green piece over no piece: at once
  ASSERT_TRUE(until([] { return game::EquipmentData::getEquipmentList().size() == 1; }));
  EXPECT_EQ(server.last<trans::PQEquipReplace>()->is_replace, 1);
  EXPECT_EQ(game::EquipmentData::getEquipmentList()[0].item_id, 10101u);
  EXPECT_FALSE(game::EquipmentData::getSoldierEquipTemp(1, 1, 1));
  ASSERT_TRUE(until([&] { return win->isMade && win->madeItemView->isVisible(); }));
}

}  // namespace
