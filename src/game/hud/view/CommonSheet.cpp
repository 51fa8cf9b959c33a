/*
 * Makes sure the common sheet's frames sit in the director's sprite frame cache, held under the
 * current scene's name when the load manager and a scene name are both at hand. Without a services
 * root or a director it does nothing.
 */
#include "game/hud/view/CommonSheet.h"

#include "core/Services.h"
#include "manager/LoadMgr.h"
#include "manager/SceneMgr.h"
#include "platform/engine/Director.h"

namespace game::hud {

void holdCommonSheet() {
  constexpr const char* kCommon = "image/ui/Common/Common0.plist";
  auto* r = core::Services::currentOrNull();
  auto* d = r ? r->find<engine::Director>() : nullptr;
  if (!d) return;
  auto& frames = d->getSpriteFrameCache();
  if (!frames.getSpriteFrameByName("tip_red.png")) frames.removeSpriteFramesFromFile(kCommon);
  auto* scenes = r->find<manager::SceneMgr>();
  auto* pools = r->find<manager::LoadMgr>();
  const auto scene = scenes ? scenes->getSceneName() : std::nullopt;
  if (pools && scene) pools->loadPlist(kCommon, "", manager::LoadMgr::SCENE, *scene);
  else frames.addSpriteFrames(kCommon);
}

}  // namespace game::hud
