#pragma once
// Small helpers the production windows and bubbles share: texts, frames, visibility, the
// breadcrumb, the top bar's counter icons and the pulse of a bubble.
#include <functional>
#include <string>
#include <string_view>

#include "platform/engine/Node.h"
#include "ui/ControlEdits.h"

namespace game::production_view {

using ui::setText;
std::string textOf(const engine::NodePtr& n);
// A frame of the sprite-frame cache.
using ui::setFrame;
// An image file over the search paths.
void setFile(const engine::NodePtr& n, const std::string& file);
using ui::setShown;
void trail(const std::string& text);
// "[%s] click [%s]" filled with the two words.
std::string clickText(std::string_view who, std::string_view what);
// The top bar's icon of a counter ("con_gold", "con_solution"), none without a HUD.
engine::NodePtr topBarIcon(const std::string& counter);
// Bobs the node 2 points up and down, 0.3 s each way, for ever (restarting a running bob).
void bob(const engine::NodePtr& n, engine::Vec2 rest);
// The burst-and-collect flight of four copies of a frame on the effect layer; done runs
// after the last (at once when no effect layer exists, so the caller's flow goes on).
void flyFour(const std::string& frame, engine::Vec2 from, engine::Vec2 to, std::function<void()> each,
             std::function<void()> done);

}  // namespace game::production_view
