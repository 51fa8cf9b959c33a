/*
 * Chooses the player's road from the loaded player record: initialize() makes sure the opening
 * scene is entered, closes the loading layer and moves on to the main city when maxCopyId()
 * reaches kMainCityCopy and that scene is registered. lastRoad keeps which way was taken.
 */
#include "game/login/OpeningScene.h"

#include "core/Command.h"
#include "core/LogMgr.h"
#include "core/Services.h"
#include "game/player/GameData.h"

namespace game {

std::uint32_t OpeningDefault::maxCopyId() {
  auto* data = core::Services::current().find<GameData>();
  if (!data || !data->loaded()) return 0;
  // A nonzero current copy id wins outright. Only when it is 0 is the log searched, so logged ids
  // 3 and 7 give 7 and an empty log gives 0.
  if (data->user.copy.copy_id != 0) return data->user.copy.copy_id;
  std::uint32_t best = 0;
  for (const auto& [id, entry] : data->user.copy_log_map) best = std::max(best, entry.copy_id);
  return best;
}

void OpeningDefault::initialize() {
  auto* scenes = core::Services::current().find<manager::SceneMgr>();
  if (scenes && !scenes->isSceneName(OpeningScene::kName) && scenes->registeredScene(OpeningScene::kName)) {
    scenes->enterScene(OpeningScene::kName);
  }
  const std::uint32_t copy = maxCopyId();
  auto& cmd = core::command();
  cmd.run("loading close");
  cmd.run("loading can frog", {true});
  if (copy >= kMainCityCopy && scenes && scenes->registeredScene("main")) {
    lastRoad = "main";
    core::logMgr().system("opening: copy", copy, "passed; entering the main city");
    scenes->enterScene("main");
    return;
  }
  lastRoad = OpeningScene::kName;
  if (copy >= kMainCityCopy) {
    core::logMgr().system("opening: copy", copy, "passed, but there is no main city yet; staying in opening");
  } else {
    core::logMgr().system("opening: the story and first fight are not built yet; staying in opening");
  }
}

}  // namespace game
