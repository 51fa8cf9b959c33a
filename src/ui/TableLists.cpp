/*
 * Builds a vertical table with one or more items per row, reuses its cells, turns a tap into an
 * item number and keeps the table in step with a slider. The shared steps are those of
 * TableListCore; createTableView keeps that state on an owner node and binds it to a plain engine
 * table, while the TableView class is table and state in one. Both have fields and handlers in
 * place before reloadData and set the slider after it. Rows, columns and items count from 1,
 * engine cell indices from 0.
 */
#include "ui/TableLists.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/Assert.h"
#include "core/LogMgr.h"
#include "core/Protected.h"
#include "core/Services.h"
#include "display/UIMgr.h"

namespace ui {

namespace {

constexpr const char* kStateKey = "tableList";
constexpr const char* kIndexKey = "index";
// Ratios like 480 / 800 x 100 come out a hair above the whole number.
constexpr double kRatioEpsilon = 1e-9;

void logError(auto&&... values) {
  if (auto* root = core::Services::currentOrNull(); root && root->find<core::LogMgr>()) {
    core::logMgr().log("error", values...);
  }
}

// Rounds up, so a part-filled last row counts: 7 items at 3 per row give (7 + 2) / 3 = 3 rows, and
// 0 items give 0. storeFields has checked that perRow is at least 1.
std::size_t rowsFor(std::size_t length, int perRow) {
  const auto per = static_cast<std::size_t>(perRow);
  return (length + per - 1) / per;
}

engine::ui::TableViewCellPtr freshCell(engine::ui::TableView& table) {
  engine::ui::TableViewCellPtr cell = table.dequeueCell();
  return cell ? cell : engine::ui::TableViewCell::create();
}

}  // namespace

void setTableCellIndex(engine::Node& view, int row) {
  // tapStep reads this row, counted from 1, to work out the item. The table's own steps do not set
  // it, so the factory or updater must, again each time a view is reused for another row; taps on
  // a view without it are logged and dropped.
  view.setExtra(kIndexKey, row);
}

std::optional<int> tableCellIndex(engine::Node& view) {
  if (int* row = view.getExtra<int>(kIndexKey)) return *row;
  return std::nullopt;
}

// --- shared steps ----------------------------------------------------------------------

void TableListCore::storeFields(std::size_t length, engine::Size viewSize, engine::Size cellSize,
                                const std::shared_ptr<engine::ui::Slider>& s, int perRow,
                                int threshold) {
  core::gcAssert(perRow >= 1, "table view: per row must be at least 1");
  dataLen = length;
  widthCount = perRow;
  twidth = viewSize.width;
  theigth = viewSize.height;
  untilsize = cellSize;
  scroMaxll = threshold;
  slider = s;
  // m_bTable lets a scroll move the slider, and m_bSlider lets the slider move the table. Each
  // direction clears the other's flag while it works, so one change does not echo back.
  m_bTable = true;
  m_bSlider = false;
  ScrollOffH = 1;
  indexX = 1;
}

std::size_t TableListCore::numberOfCells() {
  const std::size_t rows = rowsFor(dataLen, widthCount);
  maxCeil = rows;
  return rows;
}

engine::Size TableListCore::cellSize() {
  // Recorded here and not in storeFields, so that setSliderCell can tell whether the engine has
  // asked for a row size yet. All rows share one size.
  tcellWidth = untilsize.width;
  tcellHeigth = untilsize.height;
  return untilsize;
}

// The content view is made once per cell and kept under kTableContentTag; a reused cell keeps it
// and only has its columns updated. When the factory gives no view, the cell goes back empty and
// the factory is tried again the next time that cell is used.
engine::ui::TableViewCellPtr TableListCore::cellAtIndex(std::size_t index) {
  engine::ui::TableView* table = liveTable();
  if (!table) return nullptr;
  const int row = static_cast<int>(index) + 1;
  engine::ui::TableViewCellPtr cell = freshCell(*table);
  engine::NodePtr view = cell->getChildByTag(kTableContentTag);
  if (!view) {
    core::protectedCall("table view cell factory", [&] { view = makeContent(row); });
    if (!view) {
      logError("table view: the cell factory gave no view for row ", row);
      return cell;
    }
    cell->addChild(view, 0, kTableContentTag);
  }
  // Runs for every column, also past the end of the data: with 7 items at 3 per row, row 3 calls
  // columns 1, 2 and 3 though only column 1 has an item. The updater has to deal with the empty
  // ones.
  for (int column = 1; column <= widthCount; ++column) {
    core::protectedCall("table view cell updater", [&] { updateContent(*view, row, column); });
  }
  return cell;
}

// Notes the column when a touch begins, since the later tap gives tapStep a cell but no position.
void TableListCore::columnStep(const display::TouchArgs& args) {
  engine::ui::TableView* table = liveTable();
  if (!table || !touchCell || !args.touch) return;
  // Between touches the moved flag still tells about the last one; only a drag that is
  // going on now (another finger) counts.
  if (table->isTouchInProgress() && table->isTouchMoved()) return;
  const double x =
      args.point ? args.point->x : table->convertToNodeSpace(args.touch->getLocation()).x;
  const double width = tcellWidth.value_or(untilsize.width);
  if (width <= 0) return;
  // With a cell 300 wide and 3 per row, a slot is 100 wide, so x = 150 gives ceil(1.5) = 2. An x
  // of 0 or less, or beyond 300, gives a column outside 1 to 3, which tapStep turns down.
  indexX = static_cast<int>(std::ceil(x / (width / widthCount)));
}

void TableListCore::tapStep(engine::ui::TableViewCell& cell) {
  engine::ui::TableView* table = liveTable();
  if (!table || table->isTouchMoved() || !touchCell) return;
  engine::NodePtr view = cell.getChildByTag(kTableContentTag);
  if (!view) return;
  const std::optional<int> row = tableCellIndex(*view);
  if (!row) {
    logError("table view: the tapped cell has no row index");
    return;
  }
  // A tap beside the cells or on an empty slot of the last row names no item.
  if (indexX < 1 || indexX > widthCount || *row < 1) return;
  // Row 2, column 2 at 3 per row is item (2 - 1) * 3 + 2 = 5. In a list of 7, row 3, column 2
  // comes to 8 and is dropped by the check below.
  const std::size_t item =
      static_cast<std::size_t>(*row - 1) * static_cast<std::size_t>(widthCount) +
      static_cast<std::size_t>(indexX);
  if (item > dataLen) return;
  TouchCellFn fn = touchCell;  // the window may replace it, or close the table
  const int column = indexX;
  core::protectedCall("table view touchCell", [&] { fn(*view, item, column); });
}

void TableListCore::setSliderCell(double percent) {
  if (!tcellHeigth || !maxCeil || theigth == 0) return;  // no row measured yet
  // The content offset at which the top row shows; the bottom is at 0. Ten rows of 50 in a view
  // 200 high give -(500 - 200) = -300.
  ScrollOffH = -(*tcellHeigth * static_cast<double>(*maxCeil) - theigth);
  if (slider) {
    // A list this short gets its slider parked at 100 and disabled. A negative threshold counts as
    // 0, since converted to size_t it would be a huge number and disable the slider for any list.
    if (*maxCeil <= static_cast<std::size_t>(std::max(scroMaxll, 0))) {
      slider->setPercent(100);
      slider->setEnabled(false);
      return;
    }
    slider->setEnabled(true);
    slider->setPercent(static_cast<int>(std::lround(percent)));
  }
  valueChanged(percent);
}

// Slider to table. m_bTable is off during the move, so a DidScroll caused by the new offset does
// not write the slider. m_bSlider is off while DidScroll itself sets the slider, so a notice from
// that is not applied to the table.
void TableListCore::valueChanged(double percent) {
  if (!liveTable()) return;
  m_bTable = false;
  if (m_bSlider) {
    if (maxCeil.value_or(0) <= static_cast<std::size_t>(std::max(scroMaxll, 0))) return;
    setPercent(percent);
  }
  m_bTable = true;
}

void TableListCore::setPercent(double percent) {
  engine::ui::TableView* table = liveTable();
  if (!table) return;
  // With ScrollOffH at -300, percent 0 gives -300 (top), 25 gives -225 and 100 gives 0 (bottom).
  table->setContentOffset({0, (100 - percent) / 100 * ScrollOffH});
}

void TableListCore::DidScroll() {
  m_bSlider = false;
  engine::ui::TableView* table = liveTable();
  if (!slider || !table || maxCeil.value_or(0) <= 3) return;
  if (m_bTable) {
    // An offset range of 0 (the rows fill the view exactly) shows the bottom as well.
    const double ratio = ScrollOffH != 0 ? table->getContentOffset().y / ScrollOffH : 0;
    // The inverse of setPercent: offset -225 of -300 is 0.75, so the slider reads 100 - 75 = 25.
    // Parts of a percent round the slider down: offset -224 gives 74.67, raised to 75, and again
    // 25.
    slider->setPercent(100 - static_cast<int>(std::ceil(ratio * 100 - kRatioEpsilon)));
  }
  m_bSlider = true;
}

void TableListCore::unlinkSlider() {
  // Takes off whatever listener the slider holds at this time, so moving it no longer reaches the
  // closed table.
  if (slider) slider->addEventListener(nullptr);
}

// Binds the engine's callbacks of a table view to the steps of the state behind `state`
// (weak: the table may outlive its owner's state).
template <class Ptr>
void bindTable(engine::ui::TableView& table, std::weak_ptr<Ptr> state) {
  table.setScrollHandler([state](engine::ui::TableView*) {
    if (auto s = state.lock()) s->DidScroll();
  });
  table.setZoomHandler([](engine::ui::TableView*) {});
  table.setCellSizeHandler([state](engine::ui::TableView*, std::size_t) {
    auto s = state.lock();
    return s ? s->cellSize() : engine::Size{};
  });
  table.setNumberOfCellsHandler([state](engine::ui::TableView*) -> std::size_t {
    auto s = state.lock();
    return s ? s->numberOfCells() : 0;
  });
  table.setCellAtIndexHandler([state](engine::ui::TableView* t, std::size_t index) {
    auto s = state.lock();
    engine::ui::TableViewCellPtr cell = s ? s->cellAtIndex(index) : nullptr;
    return cell ? cell : freshCell(*t);
  });
}

// --- createTableView -------------------------------------------------------------------

engine::NodePtr TableOwnerState::makeContent(int row) {
  return factory_ ? factory_(row) : nullptr;
}

void TableOwnerState::updateContent(engine::Node& view, int row, int column) {
  if (updater_) updater_(data_, view, row, column, widthCount);
}

void TableOwnerState::closeTableview() {
  if (!tableView) return;
  // The local reference keeps the table alive through its removal, and the member is emptied first
  // so that a second close meanwhile returns at once.
  engine::ui::TableViewPtr table = std::move(tableView);
  tableView = nullptr;
  unlinkSlider();
  table->removeFromParent(true);
}

TableOwnerState* tableListState(engine::Node& owner) {
  auto* p = owner.getExtra<std::shared_ptr<TableOwnerState>>(kStateKey);
  return p ? p->get() : nullptr;
}

engine::ui::TableViewPtr createTableView(TableData data,
                                         std::function<engine::NodePtr(int row)> factory,
                                         TableCellUpdater updater, engine::Vec2 position,
                                         engine::Size viewSize, engine::Size cellSize,
                                         const engine::NodePtr& owner,
                                         const std::shared_ptr<engine::ui::Slider>& slider,
                                         int perRow, int threshold) {
  core::gcAssert(owner != nullptr, "createTableView: no owner");
  auto state = std::make_shared<TableOwnerState>();
  // Reads data.length, so it has to come before data is moved away on the next line.
  state->storeFields(data.length, viewSize, cellSize, slider, perRow, threshold);
  state->data_ = std::move(data);
  state->factory_ = std::move(factory);
  state->updater_ = std::move(updater);
  owner->setExtra(kStateKey, state);

  auto table = engine::ui::TableView::create(viewSize);
  state->tableView = table;
  table->setDirection(engine::ui::ScrollView::Direction::kVertical);
  table->setVerticalFillOrder(engine::ui::TableView::VerticalFillOrder::kTopDown);
  table->setPosition(position);
  owner->addChild(table, kTableViewZOrder);
  std::weak_ptr<TableOwnerState> weak = state;
  bindTable(*table, weak);
  table->setCellTouchedHandler([weak](engine::ui::TableView*, engine::ui::TableViewCell* cell) {
    if (auto s = weak.lock(); s && cell) s->tapStep(*cell);
  });
  display::UIMgr::registerScriptHandler(
      table,
      [weak](const display::TouchArgs& args) {
        if (auto s = weak.lock()) s->columnStep(args);
      },
      display::UIMgr::Phase::kBegan, true);
  table->reloadData();
  if (slider) {
    slider->addEventListener([weak](engine::ui::Slider* sender, engine::ui::Slider::EventType e) {
      if (e != engine::ui::Slider::EventType::kOnPercentageChanged) return;
      if (auto s = weak.lock()) s->valueChanged(sender->getPercent());
    });
    // Comes after reloadData, because setSliderCell does nothing until the row count and row
    // height are recorded. Percent 0 stands for the top.
    state->setSliderCell(0);
  }
  return table;
}

// --- the class -------------------------------------------------------------------------

TableViewPtr TableView::newInstance(engine::Size viewSize) {
  auto t = engine::makeNode<TableView>(viewSize);
  t->attachInner();
  t->attachRenderers();
  // ctor takes a weak reference through shared_from_this, which needs a shared_ptr to own the node
  // already, so it runs here and not in a C++ constructor.
  t->ctor();
  return t;
}

void TableView::ctor() {
  // Weakly: a copy of the table (clone) takes these callbacks along.
  std::weak_ptr<TableView> weak = std::static_pointer_cast<TableView>(shared_from_this());
  setScrollHandler([weak](engine::ui::TableView* t) {
    if (auto self = weak.lock()) self->scrollViewDidScroll(t);
  });
  setZoomHandler([weak](engine::ui::TableView* t) {
    if (auto self = weak.lock()) self->scrollViewDidZoom(t);
  });
  setCellTouchedHandler([weak](engine::ui::TableView* t, engine::ui::TableViewCell* c) {
    if (auto self = weak.lock()) self->tableCellTouched(t, c);
  });
  setCellSizeHandler([weak](engine::ui::TableView* t, std::size_t i) {
    auto self = weak.lock();
    return self ? self->cellSizeForTable(t, i) : engine::Size{};
  });
  setCellAtIndexHandler([weak](engine::ui::TableView* t, std::size_t i) {
    auto self = weak.lock();
    return self ? self->tableCellAtIndex(t, i) : freshCell(*t);
  });
  setNumberOfCellsHandler([weak](engine::ui::TableView* t) -> std::size_t {
    auto self = weak.lock();
    return self ? self->numberOfCellsInTableView(t) : 0;
  });
}

TableViewPtr TableView::create(TableData data, std::function<engine::NodePtr()> viewfunc,
                               TableCellUpdater updatefunc, engine::Vec2 position,
                               engine::Size viewSize, engine::Size cellSize,
                               const engine::NodePtr& parent,
                               const std::shared_ptr<engine::ui::Slider>& slider, int perRow,
                               int threshold) {
  TableViewPtr t = newInstance(viewSize);
  t->refreshData(std::move(data), std::move(viewfunc), std::move(updatefunc), position, viewSize,
                 cellSize, parent, slider, perRow, threshold);
  return t;
}

void TableView::refreshData(TableData d, std::function<engine::NodePtr()> factory,
                            TableCellUpdater updater, engine::Vec2 position, engine::Size viewSize,
                            engine::Size cellSize, const engine::NodePtr& parent,
                            const std::shared_ptr<engine::ui::Slider>& s, int perRow,
                            int threshold) {
  // A second run would add the table to a parent and register its touch handler again.
  core::gcAssert(!refreshed_, "TableView: refreshData runs once per table view");
  core::gcAssert(parent != nullptr, "TableView: no parent");
  refreshed_ = true;
  storeFields(d.length, viewSize, cellSize, s, perRow, threshold);
  data = std::move(d);
  viewfunc = std::move(factory);
  updatefunc = std::move(updater);
  setViewSize(viewSize);
  setDirection(engine::ui::ScrollView::Direction::kVertical);
  setVerticalFillOrder(engine::ui::TableView::VerticalFillOrder::kTopDown);
  setPosition(position);
  parent->addChild(shared_from_this(), kTableViewZOrder);
  display::UIMgr::registerScriptHandler(
      shared_from_this(), [this](const display::TouchArgs& args) { columnStep(args); },
      display::UIMgr::Phase::kBegan, true);
  reloadData();
  if (slider) {
    std::weak_ptr<TableView> weak = std::static_pointer_cast<TableView>(shared_from_this());
    slider->addEventListener([weak](engine::ui::Slider* sender, engine::ui::Slider::EventType e) {
      if (auto t = weak.lock()) t->percentChangedEvent(sender, e);
    });
    setSliderCell(0);
  }
}

engine::ui::TableView* TableView::liveTable() {
  // Null after closing switches off the steps that ask for the table: filling cells, taps, scrolls
  // and slider moves. Row count and row size still answer.
  return closed_ ? nullptr : this;
}

engine::NodePtr TableView::makeContent(int) {
  // viewfunc is not told the row, so it falls to the updater to give the view its row index.
  return viewfunc ? viewfunc() : nullptr;
}

void TableView::updateContent(engine::Node& view, int row, int column) {
  if (updatefunc) updatefunc(data, view, row, column, widthCount);
}

void TableView::closeTableview() {
  if (closed_) return;
  // Set before the removal, so callbacks that arrive during it find no live table.
  closed_ = true;
  auto keep = shared_from_this();  // the parent may hold the last reference
  unlinkSlider();
  removeFromParent(true);
}

void TableView::scrollViewDidScroll(engine::ui::TableView*) {
  DidScroll();
}

void TableView::scrollViewDidZoom(engine::ui::TableView*) {}

void TableView::tableCellTouched(engine::ui::TableView*, engine::ui::TableViewCell* cell) {
  if (cell) cellTouched(*cell);
}

void TableView::cellTouched(engine::ui::TableViewCell& cell) {
  tapStep(cell);
}

engine::ui::TableViewCellPtr TableView::tableCellAtIndex(engine::ui::TableView*,
                                                         std::size_t index) {
  engine::ui::TableViewCellPtr cell = cellAtIndex(index);
  // cellAtIndex gives null after closing; the engine then gets a cell without new content.
  return cell ? cell : freshCell(*this);
}

std::size_t TableView::numberOfCellsInTableView(engine::ui::TableView*) {
  return numberOfCells();
}

engine::Size TableView::cellSizeForTable(engine::ui::TableView*, std::size_t) {
  return cellSize();
}

void TableView::percentChangedEvent(engine::ui::Slider* sender,
                                    engine::ui::Slider::EventType type) {
  // Only a change of the value moves the table; other slider events are ignored.
  if (sender && type == engine::ui::Slider::EventType::kOnPercentageChanged) {
    valueChanged(sender->getPercent());
  }
}

}  // namespace ui
