#pragma once
// toScenePoint: a point of a node's parent space in the space of the scene shown now.
#include "platform/engine/Geometry.h"
#include "platform/engine/Node.h"

namespace manager {

// The point, given in the space of the node's parent, in the space of the scene manager's
// current scene. A node without a parent takes the point as a world point; without a
// current scene the result is the world point.
engine::Vec2 toScenePoint(const engine::Node& node, engine::Vec2 point);

}  // namespace manager
