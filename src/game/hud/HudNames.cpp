/*
 * Looks a tutorial name up in the fixed table and resolves it on the bottom or right panel,
 * building the HUD if needed.
 */
#include "game/hud/HudNames.h"

#include "game/hud/MainUIMgr.h"
#include "ui/UIClass.h"

namespace game::hud {

engine::NodePtr findTutorialTarget(std::string_view name) {
  for (const auto& t : kTutorialTargets) {
    if (t.name != name) continue;
    auto& hud = mainUIMgr();
    const auto& holder = t.widget == "RoleBottomView" ? hud.getRoleBottom()->node() : hud.getRoleRight()->node();
    return ui::fieldPath(*holder, name);
  }
  return nullptr;
}

}  // namespace game::hud
