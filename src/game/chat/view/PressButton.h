#pragma once
// A press button over any widget (rows' backgrounds and bubbles, record buttons, voice
// bars): one handler per phase (began, moved in, moved out, ended, cancel), lit and
// optionally scaled to 1.1 while pressed. A release off the widget runs the cancel
// handler. One touch listener per widget, owned by the widget or by the scene's effect
// layer (so a hold goes on being tracked after the finger leaves the widget).
#include <functional>
#include <memory>

#include "platform/engine/EventListener.h"
#include "platform/engine/Node.h"

namespace game {

class PressButton {
 public:
  using Fn = std::function<void()>;

  // Makes the widget a press button; a second call on the same widget clears the
  // handlers, takes the options and keeps the listener.
  static std::shared_ptr<PressButton> initBtn(const engine::NodePtr& widget, bool scale = true,
                                              bool onEffectLayer = false);
  // Whether a touch (world point) lies on the widget: it has a parent, shows, and its box
  // holds the point.
  static bool isPress(engine::Vec2 point, const engine::Node& widget);

  void addTouchBegan(Fn fn) { began_ = std::move(fn); }
  void addTouchMovedIn(Fn fn) { movedIn_ = std::move(fn); }
  void addTouchMoveOut(Fn fn) { movedOut_ = std::move(fn); }
  void addTouchEnded(Fn fn) { ended_ = std::move(fn); }
  void addTouchCancel(Fn fn) { cancel_ = std::move(fn); }
  void clearHandlers();
  // Removes the touch listener.
  void close();

  // The phases as the listener sees them (world points); tests drive them directly.
  bool touchBegan(engine::Vec2 point);
  void touchMoved(engine::Vec2 point);
  void touchEnded(engine::Vec2 point);
  void touchCancelled();

  bool pressed() const { return pressed_; }
  ~PressButton();

 private:
  void look(bool down);

  std::weak_ptr<engine::Node> widget_;
  std::shared_ptr<engine::EventListenerTouchOneByOne> listener_;
  bool scale_ = true;
  bool pressed_ = false;
  Fn began_, movedIn_, movedOut_, ended_, cancel_;
};
using PressButtonPtr = std::shared_ptr<PressButton>;

}  // namespace game
