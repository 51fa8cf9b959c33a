#pragma once
// DrawPass: what one draw would put on screen. The director's pass visits the running
// scene's visible nodes in draw order and lists them with their world transforms; node
// kinds that draw add a line of their own (a sprite its frame, a label its text), and
// clipping nodes list their stencils apart. Tests read it to see what would be drawn, and a
// drawing back end draws it: a clip scope marks the items (and stencils) a clipping node
// or a clipping layout holds, so the back end knows where a clip starts and ends.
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

  // The items [firstItem, endItem) and stencils [firstStencil, endStencil) of one
  // clipping node's subtree; scopes nest like the tree.
  struct Clip {
    std::weak_ptr<Node> node;
    AffineTransform world;
    std::size_t firstItem = 0, endItem = 0;
    std::size_t firstStencil = 0, endStencil = 0;
  };

  void addNode(Node& node, const AffineTransform& world);
  // A stencil of the innermost open clip.
  void addStencil(Node& node, const AffineTransform& world);
  void addCommand(Node& node, std::string what);
  void openClip(Node& node, const AffineTransform& world);
  void closeClip();

  const std::vector<Item>& items() const { return items_; }
  const std::vector<Item>& stencils() const { return stencils_; }
  const std::vector<Command>& commands() const { return commands_; }
  // In the order they opened (outer before inner).
  const std::vector<Clip>& clips() const { return clips_; }
  std::size_t count() const { return items_.size(); }
  // The node's place in the draw order, or -1 when it was not drawn.
  int indexOf(const Node& node) const;
  bool contains(const Node& node) const { return indexOf(node) >= 0; }

 private:
  std::vector<Item> items_;
  std::vector<Item> stencils_;
  std::vector<Command> commands_;
  std::vector<Clip> clips_;
  std::vector<std::size_t> open_;
};

}  // namespace engine
