// The wheel in the main scene: drags, taps on buildings, turns by command, the ground's
// streaming and the commands' life with the wheel. Frames at 1/24 s.
#include <cmath>
#include <functional>

#include "CityFixture.h"
#include "core/EventType.h"
#include "game/city/CityRules.h"
#include "game/city/view/MainCircle.h"

namespace {

using namespace city_test;
using game::city::MainCircle;

// Screen point of a map point with the wheel on page 1.
engine::Vec2 onScreen(double mapX, double mapY) {
  // This only shifts the point and does not rotate it, so it holds while the wheel's rotation is
  // 0.
  engine::Vec2 w = game::city::mapToWheel(mapX, mapY);
  double offx = engine::director().getVisibleSize().width / 2;
  return {w.x + offx, w.y - 1045};
}

// Records the wheel's announcements: pagesSeen keeps the page carried by each ScenePage event, in
// order, and loaded counts the ScenePageLoaded events.
struct WheelTest : CityFixture {
  std::vector<std::int64_t> pagesSeen;
  int loaded = 0;
  core::EventMgr::EventList listeners;
  WheelTest() {
    listeners = {{core::EventType::ScenePage, core::EventMgr::handler([this](const core::Value& v, const core::EventName&) {
                    pagesSeen.push_back(v.intOr(0));
                  })},
                 {core::EventType::ScenePageLoaded,
                  core::EventMgr::handler([this](const core::Value&, const core::EventName&) { ++loaded; })}};
    core::eventMgr().addList(listeners);
  }
  // The handlers capture this, so they must leave the global event manager before the fixture
  // dies.
  ~WheelTest() override { core::eventMgr().removeList(listeners); }
};

TEST_F(WheelTest, DragRightTurnsToPageEightFromLevelTen) {
  loginAt(10);
  enterMain();
  // The finger ends 150 points right of its start without coming back, and level 10 is the first
  // that opens page 8, so the release turns the wheel by 45 degrees.
  drag({400, 300}, {{450, 300}, {500, 300}}, {550, 300});
  EXPECT_TRUE(circle()->isTurn);
  seconds(0.6);
  EXPECT_FALSE(circle()->isTurn);
  EXPECT_EQ(pages().getCurrPage(), 8);
  EXPECT_EQ(circle()->getPageIndex(), 8);
  EXPECT_EQ(pagesSeen, std::vector<std::int64_t>{8});
  // Adding 360 before the remainder makes 45 and -315 compare equal.
  EXPECT_NEAR(std::fmod(circle()->getEarthLayer()->getRotation() + 360, 360), 45, 1e-6);
  // Ground and buildings are separate layers and must end on exactly the same rotation, or the
  // buildings would stand beside their places.
  EXPECT_EQ(circle()->getEarthLayer()->getRotation(), circle()->getBuilderLayer()->getRotation());
  EXPECT_EQ(errors(), 0u);
}

TEST_F(WheelTest, ClosedNeighbourOnlyWigglesAndSnapsBack) {
  loginAt(9);
  enterMain();
  double widest = 0;
  director->injectTouchBegan(0, {400, 300});
  frames(1);
  for (double x : {450.0, 500.0, 550.0, 600.0}) {
    director->injectTouchMoved(0, {x, 300});
    frames(1);
    // The peak is sampled on each move because the snap back ends at 0 and would hide how far the
    // wheel had followed.
    widest = std::max(widest, std::abs(circle()->getEarthLayer()->getRotation()));
  }
  director->injectTouchEnded(0, {600, 300});
  frames(1);
  seconds(0.6);
  EXPECT_LT(widest, 5);
  EXPECT_EQ(circle()->getEarthLayer()->getRotation(), 0);
  EXPECT_EQ(pages().getCurrPage(), 1);
  EXPECT_EQ(pagesSeen, std::vector<std::int64_t>{1});  // the snap back announces its page
}

TEST_F(WheelTest, ComingBackFromTheFarthestPointSnapsBack) {
  loginAt(30);
  enterMain();
  // The finger reaches 700 and is released at 580. It is still 180 points from the start, but it
  // came back 120, more than the 100 allowed, so the page stays.
  drag({400, 300}, {{550, 300}, {700, 300}}, {580, 300});
  seconds(0.6);
  EXPECT_EQ(pages().getCurrPage(), 1);
}

TEST_F(WheelTest, TapClicksABuildingAndAWobbleDoesNot) {
  loginAt(30);
  buildings->open = {1002};
  enterMain();
  engine::Vec2 at = onScreen(1300, 520);
  director->injectTouchBegan(0, at);
  frames(1);
  // The press alone starts the building's grow effect; the release has to clear it again.
  EXPECT_NE(circle()->getBuilderLayer()->getBuilding(1, 1002)->grow, nullptr);
  // A release 5 points away still counts as a tap, while the 12-point move below makes the touch a
  // drag, which ends in a snap back and no click.
  director->injectTouchEnded(0, {at.x + 5, at.y});
  frames(1);
  EXPECT_FALSE(circle()->isTurn);
  ASSERT_EQ(tips->errors.size(), 1u);  // the training ground's open test fails
  EXPECT_EQ(tips->errors[0], "该功能尚未开启");
  EXPECT_EQ(circle()->getBuilderLayer()->getBuilding(1, 1002)->grow, nullptr);

  director->injectTouchBegan(0, at);
  frames(1);
  director->injectTouchMoved(0, {at.x + 12, at.y});
  frames(1);
  director->injectTouchEnded(0, {at.x + 12, at.y});
  frames(1);
  EXPECT_TRUE(circle()->isTurn);  // the snap back
  seconds(0.6);
  EXPECT_EQ(tips->errors.size(), 1u);
  EXPECT_EQ(pages().getCurrPage(), 1);

  // A closed entry answers no hit test.
  buildings->open.clear();
  // Emptying the open list does not change the hit test by itself: the building answers until
  // showAll applies the new state.
  EXPECT_EQ(circle()->isClickBuilding(at), circle()->getBuilderLayer()->getBuilding(1, 1002));
  circle()->showAll();
  EXPECT_EQ(circle()->isClickBuilding(at), nullptr);
}

TEST_F(WheelTest, TouchDuringATurnIsNotTaken) {
  loginAt(30);
  enterMain();
  core::command().run("cmd main turn", {core::Value(45)});
  frames(1);
  // A touch that begins during a turn is refused for good: it does not become active when the turn
  // ends. The next touch, begun after the turn, is taken.
  director->injectTouchBegan(0, {400, 300});
  frames(1);
  EXPECT_FALSE(circle()->isTouch);
  director->injectTouchEnded(0, {400, 300});
  seconds(0.6);
  EXPECT_EQ(pages().getCurrPage(), 8);
  director->injectTouchBegan(1, {400, 300});
  frames(1);
  EXPECT_TRUE(circle()->isTouch);
}

TEST_F(WheelTest, TurnToBuildingRotatesJumpsOrStays) {
  loginAt(30);
  // Maps a building type to its page. Page 0 for type 99 stands for no page.
  buildings->pages = {{20, 8}, {50, 2}, {99, 0}};
  enterMain();
  int calls = 0;
  auto callback = core::Value::opaque(std::function<void()>([&calls] { ++calls; }));

  core::command().run("cmd turnto building", {core::Value(20), callback});
  // The way from page 1 to 8 takes 1.75 s, so the callback must still be silent at 1.5 s and must
  // have run by 1.9 s.
  seconds(1.5);
  EXPECT_EQ(calls, 0);
  seconds(0.4);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(pages().getCurrPage(), 8);

  // No frame runs between this command and the checks, so the jump must set the page, both layers
  // and the callback within the call.
  core::command().run("cmd turnto building", {core::Value(50), callback});
  EXPECT_EQ(calls, 2);  // the jump calls back at once
  EXPECT_EQ(pages().getCurrPage(), 2);
  EXPECT_EQ(circle()->toAngle, -45);
  EXPECT_EQ(circle()->getEarthLayer()->getRotation(), -45);
  EXPECT_EQ(circle()->getBuilderLayer()->getRotation(), -45);
  EXPECT_EQ(circle()->getEarthLayer()->getCurrPage(), 2);

  // The count is taken first so that the check sees the one line this command adds, whatever was
  // logged earlier.
  const std::size_t logged = t.printedOn("error").size();
  core::command().run("cmd turnto building", {core::Value(99), callback});
  EXPECT_EQ(calls, 3);  // no page: nothing turns
  const auto errors = t.printedOn("error");
  ASSERT_EQ(errors.size(), logged + 1) << "a type without a page is a fault of the caller";
  EXPECT_NE(errors.back().find("cmd turnto building: no page for type"), std::string::npos) << errors.back();
  EXPECT_NE(errors.back().find("99"), std::string::npos);
  EXPECT_EQ(pages().getCurrPage(), 2);
  EXPECT_FALSE(circle()->isTurn);

  core::command().run("ShowHomePage", {});
  EXPECT_EQ(pages().getCurrPage(), 1);
  EXPECT_EQ(circle()->getEarthLayer()->getRotation(), 0);
}

TEST_F(WheelTest, GroundStreamsTheNeighboursAndDropsOneAFrame) {
  loginAt(30);
  showMain();
  auto ground = circle()->getEarthLayer();
  // The page's own pieces are there as soon as the wheel shows; the neighbours follow frame by
  // frame.
  EXPECT_EQ(ground->pieceDic.size(), 18u);
  EXPECT_FALSE(pages().getIsLoadingEnd());
  // 78 neighbour entries (15 of them already placed: they still use a slot), three a frame.
  frames(25);
  EXPECT_LT(ground->pieceDic.size(), 18u + 63);
  // Frame 26 handles the last of the 78 entries (26 * 3). The loaded event comes one frame later,
  // when nothing is left to place.
  frames(1);
  EXPECT_EQ(ground->pieceDic.size(), 18u + 63);
  EXPECT_EQ(loaded, 0);
  frames(1);
  EXPECT_EQ(loaded, 1);
  EXPECT_TRUE(pages().getIsLoadingEnd());

  core::command().run("cmd main turn", {core::Value(45)});
  seconds(0.55);
  EXPECT_EQ(ground->getCurrPage(), 8);
  // On page 8, page 2 is no longer a neighbour. Its 33 unshared pieces go one a frame, leaving 18
  // + 30, and the frame after the last drop announces the end.
  frames(33);
  EXPECT_EQ(ground->pieceDic.size(), 18u + 30);
  frames(1);
  EXPECT_EQ(loaded, 2);

  // A jump does not stream: the ground holds page 2's 42 pieces when the call returns.
  ground->jumpToPage(2);
  EXPECT_EQ(ground->pieceDic.size(), 42u);
}

TEST_F(WheelTest, CommandsDoNothingWithoutAWheel) {
  loginAt(30);
  enterMain();
  scenes->enterScene("common");
  frames(1);
  EXPECT_EQ(circle(), nullptr);
  // Drops what entering the city announced, so that anything recorded from here on comes from the
  // commands.
  pagesSeen.clear();
  core::command().run("ShowHomePage", {});
  core::command().run("cmd main turn", {core::Value(45)});
  core::command().run("BuilderLayer showAll", {});
  seconds(0.6);
  EXPECT_TRUE(pagesSeen.empty());
  EXPECT_EQ(errors(), 0u);
}

}  // namespace
