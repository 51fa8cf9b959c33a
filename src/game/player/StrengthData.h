#pragma once
// StrengthData: what the client shows of stamina, which the server regains one point per
// 360 s up to the team level's cap: the cap test, the times to the next point and to a
// full bar, the day's purchases against the VIP maximum, the stamina tip, and the stamina
// button (`buyStrength`) with "buy strength" and its reply.
#include <cstdint>
#include <functional>
#include <string>

#include "core/EventMgr.h"

namespace game {

class ReplyTable;

class StrengthData {
 public:
  static constexpr std::int64_t kPointSeconds = 360;
  static constexpr const char* kBuyCountVar = "strength_day_buy_count";
  static constexpr const char* kLastTimeVar = "strength_last_time";

  explicit StrengthData(ReplyTable& call);
  ~StrengthData();

  static std::uint32_t getCurrBuyTimes();
  static std::uint32_t getMaxBuyTimes();
  // Seconds since the last point; 0 while the server has never set it.
  static std::int64_t getCurrCostTime();
  static bool isStrengthFull();
  static std::int64_t getFewStrengthTime(std::int64_t elapsed = 0);
  static std::int64_t getAllStrengthTime(std::int64_t elapsed = 0);
  // Hours, minutes and seconds, two digits each; a late point shows 00:00:00 and a day
  // or more keeps counting whole hours ("26:00:05").
  static std::string formatTime(std::int64_t seconds);
  static std::string getStrengthTime(std::int64_t elapsed = 0);
  static std::string getRecoveryTips(std::int64_t elapsed = 0);
  static std::string getStrengthTips(std::int64_t elapsed = 0);

  // The stamina button: commits a running exploration first.
  void buyStrength();
  bool waiting() const { return static_cast<bool>(onSimple_); }
  // Whether the campaign map is the current scene (the scene manager's answer; a test
  // without scenes puts its own).
  std::function<bool()> copySceneShown;

 private:
  void purchaseStep();
  core::EventMgr::Handler onSimple_;
};

StrengthData& strengthData();
// The global entry of the stamina button.
void buyStrength();

}  // namespace game
