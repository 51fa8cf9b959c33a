#include "app/Seen.h"

#ifdef GC_HAVE_RENDER
#include "app/Game.h"
#include "manager/PopMgr.h"
#include "manager/SceneMgr.h"
#include "platform/engine/Settling.h"

namespace app {

void watchShown(Game& game, render::RunOptions& run) {
  core::Services& root = game.services();
  // With the boot the scene manager comes only when the boot hands over: until then the
  // boot's own screen stands.
  const auto* scenes = root.find<manager::SceneMgr>();
  run.shownAtStart = scenes ? scenes->getSceneName().value_or("") : "preload";
  run.shownNode = [&root](const std::string& name) -> engine::NodePtr {
    if (auto* pop = root.find<manager::PopMgr>()) {
      if (ui::UIWindowPtr w = pop->getWindow(name)) return w;
    }
    auto* sceneMgr = root.find<manager::SceneMgr>();
    if (sceneMgr && sceneMgr->getSceneName().value_or("") == name) return sceneMgr->getCurrentScene();
    return nullptr;
  };
  run.settled = [&root](const std::string& name) {
    auto* pop = root.find<manager::PopMgr>();
    ui::UIWindowPtr w = pop ? pop->getWindow(name) : nullptr;
    if (w) return !pop->getIsPoping(name) && !engine::playsToAnEnd(*w);
    // A scene once what closes over it is gone: no window on its way out, and nothing on
    // the layers above the scene (windows, tips, the opening's notice) fading or moving
    // to an end. A picture taken sooner shows them leaving.
    if (pop && pop->hasWindowClosing()) return false;
    if (auto* sceneMgr = root.find<manager::SceneMgr>()) {
      for (int layer = manager::SceneMgr::LAYER_WINDOW; layer <= manager::SceneMgr::LAYER_MAX; ++layer) {
        const engine::NodePtr node = sceneMgr->findLayer(layer);
        if (node && node->isRunning() && engine::playsToAnEnd(*node)) return false;
      }
    }
    return true;
  };
}

}  // namespace app
#endif
