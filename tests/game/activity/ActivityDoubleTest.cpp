// The double-reward watcher and its badges: one timer started by the record's load,
// one event per change in list order, and badges built once per holder.
#include <gtest/gtest.h>

#include "ActivityFixture.h"
#include "game/activity/ActivityDoubleData.h"
#include "game/city/ports/CityPorts.h"
#include "game/hud/ports/HudPorts.h"
#include "game/production/ports/ProductionPorts.h"
#include "platform/engine/Node.h"

namespace {

using activity_test::ActivityFixture;
using game::ActivityDoubleData;

// Works through the info list alone: the tests here add no run or data entries, because the double
// activities are switched on and off by name and time.
struct ActivityDoubleTest : ActivityFixture {
  ActivityDoubleData& watcher() { return game::activityDoubleData(); }
  // Replaces the whole info list, so a name left out of the call no longer runs once the reply is
  // in, and an empty call ends them all. The names share one start, and each ends an hour after
  // kNow.
  void running(std::initializer_list<const char*> names, std::int64_t start = kNow - 10) {
    infos.list.clear();
    for (const char* n : names) {
      infos.list.push_back({n, static_cast<std::uint32_t>(start), static_cast<std::uint32_t>(kNow + 3600)});
    }
    link->deliver(infos);
    frames(1);
  }
};

TEST_F(ActivityDoubleTest, TheRecordsLoadStartsOneWatcherThatAnnouncesEachChange) {
  EXPECT_FALSE(watcher().running());
  // Registered before login so that the counter is already listening when the timer starts and
  // misses no announcement.
  Counter changes(core::EventType::ActivityDoubleUpdate);
  login();
  ASSERT_TRUE(watcher().running());
  core::eventMgr().dispatch(core::EventType::FirstEnterScene);  // a new account's opening ends
  running({"trial_huodong_other_mulit", "trial_huodong_item_double", "not_watched"});
  seconds(1.1);
  // The reply named these two the other way round, so the sequence is the watcher's own and not
  // the reply's. The third name raises nothing.
  EXPECT_EQ(changes.payloads, (std::vector<std::string>{"trial_huodong_item_double", "trial_huodong_other_mulit"}));
  seconds(3);
  EXPECT_EQ(changes.payloads.size(), 2u);  // one timer: no second announcement
  running({"trial_huodong_item_double"});
  seconds(1.1);
  // An end raises the same event as a start, with just the name as payload: dropping one name
  // takes the count from 2 to 3.
  ASSERT_EQ(changes.payloads.size(), 3u);
  EXPECT_EQ(changes.payloads.back(), "trial_huodong_other_mulit");
  // One that starts a minute later is announced at the tick after its start.
  running({"trial_huodong_item_double", "building_type_gold_activity"}, kNow + 60);
  seconds(1.1);
  EXPECT_EQ(changes.payloads.back(), "trial_huodong_item_double");  // its start moved: ended for now
  clockAt(kNow + 61);
  seconds(1.1);
  // Two starts, one end, one end through the moved start, then two starts at kNow + 61: 2 + 1 + 1
  // + 2 = 6. The last pair sits at indexes 4 and 5.
  EXPECT_EQ(changes.payloads.size(), 6u);
  EXPECT_EQ(changes.payloads[4], "trial_huodong_item_double");
  EXPECT_EQ(changes.payloads[5], "building_type_gold_activity");
}

TEST_F(ActivityDoubleTest, BuildingsAndBadges) {
  login();
  running({"building_type_gold_activity", "trial_huodong_item_double"});
  // No seconds() call follows running(), so these answers must be right without waiting for a
  // tick. The same activities run for both ids, so the id decides: 1005 gets no badge, 1006 does.
  EXPECT_EQ(ActivityDoubleData::getBuildViewFla(1005, false), nullptr);
  EXPECT_NE(ActivityDoubleData::getBuildViewFla(1006, false), nullptr);
  EXPECT_EQ(ActivityDoubleData::getBuildViewFla(0, true), nullptr);
  EXPECT_TRUE(game::city::ports::cityBuildingNeighbours().doubleActivityRuns("trial_huodong_item_double"));
  EXPECT_FALSE(game::city::ports::cityBuildingNeighbours().doubleActivityRuns("building_type_water_activity"));
  EXPECT_TRUE(game::production::ports::activityDoublePort().isRunning("building_type_gold_activity"));
  EXPECT_FALSE(game::hud::ports::hudActivityPort().copyDoubleRunning());
  EXPECT_EQ(ActivityDoubleData::getFlaPosInBuilding(8003, {100, 50}, false), (engine::Vec2{50, 32}));
  EXPECT_EQ(ActivityDoubleData::getFlaPosInBuilding(1005, {100, 50}, false), (engine::Vec2{65, 71}));
  // Id 7 has no place of its own and falls back to the origin; with the last argument true the
  // same id and size give 8, 97.
  EXPECT_EQ(ActivityDoubleData::getFlaPosInBuilding(7, {100, 50}, false), (engine::Vec2{0, 0}));
  EXPECT_EQ(ActivityDoubleData::getFlaPosInBuilding(7, {100, 50}, true), (engine::Vec2{8, 97}));

  // The trial badge carries a label per running trial activity.
  auto one = ActivityDoubleData::getFlaSprite(std::string(ActivityDoubleData::trial_double_all));
  ASSERT_EQ(one->getChildrenCount(), 1u);
  EXPECT_EQ(one->getChildren()[0]->getPosition(), (engine::Vec2{68, 61}));
  running({"trial_huodong_item_double", "trial_huodong_other_mulit"});
  auto two = ActivityDoubleData::getFlaSprite(std::string(ActivityDoubleData::trial_double_all));
  ASSERT_EQ(two->getChildrenCount(), 2u);
  // Two labels stand 24 apart around the single label's height: (73 + 49) / 2 = 61.
  EXPECT_EQ(two->getChildren()[0]->getPosition(), (engine::Vec2{68, 73}));
  EXPECT_EQ(two->getChildren()[1]->getPosition(), (engine::Vec2{68, 49}));
  EXPECT_EQ(ActivityDoubleData::getFlaSprite(std::nullopt), nullptr);

  // A holder keeps one badge while the activity runs and loses it after.
  auto holder = engine::Node::create();
  ActivityDoubleData::updateTargetFla(holder, std::string("trial_huodong_item_double"), {3, 4});
  // The repeated call must find the badge already there; a second child would mean that badges
  // pile up with each refresh.
  ActivityDoubleData::updateTargetFla(holder, std::string("trial_huodong_item_double"), {3, 4});
  ASSERT_EQ(holder->getChildrenCount(), 1u);
  EXPECT_EQ(holder->getChildren()[0]->getPosition(), (engine::Vec2{3, 4}));
  running({});
  // The new reply does not have to clear the holder; this next update call does, so holders must
  // keep being updated after an activity ends.
  ActivityDoubleData::updateTargetFla(holder, std::string("trial_huodong_item_double"));
  EXPECT_EQ(holder->getChildrenCount(), 0u);
  // A null holder must be tolerated; the check is just that the call returns.
  ActivityDoubleData::updateTargetFla(nullptr, std::string("x"));

  // By flag, with bobbing that stops when the badge goes.
  ActivityDoubleData::updateTargetFlaByUrl(holder, std::string("new_copy_fla"), true, {0, 0}, true);
  ActivityDoubleData::updateTargetFlaByUrl(holder, std::string("new_copy_fla"), true, {0, 0}, true);
  ASSERT_EQ(holder->getChildrenCount(), 1u);
  // Holding the badge here keeps it alive after its removal, so its action count can still be read
  // below. A count of 1 also shows that the repeated call added no second bobbing.
  auto badge = holder->getChildren()[0];
  EXPECT_EQ(badge->getNumberOfRunningActions(), 1u);
  ActivityDoubleData::updateTargetFlaByUrl(holder, std::string("new_copy_fla"), false);
  EXPECT_EQ(holder->getChildrenCount(), 0u);
  EXPECT_EQ(badge->getNumberOfRunningActions(), 0u);
}

}  // namespace
