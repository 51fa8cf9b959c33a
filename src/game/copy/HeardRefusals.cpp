/*
 * Registers one shared handler under each key and guards it with a shared flag, so that stop
 * silences it at once while the entries stay registered until the next frame. A non-empty list_
 * marks a wait in progress. stop empties it straight away, so listen may start a new wait, with a
 * new flag, before the old entries are removed.
 */
#include "game/copy/HeardRefusals.h"

#include <utility>

#include "core/Services.h"
#include "core/TimerMgr.h"

namespace game {

HeardRefusals::~HeardRefusals() {
  auto* root = core::Services::currentOrNull();
  if (auto* events = root ? root->find<core::EventMgr>() : nullptr) events->removeList(list_);
}

void HeardRefusals::listen(std::span<const char* const> keys, OnRefused onRefused) {
  if (!list_.empty()) return;
  auto live = std::make_shared<bool>(true);
  auto handler = core::EventMgr::handler(
      [live, onRefused = std::move(onRefused)](const core::Value&, const core::EventName& key) {
        if (*live) onRefused(key);
      });
  for (const char* key : keys) list_.emplace_back(core::EventName(key), handler);
  live_ = std::move(live);
  core::eventMgr().addList(list_);
}

void HeardRefusals::stop() {
  if (list_.empty()) return;
  *live_ = false;
  live_.reset();
  auto gone = std::exchange(list_, {});
  auto& root = core::Services::current();
  if (auto* timers = root.find<core::TimerMgr>()) {
    // The callback owns its copy of the list and does not touch this object, which may be
    // destroyed before the next frame.
    timers->runNextFrame([gone] {
      if (auto* events = core::Services::current().find<core::EventMgr>()) events->removeList(gone);
    });
  } else if (auto* events = root.find<core::EventMgr>()) {
    events->removeList(gone);
  }
}

}  // namespace game
