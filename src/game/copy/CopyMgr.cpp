#include "game/copy/CopyMgr.h"

#include <fmt/format.h>

#include <cmath>
#include <utility>

#include "core/Command.h"
#include "core/EventType.h"
#include "core/LogMgr.h"
#include "core/Services.h"
#include "game/FightReturn.h"
#include "game/copy/CopyRules.h"
#include "game/copy/copyq.h"
#include "game/copy/ports/CopyPorts.h"
#include "game/player/GameData.h"
#include "game/player/ports/RuleNeighbours.h"
#include "game/session/IncomingDispatch.h"
#include "manager/FloatingTips.h"
#include "manager/LoadMgr.h"
#include "manager/PopMgr.h"
#include "manager/SceneMgr.h"
#include "server/tables/ItemTables.h"
#include "trans/gen/Constants.h"

namespace game {

namespace c = trans::consts;
namespace ET = core::EventType;

namespace {

constexpr auto kMeet = static_cast<std::uint32_t>(c::kCopyEventTypeFightMeet);
constexpr auto kGut = static_cast<std::uint32_t>(c::kCopyEventTypeGut);
constexpr auto kFight = static_cast<std::uint32_t>(c::kCopyEventTypeFight);
constexpr std::uint32_t kNewCopyLevel = 11;    // the city marks new copies from this level
constexpr std::uint32_t kNewEliteUntil = 20;   // and new elite copies below this one
constexpr std::uint32_t kItemTypeEquip = 1;

// What the server refuses a boss fight with: the boss, its copy, the stamina, the attempts
// or a boss fight already under way.
constexpr const char* kBossFightRefusals[] = {"kErrCopyParam",        "kErrCopyData",
                                              "kErrCopyNotExist",     "kErrCopyNotPass",
                                              "kErrCopyBossNotExist", "kErrCopyStrengthNotEnought",
                                              "kErrCopyMopupTimesNotEnough", "kErrCopyBossExist"};
// As long as its "copy" waiting overlay holds.
constexpr double kBossFightWait = 10;

// Neighbours' commands run only when someone serves them (the scene may be closed).
void runIfBound(std::string_view name, const core::Command::Args& args = {}) {
  if (core::command().isBound(name)) core::command().run(name, args);
}

std::uint32_t whole(const std::optional<double>& v) {
  return v && *v > 0 && *v < 4294967296.0 ? static_cast<std::uint32_t>(*v) : 0;
}

bool inScene(std::string_view name) {
  auto* scenes = core::Services::current().find<manager::SceneMgr>();
  return scenes && scenes->isSceneName(name);
}

std::uint32_t teamLevel() { return gameData().user.simple.team_level; }

void showStaminaOffer() { runIfBound("show actTips", {core::Value(std::int64_t{c::kCoinStrength})}); }

// A fight started without the line-up screen: that screen would have entered the fight
// scene, so the fight does.
void enterFightScene() {
  auto* scenes = core::Services::current().find<manager::SceneMgr>();
  if (scenes && !scenes->isSceneName("fight") && scenes->registeredScene("fight")) scenes->enterScene("fight");
}

core::Value callback(std::function<void()> fn) { return core::Value::opaque(std::move(fn)); }

}  // namespace

CopyMgr::CopyMgr() {
  auto& cmd = core::command();
  cmd.bind("CopyMgr delayDoChunk", [this](const core::Command::Args&) {
    delayDoChunk();
    return core::Value();
  });
  cmd.bind("CopyMgr directFight", [this](const core::Command::Args& a) {
    fightMonsterDirect(!a.empty() && a[0].truthy());
    return core::Value();
  });
  cmd.bind("CopyMgr directFightEnd", [this](const core::Command::Args&) {
    directFightEnd();
    return core::Value();
  });
  // The wait of a fight asked for ends when the overlay runs over time (also for a start
  // that waits on a refurbish no longer on the ledger): no fight comes, and the overlay
  // would hold the player. A fight that loaded ends every wait for it.
  waitEnders_.emplace_back(core::EventName(ET::LoadOverTime),
                           core::EventMgr::handler([this](const core::Value& key, const core::EventName&) {
                             if (key.stringOr("") == "copy") onOverTime();
                           }));
  waitEnders_.emplace_back(core::EventName(ET::FightBegin),
                           core::EventMgr::handler([this](const core::Value&, const core::EventName&) {
                             if (ports::fightPort().fighting()) bossFight_.forget();
                           }));
  core::eventMgr().addList(waitEnders_);
}

CopyMgr::~CopyMgr() {
  auto* root = core::Services::currentOrNull();
  if (!root) return;
  if (auto* cmd = root->find<core::Command>()) {
    cmd->unbind("CopyMgr delayDoChunk");
    cmd->unbind("CopyMgr directFight");
    cmd->unbind("CopyMgr directFightEnd");
  }
  if (auto* timers = root->find<core::TimerMgr>()) {
    timers->killTimer(stepTimer_);
    timers->killPerFrame(this);
  }
  if (auto* events = root->find<core::EventMgr>()) {
    if (pendingStart_) events->removeListener(ET::RefreshCopyUpdate, pendingStart_);
    if (equipShowHandler_) events->removeListener(ET::CopyTipsShow, equipShowHandler_);
    events->removeList(waitEnders_);
  }
}

// --- the walk -------------------------------------------------------------------------

void CopyMgr::start() {}

void CopyMgr::stop() { stepTimer_ = core::timerMgr().killTimer(stepTimer_); }

void CopyMgr::delayDoChunk() {
  auto& model = copyData();
  model.isMetBoss = false;
  stepTimer_ = core::timerMgr().killTimer(stepTimer_);
  if (!model.copy) return;
  const std::int64_t p = std::int64_t{model.copy->posi} + 1;
  if (!model.rewardAt(p)) return;  // every chunk done
  const auto* chunk = model.chunkAt(p);
  if (chunk && chunk->cate == kMeet && model.copy->index == 1) {
    runIfBound("CopySceneBG doSpecialSearch");
    return;
  }
  if (model.getChunkStrength() == 0) {
    const double delay = chunk && chunk->cate == kGut ? kStoryStepDelay : kStepDelay;
    stepTimer_ = core::timerMgr().callLater(
        [this] {
          stepTimer_ = 0;
          doChunk();
        },
        delay);
    return;
  }
  runIfBound("CopySceneBG showSearch", {core::Value(true)});
}

void CopyMgr::doChunk() {
  stepTimer_ = core::timerMgr().killTimer(stepTimer_);
  runIfBound("CopySceneBG doSpecialSearch");
}

// --- fights ---------------------------------------------------------------------------

void CopyMgr::showCopyFormation(bool skipFormation) {
  directNext_ = std::exchange(directAsk_, false);
  auto& model = copyData();
  const auto* chunk = model.getCurrChunk();
  if (!chunk) return;
  auto monster = server::findMonster(chunk->objid);
  if (!monster) {
    core::logMgr().error(fmt::format("CopyMgr: monster {} of the current chunk has no row; no fight", chunk->objid));
    return;
  }
  const bool boss = whole(monster->type) == kMonsterBoss;
  model.isMonsterBoss = boss;
  if (skipFormation) {
    enterFightScene();
    fightMonster();
    return;
  }
  const std::uint32_t copyId = model.copy ? model.copy->copy_id : 0;
  runIfBound("formation show monster", {core::Value(std::int64_t{chunk->objid}), callback([this] {
                                          runIfBound("loading wait show", {core::Value("copy")});
                                          fightMonster();
                                        }),
                                        core::Value(), core::Value(std::int64_t{copyId}), core::Value(boss)});
}

void CopyMgr::fightMonster() {
  auto& model = copyData();
  if (isChange) {
    onceRefreshed([this] { startWalkFight(); });
    core::command().run("copy refurbish");
  } else if (model.isNeedRefurish) {
    onceRefreshed([this] { startWalkFight(); });
    core::command().run("copy refurbish", {core::Value("copy_fight")});
  } else {
    startWalkFight();
  }
}

void CopyMgr::startWalkFight() {
  auto& model = copyData();
  const auto* chunk = model.copy && !model.copy->chunk.empty() ? model.getCurrChunk() : nullptr;
  if (!chunk) {
    endFightWait("the walk has no chunk to fight");
    return;
  }
  const std::uint32_t key = CopyData::fightKey(*chunk);
  auto seed = model.copy->seed.find(key);
  if (seed == model.copy->seed.end()) {
    core::logMgr().error(fmt::format("CopyMgr: copy {} has no seed for fight {}; no fight", model.copy->copy_id, key));
    endFightWait("no seed");
    return;
  }
  auto fight = model.copy->fight.find(key);
  if (fight == model.copy->fight.end()) {
    core::logMgr().error(fmt::format("CopyMgr: copy {} has no fight {}; no fight", model.copy->copy_id, key));
    endFightWait("no fight");
    return;
  }
  directRunning_ = std::exchange(directNext_, false);
  const bool story = storyFight_ == StoryFight::Asked;
  if (story) {
    storyFight_ = StoryFight::Fighting;
    enterFightScene();
  }
  incomingDispatch().lock_queue(true);
  const auto& server = gameData().user.copy;
  const std::size_t at = static_cast<std::size_t>(model.copy->posi);
  const std::vector<trans::S3UInt32> coins = at < server.coins.size() ? server.coins[at] : std::vector<trans::S3UInt32>{};
  auto& port = copy_ports::copyFightPort();
  port.setCopyGut(getCopyGut(server.copy_id, *chunk));
  const std::uint32_t copyId = model.copy->copy_id;
  const bool entered = port.copyEnter(trans::SFight(fight->second), seed->second.value, coins, true);
  runIfBound("loading wait hide", {core::Value("opening")});
  runIfBound("loading can frog", {core::Value(true)});
  if (!entered) {
    // No fight will end to let the held replies go, nor take the player off its scene: the
    // wait ends as for a fight that was never sent for.
    incomingDispatch().lock_queue(false);
    directRunning_ = false;
    if (story) storyFight_ = StoryFight::Asked;
    core::logMgr().error(fmt::format("CopyMgr: the fight controller refused fight {} of copy {}; no fight", key, copyId));
    endFightWait("not entered", false);
  }
}

void CopyMgr::endFightWait(const std::string& why, bool fault) {
  const auto note = [fault](const std::string& text) {
    if (fault)
      core::logMgr().error(text);
    else
      core::logMgr().log("CopyMgr", text);
  };
  runIfBound("loading wait hide", {core::Value("copy")});
  bossFight_.forget();
  if (storyFight_ == StoryFight::Asked) {
    // The story waits for a fight that will not come: it is given up and plays again.
    note("CopyMgr: the story's fight does not start (" + why + "); the story plays again");
    storyFight_ = StoryFight::None;
    dropRefreshWait();
    directNext_ = false;
    copy_ports::copyStoryPort().storyFightEnd(false);
    delayDoChunk();
    putBack();
    return;
  }
  if (pendingStart_) {
    note("CopyMgr: the fight waiting for the refurbish is given up (" + why + ")");
    dropRefreshWait();
  }
  directNext_ = false;
  putBack();
}

void CopyMgr::putBack() {
  // The line-up closed with the request and left its fight scene standing: the player goes
  // back to the walk or the campaign map under it, where the fight can be asked for again.
  // On the next frame: a start refused at once runs inside the line-up's close.
  core::timerMgr().runNextFrame([] {
    leaveEmptyFightScene();
    manager::floatingTips().showError(kFightFailed);
  });
}

void CopyMgr::onOverTime() {
  if (!awaitingFight()) {
    // The copy's key ran out with no fight asked for (a refurbish, a close): it goes, or the
    // overlay would hold every touch.
    runIfBound("loading wait hide", {core::Value("copy")});
    return;
  }
  if (ports::fightPort().fighting()) return;  // the fight came; its loading ends the wait
  endFightWait("the wait ran over time", false);
}

bool CopyMgr::takeBossFight(const trans::AnyMessage& reply) {
  if (answerWaited(reply)) return true;
  core::logMgr().log("CopyMgr", "a boss fight answered after its wait ran out: no fight");
  return false;
}

void CopyMgr::bossFightArrived(bool entered) {
  bossFight_.forget();
  if (entered) return;
  // Kept with the reply before it was known the fight would enter: the map would show them.
  copyData().getBossReward.clear();
  core::logMgr().error(std::string(kBossFightRefused) + "; no fight");
  endFightWait("not entered", false);
}

void CopyMgr::refurbishEnded(const std::string& why) {
  if (pendingStart_) endFightWait(why, false);
}

void CopyMgr::waitForBossFight(std::uint32_t bossId) {
  WaitedRequests::Request r;
  r.feature = "copy boss fight";
  r.replies = {"PRCopyBossFight"};
  // The fight names the boss it is against (0: not said).
  r.takes = [bossId](const trans::AnyMessage& m) {
    const auto* fight = m.as<trans::PRCopyBossFight>();
    return fight && (fight->fight.def_id == 0 || fight->fight.def_id == bossId);
  };
  r.refusals.assign(std::begin(kBossFightRefusals), std::end(kBossFightRefusals));
  r.timeout = kBossFightWait;
  r.onRefused = [this](WaitedRequests::Id, const std::string& key) { endFightWait("refused: " + key, false); };
  r.onTimeout = [this](WaitedRequests::Id) {
    if (!ports::fightPort().fighting()) endFightWait("the wait ran over time", false);
  };
  bossFight_.wait(std::move(r));
}

void CopyMgr::logout() {
  stepTimer_ = core::timerMgr().killTimer(stepTimer_);
  if (directWaiting_) core::timerMgr().killPerFrame(this);
  directWaiting_ = false;
  directWaited_ = 0;
  directAsk_ = directNext_ = directRunning_ = false;
  storyFight_ = StoryFight::None;
  dropRefreshWait();
  bossFight_.forget();
  isChange = false;
  countCopyExp = 0;
  bossData.reset();
  equipList.clear();
  srcEquipList.clear();
  if (equipShowHandler_) {
    auto keep = equipShowHandler_;
    core::eventMgr().removeListener(ET::CopyTipsShow, equipShowHandler_);
    equipShowHandler_ = nullptr;
  }
}

void CopyMgr::fightMonsterDirect(bool skipFormation) {
  auto& model = copyData();
  auto& timers = core::timerMgr();
  if (!model.copy || model.copy->chunk.empty()) {
    // The copy has just been opened: wait for its record, frame by frame.
    if (directWaiting_) return;
    directWaiting_ = true;
    directWaited_ = 0;
    timers.callPerFrame(this, [this, skipFormation](double dt) {
      auto& m = copyData();
      directWaited_ += dt;
      const bool arrived = m.copy && !m.copy->chunk.empty();
      if (!arrived && directWaited_ < kDirectFightLimit) return;
      // Killing the per-frame call drops this closure: nothing captured is read after it.
      CopyMgr* self = this;
      const bool skip = skipFormation;
      core::timerMgr().killPerFrame(self);
      self->directWaiting_ = false;
      if (arrived) self->fightMonsterDirect(skip);
      else core::logMgr().error("CopyMgr directFight: the copy record did not arrive; no fight");
    });
    return;
  }
  if (!model.enabledSearch()) {
    showStaminaOffer();
    return;
  }
  onceRefreshed([this, skipFormation] {
    walkToFight();
    directAsk_ = true;
    showCopyFormation(skipFormation);
  });
  core::command().run("copy refurbish", {core::Value("direct_fight")});
}

void CopyMgr::walkToFight() {
  auto& model = copyData();
  // Each pass moves the walk on by one chunk, so the chunk count bounds the loop.
  for (std::size_t pass = 0; model.copy && pass <= model.copy->chunk.size(); ++pass) {
    const auto* chunk = model.getCurrChunk();
    if (!chunk || chunk->cate == kFight) return;
    if (chunk->cate == kMeet) {
      if (model.copy->index == 0) core::command().run("copy search");  // the meeting half
      return;
    }
    // A story plays in the copy scene and a paid step is the player's to search.
    if (chunk->cate == kGut || model.getChunkStrength() != 0) return;
    core::command().run("copy search");
  }
}

void CopyMgr::directFightEnd() {
  if (!directRunning_) return;
  directRunning_ = false;
  const auto& fight = copyData().fightData;
  if (fight && fight->isWin) core::command().run("copy search");
}

bool CopyMgr::fightStory() {
  auto& model = copyData();
  const auto* chunk = model.copy ? model.getCurrChunk() : nullptr;
  if (!chunk || chunk->cate != kGut) {
    core::logMgr().error("CopyMgr: a story's fight asked for off a story chunk; no fight");
    return false;
  }
  const std::uint32_t key = CopyData::fightKey(*chunk);
  // A refurbish on its way brings the fight; without one the record must hold it now.
  if (!model.wait_ref && (!model.copy->fight.count(key) || !model.copy->seed.count(key))) {
    core::logMgr().error(fmt::format("CopyMgr: the story of copy {} at posi {} has no fight or seed under key {}; no fight",
                                     model.copy->copy_id, model.copy->posi, key));
    return false;
  }
  model.isMonsterBoss = false;
  model.fightData.reset();  // the outcome committed with the story is this fight's
  storyFight_ = StoryFight::Asked;
  runIfBound("loading wait show", {core::Value("copy")});
  if (model.wait_ref && !isChange && !model.isNeedRefurish) {
    onceRefreshed([this] { startWalkFight(); });
  } else {
    fightMonster();
  }
  return true;
}

void CopyMgr::storyFightBack(bool fromFight) {
  if (storyFight_ == StoryFight::None) return;
  storyFight_ = StoryFight::None;
  dropRefreshWait();
  auto& model = copyData();
  const bool fought = fromFight && model.fightData.has_value();
  if (fought && model.fightData->isWin) {
    copy_ports::copyStoryPort().storyFightEnd(true);
    return;
  }
  copy_ports::copyStoryPort().storyFightEnd(false);
  model.fightData.reset();
  if (fought) {
    // As a lost walk fight: what is queued goes out and the chunk comes back at once.
    core::command().run("copy commit");
    runIfBound("CopySceneBG doSpecialSearch");
  } else {
    delayDoChunk();
  }
}

void CopyMgr::showBossFormation() {
  auto& model = copyData();
  const std::uint32_t type = model.fightBossType;
  const std::uint32_t bossId = model.fightBossID;
  model.isShowFormation = true;
  runIfBound("formation show monster",
             {core::Value(std::int64_t{bossId}), callback([this, type, bossId] {
                copyData().isMonsterBoss = true;
                runIfBound("loading wait show", {core::Value("copy")});
                if (isChange) core::command().run("copy refurbish");
                core::command().run("copy fihgtBoss", {core::Value(std::int64_t{type}), core::Value(std::int64_t{bossId})});
              }),
              core::Value(), core::Value(std::int64_t{CopyData::getCopyIdByBossId(type, bossId)}), core::Value(true)});
}

void CopyMgr::commitNormalFight(std::uint32_t fightId) {
  const auto& fight = copyData().fightData;
  if (!fight || !fight->isWin) return;
  incomingDispatch().lock_queue(false);
  core::command().run("copy commit oneMonster", {core::Value(std::int64_t{fightId})});
}

void CopyMgr::onceRefreshed(std::function<void()> then) {
  dropRefreshWait();
  pendingStart_ = core::EventMgr::handler([this, then = std::move(then)](const core::Value&, const core::EventName&) {
    auto keep = pendingStart_;  // the handler outlives its own removal
    dropRefreshWait();
    then();
  });
  core::eventMgr().addListener(ET::RefreshCopyUpdate, pendingStart_);
}

void CopyMgr::dropRefreshWait() {
  if (!pendingStart_) return;
  core::eventMgr().removeListener(ET::RefreshCopyUpdate, pendingStart_);
  pendingStart_ = nullptr;
}

std::optional<server::CopyGutRecord> CopyMgr::getCopyGut(std::uint32_t copyId, const trans::S3UInt32& chunk) {
  if (copy_gut.id != copyId) {
    copy_gut.id = copyId;
    copy_gut.jsons.clear();
    if (auto row = server::findCopyGut(copyId)) copy_gut.jsons.push_back(*row);
  }
  for (const auto& row : copy_gut.jsons) {
    if (!row.chunk) continue;
    if (whole(row.chunk->cate) == chunk.cate && whole(row.chunk->objid) == chunk.objid) return row;
  }
  return std::nullopt;
}

void CopyMgr::doFunciton(const trans::SFight* fight) {
  if (!fight) return;
  auto* pools = core::Services::current().find<manager::LoadMgr>();
  if (!pools) return;
  if (auto war = copyData().getWarMap())
    pools->loadImageAsync(server::copyMapImagePath(*war), manager::LoadMgr::MANUAL, "copy");
  for (const auto& side : fight->fight_info_list) {
    if (side.camp != c::kFightRight) continue;
    for (const auto& unit : side.soldier_list) pools->loadFightModelAsync(unit.soldier_id, unit.attr);
  }
}

// --- next copies ----------------------------------------------------------------------

void CopyMgr::checkOpenNextCopy(std::uint32_t oldLevel, std::uint32_t newLevel) {
  auto& model = copyData();
  model.refusedOpen.reset();  // a new level: the server may agree now
  const std::uint32_t next = model.getNextCopyId();
  if (next == 0) return;
  if (model.checkOpenAreaBy(next, oldLevel).open || !model.checkOpenAreaBy(next, newLevel).open) return;
  model.wait_open = false;
  if (inScene("copy")) core::eventMgr().dispatch(ET::UserCopyUpdate);
}

bool CopyMgr::isNewCopyOpen() const {
  auto& model = copyData();
  const std::uint32_t next = model.getNextCopyId(copyrules::kNormal);
  return next != 0 && server::findCopy(next) && model.checkOpenAreaBy(next).open;
}

bool CopyMgr::isNewEliteOpen() const {
  if (teamLevel() >= kNewEliteUntil) return false;
  auto& model = copyData();
  const std::uint32_t next = model.getNextCopyId(copyrules::kElite);
  return next != 0 && server::findCopy(next) && model.checkOpenAreaBy(next).open &&
         model.getCopyStars(next, copyrules::kElite).first == 0;
}

bool CopyMgr::checkNextCopy() const {
  if (!inScene("main") || teamLevel() < kNewCopyLevel) return false;
  return isNewCopyOpen() || isNewEliteOpen();
}

// --- equipment drops ------------------------------------------------------------------

void CopyMgr::equipPush(const trans::SUserItem& item) {
  auto row = server::findItem(item.item_id);
  if (!row || whole(row->type) != kItemTypeEquip) return;
  equipList.push_back(item);
  if (!equipShowHandler_) {
    equipShowHandler_ = core::EventMgr::handler([this](const core::Value&, const core::EventName&) { equipShow(); });
    core::eventMgr().addListener(ET::CopyTipsShow, equipShowHandler_);
  }
  if (auto worn = copy_ports::copyEquipPort().wornPiece(whole(row->equip_type), whole(row->subclass)))
    srcEquipList[item.guid] = *worn;
  else
    srcEquipList.erase(item.guid);
  auto* pop = core::Services::current().find<manager::PopMgr>();
  if (inScene("copyUI") && !(pop && pop->hasWindow("CopyTipsMainUI"))) core::eventMgr().dispatch(ET::CopyTipsShow);
}

void CopyMgr::equipShow() {
  if (equipList.empty()) {
    if (equipShowHandler_) {
      auto keep = equipShowHandler_;
      core::eventMgr().removeListener(ET::CopyTipsShow, equipShowHandler_);
      equipShowHandler_ = nullptr;
    }
    return;
  }
  auto* pop = core::Services::current().find<manager::PopMgr>();
  if (!pop) return;
  pop->checkPriorityPop("CopyTipsMainUI", manager::Com, [this] {
    if (equipList.empty()) return;
    CopyTipsPair pair;
    pair.piece = equipList.front();
    equipList.pop_front();
    if (auto worn = srcEquipList.find(pair.piece.guid); worn != srcEquipList.end()) {
      pair.worn = worn->second;
      srcEquipList.erase(worn);
    }
    core::command().run("ui show", {core::Value("CopyTipsMainUI")});
    core::eventMgr().dispatch(ET::CopyTipsEquip, core::Value::opaque(pair));
  });
}

CopyMgr& copyMgr() { return core::use<CopyMgr>(); }

}  // namespace game
