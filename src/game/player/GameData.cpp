/*
 * Holds the logged-in player's record and gives the rest of the game its view of server time. Two
 * flags tell how much is known: setUser sets both, setSimple only the one for the short record,
 * and clearUser drops both. Getters on the record test the matching flag first, so before login
 * they answer "none" or false instead of zeros. Time calls are forwarded to the shared server
 * clock, so no second copy of the time is kept here.
 */
#include "game/player/GameData.h"

#include <fmt/format.h>

#include "core/Clock.h"
#include "core/LogMgr.h"
#include "core/Services.h"
#include "platform/device/SystemServices.h"
#include "trans/Catalogue.h"
#include "trans/gen/Constants.h"
#include "utils/DateTools.h"

namespace game {

GameData& gameData() { return core::use<GameData>(); }

void GameClock::setServerTime(std::int64_t serverTime, std::int32_t minuteswest,
                              std::int32_t dsttime, std::int64_t openTime) {
  // The clock is set before the log is looked up, so it also works where no log service exists.
  OffsetServerClock::setServerTime(serverTime, minuteswest, dsttime, openTime);
  if (auto* log = core::Services::current().find<core::LogMgr>()) {
    const std::string date = core::DateTools::toFormatString(serverTime, "%Y年%m月%d日 %H:%M:%S");
    // minuteswest counts west of UTC, so the sign is turned for display: -480 is shown as 8.
    log->info("服务器时间：", serverTime, date, fmt::format("时区:{}", -minuteswest / 60.0));
  }
}

void GameData::setUser(std::uint32_t roleId, trans::SUserData record) {
  id = roleId;
  user = std::move(record);
  // Both clocks are sampled at login; a later setServerTime does not change these two values.
  loginTime = core::use<core::DeviceClock>().timeSec();
  loginServerTime = getServerTime();
  loaded_ = true;
  hasSimple_ = true;
}

void GameData::clearUser() {
  // Only the record and its flags are reset; id and the login times keep their last values.
  user = trans::SUserData{};
  loaded_ = false;
  hasSimple_ = false;
}

void GameData::setSimple(const trans::SUserSimple& s) {
  user.simple = s;
  hasSimple_ = true;
}

const core::ServerTimeRecord& GameData::time() const { return core::use<core::ServerClock>().time(); }
std::int64_t GameData::getServerTime() const { return core::use<core::ServerClock>().getServerTime(); }

void GameData::setServerTime(std::int64_t serverTime, std::int32_t minuteswest,
                             std::int32_t dsttime, std::int64_t openTime) {
  core::use<core::ServerClock>().setServerTime(serverTime, minuteswest, dsttime, openTime);
}

bool GameData::isOpenPassOneDay() const {
  return core::DateTools::isOneDayPass(getOpenTime(), getServerTime());
}

core::ServerDate GameData::getServerDate(std::optional<std::int64_t> t) const {
  return core::use<core::ServerClock>().getServerDate(t);
}

std::int64_t GameData::parseServerTime(int year, int month, int day, int hour, int minute,
                                       int second, bool dst) const {
  // The device zone's offset is read back from the clock: the UTC reading of the fields,
  // corrected by the zone's offset at that moment (twice, for a zone change in between).
  std::tm want{};
  want.tm_year = year - 1900;
  want.tm_mon = month - 1;
  want.tm_mday = day;
  want.tm_hour = hour;
  want.tm_min = minute;
  want.tm_sec = second;
  // Reads the fields as if they were UTC; the loop then removes the zone offset.
  const std::int64_t asUtc = timegm(&want);
  const auto& device = core::use<core::DeviceClock>();
  std::int64_t guess = asUtc;
  for (int i = 0; i < 2; ++i) {
    std::tm local = device.localTime(guess);
    local.tm_isdst = 0;
    // In a zone 8 hours ahead, 12:00 starts as 12:00 UTC, the local reading is 20:00, and the
    // guess becomes 04:00 UTC. The second pass confirms it, or corrects it if the first guess lay
    // across a zone change.
    guess = asUtc - (static_cast<std::int64_t>(timegm(&local)) - guess);
  }
  // A time claimed to be in daylight saving while the zone is not reads one hour earlier.
  if ((dst || time().dsttime == 1) && device.localTime(guess).tm_isdst <= 0) guess -= 3600;
  return guess;
}

std::optional<std::uint32_t> GameData::getSimpleDataByKey(std::string_view key) const {
  // No record gives none rather than 0, so callers choose their own default.
  if (!hasSimple_) return std::nullopt;
  std::optional<std::uint32_t> out;
  trans::forEachField(user.simple, [&](std::string_view name, const auto& value) {
    using V = std::decay_t<decltype(value)>;
    // Only whole-number fields can be asked for by name; the name of any other field, like an
    // unknown one, gives none.
    if constexpr (std::is_integral_v<V>) {
      if (name == key) out = static_cast<std::uint32_t>(value);
    }
  });
  return out;
}

std::optional<std::uint32_t> GameData::teamLevel() const {
  if (!hasSimple_) return std::nullopt;
  return user.simple.team_level;
}

bool GameData::checkLevel(std::int64_t level) const {
  auto have = teamLevel();
  // Without a record this is false even for level 0. Comparing as signed 64-bit keeps a negative
  // level from turning into a huge unsigned one.
  return have && static_cast<std::int64_t>(*have) >= level;
}

bool GameData::getIsGM() const {
  // The loaded flag is needed because setSimple alone does not fill user.other.
  return loaded_ && device::state_has(user.other.purview, trans::consts::kBackGameMaster);
}

}  // namespace game
