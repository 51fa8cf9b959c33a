#pragma once
// TableView: a recycling list over a scroll view. The data source says how many cells
// there are, how large each is and gives the cell for an index; only the cells that
// overlap the view exist in the container. A cell that leaves the view goes to the
// reuse queue (taken out of the container with clean-up); dequeueCell() hands the oldest
// one back to the data source, which fills it again for its new index.
//
// Geometry: cells follow one another along the direction: vertical from the top down
// (kTopDown, cell 0 at the top) or from the bottom up; horizontal from the left. The
// content is never smaller than the view, so a short list starts at the top. The
// content offset is the container's position (see ScrollView), always kept within
// range. Reloading shows the start again (cell 0: the top for kTopDown, the bottom for
// kBottomUp, the left end for horizontal tables); a window that keeps its place sets
// the offset after reloading.
//
// Touch: the table takes a touch that begins in the view without swallowing it (a
// handler of its own on the same node still sees it). The cell under the touch's start
// is highlighted; a touch that moves more than the threshold scrolls instead (and
// un-highlights it). A touch released without moving reports that cell as touched; a
// touch that began past the last cell (the empty end of a short list) reports nothing.
// Touches that a widget inside a cell took scroll the table but touch no cell.
//
// Notices: the scroll handler runs on every move of the container and once at the end
// of each reload that found cells.
#include <functional>
#include <memory>
#include <vector>

#include "platform/engine/ui/ScrollView.h"

namespace engine::ui {

class TableViewCell : public Node {
 public:
  static constexpr std::ptrdiff_t kInvalidIndex = -1;
  static std::shared_ptr<TableViewCell> create() { return makeNode<TableViewCell>(); }
  const char* typeName() const override { return "TableViewCell"; }
  std::ptrdiff_t getIdx() const { return idx_; }
  void setIdx(std::ptrdiff_t i) { idx_ = i; }
  void reset() { idx_ = kInvalidIndex; }

 protected:
  TableViewCell() = default;

 private:
  std::ptrdiff_t idx_ = kInvalidIndex;
};

using TableViewCellPtr = std::shared_ptr<TableViewCell>;

class TableView : public ScrollView {
 public:
  enum class VerticalFillOrder { kTopDown, kBottomUp };
  using CountFn = std::function<std::size_t(TableView* table)>;
  using SizeFn = std::function<Size(TableView* table, std::size_t index)>;
  using CellFn = std::function<TableViewCellPtr(TableView* table, std::size_t index)>;
  using CellNotice = std::function<void(TableView* table, TableViewCell* cell)>;
  using TableNotice = std::function<void(TableView* table)>;

  static std::shared_ptr<TableView> create(Size viewSize);
  const char* typeName() const override { return "TableView"; }

  // The data source (one of each; a later one replaces it).
  void setNumberOfCellsHandler(CountFn fn) { countFn_ = std::move(fn); }
  void setCellSizeHandler(SizeFn fn) { sizeFn_ = std::move(fn); }
  void setCellAtIndexHandler(CellFn fn) { cellFn_ = std::move(fn); }
  // The delegate.
  void setCellTouchedHandler(CellNotice fn) { touchedFn_ = std::move(fn); }
  void setCellHighlightHandler(CellNotice fn) { highlightFn_ = std::move(fn); }
  void setCellUnhighlightHandler(CellNotice fn) { unhighlightFn_ = std::move(fn); }
  void setCellWillRecycleHandler(CellNotice fn) { recycleFn_ = std::move(fn); }
  void setScrollHandler(TableNotice fn) { scrollFn_ = std::move(fn); }
  // There is no zooming; the handler is kept and never called.
  void setZoomHandler(TableNotice fn) { zoomFn_ = std::move(fn); }

  // Asks the data source again: every shown cell goes to the reuse queue, the sizes are
  // measured and the cells in view made.
  void reloadData();
  // A cell from the reuse queue, or none.
  TableViewCellPtr dequeueCell();
  // The shown cell of the index, or none.
  TableViewCellPtr cellAtIndex(std::size_t index) const;
  // Asks the data source for the cell of the index again when it is shown.
  void updateCellAtIndex(std::size_t index);
  // The index of the cell at a point of the container, or none.
  std::ptrdiff_t indexAtContainerPoint(Vec2 p) const;

  void setVerticalFillOrder(VerticalFillOrder order);
  VerticalFillOrder getVerticalFillOrder() const { return fillOrder_; }
  Vec2 getContentOffset() const { return getInnerContainerPosition(); }
  // Kept within range; animated over kAnimatedOffsetTime.
  void setContentOffset(Vec2 offset, bool animated = false);
  static constexpr double kAnimatedOffsetTime = 0.15;
  Vec2 minContainerOffset() const { return getMinOffset(); }
  Vec2 maxContainerOffset() const { return getMaxOffset(); }
  Size getViewSize() const { return getContentSize(); }
  void setViewSize(Size s) { setContentSize(s); }
  Node* getContainer() const { return getInnerContainer().get(); }

  // Whether a touch of the table is down now (pressed, not yet released). Between touches
  // isTouchMoved() still tells about the last one.
  bool isTouchInProgress() const { return isDragging(); }

  std::size_t getCellCount() const { return count_; }
  // The shown cells, by index.
  std::vector<TableViewCellPtr> getShownCells() const;
  std::size_t getReuseQueueSize() const { return freed_.size(); }

 protected:
  explicit TableView(Size viewSize);
  void onInnerContainerMoved() override;
  bool onTouchBegan(Touch& touch) override;
  void onTouchMoved(Touch& touch) override;
  void onTouchEnded(Touch& touch) override;
  void onTouchCancelled(Touch& touch) override;
  WidgetPtr makeBlankCopy() const override { return create(getContentSize()); }
  void copyKindProperties(const Widget& from) override;
  void onSizeChanged() override;

 private:
  void updateContentSize();
  void showStart();
  void updateCells();
  Vec2 cellOrigin(std::size_t index) const;
  void recycle(const TableViewCellPtr& cell);
  void unhighlight();
  bool vertical() const { return getDirection() != Direction::kHorizontal; }

  CountFn countFn_;
  SizeFn sizeFn_;
  CellFn cellFn_;
  CellNotice touchedFn_, highlightFn_, unhighlightFn_, recycleFn_;
  TableNotice scrollFn_, zoomFn_;

  VerticalFillOrder fillOrder_ = VerticalFillOrder::kTopDown;
  std::size_t count_ = 0;
  std::vector<double> positions_;       // start of each cell along the direction; last: the end
  std::vector<TableViewCellPtr> used_;  // shown, by index
  std::vector<TableViewCellPtr> freed_;
  bool reloaded_ = false;
  bool reloading_ = false;
  bool updating_ = false;
  std::weak_ptr<TableViewCell> touched_;
};

using TableViewPtr = std::shared_ptr<TableView>;

}  // namespace engine::ui
