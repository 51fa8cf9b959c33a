/*
 * Hands out clones of one stored tree per layout path. getLayoutCopy asks the LayoutCopies
 * instance for that tree, registers the layout's sprite sheets again and then clones it, so
 * callers of getLayoutCopy never receive the stored tree itself.
 */
#include "ui/LayoutCopies.h"

#include "core/Services.h"
#include "platform/engine/Director.h"
#include "platform/engine/ui/LayoutReader.h"
#include "ui/UIClass.h"

namespace ui {

engine::NodePtr LayoutCopies::prototype(const std::string& path) {
  if (auto it = prototypes_.find(path); it != prototypes_.end()) return it->second;
  ++reads_;
  // A failed read counts in reads_ but stores nothing, so the next request for the path tries the
  // file again.
  engine::NodePtr tree = uiClassRegistry().layouts().readTree(path);
  if (!tree) return nullptr;
  return prototypes_.emplace(path, std::move(tree)).first->second;
}

void LayoutCopies::forget(const std::string& path) {
  if (auto it = prototypes_.find(path); it != prototypes_.end()) prototypes_.erase(it);
}

engine::NodePtr getLayoutCopy(const std::string& path) {
  engine::NodePtr proto = core::port<LayoutCopies>().prototype(path);
  if (!proto) return nullptr;
  const auto& list = uiClassRegistry().textureList(path);
  const std::string folder = engine::ui::LayoutReader::folderOf(path);
  auto& frames = engine::director().getSpriteFrameCache();
  for (std::size_t i = 0; i < list.textures.size(); ++i) {
    // The image list runs parallel to the sheets but may be shorter or hold blanks: with three
    // sheets and one image, only index 0 passes an image path.
    if (i < list.texturesPng.size() && !list.texturesPng[i].empty()) {
      frames.addSpriteFrames(folder + list.textures[i], folder + list.texturesPng[i]);
    } else {
      frames.addSpriteFrames(folder + list.textures[i]);
    }
  }
  return cloneLayout(proto);
}

}  // namespace ui
