#pragma once
// The line-up screens' pictures: a frame of a loaded sheet when there is one, else the
// file of that name in the panel folder (a sheet not loaded yet costs the picture and not
// an error line). A file that is not shipped is still that file's sprite, which the back
// end draws as its placeholder: an empty sprite would leave the board and its buttons
// unseen over the fight scene's backdrop.
#include <memory>
#include <string>

#include "platform/engine/Sprite.h"
#include "platform/engine/SpriteFrameCache.h"

namespace game::formation_view {

inline std::shared_ptr<engine::Sprite> picture(const std::string& name,
                                               const std::string& folder = "image/ui/FormationUI/") {
  if (engine::spriteFrameCache().getSpriteFrameByName(name)) return engine::Sprite::createWithSpriteFrameName(name);
  return engine::Sprite::create(name.find('/') != std::string::npos ? name : folder + name);
}

}  // namespace game::formation_view
