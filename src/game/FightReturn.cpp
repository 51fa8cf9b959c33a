#include "game/FightReturn.h"

#include <utility>

#include "core/Command.h"
#include "core/EventType.h"
#include "core/Services.h"
#include "game/player/ports/RuleNeighbours.h"
#include "manager/FloatingTips.h"
#include "manager/PopMgr.h"
#include "manager/SceneMgr.h"

namespace game {

namespace ET = core::EventType;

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
  onFightEnd_ = core::EventMgr::handler([this](const core::Value&, const core::EventName&) {
    endWait(false);
    core::command().run("ui show", {core::Value(setup_.window), core::Value(std::int64_t{manager::SPECIAL})});
  });
  const bool tip = setup_.refusalTips;
  auto refused = core::EventMgr::handler([this, tip](const core::Value&, const core::EventName&) { failWait(tip); });
  auto overTime = core::EventMgr::handler([this](const core::Value& key, const core::EventName&) {
    if (key.stringOr("") == setup_.waitKey) failWait(true);
  });
  // The fight loaded: its scene entry took the overlay down, and the wait is over too.
  auto loaded = core::EventMgr::handler([this](const core::Value&, const core::EventName&) { waiting_ = false; });
  events_.emplace_back(core::EventName(ET::LoadOverTime), overTime);
  events_.emplace_back(core::EventName(ET::FightBegin), loaded);
  events_.emplace_back(core::EventName(ET::UserLogout), core::EventMgr::handler([this](const core::Value&, const core::EventName&) {
                         reset();
                         if (setup_.onLogout) setup_.onLogout();
                       }));
  core::eventMgr().addList(events_);
  // Ahead of the error listeners: the player is back on the window's scene before their
  // tips float (a scene change clears the floating texts).
  for (const char* key : setup_.refusals) {
    events_.emplace_back(core::EventName(key), refused);
    core::eventMgr().addListener(events_.back().first, refused, std::nullopt, core::EventMgr::HIGHER);
  }
}

FightReturn::~FightReturn() {
  core::Services* root = core::Services::currentOrNull();
  if (!root) return;
  if (auto* events = root->find<core::EventMgr>()) {
    events->removeList(events_);
    if (listening_) events->removeListener(ET::FightEnd, onFightEnd_);
  }
}

void FightReturn::addListener() {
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
  waiting_ = false;
  core::command().run("loading wait hide", {core::Value(setup_.waitKey)});
  if (tip) manager::floatingTips().showError(setup_.failedTip);
}

void FightReturn::failWait(bool tip) {
  if (!waiting_) return;
  if (ports::fightPort().fighting()) {
    // A fight is on: the wait was answered by its loading, whatever ran over time since.
    waiting_ = false;
    return;
  }
  endWait(false);
  // No fight comes to end: the window goes back to the screen it asked from.
  removeListener();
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
