/*
 * Keeps nodes in a grid, with nodeMap linking each cell number to its node. setNodeCount fixes the
 * number of cells, and reloadData calls the fill for each of them, which is expected to place
 * nodes through addNode. A spread fill runs as a repeating action on the container and uses
 * starIndex as its cursor.
 */
#include "display/BoxContainer.h"

#include <cmath>

#include "core/Assert.h"
#include "platform/engine/ActionInstant.h"
#include "platform/engine/ActionInterval.h"

namespace display {

std::shared_ptr<BoxContainer> BoxContainer::create(int columns, int minRows, engine::Size nodeSize,
                                                   engine::Size spaceSize, engine::Vec2 offset) {
  return createNode<BoxContainer>(columns, minRows, nodeSize, spaceSize, offset);
}

void BoxContainer::ctor(int columns, int minRows, engine::Size cell, engine::Size gap,
                        engine::Vec2 origin) {
  core::gcAssert(columns > 0, "BoxContainer needs at least one column");
  column = columns;
  minRow = minRows;
  nodeSize = cell;
  spaceSize = gap;
  offset = origin;
}

void BoxContainer::setNodeCount(int n) {
  // 7 nodes in 3 columns need 3 rows, so count becomes 9 and nodes from cell 10 on are removed.
  row = std::max(minRow, static_cast<int>(std::ceil(static_cast<double>(n) / column)));
  count = column * row;
  for (auto it = nodeMap.upper_bound(count); it != nodeMap.end();) {
    if (it->second) it->second->removeFromParent();
    it = nodeMap.erase(it);
  }
}

// Columns go right and rows go down from the offset. With 3 columns and the default sizes, cell 5
// is column 1 of row 1, which gives (114, -228) before the offset.
engine::Vec2 BoxContainer::cellPosition(int index) const {
  const int col = (index - 1) % column;
  const int r = (index - 1) / column;
  return {col * (nodeSize.width + spaceSize.width) + offset.x,
          -(r + 1) * (nodeSize.height + spaceSize.height) + offset.y};
}

void BoxContainer::addNode(const engine::NodePtr& node, int index) {
  core::gcAssert(node != nullptr, "BoxContainer::addNode without a node");
  core::gcAssert(index >= 1, "BoxContainer cells count from 1");
  // Adding the same node to its cell again only repositions it.
  if (auto old = nodeMap.find(index); old != nodeMap.end() && old->second != node) {
    old->second->removeFromParent();
  }
  nodeMap[index] = node;
  if (node->getParent().get() != this) {
    if (node->getParent()) node->removeFromParent(false);
    addChild(node);
  }
  node->setPosition(cellPosition(index));
}

engine::NodePtr BoxContainer::removeNode(int index) {
  auto it = nodeMap.find(index);
  if (it == nodeMap.end()) return nullptr;
  // This copy keeps the node alive once the map and the parent have let go.
  engine::NodePtr node = it->second;
  nodeMap.erase(it);
  node->removeFromParent();
  return node;
}

engine::NodePtr BoxContainer::getNode(int index) const {
  auto it = nodeMap.find(index);
  return it == nodeMap.end() ? nullptr : it->second;
}

int BoxContainer::hitTest(engine::Vec2 worldPoint) const {
  const engine::Vec2 p = convertToNodeSpace(worldPoint);
  const double cellW = nodeSize.width + spaceSize.width;
  const double cellH = nodeSize.height + spaceSize.height;
  const double colF = std::floor((p.x - offset.x) / cellW);
  const double rowF = std::floor(-(p.y - offset.y) / cellH);
  // A cell size of zero makes the division infinite or NaN, which must not be cast to int.
  if (!std::isfinite(colF) || !std::isfinite(rowF)) return 0;
  const int col = static_cast<int>(colF), r = static_cast<int>(rowF);
  // A node's box may reach beyond its computed cell, so the neighbours are tested too; the lowest
  // row wins, then the lowest column.
  for (int i = r - 1; i <= r + 1; ++i) {
    for (int j = col - 1; j <= col + 1; ++j) {
      const int index = i * column + j + 1;
      auto it = nodeMap.find(index);
      if (it == nodeMap.end() || !it->second) continue;
      if (it->second->getBoundingBox().containsPoint(p)) return index;
    }
  }
  return 0;
}

void BoxContainer::stopUpdateAction() {
  if (updateTag) {
    stopAction(updateTag);
    updateTag = nullptr;
  }
}

void BoxContainer::step(const Fill& fill) {
  if (starIndex <= count) {
    // The cursor moves before the call, so a fill that restarts the reload finds its reset to 1
    // left intact.
    const int index = starIndex++;
    fill(index);
  }
  if (starIndex > count) stopUpdateAction();
}

void BoxContainer::reloadData(Fill fill, bool spread) {
  // An earlier spread fill must end first, or two would share starIndex.
  stopUpdateAction();
  starIndex = 1;
  if (!spread) {
    for (int i = 1; i <= count; ++i) fill(i);
    return;
  }
  auto action = engine::RepeatForever::create(engine::Sequence::create(
      engine::DelayTime::create(0), engine::CallFunc::create([this, fill] { step(fill); })));
  action->setTag(kUpdateTag);
  updateTag = runAction(action);
}

}  // namespace display
