/*
 * Sets up a "main" scene with a window layer, so that a test can open a window by command, step
 * time and read the nodes it shows. Windows are looked up through pop after the frames have run.
 * The node helpers accept null and can be nested, so a wrong path shows up as a failed
 * expectation.
 */
#pragma once
// The equipment fixture with the window manager, the scenes and the packaged layouts, and
// the auction house's batch commands: the crafting and gem windows open by name.
#include <memory>
#include <string>
#include <vector>

#include "EquipFixture.h"
#include "core/Command.h"
#include "core/RandomSource.h"
#include "game/equip/view/EquipmentUI.h"
#include "manager/LoadMgr.h"
#include "manager/PopMgr.h"
#include "manager/PopMgrWindowHost.h"
#include "manager/PopWayMgr.h"
#include "manager/SceneMgr.h"
#include "manager/SoundMgr.h"
#include "manager/ports/Defaults.h"
#include "platform/engine/Director.h"
#include "platform/engine/armature/ArmatureDataManager.h"
#include "platform/engine/ui/Text.h"
#include "platform/engine/ui/TextAtlas.h"
#include "platform/engine/ui/Widget.h"
#include "ui/UIClass.h"
#include "support/WindowLayer.h"

namespace equip_test {

class CraftWindowFixture : public EquipFixture {
 protected:
  // The layer comes first because it supplies pop and scenes; the scene is entered last, once the
  // windows and the market feature are registered.
  CraftWindowFixture() {
    auto layer = testing_support::buildWindowLayer(t.root, sched, {"main"});
    pop = layer.pop;
    scenes = layer.scenes;
    game::registerEquipWindows();
    game::registerFeature(t.root, "market");
    scenes->enterScene("main");
  }

  // The clock moves before the tick, so code run by the tick reads the new time. The defaults step
  // 0.15 seconds.
  void frames(int n = 3, double dt = 0.05) {
    for (int i = 0; i < n; ++i) {
      t.clock->advance(dt);
      engine::director().tick(dt);
    }
  }
  // Null if the window found is not a W.
  template <class W>
  std::shared_ptr<W> open(const std::string& name) {
    core::command().run("ui show", {core::Value(name)});
    frames();
    return std::dynamic_pointer_cast<W>(pop->getWindow(name));
  }
  template <class W>
  std::shared_ptr<W> window(const std::string& name) {
    return std::dynamic_pointer_cast<W>(pop->getWindow(name));
  }
  static std::string text(const engine::NodePtr& n) {
    if (auto t = std::dynamic_pointer_cast<engine::ui::Text>(n)) return t->getString();
    if (auto a = std::dynamic_pointer_cast<engine::ui::TextAtlas>(n)) return a->getString();
    return "<none>";
  }
  static bool visible(const engine::NodePtr& n) { return n && n->isVisible(); }
  static engine::NodePtr at(const engine::NodePtr& n, std::string_view path) {
    return n ? ui::fieldPath(*n, path) : nullptr;
  }

  // Plain pointers taken from the built layer; the fixture does not delete them.
  manager::PopMgr* pop = nullptr;
  manager::SceneMgr* scenes = nullptr;
};

}  // namespace equip_test
