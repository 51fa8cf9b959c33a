/*
 * Compares the device date of this login with the date stored for the role, then overwrites the
 * stored time.
 */
#include "game/player/TimeMgr.h"

#include <charconv>

#include "core/Clock.h"
#include "core/EventType.h"
#include "core/Services.h"
#include "game/player/GameData.h"
#include "manager/LocalDataMgr.h"
#include "utils/DateTools.h"

namespace game {

namespace {
constexpr const char* kKey = "time.lastLoginTime";

std::int64_t wholeOrZero(const std::optional<std::string>& text) {
  if (!text) return 0;
  std::int64_t n = 0;
  // The whole text must be a number that fits: "12x", an empty text or an overflow gives 0, not a
  // partial value.
  auto [end, ec] = std::from_chars(text->data(), text->data() + text->size(), n);
  return ec == std::errc() && end == text->data() + text->size() ? n : 0;
}
}  // namespace

TimeMgr::TimeMgr() {
  handler_ = core::EventMgr::handler([this](const core::Value&, const core::EventName&) {
    onUserDataLoaded();
  });
  core::eventMgr().addListener(core::EventType::UserDataLoaded, handler_);
}

TimeMgr::~TimeMgr() {
  if (auto* root = core::Services::currentOrNull()) {
    if (auto* events = root->find<core::EventMgr>(); events && handler_)
      events->removeListener(core::EventType::UserDataLoaded, handler_);
  }
}

void TimeMgr::onUserDataLoaded() {
  core::eventMgr().removeListener(core::EventType::UserDataLoaded, handler_);
  auto& data = gameData();
  const std::int64_t now = core::use<core::DeviceClock>().timeSec();
  auto& local = manager::localDataMgr();
  data.lastLoginTime = wholeOrZero(local.load_string(data.id, kKey));
  // Calendar dates are compared, not elapsed hours: 23:59 followed by 00:01 counts as a new day. A
  // role without a stored time has 0, a date in 1970, and so counts too. The save must stay after
  // the load, since both use the same key.
  if (core::DateTools::toDateInt(now) != core::DateTools::toDateInt(data.lastLoginTime))
    data.isDayFirstLogin = true;
  local.save_string(data.id, kKey, std::to_string(now));
}

}  // namespace game
