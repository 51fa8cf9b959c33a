// The tutorial's entries into the campaign: the boss dialog's fight and sweep, and the
// map scene's buildings, reveal replay and area arrows; from the model, the next copies,
// the clearances and the shown area.
#include "game/copy/CopyData.h"
#include "game/copy/CopyMapNames.h"
#include "game/copy/view/BossInfoUI.h"
#include "game/copy/view/CopyMapWidgets.h"
#include "game/copy/view/CopyUIScene.h"
#include "game/copy/view/NCopyUI.h"
#include "game/InductEntry.h"
#include "manager/SceneMgr.h"
#include "trans/gen/Constants.h"

namespace game {

namespace {

using Args = guide::InductCalls::Args;

// The map scene while it is the current scene.
std::shared_ptr<CopyUIScene> mapScene() {
  // Looked up afresh at each call, as scenes change between lessons. The result is null with no
  // scene manager, with another scene on screen, or when the current scene is not a CopyUIScene,
  // so callers test it before use.
  auto* scenes = core::Services::current().find<manager::SceneMgr>();
  if (!scenes || !scenes->isSceneName(CopyUIScene::kName)) return nullptr;
  return std::dynamic_pointer_cast<CopyUIScene>(scenes->getCurrentScene());
}

// A read of the campaign's model; nil without it.
template <class F>
guide::InductCalls::Read copyRead(F read) {
  // The model is found when the read runs, not when it is declared, so names can be declared
  // before CopyData exists. Nil tells "no model" apart from a real 0 or false. The reader gets a
  // mutable CopyData because queries such as getNextCopyId are not const.
  return [read](const Args& a) -> core::Value {
    auto* copies = core::Services::current().find<CopyData>();
    return copies ? core::Value(read(*copies, a)) : core::Value();
  };
}

}  // namespace

// Declares names and model reads only; the window and scene operations named here get their
// handlers in registerCopyInduct. The two must agree on owner, path and name, so a rename has to
// be made in both.
void declareCopyInduct(guide::InductNames& names) {
  const std::string_view boss = BossInfoUI::kName;
  names.addControl(boss, "btn_fight");
  names.addControl(boss, "con_info_sao.con_sao.btn_sao_1");
  names.addClosable(boss);
  names.addWindowCall(boss, "", "fightFunc", "");
  // Unlike fightFunc, this call takes an argument: its handler reads a node, the pressed sweep
  // button, at index 0. clickToArea below is declared the same way.
  names.addWindowCall(boss, "", "doSaoFunc", "w");
  names.addControl(copy_map_names::kPresent, "btn_get");
  names.addClosable(copy_map_names::kPresent);
  // The map scene's stars, area arrow and elite tab; the walk scene's search button and
  // the boss meeting's fight button.
  for (auto path : {"mainUI.star.image", "mainUI.btn_right", "mainUI.copySelect.btn_elite", "mainUI.btn_search",
                    "bg.met.btn_fight"}) {
    names.addRootPath(guide::InductNames::kSceneRoot, "", path);
  }
  names.addRootGetter(guide::InductNames::kSceneNode, "getBuild");
  names.addObjectCall("scene", "mainUI", "clickToArea", "w");
  for (auto field : {"CopyData.area_id", "CopyData.area_type", "CopyData.fightBossCopyId", "CopyData.curSelectUI"}) {
    names.addValueField(field);
  }

  auto& e = names.entries;
  e.addRead("CopyData.area_id", copyRead([](CopyData& c, const Args&) { return c.area_id; }));
  e.addRead("CopyData.area_type", copyRead([](CopyData& c, const Args&) { return c.area_type; }));
  e.addRead("CopyData.fightBossCopyId", copyRead([](CopyData& c, const Args&) { return c.fightBossCopyId; }));
  e.addRead("CopyData.curSelectUI", copyRead([](CopyData& c, const Args&) { return c.curSelectUI; }));
  e.addRead("CopyData.isShowFormation", copyRead([](CopyData& c, const Args&) { return c.isShowFormation; }));
  // Pinned to the normal campaign whatever the map shows, while nextAreaCopy follows area_type.
  // The two can therefore differ while an elite area is shown.
  e.addRead("nextNormalCopy", copyRead([](CopyData& c, const Args&) {
              return c.getNextCopyId(trans::consts::kCopyMopupTypeNormal);
            }));
  e.addRead("nextAreaCopy", copyRead([](CopyData& c, const Args&) { return c.getNextCopyId(c.area_type); }));
  e.addRead("copyCleared",
            copyRead([](CopyData& c, const Args& a) { return c.checkClearance(guide::wholeAt(a, 0)); }));
  // Arguments in order: the passed copy, the next copy, the area id.
  e.addRead("copyFrontier", copyRead([](CopyData& c, const Args& a) {
              return c.checkNotClearance(guide::wholeAt(a, 0), guide::wholeAt(a, 1), guide::wholeAt(a, 2));
            }));
  // The map shows the next copy of its area, open and its building visible.
  e.addRead("canRunCopy", copyRead([](CopyData& c, const Args&) {
              // Off the map the answer is false, not nil; nil is left for a missing model.
              auto scene = mapScene();
              if (!scene) return false;
              const auto next = c.getNextCopyId(c.area_type);
              if (!c.checkOpenCopy(next, true)) return false;
              // An open copy is not enough: the scene may have no building for it, or may still
              // hide it, and the lesson would then point at nothing.
              auto building = scene->getBuild(next);
              return building && building->isVisible();
            }));
}

// Each handler finds its window or scene when it is called, so registering needs neither to be
// open, and a call that comes after the window has closed does nothing.
void registerCopyInduct() {
  auto& calls = guide::inductCalls();
  calls.addCall(BossInfoUI::kName, "", "fightFunc", [](const Args&) {
    // fightFunc is a callable member that can be empty, so it is tested as well as the window;
    // calling an empty one would fail.
    if (auto w = guide::shownWindow<BossInfoUI>(BossInfoUI::kName); w && w->fightFunc) w->fightFunc();
  });
  calls.addCall(BossInfoUI::kName, "", "doSaoFunc", [](const Args& a) {
    auto button = guide::nodeAt(a, 0);
    if (auto w = guide::shownWindow<BossInfoUI>(BossInfoUI::kName); w && w->doSaoFunc && button) w->doSaoFunc(button);
  });
  calls.addGetter("scene", "getBuild", [](const Args& a) -> engine::NodePtr {
    auto scene = mapScene();
    // A null node is the answer off the map, so whoever asks for a building must expect none.
    return scene ? scene->getBuild(guide::wholeAt(a, 0)) : nullptr;
  });
  calls.addCall("scene", "", "ReplayNewCopy", [](const Args& a) {
    auto scene = mapScene();
    if (!scene || !scene->mainUI) return;
    auto* copies = core::Services::current().find<CopyData>();
    // Without the model the kind falls back to 1, the value area_type itself starts with.
    const int kind = copies ? static_cast<int>(copies->area_type) : 1;
    // A copy id with no building on the map replays nothing.
    if (auto b = scene->mainUI->getBuilding(guide::wholeAt(a, 0))) scene->mainUI->ReplayNewCopy(b, kind);
  });
  calls.addCall("scene", "mainUI", "clickToArea", [](const Args& a) {
    auto scene = mapScene();
    auto button = guide::nodeAt(a, 0);
    if (scene && scene->mainUI && button) scene->mainUI->clickToArea(button);
  });
}

}  // namespace game
