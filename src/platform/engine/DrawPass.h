#pragma once
// DrawPass: what one draw would put on screen. The director's pass visits the running
// scene's visible nodes in draw order and lists them with their world transforms; node
// kinds that draw add a line of their own (a sprite its frame, a label its text), and
// clipping nodes list their stencils apart. Tests read it to see what would be drawn.
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Geometry.h"

namespace engine {

class Node;

class DrawPass {
 public:
  struct Item {
    std::weak_ptr<Node> node;
    AffineTransform world;
  };
  struct Command {
    std::weak_ptr<Node> node;
    std::string what;  // e.g. "sprite bg_6.png", "label 你好", "polygon 5"
  };

  void addNode(Node& node, const AffineTransform& world);
  void addStencil(Node& node, const AffineTransform& world);
  void addCommand(Node& node, std::string what);

  const std::vector<Item>& items() const { return items_; }
  const std::vector<Item>& stencils() const { return stencils_; }
  const std::vector<Command>& commands() const { return commands_; }
  std::size_t count() const { return items_.size(); }
  // The node's place in the draw order, or -1 when it was not drawn.
  int indexOf(const Node& node) const;
  bool contains(const Node& node) const { return indexOf(node) >= 0; }

 private:
  std::vector<Item> items_;
  std::vector<Item> stencils_;
  std::vector<Command> commands_;
};

}  // namespace engine
