/*
 * Shows the campaign map and handles the commands that open it. A command checks that the wanted
 * stage is open, stores the selection in the copy model and then pushes, enters or redraws the
 * scene. The scene takes no selection as an argument: show works from the model, so the model must
 * be set first. close takes back the back button and the map layer, which show had put up.
 */
#include "game/copy/view/CopyUIScene.h"

#include "core/Command.h"
#include "core/LogMgr.h"
#include "core/Services.h"
#include "core/TimerMgr.h"
#include "game/city/ports/CityPorts.h"
#include "game/copy/CopyData.h"
#include "game/copy/CopyRules.h"
#include "game/copy/view/CopyMapRules.h"
#include "game/copy/view/NCopyUI.h"
#include "game/player/GameData.h"
#include "game/player/NotificationData.h"
#include "game/player/ports/Neighbours.h"
#include "game/session/IncomingDispatch.h"
#include "manager/BackButton.h"
#include "manager/FloatingTips.h"
#include "manager/LoadMgr.h"
#include "server/tables/CopyTables.h"
#include "ui/FieldOf.h"

namespace game {

namespace r = copyrules;
namespace m = copymap;

namespace {

constexpr std::uint8_t kBuildingTypeSingleArena = 20;
constexpr double kRankDelay = 0.3;
constexpr int kBackPosition = 2;

manager::LoadMgr* pools() { return core::Services::current().find<manager::LoadMgr>(); }
manager::SceneMgr* scenes() { return core::Services::current().find<manager::SceneMgr>(); }

std::shared_ptr<CopyUIScene> mapScene() {
  auto* s = scenes();
  return s ? std::dynamic_pointer_cast<CopyUIScene>(s->registeredScene(CopyUIScene::kName)) : nullptr;
}

bool mapIsCurrent() {
  auto* s = scenes();
  return s && s->isSceneName(CopyUIScene::kName);
}

// Redraws the shown map, or enters it.
void enterOrRedraw() {
  // If the map is already current, only its layer is redrawn from the model, without another scene
  // switch.
  if (mapIsCurrent()) {
    if (auto scene = mapScene(); scene && scene->mainUI) scene->mainUI->showUI();
    return;
  }
  core::command().run("scene enter", {core::Value(CopyUIScene::kName)});
}

void refuse(std::uint32_t copyId) {
  auto row = server::findCopy(copyId);
  if (!row) return;  // no row: nothing to say
  manager::floatingTips().showError(m::lockedText(row->level));
}

// A missing, nil or negative argument gives the fallback. Without the sign check -1 would turn
// into 4294967295 and pass for a copy or area number.
std::uint32_t u32(const core::Command::Args& a, std::size_t i, std::uint32_t fallback = 0) {
  if (a.size() <= i || a.at(i).isNil()) return fallback;
  const auto v = a.at(i).intOr(fallback);
  return v < 0 ? fallback : static_cast<std::uint32_t>(v);
}

}  // namespace

void CopyUIScene::ctor() {
  name = kName;
  // The base scene's hooks are pointed at the private methods here, so this has to happen before
  // the scene is first shown.
  onShow = [this](const Args&) { show(); };
  onClose = [this] { close(); };
}

void CopyUIScene::show() {
  auto& model = copyData();
  // close() drops the layer, so a normal show builds it; the test keeps a repeated show without a
  // close from adding a second one.
  if (!mainUI) {
    mainUI = NCopyUI::create();
    addChild(mainUI);
    ui::setFieldOf(*this, "mainUI", mainUI);  // the tutorial's paths start here
    if (auto* p = pools()) p->loadPlist(kSheet, kSheetImage, manager::LoadMgr::SCENE, kName);
  }
  mainUI->firstShow();
  const std::string previous = scenes() ? scenes()->prev_scene_name() : std::string();
  if (previous == "copy" || previous == "fight") {
    if (auto* p = pools()) p->clearAsyncCache();
  }
  if (previous == "fight") incomingDispatch().lock_queue(false);
  model.clearCopyParam();

  auto& arena = city::ports::cityArenaPort();
  // The flag is set together with the request, so later shows don't send it again while the flag
  // stands.
  if (!arena.isCdTime()) {
    arena.sendCdTime();
    arena.setCdTime(true);
  }
  // Runs until setArenaServerRand(true) at the end of the block, so coming back to the map doesn't
  // repeat these requests.
  if (!arena.isArenaServerRand()) {
    if (auto* notes = core::Services::current().find<NotificationData>()) notes->init();
    city::ports::cityChatPort().loadYuyin();
    city::ports::cityChatPort().clearSoundFile();
    auto& store = gameData();
    ports::storePort().setChatBanTime(store.user.other.chat_ban_endtime);
    arena.loadRank();
    bool hasArena = false;
    // One building of the arena type is enough; the requests below are sent only if the player has
    // it.
    for (const auto& b : store.user.building_list) hasArena = hasArena || b.building_type == kBuildingTypeSingleArena;
    if (hasArena) {
      core::command().run("arenainfo", {});
      // The rank request follows "arenainfo" by 0.3 seconds. It captures nothing, so it goes out
      // even if the scene has been left by then.
      core::timerMgr().callLater([] { core::command().run("arenamyrank", {}); }, kRankDelay);
    }
    arena.setArenaServerRand(true);
  }

  // The next stage may not be on the map now drawn; getBuilding then gives null, nothing is
  // replayed and new_copy_id keeps its value.
  const std::uint32_t next = model.getNextCopyId(model.area_type);
  if (auto b = mainUI->getBuilding(next)) {
    mainUI->ReplayNewCopy(b, 1);
    model.new_copy_id = next;
  }
  if (model.wait_close && core::command().isBound("loading wait show"))
    core::command().run("loading wait show", {core::Value("copy")});
  checkPushBack();
}

void CopyUIScene::close() {
  // The layer's onClose has to come before dispose(), which drops the pointer.
  if (mainUI) mainUI->onClose();
  if (hasBack) {
    if (auto* back = core::Services::current().find<manager::BackButton>()) back->pop(this);
    hasBack = false;
  }
  // The layer lives only while the scene is shown: the next show builds a new one.
  dispose();
}

void CopyUIScene::dispose() {
  // Makes a second call harmless, so the sheet is removed once for each layer that was built.
  if (!mainUI) return;
  mainUI->dispose();
  mainUI->removeFromParent();
  mainUI = nullptr;
  // Matches the loadPlist made when the layer was created.
  if (auto* p = pools()) p->removePlist(kSheet, kSheetImage);
}

void CopyUIScene::checkPushBack() {
  // The method may be called again while the scene is shown, for example after a stage is cleared;
  // hasBack keeps it from pushing a second button.
  if (hasBack) return;
  auto& model = copyData();
  if (!m::backAllowed(gameData().user.copy.copy_id, model.checkClearance(m::kBackCopy))) return;
  auto* back = core::Services::current().find<manager::BackButton>();
  if (!back) return;
  // Set only once the BackButton service is found, so a failed attempt leaves a later call free to
  // try again, and close() pops only what was pushed.
  hasBack = true;
  back->pushBack(this, [] { core::command().run("scene leave", {}); }, kBackPosition);
}

std::shared_ptr<NCopyView> CopyUIScene::getBuild(std::uint32_t copyId) const {
  return mainUI ? mainUI->getBuilding(copyId) : nullptr;
}

void bindCopyMapCommands() {
  auto& cmd = core::command();
  cmd.bind("NCopyUI show", [](const core::Command::Args& a) {
    const std::uint32_t area = u32(a, 0);
    const std::uint32_t type = u32(a, 1, r::kNormal);
    const std::uint32_t boss = u32(a, 2);
    const bool push = a.size() > 3 && a.at(3).boolOr(false);
    // Whether an area is open is judged by its first copy, and a refusal names the level that copy
    // requires.
    const std::uint32_t start = r::firstCopyOfArea(area);
    auto& model = copyData();
    if (!model.checkOpenAreaBy(start).open) {
      refuse(start);
      return core::Value();
    }
    // Stored before the scene is pushed or entered, because show() reads it from the model. A
    // refused request never gets here, so the old selection stays.
    model.setCurrAreaInfo(area, type, boss);
    if (push) {
      if (auto* s = scenes()) s->pushScene(CopyUIScene::kName);
      return core::Value();
    }
    enterOrRedraw();
    return core::Value();
  });
  cmd.bind("NCopyUI show copy", [](const core::Command::Args& a) {
    const std::uint32_t type = u32(a, 0, r::kNormal);
    std::uint32_t copy = u32(a, 1);
    auto& model = copyData();
    // Copy 0, or none given, means the next copy to play; if that one isn't open yet, the furthest
    // copy passed in this type is taken instead.
    if (copy == 0) {
      copy = model.getNextCopyId();
      if (!model.checkOpenAreaBy(copy).open) copy = model.getMaxPassCopy(type);
    }
    // Checked again, since the fallback above or a copy named by the caller may be closed too.
    if (!model.checkOpenAreaBy(copy).open) {
      refuse(copy);
      return core::Value();
    }
    model.setCurrAreaInfo(r::areaOf(copy), type, 0, copy);
    enterOrRedraw();
    return core::Value();
  });
  cmd.bind("NCopyUI show default", [](const core::Command::Args& a) {
    const bool push = !a.empty() && a.at(0).boolOr(false);
    auto& model = copyData();
    std::uint32_t area = r::areaOf(model.getNextCopyId());
    // Steps back one area if the next copy's area is still closed: with the next copy in area 4
    // and that area closed, area 3 is asked for. The test against 0 keeps the unsigned number from
    // wrapping.
    if (!model.checkOpenArea(area).open && area > 0) area -= 1;
    // The empty third argument is the boss, which u32 reads as 0. "NCopyUI show" makes its own
    // open check, so a closed area can still be refused there.
    core::command().run("NCopyUI show", {core::Value(std::int64_t{area}), core::Value(std::int64_t{r::kNormal}),
                                         core::Value(), core::Value(push)});
    return core::Value();
  });
}

}  // namespace game
