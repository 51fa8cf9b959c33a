#pragma once
// BackButton: the one corner button at the bottom left of the screen. What it shows and
// what a tap does follow a stack of states that windows, scenes and overlays push while
// they are on screen: a back arrow, the campaign button of the main city, or nothing.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "platform/engine/Geometry.h"
#include "platform/engine/Node.h"
#include "platform/engine/ui/Widget.h"

namespace manager {

class BackButton {
 public:
  enum State : int { STATE_NONE = 0, STATE_HOME = 1, STATE_BACK = 2, STATE_COPY = 3 };
  struct StateEntry {
    int state = STATE_NONE;
    const void* cls = nullptr;  // the owner: a window, a scene or another object
    std::function<void()> callback;
  };
  // A button: a 90 x 100 layout container made a scale button. `btn` (back arrow) or
  // `btn_main` (home, campaign) is the container itself.
  struct Button {
    std::shared_ptr<engine::ui::Widget> node;
    engine::NodePtr btn, btn_main, double_fla, new_copy;
  };

  static inline const engine::Vec2 kParked{-120, 10};
  static inline const engine::Vec2 kShown{10, 10};
  static constexpr double kSlideTime = 0.2;
  static constexpr int kSlideTag = 0x4242;

  // `init`: the node, the stack with its first entry, the click handler.
  BackButton();
  const engine::NodePtr& node() const { return node_; }

  void pushBack(const void* owner, std::function<void()> callback,
                std::optional<int> position = std::nullopt) {
    addState(STATE_BACK, owner, std::move(callback), position);
  }
  void pushCopy(const void* owner, std::function<void()> callback) {
    addState(STATE_COPY, owner, std::move(callback));
  }
  void pushNone(const void* owner) { addState(STATE_NONE, owner, {}); }
  void pushHome(const void*, std::function<void()>) {}  // no home entries are used
  void addState(int kind, const void* owner, std::function<void()> callback,
                std::optional<int> position = std::nullopt);
  void pop(const void* owner);
  const Button* getButtonByState(int kind);
  int getCurrState() const { return curState_.state; }
  void updateData();
  void clear();
  bool isBackActionCom() const;
  bool isHomeActionCom() const;
  const std::vector<StateEntry>& stateList() const { return stateList_; }

  // The tap on a button (clickHandler).
  void clickHandler();

 private:
  Button createBackBtn();
  Button createHomeBtn();
  Button createCopyBtn();
  Button makeContainer();

  engine::NodePtr node_;
  std::vector<StateEntry> stateList_;
  StateEntry curState_;
  std::map<int, Button> btnList_;
  const Button* lastHomeOrCopy_ = nullptr;
};

BackButton& backButton();

}  // namespace manager
