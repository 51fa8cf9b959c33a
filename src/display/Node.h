#pragma once
// The display kit's node classes. An instance is a platform node that also carries the
// class's operations: create() makes the node and then runs the class's hook ctor() with
// the creation arguments. A feature class derives from one of these, declares its own
// ctor(...) and is made with createNode<FeatureClass>(args...).
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "platform/engine/Layer.h"
#include "platform/engine/Node.h"
#include "platform/engine/RenderTexture.h"
#include "platform/engine/Sprite.h"

namespace display {

// Makes a node of class T and runs T::ctor(args...) on it.
template <class T, class... Args>
std::shared_ptr<T> createNode(Args&&... args) {
  auto node = engine::makeNode<T>();
  node->ctor(std::forward<Args>(args)...);
  return node;
}

// Anchor = (x / content width, y / content height): an anchor given in pixels. A side of
// no size gives an anchor of 0 on that axis.
void setOffset(engine::Node& node, double x, double y);

class Node : public engine::Node {
 public:
  static std::shared_ptr<Node> create() { return createNode<Node>(); }
  void ctor() {}
  void setOffset(double x, double y) { display::setOffset(*this, x, y); }

 protected:
  Node() = default;
};

class Sprite : public engine::Sprite {
 public:
  // The image (or a rectangle of it), or an empty sprite when no file is given.
  static std::shared_ptr<Sprite> create(const std::string& file = {},
                                        std::optional<engine::Rect> rect = std::nullopt) {
    return createNode<Sprite>(file, rect);
  }
  static std::shared_ptr<Sprite> createWithSpriteFrame(engine::SpriteFramePtr frame);
  // The cache's frame of that name (an unknown name leaves the sprite empty).
  static std::shared_ptr<Sprite> createWithSpriteFrameName(const std::string& name);
  void ctor(const std::string& file = {}, std::optional<engine::Rect> rect = std::nullopt);
  void setOffset(double x, double y) { display::setOffset(*this, x, y); }

  using engine::Node::getColor;  // the node colour; the pixel probe below takes a point
  struct Probe {
    engine::Color4B color{0, 0, 0, 0};
    std::shared_ptr<engine::RenderTexture> texture;  // none for a sprite of no size
  };
  // The colour of the sprite's own pixel at the point (a world point, converted to node
  // space unless convert is false), with the off-screen image it was read from.
  Probe getColor(engine::Vec2 point, bool convert = true);
  std::uint8_t getColorAlpha(engine::Vec2 point, bool convert = true);

 protected:
  Sprite() = default;
};

class Layer : public engine::Layer {
 public:
  static std::shared_ptr<Layer> create() { return createNode<Layer>(); }
  void ctor() {}

 protected:
  Layer() = default;
};

class LayerColor : public engine::LayerColor {
 public:
  // A width or height of 0 takes the world size's.
  static std::shared_ptr<LayerColor> create(engine::Color4B color, double width = 0,
                                            double height = 0) {
    return createNode<LayerColor>(color, width, height);
  }
  void ctor(engine::Color4B color, double width = 0, double height = 0);

 protected:
  LayerColor() : engine::LayerColor({0, 0, 0, 0}, 0, 0) {}
};

}  // namespace display
