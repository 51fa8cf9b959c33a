#pragma once
// Slide-ins of sub-panels when the main screens open. Directions are numbered like a
// telephone keypad (1 upper left .. 9 lower right, 5 in place). The node keeps
// `_sub_action_tag` (the running slide's tag) and `_targetPos` (where it settles).
#include <optional>

#include "platform/engine/Node.h"

namespace ui::UICommon {

inline constexpr int kSubActionTag = 919;
inline constexpr double kSlideSeconds = 0.5;

// The unit offset of a direction 1..9 (a programming error otherwise).
engine::Vec2 directionOffset(int direction);
engine::Vec2 getSubOutPoint(const engine::Node& node, engine::Vec2 point, int direction);
void showSubUI(const engine::NodePtr& node, int direction, double seconds = kSlideSeconds);
void showTargetAction(const engine::NodePtr& node, engine::Vec2 point,
                      double seconds = kSlideSeconds);

std::optional<int> subActionTag(engine::Node& node);
std::optional<engine::Vec2> targetPos(engine::Node& node);

}  // namespace ui::UICommon
