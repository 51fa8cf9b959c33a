#pragma once
// The skeletal effects of the campaign, the story and the temple: the treasure-box drop,
// the reward-found effect and the highlight that marks new entries. Each effect's file is
// recorded under the owner name in the pool of the owner kind (display::ports::kScenePool
// or kWindowPool), so it goes with that scene or window. Positions come from the visible
// screen size; cx and cy are its half width and half height.
#include <functional>
#include <optional>
#include <string>

#include "display/ArmatureSprite.h"
#include "platform/engine/Node.h"

namespace ui {

inline constexpr const char* kCopyEffects = "image/armature/scene/copy/";
inline constexpr const char* kTempleEffects = "image/armature/ui/TempleUI/";
inline constexpr const char* kNewActField = "newAct";
inline constexpr int kPrizeTapTag = 1;

// Drops the box "baox-tx-03" in the parent; once it has landed a tap anywhere opens it
// and calls onOpen (without waiting for the open effect). When the box cannot be made at
// all, onOpen is called at once so that the caller's flow goes on.
void showPrizeBox(const engine::NodePtr& parent, std::function<void()> onOpen,
                  const std::string& owner, int ownerKind);

// Plays "jqys-3" with the prize caption, then takes it away and calls done.
void showReward(const engine::NodePtr& parent, std::function<void()> done, const std::string& owner,
                int ownerKind);

// Plays "jfzj-tx-01" at (10, 55) in the parent and calls done when it completes.
void showNewAct(const engine::NodePtr& parent, std::function<void()> done, const std::string& owner,
                int ownerKind);

// Adds or takes away the node's highlight "xjfss-tx-01" (kept in its `newAct`); returns
// it, or none. The sixth argument is ignored.
display::ArmatureSpritePtr setNewAct(const engine::NodePtr& node, bool show,
                                     std::optional<engine::Vec2> position = std::nullopt,
                                     std::optional<int> z = std::nullopt,
                                     const std::string& owner = {}, int ignored = 0,
                                     std::optional<engine::Vec2> scale = std::nullopt);

// The highlight the node keeps, or none.
display::ArmatureSpritePtr newActOf(engine::Node& node);

}  // namespace ui
