/*
 * Records a frame as flat lists of nodes, stencils, commands and clips. A clip is a pair of index
 * ranges, end exclusive, into the items and stencils, and open_ stacks the clips not yet closed.
 * Nodes are held weakly, so a kept pass does not prolong their life.
 */
#include "platform/engine/DrawPass.h"

#include "platform/engine/Node.h"

namespace engine {

void DrawPass::addNode(Node& node, const AffineTransform& world) {
  items_.push_back({node.weak_from_this(), world});
}

void DrawPass::addStencil(Node& node, const AffineTransform& world) {
  stencils_.push_back({node.weak_from_this(), world});
  if (!open_.empty()) {
    Clip& c = clips_[open_.back()];
    // An empty range means this is the clip's first stencil: stored at index 4, it makes the range
    // 4 to 5.
    if (c.endStencil == c.firstStencil) c.firstStencil = stencils_.size() - 1;
    c.endStencil = stencils_.size();
  }
}

void DrawPass::openClip(Node& node, const AffineTransform& world) {
  open_.push_back(clips_.size());
  clips_.push_back({node.weak_from_this(), world, items_.size(), items_.size(), stencils_.size(),
                    stencils_.size()});
}

void DrawPass::closeClip() {
  if (open_.empty()) return;
  clips_[open_.back()].endItem = items_.size();
  open_.pop_back();
}

void DrawPass::addCommand(Node& node, std::string what) {
  commands_.push_back({node.weak_from_this(), std::move(what)});
}

int DrawPass::indexOf(const Node& node) const {
  for (std::size_t i = 0; i < items_.size(); ++i) {
    // A node that has died locks to null and matches nothing.
    if (items_[i].node.lock().get() == &node) return static_cast<int>(i);
  }
  return -1;
}

}  // namespace engine
