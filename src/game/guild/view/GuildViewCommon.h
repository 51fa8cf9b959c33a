/*
 * Lets callers hand over whatever a layout lookup returned: the node helpers cast it to the widget
 * type they need and do nothing when the node is null or of another type. The remaining helpers
 * shorten calls to the command runner and the message boxes.
 */
#pragma once
// Small helpers the guild windows share: texts, images, taps, commands and message boxes.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/Command.h"
#include "core/Value.h"
#include "manager/MessageBoxes.h"
#include "platform/engine/Node.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/ImageView.h"
#include "platform/engine/ui/Text.h"
#include "platform/engine/ui/Widget.h"

namespace game::guild_ui {

inline std::string layoutPath(const std::string& file) { return std::string("image/ui/GuildUI/") + file; }

inline void setText(const engine::NodePtr& n, const std::string& text) {
  if (auto t = std::dynamic_pointer_cast<engine::ui::Text>(n)) t->setString(text);
}
// A null node, a node that is not a Text and an empty Text all read as an empty string, so the
// result cannot tell them apart.
inline std::string textOf(const engine::NodePtr& n) {
  auto t = std::dynamic_pointer_cast<engine::ui::Text>(n);
  return t ? t->getString() : std::string();
}
inline void show(const engine::NodePtr& n, bool on) {
  if (n) n->setVisible(on);
}
// A frame of the loaded sheets on an image or the normal look of a button.
inline void setFrame(const engine::NodePtr& n, const std::string& frame) {
  if (auto img = std::dynamic_pointer_cast<engine::ui::ImageView>(n)) {
    img->loadTexture(frame, engine::ui::TextureResType::kPlist);
  } else if (auto btn = std::dynamic_pointer_cast<engine::ui::Button>(n)) {
    // Only the normal image changes; pressed and disabled looks stay as laid out.
    btn->loadTextureNormal(frame, engine::ui::TextureResType::kPlist);
  }
}
inline void setTouch(const engine::NodePtr& n, bool on) {
  if (auto w = std::dynamic_pointer_cast<engine::ui::Widget>(n)) w->setTouchEnabled(on);
}
inline void onTap(const engine::NodePtr& n, std::function<void()> handler) {
  auto w = std::dynamic_pointer_cast<engine::ui::Widget>(n);
  if (!w) return;
  w->setTouchEnabled(true);
  // The listener owns the moved handler, so whatever the handler captures lives as long as the
  // listener does.
  w->addClickEventListener([handler = std::move(handler)](engine::ui::Widget*) { handler(); });
}
inline core::Value num(std::int64_t v) { return core::Value(v); }
inline void run(const std::string& name, std::vector<core::Value> args = {}) {
  core::command().run(name, core::Command::Args(args.begin(), args.end()));
}
inline void box(const std::string& text) { manager::messageBoxes().showMsgBox(text); }

}  // namespace game::guild_ui
