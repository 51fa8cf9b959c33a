#pragma once
// Small helpers the tree's views share: named children, texts, visibility, grey looks,
// breadcrumbs and reward cells.
#include <memory>
#include <string>
#include <string_view>

#include "game/player/view/BagItem.h"
#include "platform/engine/Geometry.h"
#include "platform/engine/Node.h"
#include "trans/gen/Records.h"
#include "ui/ControlEdits.h"

namespace game::tree::view {

inline constexpr const char* kFolder = "image/ui/ResFightUI/";
inline constexpr const char* kClick = "sound/ui/click.mp3";

engine::NodePtr child(const engine::NodePtr& root, std::string_view path);
using ui::setText;
std::string textOf(const engine::NodePtr& n);
void setColour(const engine::NodePtr& n, engine::Color3B c);
using ui::setShown;
// Grey and untouchable, or normal and touchable.
void setUsable(const engine::NodePtr& n, bool on);
void trail(const std::string& text);
void playClick();
// A common reward cell for the coin (count line and delete button hidden), its tip on touch.
BagItemPtr rewardCell(const trans::S3UInt32& coin, const std::string& owner);

}  // namespace game::tree::view
