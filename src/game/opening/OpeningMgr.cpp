/*
 * Moves one login along as a state machine whose current stop is `wait_`. `continueSteps` either
 * runs the pending step of `user_step` or starts the preload, and both ways lead to
 * `enterMainScene`, which polls the campaign port until `checkEnterCopyScene` can choose the first
 * scene. Work put off to a later frame, a fade or a line-up reply captures `generation_` and tests
 * it with `live`, so after `clear` raises the number those callbacks do nothing. The per-frame
 * loops carry no such number and have to be killed by key. Loading screens are driven through
 * commands by name, and one that is not bound is skipped.
 */
#include "game/opening/OpeningMgr.h"

#include <string>

#include "core/Command.h"
#include "core/Config.h"
#include "core/EventType.h"
#include "core/FileUtils.h"
#include "core/LogMgr.h"
#include "core/Services.h"
#include "game/opening/OpeningRules.h"
#include "game/opening/ports/OpeningPorts.h"
#include "game/opening/view/OpeningNotice.h"
#include "game/player/VarData.h"
#include "game/session/ports/DeviceLog.h"
#include "manager/ActionMgr.h"
#include "manager/MessageBoxes.h"
#include "manager/SceneMgr.h"
#include "platform/engine/ActionInstant.h"
#include "platform/engine/ActionInterval.h"
#include "server/StaticDataMgr.h"

namespace game {

namespace {

namespace ET = core::EventType;
using opening::Road;

constexpr const char* kChannel = "login";
constexpr const char* kOpeningScene = "opening";
constexpr const char* kMainScene = "main";
constexpr const char* kWaitOpening = "opening";
constexpr const char* kWaitFirstFight = "firstFight";

core::Services& root() { return core::Services::current(); }

// The result tells whether the command was bound, not whether it succeeded; `showCampaignMap`
// relies on it to choose its fallback.
bool runIfBound(std::string_view name, const core::Command::Args& args = {}) {
  auto* cmd = root().find<core::Command>();
  if (!cmd || !cmd->isBound(name)) return false;
  cmd->run(name, args);
  return true;
}

void crumb(std::string_view area, std::string_view text) {
  if (auto* trail = root().find<manager::ActionMgr>()) trail->save(area, text);
}

void say(const std::string& text) { core::logMgr().log(kChannel, text); }

void deviceStep(int step) {
  if (auto* log = root().find<DeviceLog>()) log->commit_device_log(step);
}

// A missing config or a value that is not a number leaves `v` empty, and `settingSeconds` then
// picks the fallback.
double setting(const char* name, double fallback) {
  auto* config = root().find<core::Config>();
  std::optional<double> v;
  if (config && config->data.get(name).isNumber()) v = config->data.get(name).asNumber();
  return opening::settingSeconds(v, fallback);
}

manager::SceneMgr* scenes() { return root().find<manager::SceneMgr>(); }

// The per-frame keys of the loops, one each so that one stopping never stops another.
const char kPreloadLoop = 0;
// The address is the key, not the value: all three hold 0 and still differ, because each is an
// object of its own.
const char kRoadClock = 0;
const char kRoadLoop = 0;

}  // namespace

OpeningMgr::OpeningMgr() {
  auto& cmd = core::command();
  // The bound handlers capture `this`, so the destructor has to unbind them.
  cmd.bind("opening continue", [this](const core::Command::Args&) {
    continueSteps();
    return core::Value();
  });
  cmd.bind("opening hide preload", [this](const core::Command::Args& a) {
    hidePreload(!a.empty() && a[0].truthy());
    return core::Value();
  });
  events_.emplace_back(core::EventName(ET::UserLogout),
                       core::EventMgr::handler([this](const core::Value&, const core::EventName&) { clear(); }));
  events_.emplace_back(core::EventName(ET::LoadOverTime),
                       core::EventMgr::handler([this](const core::Value& key, const core::EventName&) {
                         // Either overlay running out leads to the same check; the overlay only
                         // gives the occasion, and `onOverTime` decides by the road's own clock.
                         const std::string k = key.stringOr("");
                         if (k == kWaitOpening || k == kWaitFirstFight) onOverTime();
                       }));
  events_.emplace_back(core::EventName(ET::SceneShow),
                       core::EventMgr::handler([this](const core::Value& scene, const core::EventName&) {
                         // Only a fight scene shown while the road waits for one ends the road;
                         // later fights find `wait_` at None and change nothing.
                         if (wait_ == Wait::Fight && scene.stringOr("") == "fight") {
                           stopLoops();
                           wait_ = Wait::None;
                           announce();
                         }
                       }));
  core::eventMgr().addList(events_);
}

OpeningMgr::~OpeningMgr() {
  // The services may already be gone when the manager is destroyed; then there is nothing left to
  // unregister from.
  core::Services* r = core::Services::currentOrNull();
  if (!r) return;
  if (auto* timers = r->find<core::TimerMgr>()) {
    timers->killTimer(preload_timer_);
    timers->killTimer(stepTimer_);
    for (const void* key : {&kPreloadLoop, &kRoadClock, &kRoadLoop}) timers->killPerFrame(key);
  }
  if (auto* events = r->find<core::EventMgr>()) events->removeList(events_);
  if (auto* cmd = r->find<core::Command>()) {
    cmd->unbind("opening continue");
    cmd->unbind("opening hide preload");
  }
  // The notice layers hold handlers into this manager.
  if (viewB_) viewB_->removeFromParent();
  if (blackB_) blackB_->removeFromParent();
}

// ---- start of a login ------------------------------------------------------------------

void OpeningMgr::initialize() {
  // A stored 0 or 1 sets the notice flag and raises the variable to 2; from 2 on neither happens,
  // so the notice is not asked for again.
  const auto start = opening::startOfLogin(VarData::getVar(opening::kUserStep));
  if (start.needShowB) needShowB_ = true;
  if (start.raiseTo) VarData::setVar(opening::kUserStep, *start.raiseTo);
  // Ends a fake progress left running but keeps the loading screen up, since the road is only
  // starting.
  hidePreload(true);
  doInitialize();
}

void OpeningMgr::doInitialize() {
  say("进入引导场景");
  if (auto* s = scenes(); s && s->registeredScene(kOpeningScene)) s->enterScene(kOpeningScene);
  say("延后处理引导步骤");
  wait_ = Wait::Steps;
  // Taken now and compared when the timer fires: a logout in between raises `generation_` and the
  // callback drops out.
  const std::uint64_t login = generation_;
  auto& timers = core::timerMgr();
  timers.killTimer(stepTimer_);
  stepTimer_ = timers.callLater(
      [this, login] {
        stepTimer_ = 0;
        if (live(login)) continueSteps();
      },
      kContinueDelay);
  deviceStep(opening::kDeviceStepOpening);
}

// Runs once per step. A stored 2 is raised to 3 and step 2 runs next frame; that step calls back
// here, 3 becomes 4 and step 3 enters the main scene. A stored 4 names no step and goes straight
// to the preload.
void OpeningMgr::continueSteps() {
  const std::uint32_t value = VarData::getVar(opening::kUserStep);
  const auto step = opening::stepFor(value);
  if (!step) {
    say("旧号进入主场景");
    preLoad();
    return;
  }
  say("引导步骤: " + std::to_string(value));
  // Raised before the step runs: an interrupted login resumes at the next step.
  VarData::setVar(opening::kUserStep, value + 1);
  const std::uint64_t login = generation_;
  auto& timers = core::timerMgr();
  timers.killTimer(stepTimer_);
  // The key is captured because the variable already holds the next value by the time the step
  // runs.
  stepTimer_ = timers.runNextFrame([this, login, key = step->key] {
    stepTimer_ = 0;
    if (live(login)) runStep(key);
  });
}

void OpeningMgr::runStep(std::uint32_t key) {
  const auto step = opening::stepFor(key);
  if (!step) return;
  deviceStep(step->deviceStep);
  // Goes back to `continueSteps` through the command, which now reads the raised value.
  if (step->kind == opening::StepKind::Continue) {
    core::command().run("opening continue");
    return;
  }
  core::eventMgr().dispatch(ET::FirstEnterScene);
  say("新手第一次进入主场景");
  enterMainScene();
}

// ---- notice screen ---------------------------------------------------------------------

void OpeningMgr::showB() {
  auto* s = scenes();
  // A notice already on screen is kept; a second one would overwrite the members and leave the
  // first layers without an owner here.
  if (!s || viewB_) return;
  std::string paragraph = core::fileUtils().getStringFromFile(kNoticeTextFile);
  while (!paragraph.empty() && (paragraph.back() == '\n' || paragraph.back() == '\r')) paragraph.pop_back();
  if (paragraph.empty()) core::logMgr().error("opening: the notice text", kNoticeTextFile, "is missing or empty");
  tapped_ = false;
  const std::uint64_t login = generation_;
  auto screen = opening::buildNotice(s->getLayer(manager::SceneMgr::LAYER_DEBUG), paragraph, [this, login] {
    if (live(login)) onNoticeTapped();
  });
  blackB_ = screen.black;
  viewB_ = screen.white;
  button_ = screen.button;
  // The preload starts only once the fade-in is complete, so loading the tables does not disturb
  // it.
  viewB_->runAction(engine::Sequence::create(engine::FadeIn::create(kNoticeFade), engine::CallFunc::create([this, login] {
                                               if (live(login)) preLoad();
                                             })));
}

void OpeningMgr::onNoticeTapped() {
  // `tapped_` lets only the first tap through, so the fade-out is not started again by further
  // taps.
  if (tapped_ || !viewB_) return;
  tapped_ = true;
  crumb("UI", "[独创内容] click [btn]");
  const std::uint64_t login = generation_;
  // A fade-in cut short by the tap still owes the preload.
  viewB_->stopAllActions();
  // `hasPreLoad_` alone can't tell "not started" from "finished", as `enterMainScene` resets it; a
  // finished preload has moved `wait_` on to Campaign or beyond, and so is not repeated.
  if (!hasPreLoad_ && wait_ == Wait::Preload) preLoad();
  // `preLoad` runs commands bound elsewhere, so the layer is checked again before use.
  if (!viewB_) return;
  viewB_->runAction(engine::Sequence::create(engine::FadeOut::create(kNoticeFade), engine::CallFunc::create([this, login] {
                                               if (!live(login)) return;
                                               removeNotice();
                                               // The fake progress is held back while the notice is
                                               // up, so it gets its chance as soon as the notice is
                                               // gone.
                                               checkShowPreload();
                                             })));
}

void OpeningMgr::removeNotice() {
  // Taken out of the members first: the layers may hold the last reference to the
  // action running this.
  engine::NodePtr white = std::move(viewB_);
  engine::NodePtr black = std::move(blackB_);
  viewB_ = nullptr;
  blackB_ = nullptr;
  button_ = nullptr;
  // `clear` also calls this with no notice up, so either layer may be null.
  if (white) white->removeFromParent();
  if (black) black->removeFromParent();
}

// ---- preload ---------------------------------------------------------------------------

void OpeningMgr::preLoad() {
  // A second call during a running pass is ignored; `enterMainScene` resets the flag, which allows
  // another pass.
  if (hasPreLoad_) return;
  hasPreLoad_ = true;
  wait_ = Wait::Preload;
  preloadIndex_ = 0;
  crumb("loading", "preload start");
  runIfBound("loading fake percent");
  // One table a frame keeps the loading screen moving: six calls load the six tables and the
  // seventh goes on to the models.
  core::timerMgr().callPerFrame(&kPreloadLoop, [this](double) {
    runIfBound("system ping");
    if (preloadIndex_ < opening::kPreloadTables.size()) {
      runIfBound("loading fake percent");
      const std::string_view table = opening::kPreloadTables[preloadIndex_++];
      if (auto* store = root().find<server::StaticDataMgr>()) store->GetDataList(table);
      return;
    }
    core::timerMgr().killPerFrame(&kPreloadLoop);  // drops this closure: nothing after it
    preLoadModel();
  });
}

void OpeningMgr::preLoadModel() {
  runIfBound("loading fake percent");
  opening_ports::lineUpPort().loadFormationModel();
  opening_ports::lineUpPort().loadFirstShowModel();
  crumb("loading", "preload end");
  enterMainScene();
}

// ---- the first scene -------------------------------------------------------------------

void OpeningMgr::enterMainScene() {
  // A new account comes through here twice: first from step 3, which turns off to the notice, then
  // from the preload which the notice starts.
  hasPreLoad_ = false;
  runIfBound("loading fake percent");
  runIfBound("loading close");
  if (needShowB_) {
    // Cleared before the notice shows, so that the second passage goes on to the campaign instead
    // of showing it again.
    needShowB_ = false;
    wait_ = Wait::Preload;
    showB();
    return;
  }
  crumb("loading", "wait copydata start");
  // Permits the fake progress; `checkShowPreload` does nothing until this is set.
  shouldShowPreload_ = true;
  wait_ = Wait::Campaign;
  startRoadClock();
  waitForCampaign();
}

void OpeningMgr::startRoadClock() {
  // Reset only here, so the campaign, line-up and chunk waits share one count: 10 s for the
  // campaign and 20 s for the line-up make 30.
  waited_ = 0;
  core::timerMgr().callPerFrame(&kRoadClock, [this](double dt) {
    // The player reading the notice is not kept waiting by the opening.
    if (!viewB_) waited_ += dt;
  });
}

void OpeningMgr::waitForCampaign() {
  // Asks once at once, so a copy already known costs no frame and starts no loop.
  if (pollCampaign()) return;
  core::timerMgr().callPerFrame(&kRoadLoop, [this](double) {
    if (wait_ == Wait::Campaign) pollCampaign();
  });
}

// Returns true when the wait is over, with a copy or without one. While the notice is up, a copy
// that is no longer awaited does not end it yet; the city follows on the first poll after the
// notice has gone.
bool OpeningMgr::pollCampaign() {
  if (!viewB_) runIfBound("loading wait show", {kWaitOpening});
  auto& campaign = opening_ports::campaignPort();
  const std::uint32_t copy = campaign.getMaxCopyId();
  if (copy == 0) {
    if (!viewB_ && !campaign.awaitsCopy()) {
      showCityInstead("the copy asked for was refused or ran over time");
      return true;
    }
    checkShowPreload();
    return false;
  }
  core::timerMgr().killPerFrame(&kRoadLoop);
  checkEnterCopyScene(copy);
  return true;
}

void OpeningMgr::checkEnterCopyScene(std::uint32_t copyId) {
  crumb("loading", "wait copydata end");
  auto* s = scenes();
  // Pushed before the road is chosen, so the main scene lies beneath the fight and the campaign
  // map as well.
  if (s && s->registeredScene(kMainScene)) s->pushScene(kMainScene);
  // For example, 1011 leads to the first fight, 1012 to the campaign map and 3000 to the main
  // city.
  const Road road = opening::roadFor(copyId);
  if (road == Road::FirstFight) {
    crumb("loading", "wait formationdata start");
    // Set before the request, because the port may call back before it returns, and the callback
    // ignores itself unless `wait_` is LineUp. The same test drops a second reply.
    wait_ = Wait::LineUp;
    checkShowPreload();
    const std::uint64_t login = generation_;
    opening_ports::lineUpPort().setRecommendFormation([this, login] {
      if (!live(login) || wait_ != Wait::LineUp) return;
      crumb("loading", "wait formationdata end");
      runIfBound("NCopyUI show default", {true});
      wait_ = Wait::Chunks;
      core::timerMgr().killTimer(stepTimer_);
      // Leaves a frame between opening the campaign map and the fight. It shares `stepTimer_` with
      // the steps, so `clear` cancels it too.
      stepTimer_ = core::timerMgr().runNextFrame([this, login] {
        stepTimer_ = 0;
        if (live(login)) firstFight();
      });
    });
    return;
  }
  stopLoops();
  wait_ = Wait::None;
  hidePreload(false);
  runIfBound("loading wait hide", {kWaitOpening});
  runIfBound("loading can frog", {true});
  if (road == Road::CampaignMap) {
    showCampaignMap();
  } else {
    showCurrentScene();
  }
}

void OpeningMgr::showCampaignMap() {
  if (runIfBound("NCopyUI show default")) {
    announce();
    return;
  }
  // Without the campaign map the player lands in the city beneath it.
  say("opening: no campaign map; showing the main city");
  showCurrentScene();
}

void OpeningMgr::showCurrentScene() {
  auto* s = scenes();
  if (!s) return;
  const auto& current = s->getCurrentScene();
  // A scene that already has a parent is taken as showing and is not shown again.
  if (current && !current->getParent()) s->showCurrentScene();
  announce();
}

void OpeningMgr::announce() {
  auto* s = scenes();
  core::logMgr().system("opening: the login's first scene is", s ? s->getSceneName().value_or("none") : "none");
}

void OpeningMgr::checkShowPreload() {
  // `perload_percent_` is tested for presence, not value: a progress at 0 already counts as
  // running, so repeated polls start one timer only.
  if (!shouldShowPreload_ || viewB_ || perload_percent_) return;
  runIfBound("loading show preload");
  perload_percent_ = 0;
  auto& timers = core::timerMgr();
  preload_timer_ = timers.killTimer(preload_timer_);
  preload_timer_ = timers.startTimer(
      [this](double) {
        if (!perload_percent_) return;
        // Sends the value before raising it, so the first tick shows 0; from there about 475 ticks
        // of 0.2 reach the ceiling of 95.
        runIfBound("loading fake percent", {*perload_percent_});
        perload_percent_ = opening::nextFakePercent(*perload_percent_);
      },
      opening::kFakeInterval);
}

void OpeningMgr::hidePreload(bool keepLoading) {
  if (auto* timers = root().find<core::TimerMgr>()) preload_timer_ = timers->killTimer(preload_timer_);
  perload_percent_.reset();
  // Also withdraws the permission, so a later `checkShowPreload` can't bring the progress back
  // before `enterMainScene` grants it again.
  shouldShowPreload_ = false;
  if (!keepLoading) runIfBound("loading close");
}

// ---- the first fight -------------------------------------------------------------------

void OpeningMgr::firstFight() {
  runIfBound("loading wait show", {kWaitFirstFight});
  wait_ = Wait::Chunks;
  // Asks the port afresh on each call, as the chunk list may arrive between two frames.
  auto ready = [] { return opening_ports::campaignPort().hasCopyChunks(); };
  if (ready()) {
    startFight();
    return;
  }
  crumb("loading", "copy chunk == 0");
  core::timerMgr().callPerFrame(&kRoadLoop, [this, ready](double) {
    if (!ready()) {
      crumb("loading", "copy chunk == 0");
      return;
    }
    core::timerMgr().killPerFrame(&kRoadLoop);  // drops this closure: nothing after it but a member call
    startFight();
  });
}

void OpeningMgr::startFight() {
  runIfBound("loading wait hide", {kWaitFirstFight});
  auto& campaign = opening_ports::campaignPort();
  campaign.setIsChange(true);
  if (!campaign.enoughStamina()) {
    // The map first, so the stamina offer of the direct fight stands above it.
    showMapInstead("too little stamina for the first fight");
    runIfBound("CopyMgr directFight", {true});
    return;
  }
  // Set before the command, because the fight scene may show during the call; the SceneShow
  // handler then finds Fight and ends the road.
  wait_ = Wait::Fight;
  // The backdrop has to be fixed before the fight is asked for.
  campaign.fixFirstFightMap();
  runIfBound("CopyMgr directFight", {true});
  if (wait_ != Wait::Fight) return;  // the fight scene showed at once
  // Neither shown nor pending means that no fight is coming, and waiting on would never end.
  if (!campaign.fightPending()) {
    showMapInstead("the direct fight started no fight");
    return;
  }
  // The campaign owns the refresh's wait: a refusal or the overlay's time-out ends it, and
  // puts the player back with its tip. The road follows it then.
  core::timerMgr().callPerFrame(&kRoadLoop, [this](double) {
    if (opening_ports::campaignPort().fightPending()) return;
    showMapInstead("the campaign gave the first fight up");
  });
}

// Opens no map itself: the line-up callback has already run "NCopyUI show default", so showing the
// current scene is enough. Both overlays are hidden, since the road may have raised either of
// them.
void OpeningMgr::showMapInstead(const std::string& why) {
  say("opening: " + why + "; showing the campaign map");
  stopLoops();
  wait_ = Wait::None;
  hidePreload(false);
  runIfBound("loading wait hide", {kWaitOpening});
  runIfBound("loading wait hide", {kWaitFirstFight});
  runIfBound("loading can frog", {true});
  showCurrentScene();
}

void OpeningMgr::showCityInstead(const std::string& why) {
  // No copy is coming in this login: the city is where the player can go on (the campaign
  // map asks for the copy again when it opens).
  say("opening: " + why + "; showing the main city");
  stopLoops();
  wait_ = Wait::None;
  hidePreload(false);
  runIfBound("loading wait hide", {kWaitOpening});
  runIfBound("loading can frog", {true});
  auto* s = scenes();
  // The campaign wait can end before `checkEnterCopyScene` has pushed the main scene, so it is
  // pushed here unless it is already the current one.
  if (s && s->registeredScene(kMainScene) && !s->isSceneName(kMainScene)) s->pushScene(kMainScene);
  showCurrentScene();
}

// ---- waits that end --------------------------------------------------------------------

// The road's own limit on the line-up and the copy's steps (several requests, each of
// them ended by its own feature). The copy asked for at login has its own end on the
// session's ledger: the campaign wait follows it (`awaitsCopy`), not this overlay.
void OpeningMgr::onOverTime() {
  // The other waits are not limited here, even when their overlay runs out.
  if (wait_ != Wait::LineUp && wait_ != Wait::Chunks) return;
  const double limit = setting("opening_overtime", opening::kOverTimeDefault);
  // With the default of 30, an overlay that runs out at 12 s changes nothing; the road waits on
  // until a later event finds 30 s or more.
  if (waited_ < limit) return;
  const char* what = wait_ == Wait::LineUp ? "the line-up" : "the copy's steps";
  core::logMgr().error("opening: waited", static_cast<int>(waited_), "s for", what, "; back to the login screen");
  // Comes after the log line, which still needs `waited_` and `wait_`, and before the logout
  // command, so nothing of this login is left running by then.
  clear();
  runIfBound("loading wait hide", {kWaitOpening});
  runIfBound("loading wait hide", {kWaitFirstFight});
  runIfBound("loading logout");
  if (auto* boxes = root().find<manager::MessageBoxes>()) boxes->showMsgBox(kOverTimeText);
}

// Leaves the preload loop alone; `clear` kills that one itself.
void OpeningMgr::stopLoops() {
  auto* timers = root().find<core::TimerMgr>();
  if (!timers) return;
  timers->killPerFrame(&kRoadLoop);
  timers->killPerFrame(&kRoadClock);
}

void OpeningMgr::clear() {
  // Raised first, so callbacks already queued for this login count as stale whatever happens
  // below.
  ++generation_;
  if (auto* timers = root().find<core::TimerMgr>()) {
    timers->killPerFrame(&kPreloadLoop);
    stepTimer_ = timers->killTimer(stepTimer_);
    preload_timer_ = timers->killTimer(preload_timer_);
  }
  stopLoops();
  removeNotice();
  // `user_step` is left as stored, so the next login resumes at the step it names.
  needShowB_ = false;
  tapped_ = false;
  hasPreLoad_ = false;
  shouldShowPreload_ = false;
  perload_percent_.reset();
  preloadIndex_ = 0;
  wait_ = Wait::None;
  waited_ = 0;
}

OpeningMgr& openingMgr() { return core::use<OpeningMgr>(); }

}  // namespace game
