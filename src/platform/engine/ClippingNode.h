#pragma once
// ClippingNode: shows its children only where its stencil node draws (or only where it
// does not, inverted); stencil pixels with alpha at or below the threshold do not count
// (threshold 1: all do). The stencil is drawn with the clipping node and shares its
// life (it enters, leaves and runs actions with it) but is not one of its children.
#include <memory>

#include "platform/engine/Node.h"

namespace engine {

class ClippingNode : public Node {
 public:
  static std::shared_ptr<ClippingNode> create(NodePtr stencil = nullptr);
  const char* typeName() const override { return "ClippingNode"; }
  void draw(DrawPass& pass, const AffineTransform& world) override;
  bool clipsSubtree() const override { return stencil_ != nullptr; }
  void onEnter() override;
  void onEnterTransitionDidFinish() override;
  void onExitTransitionDidStart() override;
  void onExit() override;
  void cleanup() override;

  void setStencil(NodePtr stencil);
  const NodePtr& getStencil() const { return stencil_; }
  void setInverted(bool on) { inverted_ = on; }
  bool isInverted() const { return inverted_; }
  void setAlphaThreshold(double t) { alphaThreshold_ = t; }
  double getAlphaThreshold() const { return alphaThreshold_; }

 protected:
  ClippingNode() = default;

 private:
  NodePtr stencil_;
  bool inverted_ = false;
  double alphaThreshold_ = 1;
};

}  // namespace engine
