// The city's pure rules and its page model, with the numbers of the design.
#include <gtest/gtest.h>

#include "game/city/CityRules.h"
#include "game/city/PageData.h"
#include "support/TestRoot.h"
#include "core/EventType.h"

namespace {

using namespace game::city;

// Eight pages share the circle, 45 degrees each, with page 1 at 0. A positive angle goes to the
// pages before it (45 is page 8) and a negative one to the pages after (-45 is page 2).
TEST(CityRules, PageOfAngle) {
  struct Case {
    double angle;
    int page;
  };
  // An angle between two pages counts as the next higher multiple of 45, not the nearest: 44.9
  // counts as 45 and gives 8, while -44.9 counts as 0 and gives 1. Full turns either way wrap to
  // page 1.
  for (Case c : {Case{0, 1}, {45, 8}, {-315, 8}, {315, 2}, {-45, 2}, {-90, 3}, {360, 1}, {-360, 1}, {44.9, 8},
                 {-44.9, 1}, {-270, 7}}) {
    EXPECT_EQ(getPageBy(c.angle), c.page) << c.angle;
  }
  // The two functions must stay inverse for all eight pages, since the wheel converts both ways.
  for (int p = 1; p <= 8; ++p) EXPECT_EQ(getPageBy(pageAngle(p)), p);
  EXPECT_EQ(prevPage(1), 8);
  EXPECT_EQ(nextPage(8), 1);
}

TEST(CityRules, TouchCellsAndPieces) {
  // The key has y before x: (1300, 520) gives 10_26, which fits cells of 50 points (520 / 50 =
  // 10.4, 1300 / 50 = 26).
  EXPECT_EQ(cellOfMapPoint(1300, 520), "10_26");
  EXPECT_EQ(cellOfMapPoint(1484, 326), "6_29");
  const auto& pages = PageInfo::pages();
  EXPECT_TRUE(pages.at(1).click.at(1002).area.count("10_26"));
  EXPECT_TRUE(pages.at(1).click.at(1001).area.count("6_29"));
  // Ground-local coordinates honour the wheel's map centre.
  engine::Vec2 local = mapToWheel(1300, 520);
  EXPECT_EQ(cellOfGroundPoint(local), "10_26");
  EXPECT_EQ(piecePosition(0, 0).x, -1750);
  // From (0, 0) to (13, 13) y falls by thirteen pieces of 256, from 1494 to -1834.
  EXPECT_EQ(piecePosition(0, 0).y, 256 * 13 - 1750 - 84);
  EXPECT_EQ(piecePosition(13, 13).y, -1750 - 84);
  // The ground's streaming test in WheelTest.cpp counts pieces with these same sizes, so a change
  // here moves its numbers too.
  EXPECT_EQ(pages.at(1).need.size(), 18u);
  EXPECT_EQ(pages.at(2).need.size(), 42u);
  EXPECT_EQ(pages.at(8).need.size(), 36u);
  EXPECT_EQ(pages.at(8).click.at(8004).area.size(), 2u + 3 + 4 + 5 + 4 + 2);
}

TEST(CityRules, PagesOpenByLevel) {
  EXPECT_TRUE(isPageOpen(1, 0, 0));
  EXPECT_FALSE(isPageOpen(8, 9, 0));
  EXPECT_TRUE(isPageOpen(8, 10, 0));
  EXPECT_FALSE(isPageOpen(2, 998, 99999));
  EXPECT_FALSE(isPageOpen(0, 999, 0));
  EXPECT_FALSE(isPageOpen(9, 999, 0));
  // Just the sign of the drag picks the neighbour: to the right is the previous page, to the left
  // the next, wrapping between 1 and 8.
  EXPECT_EQ(dragNeighbour(1, 150), 8);
  EXPECT_EQ(dragNeighbour(1, -150), 2);
  EXPECT_EQ(dragNeighbour(8, -1), 1);
}

TEST(CityRules, DragFollowsAndReleases) {
  const double w = 1136;
  // A closed neighbour follows only below 5 degrees.
  EXPECT_FALSE(followRotation(0, 150, w, false));
  // A drag across the whole width is worth 45 degrees. 100 points give about 3.96 degrees, below
  // the limit of 5; 150 points give about 5.94, so a closed neighbour returns no rotation for
  // them.
  EXPECT_NEAR(*followRotation(0, 100, w, false), 100 * 45 / w, 1e-9);
  EXPECT_NEAR(*followRotation(0, 150, w, true), 150 * 45 / w, 1e-9);

  struct Case {
    double dx, releaseX, extremeX;
    bool open;
    double target;
  };
  // Three conditions must hold for a turn: an open neighbour, a drag past a tenth of the width
  // (113.6 points here) and a finger that came back at most 100 points from its farthest x. The
  // target is brought into 0 to 360, so one page left of 0 is 315.
  for (Case c : {Case{150, 150, 150, true, 45}, {150, 150, 150, false, 0}, {-150, -150, -150, true, 315},
                 {113, 113, 113, true, 0},     // not past a tenth of the screen
                 {180, 180, 300, true, 0},     // came back 120 points
                 {200, 200, 300, true, 45}}) {  // came back exactly 100
    EXPECT_EQ(releaseTarget(0, c.dx, w, c.releaseX, c.extremeX, c.open), c.target) << c.dx << " " << c.extremeX;
  }
  EXPECT_EQ(releaseTarget(45, 150, w, 150, 150, true), 90);
  EXPECT_EQ(releaseTarget(-315, -150, w, -150, -150, true), 0);

  // The farthest point: grows on the same side, jumps when the finger crosses the start.
  double e = 0;
  // The arguments are the farthest x so far, the start x and the new x. From start 100, 130 does
  // not replace 150, but 60 lies on the other side and replaces it at once.
  for (double x : {110.0, 150.0, 130.0}) e = updateExtremeX(e, 100, x);
  EXPECT_EQ(e, 150);
  e = updateExtremeX(e, 100, 60);
  EXPECT_EQ(e, 60);
  e = updateExtremeX(e, 100, 40);
  EXPECT_EQ(e, 40);
  EXPECT_EQ(updateExtremeX(40, 100, 70), 40);
}

TEST(CityRules, RoadToABuildingsPage) {
  // The road does not take the short way round: 1 to 8 runs forward over seven pages, 7 * 0.25 s =
  // 1.75 s and 7 * -45 = -315 degrees. The backward move from 8 to 2 is a jump.
  auto r = turnRoad(1, 8);
  EXPECT_EQ(r.kind, TurnRoad::kRotate);
  EXPECT_DOUBLE_EQ(r.seconds, 1.75);
  EXPECT_DOUBLE_EQ(r.angle, -315);
  r = turnRoad(1, 2);
  EXPECT_EQ(r.kind, TurnRoad::kRotate);
  EXPECT_DOUBLE_EQ(r.seconds, 0.25);
  EXPECT_EQ(turnRoad(8, 2).kind, TurnRoad::kJump);
  EXPECT_EQ(turnRoad(2, 2).kind, TurnRoad::kNow);
}

struct PageDataTest : ::testing::Test {
  testing_support::TestRoot t;
  PageData& pages = t.root.emplace<PageData>();
  PageDataTest() {
    pages.loadConfig();
    t.log->open("debug");
  }
};

TEST_F(PageDataTest, PiecesToLoadAndDrop) {
  auto [drop, load] = pages.getAddRemoveList(1, 8);
  EXPECT_EQ(drop.size(), 33u);  // page 2 less the nine it shares with page 1
  EXPECT_TRUE(load.empty());    // page 7 has no pieces
  EXPECT_FALSE(drop.count("0_7"));
  EXPECT_TRUE(drop.count("0_10"));
  // Going back from 8 to 1 swaps the roles: page 2 is loaded again, less the nine pieces page 1
  // already holds.
  std::tie(drop, load) = pages.getAddRemoveList(8, 1);
  EXPECT_EQ(load.size(), 33u);
  EXPECT_TRUE(drop.empty());
  std::tie(drop, load) = pages.getAddRemoveList(1, 2);
  EXPECT_EQ(drop.size(), 30u);  // page 8 less the six it shares with page 1
  EXPECT_TRUE(load.empty());
  // The page pair is (add, remove), the reverse of the (drop, load) order that getAddRemoveList
  // returns. From 2 to 3, page 4 comes in and page 1 goes.
  EXPECT_EQ(PageData::getAddRemovePage(2, 3), std::make_pair(4, 1));
  EXPECT_EQ(PageData::getAddRemovePage(3, 2), std::make_pair(1, 4));
  EXPECT_EQ(pages.getPageAllImgList(1).size(), 18u + 33 + 30);
  EXPECT_EQ(pages.getPageImgList(1).at("0_4"), "image/mainPage/pieces/0_4.png");
}

TEST_F(PageDataTest, IncorrectPageLogsOnDebugOnly) {
  EXPECT_TRUE(pages.getPageImgList(9).empty());
  // Page 4 is a valid page without pieces, so it gives an empty list and no log line; the single
  // debug line below belongs to page 9.
  EXPECT_TRUE(pages.getPageImgList(4).empty());
  auto debug = t.printedOn("debug");
  ASSERT_EQ(debug.size(), 1u);
  EXPECT_EQ(debug[0].rfind("Error : You show a incorrect page, value = 9!", 0), 0u);
  EXPECT_TRUE(t.printedOn("error").empty());
}

TEST_F(PageDataTest, RegistriesKeepTheFirstAndLogoutResetsThePage) {
  pages.addRedPointData({1001, 1, engine::Vec2{1, 2}, [] { return true; }});
  // Entries are keyed by page and id, here 1_1001. A second entry under the same key is dropped,
  // so x stays 1.
  pages.addRedPointData({1001, 1, engine::Vec2{9, 9}, [] { return false; }});
  ASSERT_EQ(pages.getRedPointData().size(), 1u);
  EXPECT_EQ(pages.getRedPointData().at("1_1001").pos->x, 1);
  auto icon = engine::Node::create();
  pages.addBubbleIcon({1005, 1, -45, 130, icon});
  pages.addBubbleIcon({1005, 1, 0, 0, engine::Node::create()});
  EXPECT_EQ(pages.getBubbleIcon().at("1_1005").icon, icon);

  pages.setCurrPage(8);
  core::eventMgr().dispatch(core::EventType::UserLogout);
  EXPECT_EQ(pages.getCurrPage(), 1);
  EXPECT_EQ(pages.getRedPointData().size(), 1u);  // kept for the run
  EXPECT_FALSE(PageData::getPageOpen(0));
  EXPECT_EQ(PageData::getPageOpen(8)->data, 10);
}

}  // namespace
