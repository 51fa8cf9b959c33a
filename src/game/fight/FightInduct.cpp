// The fight's entries for the tutorial: pause and resume, the totem button, its charge and
// its cast, whether a fight runs, and the featured hero ("getSoldierView"): the step
// points at the hero's view while the fight is paused.
#include "core/Services.h"
#include "game/fight/FightDataMgr.h"
#include "game/fight/ports/FightHud.h"
#include "game/fight/struct/FightRole.h"
#include "game/fight/struct/FightRoleMgr.h"
#include "game/InductEntry.h"
#include "trans/gen/Constants.h"

namespace game {

namespace fight {

std::shared_ptr<FightHud>& currentHud();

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

namespace {

using Args = guide::InductCalls::Args;

// The HUD of the running fight; none without the fight.
fight::FightHud* fightHud() {
  if (!guide::model<fight::FightDataMgr>()) return nullptr;
  return fight::currentHud().get();
}

}  // namespace

void declareFightInduct(guide::InductNames& names) {
  constexpr std::string_view owner = "FightDataMgr";
  for (auto method : {"fightPause", "fightContinue", "fightTotemFire"}) names.addObjectCall(owner, "", method, "");
  for (auto getter : {"fightTotemBtn", "fightTotemPro", "getSoldierView"}) {
    names.addRootGetter(guide::InductNames::kFightNode, getter);
  }

  auto& e = names.entries;
  e.addCall(std::string(owner), "", "fightPause", [](const Args&) {
    if (auto* f = guide::model<fight::FightDataMgr>()) f->fightPause();
  });
  e.addCall(std::string(owner), "", "fightContinue", [](const Args&) {
    if (auto* f = guide::model<fight::FightDataMgr>()) f->fightContinue();
  });
  e.addCall(std::string(owner), "", "fightTotemFire", [](const Args&) {
    if (auto* h = fightHud()) h->totemFire();
  });
  e.addGetter(std::string(owner), "fightTotemBtn", [](const Args&) -> engine::NodePtr {
    auto* h = fightHud();
    return h ? h->totemButton() : nullptr;
  });
  e.addGetter(std::string(owner), "fightTotemPro", [](const Args&) -> engine::NodePtr {
    auto* h = fightHud();
    return h ? h->totemPro() : nullptr;
  });
  e.addRead("noFightRunning", [](const Args&) -> core::Value {
    auto* f = guide::model<fight::FightDataMgr>();
    return !f || f->isNotFight();
  });
}

void registerFightInduct() {
  guide::inductCalls().addGetter("FightDataMgr", "getSoldierView", [](const guide::InductCalls::Args&) -> engine::NodePtr {
    auto* f = core::Services::current().find<fight::FightDataMgr>();
    auto view = f ? f->getSoldierView() : nullptr;
    return view ? view->node() : nullptr;
  });
}

}  // namespace game
