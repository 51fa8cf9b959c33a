#pragma once
// Trees for lists of many cells: a layout file read once per root, each cell a clone of the
// kept copy. Reading a cell's file anew for every cell (file, JSON, tree) was most of the
// time of opening a shop of hundreds of goods.
#include <cstddef>
#include <map>
#include <string>

#include "platform/engine/Node.h"

namespace ui {

// The root's own instance is the implementation (a cache): no feature provides another.
class LayoutCopies {
 public:
  // The kept tree of a layout; none (and nothing kept) when it cannot be read.
  engine::NodePtr prototype(const std::string& path);
  // Drops the kept tree: the next copy reads the file again.
  void forget(const std::string& path);
  std::size_t reads() const { return reads_; }

 private:
  std::map<std::string, engine::NodePtr, std::less<>> prototypes_;
  std::size_t reads_ = 0;
};

// A fresh tree of the layout with its fields set, like getLayout: a clone of the root's
// kept copy, its sprite sheets added again first (a window's release may have taken them).
engine::NodePtr getLayoutCopy(const std::string& path);

}  // namespace ui
