#pragma once
// BoxContainer: a layer that lays nodes out in a grid of fixed cells, growing downward from
// its origin, with hit testing by cell and a fill that can be spread one cell per frame.
// Cells are numbered from 1, row by row.
#include <functional>
#include <map>
#include <memory>

#include "display/Node.h"

namespace display {

class BoxContainer : public Layer {
 public:
  static constexpr int kUpdateTag = 199;  // the tag of the spread fill's action
  static constexpr engine::Size kDefaultNodeSize{110, 110};
  static constexpr engine::Size kDefaultSpaceSize{4, 4};
  using Fill = std::function<void(int index)>;

  // BoxContainer.new (columns, minimum rows, cell size, gap size, offset).
  static std::shared_ptr<BoxContainer> create(int columns, int minRows = 0,
                                              engine::Size nodeSize = kDefaultNodeSize,
                                              engine::Size spaceSize = kDefaultSpaceSize,
                                              engine::Vec2 offset = {});
  void ctor(int columns, int minRows, engine::Size nodeSize, engine::Size spaceSize,
            engine::Vec2 offset);
  const char* typeName() const override { return "BoxContainer"; }

  // rows = max(minimum rows, ceil(n / columns)); nodes in cells past the new count go.
  void setNodeCount(int n);
  // Records, adds and places the node in its cell (a node already there is removed).
  void addNode(const engine::NodePtr& node, int index);
  // Takes the cell's node out and returns it (none when the cell is empty).
  engine::NodePtr removeNode(int index);
  engine::NodePtr getNode(int index) const;
  double getNodeHeight() const { return nodeSize.height + spaceSize.height; }
  double getHeight() const { return row * getNodeHeight(); }
  // The position of a cell's node.
  engine::Vec2 cellPosition(int index) const;
  // The index of the cell whose node's box holds the world point, or 0.
  int hitTest(engine::Vec2 worldPoint) const;
  // fill(1) .. fill(count): at once, or one cell per frame with spread.
  void reloadData(Fill fill, bool spread = false);
  void stopUpdateAction();
  bool isUpdating() const { return updateTag != nullptr; }

  int column = 1;
  int minRow = 0;
  int row = 0;
  int count = 0;
  std::map<int, engine::NodePtr> nodeMap;
  engine::Size nodeSize = kDefaultNodeSize;
  engine::Size spaceSize = kDefaultSpaceSize;
  engine::Vec2 offset;
  int starIndex = 1;
  engine::ActionPtr updateTag;

 protected:
  BoxContainer() = default;

 private:
  void step(const Fill& fill);
};

}  // namespace display
