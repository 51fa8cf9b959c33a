// Scene "main": a new wheel every show on the remembered page, one heads-up host for the
// run, the per-login block once, the arena window coming back after a show.
#include "CityFixture.h"
#include "core/EventType.h"
#include "game/login/OpeningScene.h"
#include "game/city/view/MainCircle.h"

namespace {

using namespace city_test;

struct MainSceneTest : CityFixture {
  std::vector<std::string> ran;
  MainSceneTest() {
    for (const char* name : {"arenainfo", "arenamyrank"}) {
      core::command().bind(name, [this, name](const core::Command::Args&) {
        ran.push_back(name);
        return core::Value();
      });
    }
  }
};

TEST_F(MainSceneTest, ShownAgainBuildsANewWheelOnTheRememberedPage) {
  loginAt(30);
  enterMain();
  auto first = circle();
  ASSERT_NE(first, nullptr);
  core::command().run("cmd main turn", {core::Value(45)});
  seconds(0.6);
  scenes->enterScene("common");
  frames(1);
  EXPECT_EQ(circle(), nullptr);
  EXPECT_EQ(first->getParent(), nullptr);  // filed in the display list, taken off
  enterMain();
  ASSERT_NE(circle(), nullptr);
  EXPECT_NE(circle(), first);
  EXPECT_EQ(circle()->getPageIndex(), 8);
  EXPECT_EQ(circle()->getEarthLayer()->getRotation(), -315);
  EXPECT_EQ(hud->made, 1);
  EXPECT_EQ(hud->shows, 2);
  EXPECT_EQ(hud->closes, 1);
  EXPECT_EQ(errors(), 0u);

  core::eventMgr().dispatch(core::EventType::UserLogout);
  EXPECT_EQ(pages().getCurrPage(), 1);
}

TEST_F(MainSceneTest, PerLoginBlockRunsOnceAndAsksTheArenaOnlyWithItsBuilding) {
  auto u = account();
  trans::SUserBuilding arenaHall;
  arenaHall.building_type = 20;
  u.building_list.push_back(arenaHall);
  loginWith(u);
  enterMain();
  EXPECT_EQ(arena->cdSent, 1);
  EXPECT_EQ(arena->ranksLoaded, 1);
  EXPECT_EQ(ran, std::vector<std::string>{"arenainfo"});
  seconds(0.3);
  EXPECT_EQ(ran, (std::vector<std::string>{"arenainfo", "arenamyrank"}));
  scenes->enterScene("common");
  enterMain();
  EXPECT_EQ(arena->cdSent, 1);
  EXPECT_EQ(ran.size(), 2u);
}

TEST_F(MainSceneTest, NoArenaBuildingNoArenaRequests) {
  loginAt(30);
  arena->setArenaServerRand(false);
  enterMain();
  seconds(0.5);
  EXPECT_TRUE(ran.empty());
  EXPECT_TRUE(arena->isCdTime());
  EXPECT_TRUE(arena->isArenaServerRand());
}

TEST_F(MainSceneTest, ArenaWindowComesBackOnlyThroughTheMainScene) {
  loginAt(30);
  enterMain();
  EXPECT_EQ(arena->reShown, std::vector<std::string>{"main"});
  scenes->enterScene("common");
  frames(1);
  EXPECT_EQ(arena->reShown.size(), 1u);
}

TEST_F(MainSceneTest, ReturningAccountPastCopy3000LandsInTheCity) {
  t.root.install<game::ports::OpeningPort>(std::make_unique<game::OpeningDefault>());
  auto u = account();
  u.copy.copy_id = 3011;
  loginWith(u);
  frames(1);
  EXPECT_TRUE(scenes->isSceneName("main"));
  EXPECT_NE(circle(), nullptr);
  EXPECT_EQ(game::OpeningDefault::maxCopyId(), 3011u);
  EXPECT_EQ(errors(), 0u);
}

TEST_F(MainSceneTest, CampaignBelowCopy3000StaysOutOfTheCity) {
  auto u = account();
  u.copy.copy_id = 2011;
  loginWith(u);
  frames(1);
  EXPECT_EQ(circle(), nullptr);
  EXPECT_FALSE(scenes->isSceneName("main"));
}

}  // namespace
