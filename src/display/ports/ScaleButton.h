#pragma once
// What the UI factory needs of the scale buttons of the UI toolkit: turning a node into a
// press button (with or without scaling on press) and attaching its release reaction. The
// toolkit installs its own implementation; DefaultScaleButton gives the standard press
// feedback through the touch helpers: scale 1.2 about the node's centre (when asked for),
// the "light" look while pressed, the click sound on release.
#include <functional>

#include "platform/engine/Node.h"

namespace display::ports {

class ScaleButton {
 public:
  using Callback = std::function<void(engine::Node* node)>;
  virtual ~ScaleButton() = default;
  virtual void createScaleButton(const engine::NodePtr& node, bool scaleOnPress) = 0;
  // Replaces the node's release reaction.
  virtual void addTouchEnded(const engine::NodePtr& node, Callback fn) = 0;
};

class DefaultScaleButton final : public ScaleButton {
 public:
  static constexpr double kPressScale = 1.2;
  void createScaleButton(const engine::NodePtr& node, bool scaleOnPress) override;
  void addTouchEnded(const engine::NodePtr& node, Callback fn) override;
};

// The installed one, or a DefaultScaleButton when none is.
ScaleButton& scaleButton();

}  // namespace display::ports
