// The fight's featured hero for the tutorial ("getSoldierView"): the step points at the
// hero's view while the fight is paused.
#include "core/Services.h"
#include "game/fight/FightDataMgr.h"
#include "game/fight/struct/FightRole.h"
#include "game/fight/struct/FightRoleMgr.h"
#include "game/guide/InductEntry.h"
#include "trans/gen/Constants.h"

namespace game {

namespace fight {

RoleViewPtr FightDataMgr::getSoldierView() const {
  if (isNotFight()) return nullptr;
  if (special_role) return special_role->playerView;
  auto* roles = core::Services::current().find<FightRoleMgr>();
  if (!roles) return nullptr;
  for (auto* r : roles->getLeft()) {
    if (r && r->filled() && !r->dear() && r->checkAttr(trans::consts::kAttrSoldier) && r->playerView) {
      return r->playerView;
    }
  }
  return nullptr;
}

}  // namespace fight

void registerFightInduct() {
  guide::inductCalls().addGetter("FightDataMgr", "getSoldierView", [](const guide::InductCalls::Args&) -> engine::NodePtr {
    auto* f = core::Services::current().find<fight::FightDataMgr>();
    auto view = f ? f->getSoldierView() : nullptr;
    return view ? view->node() : nullptr;
  });
}

}  // namespace game
