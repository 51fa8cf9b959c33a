/*
 * Finds the service in the current root or, when there is none, installs the do-nothing default
 * there, so callers get a reference they need not check.
 */
#include "game/fight/ports/FightViews.h"

#include "core/Services.h"

namespace game::fight {

FightViews& fightViews() {
  auto& root = core::Services::current();
  if (auto* views = root.find<FightViews>()) return *views;
  return root.installIfMissing<FightViews, NoFightViews>();
}

}  // namespace game::fight

#include "game/fight/ports/LineUps.h"

namespace game::fight {

LineUps& lineUps() {
  auto& root = core::Services::current();
  if (auto* l = root.find<LineUps>()) return *l;
  return root.installIfMissing<LineUps, NoLineUps>();
}

}  // namespace game::fight
