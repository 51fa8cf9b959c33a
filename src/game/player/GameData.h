#pragma once
// GameData (`gameData`): the store of the logged-in player: the role id, the player record
// as the server sent it at login (patched by every reply), and the server clock. Before
// the first login and after a logout the record is not loaded and every read answers as
// an empty record does: no summary, no team level, every check false.
//
// The store's clock is GameClock, installed as the root's core::ServerClock (the session
// sets it at login and on pings); GameData reads whatever clock the root holds.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/ServerClock.h"
#include "core/TimerMgr.h"
#include "trans/gen/Records.h"

namespace game {

// The store's clock: the device clock plus the offset of the last login or ping, with the
// "服务器时间：" line on "info" at every setting.
class GameClock final : public core::OffsetServerClock {
 public:
  using OffsetServerClock::OffsetServerClock;
  void setServerTime(std::int64_t serverTime, std::int32_t minuteswest, std::int32_t dsttime,
                     std::int64_t openTime) override;
};

class GameData {
 public:
  // `gameData.id`: the role id, 0 until the first login; kept after a logout.
  std::uint32_t id = 0;
  // `gameData.user`: meaningful only while loaded() (see clearUser).
  trans::SUserData user;
  // The first-login check's fields of `gameData.time` (the clock's are in time()).
  std::int64_t lastLoginTime = 0;
  bool isDayFirstLogin = false;
  // Device seconds when this login's record arrived.
  std::int64_t loginTime = 0;
  // Server seconds at that moment: the come-back reminder counts from it on the server's
  // clock, which is the one it is compared with.
  std::int64_t loginServerTime = 0;
  core::TimerId askopentime = 0;

  bool loaded() const { return loaded_; }
  // Makes a decoded record the player's, replacing the whole previous one.
  void setUser(std::uint32_t roleId, trans::SUserData record);
  // Logout: every sub-record empty; id and time stay until the next login.
  void clearUser();
  // A reply that brings a summary (`PRUserSimple` for the own role) before the record.
  void setSimple(const trans::SUserSimple& simple);

  // Server clock.
  const core::ServerTimeRecord& time() const;
  std::int64_t getServerTime() const;
  void setServerTime(std::int64_t serverTime, std::int32_t minuteswest, std::int32_t dsttime,
                     std::int64_t openTime);
  std::int64_t getOpenTime() const { return time().open_time; }
  bool isOpenPassOneDay() const;
  core::ServerDate getServerDate(std::optional<std::int64_t> t = std::nullopt) const;
  // Epoch seconds of a calendar time in the device's zone; daylight saving is assumed when
  // asked or when the server's dsttime is 1.
  std::int64_t parseServerTime(int year, int month, int day, int hour = 0, int minute = 0,
                               int second = 0, bool dst = false) const;

  // `getSimpleDataByKey`: the summary, none before login.
  const trans::SUserSimple* simple() const { return hasSimple_ ? &user.simple : nullptr; }
  trans::SUserSimple* simple() { return hasSimple_ ? &user.simple : nullptr; }
  // A numeric field of the summary by its catalogue name, none before login or for a name
  // that is no numeric field.
  std::optional<std::uint32_t> getSimpleDataByKey(std::string_view key) const;
  std::optional<std::uint32_t> teamLevel() const;
  bool checkLevel(std::int64_t level) const;
  bool getIsGM() const;

 private:
  bool loaded_ = false;
  bool hasSimple_ = false;
};

GameData& gameData();

}  // namespace game
