#pragma once
// Makes a node built in code a named field of another (held weakly, as layout fields
// are), so a path through fields (`fieldOf`) reaches it.
#include <string_view>

#include "platform/engine/Node.h"

namespace ui {

void setFieldOf(engine::Node& node, std::string_view name, const engine::NodePtr& field);

}  // namespace ui
