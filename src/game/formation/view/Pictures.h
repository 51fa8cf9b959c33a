#pragma once
// The line-up screens' pictures: a frame of a loaded sheet when there is one, else the
// file of that name in the panel folder when it exists, else an empty sprite, so a
// sheet not loaded yet costs the picture and not an error line.
#include <memory>
#include <string>

#include "core/FileUtils.h"
#include "core/Services.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/SpriteFrameCache.h"

namespace game::formation_view {

inline std::shared_ptr<engine::Sprite> picture(const std::string& name,
                                               const std::string& folder = "image/ui/FormationUI/") {
  if (engine::spriteFrameCache().getSpriteFrameByName(name)) return engine::Sprite::createWithSpriteFrameName(name);
  auto* files = core::Services::current().find<core::FileUtils>();
  const std::string path = name.find('/') != std::string::npos ? name : folder + name;
  if (files && files->fullPathForFilename(path)) return engine::Sprite::create(path);
  return engine::Sprite::create();
}

}  // namespace game::formation_view
