// The demo account's hero detail window against the stand-in game server, after the whole
// road into the main city: holding the level button levels the hero once per repeat and
// once more on release; a confirmed star-up gains a star and shows its result window;
// quality xp fed by holding an item goes out in one request on release.
#include <gtest/gtest.h>

#include <chrono>

#include "DemoWorld.h"
#include "core/Command.h"
#include "game/soldier/SoldierData.h"
#include "game/fight/view/ModelMgr.h"
#include "game/soldier/view/SoldierInfo.h"
#include "manager/MsgBox.h"
#include "manager/PopMgr.h"
#include "manager/SceneMgr.h"

namespace {

using namespace std::chrono_literals;
namespace c = trans::consts;

struct HeroDetailOverTheWireTest : testing_support::DemoWorld {
  HeroDetailOverTheWireTest() : DemoWorld("herodetail_e2e") {}

  void run(const char* command, std::vector<std::int64_t> args) {
    core::Command::Args a;
    for (auto v : args) a.emplace_back(v);
    core::command().run(command, a);
  }
  std::size_t saidCount(const std::string& line) const {
    std::size_t n = 0;
    for (const auto& l : gameLog) n += l.find(line) != std::string::npos;
    return n;
  }
  std::shared_ptr<game::SoldierInfo> openDetail(std::uint32_t guid) {
    game::soldier_view::openHeroDetail(*game::SoldierData::getSoldier(guid), 0);
    auto* pop = client->services().find<manager::PopMgr>();
    std::shared_ptr<game::SoldierInfo> w;
    until([&] {
      w = std::dynamic_pointer_cast<game::SoldierInfo>(pop->getWindow("SoldierInfo"));
      return w && w->starCon && w->stepCon;
    });
    return w;
  }
  // Frames for that long of game time.
  void hold(double seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5); ++i) {
      client->frame(1.0 / 60);
      game.pollFor(1ms);
    }
  }
};

TEST_F(HeroDetailOverTheWireTest, HoldToLevelStarUpAndFeedXp) {
  ASSERT_TRUE(intoTheCity());
  const auto* hero = game::SoldierData::getSoldier(1);
  ASSERT_TRUE(hero);
  const std::uint32_t level = hero->level;
  auto w = openDetail(1);
  ASSERT_TRUE(w);

  // Held for 0.5 s: the repeats fire in ticks of 0.01 s, the frame runs as many as fit.
  w->levelPress();
  hold(0.5);
  w->levelRelease();
  // Every request is answered, and the roster follows each answer.
  ASSERT_TRUE(until([&] {
    const std::size_t n = saidCount("PQSoldierLvUp 1: PRSoldierSet");
    return n >= 2 && game::SoldierData::getSoldier(1)->level == level + n;
  }));

  w->onStarUp();
  std::shared_ptr<manager::MsgBoxWindow> box;
  ASSERT_TRUE(until([&] { return (box = manager::msgBox().window(manager::MsgBox::MSG_BOX)) != nullptr; }));
  box->onButtonClick(true);
  ASSERT_TRUE(answered("PQSoldierStarUp 1: PRSoldierSet"));
  ASSERT_TRUE(until([] { return game::SoldierData::getSoldier(1)->star == 2; }));
  auto* pop = client->services().find<manager::PopMgr>();
  EXPECT_TRUE(until([&] { return pop->getWindow("SoldierStarUpSuccess") != nullptr; }));

  // Quality xp: held on the first item until the repeats fire, sent once on release.
  ASSERT_FALSE(w->cacheStep.empty());
  w->itemPress(w->cacheStep.front().itemId);
  hold(0.5);
  w->itemRelease();
  ASSERT_TRUE(answered("PQSoldierQualityAddXp"));
  EXPECT_EQ(saidCount("PQSoldierQualityAddXp"), 1u);
  EXPECT_TRUE(errors.empty()) << errors.front();
}

// The detail window shows the hero's unit model, borrowed from the battle view's pool and
// given back when the window closes.
TEST_F(HeroDetailOverTheWireTest, TheDetailWindowHoldsTheHerosPooledModel) {
  ASSERT_TRUE(intoTheCity());
  auto w = openDetail(1);
  ASSERT_TRUE(w);
  ASSERT_TRUE(until([&] { return w->styleView != nullptr; })) << "the detail window shows no model";
  auto role = std::dynamic_pointer_cast<game::fight::view::UIRoleForFight>(w->styleView);
  ASSERT_TRUE(role);
  EXPECT_EQ(role->getParent(), w->styleCon);
  EXPECT_TRUE(role->use);
  auto& pool = client->services().get<game::fight::view::ModelMgr>().styleList;
  bool pooled = false;
  for (const auto& [style, list] : pool)
    for (const auto& v : list) pooled = pooled || v == role;
  EXPECT_TRUE(pooled);
  client->services().get<manager::PopMgr>().removeWindowByName("SoldierInfo", true);
  until([&] { return !role->use; }, 5s);
  EXPECT_FALSE(role->use) << "the closed window kept its model";
  EXPECT_EQ(errors, std::vector<std::string>{});
}

}  // namespace
