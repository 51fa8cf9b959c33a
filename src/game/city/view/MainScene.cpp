/*
 * Assembles the main city each time the scene is shown and takes it down on close. Showing builds
 * the wheel, hands it to the weather, adds the HUD, sends the arena requests and preloads a
 * campaign picture, then tells the HUD it is visible and logs the result. Flags on the arena port
 * and hudMade_ keep one-time work from being repeated by later shows.
 */
#include "game/city/view/MainScene.h"

#include <cmath>
#include <string>

#include "core/Command.h"
#include "core/Debug.h"
#include "core/EventType.h"
#include "core/LogMgr.h"
#include "core/Services.h"
#include "game/city/PageData.h"
#include "game/city/ports/CityPorts.h"
#include "game/player/GameData.h"
#include "game/player/NotificationData.h"
#include "game/player/ports/Neighbours.h"
#include "manager/LoadMgr.h"
#include "server/tables/CopyTables.h"

namespace game::city {

namespace {
constexpr std::uint8_t kBuildingTypeSingleArena = 20;

// Called in pairs with the same label, before and after a step. Without a Debug service it does
// nothing.
void stopwatch(const char* label) {
  if (auto* debug = core::Services::current().find<core::Debug>()) debug->showTime(label);
}
}  // namespace

void MainScene::ctor() {
  name = "main";
  onShow = [this](const Args&) { show(); };
  onClose = [this] { close(); };
  // Kept as a member because close must remove the same handler that show added. A payload that is
  // not a string is passed on as an empty one.
  reShow_ = core::EventMgr::handler([](const core::Value& v, const core::EventName&) {
    ports::cityArenaPort().reShow(v.isString() ? v.asString() : std::string());
  });
}

void MainScene::show() {
  core::eventMgr().addListener(core::EventType::SceneShow, reShow_);
  stopwatch("MainScene_1_");
  build();
  stopwatch("MainScene_1_");
  stopwatch("MainScene_2_");
  ports::mainHudPort().onShow();
  stopwatch("MainScene_2_");
  logShown();
}

// Lists open entries by page and then by id, as in "1001,1004", or "none".
void MainScene::logShown() const {
  std::string open;
  if (circle_) {
    const auto& layer = *circle_->getBuilderLayer();
    for (const auto& [page, views] : layer.builderList) {
      for (const auto& [id, view] : views) {
        if (view->isOpen) open += (open.empty() ? "" : ",") + std::to_string(id);
      }
    }
  }
  core::logMgr().info("main entered on page", static_cast<std::int64_t>(pageData().getCurrPage()),
                      "open entries", open.empty() ? std::string("none") : open);
}

void MainScene::build() {
  stopwatch("initSceneGame_0_");
  circle_ = MainCircle::create();
  addChild(circle_, 0, kCircleTag);
  addDisplayList("circle", circle_);
  stopwatch("initSceneGame_0_");

  stopwatch("initSceneGame_1_");
  ports::cityWeatherPort().init(*circle_);
  stopwatch("initSceneGame_1_");

  stopwatch("initSceneGame_2_");
  if (!hudMade_) {
    // Set before the result is known, so a port that returns no HUD is not asked again.
    hudMade_ = true;
    mainUI_ = ports::mainHudPort().create();
    if (mainUI_) addChild(mainUI_, 1);
  }
  isInit = true;
  stopwatch("initSceneGame_2_");

  stopwatch("initSceneGame_3_");
  auto& arena = ports::cityArenaPort();
  // The flag lives on the port, not the scene, so rebuilding the scene does not send the request
  // again while it is set.
  if (!arena.isCdTime()) {
    arena.sendCdTime();
    arena.setCdTime(true);
  }
  stopwatch("initSceneGame_3_");

  stopwatch("initSceneGame_4_");
  if (!arena.isArenaServerRand()) {
    auto& root = core::Services::current();
    if (auto* notes = root.find<game::NotificationData>()) notes->init();
    ports::cityChatPort().loadYuyin();
    ports::cityChatPort().clearSoundFile();
    auto& store = game::gameData();
    game::ports::storePort().setChatBanTime(store.user.other.chat_ban_endtime);
    arena.loadRank();
    bool hasArena = false;
    for (const auto& b : store.user.building_list) hasArena = hasArena || b.building_type == kBuildingTypeSingleArena;
    if (hasArena) {
      core::command().run("arenainfo", {});
      // The rank request follows the info request after kRankDelay. Its callback captures nothing
      // of the scene and may run after the scene has closed.
      core::timerMgr().callLater([] { core::command().run("arenamyrank", {}); }, kRankDelay);
    }
    arena.setArenaServerRand(true);
  }
  stopwatch("initSceneGame_4_");

  stopwatch("initSceneGame_5_");
  warmCampaignMap();
  stopwatch("initSceneGame_5_");
}

// Loads the backdrop of the area holding the next copy, so that it is on its way before the
// campaign window needs it. If that area is still closed the one before it is used: area 5 closed
// means the picture of area 4. No next copy, no table row or no icon means nothing is loaded.
void MainScene::warmCampaignMap() {
  auto& copies = ports::cityCopyPort();
  std::uint32_t next = copies.getNextCopyId();
  if (next == 0) return;
  auto area = static_cast<std::uint32_t>(server::copyAreaOf(next));
  if (!copies.checkOpenArea(area)) area -= 1;
  auto row = server::findArea(area);
  if (!row || !row->icon) return;
  std::string path = "image/ui/NCopyUI/copyBg/copy_select_bg_" +
                     std::to_string(static_cast<long long>(server::areaBackdropNumber(*row))) + ".jpg";
  if (auto* pools = core::Services::current().find<manager::LoadMgr>()) {
    pools->loadImageAsync(path, manager::LoadMgr::SCENE, "copyUI");
  }
}

void MainScene::close() {
  core::eventMgr().removeListener(core::EventType::SceneShow, reShow_);
  core::logMgr().log("scene", "sceneGame:onClose");
  ports::mainHudPort().onClose();
  // The weather was given a reference to the wheel in build, so it is disposed while the wheel is
  // still intact.
  ports::cityWeatherPort().dispose();
  if (circle_) circle_->dispose();
  circle_ = nullptr;
}

}  // namespace game::city
