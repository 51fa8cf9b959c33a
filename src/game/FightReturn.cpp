/*
 * Follows a fight request from a window until the player is back there. sent() files the request
 * in the ledger with callbacks for the reply, the refusal and the timeout, and raiseWait() puts up
 * the overlay and sets waiting_. endWait and failWait do nothing unless that flag is set, so the
 * first outcome settles the wait and later ones change nothing. The FightEnd listener, switched on
 * by addListener, shows the window again after a fight.
 */
#include "game/FightReturn.h"

#include <algorithm>
#include <utility>

#include "core/Command.h"
#include "core/EventType.h"
#include "core/LogMgr.h"
#include "core/Services.h"
#include "game/player/ports/RuleNeighbours.h"
#include "manager/FloatingTips.h"
#include "manager/PopMgr.h"
#include "manager/SceneMgr.h"

namespace game {

namespace ET = core::EventType;

// True only when the fight scene was current with no fight running and has now been left; callers
// in any other scene get false and nothing changes.
bool leaveEmptyFightScene() {
  auto* scenes = core::Services::current().find<manager::SceneMgr>();
  if (!scenes || !scenes->isSceneName("fight") || ports::fightPort().fighting()) return false;
  if (core::command().isBound("scene leave")) {
    core::command().run("scene leave");
  } else {
    scenes->leaveScene();
  }
  return !scenes->isSceneName("fight");
}

FightReturn::FightReturn(Setup setup) : setup_(std::move(setup)) {
  // Made once and kept, so that removeListener can hand over the same handler that addListener
  // registered.
  onFightEnd_ = core::EventMgr::handler([this](const core::Value&, const core::EventName&) {
    endWait(false);
    core::command().run("ui show", {core::Value(setup_.window), core::Value(std::int64_t{manager::SPECIAL})});
  });
  events_.emplace_back(core::EventName(ET::UserLogout), core::EventMgr::handler([this](const core::Value&, const core::EventName&) {
                         reset();
                         entries_.clear();  // the ledger forgets them with the session
                         if (setup_.onLogout) setup_.onLogout();
                       }));
  for (const auto& key : setup_.noted) {
    events_.emplace_back(core::EventName(key), core::EventMgr::handler([this](const core::Value&, const core::EventName& name) {
                           core::logMgr().log(setup_.feature, "refused: " + name.text());
                         }));
  }
  core::eventMgr().addList(events_);
}

FightReturn::~FightReturn() {
  // At shutdown the root or its services may already be gone, so each is looked up and skipped
  // when missing.
  core::Services* root = core::Services::currentOrNull();
  if (!root) return;
  if (auto* ledger = root->find<WaitedRequests>()) {
    // The ledger's callbacks capture this object, so entries still open must be withdrawn before
    // it dies.
    for (auto id : entries_) ledger->forget(id);
  }
  if (auto* events = root->find<core::EventMgr>()) {
    events->removeList(events_);
    if (listening_) events->removeListener(ET::FightEnd, onFightEnd_);
  }
}

void FightReturn::sent(std::function<bool(const trans::AnyMessage&)> isItsFight) {
  auto* ledger = findWaitedRequests();
  // Without a ledger the request is not followed, so no reply, refusal or timeout callback will
  // come from here.
  if (!ledger) return;
  WaitedRequests::Request r;
  r.feature = setup_.feature;
  r.replies = {"PRCommonFightInfo"};
  r.refusals = setup_.refusals;
  r.takes = std::move(isItsFight);
  r.timeout = setup_.timeout;
  // The fight came: it enters its scene, which takes the overlay down.
  r.onReply = [this](WaitedRequests::Id id, const trans::AnyMessage&) {
    // The id is dropped first, so entries_ holds only requests still open and the destructor does
    // not forget a settled one.
    ended(id);
    endWait(false);
  };
  // Ahead of the error listeners: the player is back on the window's scene before their
  // tips float (a scene change clears the floating texts).
  r.onRefused = [this](WaitedRequests::Id id, const std::string&) {
    ended(id);
    failWait(setup_.refusalTips);
  };
  r.onTimeout = [this](WaitedRequests::Id id) {
    ended(id);
    failWait(true);
  };
  entries_.push_back(ledger->wait(std::move(r)));
}

void FightReturn::ended(WaitedRequests::Id id) { std::erase(entries_, id); }

void FightReturn::addListener() {
  // The flag keeps the handler registered at most once, so a single FightEnd does not show the
  // window twice.
  if (listening_) return;
  core::eventMgr().addListener(ET::FightEnd, onFightEnd_);
  listening_ = true;
}

void FightReturn::removeListener() {
  if (!listening_) return;
  if (auto* events = core::Services::current().find<core::EventMgr>()) events->removeListener(ET::FightEnd, onFightEnd_);
  listening_ = false;
}

void FightReturn::raiseWait() {
  waiting_ = true;
  core::command().run("loading wait show", {core::Value(setup_.waitKey)});
}

void FightReturn::endWait(bool tip) {
  if (!waiting_) return;
  // Cleared before the command runs, so a nested call to endWait finds nothing left to do.
  waiting_ = false;
  core::command().run("loading wait hide", {core::Value(setup_.waitKey)});
  if (tip) manager::floatingTips().showError(setup_.failedTip);
}

void FightReturn::failWait(bool tip) {
  if (!waiting_) return;
  // Hides the overlay without a tip; the tip waits until after the scene change, which would clear
  // it.
  endWait(false);
  // A fight is on: whatever ran out, the player is in it and goes back from there.
  if (ports::fightPort().fighting()) return;
  // No fight comes to end: the window goes back to the screen it asked from.
  removeListener();
  // Done before the window is shown, so that the window opens on the scene returned to and not on
  // the empty fight scene.
  leaveEmptyFightScene();
  if (*setup_.window && core::command().isBound("ui show"))
    core::command().run("ui show", {core::Value(setup_.window), core::Value(std::int64_t{manager::SPECIAL})});
  if (tip) manager::floatingTips().showError(setup_.failedTip);
}

void FightReturn::reset() {
  removeListener();
  waiting_ = false;
}

}  // namespace game
