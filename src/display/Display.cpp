/*
 * Offers null-tolerant helpers for adding and removing nodes, cloning template widgets into named
 * items, and measuring the visible area. The measures are read from the director at each call, so
 * they follow a change of size.
 */
#include "display/Display.h"

#include "core/LogMgr.h"
#include "platform/engine/Director.h"
#include "platform/engine/ui/Widget.h"

namespace display {

void extAddChild(const engine::NodePtr& parent, const engine::NodePtr& child,
                 std::optional<int> z) {
  // A child that already has a parent stays where it is.
  if (!parent || !child || child->getParent()) return;
  if (z) {
    parent->addChild(child, *z);
  } else {
    parent->addChild(child);
  }
}

void extRemoveChild(const engine::NodePtr& node) {
  if (node) node->removeFromParent();
}

std::optional<StudioItem> newStudioItem(const engine::NodePtr& parent,
                                        const engine::NodePtr& templateWidget, double dx,
                                        double dy) {
  const std::vector<engine::NodePtr>* children = nullptr;
  if (templateWidget) {
    auto* w = dynamic_cast<engine::ui::Widget*>(templateWidget.get());
    // A widget's layout children are used in place of its plain node children.
    children = w ? &w->getLayoutChildren() : &templateWidget->getChildren();
  }
  // A template without children still has a (empty) child list: an empty item.
  if (!children) {
    core::logMgr().debug("newStudioItem:::::children is nil");
    return std::nullopt;
  }
  StudioItem item;
  const std::vector<engine::NodePtr> kids = *children;  // adding to the parent may change it
  for (const auto& child : kids) {
    auto* widget = dynamic_cast<engine::ui::Widget*>(child.get());
    engine::ui::WidgetPtr clone = widget ? widget->clone() : nullptr;
    if (!clone) return std::nullopt;  // clones added so far stay
    clone->setPosition(dx + child->getPositionX(), dy + child->getPositionY());
    if (parent) parent->addChild(clone);
    // Names should be unique within a template: a later clone with the same name replaces the
    // earlier one in the item, though both stay on the parent.
    item[clone->getName()] = clone;
  }
  return item;
}

void showStudioItem(const StudioItem& item, bool visible) {
  for (const auto& [name, node] : item) {
    if (node) node->setVisible(visible);
  }
}

namespace {
engine::Size visible() {
  return engine::director().getVisibleSize();
}
}  // namespace

// x and y give the centre of the visible area, sx and sy its full extent.
double x() {
  return visible().width / 2;
}
double y() {
  return visible().height / 2;
}
double sx() {
  return visible().width;
}
double sy() {
  return visible().height;
}
// Scale against a width of 1920: a visible width of 960 gives 0.5. ry does the same against a
// height of 1080, so the two can differ.
double rx() {
  return visible().width / 1920;
}
double ry() {
  return visible().height / 1080;
}

}  // namespace display
