#include "platform/engine/DrawPass.h"

#include "platform/engine/Node.h"

namespace engine {

void DrawPass::addNode(Node& node, const AffineTransform& world) {
  items_.push_back({node.weak_from_this(), world});
}

void DrawPass::addStencil(Node& node, const AffineTransform& world) {
  stencils_.push_back({node.weak_from_this(), world});
}

void DrawPass::addCommand(Node& node, std::string what) {
  commands_.push_back({node.weak_from_this(), std::move(what)});
}

int DrawPass::indexOf(const Node& node) const {
  for (std::size_t i = 0; i < items_.size(); ++i) {
    if (items_[i].node.lock().get() == &node) return static_cast<int>(i);
  }
  return -1;
}

}  // namespace engine
