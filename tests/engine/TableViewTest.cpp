#include "platform/engine/ui/TableView.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/EngineTestRoot.h"
#include "platform/engine/EventDispatcher.h"

using namespace engine;
using namespace engine::ui;

namespace {

constexpr double kDt = 1.0 / 60;

// A 200 x 200 table at (100, 100) of rows 50 high, which counts the cells it makes.
struct Tables : ::testing::Test {
  engine_test::EngineRoot e;
  TableViewPtr table = TableView::create({200, 200});
  std::size_t count = 100;
  double rowHeight = 50;
  int made = 0;
  int asked = 0;
  int scrolls = 0;
  std::vector<std::string> log;

  Tables() {
    table->setPosition(100, 100);
    table->setNumberOfCellsHandler([this](TableView*) { return count; });
    table->setCellSizeHandler([this](TableView*, std::size_t) { return Size{200, rowHeight}; });
    table->setCellAtIndexHandler([this](TableView* t, std::size_t) {
      ++asked;
      TableViewCellPtr cell = t->dequeueCell();
      if (!cell) {
        cell = TableViewCell::create();
        cell->setName("cell" + std::to_string(made++));
      }
      return cell;
    });
    table->setScrollHandler([this](TableView*) { ++scrolls; });
    table->setCellTouchedHandler([this](TableView*, TableViewCell* c) {
      log.push_back("touched " + std::to_string(c->getIdx()));
    });
    table->setCellHighlightHandler([this](TableView*, TableViewCell* c) {
      log.push_back("highlight " + std::to_string(c->getIdx()));
    });
    table->setCellUnhighlightHandler([this](TableView*, TableViewCell* c) {
      log.push_back("unhighlight " + std::to_string(c->getIdx()));
    });
    e.scene->addChild(table);
    table->reloadData();
  }

  std::vector<std::ptrdiff_t> shown() const {
    std::vector<std::ptrdiff_t> out;
    for (const auto& c : table->getShownCells()) out.push_back(c->getIdx());
    return out;
  }
  void frame() { e.director.tick(kDt); }
  void tap(Vec2 at) {
    e.director.injectTap(at);
    frame();
  }
};

TEST_F(Tables, OnlyTheCellsInViewExistAndLeavingCellsAreReused) {
  EXPECT_EQ(shown(), (std::vector<std::ptrdiff_t>{0, 1, 2, 3}));
  EXPECT_EQ(made, 4);
  EXPECT_EQ(table->getInnerContainerSize(), (Size{200, 5000}));
  EXPECT_EQ(table->getContentOffset(), (Vec2{0, -4800}));  // cell 0 at the top
  EXPECT_EQ(table->cellAtIndex(0)->getPosition(), (Vec2{0, 4950}));
  TableViewCellPtr first = table->cellAtIndex(0);

  table->setContentOffset({0, -4800 + 60});  // rows 60 .. 260 of the content in view
  EXPECT_EQ(shown(), (std::vector<std::ptrdiff_t>{1, 2, 3, 4, 5}));
  EXPECT_EQ(made, 5);  // one of the two new rows is the old cell 0
  EXPECT_EQ(table->cellAtIndex(4), first);
  EXPECT_EQ(first->getPosition(), (Vec2{0, 4750}));
  EXPECT_EQ(table->getContainer()->getChildrenCount(), 5u);
  EXPECT_EQ(table->getReuseQueueSize(), 0u);

  // Dragging the content up by a whole view brings in rows 5 to 9 from the queue.
  int before = made;
  e.director.injectTouchBegan(1, {200, 150});
  for (int i = 1; i <= 20; ++i) e.director.injectTouchMoved(1, {200, 150 + 10.0 * i});
  frame();
  EXPECT_EQ(table->getContentOffset().y, -4540);  // the move over the threshold counts whole
  EXPECT_EQ(shown(), (std::vector<std::ptrdiff_t>{5, 6, 7, 8, 9}));
  EXPECT_EQ(made, before);
  EXPECT_GT(scrolls, 0);
}

TEST_F(Tables, ATapTouchesTheCellUnderItAndNothingPastTheData) {
  count = 3;  // a short list: rows 0..2 at the top of the view, empty space below
  table->reloadData();
  EXPECT_EQ(table->getContentOffset(), (Vec2{0, 0}));
  tap({150, 275});  // world 250..300 is row 0
  tap({150, 160});  // row 2 is 150..200
  EXPECT_EQ(log, (std::vector<std::string>{"highlight 0", "unhighlight 0", "touched 0",
                                           "highlight 2", "unhighlight 2", "touched 2"}));
  log.clear();
  tap({150, 120});  // past the last row
  tap({50, 275});   // outside the view
  EXPECT_TRUE(log.empty());

  // A touch that moves scrolls (the bounce brings it back) and touches nothing.
  e.director.injectTouchBegan(1, {150, 275});
  e.director.injectTouchMoved(1, {150, 240});
  e.director.injectTouchEnded(1, {150, 240});
  frame();
  EXPECT_EQ(log, (std::vector<std::string>{"highlight 0", "unhighlight 0"}));
}

TEST_F(Tables, TheTableSharesItsTouchesWithAnotherHandlerOfItsNode) {
  std::vector<Vec2> seen;
  auto l = EventListenerTouchOneByOne::create();
  l->onTouchBegan = [&](Touch& t, Event&) {
    seen.push_back(table->convertToNodeSpace(t.getLocation()));
    return false;
  };
  e.director.getEventDispatcher().addEventListenerWithSceneGraphPriority(l, table);
  tap({250, 275});
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0], (Vec2{150, 175}));  // the right half of the row: column 2 of 2
  EXPECT_EQ(log.back(), "touched 0");
}

TEST_F(Tables, ReloadingAsksAgainAndShowsTheStart) {
  table->setContentOffset({0, -1000});
  asked = 0;
  scrolls = 0;
  count = 2;
  table->reloadData();
  EXPECT_EQ(shown(), (std::vector<std::ptrdiff_t>{0, 1}));
  EXPECT_EQ(asked, 2);
  EXPECT_EQ(scrolls, 1);  // once, at the end
  EXPECT_EQ(table->getContentOffset(), (Vec2{0, 0}));
  EXPECT_EQ(table->getReuseQueueSize(), 2u);  // four shown before, two taken again

  count = 0;
  scrolls = 0;
  table->reloadData();
  EXPECT_TRUE(shown().empty());
  EXPECT_EQ(scrolls, 0);
  EXPECT_EQ(table->cellAtIndex(0), nullptr);
}

TEST_F(Tables, OffsetsStayInRange) {
  // 5 rows of 100 in a 300 view: the window's scroll range is -(100 x 5 - 300).
  count = 5;
  rowHeight = 100;
  table->setViewSize({200, 300});
  table->reloadData();
  const double range = -(100.0 * 5 - 300);
  auto atPercent = [&](double p) { table->setContentOffset({0, (100 - p) / 100 * range}); };
  atPercent(0);
  EXPECT_EQ(shown(), (std::vector<std::ptrdiff_t>{0, 1, 2}));
  atPercent(100);
  EXPECT_EQ(shown(), (std::vector<std::ptrdiff_t>{2, 3, 4}));
  table->setContentOffset({0, 500});  // past the end: held at it
  EXPECT_EQ(table->getContentOffset(), (Vec2{0, 0}));
  table->setContentOffset({0, -1000});
  EXPECT_EQ(table->getContentOffset(), (Vec2{0, range}));

  // Animated, it arrives after its time.
  table->setContentOffset({0, 0}, true);
  for (int i = 0; i < 8; ++i) frame();
  EXPECT_LT(table->getContentOffset().y, 0);
  frame();  // 9 frames: 0.15 s
  EXPECT_DOUBLE_EQ(table->getContentOffset().y, 0);
}

TEST_F(Tables, HorizontalAndBottomUpTablesLayCellsFromTheirStart) {
  table->setVerticalFillOrder(TableView::VerticalFillOrder::kBottomUp);
  EXPECT_EQ(table->getContentOffset(), (Vec2{0, 0}));
  EXPECT_EQ(table->cellAtIndex(0)->getPosition(), (Vec2{0, 0}));
  EXPECT_EQ(shown(), (std::vector<std::ptrdiff_t>{0, 1, 2, 3}));

  auto wide = TableView::create({300, 80});
  wide->setDirection(ScrollView::Direction::kHorizontal);
  wide->setNumberOfCellsHandler([](TableView*) { return std::size_t{10}; });
  wide->setCellSizeHandler([](TableView*, std::size_t) { return Size{70, 80}; });
  wide->setCellAtIndexHandler([](TableView* t, std::size_t) {
    auto c = t->dequeueCell();
    return c ? c : TableViewCell::create();
  });
  wide->reloadData();
  EXPECT_EQ(wide->getInnerContainerSize(), (Size{700, 80}));
  EXPECT_EQ(wide->cellAtIndex(3)->getPosition(), (Vec2{210, 0}));
  EXPECT_EQ(wide->getShownCells().size(), 5u);  // 0..280 overlaps cells 0 to 4
}

TEST_F(Tables, ATouchIsInProgressFromPressToRelease) {
  EXPECT_FALSE(table->isTouchInProgress());
  e.director.injectTouchBegan(1, {200, 150});
  e.director.injectTouchMoved(1, {200, 180});
  frame();
  EXPECT_TRUE(table->isTouchInProgress());
  EXPECT_TRUE(table->isTouchMoved());
  e.director.injectTouchEnded(1, {200, 180});
  frame();
  EXPECT_FALSE(table->isTouchInProgress());
  EXPECT_TRUE(table->isTouchMoved());  // still about the last touch
}

}  // namespace
