#include "game/fight/ports/FightViews.h"

#include "core/Services.h"

namespace game::fight {

FightViews& fightViews() {
  auto& root = core::Services::current();
  if (auto* views = root.find<FightViews>()) return *views;
  return root.installIfMissing<FightViews, NoFightViews>();
}

}  // namespace game::fight
