#pragma once
// The small edits a window makes to the controls it looked up. Each does nothing for a
// missing control or one of another kind, so a window's fill reads as a list of edits.
#include <string>
#include <string_view>

#include "platform/engine/Node.h"
#include "platform/engine/ui/ImageView.h"
#include "platform/engine/ui/Text.h"
#include "platform/engine/ui/Widget.h"
#include "ui/UIClass.h"

namespace ui {

inline void setText(const engine::NodePtr& n, const std::string& text) {
  if (auto t = std::dynamic_pointer_cast<engine::ui::Text>(n)) t->setString(text);
}
// An image file found over the search paths.
inline void setImage(const engine::NodePtr& n, const std::string& file) {
  if (auto i = std::dynamic_pointer_cast<engine::ui::ImageView>(n)) i->loadTexture(file);
}
// A sprite frame of a loaded sheet.
inline void setFrame(const engine::NodePtr& n, const std::string& frame) {
  if (auto i = std::dynamic_pointer_cast<engine::ui::ImageView>(n)) i->loadTexture(frame, engine::ui::TextureResType::kPlist);
}
inline void setShown(const engine::NodePtr& n, bool on) {
  if (n) n->setVisible(on);
}
// Touchable and bright, or neither (the dimmed look).
inline void setUsable(const engine::NodePtr& n, bool on) {
  if (auto w = std::dynamic_pointer_cast<engine::ui::Widget>(n)) {
    w->setTouchEnabled(on);
    w->setBright(on);
  }
}
// The field at a dotted path under a tree, none without the tree.
inline engine::NodePtr fieldIn(const engine::NodePtr& root, std::string_view path) {
  return root ? fieldPath(*root, path) : nullptr;
}

}  // namespace ui
