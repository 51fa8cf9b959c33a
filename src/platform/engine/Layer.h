#pragma once
// Layer: a node that covers the world size by default (like a scene, it stands with its
// bottom-left corner at its position). LayerColor: a layer filled with one colour.
#include <memory>

#include "platform/engine/Node.h"

namespace engine {

class Layer : public Node {
 public:
  static std::shared_ptr<Layer> create() { return makeNode<Layer>(); }
  const char* typeName() const override { return "Layer"; }

 protected:
  Layer();
};

class LayerColor : public Layer {
 public:
  // A width or height of 0 takes the world size's.
  static std::shared_ptr<LayerColor> create(Color4B color, double width = 0, double height = 0) {
    return makeNode<LayerColor>(color, width, height);
  }
  const char* typeName() const override { return "LayerColor"; }
  bool drawsContent() const override { return true; }
  void draw(DrawPass& pass, const AffineTransform& world) override;

 protected:
  LayerColor(Color4B color, double width, double height);
};

}  // namespace engine
