#pragma once
// Recycling table views that ask the window for rows on demand, with an optional slider.
// Two ways to get one, sharing the same steps:
// - createTableView keeps the list state on the owner it is given (normally the window):
//   tableListState(owner) after the call;
// - the class TableView keeps it on itself.
//
// A row holds `widthCount` items side by side; every row has the cell size. Each cell
// holds one content view (tag kTableContentTag) made by the cell factory; the window's
// updater fills it for the row and stores the row (from 1) with setTableCellIndex, which
// the tap step reads back. A tap reports (content view, item, column) to touchCell; a tap
// on an empty slot past the data, or beside the cells, reports nothing.
//
// The two flags keep the slider and the table from feeding each other: a slider change
// turns m_bTable off while it moves the table, so the scroll notice it causes does not
// move the slider back; m_bSlider is off while a scroll notice moves the slider.
#include <any>
#include <cstddef>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <vector>

#include "platform/engine/Node.h"
#include "platform/engine/ui/Slider.h"
#include "platform/engine/ui/TableView.h"

namespace display {
struct TouchArgs;
}

namespace ui {

inline constexpr int kTableContentTag = 1;
inline constexpr int kTableViewZOrder = 10;
inline constexpr int kDefaultSliderThreshold = 3;

// The window's data, handed back to the updater as it was given. Pass a shared list
// (std::shared_ptr to a container) to change it in place before a reload.
struct TableData {
  std::any list;
  std::size_t length = 0;

  TableData() = default;
  template <class C>
  static TableData of(C container) {
    TableData d;
    d.length = std::size(container);
    d.list = std::move(container);
    return d;
  }
  template <class C>
  static TableData of(std::shared_ptr<C> container) {
    TableData d;
    d.length = container ? std::size(*container) : 0;
    d.list = std::move(container);
    return d;
  }
  // The list as given, or none for another type.
  template <class C>
  const C* as() const {
    return std::any_cast<C>(&list);
  }
};

// (data, content view, row from 1, column from 1, per row).
using TableCellUpdater =
    std::function<void(const TableData& data, engine::Node& view, int row, int column, int perRow)>;
// (content view, item number from 1, column from 1).
using TouchCellFn = std::function<void(engine::Node& view, std::size_t item, int column)>;

// The row a content view shows, kept on it by the updater.
void setTableCellIndex(engine::Node& view, int row);
std::optional<int> tableCellIndex(engine::Node& view);

// The state and steps both kinds share.
class TableListCore {
 public:
  virtual ~TableListCore() = default;

  std::size_t dataLen = 0;                        // the window changes it before reloading
  int widthCount = 1;                             // items per row
  double twidth = 0, theigth = 0;                 // view size
  engine::Size untilsize;                         // cell size of every row
  std::optional<double> tcellWidth, tcellHeigth;  // set when the table first measures a row
  std::optional<std::size_t> maxCeil;             // rows, set on each count query
  double ScrollOffH = 1;   // content offset y that shows the top row (set by setSliderCell)
  bool m_bTable = true;    // the table may move the slider
  bool m_bSlider = false;  // the slider may move the table
  int indexX = 1;          // the column under the last touch
  TouchCellFn touchCell;   // the window's tap callback
  int scroMaxll = kDefaultSliderThreshold;  // rows at or below it: the slider is disabled
  std::shared_ptr<engine::ui::Slider> slider;

  void setSliderCell(double percent);
  void valueChanged(double percent);
  void setPercent(double percent);
  std::size_t numberOfCells();
  engine::Size cellSize();
  engine::ui::TableViewCellPtr cellAtIndex(std::size_t index);
  void DidScroll();
  virtual void closeTableview() = 0;

 protected:
  // The live table view, or none once closed.
  virtual engine::ui::TableView* liveTable() = 0;
  virtual engine::NodePtr makeContent(int row) = 0;
  virtual void updateContent(engine::Node& view, int row, int column) = 0;

  // The steps the table's touches run.
  void columnStep(const display::TouchArgs& args);
  void tapStep(engine::ui::TableViewCell& cell);
  void storeFields(std::size_t length, engine::Size viewSize, engine::Size cellSize,
                   const std::shared_ptr<engine::ui::Slider>& slider, int perRow, int threshold);
  // Ends the slider link (closing).
  void unlinkSlider();
};

// The state createTableView keeps on its owner.
class TableOwnerState : public TableListCore {
 public:
  engine::ui::TableViewPtr tableView;  // none after closeTableview

  void closeTableview() override;

 protected:
  engine::ui::TableView* liveTable() override { return tableView.get(); }
  engine::NodePtr makeContent(int row) override;
  void updateContent(engine::Node& view, int row, int column) override;

 private:
  friend engine::ui::TableViewPtr createTableView(TableData data,
                                                  std::function<engine::NodePtr(int row)> factory,
                                                  TableCellUpdater updater, engine::Vec2 position,
                                                  engine::Size viewSize, engine::Size cellSize,
                                                  const engine::NodePtr& owner,
                                                  const std::shared_ptr<engine::ui::Slider>& slider,
                                                  int perRow, int threshold);
  TableData data_;
  std::function<engine::NodePtr(int)> factory_;
  TableCellUpdater updater_;
};

// The table view, added to the owner; the owner gains the state (a second call on the
// same owner replaces it, and the earlier table stops answering).
engine::ui::TableViewPtr createTableView(TableData data,
                                         std::function<engine::NodePtr(int row)> factory,
                                         TableCellUpdater updater, engine::Vec2 position,
                                         engine::Size viewSize, engine::Size cellSize,
                                         const engine::NodePtr& owner,
                                         const std::shared_ptr<engine::ui::Slider>& slider,
                                         int perRow = 1, int threshold = kDefaultSliderThreshold);
// The owner's state, or none.
TableOwnerState* tableListState(engine::Node& owner);

// A table view that keeps its state on itself.
class TableView : public engine::ui::TableView, public TableListCore {
 public:
  static std::shared_ptr<TableView> create(TableData data,
                                           std::function<engine::NodePtr()> viewfunc,
                                           TableCellUpdater updatefunc, engine::Vec2 position,
                                           engine::Size viewSize, engine::Size cellSize,
                                           const engine::NodePtr& parent,
                                           const std::shared_ptr<engine::ui::Slider>& slider,
                                           int perRow = 1, int threshold = kDefaultSliderThreshold);
  // `new`: a table view of the view size with the methods installed (ctor).
  static std::shared_ptr<TableView> newInstance(engine::Size viewSize);
  void ctor();
  // Stores the state, adds the table to its parent and fills it; once per instance.
  void refreshData(TableData data, std::function<engine::NodePtr()> viewfunc,
                   TableCellUpdater updatefunc, engine::Vec2 position, engine::Size viewSize,
                   engine::Size cellSize, const engine::NodePtr& parent,
                   const std::shared_ptr<engine::ui::Slider>& slider, int perRow = 1,
                   int threshold = kDefaultSliderThreshold);

  TableData data;
  std::function<engine::NodePtr()> viewfunc;
  TableCellUpdater updatefunc;

  // The step (fills a cell for the engine index) on a table view; the engine's lookup of a
  // shown cell on a const one.
  using engine::ui::TableView::cellAtIndex;
  using TableListCore::cellAtIndex;

  void closeTableview() override;
  bool isClosed() const { return closed_; }

  // What the engine's callbacks are bound to.
  void scrollViewDidScroll(engine::ui::TableView* table);
  void scrollViewDidZoom(engine::ui::TableView* table);
  void tableCellTouched(engine::ui::TableView* table, engine::ui::TableViewCell* cell);
  void cellTouched(engine::ui::TableViewCell& cell);
  engine::ui::TableViewCellPtr tableCellAtIndex(engine::ui::TableView* table, std::size_t index);
  std::size_t numberOfCellsInTableView(engine::ui::TableView* table);
  engine::Size cellSizeForTable(engine::ui::TableView* table, std::size_t index);
  void percentChangedEvent(engine::ui::Slider* sender, engine::ui::Slider::EventType type);

 protected:
  explicit TableView(engine::Size viewSize) : engine::ui::TableView(viewSize) {}
  engine::ui::TableView* liveTable() override;
  engine::NodePtr makeContent(int row) override;
  void updateContent(engine::Node& view, int row, int column) override;

 private:
  bool refreshed_ = false;
  bool closed_ = false;
};

using TableViewPtr = std::shared_ptr<TableView>;

}  // namespace ui
