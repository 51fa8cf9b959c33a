// A strengthening over the real connection against the stand-in game server: the player
// chooses strengthen mode and a worn slot, presses "up to five"; one PQEquipIntensify goes
// out, and the server's replies raise the slot, spend the stones and redraw the window.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "core/FileUtils.h"
#include "core/RandomSource.h"
#include "core/ServerClock.h"
#include "core/TimerMgr.h"
#include "game/FeatureContext.h"
#include "game/equip/EquipmentData.h"
#include "game/equip/view/EquipmentUI.h"
#include "game/player/GameData.h"
#include "game/player/ItemData.h"
#include "game/session/Protocol.h"
#include "game/session/Session.h"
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
#include "support/StandInEquipAnswers.h"
#include "support/StandInGameServer.h"
#include "support/TestRoot.h"
#include "ui/UIClass.h"

namespace {

using namespace std::chrono_literals;
using testing_support::StandInGameServer;
namespace c = trans::consts;

struct StrengthenOverTheWireTest : ::testing::Test {
  const std::filesystem::path writable = testing_support::scratchDir("equip-wire");
  engine::FrameScheduler sched;
  testing_support::TestRoot t;
  StandInGameServer server;
  testing_support::StandInEquipAnswers equip;
  trans::SUserData record;
  manager::PopMgr* pop = nullptr;
  manager::SceneMgr* scenes = nullptr;

  StrengthenOverTheWireTest() {
    record.simple.name = "强化";
    record.simple.team_level = 30;
    for (std::uint32_t s = 1; s <= 2; ++s) {
      trans::SUserItem p;
      p.guid = 100 + s;
      p.item_id = 10100 + s;
      p.count = 1;
      p.bag_type = static_cast<std::uint8_t>(c::kBagFuncSoldierEquip);
      record.item_map[c::kBagFuncSoldierEquip].push_back(p);
    }
    equip.stones.guid = 7;
    equip.stones.item_id = 60001;
    equip.stones.count = 200;  // the rows ask 58 + 59 + 60 for three steps
    equip.stones.bag_type = static_cast<std::uint8_t>(c::kBagFuncCommon);
    record.item_map[c::kBagFuncCommon] = {equip.stones};
    trans::SUserEquipSubclass slot;
    slot.equip_type = 1;
    slot.subclass = 2;
    slot.level = 57;
    record.equip_subclass_list = {slot};
    record.equip_suit_level = {1, 1, 1, 1};
    equip.teamLevel = 30;
    equip.slots = record.equip_subclass_list;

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
    scenes->enterScene("main");
    server.onRequest = [this](StandInGameServer& srv, const trans::AnyMessage& m) {
      if (equip.answer(srv, m)) return;
      srv.answerLogin(m, record);
    };
  }
  ~StrengthenOverTheWireTest() override {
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

TEST_F(StrengthenOverTheWireTest, UpToFiveStopsAtTheCapAndTheRepliesRedraw) {
  net::messageLink().connect("127.0.0.1", server.port());
  trans::PQSystemLogin q;
  q.role_id = 4242;
  q.session = 9;
  net::messageLink().send(q, true);
  ASSERT_TRUE(until([] { return game::gameData().loaded(); }));

  game::equipmentData().selectType = 1;
  core::command().run("ui show", {core::Value(game::EquipmentUI::kName)});
  std::shared_ptr<game::EquipmentUI> win;
  ASSERT_TRUE(until([&] {
    win = std::dynamic_pointer_cast<game::EquipmentUI>(pop->getWindow(game::EquipmentUI::kName));
    return win && win->infoview;
  }));
  win->onButtonStrengTouche();
  win->onSubclassButtonTouchBegin(win->item[1]);
  win->onSubclassButtonTouchEnd(win->item[1]);
  ASSERT_TRUE(win->strengView && win->strengView->isVisible());
  win->onButtonStrengRightTouche();  // 57 of 60: three steps, not five
  ASSERT_TRUE(until([] { return game::EquipmentData::intensifyLevel(1, 2) == 60; }));
  ASSERT_EQ(server.count("PQEquipIntensify"), 1u);
  EXPECT_EQ(server.last<trans::PQEquipIntensify>()->times, 3u);
  ASSERT_TRUE(until([] { return game::ItemData::getItemCount(60001) == 197; }));
  auto right = std::dynamic_pointer_cast<engine::ui::TextAtlas>(ui::fieldPath(*win->strengView, "right_value"));
  ASSERT_TRUE(right);
  EXPECT_EQ(right->getString(), "60/60");  // redrawn by the slot reply
  // At the cap nothing more goes out.
  win->onButtonStrengTouche();
  win->onSubclassButtonTouchBegin(win->item[1]);
  win->onSubclassButtonTouchEnd(win->item[1]);
  win->onButtonStrengLeftTouche();
  // A few frames, then a ping that reaches the stand-in only after anything sent before it.
  for (int i = 0; i < 10; ++i) engine::director().tick(0.02);
  const auto pings = server.count("PQSystemPing");
  ASSERT_TRUE(game::session().send_msg(trans::PQSystemPing{}));
  ASSERT_TRUE(until([&] { return server.count("PQSystemPing") > pings; }));
  EXPECT_EQ(server.count("PQEquipIntensify"), 1u);
}

}  // namespace
