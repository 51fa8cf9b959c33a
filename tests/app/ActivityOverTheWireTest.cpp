// The activities against the stand-in game server, after the whole road into the main
// city: the lists arrive with the record and arm the end watch, the gold speed-up runs
// and the trials' double starts a minute after the login, a condition line is claimed
// from the window, and the first-recharge gift is taken once.
#include <gtest/gtest.h>

#include <filesystem>

#include "DemoAccounts.h"
#include "DemoWorld.h"
#include "core/Command.h"
#include "core/FileUtils.h"
#include "game/activity/ActivityData.h"
#include "game/activity/view/ActivityUI.h"
#include "game/city/MainCity.h"
#include "game/city/view/BuilderLayer.h"
#include "game/city/view/MainCircle.h"
#include "game/player/GameData.h"
#include "game/player/VarData.h"
#include "manager/PopMgr.h"
#include "platform/engine/ui/ImageView.h"
#include "utils/Json.h"

namespace {

struct ActivityOverTheWireTest : testing_support::DemoWorld {
  ActivityOverTheWireTest() : DemoWorld("activity_e2e") {}
};

TEST_F(ActivityOverTheWireTest, ListsAClaimAndTheFirstRechargeGift) {
  ASSERT_TRUE(intoTheCity());
  auto& model = game::activityData();
  ASSERT_TRUE(until([&] { return !model.activityInfoList.empty() && !model.activityList.activity_open_list.empty(); }));
  EXPECT_TRUE(model.checkIsInActivity("building_type_gold_activity"));
  EXPECT_TRUE(model.checkIsInActivity("login_gift"));  // permanent
  const auto* later = model.findActionInfo("trial_huodong_item_double");
  ASSERT_NE(later, nullptr);
  // The stand-in stamped its runs from its own clock at the session's first activity
  // request; the client's estimate of that clock has whole-second stamps to go by, so the
  // run's start is checked against the stand-in's stamp, not against the estimate.
  const auto* session = game.sessionOf(game::gameData().id);
  ASSERT_NE(session, nullptr);
  ASSERT_NE(session->activityAnchor, 0u);
  EXPECT_EQ(later->start_time, session->activityAnchor + 60);
  EXPECT_GE(session->activityAnchor, game::gameData().time().server_time);  // after the login
  EXPECT_FALSE(model.checkIsInActivity("trial_huodong_item_double"));
  EXPECT_TRUE(model.endWatchArmed());
  EXPECT_TRUE(model.checkActionGeted());
  EXPECT_EQ(model.getFamilyForShow(), (std::vector<std::uint32_t>{0, 1, 2}));

  // The window on the level rush: its first line was taken, the second (level 30) is due.
  core::command().run("ui show", {std::string(game::ActivityUI::kName), std::int64_t{manager::SPECIAL}});
  auto* pop = client->services().find<manager::PopMgr>();
  std::shared_ptr<game::ActivityUI> w;
  ASSERT_TRUE(until([&] {
    w = std::dynamic_pointer_cast<game::ActivityUI>(pop->getWindow(game::ActivityUI::kName));
    return w && w->info && !w->info->dataList.empty() && w->info->cellAt(0);
  }));
  ASSERT_TRUE(w->info->openData);
  EXPECT_EQ(w->info->openData->name, "level_rush");
  auto* due = w->info->cellAt(0);
  ASSERT_TRUE(due->factor);
  EXPECT_EQ(due->dIndex, 1);
  // Its reward 2 pays 200 diamonds and five of item 35.
  const std::uint32_t gold = game::gameData().user.coin.gold;
  w->info->onClaim(*due);
  ASSERT_TRUE(answered("PQActivityTakeReward 101/1: taken, 2 rewards paid"));
  ASSERT_TRUE(until([&] { return game::gameData().user.coin.gold == gold + 200; }));
  ASSERT_TRUE(until([] { return game::VarData::getVar("activity_level_rush_present_1") == 1; }));
  ASSERT_TRUE(until([&] { return due->geted->isVisible(); }));
  // A second claim of the same line is refused.
  run(game::ActivityData::kTakeReward, {101, 1});
  ASSERT_TRUE(answered("PQActivityTakeReward 101/1: refused"));
  // The refusal ends the claim on the ledger, where it went as it was sent: no error line.
  ASSERT_TRUE(until([] { return game::waitedRequests().count("activity") == 0; }));
  EXPECT_TRUE(errors.empty()) << errors.front();

  EXPECT_TRUE(game::ActivityData::isCanGet());
  core::command().run(game::ActivityData::kFirstRecharge);
  ASSERT_TRUE(answered("PQPayFristPayReward: the gift taken"));
  ASSERT_TRUE(until([] { return game::ActivityData::hasGetedFR(); }));
  EXPECT_FALSE(game::ActivityData::isCanGet());
  EXPECT_TRUE(errors.empty()) << errors.front();
}

// The demo's activities with the trials' item double starting a few seconds after the
// login in place of a minute.
std::filesystem::path soonTrialDouble(const std::filesystem::path& dir) {
  const std::filesystem::path to = testing_support::copyDemoAccounts(dir);
  const auto file = to / "activities.json";
  core::Value all = core::safeDecodeJson(core::FileUtils::readFile(file).value_or("")).value();
  for (core::Value& run : all["info"].asArray()) {
    if (run.get("name").stringOr("") == "trial_huodong_item_double") run["start"] = std::int64_t{8};
  }
  core::FileUtils::writeFile(file, core::table2json(all));
  return to;
}

struct DoubleBadgesOverTheWireTest : testing_support::DemoWorld {
  DoubleBadgesOverTheWireTest() : DemoWorld("double_badges_e2e", soonTrialDouble) {}
  std::shared_ptr<game::city::BuilderView> building(int id) {
    auto circle = game::city::mainCity().circle();
    auto* layer = circle ? circle->getBuilderLayer().get() : nullptr;
    for (int page = 1; layer && page <= 8; ++page) {
      if (auto view = layer->getBuilding(page, id)) return view;
    }
    return nullptr;
  }
  static std::string imageOf(const engine::NodePtr& n) {
    auto* view = dynamic_cast<engine::ui::ImageView*>(n.get());
    return view ? view->getImageSource().name : std::string("(no image)");
  }
};

// The city's buildings wear the watcher's badges: the gold field its double badge from the
// start, the trial building the trial badge with the label of the trial double once the
// watcher has seen it start; the holy-water factory, whose speed-up does not run, none.
TEST_F(DoubleBadgesOverTheWireTest, TheCityBuildingsWearTheWatchersBadges) {
  constexpr const char* kTrialItems = "trial_huodong_item_double";
  ASSERT_TRUE(intoTheCity());
  auto& model = game::activityData();
  ASSERT_TRUE(until([&] { return !model.activityInfoList.empty(); }));
  auto gold = building(1006), water = building(1005), trial = building(8003);
  ASSERT_TRUE(gold && water && trial);
  ASSERT_TRUE(gold->isOpen && water->isOpen && trial->isOpen);
  // The views are looked up again each time: a building update may rebuild them.
  ASSERT_TRUE(until([&] { return (gold = building(1006)) && gold->double_fla != nullptr; }));
  EXPECT_EQ(imageOf(gold->double_fla), "image/ui/ActivityDouble/fla_double_copy.png");
  const engine::Vec2 goldPlate = gold->namePosition();
  EXPECT_EQ(gold->double_fla->getPosition(), (engine::Vec2{goldPlate.x - 35, goldPlate.y + 21}));
  EXPECT_DOUBLE_EQ(gold->double_fla->getRotation(), (gold->page - 1) * 45.0);
  EXPECT_FALSE(water->double_fla);
  if (!model.checkIsInActivity(kTrialItems)) {
    EXPECT_FALSE(trial->double_fla) << "not started yet";
  }

  ASSERT_TRUE(until([&] { return (trial = building(8003)) && trial->double_fla != nullptr; }));
  EXPECT_TRUE(model.checkIsInActivity(kTrialItems));
  const auto badge = trial->double_fla;
  EXPECT_EQ(imageOf(badge), "image/ui/ActivityDouble/bg_trial_main.png");
  ASSERT_EQ(badge->getChildrenCount(), 1u);
  EXPECT_EQ(imageOf(badge->getChildren()[0]), "image/ui/ActivityDouble/trial_huodong_item_double.png");
  EXPECT_EQ(badge->getChildren()[0]->getPosition(), (engine::Vec2{68, 61}));
  const engine::Vec2 plate = trial->namePosition();
  EXPECT_EQ(badge->getPosition(), (engine::Vec2{plate.x - 50, plate.y - 18}));
  EXPECT_EQ(badge->getParent().get(), trial.get());
  EXPECT_TRUE(errors.empty()) << errors.front();
}

}  // namespace
