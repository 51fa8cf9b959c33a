#pragma once
// The display table: node utilities the whole client uses (safe add and remove, cloning
// the children of a template widget into "studio items") and the visible-area values.
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/engine/Node.h"

namespace display {

// Adds the child when both are present and the child has no parent; otherwise nothing.
void extAddChild(const engine::NodePtr& parent, const engine::NodePtr& child,
                 std::optional<int> z = std::nullopt);
// Removes the node from its parent; an absent node is ignored.
void extRemoveChild(const engine::NodePtr& node);

// A studio item: widget name -> the cloned widget.
using StudioItem = std::map<std::string, engine::NodePtr>;
// Clones the template's children into the parent, each moved by (dx, dy); nothing when
// there is no template (no child list, logged on "debug") or a clone fails.
std::optional<StudioItem> newStudioItem(const engine::NodePtr& parent,
                                        const engine::NodePtr& templateWidget, double dx,
                                        double dy);
void showStudioItem(const StudioItem& item, bool visible);

// Half the visible width and height, the visible width and height, and the visible width
// and height over 1920 by 1080.
double x();
double y();
double sx();
double sy();
double rx();
double ry();

}  // namespace display
