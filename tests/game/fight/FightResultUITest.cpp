// The result window as the fight controller opens it: a victory plays its banner, becomes
// closable and closes by itself 2 s later; a defeat at team level 20 or below waits for
// the player's tap; a result queued behind a level-up popup opens when that closes; and
// the release runs once, however the window goes.
#include <gtest/gtest.h>

#include "game/copy/CopyData.h"
#include "game/fight/FightAnimationMgr.h"
#include "game/fight/FightDataMgr.h"
#include "game/fight/hud/FightResultUI.h"
#include "game/fight/ports/FightHud.h"
#include "game/player/GameData.h"
#include "manager/SoundMgr.h"
#include "manager/WindowWorld.h"
#include "manager/ports/Defaults.h"
#include "platform/engine/armature/ArmatureDataManager.h"
#include "trans/gen/Constants.h"

namespace {

namespace f = game::fight;
namespace h = game::fight::hud;
namespace tc = trans::consts;

struct ResultWorld : window_test::WindowWorld {
  ResultWorld() {
    manager::ports::installDefaultPorts(t.root);
    t.root.emplace<engine::armature::ArmatureDataManager>();
    t.root.emplace<manager::SoundMgr>();
    t.root.emplace<f::FightDataMgr>().fight_type = tc::kFightTypeCopy;
    t.root.emplace<f::FightAnimationMgr>().camp = tc::kFightLeft;
    auto& data = t.root.emplace<game::GameData>();
    trans::SUserSimple simple;
    simple.team_level = 30;
    data.setSimple(simple);
    h::installFightResult(t.root);
  }
  void teamLevel(std::uint32_t level) {
    trans::SUserSimple simple;
    simple.team_level = level;
    t.root.get<game::GameData>().setSimple(simple);
  }
  std::shared_ptr<h::FightResultUI> window() {
    return std::dynamic_pointer_cast<h::FightResultUI>(pop.getWindow(h::FightResultUI::kName));
  }
  void show(std::uint32_t winner) {
    core::port<f::FightResultPort>().show(winner, {}, [this] { ++released; });
  }
  int released = 0;
};

TEST(FightResultUI, AVictoryClosesByItselfOnceItsBannerHasPlayed) {
  ResultWorld w;
  w.show(tc::kFightLeft);
  auto win = w.window();
  ASSERT_TRUE(win);
  EXPECT_EQ(win->camp, "win");
  // A tap during the banner changes nothing.
  win->tap();
  w.frames(10);
  EXPECT_TRUE(w.pop.isOpen(h::FightResultUI::kName));
  EXPECT_TRUE(h::FightResultUI::eff);
  w.seconds(12);
  EXPECT_FALSE(w.pop.isOpen(h::FightResultUI::kName));
  EXPECT_EQ(w.released, 1);
}

TEST(FightResultUI, ALowLevelDefeatWaitsForATap) {
  for (const std::uint32_t level : {20u, 21u}) {
    SCOPED_TRACE(level);
    ResultWorld w;
    w.teamLevel(level);
    w.show(tc::kFightRight);
    auto win = w.window();
    ASSERT_TRUE(win);
    EXPECT_EQ(win->camp, "fail");
    w.seconds(12);
    if (level > 20) {  // the advice cards end in the automatic close
      EXPECT_FALSE(w.pop.isOpen(h::FightResultUI::kName));
      EXPECT_EQ(w.released, 1);
      continue;
    }
    EXPECT_TRUE(h::FightResultUI::isClose);
    EXPECT_TRUE(w.pop.isOpen(h::FightResultUI::kName));
    EXPECT_EQ(w.released, 0);
    win->tap();
    w.seconds(3);
    EXPECT_FALSE(w.pop.isOpen(h::FightResultUI::kName));
    EXPECT_EQ(w.released, 1);
  }
}

TEST(FightResultUI, AResultWaitsBehindALevelUpPopup) {
  ResultWorld w;
  w.define("TeamUpgradeUI");
  w.pop.popUpWindow("TeamUpgradeUI");
  ASSERT_TRUE(w.pop.isOpen("TeamUpgradeUI"));
  w.show(tc::kFightLeft);
  w.frames(5);
  EXPECT_FALSE(w.window());
  w.pop.removeWindowByName("TeamUpgradeUI", true);
  w.frames(5);
  ASSERT_TRUE(w.window());
  w.seconds(12);
  EXPECT_EQ(w.released, 1);
}

}  // namespace
