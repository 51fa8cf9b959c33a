// The established account's play script against the stand-ins, as `scripts/run` plays it:
// once in the city it opens a hero's detail from the hero list, leaves it and the list by
// the back button in force, and ends in the city with no "error" line.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "DemoWorld.h"
#include "core/EventMgr.h"
#include "core/EventType.h"
#include "manager/PopMgr.h"
#include "manager/SceneMgr.h"

namespace {

struct TourOverTheWireTest : testing_support::DemoWorld {
  TourOverTheWireTest() : DemoWorld("tour_e2e") {}
};

TEST_F(TourOverTheWireTest, TheEstablishedPlayScriptShowsAHerosDetailAndEndsInTheCity) {
  app::GameOptions o = options("established");
  o.playFile = GC_SOURCE_DIR "/demo/accounts/established.play.json";
  o.logSink = [this](std::string_view channel, std::string_view text) {
    if (channel == "error") errors.emplace_back(text);
  };
  client = std::make_unique<app::Game>(o);
  client->start();
  std::vector<std::string> shown;
  auto onShow = core::EventMgr::handler([&shown](const core::Value& name, const core::EventName&) {
    if (name.isString()) shown.push_back(name.asString());
  });
  client->services().get<core::EventMgr>().addListener(core::EventType::ShowWinName, onShow);
  const auto saw = [&shown](const char* name) { return std::count(shown.begin(), shown.end(), name); };
  const auto inTheCityAgain = [&] {
    auto* scenes = client->services().find<manager::SceneMgr>();
    auto* pops = client->services().find<manager::PopMgr>();
    // The list comes back when the detail closes, and goes by the second back.
    return saw("SoldierInfo") == 1 && saw("SoldierUI") == 2 && scenes && scenes->getSceneName().value_or("") == "main" &&
           !pops->getIsShow("SoldierInfo") && !pops->getIsShow("SoldierUI");
  };
  EXPECT_TRUE(until(inTheCityAgain, std::chrono::seconds(120))) << "windows shown " << ::testing::PrintToString(shown);
  client->runFor(1);
  EXPECT_EQ(client->services().get<manager::SceneMgr>().getSceneName().value_or(""), "main");
  EXPECT_TRUE(errors.empty()) << ::testing::PrintToString(errors);
  client->services().get<core::EventMgr>().removeListener(core::EventType::ShowWinName, onShow);
}

}  // namespace
