// A strengthening over the real connection against the stand-in game server: the player
// chooses strengthen mode and a worn slot, presses "up to five"; one PQEquipIntensify goes
// out, and the server's replies raise the slot, spend the stones and redraw the window.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "game/equip/EquipmentData.h"
#include "game/equip/view/EquipmentUI.h"
#include "game/player/GameData.h"
#include "game/player/ItemData.h"
#include "game/session/Session.h"
#include "manager/PopMgr.h"
#include "manager/SceneMgr.h"
#include "platform/engine/Director.h"
#include "platform/engine/ui/TextAtlas.h"
#include "support/OverTheWire.h"
#include "support/StandInEquipAnswers.h"
#include "support/StandInGameServer.h"

namespace {

using namespace std::chrono_literals;
using testing_support::StandInGameServer;
namespace c = trans::consts;

struct StrengthenOverTheWireTest : testing_support::WindowsOverTheWire {
  testing_support::StandInEquipAnswers equip;
  trans::SUserData record;

  StrengthenOverTheWireTest() : WindowsOverTheWire("equip-wire") {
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

    buildRoot(GC_FIXTURES "/xls-equip");
    loadFeatures({"player", "equip"});
    scenes->enterScene("main");
    server.onRequest = [this](StandInGameServer& srv, const trans::AnyMessage& m) {
      if (equip.answer(srv, m)) return;
      srv.answerLogin(m, record);
    };
  }
};

TEST_F(StrengthenOverTheWireTest, UpToFiveStopsAtTheCapAndTheRepliesRedraw) {
  ASSERT_NO_FATAL_FAILURE(logIn(4242, 9));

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
