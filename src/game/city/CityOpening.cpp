/*
 * Picks the first screen of a returning account from its campaign progress: copy 3000 shows the
 * city, copy 2999 runs the campaign map's command.
 */
#include "game/city/CityOpening.h"

#include "core/Command.h"
#include "core/LogMgr.h"
#include "core/Services.h"
#include "game/player/GameData.h"
#include "manager/SceneMgr.h"

namespace game::city {

std::uint32_t openingCopyId() {
  const auto& user = game::gameData().user;
  if (user.copy.copy_id != 0) return user.copy.copy_id;
  std::uint32_t best = 0;
  // The maximum is taken over all keys, so map order does not matter; an empty log gives 0.
  for (const auto& [id, log] : user.copy_log_map) best = std::max<std::uint32_t>(best, id);
  return best;
}

void CityOpening::initialize() {
  auto* scenes = core::Services::current().find<manager::SceneMgr>();
  // Without a registered main scene neither road is taken.
  if (!scenes || !scenes->registeredScene("main")) return;
  std::uint32_t copy = openingCopyId();
  core::logMgr().log("login", "旧号进入主场景");
  scenes->pushScene("main");
  if (copy >= kCityCopy) {
    scenes->showCurrentScene();
  } else {
    core::command().run("NCopyUI show default", {});
  }
}

}  // namespace game::city
