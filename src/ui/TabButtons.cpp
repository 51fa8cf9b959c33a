/*
 * Keeps one tab of a bar selected by swapping the visibility of two widgets per tab, and reports
 * taps to a listener. Tabs are numbered from 1, while the vectors behind them start at 0. A touch
 * on an unselected widget reads its index field, changes the selection and then calls the
 * listener; setSelectedIndex alone changes it silently. The places the layout gave the widgets are
 * recorded once at creation, and later moves are worked out from them.
 */
#include "ui/TabButtons.h"

#include <algorithm>
#include <string>

#include "core/Assert.h"
#include "display/UIMgr.h"
#include "display/ports/UiSound.h"
#include "platform/engine/ui/Widget.h"
#include "ui/UIClass.h"

namespace ui {

namespace {
constexpr const char* kIndexKey = "index";
constexpr const char* kHomeKey = "p";
constexpr double kPressScale = 1.2;
constexpr double kPressLight = 1.25;

void touchOn(const engine::NodePtr& n) {
  if (auto* w = dynamic_cast<engine::ui::Widget*>(n.get())) w->setTouchEnabled(true);
}

// Looks up by tab number, so index 1 is element 0. An index past the end gives none, which lets a
// data list be shorter than the bar.
std::optional<core::Value> at(const std::vector<core::Value>& list, int index) {
  if (index < 1 || static_cast<std::size_t>(index) > list.size()) return std::nullopt;
  return list[static_cast<std::size_t>(index - 1)];
}
}  // namespace

std::optional<int> tabIndex(engine::Node& n) {
  auto* i = n.getExtra<int>(kIndexKey);
  return i ? std::optional<int>(*i) : std::nullopt;
}
std::optional<engine::Vec2> tabHome(engine::Node& n) {
  auto* p = n.getExtra<engine::Vec2>(kHomeKey);
  return p ? std::optional<engine::Vec2>(*p) : std::nullopt;
}
void setTabHome(engine::Node& n, engine::Vec2 p) { n.setExtra(kHomeKey, p); }

TabController::TabController(std::vector<TabEntry> entries, std::vector<core::Value> data,
                             bool pressEffect)
    : entries_(std::move(entries)), data_(std::move(data)), pressEffect_(pressEffect) {
  for (const auto& e : entries_) {
    core::gcAssert(e.btn_selected && e.btn_unselected, "createTab: an entry lacks a widget");
  }
}

void TabController::attach() {
  // weak_from_this works only once a shared_ptr owns the controller, so createTab calls attach
  // after make_shared and the constructor does not. The touch handlers hold it weakly: they do
  // nothing once the controller is gone, so the caller of createTab has to keep the result.
  std::weak_ptr<TabController> weak = weak_from_this();
  for (std::size_t k = 0; k < entries_.size(); ++k) {
    const TabEntry& e = entries_[k];
    const int i = static_cast<int>(k) + 1;
    e.btn_selected->setVisible(false);
    e.btn_unselected->setVisible(true);
    e.btn_unselected->setExtra(kIndexKey, i);
    touchOn(e.btn_unselected);
    // Slot k holds the places of tab k + 1 as the layout set them. getCurrentPoint hands these out
    // when tabs close up, so they must be read before any tab is moved.
    slots_.push_back({e.btn_unselected->getPosition(), e.btn_selected->getPosition()});
    if (!tabHome(*e.btn_unselected)) setTabHome(*e.btn_unselected, e.btn_unselected->getPosition());
    sizes_.push_back(e.btn_unselected->getContentSize());
    engine::NodePtr w = e.btn_unselected;
    engine::Node* raw = w.get();
    const engine::Size size = sizes_.back();
    display::UIMgr::addTouchBegin(
        w, [weak, raw, size, w = std::weak_ptr<engine::Node>(w)](const display::TouchArgs&) {
          auto self = weak.lock();
          if (!self || !self->pressEffect_) return;
          setBtnGray(w.lock(), "light", kPressLight);
          raw->setScale(kPressScale);
          const engine::Vec2 p = tabHome(*raw).value_or(raw->getPosition());
          // Shifts by half of what the 1.2 scale adds: a 100 x 40 widget grows by 20 x 8 and moves
          // by 10 and 4. Starting from the home position keeps repeated presses from adding up.
          raw->setPosition(p - engine::Vec2{size.width * 0.1, size.height * 0.1});
        });
    display::UIMgr::addTouchEnded(w, [weak, raw](const display::TouchArgs&) {
      auto self = weak.lock();
      if (!self) return;
      if (auto idx = tabIndex(*raw)) self->clickIndex(*idx);
      display::ports::playUiEffect(display::ports::kClickSound);
    });
    // A cancelled touch selects nothing, so the press effect is undone here; after a completed one
    // clickIndex undoes it.
    display::UIMgr::addTouchCancel(
        w, [weak, raw, w = std::weak_ptr<engine::Node>(w)](const display::TouchArgs&) {
          auto self = weak.lock();
          if (!self || !self->pressEffect_) return;
          if (auto p = tabHome(*raw)) raw->setPosition(*p);
          raw->setScale(1);
          setBtnGray(w.lock(), "normal");
        });
  }
  // selected_ is still 0, so this passes the same-index test and shows tab 1 without calling the
  // listener.
  if (!entries_.empty()) setSelectedIndex(1);
}

std::shared_ptr<TabController> createTab(std::vector<TabEntry> entries,
                                         std::vector<core::Value> data, bool pressEffect) {
  auto c = std::make_shared<TabController>(std::move(entries), std::move(data), pressEffect);
  c->attach();
  return c;
}

void TabController::checkIndex(int index) const {
  core::gcAssert(index >= 1 && static_cast<std::size_t>(index) <= entries_.size(),
                 ("tab index out of range: " + std::to_string(index)).c_str());
}

bool TabController::isHidden(int index) const {
  return std::find(hidden_.begin(), hidden_.end(), index) != hidden_.end();
}

// The slot is the tab number less the hidden tabs up to and including it, but at least 1. With tab
// 2 of 4 hidden, tab 3 takes slot 2 and tab 4 takes slot 3; tab 2 itself shares slot 1 with tab 1,
// unseen.
TabSlot TabController::getCurrentPoint(int index) const {
  checkIndex(index);
  int slot = index;
  for (int j = 1; j <= index; ++j) {
    if (isHidden(j) && slot > 1) --slot;
  }
  return slots_[static_cast<std::size_t>(slot - 1)];
}

void TabController::updateBtnPosition() {
  for (int i = 1; i <= static_cast<int>(entries_.size()); ++i) {
    const TabSlot s = getCurrentPoint(i);
    entry(i).btn_selected->setPosition(s.selectPoint);
    entry(i).btn_unselected->setPosition(s.unselectPoint);
  }
}

void TabController::setIndexVible(int index, bool visible) {
  checkIndex(index);
  if (visible) {
    if (!isHidden(index)) return;
    hidden_.erase(std::find(hidden_.begin(), hidden_.end(), index));
    entry(index).btn_unselected->setVisible(true);
  } else {
    if (isHidden(index)) return;
    // Listed as hidden before the selection moves, because setSelectedIndex looks at the list to
    // decide whether the tab it leaves gets its unselected widget back. The move goes through
    // clickIndex, so the listener hears of it.
    hidden_.push_back(index);
    if (index == selected_) {
      // No check that the fallback is visible: callers hide at most one of tabs 1 and 2.
      clickIndex(index == 1 ? 2 : 1);
    } else {
      entry(index).btn_selected->setVisible(false);
      entry(index).btn_unselected->setVisible(false);
    }
  }
  updateBtnPosition();
}

void TabController::addEventListener(const void* target, TabListener fn) {
  target_ = target;
  listener_ = std::move(fn);
}

void TabController::setSelectedIndex(int index) {
  checkIndex(index);
  if (index == selected_) return;
  // 0 means nothing has been selected yet, so there is no pair to switch back.
  if (selected_ != 0) {
    entry(selected_).btn_selected->setVisible(false);
    if (!isHidden(selected_)) entry(selected_).btn_unselected->setVisible(true);
  }
  selected_ = index;
  // A hidden tab can become the selected one, but neither of its widgets appears.
  if (!isHidden(index)) entry(index).btn_selected->setVisible(true);
  entry(index).btn_unselected->setVisible(false);
}

void TabController::clickIndex(int index) {
  setSelectedIndex(index);
  // A tap on the tab already selected is reported again, since only setSelectedIndex skips it. The
  // value comes from data_, given at creation, and not from the provider that getSelectedItem
  // reads; a tab without an element gets a default Value.
  if (target_ && listener_) listener_({index, at(data_, index).value_or(core::Value())});
  if (pressEffect_) {
    const engine::NodePtr& w = entry(index).btn_unselected;
    w->setScale(1);
    if (auto p = tabHome(*w)) w->setPosition(*p);
    setBtnGray(w, "normal");
  }
}

std::optional<core::Value> TabController::getSelectedItem() const {
  if (!provider_) return std::nullopt;
  return at(*provider_, selected_);
}

void createTabselect(const std::vector<TabEntry>& entries, const std::vector<TabPosition>& positions,
                     const std::vector<int>& indices, const std::function<void()>& before,
                     TabController* controller) {
  for (const auto& e : entries) {
    if (e.btn_selected) e.btn_selected->setVisible(false);
    if (e.btn_unselected) e.btn_unselected->setVisible(false);
  }
  if (before) before();
  core::gcAssert(positions.size() >= indices.size(), "createTabselect: fewer positions than tabs");
  for (std::size_t n = 0; n < indices.size(); ++n) {
    const int k = indices[n];
    core::gcAssert(k >= 1 && static_cast<std::size_t>(k) <= entries.size(),
                   ("createTabselect: tab index out of range: " + std::to_string(k)).c_str());
    const TabEntry& e = entries[static_cast<std::size_t>(k - 1)];
    // Positions go by the order in indices, not by tab number: with indices {3, 1}, tab 3 takes
    // positions[0] and tab 1 takes positions[1]. Spare positions are ignored.
    const TabPosition& p = positions[n];
    e.btn_selected->setVisible(true);
    e.btn_unselected->setVisible(true);
    e.btn_unselected->setPosition(p.x1, p.y1);
    e.btn_selected->setPosition(p.x2, p.y2);
    if (n == 0) {
      if (controller) controller->setSelectedIndex(k);
    } else {
      e.btn_selected->setVisible(false);
    }
  }
}

MoveTabController::MoveTabController(std::vector<TabEntry> entries, std::vector<core::Value> data)
    : entries_(std::move(entries)), data_(std::move(data)) {
  core::gcAssert(entries_.size() >= 2, "createMoveTab: a moving tab bar needs two tabs or more");
  for (const auto& e : entries_) {
    core::gcAssert(e.btn_selected && e.btn_unselected, "createMoveTab: an entry lacks a widget");
  }
}

std::shared_ptr<MoveTabController> createMoveTab(std::vector<TabEntry> entries,
                                                 std::vector<core::Value> data) {
  auto c = std::make_shared<MoveTabController>(std::move(entries), std::move(data));
  std::weak_ptr<MoveTabController> weak = c;
  for (std::size_t k = 0; k < c->entries_.size(); ++k) {
    const TabEntry& e = c->entries_[k];
    e.btn_selected->setVisible(false);
    e.btn_unselected->setVisible(true);
    e.btn_unselected->setExtra(kIndexKey, static_cast<int>(k) + 1);
    touchOn(e.btn_unselected);
    engine::Node* raw = e.btn_unselected.get();
    display::UIMgr::addTouchEnded(e.btn_unselected, [weak, raw](const display::TouchArgs&) {
      auto self = weak.lock();
      auto idx = tabIndex(*raw);
      if (!self || !idx) return;
      self->setSelectedIndex(*idx);
      if (self->target_ && self->listener_) {
        self->listener_({*idx, at(self->data_, *idx).value_or(core::Value())});
      }
    });
    c->homes_.push_back(e.btn_unselected->getPosition());
  }
  // setSelectedIndex has no case for 0 and returns early for an unchanged index, so a valid tab
  // other than 1 has to stand as the previous one. The constructor's minimum of two entries makes
  // 2 valid.
  c->selected_ = 2;
  c->setSelectedIndex(1);
  return c;
}

void MoveTabController::checkIndex(int index) const {
  core::gcAssert(index >= 1 && static_cast<std::size_t>(index) <= entries_.size(),
                 ("tab index out of range: " + std::to_string(index)).c_str());
}

void MoveTabController::addEventListener(const void* target, TabListener fn) {
  target_ = target;
  listener_ = std::move(fn);
}

void MoveTabController::setSelectedIndex(int index) {
  checkIndex(index);
  if (index == selected_) return;
  entry(selected_).btn_selected->setVisible(false);
  entry(selected_).btn_unselected->setVisible(true);
  // Back to the recorded places first, so that shifts from the previous selection do not add up.
  for (std::size_t k = 0; k < entries_.size(); ++k) {
    entries_[k].btn_unselected->setPositionX(homes_[k].x);
  }
  // With tabs at x 0, 100 and 200, unselected 100 wide and selected 140, selecting tab 1 puts tabs
  // 2 and 3 at 140 and 240; selecting tab 2 puts it back at 100 and tab 3 at 240. The shift uses
  // tab j's own two widths.
  for (int j = index + 1; j <= static_cast<int>(entries_.size()); ++j) {
    const double shift = entry(j).btn_selected->getContentSize().width -
                         entry(j).btn_unselected->getContentSize().width;
    entry(j).btn_unselected->setPositionX(homes_[static_cast<std::size_t>(j - 1)].x + shift);
  }
  selected_ = index;
  entry(index).btn_selected->setVisible(true);
  entry(index).btn_unselected->setVisible(false);
}

std::optional<core::Value> MoveTabController::getSelectedItem() const {
  if (!provider_) return std::nullopt;
  return at(*provider_, selected_);
}

}  // namespace ui
