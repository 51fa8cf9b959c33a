/*
 * Keeps cell nodes just for the indexes that overlap the view and reuses the rest. reloadData asks
 * for the count, updateContentSize turns the cell sizes into positions_, showStart sets the
 * offset, and updateCells recycles and requests cells. Later moves reach updateCells through
 * onInnerContainerMoved; until the first reloadData, reloaded_ keeps moves and resizes from doing
 * so. Touches remember one highlighted cell by weak pointer, and recycling that cell drops the
 * highlight.
 */
#include "platform/engine/ui/TableView.h"

#include <algorithm>
#include <tuple>
#include <utility>

#include "core/LogMgr.h"
#include "core/Services.h"

namespace engine::ui {

namespace {

// Without services or a log manager the message is dropped.
void logError(std::string_view a, std::size_t index) {
  core::Services* root = core::Services::currentOrNull();
  if (core::LogMgr* log = root ? root->find<core::LogMgr>() : nullptr) log->error(a, index);
}

}  // namespace

std::shared_ptr<TableView> TableView::create(Size viewSize) {
  auto t = makeWidget<TableView>(viewSize);
  t->attachInner();
  return t;
}

TableView::TableView(Size viewSize) {
  setContentSize(viewSize);
  setSwallowTouches(false);
  setBounceEnabled(true);
}

void TableView::setVerticalFillOrder(VerticalFillOrder order) {
  if (order == fillOrder_) return;
  fillOrder_ = order;
  // Reloading also returns the table to its start; before the first reload the order is just
  // stored.
  if (reloaded_) reloadData();
}

// --- geometry --------------------------------------------------------------------------

void TableView::updateContentSize() {
  // Holds count_ + 1 running sums: lengths 40, 60 and 50 give 0, 40, 100, 150. Negative lengths
  // count as 0, which keeps the list sorted for the binary searches.
  positions_.assign(1, 0.0);
  for (std::size_t i = 0; i < count_; ++i) {
    Size s = sizeFn_ ? sizeFn_(this, i) : Size{};
    double len = std::max(0.0, vertical() ? s.height : s.width);
    positions_.push_back(positions_.back() + len);
  }
  Size view = getContentSize();
  double total = positions_.back();
  setInnerContainerSize(vertical() ? Size{view.width, total} : Size{total, view.height});
}

void TableView::showStart() {
  Vec2 lo = getMinOffset();
  if (!vertical()) {
    moveInnerTo({0, 0});
  } else {
    // With a view 100 high over content 300 high, top-down starts at y = -200 and bottom-up at 0.
    moveInnerTo({0, fillOrder_ == VerticalFillOrder::kTopDown ? lo.y : 0});
  }
}

Vec2 TableView::cellOrigin(std::size_t index) const {
  if (!vertical()) return {positions_[index], 0};
  if (fillOrder_ == VerticalFillOrder::kBottomUp) return {0, positions_[index]};
  // y grows upwards, so a top-down cell's lower edge is its end position: in a container 300 high,
  // a cell spanning 40 to 100 sits at y = 200.
  return {0, getInnerContainerSize().height - positions_[index + 1]};
}

std::ptrdiff_t TableView::indexAtContainerPoint(Vec2 p) const {
  if (count_ == 0 || positions_.size() != count_ + 1) return TableViewCell::kInvalidIndex;
  Size in = getInnerContainerSize();
  double along = p.x, across = p.y, acrossMax = in.height;
  if (vertical()) {
    along = fillOrder_ == VerticalFillOrder::kTopDown ? in.height - p.y : p.y;
    across = p.x;
    acrossMax = in.width;
  }
  // Content shorter than the view leaves an empty tail in the container; points there belong to no
  // cell.
  if (along < 0 || along >= positions_.back() || across < 0 || across >= acrossMax)
    return TableViewCell::kInvalidIndex;
  // Finds the first start beyond the point and steps back one. With starts 0, 40, 100, a point at
  // 40 belongs to cell 1, not cell 0.
  auto it = std::upper_bound(positions_.begin(), positions_.end(), along);
  auto index = static_cast<std::ptrdiff_t>(it - positions_.begin()) - 1;
  return index >= 0 && static_cast<std::size_t>(index) < count_ ? index
                                                                : TableViewCell::kInvalidIndex;
}

// --- cells -----------------------------------------------------------------------------

TableViewCellPtr TableView::dequeueCell() {
  if (freed_.empty()) return nullptr;
  TableViewCellPtr cell = freed_.front();
  freed_.erase(freed_.begin());
  return cell;
}

TableViewCellPtr TableView::cellAtIndex(std::size_t index) const {
  for (const TableViewCellPtr& c : used_) {
    if (c->getIdx() == static_cast<std::ptrdiff_t>(index)) return c;
  }
  return nullptr;
}

std::vector<TableViewCellPtr> TableView::getShownCells() const {
  return used_;
}

// The highlight and recycle handlers run before reset, so they still see the cell's index. Pass a
// pointer held outside used_, because the erase would shift an element referred to in there.
void TableView::recycle(const TableViewCellPtr& cell) {
  if (touched_.lock() == cell) unhighlight();
  if (recycleFn_) recycleFn_(this, cell.get());
  std::erase(used_, cell);
  cell->reset();
  freed_.push_back(cell);
  if (cell->getParent().get() == getContainer()) cell->removeFromParent(true);
}

void TableView::updateCells() {
  if (updating_) return;  // a data source that scrolls the table from inside
  updating_ = true;
  std::size_t first = 0, last = 0;  // the shown range [first, last)
  // A size handler that scrolls the table can get here while positions_ is still being built; the
  // size check then leaves the range empty.
  if (count_ > 0 && positions_.size() == count_ + 1) {
    Vec2 off = getInnerContainerPosition();
    Size view = getContentSize();
    double lo = vertical() ? -off.y : -off.x;
    double hi = lo + (vertical() ? view.height : view.width);
    if (vertical() && fillOrder_ == VerticalFillOrder::kTopDown) {
      double h = getInnerContainerSize().height;
      // Turns distances from the bottom into distances from the top, swapping the two ends.
      std::tie(lo, hi) = std::pair{h - hi, h - lo};
    }
    // Cells whose span [start, end) overlaps (lo, hi).
    auto it = std::upper_bound(positions_.begin() + 1, positions_.end(), lo);
    // With positions 0, 40, 100, 150, a view of 50 and y = -60, the top-down span is 40 to 90. The
    // first end beyond 40 is 100, so first is 1 and last becomes 2; cell 0, ending exactly at 40,
    // is left out.
    first = static_cast<std::size_t>(it - positions_.begin()) - 1;
    last = first;
    while (last < count_ && positions_[last] < hi) ++last;
  }
  // A copy, because recycle erases from used_. Recycling before the requests below lets the cell
  // handler dequeue what was just freed.
  std::vector<TableViewCellPtr> shown = used_;
  for (const TableViewCellPtr& c : shown) {
    auto i = static_cast<std::size_t>(c->getIdx());
    if (c->getIdx() < 0 || i < first || i >= last) recycle(c);
  }
  for (std::size_t i = first; i < last; ++i) {
    if (cellAtIndex(i) || !cellFn_) continue;
    TableViewCellPtr cell = cellFn_(this, i);
    if (!cell) {
      logError("TableView: the data source gave no cell for index", i);
      // The index stays empty, and the next updateCells that covers it asks again.
      continue;
    }
    if (std::find(used_.begin(), used_.end(), cell) != used_.end()) {
      logError("TableView: the data source gave a shown cell again for index", i);
      continue;
    }
    // The handler may return a queued cell it held on to without dequeuing it; left in the queue,
    // it could be handed out twice.
    std::erase(freed_, cell);
    cell->setIdx(static_cast<std::ptrdiff_t>(i));
    cell->setAnchorPoint({0, 0});
    cell->setPosition(cellOrigin(i));
    Node* container = getContainer();
    if (cell->getParent().get() != container) {
      // No clean-up here, as the cell is only changing parents.
      cell->removeFromParent(false);
      getInnerContainer()->addChild(cell);
    }
    // Keeps used_ sorted by index, the order getShownCells promises.
    auto at = std::lower_bound(used_.begin(), used_.end(), cell,
                               [](const TableViewCellPtr& a, const TableViewCellPtr& b) {
                                 return a->getIdx() < b->getIdx();
                               });
    used_.insert(at, cell);
  }
  updating_ = false;
}

void TableView::reloadData() {
  std::vector<TableViewCellPtr> shown = used_;
  for (const TableViewCellPtr& c : shown) recycle(c);
  reloaded_ = true;
  // Silences the scroll handler for moves made during the reload; it gets one call at the end
  // instead.
  reloading_ = true;
  count_ = countFn_ ? countFn_(this) : 0;
  updateContentSize();
  showStart();
  // Called directly because the steps above may leave the offset unchanged.
  updateCells();
  reloading_ = false;
  if (count_ > 0 && scrollFn_) {
    TableNotice fn = scrollFn_;
    fn(this);
  }
}

void TableView::updateCellAtIndex(std::size_t index) {
  if (index >= count_) return;
  // Leaves a gap that updateCells fills by asking again. Sizes are not measured anew, so a cell
  // whose length changed needs reloadData.
  if (TableViewCellPtr c = cellAtIndex(index)) recycle(c);
  updateCells();
}

void TableView::setContentOffset(Vec2 offset, bool animated) {
  if (animated) {
    scrollToOffset(offset, kAnimatedOffsetTime, false);
    return;
  }
  // A scroll still running would otherwise move the container away from the new offset.
  stopAutoScroll();
  moveInnerTo(clampOffset(offset));
}

void TableView::onInnerContainerMoved() {
  if (!reloaded_) return;
  updateCells();
  if (!reloading_ && scrollFn_) {
    TableNotice fn = scrollFn_;  // it may replace itself
    fn(this);
  }
}

// Measures the cells again for the known count, without going back to the start as reloadData
// does.
void TableView::onSizeChanged() {
  ScrollView::onSizeChanged();
  if (!reloaded_) return;
  updateContentSize();
  updateCells();
}

// --- touch -----------------------------------------------------------------------------

void TableView::unhighlight() {
  TableViewCellPtr cell = touched_.lock();
  // Cleared before the handler runs, so a handler that recycles the cell does not trigger a second
  // notice.
  touched_.reset();
  if (cell && unhighlightFn_) unhighlightFn_(this, cell.get());
}

bool TableView::onTouchBegan(Touch& touch) {
  ScrollView::onTouchBegan(touch);
  unhighlight();
  Vec2 p = getContainer()->convertToNodeSpace(touch.getLocation());
  std::ptrdiff_t index = indexAtContainerPoint(p);
  if (index >= 0) {
    if (TableViewCellPtr cell = cellAtIndex(static_cast<std::size_t>(index))) {
      touched_ = cell;
      if (highlightFn_) highlightFn_(this, cell.get());
    }
  }
  return true;
}

void TableView::onTouchMoved(Touch& touch) {
  // The base class goes first, so that isTouchMoved takes this move into account.
  ScrollView::onTouchMoved(touch);
  if (isTouchMoved()) unhighlight();
}

void TableView::onTouchEnded(Touch& touch) {
  TableViewCellPtr cell = touched_.lock();
  // Decided before the base class handles the release, which can move the container and recycle
  // the cell; the local pointer keeps the cell alive for the handler.
  bool tap = cell && !isTouchMoved() && cell->getIdx() >= 0;
  ScrollView::onTouchEnded(touch);
  unhighlight();
  if (tap && touchedFn_) {
    CellNotice fn = touchedFn_;
    fn(this, cell.get());
  }
}

void TableView::onTouchCancelled(Touch& touch) {
  ScrollView::onTouchCancelled(touch);
  unhighlight();
}

// Copies the handlers and fill order but not the count, positions or cells, so a fresh copy stays
// empty until reloadData is called on it.
void TableView::copyKindProperties(const Widget& from) {
  ScrollView::copyKindProperties(from);
  const auto* t = dynamic_cast<const TableView*>(&from);
  if (!t) return;
  countFn_ = t->countFn_;
  sizeFn_ = t->sizeFn_;
  cellFn_ = t->cellFn_;
  touchedFn_ = t->touchedFn_;
  highlightFn_ = t->highlightFn_;
  unhighlightFn_ = t->unhighlightFn_;
  recycleFn_ = t->recycleFn_;
  scrollFn_ = t->scrollFn_;
  zoomFn_ = t->zoomFn_;
  fillOrder_ = t->fillOrder_;
}

}  // namespace engine::ui
