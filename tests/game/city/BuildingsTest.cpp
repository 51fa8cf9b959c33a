// The city's buildings: plates by open state, what a click does, red dots polled each
// second, the arena clock and a building update rebuilding its view.
#include <algorithm>

#include "CityFixture.h"
#include "core/EventType.h"
#include "game/city/PageData.h"
#include "game/city/view/MainCircle.h"
#include "platform/engine/ui/Text.h"
#include "ui/UIClass.h"

namespace {

using namespace city_test;

// Answers the city's questions from plain fields, so a test can change a mark between two frames
// and the next poll picks it up. Marks without an override here keep the port's own answer.
struct Marks final : game::city::ports::CityBuildingNeighbours {
  bool templeRedPoint() const override { return temple; }
  std::int64_t arenaCdTime() const override { return cdEnd; }
  bool holyBubbleShows() const override { return holy; }
  bool temple = false, holy = false;
  // An absolute end time on the server's clock, not a duration: the arena test sets it to server
  // time plus 61. Zero lies in the past and means no countdown.
  std::int64_t cdEnd = 0;
};

struct Bubbles final : game::city::ports::CityBubblesPort {
  engine::NodePtr createHolyBubble() override { return engine::Node::create(); }
  void collectHolyAction() override { ++collected; }
  int collected = 0;
};

struct BuildingsTest : CityFixture {
  Marks* marks = &t.root.install<game::city::ports::CityBuildingNeighbours>(std::make_unique<Marks>());
  Bubbles* bubbles = &t.root.install<game::city::ports::CityBubblesPort>(std::make_unique<Bubbles>());
  std::vector<std::string> ran;
  std::vector<std::int64_t> infoTypes;
  // Kept as a member because removal needs the same handler that was added. A payload that is not
  // an integer is recorded as 0, so a malformed event still shows up in the list.
  core::EventMgr::Handler onInfo = core::EventMgr::handler(
      [this](const core::Value& v, const core::EventName&) { infoTypes.push_back(v.intOr(0)); });
  BuildingsTest() {
    // Only records the run and opens no campaign window, so the tests can count how often a click
    // asks for it.
    core::command().bind("NCopyUI show default", [this](const core::Command::Args&) {
      ran.push_back("NCopyUI show default");
      return core::Value();
    });
    core::eventMgr().addListener(core::EventType::showBuildingInfoByType, onInfo);
  }
  // The handler captures this fixture, so it has to leave the event manager before the fixture's
  // members are gone.
  ~BuildingsTest() override { core::eventMgr().removeListener(core::EventType::showBuildingInfoByType, onInfo); }

  // Looks the view up afresh on each call. A building update replaces the view, so a pointer kept
  // from an earlier call can name one already taken off the wheel.
  std::shared_ptr<game::city::BuilderView> view(int page, int id) {
    return circle()->getBuilderLayer()->getBuilding(page, id);
  }
};

TEST_F(BuildingsTest, PlatesFollowTheOpenStateAndParticlesShowAlways) {
  // Set before the wheel is shown, because the views take their open state when they are built.
  buildings->open = {1005};
  loginAt(30);
  enterMain();
  auto layer = circle()->getBuilderLayer();
  EXPECT_EQ(layer->getBuilderList(1).size(), 7u);
  EXPECT_EQ(layer->getBuilderList(2).size(), 6u);
  EXPECT_EQ(layer->getBuilderList(8).size(), 4u);
  EXPECT_TRUE(view(1, 1005)->bg->isVisible());
  EXPECT_FALSE(view(1, 1006)->bg->isVisible());
  EXPECT_FALSE(view(1, 1006)->isClick);
  EXPECT_EQ(layer->partiList[1].size(), 2u);  // 1006's particle without its building
  EXPECT_EQ(view(8, 8004)->bg->getRotation(), 315);
  auto info = t.printedOn("info");
  // The whole line must match, including the space after the last entry.
  EXPECT_NE(std::find(info.begin(), info.end(), "main entered on page 1 open entries 1005 "), info.end());
  EXPECT_EQ(errors(), 0u);
}

TEST_F(BuildingsTest, ClicksCollectOpenTheCampaignOrRefuse) {
  buildings->open = {1003, 1005, 1006, 8002};
  buildings->exist = {6, 2, 22};
  loginAt(30);
  enterMain();
  ran.clear();  // the login's own road to the campaign
  ASSERT_NE(circle()->bubbleLayer, nullptr);

  // While the bubble shows, a click on 1005 collects and publishes no building info. Once it is
  // down, the same click publishes type 6 instead, and 1006 publishes type 2.
  marks->holy = true;
  view(1, 1005)->click();
  EXPECT_EQ(bubbles->collected, 1);
  EXPECT_TRUE(infoTypes.empty());
  marks->holy = false;
  view(1, 1005)->click();
  view(1, 1006)->click();
  EXPECT_EQ(infoTypes, (std::vector<std::int64_t>{6, 2}));

  view(1, 1003)->click();  // the campaign opens even though its building is not open
  EXPECT_EQ(ran, std::vector<std::string>{"NCopyUI show default"});
  // One click does both things: the command ran once and one refusal arrived, so the refusal does
  // not hold the campaign back.
  ASSERT_EQ(tips->errors.size(), 1u);
  EXPECT_EQ(tips->errors[0], "该功能尚未开启");

  view(8, 8001)->click();  // nothing stands on the auction house's type in this account
  EXPECT_EQ(tips->errors.back(), "该功能尚未开启");
}

TEST_F(BuildingsTest, TombWaitsForTheFirstSixOClockAfterTheOpening) {
  buildings->open = {8002};
  buildings->exist = {22};
  auto u = account();
  u.simple.team_level = 30;
  // The two times are passed by hand, 60 seconds apart, to put the server clock one minute after
  // the opening. Entry 8002 is open and type 22 exists, which leaves the hour as the reason to
  // refuse.
  player_test::deliverLogin(*link, kRole, u, 1'700'000'000, 1'700'000'000 - 60);
  enterMain();
  view(8, 8002)->click();
  // Stops the test here if no tip came, since back() on an empty vector is undefined.
  ASSERT_FALSE(tips->errors.empty());
  EXPECT_EQ(tips->errors.back(), "开服第二天6点开启");
}

TEST_F(BuildingsTest, RedDotComesBackAndTheArenaClockCountsDown) {
  buildings->open = {1001, 8004};
  loginAt(30);
  enterMain();
  seconds(1);
  // The dot's node does not exist until a mark first asks for it. After that it is hidden and
  // shown again rather than removed, hence null here but an invisible node further down.
  EXPECT_EQ(view(1, 1001)->rPoint, nullptr);
  marks->temple = true;
  // Each change of the mark is followed by a full second, 24 frames, so that the poll gets a turn
  // before the check.
  seconds(1);
  ASSERT_NE(view(1, 1001)->rPoint, nullptr);
  EXPECT_TRUE(view(1, 1001)->rPoint->isVisible());
  EXPECT_EQ(view(1, 1001)->rPoint->getPosition().x, -220);
  marks->temple = false;
  seconds(1);
  EXPECT_FALSE(view(1, 1001)->rPoint->isVisible());
  marks->temple = true;
  seconds(1);
  EXPECT_TRUE(view(1, 1001)->rPoint->isVisible());

  // A jump leaves the poll running: what changes after it shows with no other call.
  circle()->jumpToPage(8);
  EXPECT_FALSE(circle()->isTurn) << "a jump, not a turn";
  EXPECT_EQ(circle()->getPageIndex(), 8) << "the wheel stands on the page at once";
  EXPECT_EQ(game::city::pageData().getCurrPage(), 8);
  // 61 seconds is 01:01 on the clock. The wait below runs 26 frames, a little over one second, so
  // the poll has written a value near 60 seconds left: the minute reads 01 and the second 00 or
  // 01, depending on where the poll fell.
  marks->cdEnd = game::gameData().getServerTime() + 61;
  seconds(1.1);
  auto clock = view(8, 8004)->time;
  ASSERT_NE(clock, nullptr);
  EXPECT_TRUE(clock->isVisible());
  auto text = [&](const char* name) {
    return dynamic_cast<engine::ui::Text&>(*ui::fieldOf(*clock, name)).getString();
  };
  EXPECT_EQ(text("minute"), "01");
  EXPECT_TRUE(text("second") == "00" || text("second") == "01") << text("second");
  marks->cdEnd = 0;
  seconds(1);
  EXPECT_FALSE(clock->isVisible());
  EXPECT_EQ(errors(), 0u);
}

TEST_F(BuildingsTest, BuildingUpdateRebuildsTheViewOnTheCurrentPagesOnly) {
  // An update names only the building type. This map leads from it to the view: type 2 to entry
  // 1006 on page 1, type 50 to entry 2001 on page 2.
  buildings->entries = {{2, 1006}, {50, 2001}};
  loginAt(30);
  enterMain();
  // Holding the old view keeps it alive through the rebuild, so its address cannot be reused and
  // the inequality below really proves a new object.
  auto before = view(1, 1006);
  EXPECT_FALSE(before->isClick);
  buildings->open = {1006, 2001};
  trans::SUserBuilding mine;
  mine.building_type = 2;
  core::eventMgr().dispatch(core::EventType::UserBuildingUpdate,
                            core::Value::object({{"data", core::Value::opaque(mine)}}));
  EXPECT_NE(view(1, 1006), before);
  EXPECT_TRUE(view(1, 1006)->isClick);
  EXPECT_EQ(before->getParent(), nullptr);

  trans::SUserBuilding guild;
  guild.building_type = 50;
  core::eventMgr().dispatch(core::EventType::UserBuildingUpdate,
                            core::Value::object({{"data", core::Value::opaque(guild)}}));
  EXPECT_FALSE(view(2, 2001)->isClick);  // page 2 waits for the next show
  // Leaving and entering again builds a new wheel, whose views read the open set afresh, so 2001
  // becomes clickable without another update.
  scenes->enterScene("common");
  enterMain();
  EXPECT_TRUE(view(2, 2001)->isClick);
}

}  // namespace
