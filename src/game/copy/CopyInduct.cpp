// The tutorial's entries into the campaign: the boss dialog's fight and sweep, and the
// map scene's buildings, reveal replay and area arrows.
#include "game/copy/CopyData.h"
#include "game/copy/view/BossInfoUI.h"
#include "game/copy/view/CopyMapWidgets.h"
#include "game/copy/view/CopyUIScene.h"
#include "game/copy/view/NCopyUI.h"
#include "game/guide/InductEntry.h"
#include "manager/SceneMgr.h"

namespace game {

namespace {

using Args = guide::InductCalls::Args;

// The map scene while it is the current scene.
std::shared_ptr<CopyUIScene> mapScene() {
  auto* scenes = core::Services::current().find<manager::SceneMgr>();
  if (!scenes || !scenes->isSceneName(CopyUIScene::kName)) return nullptr;
  return std::dynamic_pointer_cast<CopyUIScene>(scenes->getCurrentScene());
}

}  // namespace

void registerCopyInduct() {
  auto& calls = guide::inductCalls();
  calls.addCall(BossInfoUI::kName, "", "fightFunc", [](const Args&) {
    if (auto w = guide::shownWindow<BossInfoUI>(BossInfoUI::kName); w && w->fightFunc) w->fightFunc();
  });
  calls.addCall(BossInfoUI::kName, "", "doSaoFunc", [](const Args& a) {
    auto button = guide::nodeAt(a, 0);
    if (auto w = guide::shownWindow<BossInfoUI>(BossInfoUI::kName); w && w->doSaoFunc && button) w->doSaoFunc(button);
  });
  calls.addGetter("scene", "getBuild", [](const Args& a) -> engine::NodePtr {
    auto scene = mapScene();
    return scene ? scene->getBuild(guide::wholeAt(a, 0)) : nullptr;
  });
  calls.addCall("scene", "", "ReplayNewCopy", [](const Args& a) {
    auto scene = mapScene();
    if (!scene || !scene->mainUI) return;
    auto* copies = core::Services::current().find<CopyData>();
    const int kind = copies ? static_cast<int>(copies->area_type) : 1;
    if (auto b = scene->mainUI->getBuilding(guide::wholeAt(a, 0))) scene->mainUI->ReplayNewCopy(b, kind);
  });
  calls.addCall("scene", "mainUI", "clickToArea", [](const Args& a) {
    auto scene = mapScene();
    auto button = guide::nodeAt(a, 0);
    if (scene && scene->mainUI && button) scene->mainUI->clickToArea(button);
  });
}

}  // namespace game
