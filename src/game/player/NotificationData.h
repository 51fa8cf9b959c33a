#pragma once
// NotificationData: the device's local reminders, rebuilt from scratch at every run
// (cancel all, schedule the current set): meal-time stamina, shop refresh, stamina full,
// the opening day and the come-back reminder. Runs on EnterBackground, every 180 s once
// init ran, and on every settings change. No reminder whose moment has passed is sent.
#include <cstdint>

#include "core/EventMgr.h"
#include "core/TimerMgr.h"

namespace game {

class NotificationData {
 public:
  static constexpr double kInterval = 180;
  static constexpr std::int64_t kComeBackDelay = 259200;  // three days

  NotificationData() = default;
  ~NotificationData();

  void init();
  void saveData();
  void update() { saveData(); }
  void setPower();
  void setLogin();

  core::TimerId timer_id = 0;

 private:
  std::int64_t fullSeconds_ = 0;
  std::int64_t loginTime_ = 0;
  core::EventMgr::Handler onBackground_;
};

}  // namespace game
