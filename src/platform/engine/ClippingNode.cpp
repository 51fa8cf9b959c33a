/*
 * Keeps a stencil subtree in step with a node that does not list it as a child. The overrides pass
 * each life cycle event on to the stencil, and draw() hands its nodes to the pass as stencils.
 * Entering runs the node first and the stencil second; leaving and cleanup run in the opposite
 * order.
 */
#include "platform/engine/ClippingNode.h"

#include "platform/engine/DrawPass.h"

namespace engine {

std::shared_ptr<ClippingNode> ClippingNode::create(NodePtr stencil) {
  auto c = makeNode<ClippingNode>();
  c->setStencil(std::move(stencil));
  return c;
}

void ClippingNode::setStencil(NodePtr stencil) {
  if (stencil == stencil_) return;
  // A stencil that has since got another parent is not released here.
  if (stencil_ && stencil_->getParent().get() == this) releaseDetached(stencil_);
  stencil_ = std::move(stencil);
  if (stencil_) adoptDetached(stencil_);
}

void ClippingNode::draw(DrawPass& pass, const AffineTransform& world) {
  if (!stencil_) return;
  stencil_->walkDrawOrder(world, [&](Node& n, const AffineTransform& w) { pass.addStencil(n, w); });
}

void ClippingNode::onEnter() {
  Node::onEnter();
  // The check keeps a stencil that is already running from entering twice.
  if (stencil_ && !stencil_->isRunning()) stencil_->onEnter();
}

void ClippingNode::onEnterTransitionDidFinish() {
  Node::onEnterTransitionDidFinish();
  if (stencil_) stencil_->onEnterTransitionDidFinish();
}

void ClippingNode::onExitTransitionDidStart() {
  if (stencil_) stencil_->onExitTransitionDidStart();
  Node::onExitTransitionDidStart();
}

void ClippingNode::onExit() {
  if (stencil_ && stencil_->isRunning()) stencil_->onExit();
  Node::onExit();
}

void ClippingNode::cleanup() {
  if (stencil_) stencil_->cleanup();
  Node::cleanup();
}

}  // namespace engine
