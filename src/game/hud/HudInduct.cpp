// The HUD's panels for the tutorial: the bottom and right role panels and the chat strip
// (once the HUD is built: a target query must not build it), with the buttons a step may
// point at on them.
#include "game/InductEntry.h"
#include "game/hud/HudNames.h"
#include "game/hud/MainUIMgr.h"

namespace game {

namespace {

using Args = guide::InductCalls::Args;

template <class F>
guide::InductCalls::Getter panel(F get) {
  return [get](const Args&) -> engine::NodePtr {
    auto* m = guide::model<hud::MainUIMgr>();
    if (!m || !m->built()) return nullptr;
    auto view = get(*m);
    return view ? view->node() : nullptr;
  };
}

}  // namespace

void declareHudInduct(guide::InductNames& names) {
  constexpr auto root = guide::InductNames::kHudPanel;
  for (auto getter : {"getRoleBottom", "getRoleRight", "getMainChat"}) names.addRootGetter(root, getter);
  for (const auto& t : hud::kTutorialTargets) {
    names.addRootPath(root, t.widget == "RoleBottomView" ? "getRoleBottom" : "getRoleRight", t.name);
  }
  auto& e = names.entries;
  e.addGetter(std::string(root), "getRoleBottom", panel([](hud::MainUIMgr& m) { return m.getRoleBottom(); }));
  e.addGetter(std::string(root), "getRoleRight", panel([](hud::MainUIMgr& m) { return m.getRoleRight(); }));
  e.addGetter(std::string(root), "getMainChat", panel([](hud::MainUIMgr& m) { return m.getMainChat(); }));
}

}  // namespace game
