#include "ui/TableLists.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "DisplayTestRoot.h"
#include "core/Assert.h"

namespace {

using engine::Size;
using engine::Vec2;

// A 200 x 200 table at (100, 100) of rows 50 high: row r (from 1) of a short list covers
// world y 300 - 50 r .. 350 - 50 r; x 100..200 is column 1 of 2, 200..300 column 2.
struct TableLists : ::testing::Test {
  display_test::DisplayRoot w;
  engine::NodePtr owner = engine::Node::create();
  std::vector<int> made;                          // rows the factory was called for
  std::vector<std::pair<int, int>> updated;       // (row, column)
  std::vector<std::pair<std::size_t, int>> taps;  // (item, column)

  std::function<engine::NodePtr(int)> factory() {
    return [this](int row) {
      made.push_back(row);
      return engine::Node::create();
    };
  }
  ui::TableCellUpdater updater() {
    return [this](const ui::TableData& data, engine::Node& view, int row, int column, int per) {
      EXPECT_NE(data.as<std::vector<int>>(), nullptr);
      EXPECT_EQ(per, tableListPer);
      updated.emplace_back(row, column);
      ui::setTableCellIndex(view, row);
    };
  }
  ui::TouchCellFn recorder() {
    return [this](engine::Node& view, std::size_t item, int column) {
      EXPECT_TRUE(ui::tableCellIndex(view).has_value());
      taps.emplace_back(item, column);
    };
  }
  static ui::TableData items(int n) { return ui::TableData::of(std::vector<int>(n, 7)); }

  engine::ui::TableViewPtr make(int n, int per, std::shared_ptr<engine::ui::Slider> slider = {},
                                int threshold = 3) {
    tableListPer = per;
    return ui::createTableView(items(n), factory(), updater(), {100, 100}, {200, 200}, {200, 50},
                               owner, std::move(slider), per, threshold);
  }
  void tap(Vec2 at) {
    w.director.injectTap(at);
    w.frames(1);
  }
  std::shared_ptr<engine::ui::Slider> slider(int percent) {
    auto s = engine::ui::Slider::create();
    s->setContentSize({100, 20});
    s->setAnchorPoint({0, 0});
    s->setPosition(400, 0);
    s->setPercent(percent);
    w.scene->addChild(s);
    return s;
  }
  int tableListPer = 1;
};

TEST_F(TableLists, OwnerGainsTheStateAndTapsNameItemAndColumn) {
  // Built before the owner is shown, as a window's ctor does: the column step's listener
  // then comes before the table's own.
  auto table = make(5, 2);
  w.scene->addChild(owner);
  ui::TableOwnerState* st = ui::tableListState(*owner);
  ASSERT_NE(st, nullptr);
  EXPECT_EQ(st->tableView, table);
  EXPECT_EQ(table->getParent(), owner);
  EXPECT_EQ(table->getLocalZOrder(), 10);
  EXPECT_EQ(st->dataLen, 5u);
  EXPECT_EQ(st->widthCount, 2);
  EXPECT_EQ(st->maxCeil, 3u);
  EXPECT_EQ(st->tcellWidth, 200);
  EXPECT_EQ(st->tcellHeigth, 50);
  EXPECT_DOUBLE_EQ(st->ScrollOffH, 1);  // no slider: never computed
  EXPECT_TRUE(st->m_bTable);
  EXPECT_FALSE(st->m_bSlider);
  EXPECT_EQ(st->indexX, 1);
  EXPECT_EQ(made, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(updated,
            (std::vector<std::pair<int, int>>{{1, 1}, {1, 2}, {2, 1}, {2, 2}, {3, 1}, {3, 2}}));

  tap({150, 275});  // no touchCell yet
  EXPECT_EQ(st->indexX, 1);
  st->touchCell = recorder();
  tap({250, 275});  // row 1, right half
  tap({150, 175});  // row 3, left half
  tap({250, 175});  // row 3, right half: item 6 is past the data
  EXPECT_EQ(taps, (std::vector<std::pair<std::size_t, int>>{{2, 2}, {5, 1}}));
  EXPECT_EQ(st->indexX, 2);

  // A drag touches nothing; the next tap still finds its column.
  w.director.injectTouchBegan(1, {250, 275});
  for (int i = 1; i <= 4; ++i) w.director.injectTouchMoved(1, {250, 275.0 - 10 * i});
  w.director.injectTouchEnded(1, {250, 235});
  w.frames(30);
  tap({150, 225});  // row 2, left half
  EXPECT_EQ(taps.back(), (std::pair<std::size_t, int>{3, 1}));
  EXPECT_EQ(taps.size(), 3u);
}

TEST_F(TableLists, SliderAndTableMoveEachOtherWithoutFeedingBack) {
  w.scene->addChild(owner);
  auto s = slider(42);
  s->setEnabled(false);
  auto table = make(10, 1, s);  // 10 rows of 50 in 200: offsets -300 (top) .. 0 (bottom)
  ui::TableOwnerState* st = ui::tableListState(*owner);
  EXPECT_DOUBLE_EQ(st->ScrollOffH, -300);
  EXPECT_TRUE(s->isEnabled());
  EXPECT_EQ(s->getPercent(), 0);
  EXPECT_EQ(table->getContentOffset().y, -300);

  tap({475, 10});  // the slider at 75
  EXPECT_EQ(s->getPercent(), 75);
  EXPECT_DOUBLE_EQ(table->getContentOffset().y, -75);
  EXPECT_TRUE(st->m_bTable);

  table->setContentOffset({0, -150});
  EXPECT_EQ(s->getPercent(), 50);
  table->setContentOffset({0, -21});  // 7.000...01 % of the range counts as 7
  EXPECT_EQ(s->getPercent(), 93);
  st->setPercent(0);
  EXPECT_EQ(table->getContentOffset().y, -300);
  EXPECT_EQ(s->getPercent(), 0);

  // The window shrinks the list to the threshold: the slider is parked at 100.
  st->dataLen = 3;
  table->reloadData();
  st->setSliderCell(0);
  EXPECT_EQ(s->getPercent(), 100);
  EXPECT_FALSE(s->isEnabled());
  EXPECT_DOUBLE_EQ(st->ScrollOffH, 50);
}

TEST_F(TableLists, NothingMeasuredLeavesTheSliderAlone) {
  w.scene->addChild(owner);
  auto s = slider(42);
  make(0, 1, s);
  ui::TableOwnerState* st = ui::tableListState(*owner);
  EXPECT_FALSE(st->tcellHeigth.has_value());
  EXPECT_EQ(s->getPercent(), 42);
  EXPECT_DOUBLE_EQ(st->ScrollOffH, 1);
  EXPECT_TRUE(made.empty());
}

TEST_F(TableLists, ClosingEndsTheTableAndItsSliderLinkOnce) {
  w.scene->addChild(owner);
  auto s = slider(0);
  auto table = make(10, 1, s);
  ui::TableOwnerState* st = ui::tableListState(*owner);
  st->touchCell = [&](engine::Node&, std::size_t, int) { st->closeTableview(); };
  tap({150, 275});  // a window that closes its list from the tap callback
  EXPECT_EQ(st->tableView, nullptr);
  EXPECT_EQ(table->getParent(), nullptr);
  EXPECT_EQ(owner->getChildrenCount(), 0u);
  tap({475, 10});  // the slider moves on its own now
  EXPECT_EQ(s->getPercent(), 75);
  EXPECT_EQ(table->getContentOffset().y, -300);
  st->valueChanged(30);
  st->setPercent(30);
  EXPECT_EQ(table->getContentOffset().y, -300);
  EXPECT_NO_THROW(st->closeTableview());
}

TEST_F(TableLists, CallbackFailuresAreLoggedAndTheRestOfTheRowsShow) {
  w.scene->addChild(owner);
  tableListPer = 1;
  ui::createTableView(
      items(3), factory(),
      [this](const ui::TableData&, engine::Node& view, int row, int, int) {
        ui::setTableCellIndex(view, row);
        if (row == 2) throw std::runtime_error("bad row");
        updated.emplace_back(row, 1);
      },
      {100, 100}, {200, 200}, {200, 50}, owner, nullptr);
  ui::TableOwnerState* st = ui::tableListState(*owner);
  EXPECT_EQ(updated, (std::vector<std::pair<int, int>>{{1, 1}, {3, 1}}));
  st->touchCell = [](engine::Node&, std::size_t, int) { throw std::runtime_error("bad tap"); };
  tap({150, 275});
  int errors = 0;
  for (const auto& line : w.t.printedOn("error")) {
    if (line.find("bad row") != std::string::npos || line.find("bad tap") != std::string::npos)
      ++errors;
  }
  EXPECT_EQ(errors, 2);
}

TEST_F(TableLists, TheClassKeepsItsStateOnItselfAndRecyclesCells) {
  w.scene->addChild(owner);
  auto s = slider(0);
  int views = 0;
  std::vector<int> rows;
  auto tv = ui::TableView::create(
      items(20),
      [&views] {
        ++views;
        return engine::Node::create();
      },
      [&rows](const ui::TableData& data, engine::Node& view, int row, int column, int per) {
        EXPECT_EQ(data.length, 20u);
        EXPECT_EQ(per, 2);
        if (column == 1) rows.push_back(row);
        ui::setTableCellIndex(view, row);
      },
      {100, 100}, {200, 200}, {200, 50}, owner, s, 2, 5);
  EXPECT_EQ(tv->getParent(), owner);
  EXPECT_EQ(tv->getLocalZOrder(), 10);
  EXPECT_EQ(tv->dataLen, 20u);
  EXPECT_EQ(tv->maxCeil, 10u);
  EXPECT_EQ(tv->scroMaxll, 5);
  EXPECT_EQ(tv->slider, s);
  EXPECT_DOUBLE_EQ(tv->ScrollOffH, -300);
  EXPECT_EQ(ui::tableListState(*owner), nullptr);
  EXPECT_EQ(views, 4);
  EXPECT_THROW(
      tv->refreshData(items(1), nullptr, nullptr, {}, {200, 200}, {200, 50}, owner, nullptr),
      core::AssertionFailure);

  tap({450, 10});  // slider 50: offset -150, rows 4 to 7 in view
  EXPECT_DOUBLE_EQ(tv->getContentOffset().y, -150);
  tv->setPercent(100);
  EXPECT_EQ(s->getPercent(), 100);
  EXPECT_LE(views, 5);  // rows 7 to 10 came from recycled cells
  EXPECT_EQ(rows.back(), 10);

  tv->touchCell = recorder();
  tap({250, 275});  // the top row in view is row 7
  EXPECT_EQ(taps, (std::vector<std::pair<std::size_t, int>>{{14, 2}}));

  tv->closeTableview();
  EXPECT_TRUE(tv->isClosed());
  EXPECT_EQ(tv->getParent(), nullptr);
  tap({410, 10});
  EXPECT_DOUBLE_EQ(tv->getContentOffset().y, 0);
  auto other = engine::Node::create();
  other->addChild(tv);  // a second close does not remove it again
  tv->closeTableview();
  EXPECT_EQ(tv->getParent(), other);
}

}  // namespace
