#pragma once
// LayoutReader: builds widget trees from layout files (JSON of our own, described in
// docs/layout-format.md), and the lookups windows use on the trees.
//
// A file is read through core::fileUtils(). Its sprite sheets ("textures", with their
// images in "texturesPng", both relative to the file's folder) are loaded before the
// tree is built. A file that is missing, is not JSON, or breaks the format anywhere
// (a wrong type, an unknown class or value, a tree deeper than kMaxDepth or larger than
// kMaxNodes) gives no tree and one "error" line naming the file, the place and the fault.
// Members the format does not know are ignored.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/engine/ui/Widget.h"

namespace engine::ui {

// The sprite sheets a layout lists, as written (relative to the layout's folder).
struct LayoutTextures {
  std::vector<std::string> sheets;
  std::vector<std::string> images;  // may be shorter than sheets
};

class LayoutReader {
 public:
  static constexpr int kMaxDepth = 64;
  static constexpr std::size_t kMaxNodes = 20000;

  static WidgetPtr widgetFromFile(const std::string& path);
  // The same from a text; source names it in error lines, folder (empty or ending in
  // "/") is where its sheets are.
  static WidgetPtr widgetFromText(std::string_view text, const std::string& source,
                                  const std::string& folder);
  // The texture lists alone, without loading anything; none (and an "error" line) when
  // the file is missing or its lists are malformed.
  static std::optional<LayoutTextures> readTextures(const std::string& path);
  // Everything up to and including the last "/" ("" when there is none).
  static std::string folderOf(const std::string& path);
};

// The children a layout gave a node (a scroll view's are its inner container's).
const std::vector<NodePtr>& layoutChildren(const Node& node);
// The first layout child with the name, or none.
NodePtr findLayoutChild(const Node& parent, std::string_view name);
// Depth-first, the root first: the first widget with the name (or tag), at any depth,
// under named and unnamed containers alike.
WidgetPtr seekWidgetByName(const NodePtr& root, std::string_view name);
WidgetPtr seekWidgetByTag(const NodePtr& root, int tag);
// The named fields of a tree by dotted path ("bg.orange.confirm"), in tree order: a
// child is a field of its parent when its name is not empty, holds no "." and is the
// last of its siblings with that name; anything under a node that is no field is no
// field either. getFieldByPath finds exactly these, and ui::initLayout stores the same.
std::vector<std::pair<std::string, NodePtr>> namedFields(const NodePtr& root);
// The field at a dotted path, or none.
NodePtr getFieldByPath(const NodePtr& root, std::string_view path);

}  // namespace engine::ui
