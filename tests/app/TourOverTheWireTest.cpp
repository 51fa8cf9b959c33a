// The established account's play script against the stand-ins, as `scripts/run` plays it:
// once in the city it opens a hero's detail from the hero list and leaves it and the list
// by the back button in force, then goes to the campaign map, opens a cleared copy's boss
// window, opens its fight's line-up (the account's common line-up on the board, the boss on
// the other half), opens the side panel, backs out of the panel and of the line-up to the
// map and leaves the map; back in the city it opens the chat window's friends tab, a
// friend's detail and its gift grid of more than 12 items, drags the grid to its last row
// and backs out of the detail and of the window, ending in the city with no "error" line.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "DemoWorld.h"
#include "core/EventMgr.h"
#include "core/EventType.h"
#include "game/chat/view/ChatUI.h"
#include "game/formation/view/FormationWin.h"
#include "game/friend/view/FriendViews.h"
#include "manager/PopMgr.h"
#include "manager/SceneMgr.h"
#include "platform/engine/AudioEngine.h"
#include "platform/engine/ui/ScrollView.h"
#include "trans/gen/Constants.h"

namespace {

struct TourOverTheWireTest : testing_support::DemoWorld {
  TourOverTheWireTest() : DemoWorld("tour_e2e") {}
};

TEST_F(TourOverTheWireTest, TheEstablishedPlayScriptShowsAHerosDetailAndTheLineUpAndEndsInTheCity) {
  app::GameOptions o = options("established");
  o.playFile = GC_SOURCE_DIR "/demo/accounts/established.play.json";
  o.logSink = [this](std::string_view channel, std::string_view text) {
    if (channel == "error") errors.emplace_back(text);
  };
  client = std::make_unique<app::Game>(o);
  client->start();
  std::vector<std::string> shown, scenesShown;
  auto onShow = core::EventMgr::handler([&shown](const core::Value& name, const core::EventName&) {
    if (name.isString()) shown.push_back(name.asString());
  });
  auto onScene = core::EventMgr::handler([&scenesShown](const core::Value& name, const core::EventName&) {
    scenesShown.push_back(name.toText());
  });
  auto& events = client->services().get<core::EventMgr>();
  events.addListener(core::EventType::ShowWinName, onShow);
  events.addListener(core::EventType::SceneShow, onScene);
  const auto saw = [&shown](const char* name) { return std::count(shown.begin(), shown.end(), name); };
  // The most heroes the line-up's board held while it was shown, the boss's models on its
  // other half, and whether the units' sounds were loaded for the fight.
  std::size_t heroesOnBoard = 0, bossModels = 0;
  bool soundsLoaded = false, panelOut = false;
  // The most items the gift grid listed and how far it was scrolled from its top.
  std::size_t gifts = 0;
  double giftScroll = 0;
  const auto inTheCityAgain = [&] {
    auto* scenes = client->services().find<manager::SceneMgr>();
    auto* pops = client->services().find<manager::PopMgr>();
    if (!scenes || !pops) return false;
    if (auto w = std::dynamic_pointer_cast<game::FormationWin>(pops->getWindow(game::FormationWin::kName));
        w && w->isShow() && w->view) {
      const auto& roles = w->view->roles();
      heroesOnBoard = std::max<std::size_t>(heroesOnBoard, std::count_if(roles.begin(), roles.end(), [](const auto& r) {
                                              return !r.second.isMirror &&
                                                     r.second.formation.attr == trans::consts::kAttrSoldier;
                                            }));
      bossModels = std::max<std::size_t>(
          bossModels, std::count_if(roles.begin(), roles.end(), [](const auto& r) {
            return r.second.isMirror && r.second.view;
          }));
      panelOut |= w->isUIShow;
      auto& audio = engine::audioEngine();
      soundsLoaded |= audio.isEffectLoaded("sound/fight/moren_dead.mp3") &&
                      audio.isEffectLoaded("sound/fight/boss_dead.mp3");
    }
    if (auto chat = std::dynamic_pointer_cast<game::ChatUI>(pops->getWindow(game::ChatUI::kName));
        chat && chat->isShow() && chat->social.friendUI) {
      auto detail = std::dynamic_pointer_cast<game::FriendDetail>(
          chat->social.friendUI->sidePanel("detailui"));
      auto list =
          detail && detail->sendui
              ? std::dynamic_pointer_cast<engine::ui::ScrollView>(detail->sendui->part("list"))
              : nullptr;
      if (list) {
        gifts = std::max(gifts, detail->sendui->items.size());
        giftScroll =
            std::max(giftScroll, list->getInnerContainerPosition().y - list->getMinOffset().y);
      }
    }
    // The list comes back when the detail closes, and goes by the second back.
    return saw("SoldierInfo") == 1 && saw("SoldierUI") == 2 && saw("FormationWin") == 1 &&
           saw(game::ChatUI::kName) == 1 && !pops->getIsShow(game::ChatUI::kName) &&
           scenes->getSceneName().value_or("") == "main" && !pops->getIsShow("SoldierInfo") &&
           !pops->getIsShow("SoldierUI") && !pops->getIsShow("FormationWin") &&
           !pops->getIsShow("BossInfoUI");
  };
  EXPECT_TRUE(until(inTheCityAgain, std::chrono::seconds(150))) << "windows shown " << ::testing::PrintToString(shown);
  client->runFor(1);
  EXPECT_EQ(client->services().get<manager::SceneMgr>().getSceneName().value_or(""), "main");
  EXPECT_EQ(saw("BossInfoUI"), 1);
  // The common line-up is there: backing out asks nothing.
  EXPECT_EQ(saw("MsgBoxUI"), 0) << ::testing::PrintToString(shown);
  EXPECT_EQ(heroesOnBoard, 4u) << "the established player's four heroes stand in the line-up";
  EXPECT_GE(bossModels, 1u) << "the boss stands on the board's other half";
  EXPECT_TRUE(panelOut) << "the side panel was opened by its button";
  EXPECT_TRUE(soundsLoaded) << "the death sounds of both sides were loaded with the line-up";
  EXPECT_GT(gifts, 12u) << "the friend's gift grid lists the player's tradeable items";
  EXPECT_NEAR(giftScroll, 5 * game::FriendItemSend::kGiftRow - 310, 0.5)
      << "the drag took the grid to its last row";
  const std::vector<std::string> road = {"main", "copyUI", "fight", "copyUI", "main"};
  EXPECT_TRUE(std::search(scenesShown.begin(), scenesShown.end(), road.begin(), road.end()) != scenesShown.end())
      << ::testing::PrintToString(scenesShown);
  EXPECT_TRUE(errors.empty()) << ::testing::PrintToString(errors);
  events.removeListener(core::EventType::ShowWinName, onShow);
  events.removeListener(core::EventType::SceneShow, onScene);
}

}  // namespace
