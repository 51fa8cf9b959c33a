/*
 * Slides a node into its resting place from one node size away, with an ease that overshoots a
 * little and settles back. showSubUI gets the start point from directionOffset and getSubOutPoint,
 * records the resting point on the node and hands the move to showTargetAction, which tags it so
 * that a later call can stop it.
 */
#include "ui/SubPanelSlide.h"

#include "core/Assert.h"
#include "platform/engine/ActionEase.h"
#include "platform/engine/ActionInterval.h"

namespace ui::UICommon {

namespace {
constexpr const char* kTagKey = "_sub_action_tag";
constexpr const char* kTargetKey = "_targetPos";
}  // namespace

engine::Vec2 directionOffset(int direction) {
  core::gcAssert(direction >= 1 && direction <= 9, "slide direction must be 1 to 9");
  // Column and row on the keypad, with y pointing up: direction 6 gives i = 5, so x = 5 % 3 - 1 =
  // 1 and y = 1 - 5 / 3 = 0, one width to the right.
  const int i = direction - 1;
  return {static_cast<double>(i % 3 - 1), static_cast<double>(1 - i / 3)};
}

engine::Vec2 getSubOutPoint(const engine::Node& node, engine::Vec2 point, int direction) {
  const engine::Vec2 d = directionOffset(direction);
  const engine::Size s = node.getContentSize();
  return point + engine::Vec2{d.x * s.width, d.y * s.height};
}

std::optional<int> subActionTag(engine::Node& node) {
  auto* t = node.getExtra<int>(kTagKey);
  return t ? std::optional<int>(*t) : std::nullopt;
}

std::optional<engine::Vec2> targetPos(engine::Node& node) {
  auto* p = node.getExtra<engine::Vec2>(kTargetKey);
  return p ? std::optional<engine::Vec2>(*p) : std::nullopt;
}

void showSubUI(const engine::NodePtr& node, int direction, double seconds) {
  core::gcAssert(node != nullptr, "showSubUI: no node");
  if (auto tag = subActionTag(*node)) node->stopActionByTag(*tag);
  const engine::Vec2 target = node->getPosition();
  node->setPosition(getSubOutPoint(*node, target, direction));
  node->setExtra(kTargetKey, target);
  showTargetAction(node, target, seconds);
  // A node that exits mid-slide is put at its target, so it is not left part of the way there.
  node->setNodeEventHandler([target](engine::Node& n, engine::NodeEvent e) {
    if (e == engine::NodeEvent::kExit) n.setPosition(target);
  });
}

void showTargetAction(const engine::NodePtr& node, engine::Vec2 point, double seconds) {
  core::gcAssert(node != nullptr, "showTargetAction: no node");
  auto move = engine::MoveTo::create(seconds, point);
  auto action = engine::ActionEase::create(engine::EaseCurve::kBackOut, move);
  action->setTag(kSubActionTag);
  node->setExtra(kTagKey, kSubActionTag);
  node->runAction(action);
}

}  // namespace ui::UICommon
