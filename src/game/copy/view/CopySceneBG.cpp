/*
 * Plays the search animation and then acts on the walk's current chunk. search leads to
 * finishSearch and judgeSearch, which picks a presentation by the chunk's kind; box, reward and
 * shop then run "copy search" themselves, while a story waits for its end event and a fight for
 * the formation or the fight button. isSearchComplete admits one animation at a time, and
 * fightMonster holds the single fight button subscription. The commands are global names, so
 * dispose must run before the node is dropped.
 */
#include "game/copy/view/CopySceneBG.h"

#include <fmt/format.h>

#include "core/Command.h"
#include "core/Config.h"
#include "core/EventType.h"
#include "core/LogMgr.h"
#include "core/Services.h"
#include "display/Display.h"
#include "game/copy/CopyData.h"
#include "game/copy/CopyMgr.h"
#include "game/copy/CopyRewardData.h"
#include "game/copy/copyq.h"
#include "game/copy/ports/CopyPorts.h"
#include "game/copy/view/CopyBossMet.h"
#include "manager/LoadMgr.h"
#include "manager/SoundMgr.h"
#include "platform/engine/ActionEase.h"
#include "platform/engine/ActionInstant.h"
#include "platform/engine/ActionInterval.h"
#include "server/tables/BattleTables.h"
#include "server/tables/CopyTables.h"
#include "server/tables/ItemTables.h"
#include "trans/gen/Constants.h"
#include "ui/PrizeEffects.h"

namespace game {

namespace c = trans::consts;
namespace ET = core::EventType;

namespace {

constexpr const char* kOwner = "copy";
constexpr std::int64_t kGutCopyInfo = 2;

void playSound(const std::string& path) {
  if (auto* sound = core::Services::current().find<manager::SoundMgr>()) sound->playEffect(path);
}

// Needs both a debug configuration and a truthy ignore_fight entry; without a Config service no
// fight is skipped.
bool ignoreFight() {
  auto* config = core::Services::current().find<core::Config>();
  return config && config->is_debug() && config->data.get("ignore_fight").truthy();
}

// The HUD binds its commands in onShow and drops them in onClose, so a call made outside that span
// is skipped.
void runIfBound(std::string_view name, const core::Command::Args& args = {}) {
  if (core::command().isBound(name)) core::command().run(name, args);
}

bool rowHasTotem(std::uint32_t rewardId) {
  auto row = server::findReward(rewardId);
  if (!row) return false;
  for (const auto& t : row->coins)
    if (static_cast<std::uint32_t>(t.cate) == c::kCoinTotem) return true;
  return false;
}

}  // namespace

void CopySceneBG::ctor(const std::string& mapPath) {
  bgPath = mapPath;
  mainBg = display::Sprite::create(mapPath);
  mainBg->setPosition(display::x(), display::y());
  addChild(mainBg);
  chnBg = display::Sprite::create(mapPath);
  chnBg->setPosition(display::x(), display::y());
  chnBg->setVisible(false);
  addChild(chnBg);

  // The global commands hold the node weakly: they do not keep it alive, and do nothing once it is
  // gone.
  std::weak_ptr<engine::Node> weak = weak_from_this();
  auto self = [weak] { return std::dynamic_pointer_cast<CopySceneBG>(weak.lock()); };
  core::command().bind("CopySceneBG search", [self](const core::Command::Args&) {
    if (auto bg = self()) bg->search();
    return core::Value();
  });
  core::command().bind("CopySceneBG doSpecialSearch", [self](const core::Command::Args&) {
    if (auto bg = self()) bg->judgeSearch();
    return core::Value();
  });
  bound_ = true;
}

void CopySceneBG::search() {
  // A request during a running animation is dropped, not queued.
  if (!isSearchComplete || !chnBg) return;
  isSearchComplete = false;
  playSound(server::ambienceSoundPath(copyData().stepSound));
  // The last run left this sprite at scale 1.5, and finishSearch resets only opacity and
  // visibility, so scale and position are put back here before the relative bob starts.
  chnBg->stopAllActions();
  chnBg->setScale(1);
  chnBg->setPosition(display::x(), display::y());
  chnBg->setVisible(true);
  chnBg->setOpacity(255);
  using engine::EaseCurve;
  // One bob takes 0.3 + 0.3 = 0.6 s and ends where it began; three take 1.8 s, which fits inside
  // the 2 s fade, so the fade and zoom decide when finishSearch runs.
  auto bob = engine::Sequence::create(
      engine::ActionEase::create(EaseCurve::kSineIn, engine::MoveBy::create(kBobHalf, {0, kBobHeight})),
      engine::ActionEase::create(EaseCurve::kSineIn, engine::MoveBy::create(kBobHalf, {0, -kBobHeight})));
  std::weak_ptr<engine::Node> weak = weak_from_this();
  chnBg->runAction(engine::Sequence::create(
      engine::Spawn::create(engine::FadeOut::create(kSearchTime), engine::ScaleTo::create(kSearchTime, kSearchScale),
                            engine::Repeat::create(bob, 3)),
      engine::CallFunc::create([weak] {
        if (auto bg = std::dynamic_pointer_cast<CopySceneBG>(weak.lock())) bg->finishSearch();
      })));
}

void CopySceneBG::finishSearch() {
  chnBg->stopAllActions();
  chnBg->setVisible(false);
  chnBg->setOpacity(255);
  // Set before judging, since the chunk's handling may lead straight to another search that the
  // guard would otherwise drop.
  isSearchComplete = true;
  judgeSearch();
}

void CopySceneBG::judgeSearch() {
  auto& model = copyData();
  const auto* current = model.getCurrChunk();
  if (!current) return;
  // Copied because the handlers run commands that can move the walk on while the chunk is still in
  // use.
  const trans::S3UInt32 chunk = *current;
  copyTrail(fmt::format("CopySceneBG judgeSearch chunk cate:{} objid:{} val:{}", chunk.cate, chunk.objid, chunk.val));
  // Set again for each judged chunk; the HUD reads it to decide whether its top bar shows when a
  // window opens or closes.
  model.isMetBoss = chunk.cate == c::kCopyEventTypeFightMeet;
  switch (chunk.cate) {
    case c::kCopyEventTypeBox:
      showBoxResult(chunk);
      break;
    case c::kCopyEventTypeReward:
      showPrizeResult();
      break;
    case c::kCopyEventTypeGut:
      showCopyGut(chunk);
      break;
    case c::kCopyEventTypeShop:
      core::command().run("copy search");
      break;
    case c::kCopyEventTypeFight:
      copyMgr().showCopyFormation(false);
      break;
    case c::kCopyEventTypeFightMeet:
      showMonsterMet(chunk);
      break;
    default:
      // A random chunk has no handling of its own; the server deals concrete kinds.
      core::logMgr().log("copy", fmt::format("chunk kind {} has no presentation; the walk waits", chunk.cate));
      break;
  }
}

void CopySceneBG::showBoxResult(const trans::S3UInt32& chunk) {
  auto caption = display::Sprite::create("image/ui/CopyUI/txt/txt_get_box.png");
  caption->setPosition(display::x(), display::y() + 180);
  addChild(caption, 5);
  std::weak_ptr<engine::Node> weakCaption = caption;
  // Taken by value, as the callbacks may run after the chunk reference has ended.
  const std::uint32_t rewardId = chunk.objid;
  auto goOn = [weakCaption] {
    if (auto n = weakCaption.lock()) n->removeFromParent();
    copyTrail("CopySceneBG showBoxResult copy search");
    core::command().run("copy search");
  };
  ui::showPrizeBox(
      std::static_pointer_cast<engine::Node>(shared_from_this()),
      [rewardId, goOn] {
        if (rowHasTotem(rewardId)) copy_ports::copyStoryPort().showTotemGet(rewardId, goOn);
        else goOn();
      },
      kOwner, manager::LoadMgr::SCENE);
}

void CopySceneBG::showPrizeResult() {
  auto caption = display::Sprite::create("image/ui/CopyUI/txt/txt_get_prize.png");
  caption->setPosition(display::x(), display::y() + 180);
  addChild(caption, 5);
  std::weak_ptr<engine::Node> weakCaption = caption;
  ui::showReward(
      std::static_pointer_cast<engine::Node>(shared_from_this()),
      [weakCaption] {
        if (auto n = weakCaption.lock()) n->removeFromParent();
      },
      kOwner, manager::LoadMgr::SCENE);
  // Unlike the box, the walk goes on at once; the callback of the reward effect just removes the
  // caption.
  core::command().run("copy search");
}

void CopySceneBG::showCopyGut(const trans::S3UInt32& chunk) {
  // Stored before the event so that its listeners can read which story is meant. CopyScene resumes
  // the walk when GutEnd comes with the same type, 2.
  copyData().currGid = chunk.objid;
  core::eventMgr().dispatch(ET::GutInfo, core::Value(kGutCopyInfo));
}

void CopySceneBG::showMonsterMet(const trans::S3UInt32& chunk) {
  core::eventMgr().dispatch(ET::ShowMonsterMet, core::Value(true));
  auto monster = server::findMonster(chunk.objid);
  if (!monster) {
    core::logMgr().error(fmt::format("CopySceneBG: encounter monster {} has no row; the walk waits", chunk.objid));
    return;
  }
  auto& model = copyData();
  if (model.copy && model.copy->index == 0) core::command().run("copy search");
  playSound("sound/ui/ui_yudi.mp3");
  if (met) met->removeFromParent();
  met = CopyBossMet::create();
  met->setBossName(*monster);
  addChild(met, 10);
  met->startShow();

  // Drops an earlier subscription first, so that one press of the fight button is not handled
  // twice.
  unsubscribeFight();
  std::weak_ptr<engine::Node> weak = weak_from_this();
  fightMonster = core::EventMgr::handler([weak](const core::Value&, const core::EventName&) {
    if (auto bg = std::dynamic_pointer_cast<CopySceneBG>(weak.lock())) bg->onFightButton();
  });
  core::eventMgr().addListener(ET::FightCopyMonster, fightMonster);
  runIfBound("CopySceneUI hideUI");
}

// Has three outcomes: a skipped fight restores the HUD, drops the overlay and continues; enough
// strength opens the formation; otherwise a strength tip is asked for. Only the last keeps the
// subscription, so the player can press again.
void CopySceneBG::onFightButton() {
  auto& model = copyData();
  if (ignoreFight()) {
    unsubscribeFight();
    model.fightData = CopyFightData{};
    runIfBound("CopySceneUI hideUI", {core::Value(true)});
    if (met) met->removeFromParent();
    met = nullptr;
    core::command().run("copy search");
    return;
  }
  if (model.enabledSearch()) {
    unsubscribeFight();
    copyMgr().showCopyFormation(false);
    return;
  }
  runIfBound("show actTips", {core::Value(std::int64_t{c::kCoinStrength})});
}

void CopySceneBG::unsubscribeFight() {
  if (!fightMonster) return;
  auto keep = fightMonster;  // may be the running handler
  core::eventMgr().removeListener(ET::FightCopyMonster, fightMonster);
  fightMonster = nullptr;
}

void CopySceneBG::dispose() {
  // The flag keeps a second dispose from unbinding names that a newer background may have bound
  // meanwhile.
  if (bound_) {
    if (auto* cmd = core::Services::current().find<core::Command>()) {
      cmd->unbind("CopySceneBG search");
      cmd->unbind("CopySceneBG doSpecialSearch");
    }
    bound_ = false;
  }
  if (auto* events = core::Services::current().find<core::EventMgr>(); events && fightMonster) {
    events->removeListener(ET::FightCopyMonster, fightMonster);
    fightMonster = nullptr;
  }
  if (met) met->dispose();
}

}  // namespace game
