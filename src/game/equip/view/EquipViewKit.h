#pragma once
// Small node helpers the crafting and gem windows share: each does nothing on a missing
// node or one of another kind, so a window never fails on its own layout.
#include <memory>
#include <string>
#include <string_view>

#include "platform/engine/Node.h"
#include "platform/engine/ui/ImageView.h"
#include "platform/engine/ui/Text.h"
#include "platform/engine/ui/TextAtlas.h"
#include "platform/engine/ui/Widget.h"
#include "ui/UIClass.h"

namespace game::equip_view {

inline engine::NodePtr part(const engine::NodePtr& n, std::string_view path) {
  return n ? ui::fieldPath(*n, path) : nullptr;
}
inline void showNode(const engine::NodePtr& n, bool on) {
  if (n) n->setVisible(on);
}
inline bool shown(const engine::NodePtr& n) { return n && n->isVisible(); }
inline void setText(const engine::NodePtr& n, const std::string& text) {
  if (auto t = std::dynamic_pointer_cast<engine::ui::Text>(n)) t->setString(text);
  else if (auto a = std::dynamic_pointer_cast<engine::ui::TextAtlas>(n)) a->setString(text);
}
inline void setImage(const engine::NodePtr& n, const std::string& file) {
  if (auto i = std::dynamic_pointer_cast<engine::ui::ImageView>(n)) i->loadTexture(file);
}
inline void colour(const engine::NodePtr& n, engine::Color3B c) {
  if (n) n->setColor(c);
}
inline void setTouch(const engine::NodePtr& n, bool on) {
  if (auto w = std::dynamic_pointer_cast<engine::ui::Widget>(n)) w->setTouchEnabled(on);
}
inline void setEnabled(const engine::NodePtr& n, bool on) {
  if (auto w = std::dynamic_pointer_cast<engine::ui::Widget>(n)) {
    w->setEnabled(on);
    w->setBright(on);
  }
}
inline bool enabled(const engine::NodePtr& n) {
  auto w = std::dynamic_pointer_cast<engine::ui::Widget>(n);
  return w && w->isEnabled();
}

}  // namespace game::equip_view
