/*
 * Keeps other players' summaries by role id and updates the player's own fight value. loadCache
 * returns a fresh record or queues the callback and runs "user simple"; saveCache stores the
 * record and runs what was queued.
 */
#include "game/player/UserData.h"

#include "core/Clock.h"
#include "core/Command.h"
#include "core/EventType.h"
#include "core/Services.h"
#include "game/player/GameData.h"

namespace game {

UserData& userData() { return core::use<UserData>(); }

UserData::UserData() {
  onLogout_ = core::EventMgr::handler([this](const core::Value&, const core::EventName&) { clear(); });
  core::eventMgr().addListener(core::EventType::UserLogout, onLogout_);
}

UserData::~UserData() {
  if (auto* root = core::Services::currentOrNull()) {
    if (auto* events = root->find<core::EventMgr>())
      events->removeListener(core::EventType::UserLogout, onLogout_);
  }
}

std::optional<trans::SUserSimple> UserData::loadCache(std::uint32_t roleId, Callback callback,
                                                      std::string_view type, bool allowStale,
                                                      bool force) {
  if (roleId == 0 || type != kSimple) return std::nullopt;
  const std::int64_t now = core::use<core::DeviceClock>().timeSec();
  Entry& e = cache_[roleId];
  // A request nobody answered stops holding back new ones after a while.
  const bool waiting = !e.callList.empty() && e.askedAt + kRequestWait >= now;
  const bool never = e.time == 0;
  // A record stored at 1000 is fresh up to 1300 and expired from 1301.
  bool expired = !never && e.time + kTimeout < now;
  // Forcing rejects even a fresh record, but still shares a request that is already waiting.
  if (force) {
    allowStale = false;
    expired = true;
  }
  const bool fresh = !never && e.data && !expired;
  if (fresh) return e.data;
  // `waiting` was worked out before this push, so the first caller does not mistake its own
  // callback for a pending request.
  if (callback) e.callList.push_back(std::move(callback));
  if (!waiting) {
    e.askedAt = now;
    core::command().run("user simple", {static_cast<std::int64_t>(roleId)});
  }
  // A stale record is returned at once, and the queued callback still runs when the new one
  // arrives.
  if (expired && allowStale) return e.data;
  return std::nullopt;
}

void UserData::saveCache(std::string_view type, std::uint32_t roleId,
                         const trans::SUserSimple& record) {
  if (type != kSimple) return;
  Entry& e = cache_[roleId];
  e.data = record;
  e.time = core::use<core::DeviceClock>().timeSec();
  // The list is moved out before the callbacks run, so one that calls loadCache or clear cannot
  // change the list being walked.
  auto calls = std::move(e.callList);
  e.callList.clear();
  e.askedAt = 0;
  for (auto& fn : calls) {
    if (fn) fn(record, roleId);
  }
}

void UserData::updateFightValue(std::uint32_t lineUpValue) {
  auto* simple = gameData().simple();
  // An unchanged value raises no event.
  if (!simple || simple->fight_value == lineUpValue) return;
  simple->fight_value = lineUpValue;
  core::eventMgr().dispatch(core::EventType::UserSimpleUpdate);
}

std::uint32_t UserData::getFightValue() {
  const auto* simple = gameData().simple();
  return simple ? simple->fight_value : 0;
}

}  // namespace game
