#pragma once
// Press buttons over any node: scale about the centre and the "light" look while pressed,
// a sound on release, and one callback per touch phase kept on the node. Plus the
// enable/disable switch and a two-widget toggle. Nothing here keeps module state: a
// button's settings and callbacks live on the node (ScaleButtonState).
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "core/Value.h"
#include "display/UIMgr.h"
#include "display/ports/ScaleButton.h"
#include "platform/engine/Node.h"
#include "platform/engine/ui/Widget.h"

namespace ui {

using TouchFn = std::function<void(const display::TouchArgs&)>;

struct ScaleButtonOptions {
  bool scaleOnPress = true;
  std::optional<std::string> sound;  // "sound/ui/click.mp3" when absent
  // Lightens on press when absent (nil) or exactly true; anything else (false, a number)
  // does not.
  core::Value lighten = true;
  double pressScale = 1.2;
};

// What a scale button keeps on its node. `type` is true while press scaling is on.
struct ScaleButtonState {
  bool type = true;
  bool lighten = true;
  double pressScale = 1.2;
  std::string sound;
  engine::Size size;  // taken once, when the button is made
  engine::Vec2 pressPosition;
  TouchFn began, moved, ended, cancel;
};

engine::NodePtr createScaleButton(const engine::NodePtr& node, ScaleButtonOptions options = {});
// The button's state, or none when the node is no scale button.
ScaleButtonState* scaleButtonState(engine::Node& node);
// The node's methods: each stores one callback (a later call replaces it).
void addTouchBegan(const engine::NodePtr& node, TouchFn fn);
void addTouchMoved(const engine::NodePtr& node, TouchFn fn);
void addTouchEnded(const engine::NodePtr& node, TouchFn fn);
void addTouchCancel(const engine::NodePtr& node, TouchFn fn);
void switchTypeStatus(const engine::NodePtr& node, bool on);

// createScaleButton with all defaults on the parent's child of that name (none: none).
engine::NodePtr createScaleButtonByName(const engine::NodePtr& parent, const std::string& name);

// Disabled: touch off and dimmed; otherwise (false or absent) touch on and bright.
void buttonDisable(const engine::NodePtr& widget, std::optional<bool> disabled = std::nullopt);

// Both widgets touchable with one release handler: A shown and B hidden -> show B, call
// first; A hidden and B shown -> show A, call second; otherwise nothing. Both callbacks
// are required.
void swiftbutton(const engine::NodePtr& a, const engine::NodePtr& b, std::function<void()> first,
                 std::function<void()> second);

// The toolkit's press buttons behind the UI factory's port.
class ToolkitScaleButton final : public display::ports::ScaleButton {
 public:
  void createScaleButton(const engine::NodePtr& node, bool scaleOnPress) override;
  void addTouchEnded(const engine::NodePtr& node, Callback fn) override;
};

}  // namespace ui
