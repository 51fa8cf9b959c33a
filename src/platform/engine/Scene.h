#pragma once
// Scene: the root of what the director shows. It covers the world size, stands with its
// bottom-left corner at its position and turns about its centre.
#include <memory>

#include "platform/engine/Node.h"

namespace engine {

class Scene : public Node {
 public:
  static std::shared_ptr<Scene> create() { return makeNode<Scene>(); }
  const char* typeName() const override { return "Scene"; }

 protected:
  Scene();
};

}  // namespace engine
