// A craft over the real connection against the stand-in game server: auto-buy matches the
// missing cloth in the auction house, buys it, crafts the helm into the waiting bag, and
// the player wears it; the bags and the money follow the server's replies.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "core/FileUtils.h"
#include "core/RandomSource.h"
#include "core/ServerClock.h"
#include "core/TimerMgr.h"
#include "game/FeatureContext.h"
#include "game/equip/EquipmentData.h"
#include "game/equip/view/EquipmentMadeUI.h"
#include "game/equip/view/EquipmentUI.h"
#include "game/player/GameData.h"
#include "game/player/ItemData.h"
#include "game/session/Protocol.h"
#include "manager/LoadMgr.h"
#include "manager/LocalDataMgr.h"
#include "manager/PopMgr.h"
#include "manager/PopMgrWindowHost.h"
#include "manager/PopWayMgr.h"
#include "manager/SceneMgr.h"
#include "manager/SoundMgr.h"
#include "manager/ports/Defaults.h"
#include "platform/engine/Director.h"
#include "platform/engine/FrameScheduler.h"
#include "platform/engine/armature/ArmatureDataManager.h"
#include "platform/engine/ui/TextAtlas.h"
#include "platform/net/MessageLink.h"
#include "server/StaticDataMgr.h"
#include "support/ScratchDir.h"
#include "support/StandInCraftAnswers.h"
#include "support/StandInGameServer.h"
#include "support/TestRoot.h"
#include "ui/UIClass.h"

namespace {

using namespace std::chrono_literals;
using testing_support::StandInGameServer;
namespace c = trans::consts;

struct CraftOverTheWireTest : ::testing::Test {
  const std::filesystem::path writable = testing_support::scratchDir("craft-wire");
  engine::FrameScheduler sched;
  testing_support::TestRoot t;
  StandInGameServer server;
  testing_support::CraftRules rules;
  std::unique_ptr<testing_support::StandInCraftAnswers> craft;
  trans::SUserData record;
  manager::PopMgr* pop = nullptr;
  manager::SceneMgr* scenes = nullptr;

  CraftOverTheWireTest() {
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

    std::filesystem::create_directories(writable);
    t.root.emplace<core::TimerMgr>(sched);
    t.root.emplace<core::FileUtils>(std::vector<std::filesystem::path>{GC_FIXTURES "/xls-equip"}, writable);
    t.root.get<core::FileUtils>().addSearchPath(GC_SOURCE_DIR "/res");
    t.root.emplace<manager::LocalDataMgr>();
    t.root.emplace<server::StaticDataMgr>();
    t.root.installIfMissing<core::ServerClock, core::OffsetServerClock>(*t.clock);
    t.root.emplace<engine::Director>(&sched);
    t.root.emplace<manager::PopWayMgr>();
    t.root.emplace<engine::armature::ArmatureDataManager>();
    t.root.emplace<manager::LoadMgr>();
    manager::ports::installDefaultPorts(t.root);
    t.root.install<core::RandomSource>(std::make_unique<core::SequenceRandomSource>(std::vector<double>{0.0}));
    t.root.emplace<manager::SoundMgr>();
    pop = &t.root.emplace<manager::PopMgr>();
    t.root.provide<ui::WindowHost>(std::make_unique<manager::PopMgrWindowHost>());
    t.root.installIfMissing<ui::UIClassRegistry, ui::UIClassRegistry>();
    scenes = &t.root.emplace<manager::SceneMgr>();
    auto s = manager::GameScene::create();
    s->onShow = [](const core::Command::Args&) {};
    s->onClose = [] {};
    scenes->insertScene("main", s);
    scenes->registerBuiltinScenes();
    pop->setWinLayer(scenes->getLayer(manager::SceneMgr::LAYER_WINDOW));
    game::loadProtocol(t.root);  // the real connection
    game::registerFeature(t.root, "player");
    game::registerFeature(t.root, "equip");
    game::registerFeature(t.root, "market");
    scenes->enterScene("main");
    server.onRequest = [this](StandInGameServer& srv, const trans::AnyMessage& m) {
      if (craft->answer(m)) return;
      srv.answerLogin(m, record);
    };
  }
  ~CraftOverTheWireTest() override {
    t.root.clear();
    std::error_code ec;
    std::filesystem::remove_all(writable, ec);
  }

  template <class F>
  bool until(F cond, std::chrono::milliseconds limit = 5000ms) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
      t.clock->advance(0.02);
      engine::director().tick(0.02);
      if (cond()) return true;
      server.pollFor(1ms);
    }
    return cond();
  }
};

TEST_F(CraftOverTheWireTest, AutoBuyMatchesBuysCraftsAndTheNewPieceIsWorn) {
  net::messageLink().connect("127.0.0.1", server.port());
  trans::PQSystemLogin q;
  q.role_id = 4242;
  q.session = 9;
  net::messageLink().send(q, true);
  ASSERT_TRUE(until([] { return game::gameData().loaded(); }));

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
