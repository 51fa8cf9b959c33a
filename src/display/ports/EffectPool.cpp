/*
 * Looks the pool up in the current service root on each call instead of caching it; the default
 * one hands the file to the engine and ignores both owner arguments.
 */
#include "display/ports/EffectPool.h"

#include <memory>

#include "core/Services.h"
#include "platform/engine/armature/ArmatureDataManager.h"

namespace display::ports {

EffectPool& effectPool() {
  auto& root = core::Services::current();
  if (auto* pool = root.find<EffectPool>()) return *pool;
  return root.install<EffectPool>(std::make_unique<DefaultEffectPool>());
}

void DefaultEffectPool::loadArmatureFileInfo(const std::string& file, int, const std::string&) {
  engine::armature::armatureDataManager().addArmatureFileInfo(file);
}

}  // namespace display::ports
