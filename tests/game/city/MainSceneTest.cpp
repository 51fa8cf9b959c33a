// Scene "main": a new wheel every show on the remembered page, one heads-up host for the
// run, the per-login block once, the arena window coming back after a show.
#include "CityFixture.h"
#include "core/EventType.h"
#include "game/opening/ports/OpeningPorts.h"
#include "game/city/view/MainCircle.h"

namespace {

using namespace city_test;

struct MainSceneTest : CityFixture {
  std::vector<std::string> ran;
  MainSceneTest() {
    for (const char* name : {"arenainfo", "arenamyrank"}) {
      // The name is captured by value, as the loop variable is gone by the time the command runs.
      // The pointer itself stays valid because it names a string literal.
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
  // Turning by 45 degrees takes the wheel from page 1 back to page 8, which is the page the next
  // show must remember.
  core::command().run("cmd main turn", {core::Value(45)});
  seconds(0.6);
  scenes->enterScene("common");
  frames(1);
  EXPECT_EQ(circle(), nullptr);
  EXPECT_EQ(first->getParent(), nullptr);  // filed in the display list, taken off
  enterMain();
  ASSERT_NE(circle(), nullptr);
  // The first wheel is still held here, so the new one cannot get the same address by chance.
  EXPECT_NE(circle(), first);
  EXPECT_EQ(circle()->getPageIndex(), 8);
  // Page 8 is seven steps of 45 degrees from page 1, so the earth stands at -315.
  EXPECT_EQ(circle()->getEarthLayer()->getRotation(), -315);
  EXPECT_EQ(hud->made, 1);
  // Two shows and one close, because the city is still on screen at this point. The host was made
  // once for both.
  EXPECT_EQ(hud->shows, 2);
  EXPECT_EQ(hud->closes, 1);
  EXPECT_EQ(errors(), 0u);

  // The remembered page survives a change of scene but not a logout, which sets it back to 1.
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
  // After enterMain's single frame only the first command has run. The second follows later,
  // within these 7 frames.
  seconds(0.3);
  EXPECT_EQ(ran, (std::vector<std::string>{"arenainfo", "arenamyrank"}));
  scenes->enterScene("common");
  // A second show within the same login adds no request and no command.
  enterMain();
  EXPECT_EQ(arena->cdSent, 1);
  EXPECT_EQ(ran.size(), 2u);
}

TEST_F(MainSceneTest, NoArenaBuildingNoArenaRequests) {
  loginAt(30);
  // Lowered first, so that finding it true below proves the show raised it, even though no request
  // went out.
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

// The opening sequence leads a login into the city, or past it to the campaign map.
struct OpeningCampaign final : game::opening_ports::CampaignPort {
  // Decides where the opening leads: 3011 ends in the city, 2011 on the campaign map.
  std::uint32_t getMaxCopyId() const override { return copy; }
  std::uint32_t copy = 0;
};

struct MainSceneOpeningTest : MainSceneTest {
  // Installed by a member initializer, so the port is in place before the constructor body
  // registers the opening.
  OpeningCampaign* campaign = &t.root.install<game::opening_ports::CampaignPort>(std::make_unique<OpeningCampaign>());
  std::vector<std::string> maps;
  MainSceneOpeningTest() {
    core::command().bind("NCopyUI show default", [this](const core::Command::Args&) {
      maps.push_back("NCopyUI show default");
      return core::Value();
    });
    game::registerFeature(t.root, "opening");
  }
};

TEST_F(MainSceneOpeningTest, ReturningAccountPastCopy3000LandsInTheCity) {
  campaign->copy = 3011;
  auto u = account();
  u.var_map["user_step"] = trans::SUserVar{4, 0};
  loginWith(u);
  // No enterMain here: the login alone has to bring the city up within these 12 frames, half a
  // second.
  frames(12);
  EXPECT_TRUE(scenes->isSceneName("main"));
  EXPECT_NE(circle(), nullptr);
  EXPECT_TRUE(maps.empty());
  EXPECT_EQ(errors(), 0u);
}

TEST_F(MainSceneOpeningTest, CampaignBelowCopy3000GoesToTheMapAboveTheCity) {
  campaign->copy = 2011;
  auto u = account();
  u.var_map["user_step"] = trans::SUserVar{4, 0};
  loginWith(u);
  frames(12);
  EXPECT_EQ(maps, std::vector<std::string>{"NCopyUI show default"});
  EXPECT_EQ(circle(), nullptr);  // pushed beneath the map, not shown
  // The name is already "main" although no wheel exists, which is the state that showMain in the
  // fixture tells apart.
  EXPECT_TRUE(scenes->isSceneName("main"));
}

}  // namespace
