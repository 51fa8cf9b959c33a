#pragma once
// Setters the player windows use on controls found by name: a control of another kind
// (or none) is left alone, as a missing optional control is.
#include <memory>
#include <string>

#include "platform/engine/Node.h"
#include "platform/engine/ui/ImageView.h"
#include "platform/engine/ui/Text.h"

namespace game::player_view {

inline void setText(const engine::NodePtr& n, const std::string& text) {
  if (auto t = std::dynamic_pointer_cast<engine::ui::Text>(n)) t->setString(text);
}
inline void setColour(const engine::NodePtr& n, engine::Color3B colour) {
  if (auto t = std::dynamic_pointer_cast<engine::ui::Text>(n))
    t->setTextColor({colour.r, colour.g, colour.b, 255});
}
inline void setImage(const engine::NodePtr& n, const std::string& path,
                     engine::ui::TextureResType type = engine::ui::TextureResType::kLocal) {
  if (auto i = std::dynamic_pointer_cast<engine::ui::ImageView>(n)) i->loadTexture(path, type);
}

}  // namespace game::player_view
