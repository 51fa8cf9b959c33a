// The tutorial's entries into the line-up window: the side panel's hero and totem nodes,
// the fight button, the close fields and the close; and its readiness while the side
// panel slides.
#include "game/formation/view/FormationWin.h"
#include "game/guide/InductEntry.h"

namespace game {

namespace {
using Args = guide::InductCalls::Args;
std::shared_ptr<FormationWin> formationWindow() { return guide::shownWindow<FormationWin>(FormationWin::kName); }
}  // namespace

void registerFormationInduct() {
  auto& calls = guide::inductCalls();
  calls.addFlag(FormationWin::kName, "isUIMoving", []() -> std::optional<bool> {
    auto w = formationWindow();
    return w ? std::optional<bool>(w->isUIMoving) : std::nullopt;
  });
  calls.addGetter(FormationWin::kName, "getSoldierNodeForId", [](const Args& a) -> engine::NodePtr {
    auto w = formationWindow();
    const auto* item = w ? w->getSoldierNodeForId(guide::wholeAt(a, 0)) : nullptr;
    return item ? item->node : nullptr;
  });
  calls.addGetter(FormationWin::kName, "getShenMingTotemNode", [](const Args&) -> engine::NodePtr {
    auto w = formationWindow();
    const auto* item = w ? w->getShenMingTotemNode() : nullptr;
    return item ? item->node : nullptr;
  });
  calls.addGetter(FormationWin::kName, "getBtnFight", [](const Args&) { return FormationWin::getBtnFight(); });
  calls.addField(FormationWin::kName, "closeResult", [](const core::Value& v) {
    if (auto w = formationWindow()) w->closeResult = v.truthy();
  });
  calls.addField(FormationWin::kName, "style", [](const core::Value& v) {
    if (auto w = formationWindow(); w && v.isNumber()) w->style = static_cast<int>(v.asNumber());
  });
  calls.addCall(FormationWin::kName, "", "doHide", [](const Args&) {
    if (auto w = formationWindow()) w->doHide();
  });
}

}  // namespace game
