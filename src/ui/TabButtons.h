#pragma once
// Tab bars over pairs of widgets a layout already holds: one selected and one unselected
// widget per tab. The controller shows the pair of the selected tab, reports clicks to one
// listener, and can hide tabs (the rest close up toward slot 1). Each unselected widget
// carries two fields: `index` (its place, from 1) and `p` (its home position).
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "core/Value.h"
#include "platform/engine/Node.h"

namespace ui {

struct TabEntry {
  engine::NodePtr btn_selected;
  engine::NodePtr btn_unselected;  // carries the touch
};

struct TabSelection {
  int selectedIndex = 0;
  core::Value data;
};

struct TabSlot {
  engine::Vec2 unselectPoint;
  engine::Vec2 selectPoint;
};

// The fields on an unselected widget.
std::optional<int> tabIndex(engine::Node& unselected);
std::optional<engine::Vec2> tabHome(engine::Node& unselected);  // `p`
void setTabHome(engine::Node& unselected, engine::Vec2 p);

using TabListener = std::function<void(const TabSelection&)>;

class TabController : public std::enable_shared_from_this<TabController> {
 public:
  TabController(std::vector<TabEntry> entries, std::vector<core::Value> data, bool pressEffect);

  TabSlot getCurrentPoint(int index) const;
  void updateBtnPosition();
  void setIndexVible(int index, bool visible = true);
  void setDataProvider(std::vector<core::Value> list) { provider_ = std::move(list); }
  const std::optional<std::vector<core::Value>>& getDataProvider() const { return provider_; }
  // Called only when both are present; the target is not passed.
  void addEventListener(const void* target, TabListener fn);
  int getSelectedIndex() const { return selected_; }
  void setSelectedIndex(int index);
  void clickIndex(int index);
  // The provider's element at the selected index; none without a provider.
  std::optional<core::Value> getSelectedItem() const;
  const std::vector<int>& hiddenList() const { return hidden_; }
  std::size_t size() const { return entries_.size(); }

 private:
  friend std::shared_ptr<TabController> createTab(std::vector<TabEntry>, std::vector<core::Value>,
                                                  bool);
  void checkIndex(int index) const;
  bool isHidden(int index) const;
  const TabEntry& entry(int index) const { return entries_[static_cast<std::size_t>(index - 1)]; }
  void attach();

  std::vector<TabEntry> entries_;
  std::vector<core::Value> data_;
  std::optional<std::vector<core::Value>> provider_;
  bool pressEffect_ = false;
  const void* target_ = nullptr;
  TabListener listener_;
  int selected_ = 0;
  std::vector<int> hidden_;
  std::vector<TabSlot> slots_;
  std::vector<engine::Size> sizes_;
};

std::shared_ptr<TabController> createTab(std::vector<TabEntry> entries,
                                         std::vector<core::Value> data, bool pressEffect = false);

struct TabPosition {
  double x1 = 0, y1 = 0;  // the unselected widget
  double x2 = 0, y2 = 0;  // the selected widget
};

// Shows only the tabs of the given indices, at the position records in order; the first
// is shown selected (and selected on the controller when one is given).
void createTabselect(const std::vector<TabEntry>& entries, const std::vector<TabPosition>& positions,
                     const std::vector<int>& indices, const std::function<void()>& before = {},
                     TabController* controller = nullptr);

// A bar whose tabs to the right of the selected one shift by the width the selected
// widget adds. Needs at least two entries (its first selection treats tab 2 as the
// previous one).
class MoveTabController : public std::enable_shared_from_this<MoveTabController> {
 public:
  MoveTabController(std::vector<TabEntry> entries, std::vector<core::Value> data);
  void setDataProvider(std::vector<core::Value> list) { provider_ = std::move(list); }
  const std::optional<std::vector<core::Value>>& getDataProvider() const { return provider_; }
  void addEventListener(const void* target, TabListener fn);
  int getSelectedIndex() const { return selected_; }
  void setSelectedIndex(int index);
  std::optional<core::Value> getSelectedItem() const;

 private:
  friend std::shared_ptr<MoveTabController> createMoveTab(std::vector<TabEntry>,
                                                          std::vector<core::Value>);
  void checkIndex(int index) const;
  const TabEntry& entry(int index) const { return entries_[static_cast<std::size_t>(index - 1)]; }

  std::vector<TabEntry> entries_;
  std::vector<core::Value> data_;
  std::optional<std::vector<core::Value>> provider_;
  const void* target_ = nullptr;
  TabListener listener_;
  int selected_ = 0;
  std::vector<engine::Vec2> homes_;
};

std::shared_ptr<MoveTabController> createMoveTab(std::vector<TabEntry> entries,
                                                 std::vector<core::Value> data);

}  // namespace ui
