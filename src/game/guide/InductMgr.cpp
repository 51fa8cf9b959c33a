/*
 * Starts tutorials on game events and walks them through their steps on two independent tracks, a
 * forced one and an optional guide. A start event is matched against the start rules, then passes
 * the start checks and the host's pop-up priority before the track is filled. From there the
 * steps' own events advance the track until its list runs out, which ends the tutorial, while a
 * shared frame loop refreshes the layers and gives up a forced step that stays stuck. A tutorial
 * can also be held back until a story, and if need be another tutorial, has ended. initStart must
 * run before start events count; clear undoes that.
 */
#include "game/guide/InductMgr.h"

#include <algorithm>

#include "core/LogMgr.h"
#include "core/Protected.h"
#include "core/Services.h"
#include "core/TimerMgr.h"
#include "game/InductNames.h"
#include "game/guide/InductRules.h"
#include "game/guide/InductRunRules.h"
#include "server/tables/CopyTables.h"

namespace game::guide {

namespace {

// Looked up on each use and null when the current services hold no event manager, so callers test
// it.
core::EventMgr* events() { return core::Services::current().find<core::EventMgr>(); }

constexpr auto kIntroGut = static_cast<std::uint32_t>(server::kInductStoryId);

}  // namespace

// Without a host the member noHost_ stands in, so host_ is never null and is used unchecked
// throughout. The four handlers are kept as members because removeListener needs the same object
// that was added.
InductMgr::InductMgr(const InductData& data, InductHost* host) : data_(data), host_(host ? host : &noHost_) {
  start_ = core::EventMgr::handler([this](const core::Value& v, const core::EventName& e) { onStartEvent(v, e); });
  advance_ = core::EventMgr::handler([this](const core::Value& v, const core::EventName& e) { onAdvanceEvent(v, e); });
  gutEnd_ = core::EventMgr::handler([this](const core::Value& v, const core::EventName&) { onGutInductEnd(v); });
  inductEnd_ = core::EventMgr::handler([this](const core::Value& v, const core::EventName&) { onInductEnd(v); });
  switch_ = host_->configSwitch();
}

// The handlers and the loop callback capture this, so they must be gone before the object is.
InductMgr::~InductMgr() {
  if (auto* ev = events()) {
    for (const auto& e : startEvents_) ev->removeListener(e, start_);
    for (const auto& e : advanceEvents_) ev->removeListener(e, advance_);
    ev->removeListener("GutInductEnd", gutEnd_);
    ev->removeListener("InductEnd", inductEnd_);
  }
  stopLoop();
}

void InductMgr::listen(const core::EventName& e, const core::EventMgr::Handler& h) {
  if (auto* ev = events()) ev->addListener(e, h);
}

void InductMgr::unlisten(const core::EventName& e, const core::EventMgr::Handler& h) {
  if (auto* ev = events()) ev->removeListener(e, h);
}

// The record is the player's server variable, read through the player's declared entry.
bool InductMgr::checkRunEnd(std::uint32_t id) const {
  // A missing or non-numeric record is judged as 0.
  const auto value = inductNames().entries.read("VarData.getVar", {core::Value(getKey(id))});
  return isDoneValue(value.isNumber() ? value.asInt() : 0);
}

bool InductMgr::checkCanStart(const std::vector<Condition>& list) const {
  return guide::checkCanStart(list, [this](const Condition& c) { return holds(c); });
}

bool InductMgr::isOptional(std::uint32_t id) const {
  const auto* start = data_.start(id);
  return start && start->optional;
}

// --- registration and the start scan --------------------------------------------------

void InductMgr::initStart() {
  // Set even when the switch is off; runInductForId tests the switch itself.
  armed_ = true;
  if (!switch_) return;
  // Finished tutorials register nothing, and an event shared by several rules is registered once.
  // startEvents_ survives clear(), so a later call adds just the names not yet listened to.
  for (const auto& [id, start] : data_.StartData) {
    if (checkRunEnd(id)) continue;
    for (const auto& e : start.eventList) {
      if (std::find(startEvents_.begin(), startEvents_.end(), e) != startEvents_.end()) continue;
      startEvents_.push_back(e);
      listen(e, start_);
    }
  }
}

void InductMgr::onStartEvent(const core::Value& v, const core::EventName& e) {
  // Events are dropped only while both tracks are busy; with one free, a tutorial for that track
  // can still start.
  if (!armed_ || (forced_.running && guide_.running)) return;
  const auto hit = scan(
      data_, e.text(), v, [this](std::uint32_t id) { return doneOrOff(id); },
      [this](const Condition& c) { return holds(c); });
  if (!hit) return;
  if (hit->kind == ScanHit::ReadyGut) {
    initInductGut(hit->id, hit->step);
    return;
  }
  // The fight's story goes first, then the tutorial. A payload that is not a number skips the
  // story but not the tutorial.
  if (hit->kind == ScanHit::Fight && v.isNumber()) fightStory(static_cast<std::int64_t>(v.asNumber()));
  runInductForId(hit->id, hit->step);
}

// Asks for a start rather than making one: after the checks, the host's priority queue decides
// when the callback runs Run.
void InductMgr::runInductForId(std::uint32_t id, int step) {
  if (id == 0 || host_->sceneName() == "opening" || !switch_ || doneOrOff(id)) return;
  const auto* start = data_.start(id);
  const auto* steps = data_.steps(id);
  if (!steps) return;
  if (!host_->reachable(*steps)) {
    core::logMgr().info("InductMgr: tutorial ", std::to_string(id), " reaches an entry no one answers; not started");
    return;
  }
  static const std::vector<Condition> kNone;
  if (!checkCanStart(start ? start->checkList : kNone)) return;
  // Run again inside the callbacks, because the tutorial may have been finished or its conditions
  // may have lapsed since the request. The rule is looked up afresh by id, and kNone is static, so
  // nothing here refers to a local that is gone by then.
  auto stillHolds = [this, id] {
    const auto* s = data_.start(id);
    return !doneOrOff(id) && checkCanStart(s ? s->checkList : kNone);
  };
  if (start && start->optional) {
    // A guide gives way to a guide already running, but may run beside a forced tutorial.
    host_->checkPriorityPop("Optional", 2, [this, id, step, stillHolds] {
      if (guide_.running || !stillHolds()) return;
      Run(id, step, true);
    });
    return;
  }
  // A forced tutorial gives way to another forced one, but ends a running guide to take its place.
  host_->checkPriorityPop("InductUI", 1, [this, id, step, stillHolds] {
    if (forced_.running || !stillHolds()) return;
    if (guide_.running) endInduct(true);
    Run(id, step, false);
  });
}

// --- one track --------------------------------------------------------------------

void InductMgr::Run(std::uint32_t id, int step, bool optional) {
  const auto* steps = data_.steps(id);
  if (!steps) {
    core::logMgr().error("InductMgr: tutorial ", std::to_string(id), " is not loaded; not started");
    return;
  }
  host_->breadcrumb("mgr", "[InductMgr] Run id=" + std::to_string(id) + " index=" + std::to_string(step));
  auto& t = track(optional);
  t.running = true;
  t.steps = *steps;
  // Cleared so that runInductNext does not read isEnd from a step of the previous run.
  t.current = nullptr;
  t.id = id;
  // One below the wanted step, since runInductNext increments first: step 3 gives 2, then 3; step
  // 0 or 1 gives 0, then 1.
  t.index = std::max(step, 1) - 1;
  runInductNext(optional);
  if (!t.running || t.id != id) return;  // a one-step tutorial that ended inside its first actions
  if (auto* layer = optional ? guideLayer_ : forcedLayer_) layer->onShow();
  startLoop();
  // Each event name is registered once, whichever steps or tutorials share it, and stays
  // registered until destruction; onAdvanceEvent filters out what the current step does not wait
  // for.
  for (const auto& s : t.steps) {
    for (const auto& n : s.nextEvent) {
      if (std::find(advanceEvents_.begin(), advanceEvents_.end(), n.event) != advanceEvents_.end()) continue;
      advanceEvents_.push_back(n.event);
      listen(n.event, advance_);
    }
  }
}

// Leaves the current step and enters the next. With three steps the index runs 1, 2, 3, and the
// call that makes it 4 ends the tutorial.
void InductMgr::runInductNext(bool optional) {
  auto& t = track(optional);
  if (!t.running) return;
  // Recorded before the index moves, so the tutorial counts as done from its isEnd step on, even
  // if the steps after it are cut short.
  if (t.current && t.current->isEnd) endSaveCompleteId(optional);
  ++t.index;
  if (t.index >= 1 && static_cast<std::size_t>(t.index) <= t.steps.size()) {
    runInduct(t.steps[static_cast<std::size_t>(t.index - 1)], optional);
  } else {
    endInduct(optional);
  }
}

void InductMgr::runInduct(const Step& step, bool optional) {
  auto& t = track(optional);
  t.current = &step;
  if (!optional) stuck_ = 0;
  // Copied before the actions run, since those can move or end the track and so change both.
  const auto id = t.id;
  const int index = t.index;
  runActions(step.showHandle);
  // Both tracks share one voice: a new step silences the previous clip even when it has none of
  // its own.
  if (voice_) {
    host_->stopEffect(voice_);
    voice_ = 0;
  }
  if (auto clip = host_->stepVoice(id, index)) voice_ = host_->playEffect(*clip);
}

// Ends a track from whatever step it is on. InductEnd goes out last, when the track is already
// empty, so that a listener may start the next tutorial; it is sent for a forced track that was
// running, never for a guide.
void InductMgr::endInduct(bool optional) {
  auto& t = track(optional);
  host_->breadcrumb("mgr", "[InductMgr] endInduct");
  // Must precede the reset below, because an id of 0 is not recorded.
  endSaveCompleteId(optional);
  const auto id = t.id;
  const bool wasRunning = t.running;
  t.steps.clear();
  t.current = nullptr;
  t.running = false;
  t.id = 0;
  t.index = 0;
  if (!optional) stuck_ = 0;
  if (optional) {
    if (guideLayer_) guideLayer_->onClose();
  } else {
    if (forcedLayer_) forcedLayer_->onClose();
    host_->replayerCopyOpen();
  }
  stopLoopIfIdle();
  // Resumes the fight that fightStory may have paused, whichever track ends.
  host_->fightContinue();
  if (!optional && wasRunning) {
    if (auto* ev = events()) ev->dispatch("InductEnd", core::Value(static_cast<std::int64_t>(id)));
  }
}

// Sends the tutorial id with the current index: leaving an isEnd step 3 sends 3, running off the
// end of a three-step list sends 4. Nothing is sent for an idle track, a stuck step being given
// up, a tutorial already recorded or one marked notRecord.
void InductMgr::endSaveCompleteId(bool optional) {
  const auto& t = track(optional);
  if (t.id == 0 || unrecorded_ || checkRunEnd(t.id)) return;
  const auto* start = data_.start(t.id);
  if (start && start->notRecord) return;
  host_->runCommand("induct logset", {core::Value(static_cast<std::int64_t>(t.id)),
                                      core::Value(static_cast<std::int64_t>(t.index))});
  host_->breadcrumb("mgr", "[InductMgr] save induct_id=" + std::to_string(t.id));
}

void InductMgr::runActions(const std::vector<Action>& list) {
  for (const auto& a : list) {
    core::protectedCall("InductMgr action " + a.kind, [&] {
      // Runner calls stay here because some change the manager's own state; other kinds go to the
      // host.
      if (a.kind == "runnerCall") {
        runnerCall(a.name, a.args);
      } else {
        host_->runAction(a);
      }
    });
  }
}

void InductMgr::runnerCall(const std::string& op, const std::vector<core::Value>& args) {
  if (op == "replayerCopyOpen") {
    host_->replayerCopyOpen();
  } else if (op == "runJJCFight") {
    // Set before the host acts, so the flag already holds while the operation runs.
    isJJCFight = true;
    host_->runnerOp(op, args);
  } else if (op == "runGut") {
    if (args.empty() || !args[0].isNumber()) {
      core::logMgr().error("InductMgr runGut: needs a story id");
      return;
    }
    if (auto gut = host_->transformGut(static_cast<std::uint32_t>(args[0].asNumber()))) runGut(*gut);
  } else {
    host_->runnerOp(op, args);
  }
}

// --- advancing on events ----------------------------------------------------------

void InductMgr::onAdvanceEvent(const core::Value& v, const core::EventName& e) {
  const auto name = e.text();
  // The forced track comes first, and one event may advance both tracks, each by one step from
  // here.
  for (bool optional : {false, true}) {
    auto& t = track(optional);
    if (!t.running || !t.current) continue;
    if (nextEventMatches(*t.current, name, v)) runInductNext(optional);
  }
}

// --- stories ----------------------------------------------------------------------

void InductMgr::runGut(const trans::SGutInfo& gut) {
  // Stored before the dispatch, so it is in place when the GutInfo listeners run; the event itself
  // carries just a kind code.
  gut_ = gut;
  if (auto* ev = events()) ev->dispatch("GutInfo", core::Value(std::int64_t{kGutInductInfo}));
}

// On page 1 of the main scene the tutorial starts at once, and in a copy scene the request is
// dropped. Elsewhere the intro story plays first and the tutorial waits in deferred_; if there is
// no such story, nothing is deferred.
void InductMgr::initInductGut(std::uint32_t id, int step) {
  const auto scene = host_->sceneName();
  if (scene == "main" && host_->mainPage() == 1) {
    runInductForId(id, step);
    return;
  }
  if (scene == "copy") return;
  auto gut = host_->transformGut(kIntroGut);
  if (!gut) return;
  deferred_ = Deferred{id, step};
  listen("GutInductEnd", gutEnd_);
  runGut(*gut);
}

void InductMgr::endInductGut(std::uint32_t gutId) {
  unlisten("GutInductEnd", gutEnd_);
  if (gutId != kIntroGut || !deferred_) return;
  if (host_->sceneName() == "main") {
    host_->runCommand("cmd main turn", {core::Value(std::int64_t{0})});
    // Taken out before the start, so that nothing called from there finds it still pending.
    const auto d = *deferred_;
    deferred_.reset();
    runInductForId(d.id, d.step);
    return;
  }
  // Outside the main scene the return tutorial runs first and onInductEnd picks up the deferred
  // one. The flag and listener come before Run, which can end the tutorial, and so dispatch
  // InductEnd, before it returns.
  awaitTutorialOne_ = true;
  listen("InductEnd", inductEnd_);
  Run(kBackToCityTutorial, 1, false);
}

// Any story other than the intro, including an end without a numeric id, just drops the listener
// that fightStory added.
void InductMgr::onGutInductEnd(const core::Value& v) {
  const auto id = v.isNumber() ? static_cast<std::uint32_t>(v.asNumber()) : 0u;
  if (id == kIntroGut && deferred_) {
    endInductGut(id);
  } else if (id != kIntroGut) {
    unlisten("GutInductEnd", gutEnd_);
  }
}

void InductMgr::onInductEnd(const core::Value& v) {
  // The end of another tutorial leaves the wait in place.
  if (!awaitTutorialOne_ || !v.isNumber() || v.asNumber() != kBackToCityTutorial) return;
  awaitTutorialOne_ = false;
  unlisten("InductEnd", inductEnd_);
  if (!deferred_) return;
  const auto d = *deferred_;
  deferred_.reset();
  runInductForId(d.id, d.step);
}

void InductMgr::fightStory(std::int64_t n) {
  host_->breadcrumb("mgr", "[InductMgr] eventFightInduct index=" + std::to_string(n));
  const double story = server::inductFightStoryId(static_cast<double>(n));
  // The range is tested before the cast, as converting a double outside the target type's range is
  // undefined.
  auto gut = story >= 0 && story <= 4294967295.0 ? host_->transformGut(static_cast<std::uint32_t>(story))
                                                 : std::nullopt;
  if (!gut || gut->event.empty()) return;
  // Paused only once there is a story to show; endInduct lets the fight go on.
  host_->fightPause();
  listen("GutInductEnd", gutEnd_);
  runGut(*gut);
}

// --- the frame loop and the reset -------------------------------------------------

// Every frame on the game's timers; a root without them (a runner alone) on its scheduler.
void InductMgr::startLoop() {
  // One loop serves both tracks, and loop_ is 0 while none runs.
  if (loop_) return;
  auto& services = core::Services::current();
  if (auto* timers = services.find<core::TimerMgr>()) {
    loop_ = timers->startTimer([this](double dt) { Loop(dt); }, 0);
    // Remembered because the id means something only to the service that issued it, and stopLoop
    // must return it there.
    loopOnTimers_ = true;
  } else if (auto* s = services.find<core::Scheduler>()) {
    loop_ = s->schedule([this](double dt) { Loop(dt); }, 0, false);
    loopOnTimers_ = false;
  }
}

void InductMgr::stopLoop() {
  if (!loop_) return;
  auto& services = core::Services::current();
  if (loopOnTimers_) {
    if (auto* timers = services.find<core::TimerMgr>()) timers->killTimer(loop_);
  } else if (auto* s = services.find<core::Scheduler>()) {
    s->unschedule(loop_);
  }
  loop_ = 0;
}

void InductMgr::stopLoopIfIdle() {
  if (forced_.running || guide_.running) return;
  stopLoop();
}

// Only the forced track has a stuck limit; a guide may wait without end.
void InductMgr::Loop(double dt) {
  if (guide_.running && guideLayer_) guideLayer_->updateData();
  if (!forced_.running || !forcedLayer_) return;
  forcedLayer_->updateData();
  // Tested again because updateData may have ended the tutorial.
  if (!forced_.running || !forced_.current) return;
  if (forcedLayer_->stepReady()) {
    stuck_ = 0;
    return;
  }
  // Counts unbroken waiting time: with a limit of 10 s, 9 s of waiting and one ready frame start
  // the count from 0 again. Negative frame times add nothing.
  stuck_ += dt > 0 ? dt : 0;
  if (stuck_ >= host_->stuckSeconds()) giveUpStuckStep();
}

// A target that never appears (a renamed control, a window that does not open) would hold
// every touch for good: the player gets the client back and the tutorial may run next login.
void InductMgr::giveUpStuckStep() {
  const Step& s = *forced_.current;
  std::string target = s.ui;
  if (!s.window.empty()) target += " " + s.window;
  if (!s.getter.empty()) target += " " + s.getter;
  if (!s.module.empty()) target += "." + s.module;
  core::logMgr().error("InductMgr: tutorial " + std::to_string(forced_.id) + " step " +
                       std::to_string(forced_.index) + " target " + (target.empty() ? std::string("(none)") : target) +
                       " not ready for " + std::to_string(static_cast<int>(host_->stuckSeconds())) +
                       " s; ended unrecorded, off until the next login");
  // Put in off_ before endInduct, whose InductEnd listeners may ask for a new start. unrecorded_
  // is raised just for that call, so endSaveCompleteId sends nothing and the tutorial is not
  // marked as done.
  off_.insert(forced_.id);
  unrecorded_ = true;
  endInduct(false);
  unrecorded_ = false;
}

void InductMgr::clear() {
  // Dropped first, so that events sent while the tracks end below start nothing through
  // onStartEvent.
  armed_ = false;
  if (guide_.running) endInduct(true);
  if (forced_.running) endInduct(false);
  forced_ = Track{};
  guide_ = Track{};
  gut_.reset();
  deferred_.reset();
  if (awaitTutorialOne_) unlisten("InductEnd", inductEnd_);
  awaitTutorialOne_ = false;
  unlisten("GutInductEnd", gutEnd_);
  voice_ = 0;
  stuck_ = 0;
  // Tutorials given up as stuck get another chance after the reset.
  off_.clear();
  isJJCFight = false;
  if (forcedLayer_) forcedLayer_->onClose();
  if (guideLayer_) guideLayer_->onClose();
  stopLoopIfIdle();
  // Read again here, so a changed setting takes effect at the next initStart.
  switch_ = host_->configSwitch();
}

}  // namespace game::guide
