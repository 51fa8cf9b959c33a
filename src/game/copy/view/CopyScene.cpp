/*
 * Runs the copy scene's lifetime through the two hooks set in ctor. Showing it loads the images,
 * builds the background and the HUD, subscribes to events and starts the copy manager; only then
 * does resume pick the next step, because the steps it can trigger rely on those nodes, commands
 * and listeners. Closing drops the nodes and listeners, so the next show builds fresh ones. The
 * walk itself is kept in copyData(), which is how a step can go on after a trip to the fight
 * scene.
 */
#include "game/copy/view/CopyScene.h"

#include <fmt/format.h>

#include "core/Command.h"
#include "core/EventType.h"
#include "core/LogMgr.h"
#include "core/Services.h"
#include "game/copy/CopyData.h"
#include "game/copy/CopyMgr.h"
#include "game/copy/copyq.h"
#include "game/copy/view/CopySceneBG.h"
#include "game/copy/view/CopySceneUI.h"
#include "game/session/IncomingDispatch.h"
#include "manager/LoadMgr.h"
#include "server/tables/CopyTables.h"
#include "trans/gen/Constants.h"

namespace game {

namespace c = trans::consts;
namespace ET = core::EventType;

namespace {

constexpr const char* kOwner = "copy";
constexpr std::int64_t kGutCopyInfo = 2;

// Takes in Store as well as the windows the HUD reacts to, so opening the shop commits without
// changing the HUD.
bool forcesCommit(const std::string& name) {
  return name == "SoldierUI" || name == "BagMain" || name == "TotemUI" || name == "Store";
}

manager::LoadMgr* pools() { return core::Services::current().find<manager::LoadMgr>(); }

}  // namespace

void CopyScene::ctor() {
  name = "copy";
  onShow = [this](const Args&) { show(); };
  onClose = [this] { close(); };
}

void CopyScene::show() {
  auto& model = copyData();
  auto& mgr = copyMgr();
  const std::string previous = manager::sceneMgr().prev_scene_name();
  const auto map = model.getCopyMap();
  const std::string mapPath = server::copyMapImagePath(map.value_or(0));
  if (!map) core::logMgr().error("copy scene: the walk's copy has no map; showing the default");
  if (auto* p = pools()) {
    p->loadPlist(kSheet, kSheetImage, manager::LoadMgr::SCENE, kOwner);
    p->addImagePool(mapPath, manager::LoadMgr::SCENE, kOwner);
  }
  // Without a copy the id is 0. A missing row or an empty foot sound falls back to the default
  // step, so stepSound is set on each show.
  const std::uint32_t copyId = model.copy ? model.copy->copy_id : 0;
  model.into_copy_id = copyId;
  auto row = server::findCopy(copyId);
  model.stepSound = row && row->foot_sound && !row->foot_sound->empty() ? *row->foot_sound : CopyData::kDefaultStep;

  if (!bg) {
    bg = CopySceneBG::create(mapPath);
    bg->setAnchorPoint({0, 0});
    addChild(bg, 0);
  }
  if (!isInit) {
    isInit = true;
    mainUI = CopySceneUI::create();
    addChild(mainUI, 1);
    mainUI->onShow();
  }

  std::weak_ptr<engine::Node> weak = weak_from_this();
  // GutEnd may carry an object or a bare number, and other types than 2 are ignored. {type: 2,
  // log: x} continues with x, while a bare 2 continues with an empty log.
  event_list = {
      {ET::GutEnd, core::EventMgr::handler([](const core::Value& v, const core::EventName&) {
         const auto type = v.isObject() ? v.get("type").intOr(0) : v.intOr(0);
         if (type != kGutCopyInfo) return;
         core::Value log = v.isObject() ? v.get("log") : core::Value();
         core::command().run("copy search", {log});
       })},
      {ET::ShowWindow, core::EventMgr::handler([](const core::Value& v, const core::EventName&) {
         const std::string win = v.isObject() ? v.get("winName").stringOr("") : v.stringOr("");
         if (!forcesCommit(win)) return;
         core::command().run("copy commit");
         copyData().isNeedRefurish = true;
       })},
  };
  core::eventMgr().addList(event_list);
  mgr.start();

  // Runs only on arrival from the copy window; a return from a fight keeps the strength counted so
  // far.
  if (previous == "copyUI") {
    model.strength = 0;
    core::command().run("copy refurbish", {core::Value("enter_copy")});
  }
  resume(previous);
  incomingDispatch().lock_queue(false);
}

// Picks one way forward by the current chunk and the scene left behind. A chunk that is no fight
// returns early unless a story fight is pending, so the cleanup at the end is skipped for it.
void CopyScene::resume(const std::string& previous) {
  auto& model = copyData();
  auto& mgr = copyMgr();
  const auto* chunk = model.getCurrChunk();
  if (!chunk) return;
  const bool fight = chunk->cate == c::kCopyEventTypeFight || chunk->cate == c::kCopyEventTypeFightMeet;
  if (mgr.storyFightPending()) {
    // Back from the fight of a story: the story goes on, or plays again.
    mgr.storyFightBack(previous == "fight");
  } else if (!fight) {
    mgr.delayDoChunk();
    return;
  } else if (previous == "fight" && model.fightData) {
    if (model.fightData->isWin) {
      model.useChunkStrength();
      core::command().run("copy search");
    } else {
      // Commits first, then resolves the current chunk at once, without the search animation.
      core::command().run("copy commit");
      core::command().run("CopySceneBG doSpecialSearch");
    }
  } else {
    mgr.delayDoChunk();
  }
  if (previous == "fight") {
    if (auto* p = pools()) p->clearAsyncCache();
    auto next = model.getNextFight();
    mgr.doFunciton(next ? next->fight : nullptr);
  }
}

void CopyScene::close() {
  copyMgr().stop();
  core::eventMgr().removeList(event_list);
  event_list.clear();
  // Lets the next show build a HUD again.
  isInit = false;
  if (bg) {
    bg->dispose();
    bg->removeFromParent();
    bg = nullptr;
  }
  if (mainUI) {
    mainUI->dispose();
    mainUI->removeFromParent();
    mainUI = nullptr;
  }
  if (auto* p = pools()) p->removePlist(kSheet, kSheetImage);
}

}  // namespace game
