#pragma once
// The campaign's skeletal effects under the copy folder, made only when their file is
// installed: a missing effect is skipped and its caller's flow goes on without it.
#include <string>

#include "core/FileUtils.h"
#include "core/Services.h"
#include "display/ArmatureSprite.h"
#include "manager/LoadMgr.h"
#include "ui/PrizeEffects.h"

namespace game {

inline display::ArmatureSpritePtr copyEffect(const char* name, const engine::NodePtr& parent, double x, double y,
                                             display::ArmatureSprite::CompleteHandler done = {}, int z = 5,
                                             int loop = display::ArmatureSprite::kFromData) {
  const std::string file = std::string(ui::kCopyEffects) + name + "/" + name + ".ExportJson";
  auto* files = core::Services::current().find<core::FileUtils>();
  if (!files || !files->fullPathForFilename(file)) return nullptr;
  return display::ArmatureSprite::addArmatureEx(ui::kCopyEffects, name, "copy", parent, x, y, std::move(done), z,
                                                loop, manager::LoadMgr::SCENE);
}

}  // namespace game
