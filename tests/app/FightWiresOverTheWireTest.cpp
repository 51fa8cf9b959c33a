// The fight screen's neighbours in the demo world, on the new account's first fight (copy
// 1011, by its play script, against the stand-ins): the backdrop shows the copy's own war
// map, the HUD's chat strip and marquee stand on the fight's UI layer and go back after it,
// a level-up that arrives during the fight pops only once it is over, and the common
// line-up's unit models stay pooled when the fight ends.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>

#include "DemoWorld.h"
#include "core/EventMgr.h"
#include "core/EventType.h"
#include "game/fight/FightDataMgr.h"
#include "game/fight/ports/LineUps.h"
#include "game/fight/view/FightBackground.h"
#include "game/fight/view/ModelMgr.h"
#include "game/hud/MainUIMgr.h"
#include "game/player/view/TeamUpgrade.h"
#include "game/session/ReplyTable.h"
#include "manager/PopMgr.h"
#include "manager/SceneMgr.h"
#include "manager/ports/UnitModels.h"
#include "trans/AnyMessage.h"
#include "trans/Registry.h"
#include "trans/gen/Constants.h"

namespace {

using namespace std::chrono_literals;
using game::fight::view::FightBackground;

struct FightWiresOverTheWireTest : testing_support::DemoWorld {
  FightWiresOverTheWireTest() : DemoWorld("fight_wires_e2e") {}

  void launchNew() {
    app::GameOptions o = options("new");
    o.playFile = GC_SOURCE_DIR "/demo/accounts/new.play.json";
    o.logSink = [this](std::string_view channel, std::string_view text) {
      if (channel == "error") errors.emplace_back(text);
    };
    client = std::make_unique<app::Game>(o);
    client->start();
  }
  std::string scene() { return client->services().get<manager::SceneMgr>().getSceneName().value_or(""); }
  bool fighting() { return client->services().get<game::fight::FightDataMgr>().fighting(); }
  manager::PopMgr& pops() { return client->services().get<manager::PopMgr>(); }
};

TEST_F(FightWiresOverTheWireTest, TheFirstCopyFightShowsItsMapItsChatAndHoldsTheLevelUpUntilItEnds) {
  launchNew();
  ASSERT_TRUE(until([&] { return client->services().find<manager::SceneMgr>() && scene() == "fight" && fighting(); },
                    std::chrono::seconds(90)))
      << "no fight; errors " << ::testing::PrintToString(errors);

  // Copy 1011's row names war map 1.
  ASSERT_TRUE(FightBackground::hasInstance());
  EXPECT_EQ(FightBackground::getInstance()->json().get("symbol").get("map").get("name").stringOr(""), "1.jpg");

  // The HUD's chat strip and marquee stand on the fight's UI layer.
  auto& hud = client->services().get<game::hud::MainUIMgr>();
  auto& fightData = client->services().get<game::fight::FightDataMgr>();
  const auto layerUI = fightData.getLayerUI();
  ASSERT_TRUE(hud.getMainChat() && hud.getPaomaUI());
  EXPECT_EQ(hud.getMainChat()->node()->getParent(), layerUI);
  EXPECT_EQ(hud.getPaomaUI()->node()->getParent(), layerUI);

  // A level-up arrives and is asked to show while the fight lasts: it waits.
  trans::PRTeamLevelUp up;
  up.old_level = 1;
  up.new_level = 20;
  up.old_strength = 30;
  const game::ReplyTable::Handler* handler = client->services().get<game::ReplyTable>().find("PRTeamLevelUp");
  ASSERT_NE(handler, nullptr);
  (*handler)(trans::AnyMessage(up));
  client->services().get<core::EventMgr>().dispatch(core::EventType::showLevelUp);
  client->runFor(1);
  EXPECT_FALSE(pops().getIsShow(game::TeamUpgradeData::kName)) << "the level-up popped over the fight";

  // After the fight, in the city, it pops; the strip and the marquee have left the fight.
  ASSERT_TRUE(until([&] { return scene() == "main" || pops().getIsShow(game::TeamUpgradeData::kName); },
                    std::chrono::seconds(240)))
      << "scene " << scene();
  EXPECT_TRUE(until([&] { return pops().getIsShow(game::TeamUpgradeData::kName); }, std::chrono::seconds(60)))
      << "the level-up never popped after the fight; scene " << scene();
  EXPECT_FALSE(fighting());
  EXPECT_NE(hud.getMainChat()->node()->getParent(), layerUI);
  EXPECT_NE(hud.getPaomaUI()->node()->getParent(), layerUI);

  // The common line-up the client set for this fight itself (the copy's prescribed one, two
  // heroes and a totem): its heroes' models were kept in the pool at the fight's end.
  auto& pool = client->services().get<game::fight::view::ModelMgr>().styleList;
  const auto units = game::fight::lineUps().entries(game::fight::LineUps::kCommon);
  std::vector<std::uint32_t> heroes;
  for (const auto& unit : units) {
    if (unit.attr == trans::consts::kAttrSoldier) heroes.push_back(unit.id);
  }
  std::sort(heroes.begin(), heroes.end());
  EXPECT_EQ(heroes, (std::vector<std::uint32_t>{10401, 10402}));
  for (const auto& unit : units) {
    if (unit.attr != trans::consts::kAttrSoldier) continue;
    const auto name = manager::ports::unitModels().animationName(unit.attr, unit.id);
    ASSERT_TRUE(name && !name->empty());
    SCOPED_TRACE(*name);
    auto it = pool.find(*name);
    EXPECT_TRUE(it != pool.end() && !it->second.empty()) << "the line-up hero's model left the pool";
  }
}

}  // namespace
